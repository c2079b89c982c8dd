#include "platform/win32/command_line.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace nudge::win32 {

std::string CommandLineArguments() {
    std::wstring_view line = ::GetCommandLineW();
    // The program name ends at the closing quote when it starts with one, else at white space
    // (the rule Windows applies to argv[0]).
    size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        const size_t close = line.find(L'"', 1);
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t') ++i;
    }
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    return Narrow(line.substr(i));
}

} // namespace nudge::win32
