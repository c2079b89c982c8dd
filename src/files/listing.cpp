/*
 * Each listing is built on ListMatchingEntries with a mask and then drops names beginning with
 * ".". The directory forms add "*.*" behind a trailing backslash, and ListSubdirectories and
 * ListAllEntries only reshape or wrap the other listings.
 */
#include "files/listing.h"

#include <optional>

#include "core/path_text.h"

namespace nudge {
namespace {

bool StartsWithDot(const std::string& name) { return !name.empty() && name[0] == '.'; }

} // namespace

std::vector<DirectoryEntry> ListCopyableFiles(FileSystem& files, const std::string& directory,
                                              const std::string& pattern, bool withHidden) {
    // An empty pattern lists everything, "*.*". withHidden chooses the listmask::kHidden mask over
    // listmask::kFiles.
    const std::string full = EnsureTrailingBackslash(directory) + (pattern.empty() ? std::string("*.*") : pattern);
    std::vector<DirectoryEntry> out;
    for (DirectoryEntry& entry : ListMatchingEntries(files, full, withHidden ? listmask::kHidden : listmask::kFiles)) {
        if (!StartsWithDot(entry.name)) out.push_back(std::move(entry));
    }
    return out;
}

std::vector<DirectoryEntry> ListSubdirectoryEntries(FileSystem& files, const std::string& directory) {
    std::vector<DirectoryEntry> out;
    for (DirectoryEntry& entry :
         ListMatchingEntries(files, EnsureTrailingBackslash(directory) + "*.*", attr::kDirectory)) {
        // The mask attr::kDirectory is passed to the listing, and this attribute test then keeps
        // only the entries that carry kDirectory. Anything else the mask lets through is dropped
        // here.
        if ((entry.attributes & attr::kDirectory) != 0 && !StartsWithDot(entry.name)) out.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::string> ListSubdirectories(FileSystem& files, const std::string& directory) {
    std::vector<std::string> out;
    for (DirectoryEntry& entry : ListSubdirectoryEntries(files, directory)) out.push_back(std::move(entry.name));
    return out;
}

std::vector<DirectoryEntry> ListAllMatches(FileSystem& files, const std::string& pattern) {
    std::vector<DirectoryEntry> out;
    for (DirectoryEntry& entry : ListMatchingEntries(files, pattern, listmask::kEverything)) {
        if (!StartsWithDot(entry.name)) out.push_back(std::move(entry));
    }
    return out;
}

std::vector<DirectoryEntry> ListAllEntries(FileSystem& files, const std::string& directory) {
    return ListAllMatches(files, EnsureTrailingBackslash(directory) + "*.*");
}

bool IsExistingDirectory(FileSystem& files, const std::string& path) {
    const std::optional<FileStatus> status = files.StatusOf(path);
    // A path whose status cannot be read (nullopt) counts as no directory. So does an existing
    // file.
    return status && (status->attributes & attr::kDirectory) != 0;
}

} // namespace nudge
