// What the element and window events read and change on the controls: the current entry of
// lists and combo boxes, the selection of text fields.
#include "platform/win32/dialog/win32_dialogs.h"

namespace nudge::win32::dialog {

int Win32Dialogs::CurrentEntry(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return -1;
    HWND window = found.control->window;
    if (found.control->kind == DialogControlKind::Combo) {
        return static_cast<int>(::SendMessageW(window, CB_GETCURSEL, 0, 0));  // CB_ERR is -1
    }
    if (found.control->kind != DialogControlKind::List) return -1;
    // The entry with the focus frame: the one just pressed in a multiple-selection list.
    if (::SendMessageW(window, LB_GETCOUNT, 0, 0) <= 0) return -1;
    const LRESULT caret = ::SendMessageW(window, LB_GETCARETINDEX, 0, 0);
    return caret < 0 ? -1 : static_cast<int>(caret);
}

void Win32Dialogs::SelectText(DialogControlId id, int start, int length) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::TextField) return;
    ::SendMessageW(found.control->window, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

} // namespace nudge::win32::dialog
