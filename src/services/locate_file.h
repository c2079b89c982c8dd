// How every command finds a file that a script names.
#pragma once

#include <string>

namespace nudge {

class Runtime;

// Embedded files first; then, for a name without a drive that does not exist as given, the
// script's directory, the runtime's directory, the Windows and System directories and the
// PATH directories, in that order. Returns the name unchanged when nothing holds it.
std::string LocateFile(Runtime& rt, const std::string& name);

// True when a directory listing of the path (wildcards allowed, hidden and system entries
// included) yields a name.
bool PathExists(Runtime& rt, const std::string& path);

} // namespace nudge
