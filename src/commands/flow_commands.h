#pragma once

#include "core/command_table.h"

namespace nudge {

// Commands 5, 6, 17, 25, 29, 33, 34, 44 and 45.
void RegisterFlowCommands(CommandTable& table);

} // namespace nudge
