// Program Manager groups and Start-menu entries over the shell's DDE service "PROGMAN" (topic
// "PROGMAN"): command 43 creates, shows and removes groups and adds, replaces and removes
// entries; command 42 asks the user in which group an application's entry shall go.
#pragma once

#include <string>
#include <vector>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// A text as it goes into a Program Manager command: one that holds "," "(" ")" "[" or "]" and
// no '"' is put in double quotes, so that the shell does not take those for its own syntax.
std::string ProgmanText(const std::string& text);

// The execute strings.
std::string CreateGroupCommand(const std::string& group, const std::string& groupFile);
std::string ShowGroupCommand(const std::string& group, int how);  // 1 normally, 2 minimised
std::string DeleteGroupCommand(const std::string& group);
std::string ReplaceItemCommand(const std::string& item);
std::string AddItemCommand(const std::string& commandLine, const std::string& item);

// The group names of a group list: every piece followed by CR LF; empty pieces and a last
// piece without CR LF are left out.
std::vector<std::string> GroupNames(const std::string& list);

// Opens the Program Manager link (L_PMDDE): up to 20 attempts with one pump of the window
// messages after each failed one, then ten pumps and the 10 s timeout. False, with the failure
// pending, when none answered.
bool OpenProgmanLink(Runtime& rt);
// One conversation for one execute string; failures stay pending, nothing is shown.
void ExecuteProgmanCommand(Runtime& rt, const std::string& command);

void RegisterProgmanCommands(CommandTable& table);

} // namespace nudge
