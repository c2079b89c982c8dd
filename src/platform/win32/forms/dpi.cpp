/*
 * Finds the DPI a window is shown at, asking the window through a function looked up at run time
 * and falling back to the screen's device context. It also converts between twips and pixels at
 * that DPI, rounding to the nearest pixel.
 */
#include "platform/win32/forms/dpi.h"

#include <cmath>

namespace nudge::win32::forms {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// Loaded once: Windows 10 (1607) and Wine have it; older systems fall back to the screen DPI.
GetDpiForWindowFn DpiForWindowFunction() {
    // The lookup runs once, at the first call; a null result stays null, and every later call then
    // uses the screen DPI.
    static const GetDpiForWindowFn function = [] {
        HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        return user32 != nullptr
                   ? reinterpret_cast<GetDpiForWindowFn>(
                         reinterpret_cast<void*>(::GetProcAddress(user32, "GetDpiForWindow")))
                   : nullptr;
    }();
    return function;
}

int ScreenDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    // 96 when no screen context can be had or it reports zero, so callers never divide by zero.
    return dpi > 0 ? dpi : 96;
}

} // namespace

int WindowDpi(HWND window) {
    if (window != nullptr) {
        if (GetDpiForWindowFn function = DpiForWindowFunction()) {
            const UINT dpi = function(window);
            if (dpi > 0) return static_cast<int>(dpi);
        }
    }
    return ScreenDpi();
}

// At 144 DPI a pixel is 10 twips, so 1440 twips give 144 pixels; halves round away from zero.
int TwipsToPixelsAt(double twips, int dpi) { return static_cast<int>(std::lround(twips / TwipsPerPixelAt(dpi))); }

double PixelsToTwipsAt(int pixels, int dpi) { return pixels * TwipsPerPixelAt(dpi); }

// At 96 DPI, 8.25 points give 8.25 * 96 / 72 = 11 pixels, returned as -11.
int FontHeightAt(double points, int dpi) { return -static_cast<int>(std::lround(points * dpi / 72.0)); }

} // namespace nudge::win32::forms
