// Command 55: variable sets. Clears, saves and restores the whole variable table, keeping chosen
// variables, and swaps the values of two variables. Also registers the commands of this folder.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/variable_commands.h"
#include "core/command_table.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/variable_table.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

enum class Operation { None, Clear, Save, Restore };

constexpr size_t kMaxKeptNames = 99;

struct KeptVariable {
    std::string name;
    std::string value;
};

// The names of a comma-separated list with their current values. The list ends at the 99th name
// or at the first name that is empty once trimmed.
std::vector<KeptVariable> NoteKeptVariables(Runtime& rt, const std::string& list) {
    std::vector<KeptVariable> kept;
    size_t start = 0;
    while (kept.size() < kMaxKeptNames && start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name = Trim(std::string_view(list).substr(start, end - start));
        if (name.empty()) break;
        std::string value = GetVariable(rt, name);
        kept.push_back({std::move(name), std::move(value)});
        start = end + 1;
    }
    return kept;
}

void RunOperation(Runtime& rt, Operation operation, const std::string& keptList) {
    if (operation == Operation::None) return;
    // Restoring from an empty slot changes nothing, kept names included.
    if (operation == Operation::Restore && rt.savedVariables.empty()) return;

    const std::vector<KeptVariable> kept = NoteKeptVariables(rt, keptList);
    switch (operation) {
    case Operation::Clear:
        rt.variables.Clear();
        break;
    case Operation::Save:
        rt.savedVariables = rt.variables.Rows();
        rt.variables.Clear();
        break;
    case Operation::Restore:
        rt.variables.Assign(std::move(rt.savedVariables));
        rt.savedVariables.clear();
        break;
    case Operation::None:
        break;
    }
    for (const KeptVariable& variable : kept) SetVariable(rt, variable.name, variable.value);
}

} // namespace

// L, S and W make an operation pending; an A behind it runs it at once with A's list of kept
// names, and an A with nothing pending is ignored. Whatever is still pending at the end runs
// without kept names. A swap (T with Q and Z, the last Q and Z written) comes after that.
Flow VariableSetsCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    Operation pending = Operation::None;
    bool swap = false;
    std::string first;
    std::string second;

    int walk = 0;
    Option option;
    while (NextOption(ctx.text, walk, option)) {
        switch (option.letter) {
        case 'L': pending = Operation::Clear; break;
        case 'S': pending = Operation::Save; break;
        case 'W': pending = Operation::Restore; break;
        case 'A':
            RunOperation(rt, pending, option.value);
            pending = Operation::None;
            break;
        case 'T': swap = true; break;
        case 'Q': first = option.value; break;
        case 'Z': second = option.value; break;
        default: break;
        }
    }
    RunOperation(rt, pending, std::string());

    if (swap && !first.empty() && !second.empty()) {
        std::string firstValue = GetVariable(rt, first);
        std::string secondValue = GetVariable(rt, second);
        SetVariable(rt, first, std::move(secondValue));
        SetVariable(rt, second, std::move(firstValue));
    }
    return Flow::Next;
}

void RegisterVariableCommands(CommandTable& table) {
    table.Register(7, &StringFunctionCommand);
    table.Register(22, &SetVariableCommand);
    table.Register(55, &VariableSetsCommand);
}

} // namespace nudge
