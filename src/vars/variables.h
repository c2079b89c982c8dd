// The script's variables as the commands and the expansion see them: reading and writing by name,
// with the settable system names offered first.
#pragma once

#include <string>
#include <string_view>

#include "core/variable_table.h"

namespace nudge {

class Runtime;

// The value of a variable; "" when none has the name. The name is upper-cased, not trimmed.
std::string GetVariable(Runtime& rt, std::string_view name);
// Trims and upper-cases the name, offers it to the settable system names first, else stores.
// A value longer than the run's longest value is refused (ScriptError, kOutOfMemoryText) and
// the variable keeps what it had.
void SetVariable(Runtime& rt, std::string_view name, std::string value);
void SetVariable(Runtime& rt, std::string_view name, double value);
// SetVariable for a name already trimmed and upper-cased, which `slot` remembers the row of. The
// value is copied into the row's own memory when it fits, so a loop that stores texts of
// similar length does not allocate; `value` may be left empty.
void SetVariableInSlot(Runtime& rt, const std::string& upperName, VariableSlot& slot, std::string& value);
// Adds to a variable holding a number; the new value read as a single, or 0 when the variable
// does not exist. Throws ScriptError (and keeps the value) when the value is not a number.
float AddToVariable(Runtime& rt, std::string_view name, float amount);
// AddToVariable for a name already upper-cased, which `slot` remembers the row of.
float AddToVariableInSlot(Runtime& rt, const std::string& upperName, VariableSlot& slot, float amount);

} // namespace nudge
