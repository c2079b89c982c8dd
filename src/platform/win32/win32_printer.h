// The current printer and its print job. The printer is the system's default until the user
// picks another in the print-setup dialog; the system's default is never changed. A job opens
// at the first output on the page (not at setup, not at a new page), so that a cancelled
// dialog or a command without output leaves nothing behind.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <string>

#include "core/drawing_access.h"
#include "platform/win32/dialog/dc_surface.h"
#include "platform/win32/dialog/picture.h"
#include "platform/win32/printer_device.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32 {

class Win32Printer final : public PrinterAccess {
public:
    struct Sources {
        // The printer to use; empty: the system's default printer.
        std::wstring device;
        // The document name of a new job (the application's title).
        std::function<std::string()> documentName;
        // What TempPic holds.
        std::function<dialog::SharedPicture()> tempPicture;
        // The window the setup dialog belongs to (may give nullptr).
        std::function<HWND()> owner;
    };
    explicit Win32Printer(Sources sources);
    ~Win32Printer() override;
    Win32Printer(const Win32Printer&) = delete;
    Win32Printer& operator=(const Win32Printer&) = delete;

    bool Present() override;
    DrawingSurface& Page() override { return page_; }
    bool ShowSetupDialog() override;
    bool NewPage() override;
    bool EndJob() override;
    bool PhysicalOffsetMm(double& x, double& y) override;
    bool StretchTempPicture(int x, int y, int width, int height) override;
    int PageNumber() override;
    void FinishAtProgramEnd() override;
    std::optional<PrinterFacts> Facts() override;
    bool ChangeSetting(PrinterSetting setting, int32_t value) override;

    // A bitmap's pixels (a DIB section or a device-dependent bitmap) stretched to a box in
    // printer pixels on the page, opening job and page as any output does.
    bool StretchBitmap(HGDIOBJ bitmap, int sourceWidth, int sourceHeight, int x, int y, int width, int height);
    // An information context of the current printer (the job's context while a job is open), for
    // the font dialog's printer fonts; nullptr without a printer.
    HDC InformationContext() { return InfoDc(); }
    // The printer's name (empty before it is looked up or without a printer).
    const std::wstring& DeviceName() const { return device_; }

private:
    class PageSurface final : public dialog::DcSurface {
    public:
        explicit PageSurface(Win32Printer& printer) : printer_(printer) {}
        double TwipsPerPixelX() override;
        double TwipsPerPixelY() override;

    protected:
        HDC MeasuringDc() override { return printer_.InfoDc(); }
        HDC OutputDc() override { return printer_.OutputDc(); }
        void Drawn() override { printer_.drawn_ = true; }
        void AreaPixels(int& width, int& height) override;
        dialog::SharedPicture TempPicture() override { return printer_.sources_.tempPicture(); }

    private:
        Win32Printer& printer_;
    };

    // The system's default printer and its settings, looked up once; false without one the
    // runtime can print on.
    bool LookUp();
    // The job's device context while a job is open, otherwise an information context of the
    // current printer (for sizes and measuring); nullptr without a printer.
    HDC InfoDc();
    // The job's device context with a page open: the job and the page begin here.
    HDC OutputDc();
    int Caps(int index);
    // New settings of the current printer: measured anew, and applied to an open job from its
    // next page.
    void AdoptSettings(UniqueGlobal mode);
    // The settings chosen since the last page, applied to the open job between two pages.
    void ApplyChosenSettings();
    // Closes the open page and job: ended (sent) or aborted (withdrawn).
    bool CloseJob(bool send);

    Sources sources_;
    PageSurface page_{*this};
    bool lookedUp_ = false;
    std::wstring device_;
    PrinterPlace place_;
    UniqueGlobal devMode_;
    UniqueDc infoDc_;

    // The open job: its device context, the printer it began on, pages begun, whether a page is
    // open, whether anything was drawn, and whether the settings changed since its last page.
    UniqueDc jobDc_;
    std::wstring jobDevice_;
    int pages_ = 0;
    bool pageOpen_ = false;
    bool drawn_ = false;
    bool settingsChanged_ = false;
};

} // namespace nudge::win32
