// Statement trace for script authors: when NUDGE_TRACE names a file, every statement whose
// handler runs is appended to it as one line
//     <statement number> TAB <command code> TAB <text the handler received> CR LF
// The text is escaped so that one statement stays one line: "\" becomes "\\", CR "\r",
// LF "\n" and TAB "\t". Bytes are the script's own Windows-1252 text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/host.h"

namespace nudge {

class StatementTrace {
public:
    // Opens the trace file for appending; an empty path leaves the trace off.
    bool Open(FileSystem& files, const std::string& path);
    bool On() const { return file_ != nullptr; }
    void Record(int number, int code, std::string_view text);

    static std::string Escape(std::string_view text);

private:
    std::unique_ptr<OutputFile> file_;
};

} // namespace nudge
