// Command 53: calls a function that is not part of the running script, either a function of a
// macro script (another script file, copied into the statement table for the call) or code in
// a script language run by the platform's engines.
#pragma once

#include <string>

namespace nudge {

class CommandTable;
class Runtime;

// The type letter of a call: the language letter when it is exactly "V" or "J"; otherwise the
// first character of the file name's extension (the part behind the last "." of its last path
// element); otherwise "N".
char ScriptTypeLetter(const std::string& fileName, const std::string& languageLetter);

// The parameter text "function|file|code|language" of command 53, at the caller's statement.
void CallScriptFunction(Runtime& rt, const std::string& text, int caller);

// Copies the macro statements first..last behind the statement table, runs the label `name`
// (the running script's own label of that name first) as a macro run, and puts the table back
// exactly as it was.
void RunMacroFunction(Runtime& rt, const std::string& name, int first, int last, int caller);

// Reading a macro script into the macro table is the loader's work; start-up installs it.
using MacroScriptLoader = void (*)(Runtime& rt, const std::string& fileName);
void InstallMacroScriptLoader(Runtime& rt, MacroScriptLoader loader);

void RegisterScriptCallCommand(CommandTable& table);

} // namespace nudge
