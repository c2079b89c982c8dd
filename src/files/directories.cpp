#include "files/directories.h"

#include "core/path_text.h"
#include "core/runtime.h"
#include "files/listing.h"
#include "files/path_checks.h"
#include "services/error_messages.h"
#include "vars/params.h"

namespace nudge {
namespace {

// Where the first level that can be created begins: after "X:\", after the share of a network
// path ("\\SRV\SHARE\"; neither the server nor the share can be created), after a leading "\",
// or at the start of a relative path. std::string::npos when nothing can be created at all.
size_t FirstCreatableLevel(const std::string& path) {
    if (path.rfind("\\\\", 0) == 0) {
        const size_t server = path.find('\\', 2);
        if (server == std::string::npos) return std::string::npos;
        const size_t share = path.find('\\', server + 1);
        return share == std::string::npos ? std::string::npos : share + 1;
    }
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (!path.empty() && path[0] == '\\') return 1;
    return 0;
}

constexpr uint32_t kClearableAttributes = attr::kReadOnly | attr::kHidden | attr::kSystem;

// Command 11: "path|options". A creates the path, L removes its empty directories, I removes
// the whole tree with every file; the first of these upper-case letters decides.
Flow DirectoryCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    FileSystem& files = rt.host.Files();
    std::string path = ctx.text;
    const std::string options = TakeOptions(path);
    if (!path.empty() && path.back() == '\\') path.pop_back();

    FileError error;
    bool done = false;
    std::string word;
    if (HasOption(options, 'A')) {
        word = "Anlegen";
        done = CreateDirectoryPath(rt, path, &error);
    } else if (HasOption(options, 'L') || HasOption(options, 'I')) {
        word = "L\xF6schen";
        // Decided on the full form of the directory the walk lists (the path and "\"): "G:/",
        // "G:\sub/..", "\\?\G:\" and "G:" are the drive as much as "G:\" is, and the empty path
        // lists "\*.*".
        const std::optional<std::string> full = NormalisedPath(files, EnsureTrailingBackslash(path));
        if (!full) {
            error = files.LastError();  // refused: where it would lead cannot be told
        } else if (IsVolumeRoot(*full)) {
            error.text = "Ein ganzes Laufwerk wird nicht gel\xF6scht.";
        } else {
            rt.host.SetBusyMousePointer();
            done = RemoveDirectoryTree(files, path, !HasOption(options, 'L'));
            if (!done) error = files.LastError();
            rt.host.SetNormalMousePointer();
        }
    } else {
        return Flow::Next;
    }
    if (!done) {
        rt.errorPending = true;
        rt.errorText = error.text;
        ShowErrorMessage(rt, path, "beim " + word + " des Verzeichnisses", 0);
    }
    return Flow::Next;
}

} // namespace

bool CreateDirectoryPath(Runtime& rt, const std::string& path, FileError* error) {
    FileSystem& files = rt.host.Files();
    rt.host.SetBusyMousePointer();
    std::string full = path;
    if (full.size() >= 2 && full[1] == ':' && (full.size() < 3 || full[2] != '\\')) full.insert(2, "\\");
    full = EnsureTrailingBackslash(full);

    const auto fail = [&](const FileError& reason) {
        if (error != nullptr) *error = reason;
        files.SetCurrentDirectory(files.ProgramDir());
        rt.host.SetNormalMousePointer();
        return false;
    };

    FileError passedOver;  // why the latest missing level could not be created
    const size_t first = FirstCreatableLevel(full);
    if (first != std::string::npos) {
        for (size_t cut = full.find('\\', first); cut != std::string::npos; cut = full.find('\\', cut + 1)) {
            const std::string level = full.substr(0, cut + 1);
            if (files.CreateDirectory(level)) continue;
            const FileError reason = files.LastError();
            // A level that is there already is fine, whatever the platform answered (a
            // read-only medium says "access denied" rather than "exists"). A level whose parent
            // is missing is passed over: the check below reports the path as a whole.
            if (reason.kind == FileFailure::PathNotFound) {
                passedOver = reason;
                continue;
            }
            if (IsExistingDirectory(files, level)) continue;
            return fail(reason);
        }
    }
    // Passed-over levels (a missing drive or share, a file in the way) leave the path missing:
    // that is a failure, not a success.
    if (!IsExistingDirectory(files, full)) {
        return fail(passedOver.kind != FileFailure::None ? passedOver : files.LastError());
    }
    rt.host.SetNormalMousePointer();
    return true;
}

bool RemoveDirectoryTree(FileSystem& files, const std::string& path, bool withFiles) {
    // A link is removed as a link: its entries belong to a directory outside this tree.
    if (const std::optional<FileStatus> self = files.StatusOf(path);
        self && (self->attributes & attr::kReparsePoint) != 0) {
        return files.RemoveDirectory(path);
    }

    struct Subdirectory {
        std::string path;
        bool link;
    };
    std::vector<Subdirectory> subdirectories;
    std::vector<std::string> fileList;
    for (const DirectoryEntry& entry : ListAllEntries(files, path)) {
        const std::string full = path + "\\" + entry.name;
        if ((entry.attributes & attr::kDirectory) != 0) {
            // Read-only, hidden or system directories would refuse their removal.
            if ((entry.attributes & kClearableAttributes) != 0) {
                files.SetAttributes(full, entry.attributes & attr::kArchive);
            }
            subdirectories.push_back({full, (entry.attributes & attr::kReparsePoint) != 0});
        } else {
            files.SetAttributes(full, 0);
            fileList.push_back(full);
        }
    }

    if (withFiles) {
        // One by one, by the names just listed: nothing is deleted that was not seen here.
        for (const std::string& file : fileList) {
            if (!files.Remove(file)) return false;
        }
    }

    // The tree must not stay some drive's current directory, or it could not be removed.
    if (path.size() >= 2 && path[1] == ':') files.SetDriveDirectory(path[0], path.substr(0, 2) + "\\");

    for (const Subdirectory& sub : subdirectories) {
        const bool removed = sub.link ? files.RemoveDirectory(sub.path) : RemoveDirectoryTree(files, sub.path, withFiles);
        if (!removed) return false;
    }
    return files.RemoveDirectory(path);
}

void RegisterDirectoryCommands(CommandTable& table) { table.Register(11, &DirectoryCommand); }

} // namespace nudge
