// Command 51: "picture source|options" copies a picture (a file, an image element, the dialog
// window, the clipboard or the desktop) onto the printer's page at a place and size in
// millimetres, optionally mirrored or kept in proportion, and can end the print job.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "core/runtime.h"
#include "dialog/pictures.h"
#include "graphics/graphics_commands.h"
#include "graphics/printer_pen.h"
#include "graphics/text_output.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/params.h"

namespace nudge {
namespace {

Flow PictureCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    PrinterAccess& printer = rt.host.Printer();
    if (!printer.Present()) return Flow::Next;
    std::string source = ctx.text;
    const std::string options = TakeOptions(source);
    if (!LoadPictureSource(rt, source)) return Flow::Next;

    DialogAccess& dialogs = rt.host.Dialogs();
    DrawingSurface& page = printer.Page();
    const PrinterPen& pen = PrinterPenOf(rt);
    // The picture's own pixels (on the screen) become printer pixels unless W or H say more.
    const PictureInfo info = dialogs.TempPicture();
    const double screenTwips = rt.host.TwipsPerPixelX() > 0 ? rt.host.TwipsPerPixelX() : 15;
    const double pictureWidth = std::nearbyint(info.widthTwips / screenTwips);
    const double pictureHeight = std::nearbyint(info.heightTwips / screenTwips);
    const double pixelsPerMmX = page.TwipsPerPixelX() > 0 ? kTwipsPerMillimetre / page.TwipsPerPixelX() : 0;
    const double pixelsPerMmY = page.TwipsPerPixelY() > 0 ? kTwipsPerMillimetre / page.TwipsPerPixelY() : 0;

    double x = pen.currentX;
    double y = pen.currentY;
    double width = pictureWidth;
    double height = pictureHeight;
    bool widthGiven = false, heightGiven = false;
    bool keepAspect = false, mirrorX = false, mirrorY = false, paperEdge = false, endJob = false;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'X': x = Evaluate(rt, option.value); break;
        case 'Y': y = Evaluate(rt, option.value); break;
        case 'W':
            width = std::nearbyint(Evaluate(rt, option.value) * pixelsPerMmX);
            widthGiven = true;
            break;
        case 'H':
            height = std::nearbyint(Evaluate(rt, option.value) * pixelsPerMmY);
            heightGiven = true;
            break;
        case 'A': keepAspect = true; break;
        case 'O': mirrorX = true; break;
        case 'E': mirrorY = true; break;
        case 'P': paperEdge = true; break;
        case 'D': endJob = true; break;
        default: break;
        }
    }
    if (paperEdge) {
        double offsetX = 0, offsetY = 0;
        if (printer.PhysicalOffsetMm(offsetX, offsetY)) {
            x -= offsetX;
            y -= offsetY;
        }
    }
    double left = std::nearbyint(x * pixelsPerMmX);
    double top = std::nearbyint(y * pixelsPerMmY);
    // The picture keeps its proportions: a width alone sets the height, a height alone the
    // width, both make the largest picture that fits inside them.
    if (keepAspect && pictureWidth > 0 && pictureHeight > 0) {
        if (widthGiven && !heightGiven) {
            height = std::nearbyint(width * pictureHeight / pictureWidth);
        } else if (heightGiven && !widthGiven) {
            width = std::nearbyint(height * pictureWidth / pictureHeight);
        } else if (widthGiven && heightGiven) {
            const double scale = std::min(width / pictureWidth, height / pictureHeight);
            width = std::nearbyint(pictureWidth * scale);
            height = std::nearbyint(pictureHeight * scale);
        }
    }
    if (mirrorX) {
        left += width;
        width = -width;
    }
    if (mirrorY) {
        top += height;
        height = -height;
    }
    const std::optional<int> l = WholePixels(left), t = WholePixels(top), w = WholePixels(width),
                             h = WholePixels(height);
    if (l && t && w && h) printer.StretchTempPicture(*l, *t, *w, *h);
    dialogs.ClearTempPic();
    if (endJob) EndPrintJob(rt);
    return Flow::Next;
}

} // namespace

void RegisterPictureCommand(CommandTable& table) { table.Register(51, &PictureCommand); }

} // namespace nudge
