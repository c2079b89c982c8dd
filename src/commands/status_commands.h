// The status window of long-running scripts: command 41 writes into it, other commands write its
// status line, and its cancel button lets the script refuse the end of the program.
#pragma once

#include <functional>
#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// Set to 0 before "Status_Abbruch" runs; a handler that sets it to another number keeps the
// program running.
inline constexpr const char* kStatusRefuseVariable = "Status_KeinAbbruch";

// Writes the status line of the status window (nothing when the window is not loaded).
void SetStatusLine(Runtime& rt, const std::string& text);

// The cancel button of the status window was pressed. The script's "Status_Abbruch" handler
// runs at once; unless it sets "Status_KeinAbbruch" to a number other than 0, the program ends
// with its announcement. `enableCancel` switches the button off while the handler runs.
void PressStatusCancel(Runtime& rt, const std::function<void(bool)>& enableCancel);

// Command 41.
void RegisterStatusCommands(CommandTable& table);

} // namespace nudge
