// The entries of lists (LISTBOX with multiple selection) and combo boxes (drop-down lists):
// filling, emptying, removing, the current entry and the selection.
#include <cstddef>

#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/wide.h"

namespace nudge::win32::dialog {
namespace {

// The messages of a list and their counterparts of a combo box.
struct EntryMessages {
    UINT count, insert, remove, reset, initStorage;
};
constexpr EntryMessages kListMessages{LB_GETCOUNT, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_INITSTORAGE};
constexpr EntryMessages kComboMessages{CB_GETCOUNT, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_INITSTORAGE};

// Painting is off while it lives, for a control that is shown: a visible list repaints after
// every insertion, which makes thousands of entries take a minute. A hidden control is left
// alone: it does not paint anyway, and the default handling of WM_SETREDRAW TRUE sets
// WS_VISIBLE (Wine's list box handles the message itself and does not).
class RedrawPaused {
public:
    explicit RedrawPaused(HWND window)
        : window_((::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0 ? window : nullptr) {
        if (window_ != nullptr) ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    }
    ~RedrawPaused() {
        if (window_ == nullptr) return;
        ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(window_, nullptr, TRUE);
    }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    HWND window_;
};

} // namespace

std::vector<std::string> Win32Dialogs::Entries(DialogControlId id) {
    std::vector<std::string> out;
    const int count = EntryCount(id);
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(EntryText(id, i));
    return out;
}

bool Win32Dialogs::InsertEntries(DialogControlId id, const std::vector<std::string>& texts,
                                 const std::vector<int>& indexes) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || texts.size() != indexes.size()) return false;
    const DialogControlKind kind = found.control->kind;
    if (kind != DialogControlKind::List && kind != DialogControlKind::Combo) return false;
    const EntryMessages& m = kind == DialogControlKind::List ? kListMessages : kComboMessages;
    HWND window = found.control->window;
    RedrawPaused paused(window);
    // Room for all of them at once, instead of growing entry by entry.
    size_t bytes = 0;
    for (const std::string& text : texts) bytes += (text.size() + 1) * sizeof(wchar_t);
    ::SendMessageW(window, m.initStorage, texts.size(), static_cast<LPARAM>(bytes));
    LRESULT count = ::SendMessageW(window, m.count, 0, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        const int index = indexes[i];
        // -1 appends.
        const WPARAM at = index < 0 || index > count ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index);
        const std::wstring wide = Widen(texts[i]);
        const LRESULT result = ::SendMessageW(window, m.insert, at, reinterpret_cast<LPARAM>(wide.c_str()));
        if (result < 0) return false;  // LB_ERR, LB_ERRSPACE (and the CB_ ones)
        ++count;
    }
    return true;
}

void Win32Dialogs::ClearEntries(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    if (found.control->kind == DialogControlKind::List) ::SendMessageW(found.control->window, LB_RESETCONTENT, 0, 0);
    if (found.control->kind == DialogControlKind::Combo) ::SendMessageW(found.control->window, CB_RESETCONTENT, 0, 0);
}

void Win32Dialogs::RemoveEntry(DialogControlId id, int index) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || index < 0 || index >= EntryCount(id)) return;
    if (found.control->kind == DialogControlKind::List) ::SendMessageW(found.control->window, LB_DELETESTRING, index, 0);
    if (found.control->kind == DialogControlKind::Combo) ::SendMessageW(found.control->window, CB_DELETESTRING, index, 0);
}

void Win32Dialogs::SetCurrentEntry(DialogControlId id, int index) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || index >= EntryCount(id)) return;
    HWND window = found.control->window;
    if (found.control->kind == DialogControlKind::Combo) {
        ::SendMessageW(window, CB_SETCURSEL, index < 0 ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
    } else if (found.control->kind == DialogControlKind::List) {
        // A list's current entry is its focused one, which counts only while something is
        // selected: none is a list without a selection.
        if (index < 0) {
            ::SendMessageW(window, LB_SETSEL, FALSE, -1);
        } else {
            ::SendMessageW(window, LB_SETCARETINDEX, index, FALSE);
        }
    }
}

void Win32Dialogs::SetEntrySelected(DialogControlId id, int index, bool selected) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::List || index < 0) return;
    ::SendMessageW(found.control->window, LB_SETSEL, selected ? TRUE : FALSE, index);
}

void Win32Dialogs::ClearSelection(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::List) return;
    // Every entry at once; a range message would stop at 65 535 entries.
    ::SendMessageW(found.control->window, LB_SETSEL, FALSE, -1);
}

} // namespace nudge::win32::dialog
