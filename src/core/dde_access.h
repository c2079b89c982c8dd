// DDE in both directions. As a server, other programs connect to the runtime, send execute
// commands, poke text into its item and request the item; as a client, the runtime talks to
// other programs' servers (the DDE client command, the Program Manager). The platform carries
// the conversations; the rules of what each transaction does to the run live above the engine
// and reach the platform through these narrow interfaces. Texts are Windows-1252.
#pragma once

#include <memory>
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

// The item L_DDE as the runtime holds it: its text (what a client of our server reads, and
// where the client command puts requested data), and the guard that is set while the runtime
// itself writes it, so that its own writes are not taken for a poke. While the client command
// holds the guard, transactions that reach our server wait and run after it.
struct DdeCell {
    std::string text;
    bool guard = false;
};

// How a client transaction ended.
enum class DdeOutcome {
    Done,
    Refused,   // the server answered that it did not carry the transaction out
    TimedOut,  // no answer within the time given
};

// A client conversation with a server, open while the object lives; destroying it ends the
// conversation.
class DdeConversation {
public:
    virtual ~DdeConversation() = default;
    // The command goes as UTF-16 text.
    virtual DdeOutcome Execute(const std::string& command, int timeoutMs) = 0;
    // The item's data as CF_TEXT (Windows-1252) up to their first NUL.
    virtual DdeOutcome Request(const std::string& item, int timeoutMs, std::string& data) = 0;
    // The text goes as CF_TEXT (Windows-1252).
    virtual DdeOutcome Poke(const std::string& item, const std::string& text, int timeoutMs) = 0;
};

class DdeAccess {
public:
    virtual ~DdeAccess() = default;
    // The rules the server answers with. The server is registered under the runtime's own name
    // when the hidden form loads and lives until the process ends.
    virtual void Serve(DdeServerRules& rules) = 0;
    // Opens a client conversation on the topic with the service's server; an empty service is
    // any server that offers the topic. Null when none answered (or a name cannot be made into
    // a string handle, or the only answer came from this process's own server, which cannot
    // carry out a transaction while the runtime waits for it).
    virtual std::unique_ptr<DdeConversation> Connect(const std::string& service, const std::string& topic) = 0;
};

} // namespace nudge
