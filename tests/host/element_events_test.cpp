// Element and window events against the fake dialogs: which label each platform event raises,
// in which mode, with which last element name; the guards, the key filter, the line breaks of
// text fields, the list press and files dropped on elements.
#include <gtest/gtest.h>

#include "core/events.h"
#include "core/text.h"
#include "dialog/dialog_events.h"
#include "dialog/dialog_model.h"
#include "dialog/element_events.h"
#include "dialog/list_press.h"
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
using Notice = DialogEvents::ControlNotice;
using Verdict = DialogEvents::CharVerdict;
using Kind = DialogControlKind;

// Suffix that, after an element name, forms the label raised when a text field's contents change.
const std::string kChanged = "_Ver\xE4nd" "ert";

class ElementEventsTest : public ScriptTest {
protected:
    FakeDialogs& d() { return host.dialogs; }
    // The event interface the runtime registered in the fake dialogs; tests deliver platform
    // events through it.
    DialogEvents& sink() { return *d().sink; }
    DialogWindow& Window() { return *DialogsOf(rt).current; }
    // Platform control id of the index-th member of a kind; at() throws if the window has no such
    // member.
    DialogControlId Control(Kind kind, int index = 0) { return Window().Kind(kind).members.at(index).control; }
    // A reference, so tests can preset the name and see whether an event replaced it.
    std::string& Last() { return DialogsOf(rt).lastElementName; }

    // A shown window with a button "ok", a check box "haken", an option "opt", a label "bez",
    // an image "bild", a field "feld", a field "zahl" with the markers Z, M and N, a list "1"
    // with three entries and a combo box "1"; then the run waits, and every label of `labels`
    // prints its own name and returns.
    void Load(const Texts& labels, const Texts& handlerLines = {}) {
        handlers_.clear();
        for (const std::string& label : labels) {
            // Each label gets a line naming it and a command 40 printing it, then the extra
            // handler lines, then "45" to return.
            handlers_.insert(handlers_.end(), {"19\t" + label, "40\t" + label});
            handlers_.insert(handlers_.end(), handlerLines.begin(), handlerLines.end());
            handlers_.push_back("45");
        }
        // Loads one window with eight elements; the button and the check box are both Button
        // members, 0 and 1, and the two fields are TextField members 0 and 1.
        RunWith({"39\t|", "38\tOK|I'ok'", "38\tHaken|KI'haken'", "38\tOpt|PI'opt'", "38\tBez|LI'bez'",
                 "38\t|BI'bild'", "38\t|TI'feld'", "38\t|TRMNI'zahl'"});
        for (Kind kind : {Kind::List, Kind::Combo}) {
            ElementKind& lists = Window().Kind(kind);
            lists.counter = 0;
            // List and combo both get the tag "1", which is why both raise labels named
            // Anzeige_Liste_1.
            lists.members[0].tag = "1";
        }
        FakeDialogs::Control& list = d().C(Control(Kind::List));
        list.entries = {{"a"}, {"b"}, {"c"}};
        // Cleared so output from building the window does not count.
        Printed().clear();
    }

    // Runs `lines` as a fresh run that then waits endlessly, with the handlers of Load behind.
    void RunWith(Texts lines) {
        // "31\tE" makes the run wait; the handlers come after it and are reached only through
        // their labels.
        lines.push_back("31\tE");
        lines.insert(lines.end(), handlers_.begin(), handlers_.end());
        rt.statements = Statements(lines);
        int16_t mode = run_mode::kFresh;
        // The run starts at statement 0 in fresh mode and keeps waiting, so later events find the
        // window loaded.
        ExecuteStatements(rt, 0, mode);
    }

private:
    Texts handlers_;
};

TEST_F(ElementEventsTest, EveryPlatformEventRaisesItsLabelInItsModeAndSetsTheLastName) {
    struct Case {
        Kind kind;
        Notice notice;
        std::string label;  // empty: the event raises nothing
        bool last;
        // Most events are queued while a handler runs; field changes are droppable.
        EventKind mode = EventKind::Queued;
    };
    const Case cases[] = {
        {Kind::Button, Notice::Press, "Anzeige_Element_ok", true},
        {Kind::Button, Notice::DoublePress, "", false},
        {Kind::Button, Notice::GotFocus, "Anzeige_Element_ok_Aktiviert", false},
        {Kind::Button, Notice::LostFocus, "Anzeige_Element_ok_Deaktiviert", false},
        {Kind::Option, Notice::Press, "Anzeige_Element_opt", true},
        {Kind::Option, Notice::GotFocus, "Anzeige_Element_opt_Aktiviert", true},
        {Kind::Label, Notice::Press, "Anzeige_Element_bez", true},
        {Kind::Label, Notice::DoublePress, "Anzeige_Element_bez_DoppelKlick", true},
        {Kind::Label, Notice::GotFocus, "", false},
        {Kind::Image, Notice::DoublePress, "Anzeige_Element_bild_DoppelKlick", true},
        {Kind::TextField, Notice::Press, "Anzeige_Element_feld", true},
        {Kind::TextField, Notice::DoublePress, "Anzeige_Element_feld_DoppelKlick", true},
        {Kind::TextField, Notice::GotFocus, "Anzeige_Element_feld_Aktiviert", false},
        {Kind::TextField, Notice::LostFocus, "Anzeige_Element_feld_Deaktiviert", false},
        {Kind::TextField, Notice::Changed, "Anzeige_Element_feld" + kChanged, false, EventKind::Droppable},
        {Kind::List, Notice::Press, "Anzeige_Liste_1", true},
        {Kind::List, Notice::DoublePress, "Anzeige_Liste_1_DoppelKlick", false},
        {Kind::List, Notice::LostFocus, "Anzeige_Liste_1_Deaktiviert", false},
        {Kind::Combo, Notice::Press, "Anzeige_Liste_1", true},
        {Kind::Combo, Notice::DoublePress, "Anzeige_Liste_1_DoppelKlick", false},
        {Kind::Combo, Notice::GotFocus, "Anzeige_Liste_1_Aktiviert", false},
        {Kind::Button, Notice::Changed, "", false},
    };
    Texts labels;
    for (const Case& c : cases) {
        if (!c.label.empty()) labels.push_back(c.label);
    }
    // Only labels that some case expects get handlers, so an event raising a label without one
    // would print nothing.
    Load(labels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " notice " + std::to_string(static_cast<int>(c.notice)));
        const DialogControlId control = Control(c.kind);
        Printed().clear();
        // Preset so the comparison below shows whether the event set the last element name.
        Last() = "vorher";
        sink().ControlEvent(control, c.notice);
        EXPECT_EQ(Printed(), c.label.empty() ? Texts{} : Texts{c.label});
        EXPECT_EQ(Last() != "vorher", c.last);
        // While a handler runs: queued events wait, droppable ones are gone.
        rt.handlerActive = true;
        sink().ControlEvent(control, c.notice);
        rt.handlerActive = false;
        const bool queued = !c.label.empty() && c.mode == EventKind::Queued;
        EXPECT_EQ(rt.eventQueue, queued ? Texts{c.label} : Texts{});
        // Cleared so the next case starts with an empty queue.
        rt.eventQueue.clear();
    }
}

TEST_F(ElementEventsTest, TheLastElementNameIsTheNameWithoutMarkers) {
    Load({"Anzeige_Element_zahl", "Anzeige_Element_haken"});
    // "zahl" carries markers in its tag; the last name keeps only the name.
    sink().ControlEvent(Control(Kind::TextField, 1), Notice::Press);
    EXPECT_EQ(Last(), "zahl");
    // A check box reports its press after its tick changed; the label reads the new tick.
    d().C(Control(Kind::Button, 1)).checked = true;
    sink().ControlEvent(Control(Kind::Button, 1), Notice::Press);
    EXPECT_EQ(Last(), "haken");
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Element_zahl", "Anzeige_Element_haken"}));
}

TEST_F(ElementEventsTest, NothingHappensUnderTheUpdateFlagOrWithEventsOff) {
    Load({"Anzeige_Element_ok", "Anzeige_Liste_1", "Anzeige_Klick", "Anzeige_Element_feld_Drop"});
    SetVariable(rt, "DropDateiMaske", "*");
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "update flag" : "events off");
        // First pass: the element-update flag on. Second pass: events off. Either must silence
        // presses, window clicks, drops and list presses alike.
        rt.values.elementUpdate = mode == 0;
        rt.values.eventsEnabled = mode != 0 ? false : true;
        Last() = "vorher";
        sink().ControlEvent(Control(Kind::Button), Notice::Press);
        sink().WindowPress(Window().id, false);
        // A file over the field is not taken, so the platform refuses the drop.
        EXPECT_FALSE(sink().FileOver(Control(Kind::TextField), "c:\\a.txt", true));
        d().PressEntry(Control(Kind::List), 0);
        d().PressEntry(Control(Kind::List), 1);
        EXPECT_TRUE(Printed().empty());
        EXPECT_EQ(Last(), "vorher");
        EXPECT_TRUE(rt.eventQueue.empty());
        // Restored so the next pass tests one condition only.
        rt.values.elementUpdate = false;
        rt.values.eventsEnabled = true;
    }
}

TEST_F(ElementEventsTest, ListPressLeavesOnlyThePressedEntrySelectedUnlessMarkerM) {
    Load({"Anzeige_Liste_1"});
    const DialogControlId list = Control(Kind::List);
    auto selected = [&] {
        std::string out;
        for (int i = 0; i < 3; ++i) out += d().EntrySelected(list, i) ? '1' : '0';
        return out;
    };
    d().PressEntry(list, 0);
    d().PressEntry(list, 1);
    // Without M, the second press leaves only entry 1 selected, and the current entry follows the
    // press.
    EXPECT_EQ(selected(), "010");
    EXPECT_EQ(d().CurrentEntry(list), 1);
    // A press on the selected entry unselects it on the platform; the press selects it again.
    d().PressEntry(list, 1);
    EXPECT_EQ(selected(), "010");
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Liste_1", "Anzeige_Liste_1", "Anzeige_Liste_1"}));
    EXPECT_EQ(Last(), "1");

    // With the M marker the list keeps several entries: pressing entry 2 adds it, pressing the
    // selected entry 1 unselects it.
    Window().Kind(Kind::List).members[0].tag = std::string("1") + kMarker + 'M';
    d().PressEntry(list, 2);
    EXPECT_EQ(selected(), "011");
    d().PressEntry(list, 1);
    EXPECT_EQ(selected(), "001");
    // Each of the five presses raised the list's label once.
    EXPECT_EQ(Printed().size(), 5u);
}

TEST_F(ElementEventsTest, ListPressUnderTheUpdateFlagSelectsWithoutItsLabel) {
    Load({"Anzeige_Liste_1"});
    const DialogControlId list = Control(Kind::List);
    // Entry 0 starts selected and the current entry is 2; under the update flag the press still
    // selects only entry 2, but raises no label.
    d().C(list).entries[0].selected = true;
    d().SetCurrentEntry(list, 2);
    rt.values.elementUpdate = true;
    ListPress(rt, *DialogsOf(rt).current, 0, d().CurrentEntry(list));
    rt.values.elementUpdate = false;
    EXPECT_FALSE(d().EntrySelected(list, 0));
    EXPECT_TRUE(d().EntrySelected(list, 2));
    EXPECT_TRUE(Printed().empty());
    // An index beyond the lists does nothing.
    ListPress(rt, *DialogsOf(rt).current, 5, 0);
    EXPECT_TRUE(Printed().empty());
}

TEST_F(ElementEventsTest, TheLostFocusGuardStopsTheLostFocusOfAHandlerThatMovesTheFocusBack) {
    // The field's lost-focus handler puts the focus back into the field.
    Load({"Anzeige_Element_feld_Deaktiviert", "Anzeige_Element_feld_Aktiviert", "Anzeige_Element_ok_Deaktiviert",
          "Anzeige_Element_ok_Aktiviert"},
         {"38\t|I'feld'G"});
    // Set directly so that moving the focus away from the field raises its lost focus.
    d().focused = Control(Kind::TextField);
    d().Focus(Control(Kind::Button));
    // The button's lost focus inside the handler is ignored (and the field's got focus too: it
    // comes while command 38 updates elements); the button has not kept the focus.
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Element_feld_Deaktiviert"}));
    EXPECT_EQ(d().focused, Control(Kind::TextField));
    // The guard is cleared afterwards.
    Printed().clear();
    d().Focus(Control(Kind::Button));
    // Only the first print is checked; the focus change goes on to raise further labels.
    EXPECT_EQ(Printed().front(), "Anzeige_Element_feld_Deaktiviert");
}

TEST_F(ElementEventsTest, MarkerNSelectsTheFirst999CharactersOnFocus) {
    Load({});
    const DialogControlId zahl = Control(Kind::TextField, 1);
    const DialogControlId feld = Control(Kind::TextField, 0);
    d().C(zahl).text = "12345";
    d().C(feld).text = "12345";
    sink().ControlEvent(zahl, Notice::GotFocus);
    sink().ControlEvent(feld, Notice::GotFocus);
    // "zahl" has the N marker, so its whole text of five characters is selected; "feld" has none
    // and gets no selection.
    EXPECT_EQ(d().C(zahl).selectionStart, 0);
    EXPECT_EQ(d().C(zahl).selectionLength, 5);
    EXPECT_EQ(d().C(feld).selectionLength, 0);
}

TEST_F(ElementEventsTest, KeyFilterOfTextFields) {
    Load({});
    struct Case {
        std::string tag;
        unsigned char character;
        Verdict verdict;
    };
    const std::string z = std::string("f") + kMarker + 'Z';
    const std::string m = std::string("f") + kMarker + 'M';
    const std::string zm = std::string("f") + kMarker + 'Z' + kMarker + 'M';
    const Case cases[] = {
        {"f", 'a', Verdict::Keep},           {"f", '\r', Verdict::Discard},
        {"f", '\n', Verdict::Discard},       {m, '\r', Verdict::Keep},
        {z, 'a', Verdict::DiscardWithBeep},  {z, ' ', Verdict::DiscardWithBeep},
        {z, '1', Verdict::Keep},             {z, ',', Verdict::Keep},
        {z, ':', Verdict::Keep},             {z, '-', Verdict::Keep},
        {z, 8, Verdict::Keep},               {z, '\r', Verdict::DiscardWithBeep},
        {zm, '\r', Verdict::DiscardWithBeep}, {z, 0xB6, Verdict::DiscardWithBeep},
        // "Z" as part of the name is no marker.
        {"ZM", 'a', Verdict::Keep},
    };
    ElementKind& fields = Window().Kind(Kind::TextField);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + std::to_string(c.character));
        // The same member's tag is rewritten for every case.
        fields.members[0].tag = c.tag;
        EXPECT_EQ(sink().FilterChar(fields.members[0].control, c.character), c.verdict);
    }
    // Other elements take every character.
    EXPECT_EQ(sink().FilterChar(Control(Kind::Button), 'a'), Verdict::Keep);
    // An id with no control behind it keeps every character.
    EXPECT_EQ(sink().FilterChar(12345, 'a'), Verdict::Keep);
}

TEST_F(ElementEventsTest, LineBreaksOfAFieldWithoutMBecomeParagraphMarks) {
    Load({"Anzeige_Element_feld" + kChanged, "Anzeige_Element_zahl" + kChanged});
    const DialogControlId feld = Control(Kind::TextField, 0);
    // Each CRLF becomes byte 0xB6 and the lone trailing CR stays.
    d().SetText(feld, "Zeile 1\r\nZeile 2\r\n\r");
    EXPECT_EQ(d().C(feld).text, "Zeile 1\xB6Zeile 2\xB6\r");
    // Written back, the contents change once more: the label runs for both changes.
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Element_feld" + kChanged, "Anzeige_Element_feld" + kChanged}));
    Printed().clear();
    const DialogControlId zahl = Control(Kind::TextField, 1);
    d().SetText(zahl, "1\r\n2");
    // "zahl" has the M marker, so its line breaks stay and its label runs only once.
    EXPECT_EQ(d().C(zahl).text, "1\r\n2");
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Element_zahl" + kChanged}));
}

TEST_F(ElementEventsTest, CommandTextOfAFieldShowsItsLineBreaksWithoutRunningTheLabel) {
    Load({"Anzeige_Element_feld" + kChanged});
    // The literal is split because B is a hex digit and would otherwise join the \xB6 escape.
    RunWith({"38\tA\xB6" "B|TI'feld'"});
    EXPECT_EQ(d().C(Control(Kind::TextField)).text, "A\xB6" "B");
    EXPECT_TRUE(Printed().empty());
}

TEST_F(ElementEventsTest, ReplaceLineBreaks) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "a"}, {"\r\n", "\xB6"}, {"\n\r", "\n\r"}, {"a\r\r\nb", "a\r\xB6" "b"}, {"\r\n\r\n", "\xB6\xB6"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        EXPECT_EQ(ReplaceLineBreaks(text), in != out);
        EXPECT_EQ(text, out);
    }
}

TEST_F(ElementEventsTest, KeysStoreTheirValuesAndRaiseTheKeyLabelOnRelease) {
    Load({"Anzeige_Taste"}, {"40\t[ANZEIGE.TASTE]/[ANZEIGE.TASTENCODE]/[ANZEIGE.UMSCHALT]"});
    const DialogWindowId id = Window().id;
    // KeyDown only stores the key; the label runs on KeyUp.
    sink().KeyDown(id, 116, 0);
    EXPECT_TRUE(Printed().empty());
    sink().KeyUp(id);
    // The handler prints the character, the key code and the shift value, each separated by "/".
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Taste", "t/116/0"}));
    // Released again without a new key: nothing.
    sink().KeyUp(id);
    EXPECT_EQ(Printed().size(), 2u);
    // A typed character replaces the key's own.
    Printed().clear();
    sink().KeyDown(id, 65, 1);
    sink().KeyTyped(id, 'A');
    sink().KeyUp(id);
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Taste", "A/65/1"}));
    // Loading the window again clears the key values.
    RunWith({"39\t|U", "39\t|"});
    EXPECT_EQ(rt.values.lastKeyChar, "");
    EXPECT_EQ(rt.values.lastKeyCode, 0);
}

TEST_F(ElementEventsTest, WindowPressesAndMouseButtons) {
    Load({"Anzeige_Klick", "Anzeige_DoppelKlick"}, {"40\t[ANZEIGE.MAUSKNOPF]"});
    const DialogWindowId id = Window().id;
    sink().MouseDown(id, 2);
    // MouseDown records the button and the following press raises the click label, whose handler
    // prints that button.
    sink().WindowPress(id, false);
    sink().MouseDown(id, 1);
    sink().WindowPress(id, true);
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Klick", "2", "Anzeige_DoppelKlick", "1"}));
    // Reports of a window that is gone do nothing.
    sink().WindowPress(id + 1000, false);
    EXPECT_EQ(Printed().size(), 4u);
}

TEST_F(ElementEventsTest, TheFirstMouseMoveOnlyLooksTheLabelUp) {
    Load({"Anzeige_Mausbewegung"}, {"40\t[ANZEIGE.MAUSX]/[ANZEIGE.MAUSY]"});
    const DialogWindowId id = Window().id;
    constexpr double kMm = 56.692913;
    // 10 * kMm in platform units is stored as 10 in the script's units, as the check below shows.
    sink().MouseMoved(id, 10 * kMm, 5 * kMm);
    EXPECT_TRUE(Printed().empty());
    EXPECT_FLOAT_EQ(rt.values.mouseX, 10.0f);
    sink().MouseMoved(id, 20 * kMm, 2.5 * kMm);
    // The second move raises the label; the y value prints with a decimal comma.
    EXPECT_EQ(Printed(), (Texts{"Anzeige_Mausbewegung", "20/2,5"}));
    // Dropped while a handler runs, never queued.
    rt.handlerActive = true;
    // Mouse moves are dropped while a handler runs, never queued.
    sink().MouseMoved(id, 1 * kMm, 1 * kMm);
    rt.handlerActive = false;
    EXPECT_TRUE(rt.eventQueue.empty());
    EXPECT_EQ(Printed().size(), 2u);
    // A new load looks again: its first move raises nothing.
    RunWith({"39\t|U", "39\t|"});
    Printed().clear();
    // The first move after a new load raises nothing again.
    sink().MouseMoved(Window().id, 0, 0);
    EXPECT_TRUE(Printed().empty());
    sink().MouseMoved(Window().id, 0, 0);
    EXPECT_EQ(Printed().size(), 2u);
}

TEST_F(ElementEventsTest, WithoutTheMouseLabelMovesOnlyStoreThePlace) {
    Load({});
    const DialogWindowId id = Window().id;
    // Moves at 0, 1 and 2 times kMm leave mouseX at 2; the label was looked up once and found
    // missing.
    for (int i = 0; i < 3; ++i) sink().MouseMoved(id, 56.692913 * i, 0);
    EXPECT_FLOAT_EQ(rt.values.mouseX, 2.0f);
    EXPECT_TRUE(Window().mouseMoveLookedUp);
    EXPECT_FALSE(Window().mouseMoveLabelExists);
    EXPECT_TRUE(Printed().empty());
}

TEST_F(ElementEventsTest, FilesMustMatchTheDropMask) {
    Load({"Anzeige_Element_feld_Drop", "Anzeige_Element_feld_Drag", "Anzeige_Element_1_Drop"},
         {"40\t[DropDateiname]|[DragDateiname]"});
    struct Case {
        // The mask is read from the variable DropDateiMaske.
        std::string mask;  // "-" leaves the variable unset
        std::string file;
        bool dropped;
        bool taken;
    };
    // The mask matches regardless of case and may hold a full path, ? and a bracket set; no mask
    // or an empty file name means the file is not taken. A dropped file fills DropDateiname and a
    // dragged one DragDateiname.
    const Case cases[] = {
        {"*.TXT", "c:\\briefe\\brief.txt", true, true},
        {"*.TXT", "c:\\briefe\\bild.bmp", true, false},
        {"*.txt", "C:\\BRIEFE\\BRIEF.TXT", false, true},
        {"-", "c:\\briefe\\brief.txt", true, false},
        {"*", "", true, false},
        {"c:\\briefe\\b?ief.[st]xt", "C:\\Briefe\\Brief.txt", true, true},
        {"*", "c:\\gr\xF6\xDF" "e.txt", true, true},
    };
    const DialogControlId feld = Control(Kind::TextField);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + " " + c.file);
        // All variables are reset so the previous case's mask and file names do not carry over.
        rt.variables = {};
        if (c.mask != "-") SetVariable(rt, "DropDateiMaske", c.mask);
        Printed().clear();
        EXPECT_EQ(sink().FileOver(feld, c.file, c.dropped), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(Printed().empty());
            continue;
        }
        const std::string label = std::string("Anzeige_Element_feld_") + (c.dropped ? "Drop" : "Drag");
        EXPECT_EQ(Printed(), (Texts{label, c.dropped ? c.file + "|" : "|" + c.file}));
    }
    // A list takes files with an element label as well.
    Printed().clear();
    EXPECT_TRUE(sink().FileOver(Control(Kind::List), "a.txt", true));
    // A list raises an element label with its tag, not a list label.
    EXPECT_EQ(Printed().front(), "Anzeige_Element_1_Drop");
    // Drags during a handler are dropped, drops wait.
    rt.handlerActive = true;
    sink().FileOver(feld, "a.txt", false);
    sink().FileOver(feld, "a.txt", true);
    rt.handlerActive = false;
    // Only the drop waits in the queue; the drag was dropped.
    EXPECT_EQ(rt.eventQueue, (Texts{"Anzeige_Element_feld_Drop"}));
}

TEST_F(ElementEventsTest, AHandlerUnloadingTheWindowLeavesTheEventSafely) {
    // Every handler ends by unloading the window, so each event path must cope with its window
    // vanishing while the handler runs.
    Load({"Anzeige_Liste_1", "Anzeige_Element_feld_Deaktiviert", "Anzeige_Element_feld_Drop", "Anzeige_Taste",
          "Anzeige_Element_feld" + kChanged},
         {"39\t|U"});
    SetVariable(rt, "DropDateiMaske", "*");
    const DialogControlId list = Control(Kind::List);
    d().PressEntry(list, 0);
    EXPECT_TRUE(DialogsOf(rt).loaded.empty());

    RunWith({"39\t|", "38\t|TI'feld'"});
    d().focused = Control(Kind::TextField);
    // Focusing an unknown control raises nothing; the explicit lost focus then runs the handler
    // that unloads.
    d().Focus(12345);  // no such control: nothing
    sink().ControlEvent(Control(Kind::TextField), Notice::LostFocus);
    EXPECT_TRUE(DialogsOf(rt).loaded.empty());

    RunWith({"39\t|", "38\t|TI'feld'"});
    const DialogControlId feld = Control(Kind::TextField);
    EXPECT_TRUE(sink().FileOver(feld, "x", true));
    // The second drop finds no window and is not taken.
    EXPECT_FALSE(sink().FileOver(feld, "x", true));  // gone with its window

    RunWith({"39\t|", "38\t|TI'feld'"});
    const DialogWindowId id = Window().id;
    sink().KeyDown(id, 13, 0);
    sink().KeyUp(id);
    // The second KeyUp comes after the unload and must do nothing.
    sink().KeyUp(id);
    EXPECT_TRUE(DialogsOf(rt).loaded.empty());

    RunWith({"39\t|", "38\t|TI'feld'"});
    d().SetText(Control(Kind::TextField), "a\r\nb");
    EXPECT_TRUE(DialogsOf(rt).loaded.empty());
    // Each of the five loads printed its label exactly once.
    EXPECT_EQ(Printed().size(), 5u);
}

} // namespace
} // namespace nudge::test
