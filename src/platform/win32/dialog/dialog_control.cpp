#include "platform/win32/dialog/dialog_control.h"

namespace nudge::win32::dialog {
namespace {

// Design sizes, given in millimetres and kept here in twips (56.692913 twips per mm).
constexpr double kTwipsPerMm = 56.692913;
constexpr TwipsBox Mm(double left, double top, double width, double height) {
    return {left * kTwipsPerMm, top * kTwipsPerMm, width * kTwipsPerMm, height * kTwipsPerMm};
}

} // namespace

ControlTemplate TemplateOf(DialogControlKind kind) {
    constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
    switch (kind) {
    case DialogControlKind::Button:
        // BS_NOTIFY: buttons report getting and losing the focus.
        return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, Mm(0, 0, 22.49, 8.73), "Button"};
    case DialogControlKind::Option:
        // Not BS_AUTORADIOBUTTON: the options of a window form one group across the whole
        // window, which the window keeps itself.
        return {L"BUTTON", kChild | WS_TABSTOP | BS_RADIOBUTTON | BS_NOTIFY, 0, Mm(0, 0, 23.55, 8.73), "Option1"};
    case DialogControlKind::TextField:
        // ES_WANTRETURN: Enter reaches the field as a line break, which the key filter drops
        // from fields without marker M.
        return {L"EDIT", kChild | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT | ES_WANTRETURN, WS_EX_CLIENTEDGE,
                Mm(0, 0, 23.55, 5.12), ""};
    case DialogControlKind::Label:
        // SS_NOTIFY so that the label reports clicks, as labels of the script do.
        return {L"STATIC", kChild | SS_LEFT | SS_NOTIFY, 0, Mm(0, 0, 94.19, 3.44), "Bezeichner"};
    case DialogControlKind::Image:
        return {L"STATIC", kChild | SS_OWNERDRAW | SS_NOTIFY, 0, Mm(5.29, 23.28, 18.26, 15.08), ""};
    case DialogControlKind::List:
        return {L"LISTBOX", kChild | WS_TABSTOP | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE, Mm(0, 0, 34.13, 14.82), ""};
    case DialogControlKind::Combo:
        return {L"COMBOBOX", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, Mm(0, 0, 34.13, 5.82), ""};
    }
    return {L"STATIC", kChild, 0, {}, ""};
}

const wchar_t* CursorOfPointer(int pointer) {
    switch (pointer) {
    case 1: return IDC_ARROW;
    case 2: return IDC_CROSS;
    case 3: return IDC_IBEAM;
    case 4: return IDC_ARROW;  // the old "icon" pointer has no cursor of its own any more
    case 5: return IDC_SIZEALL;
    case 6: return IDC_SIZENESW;
    case 7: return IDC_SIZENS;
    case 8: return IDC_SIZENWSE;
    case 9: return IDC_SIZEWE;
    case 10: return IDC_UPARROW;
    case 11: return IDC_WAIT;
    case 12: return IDC_NO;
    case 13: return IDC_APPSTARTING;
    case 14: return IDC_HELP;
    case 15: return IDC_SIZEALL;
    default: return nullptr;
    }
}

} // namespace nudge::win32::dialog
