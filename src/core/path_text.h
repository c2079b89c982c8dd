// Path text operations shared by every subsystem (Windows path rules, no file access).
#pragma once

#include <string>
#include <string_view>

namespace nudge {

// Appends "\" unless the text ends in one; an empty text becomes "\".
std::string EnsureTrailingBackslash(std::string_view path);

struct DirectoryAndName {
    std::string directory;  // keeps its separator
    std::string name;
};
// Splits at the last "\", or at the last ":" when there is none.
DirectoryAndName SplitDirectoryAndName(std::string_view path);

} // namespace nudge
