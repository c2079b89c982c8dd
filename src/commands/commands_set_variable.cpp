// Command 22: set a variable, transforming the value on the way.

#include <string>

#include "commands/variable_commands.h"
#include "core/command_table.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "vars/evaluate.h"
#include "vars/expand_text.h"
#include "vars/params.h"
#include "vars/number_text.h"
#include "vars/prepared_statement.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// The options and the store, shared by the prepared and the general path. `upperName` is the
// trimmed upper-case name with the slot it was last found in, when the name is written
// literally; otherwise null and `name` is the expanded name.
void Assign(Runtime& rt, uint32_t options, const std::string& name, const std::string* upperName,
            VariableSlot* slot, std::string& value) {
    const auto has = [options](char letter) { return HasOptionLetter(options, letter); };
    if (options != 0) {
        if (has('U')) {
            value = UpperCase(value);
        } else if (has('L')) {
            value = LowerCase(value);
        }
        if (has('B')) value = EnsureTrailingBackslash(value);
        if (has('R') && !value.empty() && value.back() == '\\') value.pop_back();
        if (has('A')) {
            std::string current = "[" + name + "]";
            ExpandText(rt, current);
            CheckValueLength(rt, current.size() + value.size());
            value = current + value;
        }
        if (has('P')) value = SplitDirectoryAndName(value).directory;
        if (has('F')) value = SplitDirectoryAndName(value).name;
        if (has('X')) {
            const size_t dot = value.rfind('.');
            if (dot != std::string::npos) value.resize(dot);
        }
        if (has('O')) value = rt.host.OemToAnsi(value);
        if (has('T')) value = Trim(value);
        if (has('C')) WriteDoubleTo(EvaluateValue(rt, value, 0), rt.locale, value);
    }
    if (upperName != nullptr) {
        SetVariableInSlot(rt, *upperName, *slot, value);
    } else {
        SetVariable(rt, name, std::move(value));
    }
}

} // namespace

// The loop hands this command the text as written. The options are taken off first, so they
// are never substituted; the name is expanded, so it may be built from references
// ("Feld[i]=..."); the value is expanded unless the name ends in "$", in which case it is stored
// exactly as written and read back verbatim by a "[Name$]" reference. The "$" test looks at the
// expanded name as written, spaces included: "x$ =..." expands its value.
//
// The options apply in a fixed order, whatever their order in the text, each to the value the
// previous one left. HasOption is case-sensitive and also sees letters inside quoted values.
//
// From its second run on, a statement has a prepared form with the options, name and value
// already taken off the text as written (the loop hands this command that text); on its first
// run, and for a handler called without a statement, they are taken off here.
Flow SetVariableCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    HeldPrepared prepared;
    if (ctx.statement != nullptr && ctx.statement->code == 22) prepared = PreparedOfRunningStatement(*ctx.statement);
    if (prepared && prepared->assignment != nullptr) {
        const PreparedAssignment& assignment = *prepared->assignment;
        Reusable<std::string>::Lease nameBuffer(assignment.nameBuffer);
        Reusable<std::string>::Lease valueBuffer(assignment.valueBuffer);
        const std::string* upperName = nullptr;
        if (assignment.name.IsLiteral()) {
            upperName = &assignment.upperName;
        } else {
            assignment.name.ExpandInto(rt, *nameBuffer);
        }
        const std::string& name = upperName != nullptr ? assignment.name.Marked() : *nameBuffer;
        std::string& value = *valueBuffer;
        if (name.empty() || name.back() != '$') {
            bool marks = true;
            assignment.value.ExpandInto(rt, value, &marks);
            if (marks) ReplaceLineBreakMarks(rt, value);
        } else {
            value = assignment.writtenValue;
        }
        Assign(rt, assignment.optionLetters, name, upperName, &assignment.slot, value);
        return Flow::Next;
    }

    std::string value = ctx.text;
    const std::string options = TakeOptions(value);
    std::string name = TakeResultVariable(value);
    ExpandText(rt, name);
    if (name.empty() || name.back() != '$') {
        ExpandText(rt, value);
        ReplaceLineBreakMarks(rt, value);
    }
    Assign(rt, OptionLetters(options), name, nullptr, nullptr, value);
    return Flow::Next;
}

} // namespace nudge
