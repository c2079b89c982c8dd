// Command 52: "entries|options" makes a list or a combo box in the current dialog window, or
// changes the one of that name, and fills, empties and selects its entries. A step that fails
// ends the command; the element-update flag is cleared however it ends.
#include <cmath>
#include <optional>

#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_commands.h"
#include "dialog/dialog_model.h"
#include "dialog/element_placement.h"
#include "dialog/list_entries.h"
#include "dialog/list_press.h"
#include "services/entry_listing.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// The options as read; lengths in millimetres. Of a repeated value option the last one counts.
struct ListOptions : MmPlacement {
    std::string name;
    bool combo = false;  // C
    bool disabled = false, several = false, sorted = false, clear = false, files = false;
    std::optional<int32_t> current;  // A
    std::optional<int32_t> remove;   // E
    bool noCurrent = false, invisible = false;
    std::string tooltip;
};

struct ElementUpdate {
    explicit ElementUpdate(Runtime& rt) : rt(rt) { rt.values.elementUpdate = true; }
    ~ElementUpdate() { rt.values.elementUpdate = false; }
    Runtime& rt;
};

// An expression taken to an integer; a value beyond 32 bits fails the command.
int32_t WholeNumber(Runtime& rt, const std::string& text) {
    const std::optional<int32_t> whole = RoundToInt32(Evaluate(rt, text));
    if (!whole) throw ScriptError{};
    return *whole;
}

constexpr double kLargestTwips = 2147483647.0;
bool Placeable(const TwipsBox& box) {
    for (double v : {box.left, box.top, box.width, box.height}) {
        if (!std::isfinite(v) || std::fabs(v) > kLargestTwips) return false;
    }
    return box.width >= 0 && box.height >= 0;
}

// The members made so far in all control arrays of the window, this one included when it is not
// a template: the elements beyond the templates and the menu entries (each entry is a member of
// the window's menu-item array).
int MembersMade(const DialogWindow& window) {
    return static_cast<int>(window.formOrder.size()) - kElementKinds + window.menu.EntryCount();
}

// The names of the normal and system files (not hidden ones, no directories) that match the
// mask, in the platform's order.
std::vector<std::string> MatchingFileNames(Runtime& rt, const std::string& mask) {
    std::vector<std::string> names;
    for (DirectoryEntry& entry : ListMatchingEntries(rt.host.Files(), mask, listmask::kSystem)) {
        if ((entry.attributes & attr::kDirectory) == 0) names.push_back(std::move(entry.name));
    }
    return names;
}

void AddEntries(DialogAccess& dialogs, DialogControlId control, const std::vector<std::string>& added,
                bool sorted) {
    if (added.empty()) return;
    std::vector<int> indexes;
    if (!sorted) {
        indexes.assign(added.size(), -1);
        if (!dialogs.InsertEntries(control, added, indexes)) throw ScriptError{};
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(added.size());
    indexes.reserve(added.size());
    for (const EntryPlace& place : SortedPlaces(dialogs.Entries(control), added)) {
        texts.push_back(added[place.entry]);
        indexes.push_back(place.index);
    }
    if (!dialogs.InsertEntries(control, texts, indexes)) throw ScriptError{};
}

Flow ListCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    DialogAccess& dialogs = rt.host.Dialogs();
    ElementUpdate update(rt);
    std::string text = ctx.text;
    const std::string options = TakeOptions(text);

    ListOptions o;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        if (ReadPlacementOption(rt, option, o)) continue;
        switch (option.letter) {
        case 'I': o.name = option.value; break;
        case 'C': o.combo = true; break;
        case 'D': o.disabled = true; break;
        case 'M': o.several = true; break;
        case 'S': o.sorted = true; break;
        case 'L': o.clear = true; break;
        case 'R': o.files = true; break;
        case 'A': o.current = WholeNumber(rt, option.value); break;
        case 'E': o.remove = WholeNumber(rt, option.value); break;
        case 'N': o.noCurrent = true; break;
        case 'U': o.invisible = true; break;
        case '?': o.tooltip = option.value; break;
        default: break;
        }
    }
    RaiseTinySizes(o);

    // Held while the command works: a label run by the platform meanwhile may select another
    // window or unload this one.
    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    DialogControlKind kindId = o.combo ? DialogControlKind::Combo : DialogControlKind::List;
    int index = -1;
    if (const std::optional<ListRef> found = FindListByName(*window, o.name)) {
        kindId = found->kind;
        index = found->index;
    } else {
        index = AddMember(dialogs, *window, window->Kind(kindId));
    }
    ElementKind& kind = window->Kind(kindId);
    const DialogControlId control = kind.members[index].control;
    const bool isList = kindId == DialogControlKind::List;

    // Lists and combo boxes are counted apart: the first of each kind is "1".
    const std::string name = o.name.empty() ? std::to_string(index + 1) : o.name;
    const int tabPosition = MembersMade(*window);

    dialogs.SetTooltip(control, std::string());
    kind.members[index].tag = o.several ? name + std::string{kMarker, 'M'} : name;
    if (!o.tooltip.empty()) dialogs.SetTooltip(control, o.tooltip);

    TwipsBox box = dialogs.ControlBox(control);
    if (o.x) box.left = *o.x * kTwipsPerMillimetre;
    if (o.y) box.top = *o.y * kTwipsPerMillimetre;
    if (o.width && *o.width != 0) box.width = *o.width * kTwipsPerMillimetre;
    // A combo box's height is its font's; it is never set.
    if (o.height && *o.height > 0 && !o.combo && isList) box.height = *o.height * kTwipsPerMillimetre;
    if (!Placeable(box) || !dialogs.MoveControl(control, box)) throw ScriptError{};

    dialogs.SetEnabled(control, !o.disabled);

    if (o.clear || o.files) dialogs.ClearEntries(control);
    AddEntries(dialogs, control, o.files ? MatchingFileNames(rt, text) : SplitEntries(text), o.sorted);

    if (o.current && *o.current >= 0) {
        const int32_t wanted = *o.current;
        if (wanted == 0) {
            dialogs.SetCurrentEntry(control, -1);
        } else if (dialogs.EntryCount(control) >= wanted) {
            dialogs.SetCurrentEntry(control, wanted - 1);
            if (isList && !o.combo) {
                dialogs.SetEntrySelected(control, wanted - 1, true);
                ListPress(rt, *window, index, wanted - 1);
            }
        }
    }
    if (o.remove && *o.remove >= 1 && dialogs.EntryCount(control) >= *o.remove) {
        dialogs.RemoveEntry(control, *o.remove - 1);
    }
    if (o.noCurrent) dialogs.SetCurrentEntry(control, -1);

    dialogs.SetVisible(control, !o.invisible);
    if (tabPosition >= 0) dialogs.SetTabPosition(control, tabPosition);
    return Flow::Next;
}

} // namespace

void RegisterListCommand(CommandTable& table) { table.Register(52, &ListCommand); }

} // namespace nudge
