// Command 52 (list and combo-box contents) against the fake dialogs, and the entry rules it uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/file_system.h"
#include "dialog/dialog_model.h"
#include "dialog/list_entries.h"
#include "script_runner.h"
#include "services/units.h"
#include "vars/expand_text.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
constexpr double kMm = kTwipsPerMillimetre;

class DialogListTest : public ScriptTest {
protected:
    FakeDialogs& d() { return host.dialogs; }
    DialogWindow& Window() { return *DialogsOf(rt).current; }
    ElementKind& Kind(DialogControlKind kind) { return Window().Kind(kind); }
    FakeDialogs::Control& Member(DialogControlKind kind, int index) {
        return d().C(Kind(kind).members.at(index).control);
    }
    FakeDialogs::Control& List(int index = 0) { return Member(DialogControlKind::List, index); }
    Texts EntriesOf(const FakeDialogs::Control& c) {
        Texts out;
        for (const auto& e : c.entries) out.push_back(e.text);
        return out;
    }
    // The numbers (from 1) of the selected entries.
    std::vector<int> SelectedOf(const FakeDialogs::Control& c) {
        std::vector<int> out;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            if (c.entries[i].selected) out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    }
};

TEST(ListEntries, SplitAtLineBreakPairs) {
    struct Case {
        std::string text;
        Texts entries;
    };
    const Case cases[] = {
        {"", {}},
        {"Rot", {"Rot"}},
        {"Rot\r\nGr\xFCn\r\nBlau", {"Rot", "Gr\xFCn", "Blau"}},
        {"A\r\nB\r\n", {"A", "B", ""}},
        {"\r\n", {"", ""}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        // A lone CR or LF is part of its entry.
        {"A\rB\nC", {"A\rB\nC"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitEntries(c.text), c.entries) << c.text;
    }
}

// The list as it stands after inserting the places one after the other.
Texts InsertSorted(Texts list, const Texts& added) {
    for (const EntryPlace& place : SortedPlaces(list, added)) {
        list.insert(list.begin() + place.index, added[place.entry]);
    }
    return list;
}

TEST(ListEntries, SortedPlacesFollowEqualAndSmallerEntries) {
    struct Case {
        Texts existing;
        Texts added;
        Texts result;
    };
    const Case cases[] = {
        {{}, {"Birne", "apfel", "Birne"}, {"apfel", "Birne", "Birne"}},
        // Equal in upper case: the later one goes behind.
        {{}, {"b", "B", "a"}, {"a", "b", "B"}},
        {{"apfel", "kiwi"}, {"Zitrone", "Banane", "APFEL", "0"}, {"0", "apfel", "APFEL", "Banane", "kiwi", "Zitrone"}},
        // German upper case: "ä" is "Ä" (0xC4), after "Z"; "ß" stays 0xDF, after "Ä".
        {{}, {"\xE4pfel", "zebra", "stra\xDF" "e", "\xDF", "Apfel"},
         {"Apfel", "stra\xDF" "e", "zebra", "\xE4pfel", "\xDF"}},
        // The empty entry is the smallest.
        {{"a"}, {"", "b"}, {"", "a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertSorted(c.existing, c.added), c.result);
    }
    // The places rise, so one fill inserts them in order.
    const std::vector<EntryPlace> places = SortedPlaces({"b", "d"}, {"e", "a", "c"});
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].index, 0);
    EXPECT_EQ(places[0].entry, 1u);
    EXPECT_EQ(places[1].index, 2);
    EXPECT_EQ(places[2].index, 4);
}

TEST_F(DialogListTest, EntriesAreAddedUntilLRemovesThem) {
    Run({"52\tRot\xB6Gr\xFCn\xB6" "Blau|I'farbe'"});
    EXPECT_EQ(Kind(DialogControlKind::List).counter, 0);
    EXPECT_EQ(Kind(DialogControlKind::List).members[0].tag, "farbe");
    EXPECT_EQ(EntriesOf(List()), (Texts{"Rot", "Gr\xFCn", "Blau"}));
    EXPECT_TRUE(List().visible);
    // Again: the same list, three more entries.
    Run({"52\tRot\xB6Gr\xFCn\xB6" "Blau|I'FARBE'"});
    EXPECT_EQ(Kind(DialogControlKind::List).counter, 0);
    EXPECT_EQ(List().entries.size(), 6u);
    Run({"52\t|I'farbe'L"});
    EXPECT_TRUE(List().entries.empty());
    // L empties before adding.
    Run({"52\tA\xB6" "B\xB6|I'x'", "52\tC|I'x'L"});
    EXPECT_EQ(EntriesOf(List(1)), (Texts{"C"}));
    Run({"52\tA\xB6" "B\xB6|I'y'"});
    EXPECT_EQ(EntriesOf(List(2)), (Texts{"A", "B", ""}));
    // The entries of a whole command go to the platform in one call: one per command above
    // that adds entries.
    EXPECT_EQ(d().insertCalls, 5);
}

TEST_F(DialogListTest, SortedInsertion) {
    Run({"52\tBirne\xB6" "apfel\xB6" "Birne|S"});
    EXPECT_EQ(EntriesOf(List()), (Texts{"apfel", "Birne", "Birne"}));
    Run({"52\tKirsche\xB6" "aprikose|SI'1'"});
    EXPECT_EQ(EntriesOf(List()), (Texts{"apfel", "aprikose", "Birne", "Birne", "Kirsche"}));
    // Without S at the end, whatever the order.
    Run({"52\tAnanas|I'1'"});
    EXPECT_EQ(List().entries.back().text, "Ananas");
}

TEST_F(DialogListTest, NamesAreCountedPerKindAndAnExistingNameWinsOverC) {
    Run({"52\ta|", "52\tb|", "52\tc|C"});
    EXPECT_EQ(Kind(DialogControlKind::List).members[0].tag, "1");
    EXPECT_EQ(Kind(DialogControlKind::List).members[1].tag, "2");
    // A combo box without a name is "1" beside the list "1".
    EXPECT_EQ(Kind(DialogControlKind::Combo).counter, 0);
    EXPECT_EQ(Kind(DialogControlKind::Combo).members[0].tag, "1");
    // I'1' finds the combo box first, with or without C.
    Run({"52\td|I'1'", "52\te|I'2'C"});
    EXPECT_EQ(EntriesOf(Member(DialogControlKind::Combo, 0)), (Texts{"c", "d"}));
    EXPECT_EQ(EntriesOf(List(1)), (Texts{"b", "e"}));
    EXPECT_EQ(Kind(DialogControlKind::List).counter, 1);
    EXPECT_EQ(Kind(DialogControlKind::Combo).counter, 0);
    // Command 38 counts lists and combo boxes among the elements: the next element is "3".
    Run({"38\tOK|"});
    EXPECT_EQ(Kind(DialogControlKind::Button).members[0].tag, "3");
}

TEST_F(DialogListTest, CurrentEntryAndSelection) {
    struct Case {
        std::string options;
        int current;                 // the platform's index, -1 none
        std::vector<int> selected;   // numbers from 1
    };
    // A list of three entries whose third entry is selected and current, then the options.
    const Case cases[] = {
        {"A'2'", 1, {2}},
        {"A'9'", 2, {3}},        // beyond the count: nothing changes
        {"A'3'", 2, {3}},
        {"A'0'", -1, {}},
        {"A'-1'", 2, {3}},       // negative: ignored
        {"N", -1, {}},
        {"A'2'N", -1, {}},
        {"A'1+1'", 1, {2}},      // an expression
        {"A'1,6'", 1, {2}},      // rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run({"39\t|U", "52\tRot\xB6Gr\xFCn\xB6" "Blau|I'farbe'A'3'", "52\t|I'farbe'" + c.options});
        EXPECT_EQ(d().SelectedEntry(Kind(DialogControlKind::List).members[0].control), c.current);
        EXPECT_EQ(SelectedOf(List()), c.selected);
        EXPECT_FALSE(rt.values.elementUpdate);
    }
    // With marker M the selection grows.
    Run({"39\t|U", "52\ta\xB6" "b\xB6" "c|MI'm'A'1'", "52\t|MI'm'A'3'"});
    EXPECT_EQ(SelectedOf(List()), (std::vector<int>{1, 3}));
    EXPECT_EQ(Kind(DialogControlKind::List).members[0].tag, "m\xFFM");
    // Every command writes the Tag anew: one without M takes the marker away.
    Run({"52\t|I'm'A'2'"});
    EXPECT_EQ(Kind(DialogControlKind::List).members[0].tag, "m");
    EXPECT_EQ(SelectedOf(List()), (std::vector<int>{2}));
}

TEST_F(DialogListTest, TheListPressOfAIsSilentButNamesTheList) {
    Run({"52\tRot\xB6Gr\xFCn|I'farbe'A'1'", "6\tEnde", "19\tAnzeige_Liste_farbe", "40\tgedr\xFC" "ckt", "45",
         "19\tEnde"});
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(DialogsOf(rt).lastElementName, "farbe");
    EXPECT_FALSE(Window().inListPress);
    EXPECT_EQ(ExpandText(rt, "[ANZEIGE.ELEMENT farbe]|[ANZEIGE.ELEMENT.TEXT farbe]"), "1|Rot");
}

TEST_F(DialogListTest, ComboBoxes) {
    Run({"52\tRot\xB6Gr\xFCn\xB6" "Blau|CI'c'A'2'H'50'"});
    FakeDialogs::Control& combo = Member(DialogControlKind::Combo, 0);
    EXPECT_EQ(combo.selectedEntry, 1);
    // A combo box's height is its own.
    EXPECT_NEAR(combo.box.height, 5.82 * kMm, 0.01);
    // No list press: no last element name.
    EXPECT_EQ(DialogsOf(rt).lastElementName, "");
    // H is not taken for a combo box found without C either.
    Run({"52\t|I'c'H'50'A'0'"});
    EXPECT_NEAR(combo.box.height, 5.82 * kMm, 0.01);
    EXPECT_EQ(combo.selectedEntry, -1);
}

TEST_F(DialogListTest, RemovingEntries) {
    struct Case {
        std::string options;
        Texts left;
    };
    const Case cases[] = {
        {"E'1'", {"Gr\xFCn", "Blau"}},
        {"E'3'", {"Rot", "Gr\xFCn"}},
        {"E'0'", {"Rot", "Gr\xFCn", "Blau"}},
        {"E'-1'", {"Rot", "Gr\xFCn", "Blau"}},
        {"E'4'", {"Rot", "Gr\xFCn", "Blau"}},
        {"E'1'E'2'", {"Rot", "Blau"}},  // the last one counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run({"39\t|U", "52\tRot\xB6Gr\xFCn\xB6" "Blau|I'farbe'", "52\t|I'farbe'" + c.options});
        EXPECT_EQ(EntriesOf(List()), c.left);
    }
    // A after the new entries, E after A: the selected entry moves up with its list.
    Run({"39\t|U", "52\ta\xB6" "b\xB6" "c|A'3'E'1'"});
    EXPECT_EQ(SelectedOf(List()), (std::vector<int>{2}));
}

TEST_F(DialogListTest, PlaceSizeLookAndTabPosition) {
    Run({"39\t|W'100'H'80'", "38\tOK|", "52\ta|X'10'Y'-20'W'1'H'30'D?'Tipp'U"});
    FakeDialogs::Control& list = List();
    EXPECT_NEAR(list.box.left, 10 * kMm, 0.01);
    EXPECT_NEAR(list.box.top, d().ClientBox(Window().id).height - 20 * kMm, 0.01);
    EXPECT_NEAR(list.box.width, 2 * kMm, 0.01);  // between 0 and 3 mm: 2 mm
    EXPECT_NEAR(list.box.height, 30 * kMm, 0.01);
    EXPECT_FALSE(list.enabled);
    EXPECT_FALSE(list.visible);
    EXPECT_EQ(list.tooltip, "Tipp");
    // Changed without those options: enabled, visible, the tooltip emptied, the place kept.
    Run({"52\t|I'1'W'0'"});
    EXPECT_TRUE(list.enabled);
    EXPECT_TRUE(list.visible);
    EXPECT_EQ(list.tooltip, "");
    EXPECT_NEAR(list.box.width, 2 * kMm, 0.01);
    EXPECT_NEAR(list.box.left, 10 * kMm, 0.01);

    // Tab position: the members made so far in the window, this one included; the templates
    // keep theirs.
    const DialogControlId first = Kind(DialogControlKind::List).members[0].control;
    const std::vector<DialogControlId>& tabs = d().W(Window().id).tabOrder;
    EXPECT_EQ(tabs.at(0), first);  // nothing made yet: position 0
    Run({"52\tb|"});
    const DialogControlId second = Kind(DialogControlKind::List).members[1].control;
    EXPECT_EQ(tabs.at(1), second);
    // The combo box template goes to position 1 (one member made), before the second list.
    Run({"52\tc|C"});
    EXPECT_EQ(tabs.at(1), Kind(DialogControlKind::Combo).members[0].control);
    EXPECT_EQ(tabs.at(2), second);
    // Menu entries are members too: the list made after the second list and two menu entries
    // is the fourth member, so it goes to position 4 (without the entries it would be 2).
    Run({"50	Datei|Neu|neu", "50	Datei|Ende|ende", "52	d|"});
    const DialogControlId third = Kind(DialogControlKind::List).members[2].control;
    EXPECT_EQ(std::find(tabs.begin(), tabs.end(), third) - tabs.begin(), 4);
}

TEST_F(DialogListTest, FileNamesOfAMask) {
    FakeFiles& files = host.files;
    files.PutDirectory("C:\\Daten");
    files.Put("C:\\Daten\\brief.txt", "x");
    files.Put("C:\\Daten\\liste.TXT", "x");
    files.Put("C:\\Daten\\versteckt.txt", "x");
    files.Describe("C:\\Daten\\versteckt.txt", attr::kHidden, "", 0);
    files.Put("C:\\Daten\\system.txt", "x");
    files.Describe("C:\\Daten\\system.txt", attr::kSystem | attr::kReadOnly, "", 0);
    files.Put("C:\\Daten\\bild.bmp", "x");
    files.PutDirectory("C:\\Daten\\ordner.txt");
    Run({"52\tC:\\Daten\\*.TXT|RI'dateien'"});
    Texts names = EntriesOf(List());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Texts{"brief.txt", "liste.TXT", "system.txt"}));
    // R empties first; with S the names are sorted.
    Run({"52\tC:\\Daten\\*.*|RSI'dateien'"});
    EXPECT_EQ(EntriesOf(List()), (Texts{"bild.bmp", "brief.txt", "liste.TXT", "system.txt"}));
    // A mask that matches nothing, or a folder that is not there, leaves the list empty.
    for (const std::string mask : {"C:\\Daten\\*.doc", "C:\\Fehlt\\*.*", ""}) {
        Run({"52\ta\xB6" "b|I'dateien'", "52\t" + mask + "|RI'dateien'"});
        EXPECT_TRUE(List().entries.empty()) << mask;
    }
}

TEST_F(DialogListTest, AFailingStepEndsTheCommandAndClearsTheFlag) {
    // A beyond 32 bits fails while the options are read: no list is made.
    Run({"52\ta|A'1e10'", "40\tweiter"});
    EXPECT_FALSE(rt.values.elementUpdate);
    EXPECT_EQ(Kind(DialogControlKind::List).counter, -1);
    EXPECT_EQ(Printed(), (Texts{"weiter"}));
    Run({"52\ta|E'-1e10'"});
    EXPECT_EQ(Kind(DialogControlKind::List).counter, -1);
    // The platform takes no more entries: the entries before stay, the steps after are not done.
    d().entriesLeft = 2;
    Run({"52\ta\xB6" "b\xB6" "c|I'x'U", "40\tweiter"});
    EXPECT_FALSE(rt.values.elementUpdate);
    EXPECT_EQ(EntriesOf(List()), (Texts{"a", "b"}));
    // The steps after the failing one are not done: the list was never shown.
    EXPECT_FALSE(List().visible);
    // An unplaceable place fails before the entries.
    d().entriesLeft = -1;
    Run({"52\tz|I'x'X'1e300'"});
    EXPECT_EQ(EntriesOf(List()), (Texts{"a", "b"}));
    EXPECT_FALSE(rt.values.elementUpdate);
}

TEST_F(DialogListTest, ManyEntriesAreOneCall) {
    std::string text;
    for (int i = 9999; i >= 0; --i) text += "Eintrag " + std::to_string(i) + (i > 0 ? "\xB6" : "");
    Run({"52\t" + text + "|S"});
    ASSERT_EQ(List().entries.size(), 10000u);
    EXPECT_EQ(d().insertCalls, 1);
    EXPECT_EQ(List().entries.front().text, "Eintrag 0");
    EXPECT_EQ(List().entries.back().text, "Eintrag 9999");
    EXPECT_TRUE(std::is_sorted(List().entries.begin(), List().entries.end(),
                               [](const auto& a, const auto& b) { return a.text < b.text; }));
}

} // namespace
} // namespace nudge::test
