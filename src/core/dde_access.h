// The runtime's own DDE server: other programs connect to it, send execute commands, poke text
// into its item and request the item. The platform carries the conversations; the rules of what
// each transaction does to the run live above the engine and reach the platform through this
// narrow pair of interfaces. Texts are Windows-1252.
#pragma once

#include <string>

namespace nudge {

// What the server does with each transaction. The platform calls these on the user-interface
// thread, never from inside its DDE callback, one at a time and in the order the transactions
// arrived.
class DdeServerRules {
public:
    virtual ~DdeServerRules() = default;
    // The topic now (DDENAME), offered to clients that name none.
    virtual std::string Topic() = 0;
    // Whether a client asking for this topic is answered (compared at each connect).
    virtual bool AcceptsTopic(const std::string& topic) = 0;
    virtual void Execute(const std::string& command) = 0;
    // An execute that ends the program: the client gets its acknowledgement before it runs.
    virtual bool EndsProgram(const std::string& command) = 0;
    // While a handler runs, transactions wait, so that each runs with its own text.
    virtual bool Busy() = 0;
    // A client wrote the text into the server's item.
    virtual void Poke(const std::string& text) = 0;
    // What a client reading the item gets.
    virtual std::string Request() = 0;
    // A conversation on the topic ended.
    virtual void ConversationEnded() = 0;
};

// The item the server answers requests and pokes on.
inline constexpr const char* kDdeItem = "L_DDE";

class DdeAccess {
public:
    virtual ~DdeAccess() = default;
    // The rules the server answers with. The server is registered under the runtime's own name
    // when the hidden form loads and lives until the process ends.
    virtual void Serve(DdeServerRules& rules) = 0;
};

} // namespace nudge
