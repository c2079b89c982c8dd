// Command 21: shuts Windows down, restarts it, logs the user off, or puts the machine into
// standby or hibernation, after a question when the script asks one.
#pragma once

#include <string>

#include "core/command_table.h"

namespace nudge {

enum class ShutdownKind { kShutDown, kLogOff, kReboot, kStandby, kHibernate };

// The operation of the option letters (upper case only): R log off, B restart, S standby,
// H hibernate, read in that order so that a later one wins; none of them shuts down.
ShutdownKind ShutdownKindOf(const std::string& options);

void RegisterShutdownCommand(CommandTable& table);

} // namespace nudge
