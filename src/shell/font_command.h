// Command 32: "unused|font file|options" makes a TrueType font usable: copied into the Windows
// font folder (no option), added where it lies (T), or removed again (D).
#pragma once

#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// Where the registry lists the installed fonts (under HKEY_LOCAL_MACHINE).
inline constexpr const char* kFontListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// The font file's name as the script writes it, with ".TTF" appended when its file name (not
// its folder) has no ".".
std::string FontFileName(const std::string& name);

void RegisterFontCommand(CommandTable& table);

} // namespace nudge
