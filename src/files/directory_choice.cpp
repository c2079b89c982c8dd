/*
 * Handles the directory chooser command: it parses the options, builds the host dialog's request
 * and stores the path the user picks. ReadDirectoryChoiceOptions turns option letters into a
 * DirectoryChoiceOptions value. MakeDirectoryRequest fills in the prompt, start directory and
 * drive, plus a callback that validates whatever path the user types. The command handler ties
 * these steps together and resets the current directory to the program's own afterwards.
 */
#include "files/directory_choice.h"

#include "core/end_program.h"
#include "core/input_access.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "files/choice_dialogs.h"
#include "vars/params.h"

namespace nudge {
namespace {

// Command 23: "variable=prompt|start directory|options". OK stores the checked path; a cancel
// with C stores the empty text, without C the program ends at once (no "Programm_Abbruch":
// the user chose to leave). Afterwards the current directory is the program's own one,
// whatever was chosen, so relative paths of the script do not follow the user's browsing.
Flow DirectoryChoiceCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string text = ctx.text;
    const std::string name = TakeResultVariable(text);
    const DirectoryChoiceOptions options = ReadDirectoryChoiceOptions(TakeOptions(text));
    // After this split, `text` holds only the prompt part, which is passed to the request below.
    std::string start = SplitAtSeparator(text, "|");
    if (!start.empty()) start = EnsureTrailingBackslash(start);

    const DefaultPointerScope pointer(rt.host.Input());
    rt.host.SetNormalMousePointer();
    const DirectoryDialogAnswer answer =
        rt.host.CommonDialogs().AskForDirectory(MakeDirectoryRequest(rt, text, start, options));

    FileSystem& files = rt.host.Files();
    // Any other dialog outcome leaves the script variable untouched.
    if (answer.outcome == DialogOutcome::Chosen || answer.outcome == DialogOutcome::Cancelled) {
        std::string result;
        if (answer.outcome == DialogOutcome::Chosen) {
            result = EnsureTrailingBackslash(answer.path);
        } else if (!options.cancelClears) {
            EndProgram(rt, 0);
        }
        StoreQuietly(rt, name, std::move(result));
    }
    files.SetCurrentDirectory(files.ProgramDir());
    return Flow::Next;
}

} // namespace

DirectoryChoiceOptions ReadDirectoryChoiceOptions(const std::string& options) {
    DirectoryChoiceOptions out;
    int position = 0;
    Option option;
    // Letters other than M, N, V and C are ignored; a repeated V keeps its last value.
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'M': out.rule = ExistenceRule::MustExist; break;
        case 'N': out.rule = ExistenceRule::MustNotExist; break;
        case 'V': out.subdirectory = std::move(option.value); break;
        case 'C': out.cancelClears = true; break;
        default: break;
        }
    }
    return out;
}

DirectoryDialogRequest MakeDirectoryRequest(Runtime& rt, const std::string& prompt, const std::string& start,
                                            const DirectoryChoiceOptions& options) {
    FileSystem& files = rt.host.Files();
    DirectoryDialogRequest request;
    request.prompt = prompt;
    request.fallbackDirectory = files.CurrentDirectory();
    request.startDirectory = start.empty() ? request.fallbackDirectory : start;
    const std::string& from = request.startDirectory;
    // "D:\Apps\" yields "D:", while "\\srv\share\" or a relative start has no ':' in second place
    // and falls back to "C:".
    request.drive = from.size() >= 2 && from[1] == ':' ? from.substr(0, 2) : "C:";
    request.subdirectory = options.subdirectory;
    // Drive and rule are captured by value, so the check does not depend on `options` after this
    // call; `files` is captured by reference. An error message is built only for an invalid path.
    request.check = [&files, drive = request.drive, rule = options.rule](const std::string& typed) {
        const PathVerdict verdict = ValidateDirectoryPath(files, typed, drive, rule);
        return DirectoryCheck{verdict.valid, verdict.path, verdict.valid ? std::string() : InvalidPathMessage(verdict)};
    };
    return request;
}

void RegisterDirectoryChoiceCommand(CommandTable& table) { table.Register(23, &DirectoryChoiceCommand); }

} // namespace nudge
