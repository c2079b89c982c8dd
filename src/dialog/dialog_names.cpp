// The read side of the "ANZEIGE." names. Names that are not in the table pass on to the variable
// of that full name.
#include "dialog/dialog_names.h"

#include <cmath>

#include "core/name_chain.h"
#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_model.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"

namespace nudge {
namespace {

// Owns compares this prefix byte for byte, so letter case counts, and Lookup and Element strip it
// by its length before reading the rest.
constexpr std::string_view kPrefix = "ANZEIGE";

// ".ELEMENT" and every name that sorts between it and ".ELEMENT.\xFF" by character code.
bool IsElementName(std::string_view rest) {
    // For example ".ELEMENT.TEXT" passes because 'T' sorts below 0xFF, while ".ELEMENTX" fails
    // because 'X' sorts above the '.' at the same place.
    return rest.compare(".ELEMENT") >= 0 && rest.compare(".ELEMENT.\xFF") <= 0;
}

// Each name must equal the whole rest exactly, so a window name carries no property after it.
bool IsWindowName(std::string_view rest) {
    static constexpr std::string_view kNames[] = {
        ".TASTE", ".TASTENCODE", ".UMSCHALT", ".UMSCHALTTASTE", ".MAUSX", ".MAUSY",
        ".FARBE", ".MAUSKNOPF", ".X", ".Y", ".BREITE", ".H\xD6HE",
    };
    for (std::string_view name : kNames) {
        if (rest == name) return true;
    }
    return false;
}

// Both turn twips into millimetres; the single form narrows to float first, so it writes fewer
// digits than the double form.
std::string Millimetres(double twips, const Locale& locale) { return WriteDouble(twips / kTwipsPerMillimetre, locale); }
std::string SingleMillimetres(double twips, const Locale& locale) {
    return WriteSingle(static_cast<float>(twips / kTwipsPerMillimetre), locale);
}

// A checked control reads as "-1" and an unchecked one as "0".
std::string CheckText(bool on) { return on ? "-1" : "0"; }

// The value of ".ELEMENT" for one element name: each kind in turn, a match in a later kind
// replacing the value of an earlier one.
std::string ElementValue(Runtime& rt, std::string_view property, std::string_view name) {
    DialogAccess& dialogs = rt.host.Dialogs();
    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    std::string value;
    // A control id of 0 stands for "no member of this kind has the name", which makes each if
    // below skip that kind.
    auto member = [&](DialogControlKind kind) -> DialogControlId {
        const int index = FindElementByName(*window, kind, name);
        return index < 0 ? 0 : window->Kind(kind).members[index].control;
    };
    for (DialogControlKind kind : {DialogControlKind::Button, DialogControlKind::Option}) {
        if (const DialogControlId c = member(kind)) {
            // Any property other than "TEXT", the empty one included, reads the checked state
            // instead of the caption.
            value = property == "TEXT" ? dialogs.Text(c) : CheckText(dialogs.Checked(c));
        }
    }
    if (const DialogControlId c = member(DialogControlKind::TextField)) {
        value = dialogs.Text(c);
        // "LÄNGE" gives the field's text length in bytes; for example "ABC" gives "3".
        if (property == "L\xC4NGE") value = std::to_string(value.size());
    }
    if (const DialogControlId c = member(DialogControlKind::Label)) value = dialogs.Text(c);
    // With no property an image is never read, so its name yields whatever an earlier kind gave,
    // or nothing.
    if (!property.empty()) {
        if (const DialogControlId c = member(DialogControlKind::Image)) {
            if (property == "BREITE") {
                value = SingleMillimetres(dialogs.ControlBox(c).width, rt.locale);
            } else if (property == "H\xD6HE") {
                value = SingleMillimetres(dialogs.ControlBox(c).height, rt.locale);
            } else {
                const PictureInfo picture = dialogs.ControlPicture(c);
                // Any property other than "TYP" gives the picture handle.
                value = property == "TYP" ? std::to_string(picture.type) : std::to_string(picture.handle);
            }
        }
    }
    if (const auto list = FindListByName(*window, name)) {
        const DialogControlId c = window->Kind(list->kind).members[list->index].control;
        const int selected = dialogs.SelectedEntry(c);
        const int count = dialogs.EntryCount(c);
        // The default is the one-based selected entry, so no selection (-1) reads as "0".
        value = std::to_string(selected + 1);
        if (property == "?" || property == "ANZAHL") {
            value = std::to_string(count);
        } else if (property == "TEXT") {
            value = selected < 0 ? std::string() : dialogs.EntryText(c, selected);
        } else if (!property.empty()) {
            // Any other property is evaluated as a one-based entry number; for example "2" with
            // five entries reads whether entry index 1 is selected, while a number out of range
            // keeps the selected-entry value.
            const auto n = RoundToInt32(Evaluate(rt, property));
            if (n && *n >= 1 && *n <= count) value = WriteTruth(dialogs.EntrySelected(c, *n - 1), rt.locale);
        }
    }
    return value;
}

class DialogNames final : public NameProvider {
public:
    bool Owns(std::string_view name) const override {
        // A name shorter than the prefix yields a shorter piece, which never equals it.
        if (name.substr(0, kPrefix.size()) != kPrefix) return false;
        const std::string_view rest = name.substr(kPrefix.size());
        return IsWindowName(rest) || IsElementName(rest);
    }

    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& q) override {
        if (!Owns(q.name)) return std::nullopt;
        const std::string_view rest = q.name.substr(kPrefix.size());
        if (IsElementName(rest)) return Element(rt, q);
        // A window name that Window cannot answer, such as ".FARBE" with an argument lacking a
        // comma, comes back as the full name itself.
        if (auto value = Window(rt, rest, q)) return value;
        return std::string(q.name);
    }

private:
    static std::string Element(Runtime& rt, const NameQuery& q) {
        std::string_view property;
        // The search starts past the dot after the prefix, so "ANZEIGE.ELEMENT.TEXT" gives "TEXT"
        // and "ANZEIGE.ELEMENT" gives no property.
        if (const size_t second = q.name.find('.', kPrefix.size() + 1); second != std::string_view::npos) {
            property = q.name.substr(second + 1);
        }
        std::string_view name = q.upperArgument;
        std::string spaceProperty;
        // An argument like "OK TEXT" splits at its first space into name "OK" and property "TEXT",
        // which overrides the dotted property; spaceProperty owns the trimmed text so the view
        // stays valid.
        if (const size_t space = name.find(' '); space != std::string_view::npos) {
            spaceProperty = Trim(name.substr(space + 1));
            property = spaceProperty;
            name = name.substr(0, space);
        }
        // No element name reads the last element name stored by the events.
        if (name.empty()) return DialogsOf(rt).lastElementName;
        return ElementValue(rt, property, name);
    }

    static std::optional<std::string> Window(Runtime& rt, std::string_view rest, const NameQuery& q) {
        const RunWideValues& v = rt.values;
        // Key and mouse values come from the run-wide values; only the names below need the
        // current window.
        if (rest == ".TASTE") return v.lastKeyChar;
        if (rest == ".TASTENCODE") return std::to_string(v.lastKeyCode);
        if (rest == ".UMSCHALT" || rest == ".UMSCHALTTASTE") return std::to_string(v.lastShiftState);
        if (rest == ".MAUSX") return WriteSingle(v.mouseX, rt.locale);
        if (rest == ".MAUSY") return WriteSingle(v.mouseY, rt.locale);
        if (rest == ".MAUSKNOPF") return std::to_string(DialogsOf(rt).mouseButton);
        DialogAccess& dialogs = rt.host.Dialogs();
        const DialogWindowId id = CurrentLoadedWindow(rt)->id;
        // Position comes from the outer window box as a double, the size from the client area as a
        // single.
        if (rest == ".X") return Millimetres(dialogs.WindowBox(id).left, rt.locale);
        if (rest == ".Y") return Millimetres(dialogs.WindowBox(id).top, rt.locale);
        if (rest == ".BREITE") return SingleMillimetres(dialogs.ClientBox(id).width, rt.locale);
        if (rest == ".H\xD6HE") return SingleMillimetres(dialogs.ClientBox(id).height, rt.locale);
        if (rest == ".FARBE") {
            double x = v.mouseX;
            double y = v.mouseY;
            // An argument "x,y" in millimetres replaces the stored mouse position, each side read
            // by LeadingNumber; for example "10,20" samples the point 10 mm across and 20 mm down.
            if (!q.upperArgument.empty()) {
                const size_t comma = q.upperArgument.find(',');
                if (comma == std::string_view::npos) return std::nullopt;
                x = LeadingNumber(q.upperArgument.substr(0, comma));
                y = LeadingNumber(q.upperArgument.substr(comma + 1));
            }
            return std::to_string(dialogs.PointColour(id, x * kTwipsPerMillimetre, y * kTwipsPerMillimetre));
        }
        return std::nullopt;
    }
};

} // namespace

std::unique_ptr<NameProvider> MakeDialogNames() { return std::make_unique<DialogNames>(); }

} // namespace nudge
