// Printing a dialog window: a capture of what the window shows, put on one page of the
// default printer.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>

#include "platform/win32/unique_handle.h"

namespace nudge::win32::dialog {

// A DIB section with what the visible window's client area shows on the screen, controls
// included; empty when the window is hidden or minimised.
UniqueGdiObject CaptureClientArea(HWND window, int& width, int& height);

// Prints the client area on `printer` (empty: the default printer) at the window's own size,
// shrunk to fit the printable area with its proportions kept, at the printable area's top-left
// corner, and ends the job. False without such a printer, for a printer that prints to a file
// (the system would ask for a file name in a dialog) and when the window cannot be captured.
bool PrintClientArea(HWND window, const std::wstring& printer = {});

} // namespace nudge::win32::dialog
