// The expression evaluator: numeric expressions written as text, computed by rewriting the text.
#pragma once

#include <cstdint>
#include <string_view>

namespace nudge {

class Runtime;

// 0 for an empty text; never fails (failures give 0 or the inner value).
double Evaluate(Runtime& rt, std::string_view text);
// The default for an empty text; a text beginning with a double quote is a text condition
// (-1 or 0); anything else is Evaluate.
double EvaluateValue(Runtime& rt, std::string_view text, int16_t defaultValue);
// A colour as 0x00BBGGRR: "$" + expression, "W" + system colour index, or 0..15 for the
// sixteen standard colours.
uint32_t ParseColour(Runtime& rt, std::string_view text);

} // namespace nudge
