/*
 * Filters the platform's full listing by attribute mask, keeping an entry unless it has a hidden,
 * system or directory bit the mask lacks. The whole list is collected before it is returned.
 */
#include "services/entry_listing.h"

namespace nudge {

bool ListedUnderMask(uint32_t attributes, uint32_t mask) {
    constexpr uint32_t kAskedFor = attr::kHidden | attr::kSystem | attr::kDirectory;
    return (attributes & kAskedFor & ~mask) == 0;
}

std::vector<DirectoryEntry> ListMatchingEntries(FileSystem& files, const std::string& pattern, uint32_t mask) {
    std::vector<DirectoryEntry> out;
    files.ListEntries(pattern, [&](const DirectoryEntry& entry) {
        if (ListedUnderMask(entry.attributes, mask)) out.push_back(entry);
        return true;
    });
    return out;
}

} // namespace nudge
