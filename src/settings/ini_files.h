// INI files: commands 27 (read an entry) and 28 (write an entry, delete a key or a section),
// through the platform's profile functions.
#pragma once

#include <string>

#include "core/command_table.h"

namespace nudge {

// The runtime's own settings file and section, used when a script names none.
inline constexpr const char* kDefaultIniFile = "nudgeEXE.INI";
inline constexpr const char* kDefaultIniSection = "Einstellungen";
// The read buffer in characters: values are cut to one less.
inline constexpr size_t kIniReadBufferChars = 300;

// The file a script names: the default file for an empty name, ".INI" appended to a name
// without any "." (a "." in a directory name counts).
std::string IniFileName(const std::string& name);

void RegisterIniCommands(CommandTable& table);

} // namespace nudge
