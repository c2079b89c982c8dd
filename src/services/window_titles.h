// Finding a window by its title, for the wait command, the window commands and the system
// name that asks whether a window is there.
#pragma once

#include <string>

namespace nudge {

class Runtime;

// The title of the first visible window whose title, upper-cased, matches the pattern (which
// the caller passes upper-cased); empty when there is none.
std::string FindWindowByTitle(Runtime& rt, const std::string& upperPattern);

} // namespace nudge
