// Writing text files so that a failure never leaves a file half changed. A new content goes
// into a temporary file that takes the file's place only when it is complete and on the disk;
// a change in place (bytes appended or overwritten) is taken back when a write or the flush
// fails; a new file that could not be written whole is removed again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/file_system.h"

namespace nudge {

// Collects output into pieces of kWriteChunk bytes; after the first failing write it writes
// nothing more.
class ChunkWriter {
public:
    static constexpr size_t kWriteChunk = 64 * 1024;

    explicit ChunkWriter(OutputFile& out);
    void Put(std::string_view bytes);
    bool Ok() const { return ok_; }
    // Writes what is left and flushes the file to the disk.
    bool Finish();

private:
    void Drain();
    OutputFile& out_;
    std::string buffer_;
    bool ok_ = true;
};

// A new content for `path`, written into the file's temporary name (TemporaryNameFor). The
// constructor creates it; a file that already exists under that name is someone else's and
// makes the command fail without touching either file. Commit puts the copy in the original's
// place in one step; a copy that is never committed is closed and removed, and the original
// stays as it was.
class TemporaryCopy {
public:
    TemporaryCopy(FileSystem& files, const std::string& path);
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    ChunkWriter& Writer() { return writer_; }
    // Writes the rest, flushes, closes the copy and renames it over the original; any failure
    // fails the command. Files reading the original must be closed first.
    void Commit();

private:
    FileSystem& files_;
    std::string path_;
    std::string tempPath_;
    std::unique_ptr<OutputFile> out_;
    ChunkWriter writer_;
    bool committed_ = false;
};

// Writes `bytes` into the existing file `path`, whose size is `size`, at byte `offset`
// (offset == size appends). When a write or the flush fails, the bytes it covered are written
// back and the file is cut to `size` again, so it is left as it was; the command then fails.
void WriteInPlace(FileSystem& files, const std::string& path, uint64_t size, uint64_t offset, std::string_view bytes);

// Creates the missing file `path` holding `bytes`. A file that could not be written whole is
// removed again: a failed creation leaves no file.
void CreateWith(FileSystem& files, const std::string& path, std::string_view bytes);

} // namespace nudge
