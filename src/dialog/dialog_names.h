// The "ANZEIGE." names: the current dialog window, its elements and the values its events
// stored, read through references and set through assignments.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/dialog_access.h"

namespace nudge {

class NameProvider;
class SettableNameTable;
class Runtime;
struct DialogWindow;

std::unique_ptr<NameProvider> MakeDialogNames();
// "ANZEIGE.ELEMENT" and "ANZEIGE.ELEMENT.<property>" written by the script.
void RegisterElementSettable(SettableNameTable& table);

// Sets one property of an element by its script name (TEXT, ID, SCHRIFTART, LINKS, ...).
// Throws ScriptError for a property the runtime does not know or a value the element refuses.
void SetElementProperty(Runtime& rt, DialogWindow& window, DialogControlKind kind, int index,
                        std::string_view property, const std::string& value);

} // namespace nudge
