/*
 * Measures and draws text whose lines are separated by CR LF on a DrawingSurface. ForEachLine
 * splits the text and stops at the first callback that returns false. MeasureLines takes the
 * widest line and adds up the line heights. PrintLines writes each line and moves the caller's
 * current position as it goes. The rotated path turns millimetres into device pixels through twips
 * and builds the font before a single draw call.
 */
#include "graphics/text_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "services/units.h"

namespace nudge {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Calls `line` for each piece between CR LF pairs, with whether a pair follows it.
template <class Line>
bool ForEachLine(std::string_view text, Line line) {
    // Each pass hands over the piece before the next CR LF. The rest, possibly empty, goes last
    // with false: "a\r\nb" gives ("a", true) and then ("b", false).
    for (;;) {
        const size_t end = text.find(kLineEnd);
        if (end == std::string_view::npos) return line(text, false);
        if (!line(text.substr(0, end), true)) return false;
        text.remove_prefix(end + kLineEnd.size());
    }
}

std::optional<int> Pixel(double millimetres, double twipsPerPixel) {
    // A zero, negative or NaN resolution gives nothing instead of dividing by it.
    if (!(twipsPerPixel > 0)) return std::nullopt;
    return WholePixels(millimetres * kTwipsPerMillimetre / twipsPerPixel);
}

} // namespace

std::optional<int> WholePixels(double pixels) {
    const double rounded = std::nearbyint(pixels);
    // The comparison is written negated so that NaN fails as well as values out of range.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

TextExtent MeasureLines(DrawingSurface& surface, const DrawFont& font, std::string_view text) {
    TextExtent total;
    ForEachLine(text, [&](std::string_view line, bool) {
        const TextExtent extent = surface.MeasureText(font, line);
        total.width = std::max(total.width, extent.width);
        total.height += extent.height;
        return true;
    });
    return total;
}

bool PrintLines(DrawingSurface& surface, const DrawFont& font, uint32_t colour, double& currentX, double& currentY,
                std::string_view text) {
    return ForEachLine(text, [&](std::string_view line, bool lineEnd) {
        const TextExtent extent = surface.MeasureText(font, line);
        // Empty lines are not written, but their measured height still moves the position down.
        if (!line.empty() && !surface.WriteText(font, colour, currentX, currentY, line)) return false;
        if (lineEnd) {
            currentX = 0;
            currentY += extent.height;
        } else {
            currentX += extent.width;
        }
        return true;
    });
}

RotatedFont RotatedFontFor(DrawingSurface& surface, const DrawFont& font, int16_t degrees) {
    RotatedFont rotated;
    rotated.faceName = font.name.substr(0, 31);
    rotated.weight = font.bold ? 700 : 400;
    rotated.italic = font.italic;
    rotated.underline = font.underline;
    const double twipsPerPixel = surface.TwipsPerPixelY();
    // Points times 20 give twips, which are then divided by twips per pixel: size 12 at 15 twips
    // per pixel gives -16.
    const double height = twipsPerPixel > 0 ? -(font.size * 20 / twipsPerPixel) : 0;
    // The clamp keeps the int conversion in range for extreme sizes.
    rotated.height = static_cast<int>(std::clamp(std::nearbyint(height), -1.0e6, 1.0e6));
    // Tenths of a degree, negated for clockwise turning: 90 degrees gives -900.
    rotated.escapement = -10 * degrees;
    return rotated;
}

std::optional<int> PixelX(DrawingSurface& surface, double millimetres) {
    return Pixel(millimetres, surface.TwipsPerPixelX());
}

std::optional<int> PixelY(DrawingSurface& surface, double millimetres) {
    return Pixel(millimetres, surface.TwipsPerPixelY());
}

bool PrintRotated(DrawingSurface& surface, const DrawFont& font, uint32_t colour, double currentX, double currentY,
                  int16_t degrees, std::string_view text) {
    const std::optional<int> x = PixelX(surface, currentX);
    const std::optional<int> y = PixelY(surface, currentY);
    if (!x || !y) return false;
    return surface.DrawRotatedText(RotatedFontFor(surface, font, degrees), colour, *x, *y, text);
}

} // namespace nudge
