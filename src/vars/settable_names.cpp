/*
 * Routes a value written to a settable name to the action registered for it. SettableNameTable
 * keeps exact names and prefix families, each in the order they were added. Set tries every exact
 * row before any family, and the first match wins. TableProvider makes the table the chain's
 * settable provider; SettableNames creates it on first use, and RegisterSettableNames fills it
 * with the desktop and OLE entries.
 */
#include "vars/settable_names.h"

#include "core/name_chain.h"
#include "core/text.h"

namespace nudge {
namespace {

constexpr std::string_view kDialogWord = "ANZEIGE.";

// The table as the chain's one settable provider.
class TableProvider final : public SettableNameProvider {
public:
    bool Set(Runtime& rt, std::string_view upperName, const std::string& value) override {
        return table.Set(rt, upperName, value);
    }
    SettableNameTable table;
};

} // namespace

void SettableNameTable::Add(std::string name, SettableAction action) {
    exact_.push_back(Row{std::move(name), std::move(action)});
}

void SettableNameTable::AddFamily(std::string prefix, SettableAction action) {
    families_.push_back(Row{std::move(prefix), std::move(action)});
}

bool SettableNameTable::Set(Runtime& rt, std::string_view upperName, const std::string& value) const {
    // Only the first word decides: "CLIPBOARD X" is the clipboard too, with the argument "X".
    std::string_view name = upperName;
    std::string argument;
    if (const size_t space = upperName.find(' '); space != std::string_view::npos) {
        name = upperName.substr(0, space);
        argument = Trim(upperName.substr(space + 1));
    }
    // Keeps the dot: "ANZEIGE.TITEL" loses its 8-character word minus one and becomes ".TITEL",
    // which rows can then match.
    if (name.substr(0, kDialogWord.size()) == kDialogWord) name.remove_prefix(kDialogWord.size() - 1);
    const SettableWrite write{name, argument, value};
    for (const Row& row : exact_) {
        if (row.name == name) {
            row.action(rt, write);
            return true;
        }
    }
    // A family matches any name it is a prefix of; among overlapping prefixes the one added first
    // wins.
    for (const Row& row : families_) {
        if (name.substr(0, row.name.size()) == row.name) {
            row.action(rt, write);
            return true;
        }
    }
    return false;
}

void RegisterSettableNames(NameChain& chain) {
    SettableNameTable& table = SettableNames(chain);
    RegisterDesktopSettables(table);
    RegisterOleSettables(table);
}

SettableNameTable& SettableNames(NameChain& chain) {
    // The chain holds no other settable provider than this table.
    if (chain.Settable() == nullptr) chain.SetSettable(std::make_unique<TableProvider>());
    return static_cast<TableProvider*>(chain.Settable())->table;
}

} // namespace nudge
