// System names about drives and directory listings: labels, drive types, sizes, and the file
// walk of DATEIEN.
#include "core/host.h"
#include "core/name_chain.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "vars/system_name_functions.h"

namespace nudge {
namespace {

// "C:\" for the drive of the current directory.
std::string CurrentDriveRoot(Runtime& rt) {
    return rt.host.Files().CurrentDirectory().substr(0, 2) + "\\";
}

std::string DriveRoot(Runtime& rt, const NameQuery& q) {
    return q.upperArgument.empty() ? CurrentDriveRoot(rt) : EnsureTrailingBackslash(q.upperArgument);
}

// The drive as the argument names it (a root, a directory or a share), else the current one.
std::optional<DiskSpace> SpaceOfDrive(Runtime& rt, const NameQuery& q) {
    return rt.host.Files().SpaceOf(q.upperArgument.empty() ? CurrentDriveRoot(rt) : std::string(q.upperArgument));
}

bool IsFile(const DirectoryEntry& entry) { return (entry.attributes & attr::kDirectory) == 0; }

} // namespace

// Without an argument the current drive itself ("C:\"); with one, that drive's volume label.
NameValue DiskName(Runtime& rt, const NameQuery& q) {
    if (q.upperArgument.empty()) return CurrentDriveRoot(rt);
    return rt.host.Files().VolumeLabel(DriveRoot(rt, q));
}

NameValue DiskType(Runtime& rt, const NameQuery& q) {
    return std::to_string(rt.host.Files().DriveType(DriveRoot(rt, q)));
}

NameValue DiskSize(Runtime& rt, const NameQuery& q) {
    const auto space = SpaceOfDrive(rt, q);
    if (!space) return std::nullopt;
    return std::to_string(space->totalBytes);
}

NameValue DiskFree(Runtime& rt, const NameQuery& q) {
    const auto space = SpaceOfDrive(rt, q);
    if (!space) return std::nullopt;
    return std::to_string(space->freeBytes);
}

// Files matching the pattern, hidden and system files included, directories not.
NameValue FileCount(Runtime& rt, const NameQuery& q) {
    int64_t count = 0;
    rt.host.Files().ListEntries(std::string(q.upperArgument), [&](const DirectoryEntry& entry) {
        if (IsFile(entry)) ++count;
        return true;
    });
    return std::to_string(count);
}

// Each reference lists the pattern afresh and skips the files handed out before, so searches
// in between cannot disturb the walk; an argument starts a new walk.
NameValue NextFile(Runtime& rt, const NameQuery& q) {
    auto& state = rt.values.fileList;
    if (!q.upperArgument.empty()) {
        state.pattern = std::string(q.upperArgument);
        state.handedOut = 0;
    } else {
        ++state.handedOut;
    }
    int64_t skip = state.handedOut;
    std::string next;
    rt.host.Files().ListEntries(state.pattern, [&](const DirectoryEntry& entry) {
        if (!IsFile(entry)) return true;
        if (skip > 0) {
            --skip;
            return true;
        }
        next = entry.name;
        return false;
    });
    return next;
}

} // namespace nudge
