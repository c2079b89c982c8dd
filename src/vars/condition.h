// Text conditions: two texts compared with =, <>, <, <=, >, >= or matched against a pattern
// with #, case ignored.
#pragma once

#include <string_view>

namespace nudge {

// True when the condition holds; a text without an operator is false.
bool TestCondition(std::string_view text);

} // namespace nudge
