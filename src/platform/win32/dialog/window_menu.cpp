#include "platform/win32/dialog/window_menu.h"

#include "platform/win32/wide.h"

namespace nudge::win32::dialog {
namespace {

UINT StateFlags(const MenuEntryLook& look) {
    return (look.checked ? MF_CHECKED : MF_UNCHECKED) | (look.grayed ? MF_GRAYED : MF_ENABLED);
}

// Appends a plain entry or a separator.
bool AppendEntry(HMENU menu, UINT command, const MenuEntryLook& look) {
    if (look.separator) return ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) != FALSE;
    const std::wstring caption = Widen(look.caption);
    return ::AppendMenuW(menu, MF_STRING | StateFlags(look), command, caption.c_str()) != FALSE;
}

// Appends an entry that opens `submenu`; the menu takes it over when this succeeds.
bool AppendSubmenu(HMENU menu, UniqueMenu& submenu, const std::string& caption) {
    const std::wstring text = Widen(caption);
    if (!::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu.get()), text.c_str())) {
        return false;
    }
    submenu.release();
    return true;
}

} // namespace

void WindowMenu::Show(HWND window) {
    if (bar_ != nullptr) return;
    UniqueMenu bar(::CreateMenu());
    if (!bar || !::SetMenu(window, bar.get())) return;
    bar_ = bar.release();
}

void WindowMenu::AddTopMenu(HWND window, const std::string& title) {
    if (bar_ == nullptr) return;
    UniqueMenu popup(::CreatePopupMenu());
    HMENU handle = popup.get();
    if (!popup || !AppendSubmenu(bar_, popup, title)) return;
    topMenus_.push_back(handle);
    ::DrawMenuBar(window);
}

void WindowMenu::AddEntry(HWND window, const MenuPlace& place, int entry, const MenuEntryLook& look,
                          bool opensSubmenu) {
    // Entries come in the order the rules number them; any other number has no place here.
    if (entry != static_cast<int>(entries_.size()) + 1) return;
    HMENU container = nullptr;
    if (place.submenuOf > 0 && place.submenuOf <= static_cast<int>(entries_.size())) {
        container = entries_[static_cast<size_t>(place.submenuOf - 1)].submenu;
    } else if (place.submenuOf == 0 && place.topMenu >= 1 && place.topMenu <= static_cast<int>(topMenus_.size())) {
        container = topMenus_[static_cast<size_t>(place.topMenu - 1)];
    }
    Item item;
    item.container = container;
    if (container != nullptr) {
        if (opensSubmenu) {
            UniqueMenu submenu(::CreatePopupMenu());
            HMENU handle = submenu.get();
            if (submenu && AppendSubmenu(container, submenu, look.caption)) item.submenu = handle;
        } else if (AppendEntry(container, kFirstCommand + static_cast<UINT>(entry) - 1, look)) {
            item.separator = look.separator;
        } else {
            item.container = nullptr;
        }
    }
    // Kept even when the platform refused it, so the numbers of later entries stay right.
    entries_.push_back(item);
    ::DrawMenuBar(window);
}

void WindowMenu::Change(HWND window, int entry, const MenuEntryLook& look) {
    if (entry < 1 || entry > static_cast<int>(entries_.size())) return;
    const Item& item = entries_[static_cast<size_t>(entry - 1)];
    if (item.container == nullptr || item.separator) return;
    std::wstring caption = Widen(look.caption);
    if (item.submenu != nullptr) {
        // An entry that opens a submenu has no command number: found by position, and only
        // its caption changes.
        const int count = ::GetMenuItemCount(item.container);
        for (int position = 0; position < count; ++position) {
            if (::GetSubMenu(item.container, position) != item.submenu) continue;
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_STRING;
            info.dwTypeData = caption.data();
            ::SetMenuItemInfoW(item.container, static_cast<UINT>(position), TRUE, &info);
            break;
        }
    } else {
        const UINT command = kFirstCommand + static_cast<UINT>(entry) - 1;
        ::ModifyMenuW(item.container, command, MF_BYCOMMAND | MF_STRING | StateFlags(look), command, caption.c_str());
    }
    ::DrawMenuBar(window);
}

int WindowMenu::EntryOfCommand(UINT command) const {
    if (command < kFirstCommand || command - kFirstCommand >= entries_.size()) return 0;
    const Item& item = entries_[command - kFirstCommand];
    if (item.container == nullptr || item.separator || item.submenu != nullptr) return 0;
    return static_cast<int>(command - kFirstCommand) + 1;
}

int TrackContextMenu(HWND owner, const std::vector<MenuEntryLook>& entries) {
    if (!::IsWindow(owner)) return 0;
    UniqueMenu menu(::CreatePopupMenu());
    if (!menu) return 0;
    for (size_t i = 0; i < entries.size(); ++i) AppendEntry(menu.get(), static_cast<UINT>(i + 1), entries[i]);
    POINT at{};
    ::GetCursorPos(&at);
    // The owner must be the foreground window, or the menu would not close when the user
    // clicks elsewhere.
    ::SetForegroundWindow(owner);
    const BOOL chosen = ::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN |
                                                         TPM_RIGHTBUTTON,
                                         at.x, at.y, 0, owner, nullptr);
    // Lets the owner's thread notice that the menu is gone before the next menu opens.
    if (::IsWindow(owner)) ::PostMessageW(owner, WM_NULL, 0, 0);
    return chosen > 0 && static_cast<size_t>(chosen) <= entries.size() ? static_cast<int>(chosen) : 0;
}

} // namespace nudge::win32::dialog
