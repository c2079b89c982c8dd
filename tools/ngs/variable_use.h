// Which variables a script reads but never writes. A reference to a variable that nothing sets
// expands to the empty text, which is almost always a misspelt name. The check looks only at
// what is written literally: names built from references are never reported, and a script
// that hands work to other scripts or script code (command 53) is not checked at all, since
// they can set any variable.
#pragma once

#include <string>
#include <vector>

#include "core/statement.h"

namespace nudge::author {

struct UnwrittenRead {
    int statement;     // the first statement that reads it
    std::string name;  // as written there (Windows-1252)
};

// One entry per variable, in the order of the first reads; disabled statements neither read
// nor write.
std::vector<UnwrittenRead> FindUnwrittenReads(const std::vector<Statement>& statements);

} // namespace nudge::author
