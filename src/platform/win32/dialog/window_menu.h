// Menus of the script's dialog windows on Win32: a window's menu bar, built entry by entry,
// and the context menu that waits for the user's choice.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "core/dialog_access.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32::dialog {

struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyMenu(h); }
};
// A menu not yet given to a window or to another menu; once given, its new owner destroys it.
using UniqueMenu = UniqueResource<MenuTraits>;

// The menu bar of one window and, for each entry the rules made, the menu that holds it. The
// bar belongs to the window once it is set (the window destroys it with itself), and every
// menu in it belongs to the menu that holds it, so this object owns no handle.
class WindowMenu {
public:
    // Entry k has the command number kFirstCommand + k - 1: clear of the dialog manager's IDOK
    // and IDCANCEL and of the controls' ids, and within the 16 bits a WM_COMMAND carries.
    static constexpr UINT kFirstCommand = 0x8000;

    void Show(HWND window);
    void AddTopMenu(HWND window, const std::string& title);
    void AddEntry(HWND window, const MenuPlace& place, int entry, const MenuEntryLook& look, bool opensSubmenu);
    void Change(HWND window, int entry, const MenuEntryLook& look);
    // The entry that a WM_COMMAND of the menu bar names; 0 for none.
    int EntryOfCommand(UINT command) const;

private:
    struct Item {
        HMENU container = nullptr;  // the menu the entry is in
        HMENU submenu = nullptr;    // the menu it opens, if any
        bool separator = false;
    };
    HMENU bar_ = nullptr;
    std::vector<HMENU> topMenus_;
    std::vector<Item> entries_;  // entry k at k - 1
};

// Shows a context menu owned by `owner` at the mouse position and waits until it closes: the
// index + 1 of the chosen entry, 0 when it closed without a choice.
int TrackContextMenu(HWND owner, const std::vector<MenuEntryLook>& entries);

} // namespace nudge::win32::dialog
