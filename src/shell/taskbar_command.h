// Command 56: "tooltip|E|icon file" shows the program's icon in the taskbar's notification
// area (or changes its tooltip), anything without E removes it. Presses on the icon run the
// labels "Taskleiste_Maustaste...".
#pragma once

#include <cstdint>
#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// The longest tooltip the notification area shows, in characters.
inline constexpr size_t kTaskbarTipLength = 63;

// The label a notification of the icon raises ("Taskleiste_MaustasteLinks_unten" for 513 and
// so on to 518); empty for every other notification.
std::string TaskbarLabelOf(int64_t notification);

// A notification of the icon: its label is deferred (PostDeferred), so it runs after the
// window message that brought it; a later one before it runs replaces it.
void TaskbarNotified(Runtime& rt, int64_t notification);

void RegisterTaskbarCommand(CommandTable& table);
// Program end removes the icon.
void InstallTaskbarEnd(Runtime& rt);

} // namespace nudge
