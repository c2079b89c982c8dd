/*
 * Registers every graphics command with the table and installs a program-end hook that lets the
 * printer finish its job.
 */
#include "core/command_table.h"
#include "core/runtime.h"
#include "graphics/graphics_commands.h"

namespace nudge {

void RegisterGraphicsCommands(CommandTable& table) {
    RegisterTextCommands(table);
    RegisterShapeCommand(table);
    RegisterPictureCommand(table);
    RegisterVideoCommand(table);
    RegisterSoundCommand(table);
}

void InstallPrintJobEnd(Runtime& rt) {
    rt.endHooks.endPrintJob = [&rt] { rt.host.Printer().FinishAtProgramEnd(); };
}

} // namespace nudge
