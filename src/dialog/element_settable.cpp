// The settable "ANZEIGE.ELEMENT" names: an assignment changes the elements of that name in the
// current dialog window instead of storing a variable.
#include <cmath>

#include "core/events.h"
#include "core/name_chain.h"
#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_model.h"
#include "dialog/dialog_names.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/settable_names.h"

namespace nudge {
namespace {

// Property names follow this prefix after one dot: ".ELEMENT.TEXT" gives "TEXT".
constexpr std::string_view kElementName = ".ELEMENT";

// A value read as a truth value: a number (not 0 is true) or the locale's or the English truth
// words; nothing for any other text.
std::optional<bool> TruthValue(Runtime& rt, const std::string& value) {
    const std::string trimmed = Trim(value);
    double number = 0;
    // Numbers are tried first, in the locale's format, so "0" and "1" never reach the word
    // comparisons.
    if (ParseLocaleNumber(trimmed, rt.locale, number)) return number != 0;
    if (EqualsNoCase(trimmed, rt.locale.trueWord) || EqualsNoCase(trimmed, "True")) return true;
    if (EqualsNoCase(trimmed, rt.locale.falseWord) || EqualsNoCase(trimmed, "False")) return false;
    return std::nullopt;
}

// The text is evaluated as an expression, so any result other than 0 switches the flag on.
bool NumberIsOn(Runtime& rt, const std::string& value) { return Evaluate(rt, value) != 0; }

// A press of a button or option button by the script, as the user's press would raise it.
void RaisePress(Runtime& rt, const std::string& tag) {
    const std::string name(NamePart(tag));
    // The name part of the tag is stored before the label is queued, so it is in place when the
    // label runs.
    DialogsOf(rt).lastElementName = name;
    RaiseEvent(rt, WindowEventLabel("Element_" + name), EventKind::Queued);
}

// The value without a property, by kind.
void SetElementValue(Runtime& rt, DialogWindow& window, DialogControlKind kind, int index, const std::string& value) {
    DialogAccess& dialogs = rt.host.Dialogs();
    // The callers pass only indexes that were found, never negative ones.
    const Element& element = window.Kind(kind).members[index];
    const DialogControlId control = element.control;
    switch (kind) {
    case DialogControlKind::Button: {
        dialogs.SetChecked(control, Evaluate(rt, value) != 0);
        const auto on = TruthValue(rt, value);
        if (!on) throw ScriptError{};
        // Only a true value raises a press; false changes the checked state and raises nothing.
        if (*on) RaisePress(rt, element.tag);
        break;
    }
    case DialogControlKind::Option: {
        // A text that is not a truth value fails before the option button changes.
        const auto on = TruthValue(rt, value);
        if (!on) throw ScriptError{};
        dialogs.SetChecked(control, *on);
        if (*on) RaisePress(rt, element.tag);
        break;
    }
    case DialogControlKind::TextField:
    case DialogControlKind::Label: dialogs.SetText(control, value); break;
    case DialogControlKind::List:
    case DialogControlKind::Combo: {
        // Only the selected entry's text is replaced; with no selected entry, nothing changes.
        const int selected = dialogs.SelectedEntry(control);
        if (selected >= 0) dialogs.SetEntryText(control, selected, value);
        break;
    }
    // An image has no value without a property, so the assignment does nothing to it.
    case DialogControlKind::Image: break;
    }
}

void SetElements(Runtime& rt, std::string_view property, std::string_view name, const std::string& value) {
    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    auto apply = [&](DialogControlKind kind, int index) {
        if (index < 0) return;
        if (property.empty()) {
            SetElementValue(rt, *window, kind, index, value);
        } else {
            SetElementProperty(rt, *window, kind, index, property, value);
        }
    };
    // Each kind is searched, so elements of the same name in several kinds all change.
    for (DialogControlKind kind : {DialogControlKind::Button, DialogControlKind::Option, DialogControlKind::TextField,
                                   DialogControlKind::Label}) {
        apply(kind, FindElementByName(*window, kind, name));
    }
    // Images are reached only through a property, since they have no plain value.
    if (!property.empty()) apply(DialogControlKind::Image, FindElementByName(*window, DialogControlKind::Image, name));
    // One search covers lists and combo boxes, and the found kind is the one that changes.
    if (const auto list = FindListByName(*window, name)) apply(list->kind, list->index);
}

// ".ELEMENT" and ".ELEMENT.<property>": the argument names the elements; without one nothing
// happens.
void SetElementsByName(Runtime& rt, const SettableWrite& write) {
    std::string_view property;
    // For ".ELEMENT.TEXT" the name is 13 characters long, longer than 8, so the property starts at
    // 9 and reads "TEXT". The plain name leaves the property empty.
    if (write.name.size() > kElementName.size()) property = write.name.substr(kElementName.size() + 1);
    if (!write.argument.empty()) SetElements(rt, property, write.argument, write.value);
}

} // namespace

// Properties are matched by exact text. Any name not listed below throws without changing the
// control.
void SetElementProperty(Runtime& rt, DialogWindow& window, DialogControlKind kind, int index,
                        std::string_view property, const std::string& value) {
    DialogAccess& dialogs = rt.host.Dialogs();
    Element& element = window.Kind(kind).members[index];
    const DialogControlId control = element.control;
    // Reads the control's current box and replaces one side with the value converted from
    // millimetres to twips. The other sides stay as they are. A value that is not finite, or a
    // move the platform refuses, fails the assignment.
    auto move = [&](double TwipsBox::*side) {
        TwipsBox box = dialogs.ControlBox(control);
        box.*side = Evaluate(rt, value) * kTwipsPerMillimetre;
        if (!std::isfinite(box.*side) || !dialogs.MoveControl(control, box)) throw ScriptError{};
    };
    if (property == "TEXT") {
        dialogs.SetText(control, value);
    } else if (property == "ID") {
        // Only the stored tag changes; the platform control itself is not touched.
        element.tag = value;
    } else if (property == "TOOLTIPTEXT") {
        dialogs.SetTooltip(control, value);
    } else if (property == "MAUSZEIGER") {
        // The value is rounded to a 16-bit integer; a value outside that range fails.
        const auto pointer = RoundToInt16(Evaluate(rt, value));
        if (!pointer) throw ScriptError{};
        dialogs.SetMousePointer(control, *pointer);
    } else if (property == "SCHRIFTART") {
        dialogs.SetFontName(control, value);
    } else if (property == "SCHRIFTGR\xD6\xDF" "E") {
        // The evaluated size goes to the platform without rounding.
        dialogs.SetFontSize(control, Evaluate(rt, value));
    } else if (property == "SCHRIFTFETT") {
        // The font flags, AKTIV and SICHTBAR read the value as an expression, not as the truth
        // words that button and option values accept.
        dialogs.SetFontBold(control, NumberIsOn(rt, value));
    } else if (property == "SCHRIFTUNTERSTRICHEN") {
        dialogs.SetFontUnderline(control, NumberIsOn(rt, value));
    } else if (property == "SCHRIFTKURSIV") {
        dialogs.SetFontItalic(control, NumberIsOn(rt, value));
    } else if (property == "SCHRIFTFARBE") {
        dialogs.SetControlForeColour(control, ParseColour(rt, value));
    } else if (property == "HINTERGRUNDFARBE") {
        dialogs.SetControlBackColour(control, ParseColour(rt, value));
    } else if (property == "LINKS") {
        move(&TwipsBox::left);
    } else if (property == "OBEN") {
        move(&TwipsBox::top);
    } else if (property == "BREIT") {
        move(&TwipsBox::width);
    } else if (property == "HOCH") {
        move(&TwipsBox::height);
    } else if (property == "AKTIV") {
        dialogs.SetEnabled(control, NumberIsOn(rt, value));
    } else if (property == "SICHTBAR") {
        dialogs.SetVisible(control, NumberIsOn(rt, value));
    } else {
        // Any other property would need the control's own automation by name, which the
        // platform does not offer: the assignment fails here and stores nothing.
        throw ScriptError{};
    }
}

void RegisterElementSettable(SettableNameTable& table) {
    // Both the exact name and every name that starts with ".ELEMENT." go to the same handler,
    // which splits off the property.
    table.Add(std::string(kElementName), &SetElementsByName);
    table.AddFamily(std::string(kElementName) + ".", &SetElementsByName);
}

} // namespace nudge
