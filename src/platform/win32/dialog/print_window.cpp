#include "platform/win32/dialog/print_window.h"

#include <winspool.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/dialog/persistent_drawing.h"
#include "platform/win32/forms/dpi.h"

namespace nudge::win32::dialog {
namespace {

// One print job on a printer's device context: the document is aborted unless it was ended,
// and the context deleted.
class PrintJob {
public:
    explicit PrintJob(const std::wstring& printer)
        : dc_(::CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr)) {}
    ~PrintJob() {
        if (started_) ::AbortDoc(dc_.get());
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    HDC Dc() const { return dc_.get(); }
    bool Start(const wchar_t* name) {
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = name;
        started_ = dc_ && ::StartDocW(dc_.get(), &info) > 0;
        return started_;
    }
    bool End() {
        if (!started_) return false;
        started_ = false;
        return ::EndDoc(dc_.get()) > 0;
    }

private:
    UniqueDc dc_;
    bool started_ = false;
};

std::wstring DefaultPrinter() {
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &size)) return {};
    name.resize(name.find(L'\0') == std::wstring::npos ? name.size() : name.find(L'\0'));
    return name;
}

// A printer whose port is "FILE:" makes the spooler ask for a file name in a dialog; an
// unattended run would wait for ever.
bool PrintsToFile(const std::wstring& printer) {
    HANDLE handle = nullptr;
    if (!::OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) return true;
    DWORD needed = 0;
    ::GetPrinterW(handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    bool toFile = true;
    if (needed > 0 && ::GetPrinterW(handle, 2, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        toFile = info->pPortName == nullptr || ::lstrcmpiW(info->pPortName, L"FILE:") == 0;
    }
    ::ClosePrinter(handle);
    return toFile;
}

} // namespace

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

bool PrintClientArea(HWND window, const std::wstring& named) {
    const std::wstring printer = named.empty() ? DefaultPrinter() : named;
    if (printer.empty() || PrintsToFile(printer)) return false;
    int width = 0;
    int height = 0;
    UniqueGdiObject capture = CaptureClientArea(window, width, height);
    if (!capture) return false;
    DIBSECTION section{};
    if (::GetObjectW(capture.get(), sizeof(section), &section) != sizeof(section)) return false;

    PrintJob job(printer);
    if (!job.Dc() || !job.Start(L"nudge")) return false;
    HDC dc = job.Dc();
    // The window's own size on paper (its pixels at its monitor's DPI), shrunk with its
    // proportions when that does not fit the printable area; printers whose dots are not
    // square are allowed for.
    const double pageWidth = ::GetDeviceCaps(dc, HORZRES);
    const double pageHeight = ::GetDeviceCaps(dc, VERTRES);
    const double dotsX = std::max(::GetDeviceCaps(dc, LOGPIXELSX), 1);
    const double dotsY = std::max(::GetDeviceCaps(dc, LOGPIXELSY), 1);
    const double inchesPerPixel = 1.0 / forms::WindowDpi(window);
    const double scale = std::min({inchesPerPixel, pageWidth / (width * dotsX), pageHeight / (height * dotsY)});
    const int targetWidth = std::max(1, static_cast<int>(width * dotsX * scale));
    const int targetHeight = std::max(1, static_cast<int>(height * dotsY * scale));

    BITMAPINFO info{};
    info.bmiHeader = section.dsBmih;
    info.bmiHeader.biHeight = -height;  // the capture is top-down
    if (::StartPage(dc) <= 0) return false;
    const int lines = ::StretchDIBits(dc, 0, 0, targetWidth, targetHeight, 0, 0, width, height, section.dsBm.bmBits,
                                      &info, DIB_RGB_COLORS, SRCCOPY);
    if (::EndPage(dc) <= 0 || lines <= 0) return false;
    return job.End();
}

} // namespace nudge::win32::dialog
