// The one dispatch of the interpreter: command code -> handler. Each subsystem registers its
// handlers; codes without a handler do nothing when executed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/statement.h"

namespace nudge {

class Runtime;

// The state of one invocation of ExecuteStatements.
struct ExecutionFrame {
    int current = 0;         // statement being executed; a jump sets it to target - 1
    int last = 0;            // statement count - 1 at entry
    int16_t& mode;           // shared with the caller: commands 44 and 45 change it
    int optionPosition = 0;  // walked by NextOption in commands 5, 33 and 41
    float loopEnd = 0;       // end value of the loop commands, kept from one loop start to the next
    std::string messageCaption;  // caption of this run's previous message box
    int16_t statusPercent = 0;   // the last percentage command 41 set in this run
};

// What a handler tells the loop when it returns.
enum class Flow {
    Next,     // go on with the next statement
    Stop,     // the run stops
    Suspend,  // the run waits; ExecuteStatements returns at once
    Repeat,   // execute the same statement again
};

struct CommandContext {
    Runtime& rt;
    ExecutionFrame& frame;
    std::string& text;  // parameter text as the runtime's StatementText made it; the handler may change it
    CommandCode code;
    // The statement being executed, for handlers that use its prepared form (`text` is then
    // what the statement text made of it); null when a handler is called for a text of its own.
    const Statement* statement = nullptr;
};

using CommandHandler = Flow (*)(CommandContext&);

class CommandTable {
public:
    static constexpr CommandCode kHighestCode = 56;

    CommandTable();
    void Register(CommandCode code, CommandHandler handler);
    // The handler of a code; codes outside 1..56 and codes without one do nothing.
    CommandHandler Find(CommandCode code) const;

private:
    std::array<CommandHandler, kHighestCode + 1> handlers_{};
};

} // namespace nudge
