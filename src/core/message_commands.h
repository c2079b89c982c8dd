// The message box command and the common error message of the file, registry, program and
// device commands.
#pragma once

#include <cstdint>
#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

struct MessageOptions {
    unsigned icon = 0;     // 0, or the platform's stop, question, exclamation, information icon
    unsigned buttons = 1;  // bits 0-2: the platform's button set; bit 3: Cancel keeps the program
    static constexpr unsigned kCancelKeepsProgram = 8;
};

// Cuts the message's options off the text (behind its first "|") and reads them; the caption
// changes only when an option sets it.
MessageOptions ParseMessageOptions(std::string& text, std::string& caption);

// "Fehler " + heading, the text and the pending error's description, with Abort, Retry and
// Ignore; silent while error messages are switched off, and for mode -1 when no error is
// pending. Abort ends the program.
bool ShowErrorMessage(Runtime& rt, const std::string& text, const std::string& heading, int16_t mode);

// The answer to the failure message of a step that can be tried again.
enum class FailureAnswer { Abort, Retry, Ignore };
// The text under `caption` with the error icon and Abort, Retry and Ignore, for a command that
// works through many entries: Abort sets the run's abort flag (the command ends and the script
// stops after it), Retry tries the entry again, Ignore goes on with the next one.
FailureAnswer AskAfterFailure(Runtime& rt, const std::string& text, const std::string& caption);

namespace input_flags {
inline constexpr uint16_t kReportCancel = 1;  // a cancel gives kInputCancelled
inline constexpr uint16_t kAcceptEmpty = 2;   // an empty entry replaces the value
inline constexpr uint16_t kHidden = 16;       // the entry shows "*" for every character
} // namespace input_flags

// The value an input reports for a cancel; typing it counts as a cancel too.
inline constexpr const char* kInputCancelled = "~~";

// Asks for a line of text in the input window, preset with `value`. Confirmed: `value` becomes
// the entry, except that an empty entry keeps it unless kAcceptEmpty is set. Cancelled: `value`
// becomes kInputCancelled with kReportCancel, and stays as it is without.
void ShowInputBox(Runtime& rt, std::string& value, const std::string& prompt, const std::string& caption,
                  uint16_t flags);

// Commands 3 (message box) and 10 (input box).
void RegisterMessageCommands(CommandTable& table);

} // namespace nudge
