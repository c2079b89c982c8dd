// Mouse presses as if the user gave them, at the cursor's position, and the settable mouse
// names of the screen group.
#pragma once

#include <cstdint>

#include "core/system_info.h"  // ScreenMetrics

namespace nudge {

class Runtime;
class SettableNameTable;

// Buttons held while the action runs; the platform's MK_ values.
namespace mouse_modifier {
inline constexpr unsigned kShift = 0x0004;
inline constexpr unsigned kControl = 0x0008;
} // namespace mouse_modifier

// Action 1 left press, 2 right press, 3 middle press, 4 double press with the left button; any
// other code does nothing. Without a window under the cursor there is a beep instead. With
// modifier keys the presses go to the window as messages, without them as input events.
void SimulateMouseAction(Runtime& rt, int action, unsigned modifiers);

// A position on the screen as scripts give it: 1 and more are millimetres, less than 1 a
// fraction of the screen's width (horizontal) or height; the result in pixels, false when it
// lies beyond what a coordinate can hold.
bool ScreenPixel(double value, const ScreenMetrics& screen, bool horizontal, int& pixel);

// BILDSCHIRM.MAUSX, BILDSCHIRM.MAUSY and BILDSCHIRM.MAUSKNOPF.
void RegisterMouseSettables(SettableNameTable& table);

} // namespace nudge
