// Buffered reading of a script file: lines for the script text, raw bytes for the embedded
// files behind it. Keeps the absolute byte position so the embedded-file area can be found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"

namespace nudge {

class ByteReader {
public:
    ByteReader(std::unique_ptr<InputFile> file, uint64_t startOffset);

    // Reads one line: it ends at CR or CR LF (a lone LF is part of the text). Returns false
    // when the file is at its end and nothing was read.
    bool ReadLine(std::string& line);
    // Reads up to `size` bytes; fewer only at the end of the file.
    size_t Read(char* out, size_t size);
    bool AtEnd();
    // Absolute position of the next unread byte.
    uint64_t Position() const { return position_; }

private:
    bool Fill();

    std::unique_ptr<InputFile> file_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    uint64_t position_;
};

} // namespace nudge
