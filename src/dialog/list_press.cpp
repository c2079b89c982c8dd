/*
 * Handles a press in a dialog list: it resets the selection of a single-choice list, records the
 * list's name and queues its label. The window's inListPress flag is set only while the selection
 * is changed, so a nested call during that time returns at once.
 */
#include "dialog/list_press.h"

#include <string>

#include "core/events.h"
#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_model.h"

namespace nudge {

void ListPress(Runtime& rt, DialogWindow& window, int member, int pressed) {
    if (window.inListPress) return;
    ElementKind& lists = window.Kind(DialogControlKind::List);
    // An out-of-range member returns before the guard flag is set.
    if (member < 0 || member >= static_cast<int>(lists.members.size())) return;
    window.inListPress = true;
    const Element& list = lists.members[member];
    const std::string tag = list.tag;
    // The M marker is added to the tag by command 52's M option.
    const bool several = tag.find(std::string{kMarker, 'M'}) != std::string::npos;
    if (!several) {
        DialogAccess& dialogs = rt.host.Dialogs();
        dialogs.ClearSelection(list.control);
        // A pressed value of -1 leaves the selection empty and no entry current.
        if (pressed >= 0) dialogs.SetEntrySelected(list.control, pressed, true);
        dialogs.SetCurrentEntry(list.control, pressed);
    }
    // The flag is cleared before the label is raised, so the next press is handled.
    window.inListPress = false;
    const std::string name(NamePart(tag));
    DialogsOf(rt).lastElementName = name;
    // The handler may unload the window: nothing of it is touched after this.
    RaiseEvent(rt, WindowEventLabel("Liste_" + name), EventKind::Queued);
}

} // namespace nudge
