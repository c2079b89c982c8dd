#include "platform/win32/dialog/window_surface.h"

#include "platform/win32/forms/dpi.h"

namespace nudge::win32::dialog {

// The window's scale follows the DPI of the monitor it is on.
double WindowSurface::TwipsPerPixelX() { return forms::TwipsPerPixelAt(window_.Dpi()); }
double WindowSurface::TwipsPerPixelY() { return forms::TwipsPerPixelAt(window_.Dpi()); }

void WindowSurface::AreaPixels(int& width, int& height) { window_.ClientPixels(width, height); }

HDC WindowSurface::MeasuringDc() { return OutputDc(); }

HDC WindowSurface::OutputDc() {
    // The drawing grows with the window; make sure it covers the client area before drawing.
    int width = 0;
    int height = 0;
    window_.ClientPixels(width, height);
    if (!window_.Drawing().Reserve(width, height, window_.BackColour())) return nullptr;
    return window_.Drawing().Dc();
}

void WindowSurface::Drawn() {
    // Repainted when the window's thread next gets to it: a thousand shapes in a row cost one
    // repaint. Transparent controls show the drawing behind them, so they are repainted too.
    ::RedrawWindow(window_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace nudge::win32::dialog
