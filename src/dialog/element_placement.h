// What the element and list commands share: reading the place and size options X, Y, W and H,
// and making a further member of an element kind.
#pragma once

#include <optional>

#include "core/dialog_access.h"

namespace nudge {

class Runtime;
struct Option;
struct DialogWindow;
struct ElementKind;

// Place and size in millimetres, each only when its option was given.
struct MmPlacement {
    std::optional<double> x, y, width, height;
};

// Reads option X, Y, W or H into `place`: a negative place counts from the right or bottom edge
// of the current window's client area; a negative size makes the element end that far before
// the edge, measured from its place read so far (-1 mm when none was given). False for any
// other letter. Reading a negative value loads the current window.
bool ReadPlacementOption(Runtime& rt, const Option& option, MmPlacement& place);

// Sizes above 0 and below 3 mm become 2 mm.
void RaiseTinySizes(MmPlacement& place);

// Makes member counter + 1 of the kind and answers its index: member 0 is the template made at
// loading, a further member a copy of it. The counter moves on only once the platform made the
// member, so a refused member leaves no gap. Throws ScriptError when the kind is full or the
// platform refuses the copy.
int AddMember(DialogAccess& dialogs, DialogWindow& window, ElementKind& kind);

} // namespace nudge
