#include "commands/dde_server.h"

#include <memory>

#include "core/end_program.h"
#include "core/events.h"
#include "core/runtime.h"
#include "core/text.h"
#include "vars/expand_text.h"
#include "vars/settable_names.h"

namespace nudge {
namespace {

// Sets the guard for the runtime's own write of the item and puts it back afterwards, also
// when the expansion fails.
class CellGuard {
public:
    explicit CellGuard(DdeCell& cell) : cell_(cell), previous_(cell.guard) { cell_.guard = true; }
    ~CellGuard() { cell_.guard = previous_; }
    CellGuard(const CellGuard&) = delete;
    CellGuard& operator=(const CellGuard&) = delete;

private:
    DdeCell& cell_;
    bool previous_;
};

// The server's rules object lives as long as the runtime.
struct DdeServerHolder {
    std::unique_ptr<DdeServer> server;
};

} // namespace

// The keyword: the command text before its first space, upper case.
std::string Keyword(const std::string& command) { return UpperCase(command.substr(0, command.find(' '))); }

bool DdeEndsProgram(const std::string& command) { return Keyword(command) == "BEENDEN"; }

std::string DdeServer::Topic() { return rt_.values.ddeTopic; }

// A transaction waits while a handler runs, and while the client command holds the item's guard:
// it runs after the command, with the item as the command left it.
bool DdeServer::Busy() { return rt_.handlerActive || rt_.State<DdeCell>().guard; }

void DdeExecute(Runtime& rt, const std::string& command) {
    rt.values.lastDdeCommand = command;
    const size_t space = command.find(' ');
    const std::string keyword = Keyword(command);
    const std::string rest = space == std::string::npos ? std::string() : Trim(command.substr(space + 1));
    if (keyword == "BEENDEN") {
        EndProgram(rt, 1);
    } else if (keyword == "VARIABLE") {
        DdeCell& cell = rt.State<DdeCell>();
        CellGuard guard(cell);
        try {
            cell.text = ExpandText(rt, "[" + rest + "]");
        } catch (const ScriptError&) {
            // A value past the run's bound: the item keeps what it held.
        }
    } else if (keyword == "AUFRUF") {
        RaiseEvent(rt, rest, EventKind::Queued);
    } else {
        RaiseEvent(rt, "DDE_Befehl", EventKind::Queued);
    }
}

void DdePoke(Runtime& rt, const std::string& text) {
    DdeCell& cell = rt.State<DdeCell>();
    if (cell.guard) return;
    rt.values.lastDdeCommand = text;
    {
        CellGuard guard(cell);
        cell.text.clear();
    }
    RaiseEvent(rt, "DDE_Text", EventKind::Queued);
}

std::string DdeRequest(Runtime& rt) { return rt.State<DdeCell>().text; }

void DdeConversationEnded(Runtime& rt) { RaiseEvent(rt, "DDE_Ende", EventKind::Queued); }

bool DdeAcceptsTopic(Runtime& rt, const std::string& topic) {
    return UpperCase(topic) == UpperCase(rt.values.ddeTopic);
}

void InstallDdeServer(Runtime& rt) {
    DdeServerHolder& holder = rt.State<DdeServerHolder>();
    if (!holder.server) holder.server = std::make_unique<DdeServer>(rt);
    rt.host.Dde().Serve(*holder.server);
}

void RegisterDdeSettables(SettableNameTable& table) {
    table.Add("DDE", [](Runtime& rt, const SettableWrite& write) {
        if (!write.value.empty()) DdePoke(rt, write.value);
    });
    table.Add("DDENAME", [](Runtime& rt, const SettableWrite& write) { rt.values.ddeTopic = write.value; });
}

} // namespace nudge
