#include "platform/win32/dialog/print_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/dialog/persistent_drawing.h"
#include "platform/win32/forms/dpi.h"

namespace nudge::win32::dialog {

UniqueGdiObject CaptureClientArea(HWND window, int& width, int& height) {
    width = 0;
    height = 0;
    if (!::IsWindowVisible(window) || ::IsIconic(window)) return {};
    // Measured under Wine: PrintWindow and WM_PRINT draw only the background, so the window is
    // brought to the top, painted, and copied from the screen.
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client{};
    ::GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return {};
    WindowDc source(window);
    UniqueGdiObject bitmap = MakeDibSection(client.right, client.bottom, nullptr);
    UniqueDc memory(::CreateCompatibleDC(source.get()));
    if (!source || !bitmap || !memory) return {};
    {
        SelectedObject selected(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY)) return {};
        ::GdiFlush();  // the pixels are read straight from the section afterwards
    }
    width = client.right;
    height = client.bottom;
    return bitmap;
}

bool PrintClientArea(HWND window, Win32Printer& printer) {
    if (!printer.Present()) return false;
    int width = 0;
    int height = 0;
    UniqueGdiObject capture = CaptureClientArea(window, width, height);
    if (!capture) return false;
    // The window's own size on paper (its pixels at its monitor's DPI), shrunk with its
    // proportions when that does not fit the printable area; printers whose dots are not
    // square are allowed for.
    DrawingSurface& page = printer.Page();
    const double twipsX = page.TwipsPerPixelX();
    const double twipsY = page.TwipsPerPixelY();
    if (twipsX <= 0 || twipsY <= 0) return false;
    const double pageWidth = page.AreaWidth() * kTwipsPerMm / twipsX;
    const double pageHeight = page.AreaHeight() * kTwipsPerMm / twipsY;
    const double dotsX = 1440.0 / twipsX;
    const double dotsY = 1440.0 / twipsY;
    const double inchesPerPixel = 1.0 / forms::WindowDpi(window);
    const double scale = std::min({inchesPerPixel, pageWidth / (width * dotsX), pageHeight / (height * dotsY)});
    const int targetWidth = std::max(1, static_cast<int>(width * dotsX * scale));
    const int targetHeight = std::max(1, static_cast<int>(height * dotsY * scale));
    const bool drawn = printer.StretchBitmap(capture.get(), width, height, 0, 0, targetWidth, targetHeight);
    return printer.EndJob() && drawn;
}

} // namespace nudge::win32::dialog
