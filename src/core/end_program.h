// The one way out of the program: clean-up of everything the script left in the system, then
// the end of the process.
#pragma once

namespace nudge {

class Runtime;

// A host that cannot end its process (the unit tests' fake host) throws this from
// Host::EndProcess; the execution loop lets it pass through every handler.
struct ProgramEnded {
    int exitCode = 0;
};

// announcement 1 gives the script its "Programm_Abbruch" event first; other values end silently.
[[noreturn]] void EndProgram(Runtime& rt, int announcement);

// The session ends (a log-off or shutdown, the script's own included): the system ends the
// process right after, so the clean-up steps of EndProgram that leave something behind in the
// system run now (taskbar icon, sound, the temporary files, the print job, the serial port),
// without the script's event and without ending the process. Idempotent: EndProgram may run
// its own steps again afterwards.
void CleanUpForSessionEnd(Runtime& rt);

// Forgets the current dialog window and unloads every dialog window.
void UnloadDialogWindows(Runtime& rt);

// Deletes the temporary files that hold the embedded files; failures are ignored.
void DeleteExtractedFiles(Runtime& rt);

} // namespace nudge
