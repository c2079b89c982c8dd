#include "shell/dde_client.h"

#include "core/host.h"
#include "core/runtime.h"
#include "services/error_messages.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr int kOpenPumps = 10;
constexpr int kOpenTimeoutTenths = 100;
constexpr int kEndTimeoutTenths = 50;

int TimeoutMs(const DdeLink& link) { return link.timeoutTenths * 100; }

bool Report(Runtime& rt, DdeOutcome outcome) {
    if (outcome == DdeOutcome::Done) return true;
    SetDdeFailure(rt, outcome == DdeOutcome::Refused ? DdeFailure::Refused : DdeFailure::NoAnswer);
    return false;
}

// The DDE cell's guard for the length of command 48. It is put back to what it was, so that a
// command 48 of a handler that ran while another one opened its link leaves the outer one's
// guard on; the link's conversation ends with the command, also when the program ends inside it.
class ClientScope {
public:
    ClientScope(DdeCell& cell, DdeLink& link) : cell_(cell), link_(link), previous_(cell.guard) { cell_.guard = true; }
    ~ClientScope() {
        cell_.guard = previous_;
        link_.timeoutTenths = kEndTimeoutTenths;
        CloseLink(link_);
    }
    ClientScope(const ClientScope&) = delete;
    ClientScope& operator=(const ClientScope&) = delete;

private:
    DdeCell& cell_;
    DdeLink& link_;
    bool previous_;
};

// I and E: the link opens, pending window messages run ten times, the timeout becomes 10 s.
bool OpenForCommand(Runtime& rt, DdeLink& link) {
    if (!OpenLink(rt, link)) return false;
    for (int i = 0; i < kOpenPumps; ++i) rt.host.PumpMessages();
    link.timeoutTenths = kOpenTimeoutTenths;
    return true;
}

Flow DdeClientCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string command = ctx.text;
    const std::string options = TakeOptions(command);
    DdeCell& cell = rt.State<DdeCell>();
    DdeLink& link = rt.State<DdeLinks>().dde;
    {
        ClientScope scope(cell, link);
        cell.text.clear();
        rt.values.lastDdeCommand.clear();
        std::string application;
        int position = 0;
        Option option;
        bool going = true;
        while (going && NextOption(options, position, option)) {
            switch (option.letter) {
            case 'K': command = "[" + command + "]"; break;
            case 'X': application = option.value; break;
            case 'T': link.topic = application + "|" + option.value; break;
            case 'I':
                link.item = option.value;
                going = OpenForCommand(rt, link);
                break;
            case 'E': going = OpenForCommand(rt, link) && LinkExecute(rt, link, command); break;
            case 'R': {
                std::string data;
                going = LinkRequest(rt, link, data);
                // The data are readable as the last DDE command text ([DDE]); the cell's change
                // handling, which would store them there, is off while the command runs.
                if (going) {
                    cell.text = data;
                    rt.values.lastDdeCommand = std::move(data);
                }
                break;
            }
            case 'P':
                cell.text = command;
                going = LinkPoke(rt, link, cell.text);
                break;
            default: break;  // other letters are ignored
            }
        }
    }
    ShowErrorMessage(rt, "DDE-Fehler", "", -1);
    return Flow::Next;
}

} // namespace

std::string DdeFailureText(DdeFailure failure) {
    switch (failure) {
    case DdeFailure::NoServer: return "Kein Programm hat auf die DDE-Verbindung geantwortet.";
    case DdeFailure::Refused: return "Das Programm hat den DDE-Auftrag abgelehnt.";
    case DdeFailure::NoAnswer: return "Das Programm hat nicht rechtzeitig geantwortet.";
    case DdeFailure::NotOpen: return "Es besteht keine DDE-Verbindung.";
    }
    return {};
}

void SetDdeFailure(Runtime& rt, DdeFailure failure) {
    rt.errorPending = true;
    rt.errorText = DdeFailureText(failure);
}

bool OpenLink(Runtime& rt, DdeLink& link) {
    if (link.conversation) return true;
    const size_t bar = link.topic.find('|');
    if (bar != std::string::npos) {
        link.conversation = rt.host.Dde().Connect(link.topic.substr(0, bar), link.topic.substr(bar + 1));
    }
    if (link.conversation) return true;
    SetDdeFailure(rt, DdeFailure::NoServer);
    return false;
}

void CloseLink(DdeLink& link) { link.conversation.reset(); }

bool LinkExecute(Runtime& rt, DdeLink& link, const std::string& command) {
    if (!link.conversation) {
        SetDdeFailure(rt, DdeFailure::NotOpen);
        return false;
    }
    return Report(rt, link.conversation->Execute(command, TimeoutMs(link)));
}

bool LinkRequest(Runtime& rt, DdeLink& link, std::string& data) {
    if (!link.conversation) {
        SetDdeFailure(rt, DdeFailure::NotOpen);
        return false;
    }
    return Report(rt, link.conversation->Request(link.item, TimeoutMs(link), data));
}

bool LinkPoke(Runtime& rt, DdeLink& link, const std::string& text) {
    if (!link.conversation) {
        SetDdeFailure(rt, DdeFailure::NotOpen);
        return false;
    }
    return Report(rt, link.conversation->Poke(link.item, text, TimeoutMs(link)));
}

void RegisterDdeClientCommand(CommandTable& table) { table.Register(48, &DdeClientCommand); }

} // namespace nudge
