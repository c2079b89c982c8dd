// One control of a dialog window and the look each kind is made with.
#pragma once

#include "platform/win32/windows_api.h"

#include <optional>
#include <string>

#include "core/dialog_access.h"
#include "platform/win32/dialog/picture.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32::dialog {

// The design font of the controls is "MS Sans Serif" 8.25; the system substitutes a similar
// face where it is missing.
struct ControlFont {
    std::wstring face = L"MS Sans Serif";
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct DialogControl {
    DialogControlId id = 0;
    DialogControlKind kind = DialogControlKind::Button;
    HWND window = nullptr;  // a child of the dialog window, destroyed with it
    int childId = 0;        // its control id (WM_COMMAND, DM_GETDEFID)
    std::optional<COLORREF> textColour;
    std::optional<COLORREF> backColour;
    UniqueGdiObject backBrush;  // made when backColour is set
    ControlFont font;
    UniqueGdiObject fontHandle;
    bool checkBox = false;  // a button turned into a check box
    bool border = false;
    bool stretch = false;   // images: the picture fills the control
    int alignment = 0;
    int pointer = 0;        // mouse pointer number, 0 the default
    std::string tooltip;
    SharedPicture picture;  // images
    // Set while the runtime itself writes the text, which reports its change on its own.
    bool settingText = false;
    // Combo boxes: a choice is reported once the notifications of its input are through. A
    // key on the closed box sends both CBN_SELENDOK and CBN_SELCHANGE; that is one press.
    bool choicePending = false;
};

// How a kind is made: window class, styles, design size and caption.
struct ControlTemplate {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
    TwipsBox box;
    const char* caption;
};

ControlTemplate TemplateOf(DialogControlKind kind);

// Whether a control of that kind can ever hold the focus.
inline bool TakesFocus(DialogControlKind kind) {
    return kind != DialogControlKind::Label && kind != DialogControlKind::Image;
}

// The system cursor for a mouse pointer number (1 arrow, 2 cross, 3 I-beam, ... 15 size all);
// nullptr for 0 (the control's own) and numbers without a system cursor.
const wchar_t* CursorOfPointer(int pointer);

} // namespace nudge::win32::dialog
