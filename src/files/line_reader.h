// Reading a text file line by line, the way the text-file commands count lines: a line ends at
// a CR, and a LF right behind that CR belongs to the line end. A LF anywhere else, NUL and
// Ctrl-Z are ordinary characters of a line. The last line may end without a CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"

namespace nudge {

enum class LineEnding { kNone, kCr, kCrLf };

// The bytes of a line end ("" for kNone).
std::string_view LineEndingBytes(LineEnding ending);

class LineReader {
public:
    explicit LineReader(InputFile& file, size_t bufferSize = 64 * 1024);

    // The next line without its end, and how it ended; false when no byte is left.
    bool Next(std::string& text, LineEnding& ending);
    // True when no byte follows what has been read.
    bool AtEnd();
    // Bytes read so far, line ends included.
    uint64_t Offset() const { return offset_; }

private:
    bool Fill();

    InputFile& file_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t len_ = 0;
    uint64_t offset_ = 0;
};

} // namespace nudge
