/*
 * Keeps the printer pen in runtime state; a new page and a job end both reset its position to the
 * top left before returning the printer's result.
 */
#include "graphics/printer_pen.h"

#include "core/runtime.h"

namespace nudge {

PrinterPen& PrinterPenOf(Runtime& rt) { return rt.State<PrinterPen>(); }

bool StartNewPage(Runtime& rt) {
    PrinterPen& pen = PrinterPenOf(rt);
    pen.currentX = 0;
    pen.currentY = 0;
    return rt.host.Printer().NewPage();
}

bool EndPrintJob(Runtime& rt) {
    PrinterPen& pen = PrinterPenOf(rt);
    pen.currentX = 0;
    pen.currentY = 0;
    return rt.host.Printer().EndJob();
}

} // namespace nudge
