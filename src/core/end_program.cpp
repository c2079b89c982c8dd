#include "core/end_program.h"

#include <cstdlib>

#include "core/events.h"
#include "core/runtime.h"

namespace nudge {
namespace {

void RunHook(const std::function<void()>& hook) {
    if (!hook) return;
    try {
        hook();
    } catch (...) {
        // Each clean-up step ignores its own failure.
    }
}

} // namespace

void UnloadDialogWindows(Runtime& rt) { rt.host.UnloadDialogWindows(); }

void DeleteExtractedFiles(Runtime& rt) {
    for (size_t i = 1; i < rt.extractedFiles.size(); ++i) {
        if (!rt.extractedFiles[i].empty()) rt.host.Files().Remove(rt.extractedFiles[i]);
    }
}

void CleanUpForSessionEnd(Runtime& rt) {
    // No script code runs any more: the process has only moments left.
    rt.values.eventsEnabled = false;
    rt.values.abort = true;
    RunHook(rt.endHooks.removeTaskbarIcon);
    RunHook(rt.endHooks.stopSound);
    DeleteExtractedFiles(rt);
    RunHook(rt.endHooks.endPrintJob);
    if (!rt.tempDateiFile.empty()) rt.host.Files().Remove(rt.tempDateiFile);
    RunHook(rt.endHooks.closeSerialPort);
}

void EndProgram(Runtime& rt, int announcement) {
    const bool first = !rt.endingProgram;
    rt.endingProgram = true;
    // The script's last word; a handler that waits only suspends itself, the end goes on.
    if (announcement == 1 && first) RaiseEvent(rt, "Programm_Abbruch", EventKind::Queued);
    RunHook(rt.endHooks.removeTaskbarIcon);
    rt.values.eventsEnabled = false;
    rt.values.abort = true;
    rt.host.StopTimers();
    UnloadDialogWindows(rt);
    RunHook(rt.endHooks.stopSound);
    rt.host.SetNormalMousePointer();
    DeleteExtractedFiles(rt);
    RunHook(rt.endHooks.endPrintJob);
    if (!rt.tempDateiFile.empty()) rt.host.Files().Remove(rt.tempDateiFile);
    RunHook(rt.endHooks.closeSerialPort);
    RunHook(rt.endHooks.releaseOleObject);
    rt.host.SetNormalMousePointer();
    rt.host.EndProcess(0);
    std::abort();  // a host that returned from EndProcess would break the promise above
}

} // namespace nudge
