#include "vars/statement_text.h"

#include <string_view>

#include "core/runtime.h"
#include "core/text.h"
#include "vars/expand_text.h"
#include "vars/params.h"

namespace nudge {

// Expands a statement's text and turns its line-break marks into line breaks. A text that would
// grow beyond the longest value fails like a failing step: the command does not run.
bool ExpandedStatementText::Prepare(Runtime& rt, const Statement& st, std::string& text) {
    if (st.code == 22) return true;
    try {
        ExpandText(rt, text);
        const size_t marks = CountOccurrences(text, std::string_view(&kPilcrow, 1));
        if (marks == 0) return true;
        CheckValueLength(rt, text.size() + marks);
        text = ReplaceAll(text, std::string_view(&kPilcrow, 1), kCrLf);
        return true;
    } catch (const ScriptError& e) {
        rt.errorPending = true;
        rt.errorText = e.what;
        return false;
    }
}

} // namespace nudge
