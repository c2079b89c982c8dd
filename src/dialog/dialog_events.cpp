#include "dialog/dialog_events.h"

#include "core/end_program.h"
#include "core/events.h"
#include "core/runtime.h"
#include "dialog/dialog_model.h"
#include "vars/number_reading.h"
#include "vars/variables.h"

namespace nudge {

void DialogEventSink::Activated(DialogWindowId id) {
    DialogState& state = DialogsOf(rt_);
    std::shared_ptr<DialogWindow> window = LoadedWindowOf(state, id);
    if (!window) return;
    SetVariable(rt_, kActiveWindowVariable, window->tag);
    state.current = std::move(window);
}

void DialogEventSink::Resized(DialogWindowId id) {
    (void)id;
    RaiseEvent(rt_, WindowEventLabel("Gr\xF6\xDF" "e"), EventKind::Droppable);
}

void DialogEventSink::CloseRequested(DialogWindowId id) {
    DialogState& state = DialogsOf(rt_);
    const std::shared_ptr<DialogWindow> window = LoadedWindowOf(state, id);
    if (!window) return;
    SetVariable(rt_, kRefuseCloseVariable, 0.0);
    // Runs now when no handler runs; otherwise it only waits in the queue and cannot refuse.
    RaiseEvent(rt_, WindowEventLabel("Schlie\xDF" "en"), EventKind::Queued);
    if (!rt_.values.eventsEnabled) {
        UnloadWindow(rt_, *window);
        return;
    }
    if (LeadingNumber(GetVariable(rt_, kRefuseCloseVariable)) != 0) {
        SetVariable(rt_, kRefuseCloseVariable, 0.0);
        return;
    }
    SelectFirstDialogWindow(rt_);
    bool othersLoaded = false;
    for (const auto& loaded : state.loaded) othersLoaded = othersLoaded || loaded != window;
    // The last window: the program ends the way an abort by the user ends it, and program end
    // unloads the window with all others.
    if (!othersLoaded) EndProgram(rt_, 1);
    UnloadWindow(rt_, *window);
}

void DialogEventSink::MenuChosen(DialogWindowId id, int entry) {
    DialogState& state = DialogsOf(rt_);
    const std::shared_ptr<DialogWindow> window = LoadedWindowOf(state, id);
    if (!window || entry < 1 || entry > window->menu.EntryCount()) return;
    // A copy: the label's handler may unload the window and empty its record.
    const std::string name = ChosenEntryName(window->menu.Entry(entry));
    state.lastElementName = name;
    RaiseEvent(rt_, WindowEventLabel("Men\xFC_" + name), EventKind::Queued);
}

} // namespace nudge
