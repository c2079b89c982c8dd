// The condition of a jump, a conditional block and a loop: a condition text with its options.
#pragma once

#include <cstdint>
#include <string>

namespace nudge {

class Runtime;

// Result of TestJumpCondition.
inline constexpr int16_t kConditionTrue = -1;
inline constexpr int16_t kConditionFalse = 0;
inline constexpr int16_t kIntervalRequest = 42;

// A condition text with its options E, J, N, T, I (with V) and F.
int16_t TestJumpCondition(Runtime& rt, const std::string& text);

} // namespace nudge
