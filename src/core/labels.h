// Labels, the call stack and the block and loop scans that the control-flow commands and the
// event dispatcher share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/statement.h"

namespace nudge {

class Runtime;

// The call stack holds at most this many entries.
inline constexpr size_t kMaxCalls = 501;

// The first enabled label (code 19) whose raw text equals the name, ignoring case; spaces
// count. -1 when there is none.
int FindLabel(Runtime& rt, std::string_view name);

// Appends statements to the table (a function of another script for the length of its call)
// and adds their labels to the label index without rebuilding it; labels of the table's own
// statements keep precedence over appended ones of the same name.
void AppendStatements(Runtime& rt, StatementTable added);
// Shrinks the table back to `size` statements and takes the removed statements' labels out of
// the index.
void TruncateStatements(Runtime& rt, size_t size);

// On a full stack: "Stapel-Überlauf!" and the abort flag; nothing is pushed.
void PushCall(Runtime& rt, int statement);
// The top entry, or -1 when the stack is empty.
int PopCall(Runtime& rt);
void ClearCalls(Runtime& rt);

// From statement n, the statement that ends the block n is in (code 18, or with
// stopAtAlternative an alternative 17 of this block). n stays when there is none.
void SkipBlock(const Runtime& rt, int& n, bool stopAtAlternative);
// From statement n, the loop end (code 34) of the innermost loop around it; clears the loop
// re-entry flag. n stays when there is none.
void FindLoopEnd(Runtime& rt, int& n);

} // namespace nudge
