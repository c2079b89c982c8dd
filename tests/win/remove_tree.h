// Removes a directory with everything in it (test clean-up), read-only and hidden files too.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/wide.h"

namespace nudge::test {

// Depth first: each subdirectory is emptied by a recursive call before RemoveDirectoryW, which
// fails on a directory that still has entries.
inline void RemoveTree(const std::string& path) {
    using win32::Narrow;
    using win32::Widen;
    WIN32_FIND_DATAW data;
    // "\\*" lists every entry; if the search cannot start, only the final RemoveDirectoryW runs.
    HANDLE find = ::FindFirstFileW(Widen(path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = Narrow(data.cFileName);
            // Recursing into "." or ".." would revisit this directory or climb into its parent.
            if (name == "." || name == "..") continue;
            // Attributes are reset to normal first, because deleting a read-only entry fails.
            const std::string full = path + "\\" + name;
            ::SetFileAttributesW(Widen(full).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                ::DeleteFileW(Widen(full).c_str());
            }
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(Widen(path).c_str());
}

} // namespace nudge::test
