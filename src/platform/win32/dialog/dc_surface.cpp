#include "platform/win32/dialog/dc_surface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/win32/wide.h"

namespace nudge::win32::dialog {
namespace {

// GDI keeps coordinates in 27 bits on the NT line; beyond that drawings go wrong silently.
constexpr double kMaxCoordinate = 134217727.0;
// Larger characters than this are no text any more; GDI's own limits lie near here too.
constexpr double kMaxFontPixels = 32767.0;

// Colours come as 0x00BBGGRR; the top byte would make GDI read a palette index.
COLORREF Rgb(uint32_t colour) { return static_cast<COLORREF>(colour & 0x00FFFFFF); }

int TextLength(const std::wstring& text) {
    return static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(INT32_MAX)));
}

void FillFaceName(LOGFONTW& record, const std::string& name) {
    // The record's face field holds 31 characters and the terminating zero.
    const std::wstring face = Widen(name).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), record.lfFaceName);
    record.lfFaceName[face.size()] = L'\0';
}

// The pen and brush of a shape, selected for the length of the drawing: a solid one-pixel
// pen in the colour, and a solid brush in the colour or none at all (the inside stays as it is).
class ShapeTools {
public:
    ShapeTools(HDC dc, COLORREF colour, bool filled)
        : pen_(::CreatePen(PS_SOLID, 1, colour)),
          brush_(filled ? ::CreateSolidBrush(colour) : nullptr),
          selectedPen_(dc, pen_.get()),
          // The hollow brush is a stock object: selected, never deleted.
          selectedBrush_(dc, filled ? brush_.get() : ::GetStockObject(NULL_BRUSH)) {}
    bool Ready(bool filled) const { return pen_ && (!filled || brush_); }

private:
    UniqueGdiObject pen_;
    UniqueGdiObject brush_;
    SelectedObject selectedPen_;
    SelectedObject selectedBrush_;
};

} // namespace

bool MmToPixel(double mm, double pixelsPerMm, int& pixel) {
    const double value = std::round(mm * pixelsPerMm);
    if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate) return false;
    pixel = static_cast<int>(value);
    return true;
}

UniqueGdiObject MakeDrawFont(const DrawFont& font, double twipsPerPixelY) {
    // Points are twentieths of twips: the pixel height is size x 20 / twips per pixel.
    const double pixels = std::round(font.size * 20.0 / twipsPerPixelY);
    if (!std::isfinite(pixels) || pixels < 1 || pixels > kMaxFontPixels) return {};
    LOGFONTW record{};
    record.lfHeight = -static_cast<LONG>(pixels);  // negative: the character height
    record.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    record.lfItalic = font.italic ? TRUE : FALSE;
    record.lfUnderline = font.underline ? TRUE : FALSE;
    record.lfCharSet = DEFAULT_CHARSET;
    record.lfOutPrecision = OUT_DEFAULT_PRECIS;
    record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    record.lfQuality = DEFAULT_QUALITY;
    record.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    FillFaceName(record, font.name);
    return UniqueGdiObject(::CreateFontIndirectW(&record));
}

UniqueGdiObject MakeRotatedFont(const RotatedFont& font) {
    // Everything the script world does not set stays zero.
    LOGFONTW record{};
    record.lfHeight = font.height;
    record.lfWidth = 0;
    record.lfEscapement = font.escapement;
    record.lfOrientation = 0;
    record.lfWeight = font.weight;
    record.lfItalic = font.italic ? 1 : 0;
    record.lfUnderline = font.underline ? 1 : 0;
    record.lfPitchAndFamily = VARIABLE_PITCH;
    FillFaceName(record, font.faceName);
    return UniqueGdiObject(::CreateFontIndirectW(&record));
}

double DcSurface::AreaWidth() {
    int width = 0;
    int height = 0;
    AreaPixels(width, height);
    return width * TwipsPerPixelX() / kTwipsPerMm;
}

double DcSurface::AreaHeight() {
    int width = 0;
    int height = 0;
    AreaPixels(width, height);
    return height * TwipsPerPixelY() / kTwipsPerMm;
}

bool DcSurface::BoxPixels(double x, double y, double width, double height, RECT& box) {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (!MmToPixel(x, PixelsPerMmX(), left) || !MmToPixel(y, PixelsPerMmY(), top) ||
        !MmToPixel(x + width, PixelsPerMmX(), right) || !MmToPixel(y + height, PixelsPerMmY(), bottom)) {
        return false;
    }
    box = RECT{left, top, right, bottom};
    return true;
}

bool DcSurface::FontUsable(const DrawFont& font) { return static_cast<bool>(MakeDrawFont(font, TwipsPerPixelY())); }

TextExtent DcSurface::MeasureText(const DrawFont& font, std::string_view text) {
    HDC dc = MeasuringDc();
    UniqueGdiObject made = MakeDrawFont(font, TwipsPerPixelY());
    if (dc == nullptr || !made) return {};
    SelectedObject selected(dc, made.get());
    const std::wstring wide = Widen(text);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), TextLength(wide), &size);
    if (wide.empty()) {
        // No characters, but a line still has the font's height.
        TEXTMETRICW metrics{};
        if (::GetTextMetricsW(dc, &metrics)) size.cy = metrics.tmHeight;
    }
    return {size.cx * TwipsPerPixelX() / kTwipsPerMm, size.cy * TwipsPerPixelY() / kTwipsPerMm};
}

bool DcSurface::WriteText(const DrawFont& font, uint32_t colour, double x, double y, std::string_view text) {
    int left = 0;
    int top = 0;
    if (!MmToPixel(x, PixelsPerMmX(), left) || !MmToPixel(y, PixelsPerMmY(), top)) return false;
    UniqueGdiObject made = MakeDrawFont(font, TwipsPerPixelY());
    if (!made) return false;
    // An empty text puts nothing on the page: it opens no print job.
    if (text.empty()) return true;
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    const std::wstring wide = Widen(text);
    SelectedObject selected(dc, made.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::SetTextColor(dc, Rgb(colour));
    const bool done = ::TextOutW(dc, left, top, wide.c_str(), TextLength(wide)) != FALSE;
    if (done) Drawn();
    return done;
}

bool DcSurface::DrawRotatedText(const RotatedFont& font, uint32_t colour, int xPixels, int yPixels,
                                std::string_view text) {
    UniqueGdiObject made = MakeRotatedFont(font);
    if (!made) return false;
    if (text.empty()) return true;
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    const std::wstring wide = Widen(text);
    SelectedObject selected(dc, made.get());  // the previous font comes back before `made` goes
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::SetTextColor(dc, Rgb(colour));
    const bool done = ::TextOutW(dc, xPixels, yPixels, wide.c_str(), TextLength(wide)) != FALSE;
    if (done) Drawn();
    return done;
}

bool DcSurface::DrawLine(double x1, double y1, double x2, double y2, uint32_t colour) {
    RECT ends{};
    if (!BoxPixels(x1, y1, x2 - x1, y2 - y1, ends)) return false;
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    ShapeTools tools(dc, Rgb(colour), false);
    if (!tools.Ready(false)) return false;
    const bool done = ::MoveToEx(dc, ends.left, ends.top, nullptr) && ::LineTo(dc, ends.right, ends.bottom);
    if (done) Drawn();
    return done;
}

bool DcSurface::DrawRectangle(double x, double y, double width, double height, uint32_t colour, bool filled) {
    RECT box{};
    if (!BoxPixels(x, y, width, height, box)) return false;
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    ShapeTools tools(dc, Rgb(colour), filled);
    if (!tools.Ready(filled)) return false;
    const bool done = ::Rectangle(dc, box.left, box.top, box.right, box.bottom) != FALSE;
    if (done) Drawn();
    return done;
}

bool DcSurface::DrawEllipse(int left, int top, int right, int bottom, uint32_t colour, bool filled) {
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    ShapeTools tools(dc, Rgb(colour), filled);
    if (!tools.Ready(filled)) return false;
    const bool done = ::Ellipse(dc, left, top, right, bottom) != FALSE;
    if (done) Drawn();
    return done;
}

bool DcSurface::DrawTempPicture(double x, double y, double width, double height, double sourceX, double sourceY,
                                double sourceWidth, double sourceHeight) {
    SharedPicture picture = TempPicture();
    RECT box{};
    if (!picture || !BoxPixels(x, y, width, height, box)) return false;
    if (!std::isfinite(sourceX) || !std::isfinite(sourceY) || !std::isfinite(sourceWidth) ||
        !std::isfinite(sourceHeight)) {
        return false;
    }
    HDC dc = OutputDc();
    if (dc == nullptr) return false;
    const bool done = picture->RenderPart(dc, box, sourceX, sourceY, sourceWidth, sourceHeight);
    if (done) Drawn();
    return done;
}

} // namespace nudge::win32::dialog
