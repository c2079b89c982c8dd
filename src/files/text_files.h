// Text files: command 8 writes one line into a text file (a new file, an appended line, a line
// inserted before or after a line found by number or pattern, a replaced line, or characters
// at a byte position); command 47 reads a line, found by number or pattern, or a run of bytes
// into a variable and records whether the file's end was reached (DATEI.ENDE).
#pragma once

#include <string>

#include "core/command_table.h"

namespace nudge {

// Lines the read command looks at, at most.
inline constexpr int kMaxLinesRead = 30000;

// The name of the file a line edit of `path` is written to before it takes the file's place:
// the four characters from the path's first "." on become ".TMP" (".TP1" when the path ends in
// "TMP", any case); a shorter rest takes as many of those characters as it has, so the length
// stays. A path without "." gets ".TMP" appended.
std::string TemporaryNameFor(const std::string& path);

// Command 8 (write a line or bytes) and command 47 (read a line or bytes).
void RegisterTextWriteCommand(CommandTable& table);
void RegisterTextReadCommand(CommandTable& table);

} // namespace nudge
