// Command 35: searches a directory tree for entries matching a pattern, giving the first match
// or running a label once per match.
#pragma once

#include "core/command_table.h"

namespace nudge {

// The script variable a search label sets to a number other than 0 to stop the search.
inline constexpr const char* kSearchCancelVariable = "DateiSucheAbbrechen";

void RegisterFileSearchCommands(CommandTable& table);

} // namespace nudge
