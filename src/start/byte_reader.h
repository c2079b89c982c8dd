// Buffered reading of a file: lines (a line ends at a CR, and a LF right behind that CR belongs
// to the line end; a LF anywhere else, NUL and Ctrl-Z are ordinary characters) and raw bytes.
// The loader reads script text and embedded files with it, the text-file commands their files.
// Keeps the absolute byte position so the embedded-file area can be found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace nudge {

enum class LineEnding { kNone, kCr, kCrLf };

// The bytes of a line end ("" for kNone).
std::string_view LineEndingBytes(LineEnding ending);

class ByteReader {
public:
    ByteReader(std::unique_ptr<InputFile> file, uint64_t startOffset);

    // Reads one line without its end: it ends at CR or CR LF (a lone LF is part of the text);
    // `ending` (when given) tells which, kNone for a last line without one. Returns false when
    // the file is at its end and nothing was read.
    bool ReadLine(std::string& line, LineEnding* ending = nullptr);
    // Reads up to `size` bytes; fewer only at the end of the file.
    size_t Read(char* out, size_t size);
    bool AtEnd();
    // Absolute position of the next unread byte.
    uint64_t Position() const { return position_; }
    // Closes the file; the reader is at its end afterwards.
    void Close();

private:
    bool Fill();

    std::unique_ptr<InputFile> file_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    uint64_t position_;
};

} // namespace nudge
