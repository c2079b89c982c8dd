/*
 * Splits the bytes of an InputFile into lines through one refillable buffer. Next asks Fill for
 * more bytes whenever the buffer is used up, so a single line may span several reads, and offset_
 * grows by every byte consumed, line ends included.
 */
#include "files/line_reader.h"

#include <cstring>

namespace nudge {

std::string_view LineEndingBytes(LineEnding ending) {
    switch (ending) {
    case LineEnding::kCr: return "\r";
    case LineEnding::kCrLf: return "\r\n";
    case LineEnding::kNone: break;
    }
    return {};
}

// A buffer size of 0 becomes 1, so each Read has room for at least one byte and Fill can still
// make progress.
LineReader::LineReader(InputFile& file, size_t bufferSize) : file_(file), buffer_(bufferSize == 0 ? 1 : bufferSize) {}

bool LineReader::Fill() {
    if (pos_ < len_) return true;
    pos_ = 0;
    len_ = file_.Read(buffer_.data(), buffer_.size());
    return len_ > 0;
}

bool LineReader::AtEnd() { return !Fill(); }

bool LineReader::Next(std::string& text, LineEnding& ending) {
    text.clear();
    ending = LineEnding::kNone;
    if (!Fill()) return false;
    for (;;) {
        if (!Fill()) return true;  // the last line, without a line end
        const char* begin = buffer_.data() + pos_;
        const size_t available = len_ - pos_;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', available));
        if (cr == nullptr) {
            text.append(begin, available);
            pos_ = len_;
            offset_ += available;
            continue;
        }
        const auto length = static_cast<size_t>(cr - begin);
        text.append(begin, length);
        pos_ += length + 1;
        offset_ += length + 1;
        ending = LineEnding::kCr;
        // When the CR was the buffer's last byte, Fill reads the next block first, so a CR LF
        // split across two reads still counts as one kCrLf line end.
        if (Fill() && buffer_[pos_] == '\n') {
            ++pos_;
            ++offset_;
            ending = LineEnding::kCrLf;
        }
        return true;
    }
}

} // namespace nudge
