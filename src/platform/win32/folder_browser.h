// The platform's folder browser, shared by the folder-choice name and the directory dialog.
#pragma once

#include <windows.h>

#include <string>

namespace nudge::win32 {

// Shows the shell's folder browser (file-system folders only, the selected path shown as status
// text) owned by `owner` (may be null), with `initialPath` preselected when not empty. The
// chosen folder's path, or the empty text when the user cancels or the choice has no path.
std::string BrowseForFolder(HWND owner, const std::string& initialPath, const std::string& title);

} // namespace nudge::win32
