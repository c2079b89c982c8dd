#pragma once

#include <string>

namespace nudge::win32 {

// The process's command line without the program's own name, as script text.
std::string CommandLineArguments();

} // namespace nudge::win32
