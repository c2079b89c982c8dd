// The script's dialog windows as the rules see them: the windows loaded in the order they were
// loaded, each with its tag, its elements per kind and their counters and the flags its events
// use; the current and the main dialog window; the values the events store for the script.
// The platform's windows and controls are reached by id through Host::Dialogs().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_access.h"
#include "core/drawing_access.h"
#include "dialog/menu_record.h"

namespace nudge {

class Runtime;

inline constexpr int kElementKinds = 7;
inline int KindIndex(DialogControlKind kind) { return static_cast<int>(kind); }

// One element: the platform's control and its Tag (the name, then markers of 0xFF + letter).
struct Element {
    DialogControlId control = 0;
    std::string tag;
};

// The members of one kind: member 0 is the template made at loading; the counter is the highest
// member in use, -1 while the kind has no element. A member above 0 exists only once the
// platform made it, so members.size() is counter + 1 (at least 1).
struct ElementKind {
    int16_t counter = -1;
    std::vector<Element> members;
};

struct DialogWindow {
    std::string tag;           // empty for the main dialog window
    DialogWindowId id = 0;     // 0 while the window is not loaded
    std::array<ElementKind, kElementKinds> kinds;
    // Every control of the window in the order it was made: the templates, then the members.
    std::vector<DialogControlId> formOrder;
    // Flags of the window's events; cleared at every load.
    bool keyPending = false;
    bool inLostFocus = false;
    bool mouseMoveLookedUp = false;
    bool mouseMoveLabelExists = false;
    bool inListPress = false;
    // The window's menu bar as commands 50 made it; emptied at every load.
    MenuRecord menu;
    // Text output on the window: the current position in mm and the font, kept between
    // commands; back to the top left and "Arial" 8.25 at every load.
    struct Pen {
        double currentX = 0;
        double currentY = 0;
        DrawFont font;
    } pen;

    bool Loaded() const { return id != 0; }
    ElementKind& Kind(DialogControlKind kind) { return kinds[KindIndex(kind)]; }
    // The sum of the seven counters.
    int CounterSum() const;
};

class DialogEventSink;

struct DialogState {
    DialogState();
    ~DialogState();
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    std::shared_ptr<DialogWindow> main;
    std::shared_ptr<DialogWindow> current;
    // The loaded windows, in the order they were loaded.
    std::vector<std::shared_ptr<DialogWindow>> loaded;
    // Values the element and window events store for the script to read.
    std::string lastElementName;
    int16_t mouseButton = 0;

    // Called with a window's id just before the window is unloaded, while its platform window
    // still exists: a subsystem that keeps something inside the window (the video) lets go of it.
    std::function<void(DialogWindowId)> beforeUnload;

    Runtime* rt = nullptr;
    std::unique_ptr<DialogEventSink> sink;
};

// The run's dialog state; the first call registers the window events' receiver with the
// platform.
DialogState& DialogsOf(Runtime& rt);

// Loads the window when it is not loaded: a new hidden platform window with the templates,
// cleared counters, flags and key values. Throws ScriptError when the platform makes none.
void EnsureLoaded(Runtime& rt, const std::shared_ptr<DialogWindow>& window);
// The current dialog window, loaded. Callers keep the pointer while they work on the window:
// a label that runs meanwhile may select another one.
std::shared_ptr<DialogWindow> CurrentLoadedWindow(Runtime& rt);
// Unloads a window by command or by the user's close: its controls are gone and it leaves the
// list of loaded windows.
void UnloadWindow(Runtime& rt, DialogWindow& window);
// Clears the window's drawing to its background and returns the text position to the top left.
void ClearWindowDrawing(Runtime& rt, DialogWindow& window);
// The current dialog window becomes the main one, then the first loaded window if any.
void SelectFirstDialogWindow(Runtime& rt);
// The loaded window of that platform id, or null.
std::shared_ptr<DialogWindow> LoadedWindowOf(DialogState& state, DialogWindowId id);

// The name part of a Tag: the text before its first marker character.
std::string_view NamePart(std::string_view tag);

// Members 0 to counter of the kind, in order: the first whose name part equals the name
// (letter case ignored); -1 when none does.
int FindElementByName(DialogWindow& window, DialogControlKind kind, std::string_view name);

struct ListRef {
    DialogControlKind kind = DialogControlKind::Combo;
    int index = -1;
};
// A combo box or a list by name, combo boxes first; none for an empty name.
std::optional<ListRef> FindListByName(DialogWindow& window, std::string_view name);

// The label of a window event ("Anzeige_" + event word).
std::string WindowEventLabel(std::string_view word);

} // namespace nudge
