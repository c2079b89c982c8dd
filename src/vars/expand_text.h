// Substitution of references in parameter texts.
#pragma once

#include <string>

namespace nudge {

class Runtime;

// Replaces the references of a parameter text by their values. References are not
// substituted yet: the text passes through unchanged until the variable store exists.
std::string ExpandText(Runtime& rt, const std::string& text);

} // namespace nudge
