// Command 11 and the directory routines the copy command shares: creating a path with every
// missing level above it, and removing a directory tree (empty directories only, or with all
// files).
#pragma once

#include <string>

#include "core/command_table.h"
#include "core/file_system.h"

namespace nudge {

class Runtime;

// Creates every missing level of `path` ("C:DATEN" counts as "C:\DATEN"), shortest first.
// Levels that exist, or whose parent is not there, are passed over; the server and share
// levels of a network path are never created. True when the whole path is a directory
// afterwards. On failure the program's directory becomes the current one again and `error`
// (when given) receives the reason.
bool CreateDirectoryPath(Runtime& rt, const std::string& path, FileError* error = nullptr);

// Removes the directory `path` (no trailing "\") and its subdirectories, subdirectories first.
// Every entry in the tree loses its read-only, hidden and system attributes; `withFiles` deletes
// the files one by one, otherwise a directory that holds a file stays and ends the walk with
// false. A directory that is a link (junction, symbolic link) is removed as a link and never
// entered. The first failure ends the walk; the reason is in the file system's LastError().
bool RemoveDirectoryTree(FileSystem& files, const std::string& path, bool withFiles);

// Command 11.
void RegisterDirectoryCommands(CommandTable& table);

} // namespace nudge
