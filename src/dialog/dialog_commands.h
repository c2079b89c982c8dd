// Commands 38 (dialog element) and 39 (dialog window), and the "ANZEIGE." names that read and
// set the current dialog window and its elements.
#pragma once

namespace nudge {

class CommandTable;
class NameChain;

void RegisterDialogCommands(CommandTable& table);
void RegisterWindowCommand(CommandTable& table);
void RegisterElementCommand(CommandTable& table);
// Commands 50 (window menu bar) and 54 (context menu).
void RegisterMenuCommands(CommandTable& table);
// Command 52: list and combo-box contents.
void RegisterListCommand(CommandTable& table);
// The read-only "ANZEIGE." names and the settable "ANZEIGE.ELEMENT" names.
void RegisterDialogNames(NameChain& chain);

} // namespace nudge
