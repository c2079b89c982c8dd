// Loading a script file into the statement table and the script header.
#pragma once

#include <cstdint>
#include <string>

#include "core/statement.h"

namespace nudge {

class Runtime;

// start >= 1: the byte position (1 = first byte) at which a fresh load begins;
// start < 0: append mode (read from the first byte, add the statements behind the loaded ones,
// keep the title and parameters, extract nothing). Returns true when the file was read.
bool LoadScript(Runtime& rt, const std::string& name, int32_t start);

// Statements of the old message-box code 9 become message boxes (code 3) with the options F3.
void ConvertLegacyStatement(Statement& statement);

} // namespace nudge
