// "BILDSCHIRM." names: the screen's size and colours, the mouse, the keyboard and the colour of a
// screen pixel. Lengths are millimetres with two decimals.
#include <cmath>

#include "core/host.h"
#include "core/name_chain.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "services/units.h"
#include "vars/name_groups.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"
#include "vars/system_name_functions.h"

namespace nudge {
namespace {


// Twips as millimetres, rounded to two decimals (halves to even), as number text.
std::string Millimetres(Runtime& rt, double twips) {
    const double hundredths = std::nearbyint(twips / kTwipsPerMillimetre * 100);
    return WriteDouble(hundredths / 100, rt.locale);
}

// Virtual-key codes whose keys are down; the platform's codes.
bool KeyDown(Runtime& rt, int virtualKey) { return rt.host.AsyncKeyState(virtualKey) < 0; }

std::string MouseButtons(Runtime& rt) {
    return std::to_string((KeyDown(rt, 0x01) ? 1 : 0) + (KeyDown(rt, 0x02) ? 2 : 0) + (KeyDown(rt, 0x04) ? 4 : 0));
}

// The lowest key code from 8 up that is down. The codes that do not say which of the two keys
// is held (Shift, Ctrl, Alt) and the left Shift, Ctrl and Alt keys are passed over, so holding a
// modifier alone gives 0 unless it is a right-hand key.
std::string KeyHeld(Runtime& rt) {
    for (int key = 8; key <= 255; ++key) {
        if (key == 16 || key == 17 || key == 18 || key == 160 || key == 162 || key == 164) continue;
        if (KeyDown(rt, key)) return std::to_string(key);
    }
    return "0";
}

std::string ShiftState(Runtime& rt) {
    return std::to_string((KeyDown(rt, 0x10) ? 1 : 0) + (KeyDown(rt, 0x11) ? 2 : 0) + (KeyDown(rt, 0x12) ? 4 : 0));
}

// "x,y" in millimetres gives that pixel; no argument the pixel under the mouse cursor.
std::optional<std::string> PixelColour(Runtime& rt, const NameQuery& q, const ScreenMetrics& screen) {
    PixelPoint point;
    if (q.upperArgument.empty()) {
        const auto cursor = rt.host.System().CursorPosition();
        if (!cursor) return std::nullopt;
        point = *cursor;
    } else {
        const size_t comma = q.upperArgument.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        const auto x = RoundToInt32(LeadingNumber(q.upperArgument.substr(0, comma)) * kTwipsPerMillimetre / screen.twipsPerPixelX);
        const auto y = RoundToInt32(LeadingNumber(q.upperArgument.substr(comma + 1)) * kTwipsPerMillimetre / screen.twipsPerPixelY);
        if (!x || !y) return std::nullopt;
        point = {*x, *y};
    }
    const auto colour = rt.host.System().PixelColour(point.x, point.y);
    if (!colour) return std::nullopt;
    return std::to_string(*colour);
}

class ScreenNames final : public NameProvider {
public:
    bool Owns(std::string_view name) const override { return name.substr(0, 11) == "BILDSCHIRM."; }

    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& q) override {
        if (!Owns(q.name)) return std::nullopt;
        if (auto value = Property(rt, q.name.substr(11), q)) return value;
        return std::string(q.name);
    }

private:
    static std::optional<std::string> Property(Runtime& rt, std::string_view property, const NameQuery& q) {
        if (property == "MAUSKNOPF") return MouseButtons(rt);
        if (property == "TASTE") return KeyHeld(rt);
        if (property == "UMSCHALTTASTE") return ShiftState(rt);
        const ScreenMetrics screen = rt.host.System().Screen();
        if (property == "BREITE") return Millimetres(rt, (screen.widthPixels - 1) * screen.twipsPerPixelX);
        if (property == "H\xD6HE") return Millimetres(rt, (screen.heightPixels - 1) * screen.twipsPerPixelY);
        if (property == "FARBEN") return ColourCountText(rt, screen.bitsPerPixel);
        if (property == "PIXELPERMM") return WriteDouble(kTwipsPerMillimetre / screen.twipsPerPixelX, rt.locale);
        if (property == "FARBE") return PixelColour(rt, q, screen);
        if (property == "MAUSX" || property == "MAUSY") {
            const auto cursor = rt.host.System().CursorPosition();
            if (!cursor) return std::nullopt;
            return property == "MAUSX" ? Millimetres(rt, cursor->x * screen.twipsPerPixelX)
                                       : Millimetres(rt, cursor->y * screen.twipsPerPixelY);
        }
        return std::nullopt;
    }
};

} // namespace

std::unique_ptr<NameProvider> MakeScreenNames() { return std::make_unique<ScreenNames>(); }

} // namespace nudge
