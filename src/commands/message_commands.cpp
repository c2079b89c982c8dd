/*
 * Implements the message box and input box commands and their option parsing. MessageBoxCommand
 * passes its text through ParseMessageOptions, which cuts off the options behind the first "|" and
 * may change the frame's caption; it then shows the box and stores the answer in lastAnswer.
 * InputBoxCommand splits the text into result name, prompt, preset value and options, and relies
 * on ShowInputBox to turn a cancel into kInputCancelled.
 */
#include "commands/message_commands.h"

#include "core/end_program.h"
#include "core/runtime.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// Command 3: a message box; Cancel ends the program unless the options say otherwise.
Flow MessageBoxCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string message = ctx.text;
    const MessageOptions options = ParseMessageOptions(message, ctx.frame.messageCaption);
    rt.host.SetNormalMousePointer();
    // Only bits 0-2 reach the platform, and bit 3 is read here. For example, options "3-" give
    // buttons 11: button set 3, and Cancel keeps the program. A digit after "-" overwrites it.
    const int answer = rt.Message(message, ctx.frame.messageCaption, (options.buttons & 7) | options.icon);
    if (answer == mb::kAnswerCancel && (options.buttons & MessageOptions::kCancelKeepsProgram) == 0) {
        EndProgram(rt, 0);
    }
    rt.values.lastAnswer = static_cast<int16_t>(answer);
    return Flow::Next;
}

// Command 10: "Variable=Prompt|Default|Options"; the entry goes into the variable. Cancel
// ends the program, or with option N stores an empty text.
Flow InputBoxCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string rest = ctx.text;
    // The name comes off first; what stays in rest is the prompt, and value holds the preset
    // behind the first "|" with its options cut off.
    const std::string name = TakeResultVariable(rest);
    std::string value = SplitAtSeparator(rest, "|");
    const std::string options = TakeOptions(value);
    // Cancel is always reported; kAcceptEmpty is not set, so an empty entry keeps the preset.
    uint16_t flags = input_flags::kReportCancel;
    if (HasOption(options, 'P')) flags |= input_flags::kHidden;
    rt.host.SetNormalMousePointer();
    ShowInputBox(rt, value, rest, "Eingabe", flags);
    if (value == kInputCancelled) {
        if (!HasOption(options, 'N')) EndProgram(rt, 0);
        value.clear();
    }
    SetVariable(rt, name, std::move(value));
    return Flow::Next;
}

} // namespace

void ShowInputBox(Runtime& rt, std::string& value, const std::string& prompt, const std::string& caption,
                  uint16_t flags) {
    const std::optional<std::string> entry =
        rt.host.AskForText(prompt, value, caption, (flags & input_flags::kHidden) != 0);
    if (!entry) {
        if ((flags & input_flags::kReportCancel) != 0) value = kInputCancelled;
        return;
    }
    if (!entry->empty() || (flags & input_flags::kAcceptEmpty) != 0) value = *entry;
}

MessageOptions ParseMessageOptions(std::string& text, std::string& caption) {
    const std::string optionText = SplitAtSeparator(text, "|");
    MessageOptions options;
    int position = 0;
    Option option;
    while (NextOption(optionText, position, option)) {
        switch (option.letter) {
        // Each icon option also replaces the caption, so the last icon option wins unless a later
        // T sets the caption.
        case 'F': options.icon = mb::kIconQuestion; caption = "Frage"; break;
        case 'A': options.icon = mb::kIconExclamation; caption = "Achtung!"; break;
        case 'I': options.icon = mb::kIconInformation; caption = "Info"; break;
        case 'S': options.icon = mb::kIconStop; caption = "Stopp!"; break;
        case 'N': options.buttons = 0; break;
        case '-': options.buttons |= MessageOptions::kCancelKeepsProgram; break;
        case '0': case '1': case '2': case '3': case '4': case '5':
            options.buttons = static_cast<unsigned>(option.letter - '0');
            break;
        // Position is where NextOption stopped after T, so the rest of optionText becomes the
        // caption and no later option is read. A position of -1 or at the end gives an empty
        // caption.
        case 'T':
            // The rest of the options is the caption (behind a quoted value, when T has one).
            caption = position >= 0 && static_cast<size_t>(position) < optionText.size() ? optionText.substr(position)
                                                                                         : std::string();
            return options;
        default: break;
        }
    }
    return options;
}

void RegisterMessageCommands(CommandTable& table) {
    table.Register(3, &MessageBoxCommand);
    table.Register(10, &InputBoxCommand);
}

} // namespace nudge
