// Win32Dialogs: the menu bars of the windows and the context menu.
#include "platform/win32/dialog/win32_dialogs.h"

namespace nudge::win32::dialog {

void Win32Dialogs::ShowMenuBar(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->Menu().Show(window->Handle());
}

void Win32Dialogs::AddTopMenu(DialogWindowId id, const std::string& title) {
    if (DialogWindow* window = LookUpWindow(id)) window->Menu().AddTopMenu(window->Handle(), title);
}

void Win32Dialogs::AddMenuEntry(DialogWindowId id, const MenuPlace& place, int entry, const MenuEntryLook& look,
                                bool opensSubmenu) {
    if (DialogWindow* window = LookUpWindow(id)) {
        window->Menu().AddEntry(window->Handle(), place, entry, look, opensSubmenu);
    }
}

void Win32Dialogs::ChangeMenuEntry(DialogWindowId id, int entry, const MenuEntryLook& look) {
    if (DialogWindow* window = LookUpWindow(id)) window->Menu().Change(window->Handle(), entry, look);
}

int Win32Dialogs::ShowPopupMenu(DialogWindowId id, const std::vector<MenuEntryLook>& entries) {
    DialogWindow* window = LookUpWindow(id);
    // Only the handle from here on: the menu runs messages, and a handler may unload the window.
    return window != nullptr ? TrackContextMenu(window->Handle(), entries) : 0;
}

} // namespace nudge::win32::dialog
