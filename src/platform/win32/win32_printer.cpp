#include "platform/win32/win32_printer.h"

#include <commdlg.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/win32/printer_device.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// Values no printer can take are refused before the driver sees them: a copy count, scale or
// bin number of 0 or less, a duplex mode other than 1 to 3. The fields hold 16 bits.
bool Acceptable(PrinterSetting setting, int32_t value) {
    switch (setting) {
    case PrinterSetting::Orientation: return value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE;
    case PrinterSetting::Duplex: return value >= DMDUP_SIMPLEX && value <= DMDUP_HORIZONTAL;
    default: return value >= 1 && value <= SHRT_MAX;
    }
}

} // namespace

Win32Printer::Win32Printer(Sources sources) : sources_(std::move(sources)) {}

// A job still open when the object goes (the program ends without the program-end hook) is
// withdrawn rather than left half-open in the spooler.
Win32Printer::~Win32Printer() { CloseJob(false); }

bool Win32Printer::LookUp() {
    if (lookedUp_) return !device_.empty();
    lookedUp_ = true;
    std::wstring name = sources_.device.empty() ? DefaultPrinterName() : sources_.device;
    if (name.empty()) return false;
    PrinterPlace place = ReadPrinterPlace(name);
    if (PrintsToFile(place)) return false;
    UniqueGlobal mode = ReadDevMode(name);
    if (!mode) return false;
    device_ = std::move(name);
    place_ = std::move(place);
    devMode_ = std::move(mode);
    return true;
}

bool Win32Printer::Present() { return LookUp(); }

HDC Win32Printer::InfoDc() {
    if (jobDc_) return jobDc_.get();
    if (!infoDc_ && LookUp()) {
        LockedGlobal<DEVMODEW> mode(devMode_.get());
        infoDc_.reset(::CreateICW(L"WINSPOOL", device_.c_str(), nullptr, mode.get()));
    }
    return infoDc_.get();
}

int Win32Printer::Caps(int index) {
    HDC dc = InfoDc();
    return dc != nullptr ? ::GetDeviceCaps(dc, index) : 0;
}

HDC Win32Printer::OutputDc() {
    if (!jobDc_) {
        if (!LookUp()) return nullptr;
        {
            LockedGlobal<DEVMODEW> mode(devMode_.get());
            jobDc_.reset(::CreateDCW(L"WINSPOOL", device_.c_str(), nullptr, mode.get()));
        }
        if (!jobDc_) return nullptr;
        const std::wstring name = Widen(sources_.documentName ? sources_.documentName() : std::string());
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = name.empty() ? L"nudge" : name.c_str();
        if (::StartDocW(jobDc_.get(), &info) <= 0) {
            jobDc_.reset();
            return nullptr;
        }
        jobDevice_ = device_;
        pages_ = 0;
        pageOpen_ = false;
        drawn_ = false;
        settingsChanged_ = false;
    }
    if (!pageOpen_) {
        ApplyChosenSettings();
        if (::StartPage(jobDc_.get()) <= 0) return nullptr;
        pageOpen_ = true;
        ++pages_;
    }
    return jobDc_.get();
}

void Win32Printer::ApplyChosenSettings() {
    // Settings chosen in the setup dialog since the last page (orientation, paper) apply from
    // the next page on, as long as the job still runs on the printer they belong to. Applied
    // between pages, so the page's size is right already before its first output.
    if (!jobDc_ || pageOpen_ || !settingsChanged_) return;
    settingsChanged_ = false;
    if (jobDevice_ != device_) return;
    LockedGlobal<DEVMODEW> mode(devMode_.get());
    if (mode) ::ResetDCW(jobDc_.get(), mode.get());
}

bool Win32Printer::CloseJob(bool send) {
    if (!jobDc_) return true;
    bool done = true;
    if (send) {
        if (pageOpen_) done = ::EndPage(jobDc_.get()) > 0;
        done = ::EndDoc(jobDc_.get()) > 0 && done;
    } else {
        ::AbortDoc(jobDc_.get());
    }
    jobDc_.reset();
    jobDevice_.clear();
    pages_ = 0;
    pageOpen_ = false;
    drawn_ = false;
    return done;
}

bool Win32Printer::NewPage() {
    if (!jobDc_ || !pageOpen_) return Present();
    pageOpen_ = false;
    const bool ended = ::EndPage(jobDc_.get()) > 0;
    ApplyChosenSettings();
    return ended;
}

bool Win32Printer::EndJob() {
    if (!jobDc_) return Present();
    return CloseJob(true);
}

void Win32Printer::FinishAtProgramEnd() { CloseJob(drawn_); }

int Win32Printer::PageNumber() {
    if (!jobDc_) return 0;
    // After a finished page the next output begins the next one.
    return pageOpen_ ? pages_ : pages_ + 1;
}

bool Win32Printer::PhysicalOffsetMm(double& x, double& y) {
    x = 0;
    y = 0;
    const int dotsX = Caps(LOGPIXELSX);
    const int dotsY = Caps(LOGPIXELSY);
    if (dotsX <= 0 || dotsY <= 0) return false;
    x = Caps(PHYSICALOFFSETX) * 25.4 / dotsX;
    y = Caps(PHYSICALOFFSETY) * 25.4 / dotsY;
    return true;
}

bool Win32Printer::ShowSetupDialog() {
    // Without a default printer the dialog still opens and lets the user pick one.
    LookUp();
    // The dialog may free or replace the blocks it is given: it gets copies, and whatever it
    // hands back is owned here.
    UniqueGlobal mode = CopyGlobal(devMode_.get());
    UniqueGlobal names = device_.empty() ? UniqueGlobal() : MakeDevNames(device_);
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = sources_.owner ? sources_.owner() : nullptr;
    dialog.hDevMode = mode.release();
    dialog.hDevNames = names.release();
    dialog.Flags = PD_PRINTSETUP;
    const BOOL chosen = ::PrintDlgW(&dialog);
    mode.reset(dialog.hDevMode);
    names.reset(dialog.hDevNames);
    if (!chosen) return false;
    std::wstring device = DeviceOfDevNames(names.get());
    if (device.empty() || !mode) return false;
    PrinterPlace place = ReadPrinterPlace(device);
    if (PrintsToFile(place)) return false;
    device_ = std::move(device);
    place_ = std::move(place);
    lookedUp_ = true;
    AdoptSettings(std::move(mode));
    return true;
}

void Win32Printer::AdoptSettings(UniqueGlobal mode) {
    devMode_ = std::move(mode);
    infoDc_.reset();  // measured anew with the new settings
    settingsChanged_ = true;
    ApplyChosenSettings();  // at once when the job is between pages
}

std::optional<PrinterFacts> Win32Printer::Facts() {
    if (!LookUp()) return std::nullopt;
    PrinterFacts facts;
    facts.name = Narrow(device_);
    facts.port = Narrow(place_.port);
    facts.driver = Narrow(place_.driver);
    facts.bitsPerPixel = Caps(BITSPIXEL);
    LockedGlobal<DEVMODEW> mode(devMode_.get());
    if (mode) {
        facts.orientation = mode->dmOrientation;
        facts.duplex = mode->dmDuplex;
        facts.copies = mode->dmCopies;
        facts.paperBin = mode->dmDefaultSource;
        facts.zoom = mode->dmScale;
    }
    return facts;
}

bool Win32Printer::ChangeSetting(PrinterSetting setting, int32_t value) {
    if (!LookUp()) return false;
    if (!Acceptable(setting, value)) return false;
    UniqueGlobal changed = CopyGlobal(devMode_.get());
    {
        LockedGlobal<DEVMODEW> mode(changed.get());
        if (!mode) return false;
        const auto field = static_cast<short>(value);
        switch (setting) {
        case PrinterSetting::Orientation:
            mode->dmOrientation = field;
            mode->dmFields |= DM_ORIENTATION;
            break;
        case PrinterSetting::Duplex:
            mode->dmDuplex = field;
            mode->dmFields |= DM_DUPLEX;
            break;
        case PrinterSetting::Copies:
            mode->dmCopies = field;
            mode->dmFields |= DM_COPIES;
            break;
        case PrinterSetting::PaperBin:
            mode->dmDefaultSource = field;
            mode->dmFields |= DM_DEFAULTSOURCE;
            break;
        case PrinterSetting::Zoom:
            mode->dmScale = field;
            mode->dmFields |= DM_SCALE;
            break;
        }
    }
    // The driver keeps what it supports of the change (a printer without duplex stays
    // single-sided); what it kept is what the names read afterwards.
    UniqueGlobal merged = MergeDevMode(device_, changed.get());
    if (!merged) return false;
    AdoptSettings(std::move(merged));
    return true;
}

bool Win32Printer::StretchBitmap(HGDIOBJ bitmap, int sourceWidth, int sourceHeight, int x, int y, int width,
                                 int height) {
    if (bitmap == nullptr || sourceWidth <= 0 || sourceHeight <= 0) return false;
    UniqueDc memory(::CreateCompatibleDC(nullptr));
    if (!memory) return false;
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    SelectedObject selected(memory.get(), bitmap);
    // Colours are kept whole when shrinking, instead of dropping every other row.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    const bool done =
        ::StretchBlt(dc, x, y, width, height, memory.get(), 0, 0, sourceWidth, sourceHeight, SRCCOPY) != FALSE;
    if (done) drawn_ = true;
    return done;
}

bool Win32Printer::StretchTempPicture(int x, int y, int width, int height) {
    dialog::SharedPicture picture = sources_.tempPicture ? sources_.tempPicture() : nullptr;
    if (!picture) return false;
    // Metafiles and icons have no pixels of their own: they are drawn into a bitmap of their
    // size first, and every kind then goes to the page the same way.
    int pictureWidth = 0;
    int pictureHeight = 0;
    UniqueGdiObject bitmap = picture->ToBitmap(pictureWidth, pictureHeight);
    if (!bitmap) return false;
    return StretchBitmap(bitmap.get(), pictureWidth, pictureHeight, x, y, width, height);
}

// Without a printer there is no resolution; a screen's 96 dots per inch keep the arithmetic of
// the callers finite (nothing is drawn anyway).
double Win32Printer::PageSurface::TwipsPerPixelX() {
    const int dots = printer_.Caps(LOGPIXELSX);
    return 1440.0 / (dots > 0 ? dots : 96);
}

double Win32Printer::PageSurface::TwipsPerPixelY() {
    const int dots = printer_.Caps(LOGPIXELSY);
    return 1440.0 / (dots > 0 ? dots : 96);
}

void Win32Printer::PageSurface::AreaPixels(int& width, int& height) {
    width = printer_.Caps(HORZRES);
    height = printer_.Caps(VERTRES);
}

} // namespace nudge::win32
