// Printing a dialog window: a capture of what the window shows, put on the page of the
// printer object.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_printer.h"

namespace nudge::win32::dialog {

// A DIB section with what the visible window's client area shows on the screen, controls
// included; empty when the window is hidden or minimised.
UniqueGdiObject CaptureClientArea(HWND window, int& width, int& height);

// Prints the client area on the page of `printer` (the open job's page, or the first page of a
// new one) at the window's own size, shrunk to fit the printable area with its proportions
// kept, at the printable area's top-left corner, and ends the job. False without a printer the
// object can print on and when the window cannot be captured.
bool PrintClientArea(HWND window, Win32Printer& printer);

} // namespace nudge::win32::dialog
