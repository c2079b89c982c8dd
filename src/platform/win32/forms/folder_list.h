// The folder list of the directory chooser: the levels of the current folder's path from its
// root down, each indented one step more and shown as an open folder, then the current folder's
// subfolders, sorted by name, as closed folders one more step in.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"

namespace nudge::win32::forms {

// `path` with a trailing "\" (added unless it ends in one).
std::wstring WithBackslash(std::wstring path);

// The path cut into its levels: the root first ("C:\", or "\\server\share" for a network
// path), then one name per folder. Empty for a text that is no absolute path.
std::vector<std::wstring> PathLevels(const std::wstring& path);

// The names of the subfolders of `directory`, sorted as the user's language sorts, without
// hidden ones and without "." and "..".
std::vector<std::wstring> Subfolders(const std::wstring& directory);

class FolderList {
public:
    // Works on an owner-drawn list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS).
    explicit FolderList(HWND list);
    FolderList(const FolderList&) = delete;
    FolderList& operator=(const FolderList&) = delete;

    // Shows the folder `path` (made absolute); false, and nothing changed, when it is no
    // existing folder.
    bool SetPath(const std::wstring& path);
    // The folder shown: no trailing "\" except on a drive's root.
    const std::wstring& Path() const { return path_; }
    // The folder an entry of the list stands for.
    std::wstring PathOfEntry(int index) const;
    int Count() const { return static_cast<int>(levels_.size() + subfolders_.size()); }

    // The height of an entry in `font`: asked by WM_MEASUREITEM while the list is being made.
    static int EntryHeight(HFONT font);
    // The parent's WM_DRAWITEM for the list.
    void Draw(const DRAWITEMSTRUCT& draw) const;

private:
    HWND list_;
    std::wstring path_;
    std::vector<std::wstring> levels_;
    std::vector<std::wstring> subfolders_;
    UniqueIcon openIcon_;
    UniqueIcon closedIcon_;
};

} // namespace nudge::win32::forms
