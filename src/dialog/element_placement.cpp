/*
 * Reads the X, Y, W and H options into an MmPlacement, adjusts small sizes, and adds members to an
 * element kind. ReadPlacementOption fills the placement one option at a time, and RaiseTinySizes
 * runs after the last one. AddMember keeps the kind's counter, its member list and the window's
 * form order in step.
 */
#include "dialog/element_placement.h"

#include <cstdint>
#include <string>

#include "core/runtime.h"
#include "dialog/dialog_model.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/params.h"

namespace nudge {

bool ReadPlacementOption(Runtime& rt, const Option& option, MmPlacement& place) {
    const char letter = option.letter;
    if (letter != 'X' && letter != 'Y' && letter != 'W' && letter != 'H') return false;
    const double value = Evaluate(rt, option.value);
    // A value of zero or more is stored as it is; for example, W5 sets the width to 5 mm.
    if (value >= 0) {
        (letter == 'X' ? place.x : letter == 'Y' ? place.y : letter == 'W' ? place.width : place.height) = value;
        return true;
    }
    // Only negative values need the client area, so the window is looked up here and its size in
    // twips is converted to millimetres.
    const TwipsBox client = rt.host.Dialogs().ClientBox(CurrentLoadedWindow(rt)->id);
    const double width = client.width / kTwipsPerMillimetre;
    const double height = client.height / kTwipsPerMillimetre;
    switch (letter) {
    case 'X': place.x = width + value; break;
    case 'Y': place.y = height + value; break;
    // With a client width of 100 mm and X20 read first, W-10 gives 100 - 10 - 20 = 70 mm.
    case 'W': place.width = width + value - place.x.value_or(-1); break;
    default: place.height = height + value - place.y.value_or(-1); break;
    }
    return true;
}

void RaiseTinySizes(MmPlacement& place) {
    for (std::optional<double>* size : {&place.width, &place.height}) {
        // An absent size, zero and negative sizes stay unchanged; 2.5 becomes 2.
        if (*size && **size > 0 && **size < 3) **size = 2;
    }
}

int AddMember(DialogAccess& dialogs, DialogWindow& window, ElementKind& kind) {
    // A further member would overflow the 16-bit counter.
    if (kind.counter == INT16_MAX) throw ScriptError{};
    const int index = kind.counter + 1;
    // An index of 0 or below makes no copy, because member 0 is the template control.
    if (index > 0) {
        const DialogControlId copy = dialogs.CopyControl(kind.members[0].control);
        if (copy == 0) throw ScriptError{};
        kind.members.push_back(Element{copy, std::string()});
        window.formOrder.push_back(copy);
    }
    kind.counter = static_cast<int16_t>(index);
    return index;
}

} // namespace nudge
