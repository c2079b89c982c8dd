/*
 * Builds the directory chooser's folder list. SetPath makes a path absolute, splits it with
 * PathLevels into a root and folder names, reads the visible subfolders with Subfolders and
 * refills the owner-drawn list box with the levels followed by the subfolders. FolderList keeps
 * both vectors so that PathOfEntry can map a list index back to a folder, and Draw can pick each
 * entry's indent and icon. The list box holds the entry text, which Draw reads back.
 */
#include "platform/win32/forms/folder_list.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/win32/file_replacement.h"

namespace nudge::win32::forms {
namespace {

// Each level is indented by this many pixels more than the one above it.
constexpr int kIndent = 12;

// True only for a non-empty path whose last character is a backslash.
bool EndsInBackslash(const std::wstring& path) { return !path.empty() && path.back() == L'\\'; }

// A drive's root keeps its "\": "C:" alone would mean the drive's current directory.
std::wstring WithoutBackslash(std::wstring path) {
    while (EndsInBackslash(path) && !(path.size() == 3 && path[1] == L':')) path.pop_back();
    return path;
}

bool IsDirectory(const std::wstring& path) {
    // The backslash is added before asking, so "C:" is looked up as the drive's root and not as
    // its current directory; a missing path gives INVALID_FILE_ATTRIBUTES and so false.
    const DWORD attributes = ::GetFileAttributesW(WithBackslash(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The shell's small folder icon, open or closed.
UniqueIcon FolderIcon(bool open) {
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell answer from the directory attribute alone, so
    // "folder" need not exist on disk; on failure the icon is empty and Draw skips it.
    const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0);
    if (::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info), flags) == 0) return UniqueIcon();
    return UniqueIcon(info.hIcon);
}

} // namespace

std::wstring WithBackslash(std::wstring path) {
    if (!EndsInBackslash(path)) path += L'\\';
    return path;
}

std::vector<std::wstring> PathLevels(const std::wstring& path) {
    std::vector<std::wstring> levels;
    size_t next = 0;
    // Example: C:\a\\b gives "C:\", "a", "b"; the empty piece between two backslashes is skipped
    // by the end != next test below.
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
        levels.push_back(path.substr(0, 3));
        next = 3;
    } else if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') {
        // \\server\share is the root of a network path.
        const size_t server = path.find(L'\\', 2);
        // \\server with no share counts as no absolute path.
        if (server == std::wstring::npos) return {};
        const size_t share = path.find(L'\\', server + 1);
        levels.push_back(path.substr(0, share));
        // With no backslash after the share, substr takes the rest, so \\srv\sh is one level and
        // nothing follows it.
        if (share == std::wstring::npos) return levels;
        next = share + 1;
    } else {
        return {};
    }
    while (next < path.size()) {
        const size_t end = path.find(L'\\', next);
        // npos as the length takes the rest of the text; after a trailing backslash next reaches
        // the size and the loop ends.
        if (end != next) levels.push_back(path.substr(next, end == std::wstring::npos ? end : end - next));
        if (end == std::wstring::npos) break;
        next = end + 1;
    }
    return levels;
}

std::vector<std::wstring> Subfolders(const std::wstring& directory) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    // Only the names are needed: the basic information spares the short names, and the
    // large fetch reads big folders in fewer calls.
    UniqueFind find(::FindFirstFileExW((WithBackslash(directory) + L"*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // A folder that cannot be read or does not exist gives an empty list, not an error.
    if (!find) return names;
    do {
        // The directory limit is only a request to the file system, so files can still come back
        // and are dropped here.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) continue;
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..") continue;
        names.emplace_back(name);
    } while (::FindNextFileW(find.get(), &found));
    // std::sort is not stable, so names that compare equal without case keep no set order.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size())) == CSTR_LESS_THAN;
    });
    return names;
}

// Both icons are fetched once here and kept for the list's life; Draw only reads them.
FolderList::FolderList(HWND list) : list_(list), openIcon_(FolderIcon(true)), closedIcon_(FolderIcon(false)) {}

bool FolderList::SetPath(const std::wstring& path) {
    // Trailing backslashes are removed so Path() and the joins in PathOfEntry always start from
    // one form of the path.
    const std::wstring full = WithoutBackslash(FullPath(path));
    std::vector<std::wstring> levels = PathLevels(full);
    // Everything is checked before any member changes, so a failed call leaves the shown folder
    // and list as they were.
    if (levels.empty() || !IsDirectory(full)) return false;
    path_ = full;
    levels_ = std::move(levels);
    subfolders_ = Subfolders(full);

    // Filled without drawing, with the room for every entry asked for at once: a folder of
    // thousands of subfolders fills in one go.
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    size_t characters = 0;
    // Each name's room counts its terminating zero: names "a" and "bc" reserve 5 characters.
    for (const std::wstring& name : subfolders_) characters += name.size() + 1;
    ::SendMessageW(list_, LB_INITSTORAGE, static_cast<WPARAM>(Count()), static_cast<LPARAM>(characters * sizeof(wchar_t)));
    for (const std::wstring& level : levels_) ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level.c_str()));
    for (const std::wstring& name : subfolders_) ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The current folder is the last level; the list scrolls so up to two levels above it stay in
    // view.
    const int current = static_cast<int>(levels_.size()) - 1;
    ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    ::SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, current - 2)), 0);
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
    return true;
}

std::wstring FolderList::PathOfEntry(int index) const {
    // An index outside the list, such as -1 when nothing is selected, stands for the current
    // folder.
    if (index < 0 || index >= Count()) return path_;
    const size_t at = static_cast<size_t>(index);
    // Subfolders come after the levels: with levels C:\, a and subfolders x, y, index 3 gives
    // C:\a\y.
    if (at >= levels_.size()) return WithBackslash(path_) + subfolders_[at - levels_.size()];
    std::wstring path = levels_[0];
    // A level is rebuilt by joining the root and each name down to it: index 1 of C:\, a, b gives
    // C:\a.
    for (size_t i = 1; i <= at; ++i) path = WithBackslash(path) + levels_[i];
    return path;
}

int FolderList::EntryHeight(HFONT font) {
    int height = ::GetSystemMetrics(SM_CYSMICON);
    if (HDC dc = ::GetDC(nullptr)) {
        HGDIOBJ old = ::SelectObject(dc, font);
        TEXTMETRICW metrics{};
        // Never shorter than a small icon, so the icon Draw centres fits; a taller font sets the
        // height instead.
        if (::GetTextMetricsW(dc, &metrics)) height = std::max(height, static_cast<int>(metrics.tmHeight));
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
    }
    return height + 2;
}

void FolderList::Draw(const DRAWITEMSTRUCT& draw) const {
    // An empty list box still sends WM_DRAWITEM with itemID -1 to draw its focus; there is no
    // entry to draw.
    if (draw.itemID == static_cast<UINT>(-1)) return;
    const int index = static_cast<int>(draw.itemID);
    const bool isLevel = static_cast<size_t>(index) < levels_.size();
    // Every subfolder sits one step deeper than the last level.
    const int depth = isLevel ? index : static_cast<int>(levels_.size());
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;

    RECT rect = draw.rcItem;
    ::FillRect(draw.hDC, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int iconSize = ::GetSystemMetrics(SM_CXSMICON);
    const int left = rect.left + 2 + depth * kIndent;
    const int top = rect.top + (rect.bottom - rect.top - iconSize) / 2;
    HICON icon = isLevel ? openIcon_.get() : closedIcon_.get();
    if (icon != nullptr) ::DrawIconEx(draw.hDC, left, top, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);

    const int length = static_cast<int>(::SendMessageW(list_, LB_GETTEXTLEN, draw.itemID, 0));
    // The text is read back from the list box; the buffer has room for the terminating zero and is
    // then cut to the reported length.
    std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    ::SendMessageW(list_, LB_GETTEXT, draw.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    RECT textRect = rect;
    textRect.left = left + iconSize + 4;
    ::SetBkMode(draw.hDC, TRANSPARENT);
    ::SetTextColor(draw.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::DrawTextW(draw.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The focus rectangle is drawn over the whole entry, after the text.
    if ((draw.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(draw.hDC, &rect);
}

} // namespace nudge::win32::forms
