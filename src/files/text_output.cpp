#include "files/text_output.h"

#include <algorithm>

#include "files/text_file_failure.h"
#include "files/text_files.h"

namespace nudge {
namespace {

std::string NotWritten(const std::string& path) {
    return "Die Datei " + path + " konnte nicht vollst\xE4ndig geschrieben werden.";
}

// The temporary file for `path`, created empty; fails the command when the name is taken or
// the file cannot be created.
std::unique_ptr<OutputFile> CreateTemporary(FileSystem& files, const std::string& tempPath) {
    if (files.StatusOf(tempPath)) {
        // Someone else's file: it is neither overwritten nor removed.
        FailTextCommand("Die Hilfsdatei " + tempPath + " ist schon vorhanden; sie wird nicht \xFC" "berschrieben.");
    }
    if (!IsMissing(files.LastError())) FailWithPlatformError(files);
    std::unique_ptr<OutputFile> out = files.OpenNew(tempPath);
    if (!out) FailWithPlatformError(files);
    return out;
}

// Reads `count` bytes of `path` from `offset` on; fails the command when they cannot all be read.
std::string ReadExactly(FileSystem& files, const std::string& path, uint64_t offset, size_t count) {
    std::string error;
    std::unique_ptr<InputFile> in = files.OpenRead(path, offset, error);
    if (!in) FailTextCommand(error);
    std::string bytes(count, '\0');
    size_t got = 0;
    while (got < count) {
        const size_t n = in->Read(bytes.data() + got, count - got);
        if (n == 0) FailTextCommand("Die Datei " + path + " konnte nicht vollst\xE4ndig gelesen werden.");
        got += n;
    }
    return bytes;
}

} // namespace

ChunkWriter::ChunkWriter(OutputFile& out) : out_(out) {}

void ChunkWriter::Put(std::string_view bytes) {
    if (!ok_) return;
    if (buffer_.size() + bytes.size() > kWriteChunk) {
        Drain();
        if (bytes.size() >= kWriteChunk) {
            ok_ = ok_ && out_.Write(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

bool ChunkWriter::Finish() {
    Drain();
    ok_ = ok_ && out_.Flush();
    return ok_;
}

void ChunkWriter::Drain() {
    if (ok_ && !buffer_.empty()) ok_ = out_.Write(buffer_);
    buffer_.clear();
}

TemporaryCopy::TemporaryCopy(FileSystem& files, const std::string& path)
    : files_(files),
      path_(path),
      tempPath_(TemporaryNameFor(path)),
      out_(CreateTemporary(files, tempPath_)),
      writer_(*out_) {}

TemporaryCopy::~TemporaryCopy() {
    if (committed_) return;
    out_.reset();
    files_.Remove(tempPath_);
}

void TemporaryCopy::Commit() {
    if (!writer_.Finish()) {
        FailTextCommand("Die Hilfsdatei " + tempPath_ + " konnte nicht vollst\xE4ndig geschrieben werden.");
    }
    // Closed before it takes the original's place: an open file cannot be renamed over it.
    out_.reset();
    if (!files_.Replace(tempPath_, path_)) FailWithPlatformError(files_);
    committed_ = true;
}

void WriteInPlace(FileSystem& files, const std::string& path, uint64_t size, uint64_t offset, std::string_view bytes) {
    // What the write will cover is read before anything changes, so it can be put back.
    std::string covered;
    if (offset < size) {
        const uint64_t count = std::min<uint64_t>(bytes.size(), size - offset);
        covered = ReadExactly(files, path, offset, static_cast<size_t>(count));
    }
    std::unique_ptr<OutputFile> out = files.OpenAt(path, offset);
    if (!out) FailWithPlatformError(files);
    if (out->Write(bytes) && out->Flush()) return;
    // Cutting first gives the room of what was added back, so the covered bytes, which lie
    // inside the old length, can always be written again.
    const bool restored = out->Truncate(size) && (covered.empty() || (out->Seek(offset) && out->Write(covered))) &&
                          out->Flush();
    if (!restored) {
        FailTextCommand("Die Datei " + path +
                        " konnte nicht vollst\xE4ndig geschrieben und nicht wiederhergestellt werden.");
    }
    FailTextCommand(NotWritten(path));
}

void CreateWith(FileSystem& files, const std::string& path, std::string_view bytes) {
    std::unique_ptr<OutputFile> out = files.OpenNew(path);
    if (!out) FailWithPlatformError(files);
    if (out->Write(bytes) && out->Flush()) return;
    out.reset();
    files.Remove(path);
    FailTextCommand(NotWritten(path));
}

} // namespace nudge
