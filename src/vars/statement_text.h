// The statement text of the interpreter: references expanded and line-break marks made line
// breaks, except for command 22, whose handler reads its text as written. Statements that run
// again run on their prepared form (prepared_statement.h).
#pragma once

#include <string>

#include "core/statement_text.h"

namespace nudge {

class ExpandedStatementText : public StatementText {
public:
    bool Prepare(Runtime& rt, const Statement& st, std::string& text) override;
};

} // namespace nudge
