#include "core/command_table.h"
#include "core/name_chain.h"
#include "dialog/dialog_commands.h"
#include "dialog/dialog_names.h"

namespace nudge {

void RegisterDialogCommands(CommandTable& table) {
    RegisterElementCommand(table);
    RegisterWindowCommand(table);
    RegisterMenuCommands(table);
    RegisterListCommand(table);
}

void RegisterDialogNames(NameChain& chain) {
    chain.Add(NameRank::DialogGroup, MakeDialogNames());
    chain.AddSettable(MakeElementSettable());
}

} // namespace nudge
