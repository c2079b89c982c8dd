// The gradient backgrounds of a dialog window: solid bands from the background colour to the
// foreground colour, computed in client pixels and painted by the platform in order.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dialog_access.h"

namespace nudge {

enum class GradientDirection { TopToBottom, LeftToRight };

// 128 steps between two different colours, one for equal colours. Step i paints its colour
// (each channel start + i x increment, halves to even) over the rectangle the step before
// formed: the first over the whole area, each next one from one row (column) before the
// previous end to (i + 1) / 128 of the area. The rectangle after the first step is inverted
// and paints nothing, so it is left out; the last band has exactly the end colour.
std::vector<ColourBand> GradientBands(int width, int height, uint32_t start, uint32_t end,
                                      GradientDirection direction);

// Paints the gradient from the window's background to its foreground colour.
void FillGradient(DialogAccess& dialogs, DialogWindowId window, GradientDirection direction);

} // namespace nudge
