// The one pointer shape of the whole run (command 37): every form shows it over itself and its
// controls, whatever their own pointer, until the default shape gives each window its own back.
#pragma once

#include <windows.h>

#include "core/input_access.h"

namespace nudge::win32::forms {

// Sets the shape and shows it at once when the pointer is over a window of this process.
void SetRunPointer(PointerShape shape);
PointerShape RunPointer();

// A form's answer to WM_SETCURSOR: true when it set the run-wide shape (the message is then
// handled), false for the default shape, which leaves the window its own pointer.
bool ApplyRunPointer();

} // namespace nudge::win32::forms
