#include "dialog/element_events.h"

#include "core/events.h"
#include "core/labels.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"
#include "dialog/dialog_events.h"
#include "dialog/dialog_model.h"
#include "dialog/list_press.h"
#include "services/units.h"
#include "vars/variables.h"

namespace nudge {
namespace {

using Notice = DialogEvents::ControlNotice;

constexpr const char* kDropMaskVariable = "DropDateiMaske";
// Characters a field with marker Z takes.
constexpr std::string_view kNumberCharacters = "0123456789.,-:";
constexpr unsigned char kBackspace = 8;
// Marker N selects this many characters from the start when the field gets the focus.
constexpr int kSelectOnFocusLength = 999;

// The element of a control: its window, kind and member index. The references are only good
// until script code runs: a handler may add elements or unload the window.
struct ElementRef {
    std::shared_ptr<DialogWindow> window;
    DialogControlKind kind = DialogControlKind::Button;
    int index = -1;

    explicit operator bool() const { return window != nullptr; }
    Element& Get() const { return window->Kind(kind).members[static_cast<size_t>(index)]; }
    std::string Name() const { return std::string(NamePart(Get().tag)); }
};

ElementRef FindElement(DialogState& state, DialogControlId control) {
    if (control == 0) return {};
    for (const auto& window : state.loaded) {
        for (int k = 0; k < kElementKinds; ++k) {
            const ElementKind& kind = window->kinds[static_cast<size_t>(k)];
            for (int i = 0; i <= kind.counter && i < static_cast<int>(kind.members.size()); ++i) {
                if (kind.members[static_cast<size_t>(i)].control == control) {
                    return ElementRef{window, static_cast<DialogControlKind>(k), i};
                }
            }
        }
    }
    return {};
}

// Events reach the script only while events are on and no element is being updated.
bool EventsOpen(const Runtime& rt) { return rt.values.eventsEnabled && !rt.values.elementUpdate; }

// Which notices a kind turns into a label, with their suffix and whether the element's name
// becomes the last element name first.
struct LabelRule {
    const char* suffix = nullptr;  // nullptr: the notice raises nothing for this kind
    bool last = false;
};

LabelRule RuleOf(DialogControlKind kind, Notice notice) {
    const bool list = kind == DialogControlKind::List || kind == DialogControlKind::Combo;
    switch (notice) {
    case Notice::Press: return {"", true};
    case Notice::DoublePress:
        if (kind == DialogControlKind::Label || kind == DialogControlKind::Image ||
            kind == DialogControlKind::TextField) {
            return {"_DoppelKlick", true};
        }
        if (list) return {"_DoppelKlick", false};
        return {};  // buttons and options report each click as a press
    case Notice::GotFocus:
        if (kind == DialogControlKind::Label || kind == DialogControlKind::Image) return {};
        return {"_Aktiviert", kind == DialogControlKind::Option};
    case Notice::LostFocus:
        if (kind == DialogControlKind::Label || kind == DialogControlKind::Image) return {};
        return {"_Deaktiviert", false};
    case Notice::Changed:
        if (kind != DialogControlKind::TextField) return {};
        return {"_Ver\xE4nd" "ert", false};
    }
    return {};
}

// Runs the label of a lost focus unless one of the window runs already: its handler may move
// the focus again, which must not raise the next lost focus inside it.
void RaiseLostFocus(Runtime& rt, const std::shared_ptr<DialogWindow>& window, const std::string& label) {
    if (window->inLostFocus) return;
    window->inLostFocus = true;
    RaiseEvent(rt, label, EventKind::Queued);
    window->inLostFocus = false;
}

// A text field without marker M shows its line breaks as "¶": the contents are written back,
// which reports a change once more (with nothing left to replace).
void ReplaceFieldLineBreaks(Runtime& rt, const ElementRef& element) {
    if (HasMarker(element.Get().tag, 'M')) return;
    DialogAccess& dialogs = rt.host.Dialogs();
    const DialogControlId control = element.Get().control;
    std::string text = dialogs.Text(control);
    if (ReplaceLineBreaks(text)) dialogs.SetText(control, text);
}

} // namespace

bool HasMarker(std::string_view tag, char letter) {
    for (size_t at = tag.find(kMarker); at != std::string_view::npos; at = tag.find(kMarker, at + 1)) {
        if (at + 1 < tag.size() && tag[at + 1] == letter) return true;
    }
    return false;
}

std::string ElementEventLabel(DialogControlKind kind, std::string_view name, std::string_view suffix) {
    const bool list = kind == DialogControlKind::List || kind == DialogControlKind::Combo;
    std::string word = list ? "Liste_" : "Element_";
    word.append(name);
    word.append(suffix);
    return WindowEventLabel(word);
}

bool ReplaceLineBreaks(std::string& text) {
    const size_t first = text.find("\r\n");
    if (first == std::string::npos) return false;
    std::string out(text, 0, first);
    out.reserve(text.size());
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\xB6';
            ++i;
        } else {
            out += text[i];
        }
    }
    text = std::move(out);
    return true;
}

void DialogEventSink::ControlEvent(DialogControlId control, ControlNotice notice) {
    DialogState& state = DialogsOf(rt_);
    ElementRef element = FindElement(state, control);
    if (!element) return;
    // The line breaks of a field are replaced even while an element is being updated, so the
    // text a command puts into the field shows them as "¶" too.
    if (notice == Notice::Changed && element.kind == DialogControlKind::TextField) {
        ReplaceFieldLineBreaks(rt_, element);
        // Writing the text back ran the change steps once more, perhaps a handler: the field
        // must still be there.
        element = FindElement(state, control);
        if (!element) return;
    }
    if (!EventsOpen(rt_)) return;
    const LabelRule rule = RuleOf(element.kind, notice);
    if (rule.suffix == nullptr) return;
    if (element.kind == DialogControlKind::List && notice == Notice::Press) {
        ListPress(rt_, *element.window, element.index, rt_.host.Dialogs().CurrentEntry(control));
        return;
    }
    const std::string name = element.Name();
    if (notice == Notice::GotFocus && element.kind == DialogControlKind::TextField &&
        HasMarker(element.Get().tag, 'N')) {
        rt_.host.Dialogs().SelectText(control, 0, kSelectOnFocusLength);
    }
    if (rule.last) state.lastElementName = name;
    const std::string label = ElementEventLabel(element.kind, name, rule.suffix);
    if (notice == Notice::LostFocus) {
        RaiseLostFocus(rt_, element.window, label);
    } else {
        RaiseEvent(rt_, label, notice == Notice::Changed ? EventKind::Droppable : EventKind::Queued);
    }
}

void DialogEventSink::WindowPress(DialogWindowId id, bool doublePress) {
    if (!LoadedWindowOf(DialogsOf(rt_), id)) return;
    RaiseEvent(rt_, WindowEventLabel(doublePress ? "DoppelKlick" : "Klick"), EventKind::Queued);
}

void DialogEventSink::MouseDown(DialogWindowId id, int button) {
    DialogState& state = DialogsOf(rt_);
    if (!LoadedWindowOf(state, id)) return;
    state.mouseButton = static_cast<int16_t>(button);
}

void DialogEventSink::MouseMoved(DialogWindowId id, double xTwips, double yTwips) {
    const std::shared_ptr<DialogWindow> window = LoadedWindowOf(DialogsOf(rt_), id);
    if (!window) return;
    rt_.values.mouseX = static_cast<float>(xTwips / kTwipsPerMillimetre);
    rt_.values.mouseY = static_cast<float>(yTwips / kTwipsPerMillimetre);
    static const std::string label = WindowEventLabel("Mausbewegung");
    // Moves come by the hundred: the label is looked up once per load, and a script without it
    // costs nothing more.
    if (!window->mouseMoveLookedUp) {
        window->mouseMoveLookedUp = true;
        window->mouseMoveLabelExists = FindLabel(rt_, label) >= 0;
        return;
    }
    if (window->mouseMoveLabelExists) RaiseEvent(rt_, label, EventKind::Droppable);
}

void DialogEventSink::KeyDown(DialogWindowId id, int keyCode, int shift) {
    const std::shared_ptr<DialogWindow> window = LoadedWindowOf(DialogsOf(rt_), id);
    if (!window) return;
    rt_.values.lastKeyCode = static_cast<int16_t>(keyCode);
    rt_.values.lastShiftState = static_cast<int16_t>(shift);
    // A key without a character of its own (F5, an arrow) reads as the character of its code.
    rt_.values.lastKeyChar.assign(1, static_cast<char>(keyCode & 0xFF));
    window->keyPending = true;
}

void DialogEventSink::KeyTyped(DialogWindowId id, unsigned char character) {
    const std::shared_ptr<DialogWindow> window = LoadedWindowOf(DialogsOf(rt_), id);
    if (!window) return;
    rt_.values.lastKeyChar.assign(1, static_cast<char>(character));
    window->keyPending = true;
}

void DialogEventSink::KeyUp(DialogWindowId id) {
    const std::shared_ptr<DialogWindow> window = LoadedWindowOf(DialogsOf(rt_), id);
    if (!window || !window->keyPending) return;
    RaiseEvent(rt_, WindowEventLabel("Taste"), EventKind::Queued);
    window->keyPending = false;
}

DialogEvents::CharVerdict DialogEventSink::FilterChar(DialogControlId control, unsigned char character) {
    const ElementRef element = FindElement(DialogsOf(rt_), control);
    if (!element || element.kind != DialogControlKind::TextField) return CharVerdict::Keep;
    const std::string& tag = element.Get().tag;
    if (HasMarker(tag, 'Z') && character != kBackspace &&
        kNumberCharacters.find(static_cast<char>(character)) == std::string_view::npos) {
        return CharVerdict::DiscardWithBeep;
    }
    if (!HasMarker(tag, 'M') && (character == '\r' || character == '\n')) return CharVerdict::Discard;
    return CharVerdict::Keep;
}

bool DialogEventSink::FileOver(DialogControlId control, const std::string& firstFile, bool dropped) {
    const ElementRef element = FindElement(DialogsOf(rt_), control);
    if (!element || firstFile.empty() || !EventsOpen(rt_)) return false;
    // Unset, the mask is empty and matches no file: a script receives files only once it says
    // which.
    if (!MatchesPattern(UpperCase(firstFile), UpperCase(GetVariable(rt_, kDropMaskVariable)))) return false;
    SetVariable(rt_, dropped ? kDropNameVariable : kDragNameVariable, firstFile);
    // Drop labels are always "Anzeige_Element_", lists and combo boxes included.
    const std::string label = ElementEventLabel(DialogControlKind::Button, element.Name(), dropped ? "_Drop" : "_Drag");
    // Drag-overs repeat every few dozen milliseconds while the mouse moves: during a running
    // handler they are dropped rather than filling the queue.
    RaiseEvent(rt_, label, dropped ? EventKind::Queued : EventKind::Droppable);
    return true;
}

} // namespace nudge
