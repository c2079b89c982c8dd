// What the printer keeps between commands: the current position on the page (mm from the top
// left of the printable area), the font and the text colour.
#pragma once

#include <cstdint>

#include "core/drawing_access.h"

namespace nudge {

class Runtime;

struct PrinterPen {
    double currentX = 0;
    double currentY = 0;
    DrawFont font;
    uint32_t colour = 0;
};

PrinterPen& PrinterPenOf(Runtime& rt);

// Ends the page (the next output begins the next one at the top left).
bool StartNewPage(Runtime& rt);
// Ends the print job, which sends it; the next output begins a new job at the top left.
bool EndPrintJob(Runtime& rt);

} // namespace nudge
