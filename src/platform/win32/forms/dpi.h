// Dots per inch of the monitor a window is on, and twips <-> pixels with it. The runtime
// declares itself per-monitor DPI aware (res/nudge.manifest), so Windows does not stretch its
// windows: every place, size and font is converted with the DPI of the window's own monitor.
#pragma once

#include <windows.h>

namespace nudge::win32::forms {

// The DPI of `window`'s monitor (GetDpiForWindow where the system has it), or the screen's
// logical DPI for nullptr and on systems without per-monitor DPI. Never 0.
int WindowDpi(HWND window);

// Twips per pixel at `dpi` (15 at 96 DPI).
inline double TwipsPerPixelAt(int dpi) { return 1440.0 / dpi; }
int TwipsToPixelsAt(double twips, int dpi);
double PixelsToTwipsAt(int pixels, int dpi);

// The pixel height of a font of `points` at `dpi`, negative (the character height) as
// CreateFont takes it.
int FontHeightAt(double points, int dpi);

} // namespace nudge::win32::forms
