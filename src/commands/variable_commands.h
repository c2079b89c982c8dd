// The commands that write variables without touching the platform: 7 (string function),
// 22 (set a variable) and 55 (variable sets: clear, save, restore, swap).
#pragma once

namespace nudge {

class CommandTable;
struct CommandContext;
enum class Flow;

// Command 22, "name=value|options"; gets the statement's text unexpanded.
Flow SetVariableCommand(CommandContext& ctx);
// Command 7, "name=text|options".
Flow StringFunctionCommand(CommandContext& ctx);
// Command 55, "options".
Flow VariableSetsCommand(CommandContext& ctx);

void RegisterVariableCommands(CommandTable& table);

} // namespace nudge
