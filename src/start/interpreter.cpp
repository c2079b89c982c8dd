#include "start/interpreter.h"

#include <memory>

#include "commands/dde_server.h"
#include "commands/flow_commands.h"
#include "commands/message_commands.h"
#include "commands/script_call.h"
#include "commands/status_commands.h"
#include "commands/variable_commands.h"
#include "commands/wait_commands.h"
#include "dialog/dialog_commands.h"
#include "files/choice_dialogs.h"
#include "files/copy_files.h"
#include "graphics/graphics_commands.h"
#include "files/directories.h"
#include "files/directory_choice.h"
#include "files/file_manipulation.h"
#include "files/file_search.h"
#include "files/text_files.h"
#include "settings/ini_files.h"
#include "shell/dde_client.h"
#include "shell/progman.h"
#include "settings/registry.h"
#include "shell/font_command.h"
#include "shell/serial_command.h"
#include "shell/taskbar_command.h"
#include "start/macro_loader.h"
#include "start/read_names.h"
#include "system/input_commands.h"
#include "system/mouse_action.h"
#include "system/programs.h"
#include "system/shutdown.h"
#include "system/window_control.h"
#include "vars/settable_names.h"
#include "vars/statement_text.h"

namespace nudge {
namespace {

// Every code starts out doing nothing. Codes that do nothing by design: 1 (comment; the loop
// skips it before dispatch), 9 (old message box, rewritten to 3 by the loader), 18 (block end)
// and 19 (label).
//
// Each subsystem registers its handlers here (portable ones) or in the Win32 layer's
// registration, and takes its codes off this list.
void RegisterCommands(CommandTable& table) {
    RegisterFlowCommands(table);
    RegisterMessageCommands(table);
    RegisterStatusCommands(table);
    RegisterVariableCommands(table);
    RegisterWaitCommands(table);
    // Calls into macro scripts and script languages.
    RegisterScriptCallCommand(table);
    // Settings, system and file commands whose rules are portable; the platform work is behind
    // the host's Registry(), Profiles(), Programs(), Windows() and Files().
    RegisterRegistryCommands(table);
    RegisterIniCommands(table);
    RegisterProgramCommands(table);
    RegisterWindowControlCommands(table);
    RegisterShutdownCommand(table);
    RegisterInputCommands(table);
    // File and directory commands, with the file system behind the host's Files().
    RegisterCopyCommands(table);
    RegisterDirectoryCommands(table);
    RegisterChoiceDialogCommands(table);
    RegisterDirectoryChoiceCommand(table);
    RegisterFileManipulationCommands(table);
    RegisterFileSearchCommands(table);
    RegisterTextWriteCommand(table);
    RegisterTextReadCommand(table);
    // Dialog windows and elements, with the windows behind the host's Dialogs().
    RegisterDialogCommands(table);
    // Text, shapes and pictures, on the window's drawing and the host's Printer(); video and
    // sound through the host's Media().
    RegisterGraphicsCommands(table);
    // Devices and the desktop shell, through the host's Fonts(), SerialPorts() and Taskbar().
    RegisterFontCommand(table);
    RegisterSerialCommand(table);
    RegisterTaskbarCommand(table);
    // The DDE client and the Program Manager, over the client half of the host's Dde().
    RegisterDdeClientCommand(table);
    RegisterProgmanCommands(table);
}

} // namespace

Interpreter::Interpreter(Host& host) : Runtime(host) {
    RegisterCommands(commands);
    RegisterReadNames(names);
    RegisterSettableNames(names);
    RegisterMouseSettables(SettableNames(names));
    RegisterDdeSettables(SettableNames(names));
    statementText = std::make_unique<ExpandedStatementText>();
    InstallPrintJobEnd(*this);
    InstallSoundEnd(*this);
    InstallTaskbarEnd(*this);
    InstallOleObjectRelease(*this);
    InstallDdeServer(*this);
    InstallMacroScriptLoader(*this, &LoadMacroScript);
}

} // namespace nudge
