// Text on a drawing surface as commands 40 and 36 write it: measuring texts of several lines,
// the line-by-line output that moves the current position, and rotated text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/drawing_access.h"

namespace nudge {

// The size of a text whose lines are separated by CR LF: the widest line and the sum of the
// line heights.
TextExtent MeasureLines(DrawingSurface& surface, const DrawFont& font, std::string_view text);

// Draws the text at the current position: each line from where the position stands; a CR LF
// moves the position to the left edge of the next line, and after the last line the position
// stands behind it. False when a drawing call failed (the position then stays where that line
// began).
bool PrintLines(DrawingSurface& surface, const DrawFont& font, uint32_t colour, double& currentX, double& currentY,
                std::string_view text);

// The font of rotated text: the face cut to 31 characters, weight 700 when bold, the height
// for the size at the surface's vertical resolution, clockwise by `degrees`.
RotatedFont RotatedFontFor(DrawingSurface& surface, const DrawFont& font, int16_t degrees);

// Device pixels, rounded; nothing when the result lies beyond the platform's 32-bit coordinates.
std::optional<int> WholePixels(double pixels);

// Millimetres as a device pixel of the surface (horizontal or vertical), rounded; nothing when
// the result lies beyond the platform's 32-bit coordinates.
std::optional<int> PixelX(DrawingSurface& surface, double millimetres);
std::optional<int> PixelY(DrawingSurface& surface, double millimetres);

// Rotated text at the current position, which does not move; CR LF is drawn as characters.
bool PrintRotated(DrawingSurface& surface, const DrawFont& font, uint32_t colour, double currentX, double currentY,
                  int16_t degrees, std::string_view text);

} // namespace nudge
