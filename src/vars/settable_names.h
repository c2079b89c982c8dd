// The settable system names: writing a variable of such a name acts on the system (clipboard,
// current directory, printer settings, dialog elements ...) and stores nothing. Every write of a
// variable is offered here first.
//
// The variables layer owns the table; each subsystem adds the rows it implements when the
// interpreter is put together. A row fails by throwing ScriptError: the assignment ends there
// and nothing is stored.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nudge {

class NameChain;
class Runtime;

// One write as the table hands it to a row.
struct SettableWrite {
    std::string_view name;      // upper case, up to the first space, "ANZEIGE" dropped
    std::string_view argument;  // behind the first space of the name, trimmed (upper case)
    const std::string& value;   // the value as text
};

using SettableAction = std::function<void(Runtime&, const SettableWrite&)>;

class SettableNameTable {
public:
    // A row for exactly this name.
    void Add(std::string name, SettableAction action);
    // A row for every name that begins with the prefix (such as "OLEOBJEKT."); exact rows win.
    void AddFamily(std::string prefix, SettableAction action);

    // SetSystemName: true when the name is one of the table's, whatever the outcome.
    bool Set(Runtime& rt, std::string_view upperName, const std::string& value) const;

private:
    struct Row {
        std::string name;
        SettableAction action;
    };
    std::vector<Row> exact_;
    std::vector<Row> families_;
};

// The table of the chain, installed on first use.
SettableNameTable& SettableNames(NameChain& chain);

// The rows of the variables layer: CLIPBOARD, PFAD, AKTPFAD, ANTWORT, MULTIMEDIA, NUMMERWÄHLEN
// and the OLE object.
void RegisterSettableNames(NameChain& chain);
void RegisterDesktopSettables(SettableNameTable& table);
void RegisterOleSettables(SettableNameTable& table);
// Program end lets the OLE object go.
void InstallOleObjectRelease(Runtime& rt);

} // namespace nudge
