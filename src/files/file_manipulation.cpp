#include "files/file_manipulation.h"

#include <vector>

#include "core/execute.h"
#include "core/runtime.h"
#include "files/listing.h"
#include "files/path_checks.h"
#include "services/error_messages.h"
#include "vars/params.h"

namespace nudge {
namespace {

// The bits SetFileAttributes accepts; anything else an entry carries (compressed, encrypted,
// reparse point, …) is not ours to write back.
constexpr uint32_t kSettableAttributes = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive |
                                         0x80 /* normal */ | 0x100 /* temporary */ | 0x1000 /* offline */ |
                                         0x2000 /* not content indexed */;

void SetBit(AttributeChange& change, uint32_t bit) {
    if (change.clear & bit) {
        change.clear &= ~bit;
    } else {
        change.set |= bit;
    }
}

bool IsDirectory(const DirectoryEntry& entry) { return (entry.attributes & attr::kDirectory) != 0; }

// One step on one entry; false when the platform refused it.
bool ApplyTo(FileSystem& files, const ManipulationRequest& request, const std::string& directory,
             const std::string& path, bool directoryEntry) {
    if (request.remove) {
        files.SetAttributes(path, 0);
        return directoryEntry ? files.RemoveDirectory(path) : files.Remove(path);
    }
    if (!request.newName.empty()) {
        files.SetAttributes(path, 0);
        const std::string target =
            request.newName.find('\\') == std::string::npos ? directory + request.newName : request.newName;
        return files.Rename(path, target);
    }
    const AttributeChange& change = request.change;
    if (change.set != 0) {
        const auto status = files.StatusOf(path);
        if (!status || !files.SetAttributes(path, (status->attributes & kSettableAttributes) | change.set)) return false;
    }
    if (change.clear != 0) {
        const auto status = files.StatusOf(path);
        if (!status || !files.SetAttributes(path, status->attributes & kSettableAttributes & ~change.clear)) {
            return false;
        }
    }
    return true;
}

// Command 16: "path|options". Every entry matching the path is listed first, then changed one
// by one; a failure asks Abort, Retry or Ignore while error messages are on.
Flow FileManipulationCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string path = ctx.text;
    const std::string options = TakeOptions(path);
    if (path.empty()) return Flow::Next;
    FileSystem& files = rt.host.Files();
    // The entries' directory is the path up to its last separator, as the platform reads it
    // ("G:/q/*.txt" lists "G:/q/", not the current directory of G:).
    const size_t cut = path.find_last_of("\\/:");
    const std::string directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    // A path whose last part names no entry ("G:\", "G:/", "G:\sub\..", "G:\sub\.") names a
    // directory or a drive without a file; so does a whole volume however it is spelled, and a
    // path the platform cannot read is not guessed at.
    const std::string lastPart = path.substr(directory.size());
    const std::optional<std::string> full = NormalisedPath(files, path);
    if (lastPart.find_first_not_of(". ") == std::string::npos || !full || IsVolumeRoot(*full)) {
        if (rt.values.errorMessages) {
            rt.host.ShowMessage("Ung\xFCltiger Quellname:\r\n" + path, "Fehler", mb::kOk | mb::kIconStop);
        }
        return Flow::Next;
    }
    const ManipulationRequest request = ParseManipulationOptions(options);
    if (request.remove && request.askFirst &&
        rt.host.ShowMessage(path + "\r\nwirklich l\xF6schen?", "L\xF6schen", mb::kYesNo | mb::kIconStop) !=
            mb::kAnswerYes) {
        return Flow::Next;
    }

    const std::vector<DirectoryEntry> matches = ListAllMatches(files, path);
    if (!request.newName.empty() && matches.size() >= 2) {
        if (rt.values.errorMessages) {
            rt.host.ShowMessage("Es k\xF6nnen nicht mehrere Dateien den selben Namen bekommen!", "Fehler",
                                mb::kOk | mb::kIconStop);
        }
        return Flow::Next;
    }

    for (const DirectoryEntry& entry : matches) {
        const std::string full = directory + entry.name;
        while (!ApplyTo(files, request, directory, full, IsDirectory(entry)) && rt.values.errorMessages) {
            const FailureAnswer answer =
                AskAfterFailure(rt, full + "\r\n" + files.LastError().text, "Fehler bei Dateimanipulation!");
            if (answer == FailureAnswer::Abort) return Flow::Next;
            if (answer == FailureAnswer::Ignore) break;
        }
        PumpNow(rt);
        if (rt.values.abort) break;
    }
    return Flow::Next;
}

} // namespace

ManipulationRequest ParseManipulationOptions(const std::string& options) {
    ManipulationRequest request;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        uint32_t bit = 0;
        switch (option.letter) {
        case 'L': request.remove = true; break;
        case 'Q': request.askFirst = true; break;
        case 'N': request.newName = option.value; break;
        case 'X': SetBit(request.change, attr::kReadOnly); break;
        case 'Y': SetBit(request.change, attr::kHidden); break;
        case 'Z': SetBit(request.change, attr::kSystem); break;
        case 'W': SetBit(request.change, attr::kArchive); break;
        case 'R': bit = attr::kReadOnly; break;
        case 'H': bit = attr::kHidden; break;
        case 'S': bit = attr::kSystem; break;
        case 'A': bit = attr::kArchive; break;
        default: break;
        }
        if (bit == 0) continue;
        if (option.value == "+") {
            SetBit(request.change, bit);
        } else {
            request.change.clear |= bit;
        }
    }
    return request;
}

void RegisterFileManipulationCommands(CommandTable& table) { table.Register(16, &FileManipulationCommand); }

} // namespace nudge
