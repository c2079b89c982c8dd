#include "start/end_program.h"

#include <cstdlib>

#include "core/runtime.h"

namespace nudge {

void UnloadDialogWindows(Runtime& rt) { rt.host.UnloadDialogWindows(); }

void DeleteExtractedFiles(Runtime& rt) {
    for (size_t i = 1; i < rt.extractedFiles.size(); ++i) {
        if (!rt.extractedFiles[i].empty()) rt.host.Files().Remove(rt.extractedFiles[i]);
    }
}

void EndProgram(Runtime& rt, int /*announcement*/) {
    // The "Programm_Abbruch" announcement, the taskbar icon, the timers, sound, the printer job,
    // "TEMPDATEI" and the serial port join these steps as their subsystems arrive.
    rt.endingProgram = true;
    rt.values.eventsEnabled = false;
    rt.values.abort = true;
    UnloadDialogWindows(rt);
    rt.host.SetNormalMousePointer();
    DeleteExtractedFiles(rt);
    rt.host.SetNormalMousePointer();
    rt.host.EndProcess(0);
    std::abort();  // a host that returned from EndProcess would break the promise above
}

} // namespace nudge
