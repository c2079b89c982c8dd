/*
 * Hooks the dialog commands into the command table, puts the dialog names into the name chain at
 * the dialog rank, and registers the element and picture-saving names in the chain's settable
 * table.
 */
#include "core/command_table.h"
#include "core/name_chain.h"
#include "dialog/dialog_commands.h"
#include "dialog/dialog_names.h"
#include "dialog/pictures.h"
#include "vars/settable_names.h"

namespace nudge {

void RegisterDialogCommands(CommandTable& table) {
    RegisterElementCommand(table);
    RegisterWindowCommand(table);
    RegisterMenuCommands(table);
    RegisterListCommand(table);
}

void RegisterDialogNames(NameChain& chain) {
    chain.Add(NameRank::DialogGroup, MakeDialogNames());
    RegisterElementSettable(SettableNames(chain));
    RegisterPictureSaving(SettableNames(chain));
}

} // namespace nudge
