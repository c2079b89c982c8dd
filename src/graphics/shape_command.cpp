// Command 15: lines, rectangles, ellipses and a picture on the current dialog window or, after
// P, on the printer, and clearing the window's drawing. The whole parameter text is options;
// each shape letter draws at once with the place, size, colour and fill read so far.
#include <optional>
#include <string>

#include "core/command_table.h"
#include "core/runtime.h"
#include "dialog/dialog_model.h"
#include "dialog/pictures.h"
#include "graphics/graphics_commands.h"
#include "graphics/printer_pen.h"
#include "graphics/text_output.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/params.h"

namespace nudge {
namespace {

// The values of one command; none is kept afterwards.
struct Shapes {
    bool onPrinter = false;
    bool fromEdges = true;  // negative values count from the right or bottom edge
    double x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = 0;
    bool filled = false;
    double paperX = 0, paperY = 0;  // the paper's edge from the printable area (A)
    bool picture = false;
    std::string source;
    double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

class ShapeCommand {
public:
    explicit ShapeCommand(Runtime& rt) : rt_(rt) {}

    Flow Run(const std::string& options) {
        int position = 0;
        Option option;
        while (NextOption(options, position, option)) {
            if (!Apply(option)) return Flow::Next;
        }
        if (s_.picture && !s_.source.empty()) DrawPicture();
        Finish();
        return Flow::Next;
    }

private:
    // False when the command cannot go on (the printer is wanted and there is none).
    bool Apply(const Option& option) {
        switch (option.letter) {
        case 'P':
            if (!rt_.host.Printer().Present()) return false;
            s_.onPrinter = true;
            break;
        case 'A': {
            PrinterAccess& printer = rt_.host.Printer();
            double x = 0, y = 0;
            if (printer.Present() && printer.PhysicalOffsetMm(x, y)) {
                s_.paperX = x;
                s_.paperY = y;
            }
            break;
        }
        case 'N': s_.fromEdges = false; break;
        case 'X': s_.x = Left(Evaluate(rt_, option.value)); break;
        case 'Y': s_.y = Top(Evaluate(rt_, option.value)); break;
        case 'W': {
            const double w = Evaluate(rt_, option.value);
            s_.width = w < 0 && s_.fromEdges ? AreaWidth() + w - s_.x : w;
            break;
        }
        case 'H': {
            const double h = Evaluate(rt_, option.value);
            s_.height = h < 0 && s_.fromEdges ? AreaHeight() + h - s_.y : h;
            break;
        }
        case 'C': s_.colour = ParseColour(rt_, option.value); break;
        case 'F': s_.filled = true; break;
        case 'L':
            if (DrawingSurface* surface = Target()) {
                surface->DrawLine(s_.x, s_.y, s_.x + s_.width, s_.y + s_.height, s_.colour);
            }
            break;
        case 'R':
            if (DrawingSurface* surface = Target()) {
                surface->DrawRectangle(s_.x, s_.y, s_.width, s_.height, s_.colour, s_.filled);
            }
            break;
        case 'E': DrawEllipse(); break;
        case 'Z':
            if (const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt_)) ClearWindowDrawing(rt_, *window);
            break;
        case 'B': s_.picture = true; break;
        case 'I': s_.source = option.value; break;
        case 'J': s_.sourceX = Evaluate(rt_, option.value); break;
        case 'K': s_.sourceY = Evaluate(rt_, option.value); break;
        case 'S': s_.sourceWidth = Evaluate(rt_, option.value); break;
        case 'T': s_.sourceHeight = Evaluate(rt_, option.value); break;
        default: break;
        }
        return true;
    }

    // The surface drawn on: the printer's page after P, the current dialog window otherwise.
    DrawingSurface* Target() {
        if (s_.onPrinter) return &rt_.host.Printer().Page();
        if (!window_) window_ = CurrentLoadedWindow(rt_);
        return rt_.host.Dialogs().WindowSurface(window_->id);
    }
    double AreaWidth() {
        DrawingSurface* surface = Target();
        return surface != nullptr ? surface->AreaWidth() : 0;
    }
    double AreaHeight() {
        DrawingSurface* surface = Target();
        return surface != nullptr ? surface->AreaHeight() : 0;
    }
    double Left(double x) {
        if (x < 0 && s_.fromEdges) x += AreaWidth();
        return s_.onPrinter ? x - s_.paperX : x;
    }
    double Top(double y) {
        if (y < 0 && s_.fromEdges) y += AreaHeight();
        return s_.onPrinter ? y - s_.paperY : y;
    }

    // The ellipse inside the box, in device pixels of the target.
    void DrawEllipse() {
        DrawingSurface* surface = Target();
        if (surface == nullptr) return;
        const std::optional<int> left = PixelX(*surface, s_.x);
        const std::optional<int> top = PixelY(*surface, s_.y);
        const std::optional<int> right = PixelX(*surface, s_.x + s_.width);
        const std::optional<int> bottom = PixelY(*surface, s_.y + s_.height);
        if (!left || !top || !right || !bottom) return;
        surface->DrawEllipse(*left, *top, *right, *bottom, s_.colour, s_.filled);
    }

    // The part (J, K, S, T) of the picture into (X, Y, W, H); a size of 0 takes the picture's.
    void DrawPicture() {
        if (!LoadPictureSource(rt_, s_.source)) return;
        const PictureInfo info = rt_.host.Dialogs().TempPicture();
        if (s_.sourceWidth == 0) s_.sourceWidth = info.widthTwips / kTwipsPerMillimetre;
        if (s_.sourceHeight == 0) s_.sourceHeight = info.heightTwips / kTwipsPerMillimetre;
        if (s_.width == 0) s_.width = s_.sourceWidth;
        if (s_.height == 0) s_.height = s_.sourceHeight;
        if (DrawingSurface* surface = Target()) {
            surface->DrawTempPicture(s_.x, s_.y, s_.width, s_.height, s_.sourceX, s_.sourceY, s_.sourceWidth,
                                     s_.sourceHeight);
        }
        rt_.host.Dialogs().ClearTempPic();
    }

    // The target's text colour is black again afterwards; fill colour and style are not kept.
    void Finish() {
        if (s_.onPrinter) {
            PrinterPenOf(rt_).colour = 0;
        } else if (window_ && window_->Loaded()) {
            rt_.host.Dialogs().SetForeColour(window_->id, 0);
        }
    }

    Runtime& rt_;
    Shapes s_;
    std::shared_ptr<DialogWindow> window_;
};

Flow ShapeCommandHandler(CommandContext& ctx) { return ShapeCommand(ctx.rt).Run(ctx.text); }

} // namespace

void RegisterShapeCommand(CommandTable& table) { table.Register(15, &ShapeCommandHandler); }

} // namespace nudge
