// Command 38: "text|options" puts an element into the current dialog window or changes the one
// of that name and kind. Steps that fail are skipped; the command goes on.
#include <cmath>

#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_commands.h"
#include "dialog/dialog_model.h"
#include "dialog/element_placement.h"
#include "dialog/pictures.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// The options as read; lengths in millimetres. Of a repeated letter the last one counts.
struct ElementOptions : MmPlacement {
    // Without a name (option I) the command always makes a new element.
    std::string name;
    bool label = false, textField = false, image = false, option = false;
    bool checkBox = false;  // K
    bool centre = false, disabled = false, invisible = false;
    bool colourOption = false;  // P, which also makes an option button
    uint32_t colour = 0;
    std::string tooltip;
    bool defaultButton = false, cancel = false, selected = false, border = false;
    std::optional<double> alignment;   // Q
    std::optional<double> maxLength;   // E
    bool digitsOnly = false, multiLine = false, selectOnFocus = false, scrollBar = false;

    // The first flag set in this order decides the kind, so L together with T gives a label; K
    // adds no kind and leaves a button.
    DialogControlKind Kind() const {
        if (label) return DialogControlKind::Label;
        if (textField) return DialogControlKind::TextField;
        if (image) return DialogControlKind::Image;
        if (option) return DialogControlKind::Option;
        return DialogControlKind::Button;
    }
};

// Clears the element-update flag however the command ends.
struct ElementUpdate {
    // While the flag is set events are held back, so the command's own changes raise no script
    // labels; the destructor also clears it on the early return of option G.
    explicit ElementUpdate(Runtime& rt) : rt(rt) { rt.values.elementUpdate = true; }
    ~ElementUpdate() { rt.values.elementUpdate = false; }
    Runtime& rt;
};

// Places in millimetres that the platform can take: finite, and a size not below zero.
constexpr double kLargestTwips = 2147483647.0;
// Each value must be finite and fit a signed 32-bit twips count; a negative width or height fails,
// and Move then skips the whole step.
bool Placeable(const TwipsBox& box) {
    for (double v : {box.left, box.top, box.width, box.height}) {
        if (!std::isfinite(v) || std::fabs(v) > kLargestTwips) return false;
    }
    return box.width >= 0 && box.height >= 0;
}

void Move(DialogAccess& dialogs, DialogControlId control, const TwipsBox& box) {
    if (Placeable(box)) dialogs.MoveControl(control, box);
}

// Gives the focus to the first control of the window whose whole Tag is the name (letter case
// and markers count).
void FocusByTag(Runtime& rt, const std::string& name) {
    if (name.empty()) return;
    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    for (DialogControlId control : window->formOrder) {
        for (const ElementKind& kind : window->kinds) {
            // Only members up to the kind's counter are searched, even when the vector holds more.
            for (int i = 0; i <= kind.counter && i < static_cast<int>(kind.members.size()); ++i) {
                if (kind.members[i].control != control) continue;
                // The whole Tag must match, so a text field with markers appended never matches
                // its bare name.
                if (kind.members[i].tag != name) continue;
                // The search ends at the first match even when the window is hidden and no focus
                // is given.
                if (rt.host.Dialogs().Visible(window->id)) rt.host.Dialogs().Focus(control);
                return;
            }
        }
    }
}

// An alignment or a length the platform's property takes; anything else skips the step.
std::optional<int> SmallWhole(std::optional<double> value, int lowest, int highest) {
    // With no option the lowest value is used, so an alignment falls back to 0; for example Q 2.4
    // rounds to 2, while Q 3 is out of range and skips the step.
    if (!value) return lowest;
    const auto whole = RoundToInt32(*value);
    if (!whole || *whole < lowest || *whole > highest) return std::nullopt;
    return *whole;
}

Flow ElementCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    DialogAccess& dialogs = rt.host.Dialogs();
    ElementUpdate update(rt);
    std::string text = ctx.text;
    const std::string options = TakeOptions(text);

    ElementOptions o;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        // Placement options are taken first; the letters below are read only when it declines
        // them.
        if (ReadPlacementOption(rt, option, o)) continue;
        switch (option.letter) {
        case 'I': o.name = option.value; break;
        case 'G':
            // Only a name read before G counts, and the command ends here without placing
            // anything.
            FocusByTag(rt, o.name);
            return Flow::Next;
        case 'L': o.label = true; break;
        case 'T': o.textField = true; break;
        case 'B': o.image = true; break;
        case 'P': o.option = true; o.colourOption = true; break;
        case 'K': o.checkBox = true; break;
        case 'Z': o.centre = true; break;
        case 'A': o.disabled = true; break;
        case 'U': o.invisible = true; break;
        case 'F': o.colour = ParseColour(rt, option.value); break;
        case '?': o.tooltip = option.value; break;
        case 'D': o.defaultButton = true; break;
        case 'C':
        // For a text field the cancel flag makes it read-only.
        case 'O': o.cancel = true; break;
        case 'V': o.selected = true; break;
        case 'J': o.border = true; break;
        case 'Q': o.alignment = LeadingNumber(option.value); break;
        case 'E': o.maxLength = Evaluate(rt, option.value); break;
        case 'R': o.digitsOnly = true; break;
        case 'M': o.multiLine = true; break;
        case 'N': o.selectOnFocus = true; break;
        case 'S': o.scrollBar = true; break;
        default: break;
        }
    }
    RaiseTinySizes(o);

    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    const DialogControlKind kindId = o.Kind();
    ElementKind& kind = window->Kind(kindId);
    // A name already used by another kind does not match, so a new element of this kind is made.
    int index = o.name.empty() ? -1 : FindElementByName(*window, kindId, o.name);
    const bool made = index < 0;
    if (made) index = AddMember(dialogs, *window, kind);
    const DialogControlId control = kind.members[index].control;
    // Options and check boxes take the window's background so they blend in with it.
    const uint32_t windowBack = dialogs.BackColour(window->id);

    switch (kindId) {
    case DialogControlKind::Label:
        dialogs.SetText(control, text);
        dialogs.SetBorder(control, o.border);
        if (auto alignment = SmallWhole(o.alignment, 0, 2)) dialogs.SetAlignment(control, *alignment);
        break;
    case DialogControlKind::TextField: {
        // Only a field made now that is not the first of its kind follows the one before.
        if (made && index > 0) {
            // A further field goes 6 mm below the one before it, with its left edge and width.
            const TwipsBox before = dialogs.ControlBox(kind.members[index - 1].control);
            // For example a previous top at 20 mm puts this field at 26 mm unless Y was given.
            if (!o.y) o.y = before.top / kTwipsPerMillimetre + 6;
            if (!o.x) o.x = before.left / kTwipsPerMillimetre;
            if (!o.width) o.width = before.width / kTwipsPerMillimetre;
        }
        dialogs.SetText(control, text);
        if (auto length = SmallWhole(o.maxLength, 0, INT32_MAX)) dialogs.SetMaxLength(control, *length);
        if (auto alignment = SmallWhole(o.alignment, 0, 2)) dialogs.SetAlignment(control, *alignment);
        // The style bit is changed only when both M and S are given.
        if (o.multiLine && o.scrollBar) dialogs.ChangeControlStyleBits(control, 0x200000);
        dialogs.SetReadOnly(control, o.cancel);
        break;
    }
    case DialogControlKind::Image: {
        // Hidden and unstretched while loading, the control takes the picture's own size;
        // stretching afterwards makes later sizes scale the picture.
        dialogs.SetVisible(control, false);
        dialogs.SetStretch(control, false);
        if (LoadPictureSource(rt, text)) {
            dialogs.SetPictureFromTemp(control);
            const PictureInfo picture = dialogs.TempPicture();
            TwipsBox box = dialogs.ControlBox(control);
            box.width = picture.widthTwips;
            box.height = picture.heightTwips;
            Move(dialogs, control, box);
        }
        dialogs.SetStretch(control, true);
        // One side given: the other keeps the picture's proportions.
        const TwipsBox now = dialogs.ControlBox(control);
        // For example a box of 40 by 20 with only width 80 given gets height 80 × 20 / 40 = 40; a
        // zero side skips the step.
        if (o.width && !o.height && now.width != 0) {
            o.height = *o.width * now.height / now.width;
        } else if (o.height && !o.width && now.height != 0) {
            o.width = *o.height * now.width / now.height;
        }
        dialogs.SetBorder(control, o.border);
        break;
    }
    case DialogControlKind::Option:
        dialogs.SetText(control, text);
        dialogs.SetChecked(control, o.selected);
        dialogs.SetControlBackColour(control, windowBack);
        break;
    case DialogControlKind::Button:
        dialogs.SetText(control, text);
        dialogs.SetDefaultButton(control, o.defaultButton);
        dialogs.SetCancelButton(control, o.cancel);
        if (o.checkBox) {
            // A check box is a button made over, so it keeps the default and cancel settings set
            // above.
            dialogs.MakeCheckBox(control);
            dialogs.SetChecked(control, o.selected);
            dialogs.SetControlBackColour(control, windowBack);
        }
        break;
    default: break;
    }

    // Elements count from "0" in the window; lists and combo boxes count too.
    const int tabPosition = window->CounterSum() + 5;
    // An unnamed element gets the number one above its tab position as its tag.
    std::string tag = o.name.empty() ? std::to_string(tabPosition + 1) : o.name;
    if (kindId == DialogControlKind::TextField) {
        // Each marker is kMarker followed by a letter, which HasMarker finds again when the
        // field's events arrive.
        if (o.digitsOnly) tag += std::string{kMarker, 'Z'};
        if (o.multiLine) tag += std::string{kMarker, 'M'};
        if (o.selectOnFocus) tag += std::string{kMarker, 'N'};
    }
    kind.members[index].tag = std::move(tag);

    TwipsBox box = dialogs.ControlBox(control);
    // A width or height of zero counts as not given and keeps the current size.
    if (o.width && *o.width != 0) box.width = *o.width * kTwipsPerMillimetre;
    if (o.height && *o.height != 0) box.height = *o.height * kTwipsPerMillimetre;
    if (o.x) box.left = *o.x * kTwipsPerMillimetre;
    if (o.y) box.top = *o.y * kTwipsPerMillimetre;
    // Centring uses the size set above and applies only to an axis without its own position.
    if (o.centre) {
        const TwipsBox area = dialogs.ClientBox(window->id);
        if (!o.x) box.left = (area.width - box.width) / 2;
        if (!o.y) box.top = (area.height - box.height) / 2;
    }
    Move(dialogs, control, box);

    dialogs.SetVisible(control, !o.invisible);
    dialogs.SetEnabled(control, !o.disabled);
    // The flag is cleared before the tab, colour and tooltip steps run; the destructor clears it
    // again.
    rt.values.elementUpdate = false;
    // A negative tab position leaves the control's tab order as it is.
    if (tabPosition >= 0) dialogs.SetTabPosition(control, tabPosition);
    // For check boxes and colour options F sets the background only when non-zero, so a missing F
    // keeps the window background set earlier.
    if (o.checkBox || o.colourOption) {
        if (o.colour != 0) dialogs.SetControlBackColour(control, o.colour);
    } else if (kindId != DialogControlKind::Image) {
        // An image has no text colour.
        dialogs.SetControlForeColour(control, o.colour);
    }
    dialogs.SetTooltip(control, o.tooltip);
    dialogs.BringToFront(control);
    return Flow::Next;
}

} // namespace

void RegisterElementCommand(CommandTable& table) { table.Register(38, &ElementCommand); }

} // namespace nudge
