#include "vars/expand_text.h"

namespace nudge {

std::string ExpandText(Runtime& /*rt*/, const std::string& text) { return text; }

} // namespace nudge
