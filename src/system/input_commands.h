// Keystrokes and the mouse as if the user gave them: command 20 types a key sequence into the
// active window, command 37 sets the pointer shape over the runtime's windows and can move the
// mouse and press its buttons.
#pragma once

#include "core/command_table.h"

namespace nudge {

void RegisterInputCommands(CommandTable& table);

} // namespace nudge
