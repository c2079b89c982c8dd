// Mouse input as if the user gave it: the cursor, button presses, the window under a point.
// A window's rectangle comes from WindowAccess::Bounds.
#pragma once

#include <cstdint>

#include "core/system_access.h"  // WindowId

namespace nudge {

// Flags of a mouse input event; the platform's values (MOUSEEVENTF_...), because the rules
// combine them as the platform does.
namespace mouse_input {
inline constexpr unsigned kLeftDown = 0x0002;
inline constexpr unsigned kLeftUp = 0x0004;
inline constexpr unsigned kRightDown = 0x0008;
inline constexpr unsigned kRightUp = 0x0010;
inline constexpr unsigned kMiddleDown = 0x0020;
inline constexpr unsigned kMiddleUp = 0x0040;
inline constexpr unsigned kAbsolute = 0x8000;
} // namespace mouse_input

class InputAccess {
public:
    virtual ~InputAccess() = default;
    // Moves the mouse cursor to a screen position in pixels.
    virtual bool MoveCursor(int x, int y) = 0;
    // The window (child windows included) under a screen point in pixels; 0 when none.
    virtual WindowId WindowAtPoint(int x, int y) = 0;
    // Posts a message to a window without waiting for it.
    virtual void PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // One mouse input event with these flags and coordinates (mouse_event).
    virtual void SendMouseEvent(unsigned flags, int x, int y) = 0;
    // The default beep.
    virtual void Beep() = 0;
};

} // namespace nudge
