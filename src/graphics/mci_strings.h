// MCI command strings as the video and sound commands send them: commands whose failure the
// user sees, and queries that stay silent.
#pragma once

#include <optional>
#include <string>

#include "core/media_access.h"

namespace nudge {

class Runtime;

// Sends a command string; on failure shows the system's text for the error in a message box
// (OK, stop icon, the application title), when the system has one. True when the device
// accepted it.
bool SendMciCommand(Runtime& rt, const std::string& command);
// Sends a query; the answer text when the device accepted it, nullopt otherwise. Nothing shown.
std::optional<std::string> QueryMci(Runtime& rt, const std::string& command);
// True when the answer begins with "true" (the devices' word for yes).
bool AnswersTrue(const std::optional<std::string>& answer);

} // namespace nudge
