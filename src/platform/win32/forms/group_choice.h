// The group choice "F_SelGroup": which Program Manager group an application's entry goes to.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace nudge::win32::forms {

// Shows the window modally, centred on the screen: the application's name, the groups in a
// sorted list under a typing field preset with `proposed` (an entry equal to it, ignoring case,
// is selected). The field's text for "&Weiter"; nullopt for "&Abbrechen", Escape or the close box.
std::optional<std::string> RunGroupChoice(HINSTANCE instance, const std::string& application,
                                          const std::vector<std::string>& groups, const std::string& proposed);

} // namespace nudge::win32::forms
