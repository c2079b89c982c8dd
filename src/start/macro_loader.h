// Reading a macro script (a script file whose functions command 53 calls) into the macro table.
#pragma once

#include <string>

namespace nudge {

class Runtime;

// Appends the file's statements to the macro table as one block: only lines that begin with a
// digit are statements (header lines and disabled statements are passed over), comments and
// empty statements are dropped, a "Zurück" closes the block unless its last statement is one,
// and an end marker (code -1) follows. Reading stops at the first empty line, at the end of the
// file, or when the table reaches its highest number. Failures are told in a message box.
void LoadMacroScript(Runtime& rt, const std::string& fileName);

} // namespace nudge
