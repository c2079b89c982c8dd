// A drawing surface over a device context: the text, shape and picture output that the dialog
// window's persistent drawing and the printer's page share. Millimetres become device pixels
// with the surface's own twips per pixel; what differs between the targets (where the device
// context comes from, what happens after a drawing) is left to the subclass.
#pragma once

#include "platform/win32/windows_api.h"

#include "core/drawing_access.h"
#include "platform/win32/dialog/picture.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32::dialog {

inline constexpr double kTwipsPerMm = 56.692913;

// A device pixel coordinate of a millimetre value, rounded; false when it is not a number or
// lies beyond what GDI takes (a few hundred metres of paper).
bool MmToPixel(double mm, double pixelsPerMm, int& pixel);

// The font of straight text at a device's resolution: the size in points becomes a character
// height in pixels. Empty when the platform refuses it or the size gives no pixel height.
UniqueGdiObject MakeDrawFont(const DrawFont& font, double twipsPerPixelY);
// The font of rotated text, field by field as given (face cut to 31 characters).
UniqueGdiObject MakeRotatedFont(const RotatedFont& font);

class DcSurface : public DrawingSurface {
public:
    double AreaWidth() override;
    double AreaHeight() override;

    bool FontUsable(const DrawFont& font) override;
    TextExtent MeasureText(const DrawFont& font, std::string_view text) override;
    bool WriteText(const DrawFont& font, uint32_t colour, double x, double y, std::string_view text) override;
    bool DrawRotatedText(const RotatedFont& font, uint32_t colour, int xPixels, int yPixels,
                         std::string_view text) override;
    bool DrawLine(double x1, double y1, double x2, double y2, uint32_t colour) override;
    bool DrawRectangle(double x, double y, double width, double height, uint32_t colour, bool filled) override;
    bool DrawEllipse(int left, int top, int right, int bottom, uint32_t colour, bool filled) override;
    bool DrawTempPicture(double x, double y, double width, double height, double sourceX, double sourceY,
                         double sourceWidth, double sourceHeight) override;

protected:
    // A device context to measure text on without drawing anything (no print job is opened);
    // nullptr when there is none.
    virtual HDC MeasuringDc() = 0;
    // The device context to draw on, made ready for output (a printer opens its job and page
    // here); nullptr when that fails.
    virtual HDC OutputDc() = 0;
    // Called after every successful drawing (a window shows it, a printer notes the page as used).
    virtual void Drawn() = 0;
    // The drawing area in device pixels.
    virtual void AreaPixels(int& width, int& height) = 0;
    // The picture TempPic holds, or nullptr.
    virtual SharedPicture TempPicture() = 0;

    double PixelsPerMmX() { return kTwipsPerMm / TwipsPerPixelX(); }
    double PixelsPerMmY() { return kTwipsPerMm / TwipsPerPixelY(); }
    // A box in mm as device pixels; false when a corner is out of range.
    bool BoxPixels(double x, double y, double width, double height, RECT& box);
};

} // namespace nudge::win32::dialog
