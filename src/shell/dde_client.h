// DDE client links of the hidden form, and command 48, which lets a script talk to another
// program's DDE server. A link keeps its topic ("application|topic") and item from one command
// to the next; its conversation lives from the step that opens it to the end of the command.
#pragma once

#include <memory>
#include <string>

#include "core/command_table.h"
#include "core/dde_access.h"

namespace nudge {

class Runtime;

struct DdeLink {
    std::string topic;  // application + "|" + topic; empty until set
    std::string item;
    int timeoutTenths = 50;  // how long a transaction waits, in tenths of a second
    std::unique_ptr<DdeConversation> conversation;
};

// The two links: L_DDE for command 48, L_PMDDE for the Program Manager. Run-wide state.
struct DdeLinks {
    DdeLink dde;
    DdeLink progman;
};

// The kinds of failure a link reports; each sets the pending error with its own description.
enum class DdeFailure { NoServer, Refused, NoAnswer, NotOpen };
void SetDdeFailure(Runtime& rt, DdeFailure failure);
// The description of each kind (the text a user sees above "DDE-Fehler").
std::string DdeFailureText(DdeFailure failure);

// Opens the link's conversation on its topic (link mode manual); an open one stays. False, with
// the failure pending, when nobody answers.
bool OpenLink(Runtime& rt, DdeLink& link);
// Ends the conversation (link mode none).
void CloseLink(DdeLink& link);
// The transactions on the open conversation, waiting the link's timeout. False, with the failure
// pending, when there is no open conversation, the server refuses or the time runs out.
bool LinkExecute(Runtime& rt, DdeLink& link, const std::string& command);
bool LinkRequest(Runtime& rt, DdeLink& link, std::string& data);
bool LinkPoke(Runtime& rt, DdeLink& link, const std::string& text);

// Command 48: the command text, "|" and a small program of option letters carried out in the
// order written: K brackets the command text, X names the application, T sets the topic, I sets
// the item and opens the link, E opens it and executes the command text, R requests the item's
// data into the DDE cell, P pokes the command text. The first failing step ends the program;
// the conversation ends, and a failure is reported as "DDE-Fehler".
void RegisterDdeClientCommand(CommandTable& table);

} // namespace nudge
