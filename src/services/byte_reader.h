// Buffered reading of a file: lines (a line ends at a CR, and a LF right behind that CR belongs
// to the line end; a LF anywhere else, NUL and Ctrl-Z are ordinary characters) and raw bytes.
// The loader reads script text and embedded files with it, the text-file commands their files.
// Keeps the absolute byte position so the embedded-file area can be found.
//
// A line can be longer than anything worth holding (a file of a gigabyte without a CR is one
// line), so lines can also be read with a limit: a line is then kept up to the limit, and the
// rest is either passed over or handed out piece by piece, with position and line count right.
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

// What a limited line read gave.
enum class LineRead {
    kEnd,    // the file was at its end: no line
    kWhole,  // the line (or the rest of a line begun before) up to its end
    kCut,    // only the first `limit` bytes: the line goes on behind them
};

class ByteReader {
public:
    ByteReader(std::unique_ptr<InputFile> file, uint64_t startOffset);

    // Reads one line without its end: it ends at CR or CR LF (a lone LF is part of the text);
    // `ending` (when given) tells which, kNone for a last line without one. Returns false when
    // the file is at its end and nothing was read.
    bool ReadLine(std::string& line, LineEnding* ending = nullptr);
    // Reads one line keeping at most `limit` bytes of it. A longer line gives kCut: `line`
    // holds its first `limit` bytes and the rest is passed over up to the line end, which
    // `ending` tells. A line of exactly `limit` bytes is kWhole. A limit of 0 counts lines
    // without keeping any of their text.
    LineRead ReadLine(std::string& line, size_t limit, LineEnding* ending);
    // Reads the next part of a line, at most `limit` bytes: kCut when the line goes on behind
    // them (the next call continues it; with a limit of 0 it would make no progress), kWhole
    // with `ending` once the line has ended (a line ending exactly at the limit is kWhole at
    // once).
    LineRead ReadLinePart(std::string& part, size_t limit, LineEnding* ending);
    // Passes over the rest of the line begun by ReadLinePart (a whole line when none is begun)
    // and its end, which `ending` tells.
    void SkipLine(LineEnding* ending);
    // Reads up to `size` bytes; fewer only at the end of the file.
    size_t Read(char* out, size_t size);
    bool AtEnd();
    // Absolute position of the next unread byte.
    uint64_t Position() const { return position_; }
    // Closes the file; the reader is at its end afterwards.
    void Close();

private:
    bool Fill();
    void Advance(size_t count);
    // Takes line text up to `limit` bytes into `out` (nullptr: passes over it) and, when the
    // line ends within them, its line end.
    LineRead Take(std::string* out, size_t limit, LineEnding* ending);

    std::unique_ptr<InputFile> file_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    uint64_t position_;
    // A part of the current line has been handed out and its end not yet read: the file's
    // end is then the end of that line, not "no line".
    bool midLine_ = false;
};

} // namespace nudge
