// A statement's prepared form: its text taken apart for the expansion and, for the assignment
// (command 22, which takes its options and name off the text as written), those parts already
// taken. Made when the statement runs a second time and remade whenever its code or text
// changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/reusable.h"
#include "core/statement.h"
#include "vars/params.h"
#include "vars/prepared_text.h"
#include "vars/variables.h"

namespace nudge {

class Runtime;

// Command 22: "name=value|options" as written, taken apart.
struct PreparedAssignment {
    uint32_t optionLetters = 0;  // see OptionLetters
    PreparedText name;           // untrimmed, as written
    std::string upperName;       // trimmed and upper case, when the name holds no reference
    mutable VariableSlot slot;   // for upperName
    PreparedText value;
    std::string writtenValue;    // the value as written, stored when the name ends in "$"
    Reusable<std::string> nameBuffer;
    Reusable<std::string> valueBuffer;
};

// The counter a loop start's Z option names: its value without one leading "[" and one
// trailing "]".
std::string LoopCounterName(std::string_view value);

// Command 33 without references: "condition|options" cut, the options walked.
struct PreparedLoopStart {
    std::string condition;
    std::vector<Option> options;
    std::string counterName;  // the counter named by Z, upper case, as AddToVariable looks it up
    mutable VariableSlot counterSlot;
};

struct PreparedStatement final : PreparedForm {
    CommandCode code = 0;
    std::string source;  // the text it was made from

    // Every command but 22: the whole text; when it holds no reference, the text its handler
    // receives is HandlerText().
    PreparedText text;
    std::string lineBreaksReplaced;  // a literal text with "¶" marks: them replaced
    const std::string& HandlerText() const {
        return lineBreaksReplaced.empty() ? text.Marked() : lineBreaksReplaced;
    }

    // Only the commands that use them have these parts.
    std::unique_ptr<PreparedAssignment> assignment;  // 22
    std::unique_ptr<PreparedLoopStart> loopStart;    // 33 without references
};

// A prepared statement held by whoever uses it: a handler run that a name lookup lets in
// (window messages) may replace the statement meanwhile, and the form must outlive that.
class HeldPrepared {
public:
    HeldPrepared() = default;
    explicit HeldPrepared(PreparedFormRef ref) : ref_(std::move(ref)) {}
    const PreparedStatement* get() const { return static_cast<const PreparedStatement*>(ref_.get()); }
    const PreparedStatement* operator->() const { return get(); }
    const PreparedStatement& operator*() const { return *get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }

private:
    PreparedFormRef ref_;
};

// The prepared form of the statement, made (or remade) when it is missing or stale.
HeldPrepared PreparedFor(const Statement& st);

// The prepared form that PrepareStatementText made sure of, for the handler of the statement
// it prepared: no check again. Empty when the statement has none (it runs for the first time).
HeldPrepared PreparedOfRunningStatement(const Statement& st);

// The text the handler of `st` receives: its text expanded, "¶" marks turned into line breaks.
// Command 22 receives its text as written. Fails (ScriptError) as ExpandText does. The first
// run of a statement takes the general way; from its second run on it runs prepared.
void PrepareStatementText(Runtime& rt, const Statement& st, std::string& text);

} // namespace nudge
