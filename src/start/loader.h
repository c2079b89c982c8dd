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

// Whether an unscrambled script line is a header line ("#", "^", "$", "=", "I", "V" with a
// letter, "°", ":") rather than a statement line.
bool IsHeaderLine(const std::string& line);

// A statement line as the loader reads it under the given format version (disabled marker,
// code, text, the conversions of older formats).
Statement ReadStatementLine(std::string line, float formatVersion);

// Statements of the old message-box code 9 become message boxes (code 3) with the options F3.
void ConvertLegacyStatement(Statement& statement);

} // namespace nudge
