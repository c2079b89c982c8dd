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
#include "vars/variables.h"

namespace nudge {

// The loop hands this command the text as written. The options are taken off first, so they
// are never substituted; the name is expanded, so it may be built from references
// ("Feld[i]=..."); the value is expanded unless the name ends in "$", in which case it is stored
// exactly as written and read back verbatim by a "[Name$]" reference. The "$" test looks at the
// expanded name as written, spaces included: "x$ =..." expands its value.
//
// The options apply in a fixed order, whatever their order in the text, each to the value the
// previous one left. HasOption is case-sensitive and also sees letters inside quoted values.
Flow SetVariableCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string value = ctx.text;
    const std::string options = TakeOptions(value);
    std::string name = TakeResultVariable(value);
    ExpandText(rt, name);

    if (name.empty() || name.back() != '$') {
        ExpandText(rt, value);
        const std::string_view mark(&kPilcrow, 1);
        if (const size_t marks = CountOccurrences(value, mark); marks > 0) {
            CheckValueLength(rt, value.size() + marks);
            value = ReplaceAll(value, mark, kCrLf);
        }
    }

    const auto has = [&options](char letter) { return HasOption(options, letter); };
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

    if (has('C')) {
        SetVariable(rt, name, EvaluateValue(rt, value, 0));
    } else {
        SetVariable(rt, name, std::move(value));
    }
    return Flow::Next;
}

} // namespace nudge
