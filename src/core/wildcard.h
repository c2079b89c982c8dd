// The one pattern matcher of the runtime, used by text conditions, file and window searches
// and waits: "?" any one character, "*" any run of characters (also none), "#" one digit,
// "[...]" one character of the list (ranges such as "A-Z" allowed), "[!...]" one character not
// in the list; every other character stands for itself. Characters are compared exactly;
// callers that ignore case upper-case both sides first.
#pragma once

#include <string_view>

namespace nudge {

bool MatchesPattern(std::string_view text, std::string_view pattern);

} // namespace nudge
