// "JOYSTICK." names: how many joysticks there are, and the axes and buttons of one of them.
#include "core/host.h"
#include "core/name_chain.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "vars/name_groups.h"
#include "vars/number_reading.h"

namespace nudge {
namespace {

constexpr unsigned kNoSuchJoystick = 165;  // JOYERR_PARMS: the id names no driver slot

// Ids 0, 1, 2 ... are asked until one is not a joystick slot at all (an unplugged joystick
// still counts, as the driver keeps its slot).
std::string CountJoysticks(Runtime& rt) {
    SystemInfo& system = rt.host.System();
    const unsigned slots = system.JoystickSlots();
    unsigned count = 0;
    while (count < slots && system.ReadJoystick(count).result != kNoSuchJoystick) ++count;
    return std::to_string(count);
}

// Joystick 1 to 16 as the argument says; anything else is joystick 1.
unsigned JoystickNumber(const NameQuery& q) {
    const auto n = RoundToInt16(LeadingNumber(q.upperArgument));
    return n && *n >= 1 && *n <= 16 ? static_cast<unsigned>(*n) : 1;
}

class JoystickNames final : public NameProvider {
public:
    // Every name that sorts from "JOYSTICK." to "JOYSTICK.\xFF" belongs to the group.
    bool Owns(std::string_view name) const override { return name >= "JOYSTICK." && name <= "JOYSTICK.\xFF"; }

    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& q) override {
        if (!Owns(q.name)) return std::nullopt;
        const std::string_view property = q.name.substr(9);
        if (property == "ANZAHL") return CountJoysticks(rt);
        if (property != "X" && property != "Y" && property != "Z" && property != "BUTTONS") return std::string(q.name);
        const JoystickReading reading = rt.host.System().ReadJoystick(JoystickNumber(q) - 1);
        if (reading.result != 0) return std::string("0");
        const unsigned value = property == "X"   ? reading.x
                               : property == "Y" ? reading.y
                               : property == "Z" ? reading.z
                                                 : reading.buttons;
        return std::to_string(value);
    }
};

} // namespace

std::unique_ptr<NameProvider> MakeJoystickNames() { return std::make_unique<JoystickNames>(); }

} // namespace nudge
