// What the file commands refuse is decided on the platform's full form of a path, so that every
// spelling of one place ("G:/", "G:\sub\..", "\\?\G:\", a relative "..") gets the same answer.
#pragma once

#include <optional>
#include <string>

#include "core/file_system.h"

namespace nudge {

// The full form the platform reads `path` as (FileSystem::FullPath). A device prefix "\\?\" or
// "\\.\" in front of a drive or a network path is read as the path behind it, "." and ".."
// resolved too (platforms differ there), and "\\?\C:" alone as the root of C:, which is what it
// names. nullopt (and the file system's LastError) when no full form can be made.
std::optional<std::string> NormalisedPath(FileSystem& files, const std::string& path);

// True when a full path (as NormalisedPath gives it) is the root of a volume: "C:\", a network
// share or a server alone ("\\SRV\SHARE", "\\SRV"), a device alone ("\\?\Volume{...}\",
// "\\.\PhysicalDrive0"). A path below "\\?\GLOBALROOT", whose volume cannot be told from the
// text, and a full path with neither drive nor server count as roots too.
bool IsVolumeRoot(const std::string& fullPath);

} // namespace nudge
