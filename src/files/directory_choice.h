// Command 23: the user chooses a directory (typically an installation's target) in the
// runtime's directory chooser; the path, with a trailing "\", goes into a script variable.
#pragma once

#include <string>

#include "core/command_table.h"
#include "core/common_dialog_access.h"
#include "files/path_validation.h"

namespace nudge {

class Runtime;

struct DirectoryChoiceOptions {
    ExistenceRule rule = ExistenceRule::Any;  // M and N; the later one wins
    std::string subdirectory;                 // V
    bool cancelClears = false;                // C: cancelling gives the empty text
};

DirectoryChoiceOptions ReadDirectoryChoiceOptions(const std::string& options);

// The dialog's request for a prompt and a start directory: an empty start directory is the
// current one; the drive list starts at its drive, or at C: when it names none.
DirectoryDialogRequest MakeDirectoryRequest(Runtime& rt, const std::string& prompt, const std::string& start,
                                            const DirectoryChoiceOptions& options);

void RegisterDirectoryChoiceCommand(CommandTable& table);

} // namespace nudge
