// Text, shapes and pictures on the dialog window and the printer: commands 40 (window text),
// 36 (printer text), 15 (shapes) and 51 (picture on the printer); video (2) and sound (14).
#pragma once

namespace nudge {

class CommandTable;
class NameChain;
class Runtime;

void RegisterGraphicsCommands(CommandTable& table);
// Program end sends a print job that holds drawing and withdraws an empty one.
void InstallPrintJobEnd(Runtime& rt);

// "DRUCKER.": read as a name group, its settings written as settable names.
void RegisterPrinterNames(NameChain& chain);

void RegisterTextCommands(CommandTable& table);
void RegisterShapeCommand(CommandTable& table);
void RegisterPictureCommand(CommandTable& table);
void RegisterVideoCommand(CommandTable& table);
// The playing time in seconds that commands 2 and 14 leave for the script ("0" when unknown).
inline constexpr const char* kVideoLengthVariable = "VideoSpieldauer";
inline constexpr const char* kSoundLengthVariable = "SoundSpieldauer";
void RegisterSoundCommand(CommandTable& table);

// Stops the wave sound and closes the MCI sound; program end does it too (InstallSoundEnd).
void StopSound(Runtime& rt);
void InstallSoundEnd(Runtime& rt);

} // namespace nudge
