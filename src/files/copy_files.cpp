#include "files/copy_files.h"

#include <algorithm>
#include <vector>

#include "core/execute.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "files/copy_checks.h"
#include "files/directories.h"
#include "files/listing.h"
#include "services/error_messages.h"
#include "services/locate_file.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr uint32_t kCopiedAttributes = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;

bool HasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

// A name in `directory` that nothing there uses yet, for a copy on its way to its place.
std::string UnusedName(FileSystem& files, const std::string& directory) {
    for (int n = 1;; ++n) {
        std::string candidate = directory + "~nudge" + std::to_string(n) + ".tmp";
        if (!files.StatusOf(candidate) || n >= 10000) return candidate;
    }
}

// Copies `from` to `to` in `targetDir`. An existing target is replaced in one step: the copy is
// made beside it and then renamed over it, so a copy that fails half-way (a full disk, a lost
// network) leaves the old file whole instead of cut short. A read-only target or a directory is
// left to the plain copy, which refuses it with the platform's reason. `failure` receives the
// platform's description when the result is false.
bool CopyOver(FileSystem& files, const std::string& from, const std::string& to, const std::string& targetDir,
              std::string& failure) {
    const std::optional<FileStatus> existing = files.StatusOf(to);
    if (!existing || (existing->attributes & (attr::kDirectory | attr::kReadOnly)) != 0) {
        if (files.CopyFile(from, to)) return true;
        failure = files.LastError().text;
        return false;
    }
    const std::string temporary = UnusedName(files, targetDir);
    if (files.CopyFile(from, temporary) && files.Replace(temporary, to)) return true;
    failure = files.LastError().text;
    // The copy carries the source's attributes; a read-only one could not be deleted.
    if (files.StatusOf(temporary)) {
        files.SetAttributes(temporary, 0);
        files.Remove(temporary);
    }
    return false;
}

// Puts a file whose name ends in "_" in place through the platform's version-aware installer,
// which expands it and keeps a newer installed version. Its own messages are always shown.
bool InstallVersionedFile(Runtime& rt, const std::string& sourceDir, const std::string& targetDir,
                          const std::string& sourceName, const std::string& targetName) {
    FileSystem& files = rt.host.Files();
    rt.host.SetBusyMousePointer();
    const std::string sourcePath = sourceDir + sourceName;
    if (!PathExists(rt, sourcePath)) {
        rt.host.ShowMessage("Fehler aufgetreten beim Kopieren.  Kann Datei nicht finden: \"" + sourcePath + "\"",
                            "Kopieren", mb::kOk | mb::kIconInformation);
        rt.host.SetNormalMousePointer();
        return false;
    }
    VersionedInstall result = files.InstallVersioned(0, sourceName, targetName, sourceDir, targetDir);
    bool installed = true;
    if (result.bits == 0 || (result.bits & vif::kSourceOld) != 0) {
        installed = true;  // put in place, or the installed file is newer and stays
    } else if ((result.bits & (vif::kDifferentLanguage | vif::kMismatch)) != 0) {
        // Language or version mismatch: install anyway. A temporary file of the first call is
        // taken over by the second.
        result = files.InstallVersioned(vif::kForceInstall, sourceName, targetName, sourceDir, targetDir);
    } else if ((result.bits & vif::kFileInUse) != 0) {
        rt.Message(targetName + " ist bereits vorhanden und aktiv und kann daher nicht aktualisiert werden.", "",
                   mb::kOk);
    } else {
        rt.Message(targetName + " konnte nicht installiert werden.", "", mb::kOk);
        installed = false;
    }
    if ((result.bits & vif::kTempFile) != 0 && !result.tempName.empty()) {
        // The installer leaves its temporary copy in the destination directory and names it
        // without a directory.
        const bool hasDirectory = result.tempName.find_first_of("\\:") != std::string::npos;
        files.Remove(hasDirectory ? result.tempName : targetDir + result.tempName);
    }
    rt.host.SetNormalMousePointer();
    return installed;
}

// Whether the walk enters the subdirectory `from` (to be copied to `to`): a link it does not
// enter is reported like a file that cannot be copied. False (and `abort`) when the user chose
// Abort.
bool EntersSubdirectory(Runtime& rt, const CopyRun& run, const DirectoryEntry& sub, const std::string& from,
                        const std::string& to, const std::vector<std::string>& walked, bool& abort) {
    if ((sub.attributes & attr::kReparsePoint) == 0) return true;
    for (;;) {
        const std::optional<std::string> reason = WhyLinkNotEntered(rt.host.Files(), run.request.move, from, walked);
        if (!reason) return true;
        if (!rt.values.errorMessages) return false;
        const FailureAnswer answer = AskAfterFailure(rt, from + " => " + to + "\r\n" + *reason, "Fehler beim Kopieren!");
        if (answer == FailureAnswer::Abort) abort = true;
        if (answer != FailureAnswer::Retry) return false;
    }
}

// Copies the matching files of one directory into `targetDir`; with R its subdirectories first,
// into the same names under `targetDir`. `walked` holds the source directories above this one.
// False only when the user chose Abort.
bool CopyDirectoryFiles(Runtime& rt, CopyRun& run, const std::string& sourceDirectory, const std::string& pattern,
                        const std::string& targetDirectory, const std::vector<std::string>& walked) {
    FileSystem& files = rt.host.Files();
    const CopyRequest& request = run.request;
    const std::string sourceDir = EnsureTrailingBackslash(sourceDirectory);
    const std::string targetDir = EnsureTrailingBackslash(targetDirectory);

    if (request.recursive) {
        std::vector<std::string> inner = walked;
        inner.push_back(sourceDir);
        for (const DirectoryEntry& sub : ListSubdirectoryEntries(files, sourceDir)) {
            const std::string from = sourceDir + sub.name;
            bool abort = false;
            if (!EntersSubdirectory(rt, run, sub, from, targetDir + sub.name, inner, abort)) {
                if (abort) return false;
                continue;
            }
            const bool goOn = CopyDirectoryFiles(rt, run, from, pattern, targetDir + sub.name, inner);
            if (!goOn || rt.values.abort) return goOn;
        }
    }

    // The list is complete before the first copy, so files that land in the source directory
    // (a copy into itself under another name) are not copied again.
    const std::vector<DirectoryEntry> list = FilesToCopy(files, request, sourceDir, pattern);

    // The destination is created even when nothing matched, so R rebuilds the whole tree.
    if (!IsExistingDirectory(files, targetDir)) {
        for (;;) {
            FileError error;
            if (CreateDirectoryPath(rt, targetDir, &error)) break;
            if (!rt.values.errorMessages) return true;
            const FailureAnswer answer = AskAfterFailure(rt, targetDir + "\r\n" + error.text,
                                                  "Fehler beim Anlegen des Verzeichnisses!");
            if (answer == FailureAnswer::Abort) return false;
            if (answer == FailureAnswer::Ignore) break;
        }
    }

    for (const DirectoryEntry& entry : list) {
        const std::string sourcePath = sourceDir + entry.name;
        for (;;) {
            const std::string targetName = CopyTargetName(entry.name, request.targetName);
            const std::string targetPath = targetDir + targetName;
            if (request.skipExisting && PathExists(rt, targetPath)) break;
            if (request.showTarget) rt.host.SetStatusLine(targetPath);

            bool copied = false;
            std::string failure;
            if (const std::optional<std::string> refusal = WhyNotCopied(files, run, sourcePath, targetPath)) {
                failure = *refusal;
            } else if (!entry.name.empty() && entry.name.back() == '_' && !request.targetName.empty()) {
                copied = InstallVersionedFile(rt, sourceDir, targetDir, entry.name, targetName);
            } else {
                copied = CopyOver(files, sourcePath, targetPath, targetDir, failure);
            }
            if (copied) {
                // Follow-up steps whose failure changes nothing about the copy: not reported.
                files.SetAttributes(targetPath, entry.attributes & kCopiedAttributes);
                if (request.archiveOnly) files.SetAttributes(sourcePath, entry.attributes & kCopiedAttributes & ~attr::kArchive);
                if (request.move) {
                    run.moved.insert(UpperCase(targetPath));
                    files.SetAttributes(sourcePath, 0);
                    files.Remove(sourcePath);
                }
                break;
            }
            if (!rt.values.errorMessages) break;
            const FailureAnswer answer =
                AskAfterFailure(rt, sourcePath + " => " + targetPath + "\r\n" + failure, "Fehler beim Kopieren!");
            if (answer == FailureAnswer::Abort) return false;
            if (answer == FailureAnswer::Ignore) break;
        }
        // Let the status window's cancel button and the script's events act between files.
        PumpNow(rt);
        if (rt.values.abort) break;
    }
    return true;
}

CopyRequest ReadCopyOptions(Runtime& rt, const std::string& options) {
    CopyRequest request;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'D': {
            double serial = 0;
            if (ReadDate(option.value, rt.locale, serial)) {
                request.changedSince = serial;
            } else {
                request.changedSince.reset();
            }
            break;
        }
        case 'A': request.archiveOnly = true; break;
        case 'H': request.withHidden = true; break;
        case 'S': request.skipExisting = true; break;
        case 'M': request.move = true; break;
        case 'R': request.recursive = true; break;
        case 'U': request.showTarget = true; break;
        case 'T': {
            StatusDisplay display;
            display.mainText = option.value;
            rt.host.ShowStatusWindow(display);
            break;
        }
        case 'P': {
            StatusDisplay display;
            display.percent = static_cast<int>(std::clamp(LeadingNumber(option.value), -1e9, 1e9));
            rt.host.ShowStatusWindow(display);
            break;
        }
        default: break;
        }
    }
    return request;
}

Flow CopyFilesCommand(CommandContext& ctx) {
    CopyFiles(ctx.rt, ctx.text);
    return Flow::Next;
}

} // namespace

CopyDestination SplitCopyDestination(const std::string& destination) {
    CopyDestination out;
    if (destination.find('.') != std::string::npos) {
        DirectoryAndName parts = SplitDirectoryAndName(destination);
        out.directory = std::move(parts.directory);
        out.targetName = std::move(parts.name);
    } else {
        out.directory = destination;
    }
    out.directory = EnsureTrailingBackslash(out.directory);
    return out;
}

bool IsFixedTargetName(const std::string& targetName) {
    return !targetName.empty() && !(targetName.size() >= 2 && targetName[0] == '*' && targetName[1] == '.');
}

std::string CopyTargetName(const std::string& fileName, const std::string& targetName) {
    if (targetName.empty()) return fileName;
    if (IsFixedTargetName(targetName)) return targetName;
    const size_t dot = fileName.find('.');
    const std::string stem = dot == std::string::npos ? fileName + "." : fileName.substr(0, dot + 1);
    return stem + targetName.substr(2);
}

CopySource ResolveCopySource(Runtime& rt, const std::string& entry, const std::string& previousDirectory) {
    const size_t cut = entry.rfind('\\');
    if (cut == std::string::npos) return {previousDirectory, entry};
    CopySource source{entry.substr(0, cut + 1), entry.substr(cut + 1)};
    if (!source.pattern.empty() && !HasWildcard(source.pattern) && IsExistingDirectory(rt.host.Files(), entry)) {
        return {entry + "\\", ""};
    }
    return source;
}

void CopyFiles(Runtime& rt, const std::string& parameters) {
    std::string sourceList = parameters;
    std::string destination = SplitAtSeparator(sourceList, "|");
    const std::string options = TakeOptions(destination);
    CopyRun run;
    run.request = ReadCopyOptions(rt, options);
    const CopyDestination target = SplitCopyDestination(destination);
    run.request.destination = target.directory;
    run.request.targetName = target.targetName;

    std::vector<CopySource> sources;
    std::string directory = EnsureTrailingBackslash(rt.host.Files().CurrentDirectory());
    for (size_t from = 0;;) {
        const size_t end = sourceList.find(';', from);
        const std::string entry =
            Trim(sourceList.substr(from, end == std::string::npos ? std::string::npos : end - from));
        sources.push_back(ResolveCopySource(rt, entry, directory));
        directory = sources.back().directory;
        if (end == std::string::npos) break;
        from = end + 1;
    }

    // A fixed name for several files would make each copy replace the one before and, when
    // moving, lose every source but the last: refused before anything is copied.
    if (IsFixedTargetName(run.request.targetName) && !FixedNameFits(rt.host.Files(), run.request, sources)) {
        rt.host.SetNormalMousePointer();
        rt.host.ShowMessage("Quell- und Zielname passen nicht zusammen!", "Fehler beim Kopierbefehl!",
                            mb::kOk | mb::kIconStop);
        rt.values.abort = true;
        return;
    }

    for (const CopySource& source : sources) {
        if (!CopyDirectoryFiles(rt, run, source.directory, source.pattern, run.request.destination, {}) ||
            rt.values.abort) {
            break;
        }
    }
    rt.host.SetNormalMousePointer();
}

void RegisterCopyCommands(CommandTable& table) { table.Register(12, &CopyFilesCommand); }

} // namespace nudge
