// The directory listing under an attribute mask, shared by the file search and the lists of the
// dialog windows. The platform lists every entry; which of them a mask admits is decided here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace nudge {

// Attribute masks as scripts and the commands give them: an entry that is hidden, system or a
// directory is listed only when the mask holds that bit; read-only and archive never matter.
namespace listmask {
inline constexpr uint32_t kFiles = 0;
inline constexpr uint32_t kHidden = attr::kHidden;
inline constexpr uint32_t kSystem = attr::kSystem;                                                 // 4
inline constexpr uint32_t kHiddenSystem = attr::kHidden | attr::kSystem;                            // 6
inline constexpr uint32_t kEverything = attr::kHidden | attr::kSystem | attr::kDirectory;          // 22
} // namespace listmask

// True when an entry with `attributes` belongs in a listing asked for with `mask`.
bool ListedUnderMask(uint32_t attributes, uint32_t mask);

// Every entry matching `pattern` that `mask` admits, in the platform's order, "." and ".."
// included when directories are asked for. The list is complete before it is returned, so
// callers may change the directory while they walk it.
std::vector<DirectoryEntry> ListMatchingEntries(FileSystem& files, const std::string& pattern, uint32_t mask);

} // namespace nudge
