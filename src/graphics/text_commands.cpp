// Commands 40 and 36: "text|options" written onto the current dialog window or the printer at
// the current position, in the font, style and colour the options set, aligned, centred or
// rotated. The options act in the order written, on the state as it is at that moment.
#include <optional>
#include <string>

#include "core/command_table.h"
#include "core/runtime.h"
#include "dialog/dialog_model.h"
#include "graphics/graphics_commands.h"
#include "graphics/printer_pen.h"
#include "graphics/text_output.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// The target of one command: its surface and the state the options change.
struct TextTarget {
    DrawingSurface& surface;
    double& currentX;
    double& currentY;
    DrawFont& font;
    uint32_t& colour;
};

// What the options asked for beyond the target's state.
struct TextRun {
    std::string text;
    bool rotated = false;
    int16_t degrees = 0;
    bool right = false;
    bool centred = false;
    bool newPage = false;  // L on the printer
    bool endJob = false;
    bool paperEdge = false;
    bool xGiven = false;
    bool yGiven = false;
};

// Applies one of the options both commands share; false when it fails (the state stays as it
// was). Letters of the other command and unknown letters do nothing.
bool ApplyOption(Runtime& rt, const Option& option, TextTarget& target, TextRun& run) {
    switch (option.letter) {
    case 'X': {
        const double x = Evaluate(rt, option.value);
        target.currentX = x < 0 ? target.surface.AreaWidth() + x : x;
        run.xGiven = true;
        return true;
    }
    case 'Y': {
        const double y = Evaluate(rt, option.value);
        target.currentY = y < 0 ? target.surface.AreaHeight() + y : y;
        run.yGiven = true;
        return true;
    }
    case 'C': target.colour = ParseColour(rt, option.value); return true;
    case 'F': target.font.bold = true; return true;
    case 'U': target.font.underline = true; return true;
    case 'K': target.font.italic = true; return true;
    case 'S': {
        DrawFont sized = target.font;
        sized.size = Evaluate(rt, option.value);
        if (!target.surface.FontUsable(sized)) return false;
        target.font.size = sized.size;
        return true;
    }
    case 'N':
        if (option.value.empty()) return false;
        target.font.name = option.value;
        return true;
    case 'Z': {
        const TextExtent extent = MeasureLines(target.surface, target.font, run.text);
        target.currentX = (target.surface.AreaWidth() - extent.width) / 2;
        target.currentY = (target.surface.AreaHeight() - extent.height) / 2;
        return true;
    }
    case 'W': {
        const std::optional<int16_t> degrees = RoundToInt16(LeadingNumber(option.value));
        if (!degrees) return false;
        run.rotated = true;
        run.degrees = *degrees;
        return true;
    }
    case 'R':
        // Rotated text is drawn as it is: a line end asked for after W would only show as two
        // characters, so it is not appended.
        if (!run.rotated) run.text += "\r\n";
        return true;
    case 'B': run.right = true; return true;
    case 'T': run.centred = true; return true;
    default: return true;
    }
}

// Right alignment ends the text at the current position, centred alignment centres it there.
// On the window a position at the left edge aligns within the whole width instead.
void Align(TextTarget& target, const TextRun& run, bool wholeWidthAtLeftEdge) {
    if (!run.right && !run.centred) return;
    const double width = MeasureLines(target.surface, target.font, run.text).width;
    if (wholeWidthAtLeftEdge && target.currentX == 0) {
        const double area = target.surface.AreaWidth();
        target.currentX = run.right ? area - width : (area - width) / 2;
    } else {
        target.currentX -= run.right ? width : width / 2;
    }
}

bool Draw(TextTarget& target, const TextRun& run) {
    if (run.rotated) {
        return PrintRotated(target.surface, target.font, target.colour, target.currentX, target.currentY, run.degrees,
                            run.text);
    }
    return PrintLines(target.surface, target.font, target.colour, target.currentX, target.currentY, run.text);
}

// Command 40. Every failure is passed over.
Flow WindowTextCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    TextRun run;
    run.text = ctx.text;
    const std::string options = TakeOptions(run.text);
    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    DialogAccess& dialogs = rt.host.Dialogs();
    DrawingSurface* surface = dialogs.WindowSurface(window->id);
    if (surface == nullptr) return Flow::Next;

    DialogWindow::Pen& pen = window->pen;
    pen.font.bold = pen.font.underline = pen.font.italic = false;
    uint32_t colour = 0;
    TextTarget target{*surface, pen.currentX, pen.currentY, pen.font, colour};
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        if (option.letter == 'L') {
            ClearWindowDrawing(rt, *window);
            continue;
        }
        ApplyOption(rt, option, target, run);
    }
    dialogs.SetForeColour(window->id, colour);
    Align(target, run, true);
    Draw(target, run);
    return Flow::Next;
}

// Command 36. Before the setup dialog (A) the first failure ends the command; from A on,
// failures are passed over. Nothing happens without a printer.
Flow PrinterTextCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    PrinterAccess& printer = rt.host.Printer();
    if (!printer.Present()) return Flow::Next;
    TextRun run;
    run.text = ctx.text;
    const std::string options = TakeOptions(run.text);

    PrinterPen& pen = PrinterPenOf(rt);
    pen.font.bold = pen.font.underline = pen.font.italic = false;
    TextTarget target{printer.Page(), pen.currentX, pen.currentY, pen.font, pen.colour};
    bool setupShown = false;
    auto failed = [&](bool ok) { return !ok && !setupShown; };

    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'A':
            if (!printer.ShowSetupDialog()) return Flow::Next;
            setupShown = true;
            break;
        case 'L': run.newPage = true; break;
        case 'E': run.endJob = true; break;
        case 'P': run.paperEdge = true; break;
        default:
            if (failed(ApplyOption(rt, option, target, run))) return Flow::Next;
            break;
        }
    }
    if (run.paperEdge) {
        double offsetX = 0;
        double offsetY = 0;
        if (failed(printer.PhysicalOffsetMm(offsetX, offsetY))) return Flow::Next;
        if (run.xGiven) pen.currentX -= offsetX;
        if (run.yGiven) pen.currentY -= offsetY;
    }
    Align(target, run, false);
    if (failed(Draw(target, run))) return Flow::Next;
    if (run.newPage && failed(StartNewPage(rt))) return Flow::Next;
    if (run.endJob) EndPrintJob(rt);
    return Flow::Next;
}

} // namespace

void RegisterTextCommands(CommandTable& table) {
    table.Register(40, &WindowTextCommand);
    table.Register(36, &PrinterTextCommand);
}

} // namespace nudge
