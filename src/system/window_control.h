// Window control: command 30 moves, sizes, centres, activates, retitles or closes a top-level
// window of any program, the foreground window or one found by its title.
#pragma once

#include "core/command_table.h"

namespace nudge {

void RegisterWindowControlCommands(CommandTable& table);

} // namespace nudge
