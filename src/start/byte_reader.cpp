/*
 * Reads a file through a 64 KiB buffer that Fill loads on demand, where begin_..end_ is the unread
 * part. ReadLine and Read both consume from that window and add each byte taken to position_.
 * position_ starts at the caller's offset, so Position is absolute only when that offset matches
 * where the file was opened.
 */
#include "start/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace nudge {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

std::string_view LineEndingBytes(LineEnding ending) {
    switch (ending) {
    case LineEnding::kCr: return "\r";
    case LineEnding::kCrLf: return "\r\n";
    case LineEnding::kNone: break;
    }
    return {};
}

ByteReader::ByteReader(std::unique_ptr<InputFile> file, uint64_t startOffset)
    : file_(std::move(file)), buffer_(kBufferSize), position_(startOffset) {}

// Reloads only when the window is empty; after Close, with no file, it reports the end every time.
bool ByteReader::Fill() {
    if (begin_ < end_) return true;
    begin_ = 0;
    end_ = file_ ? file_->Read(buffer_.data(), buffer_.size()) : 0;
    return end_ > 0;
}

bool ByteReader::AtEnd() { return !Fill(); }

void ByteReader::Close() {
    file_.reset();
    begin_ = end_ = 0;
}

bool ByteReader::ReadLine(std::string& line, LineEnding* ending) {
    line.clear();
    if (ending != nullptr) *ending = LineEnding::kNone;
    // At the end of the file nothing is read, so a file ending in CR gives no extra empty line
    // after the last one.
    if (!Fill()) return false;
    while (Fill()) {
        const char* start = buffer_.data() + begin_;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', end_ - begin_));
        // No CR in the window: all of it joins the line and the loop reloads, so one line can span
        // several buffer loads.
        if (cr == nullptr) {
            line.append(start, end_ - begin_);
            position_ += end_ - begin_;
            begin_ = end_;
            continue;
        }
        const size_t taken = static_cast<size_t>(cr - start);
        line.append(start, taken);
        begin_ += taken + 1;
        position_ += taken + 1;
        LineEnding end = LineEnding::kCr;
        // Fill may reload here, so a CR at the end of one load and a LF at the start of the next
        // still make a single CR LF ending.
        if (Fill() && buffer_[begin_] == '\n') {
            ++begin_;
            ++position_;
            end = LineEnding::kCrLf;
        }
        if (ending != nullptr) *ending = end;
        return true;
    }
    // Reached when the file ends without a CR: a last line, ending kNone.
    return true;
}

size_t ByteReader::Read(char* out, size_t size) {
    size_t done = 0;
    // Loops over reloads until `size` bytes are copied or the file ends.
    while (done < size && Fill()) {
        const size_t n = std::min(size - done, end_ - begin_);
        std::memcpy(out + done, buffer_.data() + begin_, n);
        begin_ += n;
        position_ += n;
        done += n;
    }
    return done;
}

} // namespace nudge
