/*
 * Runs a modal form for picking a group: labels, a sorted combo box filled with `groups` and
 * preset to `proposed`, and a default and a cancel button. The onClick handler records whether the
 * default button was pressed and ends the modal loop. After ShowModal returns, the typing field's
 * text is read from the still-living form.
 */
#include "platform/win32/forms/group_choice.h"

#include "platform/win32/forms/form.h"
#include "platform/win32/wide.h"

namespace nudge::win32::forms {

std::optional<std::string> RunGroupChoice(HINSTANCE instance, const std::string& application,
                                          const std::vector<std::string>& groups, const std::string& proposed) {
    // 6495 x 3090 twips outside, with a fixed dialog border and neither minimise nor maximise box.
    const FormFrame frame{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                          WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, 0, 0, 6495, 3090};
    // The frame's 6495 x 3090 is the outer size of the window in twips, not the client size the
    // other Form constructor takes.
    Form form(instance, "F_SelGroup", frame, "Gruppe w\xE4hlen");
    form.Add("Label1", ControlKind::Label, {120, 120, 4560, 255}, "&Bitte eine Gruppe f\xFCr");
    form.Add("L_AppName", ControlKind::Label, {120, 360, 6135, 495}, application);
    // Only the application's name gets 9.75 points; every other control keeps the form's 8.25.
    form.SetFont("L_AppName", L"MS Sans Serif", 9.75);
    form.Add("Label2", ControlKind::Label, {120, 900, 6135, 255},
             "ausw\xE4hlen oder den neuen Gruppennamen \xFC" "bernehmen bzw. \xE4ndern:");
    // 1380 twips of height cover both the typing field and the list that is always open under it.
    HWND combo = form.Add("Combo1", ControlKind::SimpleSortedCombo, {120, 1200, 4560, 1380});
    form.Add("B_Weiter", ControlKind::DefaultButton, {4800, 1200, 1455, 375}, "&Weiter");
    form.Add("B_NoIcon", ControlKind::CancelButton, {4800, 1680, 1455, 375}, "&Abbrechen");

    // The sorted combo puts each entry in order itself, so the order of `groups` does not matter;
    // a repeated group is added twice.
    for (const std::string& group : groups) {
        const std::wstring entry = Widen(group);
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    const std::wstring text = Widen(proposed);
    ::SetWindowTextW(combo, text.c_str());
    // The search ignores case; selecting the entry puts it into the typing field.
    const LRESULT found = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
    // The start index -1 searches the whole list; an empty proposal selects nothing.
    if (!proposed.empty() && found != CB_ERR) ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);

    bool confirmed = false;
    form.onClick = [&](const std::string& name) {
        // Escape presses "B_NoIcon", so it lands here with `confirmed` false.
        confirmed = name == "B_Weiter";
        form.EndModal();
    };
    form.onClose = [&] { form.EndModal(); };  // the close box counts as cancel
    // Selecting all of the preset text lets the first keystroke replace it.
    form.onActivate = [combo] {
        ::SetFocus(combo);
        ::SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    };
    form.CentreOnScreen();
    form.ShowModal();
    if (!confirmed) return std::nullopt;
    return form.Text("Combo1");
}

} // namespace nudge::win32::forms
