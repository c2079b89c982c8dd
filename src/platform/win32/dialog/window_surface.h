// The dialog window's persistent drawing as a drawing surface: text, shapes and pictures go
// into the drawing (so they survive repainting and show in captures of the window), and the
// window is then marked for repainting.
#pragma once

#include "platform/win32/dialog/dc_surface.h"
#include "platform/win32/dialog/dialog_window.h"

#include <functional>

namespace nudge::win32::dialog {

class WindowSurface final : public DcSurface {
public:
    // `tempPicture` gives what TempPic holds at the moment of a drawing.
    WindowSurface(DialogWindow& window, std::function<SharedPicture()> tempPicture)
        : window_(window), tempPicture_(std::move(tempPicture)) {}

    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;

protected:
    HDC MeasuringDc() override;
    HDC OutputDc() override;
    void Drawn() override;
    void AreaPixels(int& width, int& height) override;
    SharedPicture TempPicture() override { return tempPicture_(); }

private:
    DialogWindow& window_;
    std::function<SharedPicture()> tempPicture_;
};

} // namespace nudge::win32::dialog
