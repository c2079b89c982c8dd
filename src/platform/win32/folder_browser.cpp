#include "platform/win32/folder_browser.h"

#include <shlobj.h>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The path of an item id list, cut at its first zero character; empty when it has none.
std::wstring PathOf(LPCITEMIDLIST item) {
    wchar_t path[MAX_PATH + 1] = {};
    if (item == nullptr || !::SHGetPathFromIDListW(item, path)) return {};
    return path;
}

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM param, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto* initial = reinterpret_cast<const std::wstring*>(data);
        if (initial->empty()) return 0;
        // The folder as an item id list where the shell can make one; its path otherwise.
        UniqueCoTaskMem item(::ILCreateFromPathW(initial->c_str()));
        if (item) {
            ::SendMessageW(window, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(item.get()));
        } else {
            ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(initial->c_str()));
        }
    } else if (message == BFFM_SELCHANGED) {
        const std::wstring path = PathOf(reinterpret_cast<LPCITEMIDLIST>(param));
        ::SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path.c_str()));
    }
    return 0;
}

} // namespace

std::string BrowseForFolder(HWND owner, const std::string& initialPath, const std::string& title) {
    const std::wstring initial = Widen(initialPath);
    const std::wstring caption = Widen(title);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the desktop
    info.pszDisplayName = displayName;
    info.lpszTitle = caption.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&initial);
    UniqueCoTaskMem chosen(::SHBrowseForFolderW(&info));
    if (!chosen) return {};
    return Narrow(PathOf(static_cast<LPCITEMIDLIST>(chosen.get())));
}

} // namespace nudge::win32
