// Key sequences as scripts write them for command 20: plain characters, "+" Shift, "^" Ctrl
// and "%" Alt on the next key or a "( ... )" group, "~" Enter (a line break too), named keys
// in braces ({TAB}, {F5}, {LEFT 3}), and the special characters in braces ({+}, {{}, {}}).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/input_access.h"

namespace nudge {

// The most key events one sequence may give; a longer one (a repeat count in the millions)
// does not parse, so nothing is sent instead of tying the machine up.
inline constexpr size_t kMaxKeyEvents = 200000;

// The key events of a sequence, each key down and then up again: plain characters as typed
// characters; named keys, and characters while a modifier is held, as keys. Nothing when the
// text does not parse (an unknown or unclosed name, a parenthesis or brace without its partner,
// a modifier with no key after it, a count that is no number).
std::optional<std::vector<KeyEvent>> ParseKeySequence(std::string_view text);

} // namespace nudge
