// The message box and the input box (commands 3 and 10).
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
