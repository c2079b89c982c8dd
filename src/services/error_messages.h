// The common error messages of the file, registry, program and device commands.
#pragma once

#include <cstdint>
#include <string>

namespace nudge {

class Runtime;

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

} // namespace nudge
