#include "vars/statement_text.h"

#include "core/runtime.h"
#include "vars/prepared_statement.h"

namespace nudge {

// A text that would grow beyond the longest value fails like a failing step: the command does
// not run.
bool ExpandedStatementText::Prepare(Runtime& rt, const Statement& st, std::string& text) {
    try {
        PrepareStatementText(rt, st, text);
        return true;
    } catch (const ScriptError& e) {
        rt.errorPending = true;
        rt.errorText = e.what;
        return false;
    }
}

} // namespace nudge
