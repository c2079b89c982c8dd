// The rules of the runtime's own DDE server: the execute keywords, pokes into the item L_DDE,
// requests of it, the end of a conversation, and the settable names DDE and DDENAME. The
// conversations themselves are the platform's (Host::Dde()).
#pragma once

#include <string>

#include "core/dde_access.h"

namespace nudge {

class Runtime;
class SettableNameTable;

// An execute command: it becomes the last DDE command text, then the keyword before its first
// space (any case) decides: "BEENDEN" ends the program with announcement, "VARIABLE" puts the
// expansion of "[" + rest + "]" into the item, "AUFRUF" raises the label named by the rest
// (trimmed); anything else raises "DDE_Befehl". Every event is queued behind a running handler.
void DdeExecute(Runtime& rt, const std::string& command);
// Whether the execute command's keyword is "BEENDEN".
bool DdeEndsProgram(const std::string& command);
// A poke into the item: the text becomes the last DDE command text, the item is emptied and
// "DDE_Text" raised. Nothing happens while the guard is set.
void DdePoke(Runtime& rt, const std::string& text);
std::string DdeRequest(Runtime& rt);
void DdeConversationEnded(Runtime& rt);
// The topic is DDENAME, compared without regard to case.
bool DdeAcceptsTopic(Runtime& rt, const std::string& topic);

// The rules as the platform's server calls them, for one runtime.
class DdeServer final : public DdeServerRules {
public:
    explicit DdeServer(Runtime& rt) : rt_(rt) {}
    std::string Topic() override;
    bool AcceptsTopic(const std::string& topic) override { return DdeAcceptsTopic(rt_, topic); }
    void Execute(const std::string& command) override { DdeExecute(rt_, command); }
    bool EndsProgram(const std::string& command) override { return DdeEndsProgram(command); }
    bool Busy() override;
    void Poke(const std::string& text) override { DdePoke(rt_, text); }
    std::string Request() override { return DdeRequest(rt_); }
    void ConversationEnded() override { DdeConversationEnded(rt_); }

private:
    Runtime& rt_;
};

// Hands the runtime's rules to the platform's server.
void InstallDdeServer(Runtime& rt);
// DDE (a poke of the value; the empty text does nothing) and DDENAME (the topic).
void RegisterDdeSettables(SettableNameTable& table);

} // namespace nudge
