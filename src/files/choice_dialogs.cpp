#include "files/choice_dialogs.h"

#include <cmath>

#include "core/input_access.h"
#include "core/runtime.h"
#include "core/text.h"
#include "vars/evaluate.h"
#include "vars/expand_text.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

constexpr const char* kDefaultTitle = "Datei w\xE4hlen";
constexpr double kDefaultFontPoints = 10;
// Start sizes above this count as unset: no font in the dialog's lists comes near it, and the
// size must still fit the font's height in pixels.
constexpr double kLargestFontPoints = 2048;
// What the run's pending error says after a cancelled dialog.
constexpr const char* kCancelledText = "Der Dialog wurde abgebrochen.";

void ReportCancel(Runtime& rt) {
    rt.errorPending = true;
    rt.errorText = kCancelledText;
}

// Command 24: "variable=options". OK stores the chosen file's full path. A cancel with C stores
// the empty text and the script goes on; without C the variable keeps its value and the run
// stops (the loop stops after this command while an error is pending). Any other failure
// leaves the variable and the run goes on.
Flow FileDialogCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string options = ctx.text;
    const std::string name = TakeResultVariable(options);
    FileDialogOptions dialog = ReadFileDialogOptions(rt, options);

    const DefaultPointerScope pointer(rt.host.Input());
    rt.host.SetNormalMousePointer();
    CommonDialogAccess& dialogs = rt.host.CommonDialogs();
    FileDialogAnswer answer = dialogs.AskForFile(dialog.request);
    if (answer.outcome == DialogOutcome::InvalidFileName) {
        // The preset name was refused: once more with an empty name.
        dialog.request.fileName.clear();
        answer = dialogs.AskForFile(dialog.request);
    }

    switch (answer.outcome) {
    case DialogOutcome::Chosen: StoreQuietly(rt, name, std::move(answer.path)); break;
    case DialogOutcome::Cancelled:
        if (dialog.cancelClears) {
            StoreQuietly(rt, name, {});
        } else {
            ReportCancel(rt);
        }
        break;
    default: break;
    }
    return Flow::Next;
}

// Command 49: "variable=title|font name". OK stores the chosen face name in the variable and the
// size in points in Schriftgröße; a cancel keeps both and stops the run.
Flow FontDialogCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string title = ctx.text;
    const std::string name = TakeResultVariable(title);
    FontDialogRequest request;
    request.faceName = SplitAtSeparator(title, "|");
    request.title = title;
    request.tenthsOfPoint = FontStartSize(rt);

    const DefaultPointerScope pointer(rt.host.Input());
    rt.host.SetNormalMousePointer();
    const FontDialogAnswer answer = rt.host.CommonDialogs().AskForFont(request);
    if (answer.outcome == DialogOutcome::Chosen) {
        StoreQuietly(rt, name, answer.faceName);
        try {
            SetVariable(rt, kFontSizeVariable, answer.tenthsOfPoint / 10.0);
        } catch (const ScriptError&) {
        }
    } else if (answer.outcome == DialogOutcome::Cancelled) {
        ReportCancel(rt);
    }
    return Flow::Next;
}

} // namespace

void StoreQuietly(Runtime& rt, std::string_view name, std::string value) {
    try {
        SetVariable(rt, name, std::move(value));
    } catch (const ScriptError&) {
        // the variable keeps its value
    }
}

std::vector<FileType> ParseFileTypes(const std::string& list) {
    std::vector<FileType> types;
    const std::string_view all(list);
    for (size_t start = 0;;) {
        const size_t end = all.find('\\', start);
        const std::string_view entry = all.substr(start, end == std::string_view::npos ? end : end - start);
        FileType type;
        const size_t equals = entry.find('=');
        type.pattern = Trim(equals == std::string_view::npos ? entry : entry.substr(equals + 1));
        type.description = equals == std::string_view::npos ? type.pattern : Trim(entry.substr(0, equals));
        if (type.description.empty()) type.description = type.pattern;
        if (!type.pattern.empty()) types.push_back(std::move(type));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (types.empty()) types.push_back({"Alle Dateien", "*.*"});
    return types;
}

FileDialogOptions ReadFileDialogOptions(Runtime& rt, const std::string& options) {
    FileDialogOptions dialog;
    FileDialogRequest& request = dialog.request;
    request.title = kDefaultTitle;
    request.initialDirectory = rt.host.Files().CurrentDirectory();

    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        std::string value = std::move(option.value);
        try {
            ExpandText(rt, value);
        } catch (const ScriptError&) {
            continue;  // a value that cannot be expanded is passed over
        }
        switch (option.letter) {
        case 'T': request.title = std::move(value); break;
        case 'V':
            if (value.size() <= kLongestPresetFileName) {
                request.fileName = std::move(value);
            } else {
                request.fileName.clear();
            }
            break;
        case 'E': request.types = ParseFileTypes(value); break;
        case 'M': request.mustExist = true; break;
        case 'S': request.save = true; break;
        case 'C': dialog.cancelClears = true; break;
        default: break;
        }
    }
    return dialog;
}

int FontStartSize(Runtime& rt) {
    const std::string text = GetVariable(rt, kFontSizeVariable);
    double points = text.empty() ? kDefaultFontPoints : Evaluate(rt, text);
    if (!(points > 0 && points <= kLargestFontPoints)) points = kDefaultFontPoints;
    const long tenths = std::lround(points * 10);
    return tenths >= 1 ? static_cast<int>(tenths) : static_cast<int>(kDefaultFontPoints * 10);
}

void RegisterChoiceDialogCommands(CommandTable& table) {
    table.Register(24, &FileDialogCommand);
    table.Register(49, &FontDialogCommand);
}

} // namespace nudge
