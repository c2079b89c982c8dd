// What the text-file commands (8 and 47) share: their failure, which ends the command and is
// shown through the common error message, and the reading of their numeric options.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_system.h"

namespace nudge {

class Runtime;

// A failing step of a text-file command; `description` is shown under the failure text.
struct TextFileFailure {
    std::string description;
};

[[noreturn]] void FailTextCommand(std::string description);
// Fails with the description of the file system's last failed call.
[[noreturn]] void FailWithPlatformError(FileSystem& files);
// "Fehlschlag" with `heading` and the description, through the common error message.
void ShowFailure(Runtime& rt, const std::string& description, const char* heading);
// An option value evaluated and rounded; a value that does not fit fails with "Überlauf".
int16_t OptionInt16(Runtime& rt, const std::string& value);
int32_t OptionInt32(Runtime& rt, const std::string& value);
// The file or a directory on its way does not exist.
bool IsMissing(const FileError& error);

} // namespace nudge
