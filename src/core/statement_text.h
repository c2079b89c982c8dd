// Makes the text a statement's handler receives from the statement as written. The engine
// has no notion of references; the variables layer supplies the one that expands them.
#pragma once

#include <string>

#include "core/statement.h"

namespace nudge {

class Runtime;

class StatementText {
public:
    virtual ~StatementText() = default;
    // Replaces `text` by the text the handler of `st` receives. False when the statement must
    // not run; its failure is then pending (rt.errorPending / rt.errorText set).
    virtual bool Prepare(Runtime& rt, const Statement& st, std::string& text) = 0;
};

} // namespace nudge
