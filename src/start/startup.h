// Start-up from the command line: find the script, load it, run it.
#pragma once

#include <string>

namespace nudge {

class Runtime;

// Loads the script the command line names (the program's own name already removed) and starts
// a fresh run. Returns false when no run was started (no script, not found, or no statement);
// the process should then end. Returns true when the run was suspended in a wait and the
// message loop must go on.
bool StartFromCommandLine(Runtime& rt, const std::string& commandLine);

} // namespace nudge
