// What the read command remembers about the last file it read by line number, so that a script
// reading a file line after line does not scan it from the start for every line. The record
// holds for one file as long as the file's size and time of last change are those it was made
// with; the write command forgets it when it writes a file of that name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nudge {

struct LineIndex {
    std::string key;                // the path as located, upper case; empty: nothing held
    std::string directory;          // for a relative path, the current directory it was read in
    uint64_t size = 0;              // the file's status when the index was made
    uint64_t lastWrite = 0;
    std::vector<uint64_t> starts;   // starts[k]: offset of line k + 1; the last entry is the
                                    // offset behind the last line indexed
    bool endAfterLast = false;      // no byte follows the last line indexed
    bool holdsBytes = false;        // `bytes` holds the file up to starts.back()
    std::string bytes;

    size_t Lines() const { return starts.empty() ? 0 : starts.size() - 1; }
    void Clear() { *this = LineIndex{}; }
};

} // namespace nudge
