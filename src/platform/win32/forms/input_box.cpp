/*
 * Runs a modal form with a prompt, one entry box (masked when `hidden`) preset to `value`, and OK
 * and cancel buttons; the entry's text comes back only after OK.
 */
#include "platform/win32/forms/input_box.h"

#include "platform/win32/forms/form.h"

namespace nudge::win32::forms {

std::optional<std::string> RunInputBox(HINSTANCE instance, const std::string& prompt, const std::string& value,
                                       const std::string& caption, bool hidden) {
    Form form(instance, "F_Eingabe", 6120, 1815, caption);
    form.Add("Label1", ControlKind::CentredLabel, {120, 60, 5835, 735}, prompt);
    // The password kind shows "*" for each character, but Text still returns what was typed.
    HWND entry = form.Add("Text1", hidden ? ControlKind::PasswordBox : ControlKind::TextBox, {60, 780, 5955, 285}, value);
    form.Add("B_OK", ControlKind::DefaultButton, {60, 1260, 1755, 495}, "&OK");
    form.Add("B_Abbruch", ControlKind::CancelButton, {4260, 1260, 1755, 495}, "&Abbrechen");

    bool confirmed = false;
    form.onClick = [&](const std::string& name) {
        confirmed = name == "B_OK";
        form.EndModal();
    };
    form.onClose = [&] { form.EndModal(); };  // the close box counts as cancel
    // EM_SETSEL 0..999 selects the first 999 characters, so any shorter preset is selected whole.
    form.onActivate = [entry] {
        ::SendMessageW(entry, EM_SETSEL, 0, 999);
        ::SetFocus(entry);
    };
    form.CentreOnScreen();
    form.ShowModal();
    if (!confirmed) return std::nullopt;
    return form.Text("Text1");
}

} // namespace nudge::win32::forms
