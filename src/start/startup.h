// Start-up: find the script (appended to the executable, named on the command line, or
// "AUTORUN.NGS"), read the runtime's options, load the script and run it.
#pragma once

#include <string>

namespace nudge {

class Runtime;

// `commandLine` is the process's argument text without the program's own name. Returns false
// when no run was started and the process should end; true when the run waits and the message
// loop must go on.
bool StartFromCommandLine(Runtime& rt, const std::string& commandLine);

} // namespace nudge
