// The input window "F_Eingabe": a prompt, one line of entry, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace nudge::win32::forms {

// Shows the window modally, centred on the screen, with the entry preset to `value` and
// selected. The entry when OK is pressed; nullopt for Cancel, Escape or the close box.
std::optional<std::string> RunInputBox(HINSTANCE instance, const std::string& prompt, const std::string& value,
                                       const std::string& caption, bool hidden);

} // namespace nudge::win32::forms
