// Directory listings as the file commands see them. The platform lists every entry; the rules
// of which entries a command gets (hidden, system, directories, names beginning with ".") live
// here and, for the plain mask, in services/entry_listing.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "services/entry_listing.h"

namespace nudge {

// The files of `directory` matching `pattern` (empty: all) for copying: normal, read-only and
// archive files, hidden ones with `withHidden`, system files never, no names beginning with ".".
std::vector<DirectoryEntry> ListCopyableFiles(FileSystem& files, const std::string& directory,
                                              const std::string& pattern, bool withHidden);

// The names of the subdirectories of `directory` that a walk through a tree enters: not hidden,
// not system, names not beginning with ".", in the platform's order.
std::vector<std::string> ListSubdirectories(FileSystem& files, const std::string& directory);
// The same subdirectories as entries, with their attributes (a link carries attr::kReparsePoint).
std::vector<DirectoryEntry> ListSubdirectoryEntries(FileSystem& files, const std::string& directory);

// Every entry matching `pattern` (files and directories, hidden and system ones included)
// except names beginning with "."; for changing or removing whatever a path names.
std::vector<DirectoryEntry> ListAllMatches(FileSystem& files, const std::string& pattern);

// ListAllMatches of every entry of `directory`; for removing a tree.
std::vector<DirectoryEntry> ListAllEntries(FileSystem& files, const std::string& directory);

// True when `path` names an existing directory.
bool IsExistingDirectory(FileSystem& files, const std::string& path);

} // namespace nudge
