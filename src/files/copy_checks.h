// The parts of command 12 that keep a copy or move from losing files: which files of a
// directory are copied, which linked subdirectories a walk does not enter, which copies are
// refused, and whether a fixed target name fits the sources at all.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "files/copy_files.h"

namespace nudge {

struct CopyRequest {
    std::string destination;  // directory, ends in "\"
    std::string targetName;
    std::optional<double> changedSince;  // D: local date serial
    bool archiveOnly = false;            // A
    bool withHidden = false;             // H
    bool skipExisting = false;           // S
    bool move = false;                   // M
    bool recursive = false;              // R
    bool showTarget = false;             // U
};

// One run of the command: the request and what it has written so far.
struct CopyRun {
    CopyRequest request;
    std::set<std::string> moved;  // upper-case target paths a move has written
};

// The files of `sourceDir` (ends in "\") matching `pattern` that the request copies: the
// listing's copyable files, then the archive and date filters.
std::vector<DirectoryEntry> FilesToCopy(FileSystem& files, const CopyRequest& request, const std::string& sourceDir,
                                        const std::string& pattern);

// Why a walk with R does not enter the linked subdirectory `subdirectory` (a junction or
// symbolic link), or nullopt when it does. A move never enters one: its files belong to a
// folder outside the named tree, which the move would empty. A copy only reads and follows a
// link, unless it leads back to a directory of the walk (`walked`), where it would go round for
// ever.
std::optional<std::string> WhyLinkNotEntered(FileSystem& files, bool move, const std::string& subdirectory,
                                             const std::vector<std::string>& walked);

// Why `source` is not copied to `target`, or nullopt when it may be: the target is the source
// itself, however either is spelled (the copy would cut it, a move then delete it), or a move
// has already put another file there in this command (a move would delete the first file's
// only copy).
std::optional<std::string> WhyNotCopied(FileSystem& files, const CopyRun& run, const std::string& source,
                                        const std::string& target);

// Whether a fixed target name fits the sources: no entry with wildcards or a whole directory
// matches anything, and no target directory (one per subdirectory with R) receives more than
// one file. Counted over every entry before anything is copied, so a mismatch changes nothing.
bool FixedNameFits(FileSystem& files, const CopyRequest& request, const std::vector<CopySource>& sources);

} // namespace nudge
