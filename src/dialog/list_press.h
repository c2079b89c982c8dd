// A press in a list of a dialog window: what happens to its selection, and its label.
#pragma once

namespace nudge {

class Runtime;
struct DialogWindow;

// The list press of list member `member` of the window, after entry `pressed` (-1 none) was
// pressed or made current: a list without marker M keeps that entry as its only selected one
// and as its current entry; with M the selection stays as it is. Then the list's name becomes
// the last element name and "Anzeige_Liste_" + name is raised, queued. A press that arrives
// while the window is inside a list press (the selection changes of the press itself) is
// ignored. Command 52 runs it for a change of the current entry; its element-update flag
// silences the label.
void ListPress(Runtime& rt, DialogWindow& window, int member, int pressed);

} // namespace nudge
