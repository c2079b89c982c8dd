// Running programs: command 4 starts a program or opens a document, and can wait for the
// started program to end.
#pragma once

#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// How often window messages run while command 4 waits for a program, in milliseconds.
inline constexpr int kProgramWaitSliceMs = 100;

// The show-command value of the option letters A, I and F (upper case only).
int ShowCommandOf(const std::string& options);

// The command line to run: the program in double quotes, a blank and the arguments, without
// surrounding blanks.
std::string RebuildCommandLine(const std::string& program, const std::string& arguments);

void RegisterProgramCommands(CommandTable& table);

} // namespace nudge
