/*
 * Implements ByteReader over a 64 KiB buffer. Fill reloads only once every buffered byte is used,
 * and Advance moves the buffer index and the absolute position together. Take does all the line
 * scanning for the public readers, and midLine_ links its calls so that the file's end after a cut
 * part counts as that line's end.
 */
#include "services/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nudge {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
// With the largest size_t as the limit, `room` can never be smaller than `text`, so Take never
// cuts.
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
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

bool ByteReader::Fill() {
    if (begin_ < end_) return true;
    begin_ = 0;
    // A closed reader reads nothing and so reports the end.
    end_ = file_ ? file_->Read(buffer_.data(), buffer_.size()) : 0;
    return end_ > 0;
}

void ByteReader::Advance(size_t count) {
    begin_ += count;
    position_ += count;
}

bool ByteReader::AtEnd() { return !Fill(); }

void ByteReader::Close() {
    file_.reset();
    begin_ = end_ = 0;
    midLine_ = false;
}

LineRead ByteReader::Take(std::string* out, size_t limit, LineEnding* ending) {
    if (ending != nullptr) *ending = LineEnding::kNone;
    if (!Fill()) {
        // A line whose first part was handed out ends with the file.
        const bool rest = midLine_;
        midLine_ = false;
        return rest ? LineRead::kWhole : LineRead::kEnd;
    }
    size_t taken = 0;
    while (Fill()) {
        const char* start = buffer_.data() + begin_;
        const size_t available = end_ - begin_;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', available));
        const size_t text = cr != nullptr ? static_cast<size_t>(cr - start) : available;
        // `taken` carries over from earlier buffers: with a limit of 10 and 7 bytes taken, 3 bytes
        // of room remain.
        const size_t room = limit - taken;
        // The comparison is strict, so a line of exactly `limit` bytes that is followed by its CR
        // is still whole.
        if (text > room) {
            // At least one byte of text follows the limit: the line goes on.
            if (out != nullptr) out->append(start, room);
            Advance(room);
            midLine_ = true;
            return LineRead::kCut;
        }
        if (out != nullptr) out->append(start, text);
        Advance(text);
        taken += text;
        if (cr != nullptr) {
            Advance(1);
            LineEnding end = LineEnding::kCr;
            // Fill may load the next buffer here, so a CR LF split across two buffers is still
            // read as one CR LF.
            if (Fill() && buffer_[begin_] == '\n') {
                Advance(1);
                end = LineEnding::kCrLf;
            }
            if (ending != nullptr) *ending = end;
            midLine_ = false;
            return LineRead::kWhole;
        }
    }
    // The last line of the file, without a line end.
    midLine_ = false;
    return LineRead::kWhole;
}

bool ByteReader::ReadLine(std::string& line, LineEnding* ending) {
    line.clear();
    return Take(&line, kNoLimit, ending) != LineRead::kEnd;
}

LineRead ByteReader::ReadLine(std::string& line, size_t limit, LineEnding* ending) {
    line.clear();
    const LineRead read = Take(&line, limit, ending);
    // After a cut, the rest of the line is passed over, and the skip overwrites `ending` with the
    // line's real end.
    if (read == LineRead::kCut) Take(nullptr, kNoLimit, ending);
    return read;
}

LineRead ByteReader::ReadLinePart(std::string& part, size_t limit, LineEnding* ending) {
    part.clear();
    return Take(&part, limit, ending);
}

void ByteReader::SkipLine(LineEnding* ending) { Take(nullptr, kNoLimit, ending); }

size_t ByteReader::Read(char* out, size_t size) {
    size_t done = 0;
    while (done < size && Fill()) {
        const size_t n = std::min(size - done, end_ - begin_);
        std::memcpy(out + done, buffer_.data() + begin_, n);
        Advance(n);
        done += n;
    }
    return done;
}

} // namespace nudge
