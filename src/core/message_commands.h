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

// Command 3.
void RegisterMessageCommands(CommandTable& table);

} // namespace nudge
