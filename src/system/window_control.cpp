#include "system/window_control.h"

#include <optional>
#include <string>

#include "core/runtime.h"
#include "core/text.h"
#include "services/units.h"
#include "services/window_titles.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// A whole pixel from a pixel value, halves to even. A value beyond the 32-bit range is an
// overflow: the command ends without touching the window.
int WholePixels(double pixels) {
    const std::optional<int32_t> whole = RoundToInt32(pixels);
    if (!whole) throw ScriptError{"\xDC" "berlauf"};
    return *whole;
}

// What the options ask for; positions and sizes in screen pixels, 0 keeping the current value.
struct Placement {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool positionGiven = false;
    bool sizeGiven = false;
    bool centre = false;
    bool activate = false;
    unsigned flags = swp::kNoZOrder | swp::kNoActivate;
};

// Millimetres to screen pixels.
float Pixels(Runtime& rt, const std::string& millimetres, double twipsPerPixel) {
    return static_cast<float>(Evaluate(rt, millimetres) * kTwipsPerMillimetre / twipsPerPixel);
}

// Command 30: options only, read in the order written. T picks the window by a title pattern;
// X, Y, W, H (millimetres, negative X and Y from the right and bottom edge) move and size it;
// Z centres it, A activates it; N retitles and C closes it, each ending the command at once.
Flow WindowControlCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    WindowAccess& windows = rt.host.Windows();
    const ScreenMetrics screen = windows.Screen();
    WindowId target = windows.Foreground();
    Placement want;

    int position = 0;
    Option option;
    while (NextOption(ctx.text, position, option)) {
        switch (option.letter) {
        case 'T': {
            const std::string title = FindWindowByTitle(rt, UpperCase(option.value));
            target = title.empty() ? 0 : windows.FindTopLevel(title);
            if (target == 0) return Flow::Next;
            break;
        }
        case 'X':
            want.left = Pixels(rt, option.value, screen.twipsPerPixelX);
            if (want.left < 0) want.left += static_cast<float>(screen.widthPixels);
            want.positionGiven = true;
            break;
        case 'Y':
            want.top = Pixels(rt, option.value, screen.twipsPerPixelY);
            if (want.top < 0) want.top += static_cast<float>(screen.heightPixels);
            want.positionGiven = true;
            break;
        case 'W':
            want.width = Pixels(rt, option.value, screen.twipsPerPixelX);
            want.sizeGiven = true;
            break;
        case 'H':
            want.height = Pixels(rt, option.value, screen.twipsPerPixelY);
            want.sizeGiven = true;
            break;
        case 'Z': want.centre = true; break;
        case 'A':
            want.activate = true;
            want.flags = swp::kShowWindow;
            break;
        case 'N':
            windows.SetTitle(target, option.value);
            return Flow::Next;
        case 'C':
            windows.RequestClose(target);
            return Flow::Next;
        default: break;
        }
    }

    // A window that is gone (or no foreground window at all) leaves nothing to do.
    const std::optional<WindowBounds> bounds = windows.Bounds(target);
    if (!bounds) return Flow::Next;
    double left = want.left;
    double top = want.top;
    double width = want.width;
    double height = want.height;
    if (want.positionGiven) {
        if (want.left == 0) left = bounds->left;
        if (want.top == 0) top = bounds->top;
    } else {
        want.flags |= swp::kNoMove;
    }
    if (want.sizeGiven) {
        if (want.width == 0) width = bounds->right - bounds->left;
        if (want.height == 0) height = bounds->bottom - bounds->top;
    } else {
        want.flags |= swp::kNoSize;
        width = bounds->right - bounds->left;
        height = bounds->bottom - bounds->top;
    }
    windows.SetPosition(target, WholePixels(left), WholePixels(top), WholePixels(width), WholePixels(height),
                        want.flags);
    if (want.centre) {
        windows.SetPosition(target, WholePixels((screen.widthPixels - width) / 2),
                            WholePixels((screen.heightPixels - height) / 2), WholePixels(width), WholePixels(height),
                            swp::kNoActivate | swp::kNoZOrder | swp::kNoSize);
    }
    if (want.activate) windows.Activate(target);
    return Flow::Next;
}

} // namespace

void RegisterWindowControlCommands(CommandTable& table) { table.Register(30, &WindowControlCommand); }

} // namespace nudge
