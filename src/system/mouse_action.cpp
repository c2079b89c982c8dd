#include "system/mouse_action.h"

#include <cmath>
#include <limits>

#include "core/host.h"
#include "core/runtime.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/settable_names.h"

namespace nudge {
namespace {

// Window messages of the presses; the platform's values.
constexpr unsigned kLeftButtonDown = 0x0201;
constexpr unsigned kLeftButtonDoubleClick = 0x0203;
constexpr unsigned kRightButtonDown = 0x0204;
constexpr unsigned kMiddleButtonDown = 0x0207;

struct Press {
    unsigned downMessage;  // the up message follows it
    unsigned downFlags;
    unsigned upFlags;
};

void MoveCursorTo(Runtime& rt, const SettableWrite& write, bool horizontal) {
    SystemInfo& system = rt.host.System();
    const auto cursor = system.CursorPosition();
    if (!cursor) throw ScriptError{};
    int pixel = 0;
    if (!ScreenPixel(Evaluate(rt, write.value), system.Screen(), horizontal, pixel)) throw ScriptError{};
    const int x = horizontal ? pixel : cursor->x;
    const int y = horizontal ? cursor->y : pixel;
    if (!rt.host.Input().MoveCursor(x, y)) throw ScriptError{};
}

void PressMouse(Runtime& rt, const SettableWrite& write) {
    const auto action = RoundToInt16(Evaluate(rt, write.value));
    if (!action) throw ScriptError{};
    SimulateMouseAction(rt, *action, 0);
}

} // namespace

bool ScreenPixel(double value, const ScreenMetrics& screen, bool horizontal, int& pixel) {
    const double twipsPerPixel = horizontal ? screen.twipsPerPixelX : screen.twipsPerPixelY;
    if (!(twipsPerPixel > 0)) return false;
    const double screenTwips = (horizontal ? screen.widthPixels : screen.heightPixels) * twipsPerPixel;
    const double exact = value >= 1 ? value * kTwipsPerMillimetre / twipsPerPixel : value * screenTwips / twipsPerPixel;
    const double rounded = std::nearbyint(exact);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max()) {
        return false;
    }
    pixel = static_cast<int>(rounded);
    return true;
}

void SimulateMouseAction(Runtime& rt, int action, unsigned modifiers) {
    InputAccess& input = rt.host.Input();
    const auto cursor = rt.host.System().CursorPosition();
    const WindowId window = cursor ? input.WindowAtPoint(cursor->x, cursor->y) : 0;
    if (window == 0) {
        input.Beep();
        return;
    }
    // Mouse messages carry client coordinates; a position relative to the window's outer
    // rectangle would land beside the cursor by the caption and border.
    const auto client = input.ClientPoint(window, cursor->x, cursor->y);
    if (!client) return;
    const int x = client->x;
    const int y = client->y;
    // x in the low, y in the high 16 bits, each as a signed 16-bit number, as a window message
    // carries a point.
    const auto packed = static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF));

    Press press{};
    switch (action) {
    case 1:
    case 4: press = {kLeftButtonDown, mouse_input::kLeftDown, mouse_input::kLeftUp}; break;
    case 2: press = {kRightButtonDown, mouse_input::kRightDown, mouse_input::kRightUp}; break;
    case 3: press = {kMiddleButtonDown, mouse_input::kMiddleDown, mouse_input::kMiddleUp}; break;
    default: return;
    }
    if (modifiers != 0) {
        if (action == 4) {
            input.PostWindowMessage(window, kLeftButtonDoubleClick, modifiers, packed);
        } else {
            input.PostWindowMessage(window, press.downMessage, modifiers, packed);
            input.PostWindowMessage(window, press.downMessage + 1, modifiers, packed);
        }
        return;
    }
    // Real input where the cursor is; its screen position goes along, so that each event lands
    // there even when the system's idea of the cursor lags behind a move.
    for (int round = 0; round < (action == 4 ? 2 : 1); ++round) {
        input.SendMouseEvent(press.downFlags | mouse_input::kAbsolute, cursor->x, cursor->y);
        input.SendMouseEvent(press.upFlags | mouse_input::kAbsolute, cursor->x, cursor->y);
    }
}

void RegisterMouseSettables(SettableNameTable& table) {
    table.Add("BILDSCHIRM.MAUSX", [](Runtime& rt, const SettableWrite& write) { MoveCursorTo(rt, write, true); });
    table.Add("BILDSCHIRM.MAUSY", [](Runtime& rt, const SettableWrite& write) { MoveCursorTo(rt, write, false); });
    table.Add("BILDSCHIRM.MAUSKNOPF", &PressMouse);
}

} // namespace nudge
