/*
 * Keeps the script's dialog windows in step with the platform's. DialogsOf makes the state and
 * registers the event sink once. EnsureLoaded builds a platform window with one template per kind
 * and appends it to the loaded list, and UnloadWindow reverses that after beforeUnload runs.
 * Shared pointers let callers hold a window while a label switches the current one.
 */
#include "dialog/dialog_model.h"

#include <algorithm>

#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_events.h"
#include "services/units.h"

namespace nudge {
namespace {

// The templates in the order the window makes them, which is also their order among the
// window's controls (and so their tab order).
constexpr DialogControlKind kTemplateOrder[] = {
    DialogControlKind::Label, DialogControlKind::TextField, DialogControlKind::Image,
    DialogControlKind::Button, DialogControlKind::List, DialogControlKind::Option,
    DialogControlKind::Combo,
};

// The image template keeps its place of the window's design; the others start at (0, 0).
constexpr double kImageTemplateLeftMm = 5.29;
constexpr double kImageTemplateTopMm = 23.28;

// Resets what each load starts afresh; id and tag are left to the callers, which set or clear the
// id around this call.
void ResetWindowModel(DialogWindow& window) {
    for (ElementKind& kind : window.kinds) {
        // The templates EnsureLoaded pushes afterwards leave the counter at -1.
        kind.counter = -1;
        kind.members.clear();
    }
    window.formOrder.clear();
    window.keyPending = false;
    window.inLostFocus = false;
    window.mouseMoveLookedUp = false;
    window.mouseMoveLabelExists = false;
    window.inListPress = false;
    window.menu = MenuRecord{};
    window.pen = DialogWindow::Pen{};
}

} // namespace

// With every kind empty this is 7 times -1, so -7.
int DialogWindow::CounterSum() const {
    int sum = 0;
    for (const ElementKind& kind : kinds) sum += kind.counter;
    return sum;
}

DialogState::DialogState() : main(std::make_shared<DialogWindow>()), current(main) {}

DialogState::~DialogState() {
    // The sink is unhooked only when DialogsOf registered one, so the platform keeps no pointer to
    // it once it is gone.
    if (rt != nullptr && sink) rt->host.Dialogs().SetEventSink(nullptr);
}

DialogState& DialogsOf(Runtime& rt) {
    DialogState& state = rt.State<DialogState>();
    // The sink is made on the first call; later calls return the same state.
    if (!state.sink) {
        state.rt = &rt;
        state.sink = std::make_unique<DialogEventSink>(rt);
        rt.host.Dialogs().SetEventSink(state.sink.get());
    }
    return state;
}

void EnsureLoaded(Runtime& rt, const std::shared_ptr<DialogWindow>& held) {
    DialogWindow& window = *held;
    if (window.Loaded()) return;
    DialogState& state = DialogsOf(rt);
    DialogAccess& dialogs = rt.host.Dialogs();
    const DialogWindowId id = dialogs.CreateWindow();
    // An id of 0 means no window was made, and the model stays as it was.
    if (id == 0) throw ScriptError{};
    ResetWindowModel(window);
    window.id = id;
    dialogs.SetRuntimeIcon(id);
    dialogs.HideMenuBar(id);
    rt.values.lastKeyChar.clear();
    rt.values.lastKeyCode = 0;
    rt.values.lastShiftState = 0;
    // Each kind's template becomes its member 0 and takes its place in formOrder, in
    // kTemplateOrder.
    for (DialogControlKind kind : kTemplateOrder) {
        const DialogControlId control = dialogs.CreateTemplate(id, kind);
        window.Kind(kind).members.push_back(Element{control, std::string()});
        window.formOrder.push_back(control);
        TwipsBox box = dialogs.ControlBox(control);
        box.left = kind == DialogControlKind::Image ? kImageTemplateLeftMm * kTwipsPerMillimetre : 0;
        box.top = kind == DialogControlKind::Image ? kImageTemplateTopMm * kTwipsPerMillimetre : 0;
        dialogs.MoveControl(control, box);
    }
    dialogs.SetCaption(id, "nudge.EXE 2.0");
    // The list holds the shared pointer, so the window lives on while loaded even after current
    // moves to another window.
    state.loaded.push_back(held);
}

std::shared_ptr<DialogWindow> CurrentLoadedWindow(Runtime& rt) {
    std::shared_ptr<DialogWindow> window = DialogsOf(rt).current;
    EnsureLoaded(rt, window);
    return window;
}

void ClearWindowDrawing(Runtime& rt, DialogWindow& window) {
    if (!window.Loaded()) return;
    rt.host.Dialogs().ClearDrawing(window.id);
    window.pen.currentX = 0;
    window.pen.currentY = 0;
}

void UnloadWindow(Runtime& rt, DialogWindow& window) {
    if (!window.Loaded()) return;
    DialogState& state = DialogsOf(rt);
    const DialogWindowId id = window.id;
    if (state.beforeUnload) state.beforeUnload(id);
    auto& loaded = state.loaded;
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [&](const std::shared_ptr<DialogWindow>& w) { return w.get() == &window; }),
                 loaded.end());
    // The id is zeroed before the platform call, so a nested UnloadWindow on this window returns
    // at once.
    window.id = 0;
    ResetWindowModel(window);
    rt.host.Dialogs().UnloadWindow(id);
}

void SelectFirstDialogWindow(Runtime& rt) {
    DialogState& state = DialogsOf(rt);
    state.current = state.main;
    if (!state.loaded.empty()) state.current = state.loaded.front();
}

std::shared_ptr<DialogWindow> LoadedWindowOf(DialogState& state, DialogWindowId id) {
    if (id == 0) return nullptr;
    for (const auto& window : state.loaded) {
        if (window->id == id) return window;
    }
    return nullptr;
}

// Without a marker, find gives npos and substr keeps the whole tag.
std::string_view NamePart(std::string_view tag) { return tag.substr(0, tag.find(kMarker)); }

int FindElementByName(DialogWindow& window, DialogControlKind kind, std::string_view name) {
    const ElementKind& members = window.Kind(kind);
    // Stopping at counter means a kind at -1 matches nothing, not even its template.
    for (int i = 0; i <= members.counter && i < static_cast<int>(members.members.size()); ++i) {
        if (EqualsNoCase(NamePart(members.members[i].tag), name)) return i;
    }
    return -1;
}

std::optional<ListRef> FindListByName(DialogWindow& window, std::string_view name) {
    if (name.empty()) return std::nullopt;
    // A name used by both kinds finds the combo box.
    for (DialogControlKind kind : {DialogControlKind::Combo, DialogControlKind::List}) {
        const int index = FindElementByName(window, kind, name);
        if (index >= 0) return ListRef{kind, index};
    }
    return std::nullopt;
}

std::string WindowEventLabel(std::string_view word) { return "Anzeige_" + std::string(word); }

} // namespace nudge
