// Command 12: copies files from a list of sources (wildcards allowed) into one directory,
// optionally under a new name or extension, through subdirectory trees, filtered by date and
// archive attribute, skipping existing targets or moving. Names ending in "_" with a new target
// name go through the platform's version-aware installer.
#pragma once

#include <optional>
#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// Where the destination text of the command puts the files: a destination holding "." anywhere
// is split at its last "\" (or ":") into directory and target name; otherwise it is all
// directory. The directory always ends in "\".
struct CopyDestination {
    std::string directory;
    std::string targetName;  // empty: keep names; "*.EXT": new extension; else a fixed name
};
CopyDestination SplitCopyDestination(const std::string& destination);

// The name a file gets under `targetName`: its own name when that is empty; with "*.EXT" the
// name up to its first "." followed by EXT ("README" becomes "README.EXT"); a fixed name as is.
std::string CopyTargetName(const std::string& fileName, const std::string& targetName);

// True when `targetName` is a fixed name rather than empty or "*.EXT".
bool IsFixedTargetName(const std::string& targetName);

// One entry of the source list, resolved: the directory it reads (ending in "\") and the
// pattern of its files (empty: all). An entry without "\" reads `previousDirectory`; an entry
// whose last part names an existing directory reads that directory.
struct CopySource {
    std::string directory;
    std::string pattern;
};
CopySource ResolveCopySource(Runtime& rt, const std::string& entry, const std::string& previousDirectory);

// The whole command on a parameter text "sources|destination|options"; also the way font
// installation puts a font file into place.
void CopyFiles(Runtime& rt, const std::string& parameters);

// Command 12.
void RegisterCopyCommands(CommandTable& table);

} // namespace nudge
