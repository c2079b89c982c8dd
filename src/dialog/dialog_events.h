// The dialog windows' own events as the platform reports them: activation, size changes and the
// user's close.
#pragma once

#include "core/dialog_access.h"

namespace nudge {

class Runtime;

// Variables the window events write for the script's handlers.
inline constexpr const char* kActiveWindowVariable = "AktivesFenster";
inline constexpr const char* kRefuseCloseVariable = "FensterNichtSchlie\xDF" "en";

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

    // --- Element and window events (element_events.cpp) ---
    // The element's label for the notice, after the steps its kind takes first.
    void ControlEvent(DialogControlId control, ControlNotice notice) override;
    // "Anzeige_Klick" or "Anzeige_DoppelKlick", queued.
    void WindowPress(DialogWindowId window, bool doublePress) override;
    void MouseDown(DialogWindowId window, int button) override;
    // Stores the place; the first move after loading only looks the label up, later ones raise
    // "Anzeige_Mausbewegung" (droppable) when the script has it.
    void MouseMoved(DialogWindowId window, double xTwips, double yTwips) override;
    void KeyDown(DialogWindowId window, int keyCode, int shift) override;
    void KeyTyped(DialogWindowId window, unsigned char character) override;
    // "Anzeige_Taste" when a key is pending.
    void KeyUp(DialogWindowId window) override;
    // Marker Z keeps digits and ".,-:" (and backspace); without marker M Enter adds no line.
    CharVerdict FilterChar(DialogControlId control, unsigned char character) override;
    // The first file must match "DropDateiMaske" (both upper case); then "DropDateiname" or
    // "DragDateiname" and the label with "_Drop" (queued) or "_Drag" (droppable).
    bool FileOver(DialogControlId control, const std::string& firstFile, bool dropped) override;

private:
    Runtime& rt_;
};

} // namespace nudge
