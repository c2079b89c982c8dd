// The statement text of the interpreter: references expanded and line-break marks made line
// breaks, except for command 22, whose handler reads its text as written.
#pragma once

#include <string>

#include "core/statement_text.h"

namespace nudge {

class ExpandedStatementText : public StatementText {
public:
    bool Prepare(Runtime& rt, const Statement& st, std::string& text) override;
};

} // namespace nudge
