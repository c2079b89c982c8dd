/*
 * Holds the checks that command 12's copier runs before and during a copy. FilesToCopy narrows a
 * directory listing with the archive and date filters. WhyLinkNotEntered and WhyNotCopied each
 * return a reason text or nothing, and the caller reports the reason. FixedNameFits walks every
 * source the way the copy will, through CountTargets, with one count map shared by all sources, so
 * files from different sources that reach the same target directory are counted together. The
 * walked stack holds the source directories from one source's root down to the current one, and
 * the link checks compare against it.
 */
#include "files/copy_checks.h"

#include <algorithm>
#include <map>

#include "core/path_text.h"
#include "core/text.h"
#include "files/listing.h"

namespace nudge {
namespace {

bool HasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

bool IsLink(const DirectoryEntry& entry) { return (entry.attributes & attr::kReparsePoint) != 0; }

// Counts, per upper-case target directory, the files a fixed name would put there; with R
// through the same subdirectories the copy enters. False as soon as a pattern with wildcards
// (or a whole directory) matches a file.
bool CountTargets(FileSystem& files, const CopyRequest& request, const std::string& sourceDir,
                  const std::string& pattern, const std::string& targetDir, std::vector<std::string>& walked,
                  std::map<std::string, int>& perTarget) {
    // This directory is pushed before its subdirectories are counted and popped after them, so
    // walked holds the chain above each directory that is counted.
    if (request.recursive) {
        walked.push_back(sourceDir);
        for (const DirectoryEntry& sub : ListSubdirectoryEntries(files, sourceDir)) {
            const std::string from = sourceDir + sub.name + "\\";
            // Links that the copy would skip are skipped here as well, so the count matches what
            // is copied; a link whose comparison fails is also skipped.
            if (IsLink(sub) && WhyLinkNotEntered(files, request.move, from, walked)) continue;
            if (!CountTargets(files, request, from, pattern, targetDir + sub.name + "\\", walked, perTarget)) {
                return false;
            }
        }
        walked.pop_back();
    }
    const size_t count = FilesToCopy(files, request, sourceDir, pattern).size();
    // Any match for an empty pattern (a whole directory) or a pattern with wildcards fails at
    // once, even a single file.
    if (count > 0 && (pattern.empty() || HasWildcard(pattern))) return false;
    // Example: two sources that each give one file to the same upper-case target directory bring
    // its count to 2, so the second call returns false.
    return (perTarget[UpperCase(targetDir)] += static_cast<int>(count)) <= 1;
}

} // namespace

std::vector<DirectoryEntry> FilesToCopy(FileSystem& files, const CopyRequest& request, const std::string& sourceDir,
                                        const std::string& pattern) {
    std::vector<DirectoryEntry> list = ListCopyableFiles(files, sourceDir, pattern, request.withHidden);
    std::erase_if(list, [&](const DirectoryEntry& entry) {
        if (request.archiveOnly && (entry.attributes & attr::kArchive) == 0) return true;
        // A file last written before the D date, compared as local date serials, is dropped.
        return request.changedSince && files.LocalDateSerial(entry.lastWrite) < *request.changedSince;
    });
    return list;
}

std::optional<std::string> WhyLinkNotEntered(FileSystem& files, bool move, const std::string& subdirectory,
                                             const std::vector<std::string>& walked) {
    // A move refuses every link, before any comparison is made.
    if (move) return "Das Verzeichnis ist eine Verkn\xFCpfung; beim Verschieben wird es nicht betreten.";
    for (const std::string& directory : walked) {
        const std::optional<bool> same = files.SameFile(directory, subdirectory);
        // A comparison that fails is itself a reason: the platform's error text is returned, and
        // the link is not entered.
        if (!same) return files.LastError().text;
        if (*same) return "Die Verkn\xFCpfung f\xFChrt in den kopierten Ordner zur\xFC" "ck.";
    }
    return std::nullopt;
}

std::optional<std::string> WhyNotCopied(FileSystem& files, const CopyRun& run, const std::string& source,
                                        const std::string& target) {
    // Targets are compared in upper case, the form in which a move records them in moved.
    if (run.request.move && run.moved.count(UpperCase(target)) != 0) {
        return "Eine andere Datei wurde schon unter diesem Namen verschoben.";
    }
    const std::optional<bool> same = files.SameFile(source, target);
    if (!same) return files.LastError().text;
    if (*same) return "Quelle und Ziel sind dieselbe Datei.";
    return std::nullopt;
}

// Each source starts with an empty walk but shares perTarget, and the first source that fails ends
// the check.
bool FixedNameFits(FileSystem& files, const CopyRequest& request, const std::vector<CopySource>& sources) {
    std::map<std::string, int> perTarget;
    for (const CopySource& source : sources) {
        std::vector<std::string> walked;
        if (!CountTargets(files, request, EnsureTrailingBackslash(source.directory), source.pattern,
                          request.destination, walked, perTarget)) {
            return false;
        }
    }
    return true;
}

} // namespace nudge
