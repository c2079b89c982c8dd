// The dialog windows' own events as the platform reports them: activation, size changes and the
// user's close.
#pragma once

#include "core/dialog_access.h"

namespace nudge {

class Runtime;

class DialogEventSink final : public DialogEvents {
public:
    explicit DialogEventSink(Runtime& rt) : rt_(rt) {}
    // The window's tag goes into "AktivesFenster" and the window becomes the current one.
    void Activated(DialogWindowId window) override;
    // "Anzeige_Größe", dropped while a handler runs.
    void Resized(DialogWindowId window) override;
    // The script may refuse the close in "Anzeige_Schließen"; closing the last window ends the
    // program as an abort by the user does.
    void CloseRequested(DialogWindowId window) override;
    // The entry's name becomes the last element name and "Anzeige_Menü_" + name is queued.
    void MenuChosen(DialogWindowId window, int entry) override;

private:
    Runtime& rt_;
};

} // namespace nudge
