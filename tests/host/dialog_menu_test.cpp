// Commands 50 (the window's menu bar) and 54 (the context menu), against the fake dialogs.
#include <gtest/gtest.h>

#include "dialog/dialog_model.h"
#include "dialog/menu_record.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
using Node = FakeDialogs::MenuNode;

// "Menü" and "PopupMenü" in the script's code page.
const std::string kMenuLabel = "Anzeige_Men\xFC_";
const std::string kPopupLabel = "PopupMen\xFC_";

class MenuTest : public ScriptTest {
protected:
    FakeDialogs& d() { return host.dialogs; }
    DialogState& state() { return DialogsOf(rt); }
    DialogWindowId Current() { return state().current->id; }
    std::vector<Node>& Bar() { return d().W(Current()).menuBar; }
    // Captions of a menu's entries; separators as "---", ticks as "+", greys as "~" in front.
    static Texts Shown(const std::vector<Node>& nodes) {
        Texts out;
        for (const Node& node : nodes) {
            std::string text = node.look.separator ? "---" : node.look.caption;
            if (node.look.grayed) text = "~" + text;
            if (node.look.checked) text = "+" + text;
            if (node.opensSubmenu) text += ">";
            out.push_back(text);
        }
        return out;
    }
    // Runs the lines, then waits endlessly, so that the labels after them can run as handlers.
    void Start(Texts lines, const Texts& labels = {}) {
        lines.push_back("31\tE");
        lines.insert(lines.end(), labels.begin(), labels.end());
        rt.statements = Statements(lines);
        int16_t mode = run_mode::kFresh;
        ExecuteStatements(rt, 0, mode);
    }
};

TEST_F(MenuTest, EntriesTopMenusSeparatorsAndSubmenus) {
    Run({"50\tDatei|\xD6" "ffnen|oeffnen", "50\tDatei|Beenden|ende", "50\tDatei|-|strich", "50\tdatei||leer",
         "50\t2|Info|info", "50\tDatei|Zuletzt|zuletzt|S", "50\tzuletzt|Brief.txt|b1", "50\tZULETZT|Rechnung.txt|"});
    EXPECT_FALSE(rt.errorPending);
    EXPECT_TRUE(d().W(Current()).menuShown);
    ASSERT_EQ(Bar().size(), 2u);
    EXPECT_EQ(Shown(Bar()), (Texts{"Datei>", "2>"}));
    // The title is compared without letter case; "-" and an empty caption are separators.
    EXPECT_EQ(Shown(Bar()[0].children), (Texts{"\xD6" "ffnen", "Beenden", "---", "---", "Zuletzt>"}));
    EXPECT_EQ(Shown(Bar()[1].children), (Texts{"Info"}));
    EXPECT_EQ(Shown(Bar()[0].children[4].children), (Texts{"Brief.txt", "Rechnung.txt"}));

    const MenuRecord& record = state().current->menu;
    ASSERT_EQ(record.EntryCount(), 8);
    // Entries are numbered in the order they were made; one without a name is named by it.
    EXPECT_EQ(d().MenuEntryOf(Current(), 2)->look.caption, "Beenden");
    EXPECT_EQ(record.entries[7].name, "8");
    EXPECT_EQ(record.entries[7].topMenu, 0);
    EXPECT_EQ(record.entries[4].topMenu, 2);
    EXPECT_EQ(record.TopMenuCount(), 2);
}

TEST_F(MenuTest, AnExistingEntryIsChangedNotAddedAgain) {
    struct Case {
        std::string statement;
        std::string shown;  // the first entry afterwards, as Shown writes it
    };
    const Case cases[] = {
        {"50\tDatei|\xD6" "ffnen|oeffnen|C'1'", "+\xD6" "ffnen"},
        // The same without C takes the tick away; the caption stays when none is given.
        {"50\tDatei||oeffnen", "\xD6" "ffnen"},
        {"50\tDatei|-|OEFFNEN|D'2>1'C'-1'", "+~\xD6" "ffnen"},
        {"50\tDatei|Laden|oeffnen|C", "Laden"},  // C and D without a value do nothing
        // Without a menu the name alone finds it, in whichever top menu it is.
        {"50\t|Neu|oeffnen|D'1'", "~Neu"},
        {"50\t1|Alt|oeffnen|c'1'", "+Alt"},
    };
    Run({"50\tDatei|\xD6" "ffnen|oeffnen", "50\tDatei|Beenden|ende"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Run({c.statement});
        EXPECT_FALSE(rt.errorPending);
        ASSERT_EQ(Bar().size(), 1u);
        ASSERT_EQ(Bar()[0].children.size(), 2u);
        EXPECT_EQ(Shown(Bar()[0].children)[0], c.shown);
    }
    EXPECT_EQ(state().current->menu.EntryCount(), 2);
}

TEST_F(MenuTest, ANameOfAnotherMenuOrAnEmptyNameMakesANewEntry) {
    Run({"50\tDatei|Neu|neu", "50\tHilfe|Neu|neu", "50\tDatei|Eins|", "50\tDatei|Zwei|"});
    EXPECT_EQ(Shown(Bar()[0].children), (Texts{"Neu", "Eins", "Zwei"}));
    EXPECT_EQ(Shown(Bar()[1].children), (Texts{"Neu"}));
    // With only two fields the second is the name and the entry is a separator.
    Run({"50\tHilfe|ende"});
    EXPECT_EQ(Shown(Bar()[1].children), (Texts{"Neu", "---"}));
    EXPECT_EQ(state().current->menu.entries.back().name, "ende");
}

TEST_F(MenuTest, SeparatorsAndSubmenuEntriesKeepWhatTheyAre) {
    Run({"50\tDatei|-|strich", "50\tDatei|Zuletzt|zuletzt|S", "50\tDatei|Text|strich|C'1'",
         "50\tDatei|Bald|zuletzt|C'1'D'1'", "50\tzuletzt|Brief|b1", "50\tzuletzt|Brief 2|b1|C'1'"});
    EXPECT_EQ(Shown(Bar()[0].children), (Texts{"---", "Bald>"}));
    // An entry inside a submenu is found in its submenu and changed there.
    EXPECT_EQ(Shown(Bar()[0].children[1].children), (Texts{"+Brief 2"}));
}

TEST_F(MenuTest, TheTopMenuOfAMenuText) {
    MenuRecord record;
    record.topMenuTitles = {"Datei", "Bearbeiten"};
    MenuEntry head;
    head.name = "Zuletzt";
    head.opensSubmenu = true;
    record.entries = {MenuEntry{}, head};
    record.submenuEntries = {2};
    struct Case {
        std::string menu;
        double leading;
        std::optional<MenuTarget> target;
    };
    const Case cases[] = {
        {"1", 1, MenuTarget{1, 0}},
        {"2", 2, MenuTarget{2, 0}},
        {"3", 3, MenuTarget{3, 0}},
        // Past the next new top menu: the next new one, so the bar has no gap.
        {"9", 9, MenuTarget{3, 0}},
        {"99", 99, MenuTarget{3, 0}},
        {"1a", 1, MenuTarget{1, 0}},
        // Three characters are a title, as are numbers not above 0.
        {"100", 100, MenuTarget{3, 0}},
        {"0", 0, MenuTarget{3, 0}},
        {"-1", -1, MenuTarget{3, 0}},
        {".5", 0.5, std::nullopt},
        {",7", 0.7, MenuTarget{1, 0}},
        {"datei", 0, MenuTarget{1, 0}},
        {"BEARBEITEN", 0, MenuTarget{2, 0}},
        {"zuletzt", 0, MenuTarget{0, 2}},
        {"Hilfe", 0, MenuTarget{3, 0}},
        {"", 0, MenuTarget{3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        const std::optional<MenuTarget> target = FindMenuTarget(record, c.menu, c.leading);
        ASSERT_EQ(target.has_value(), c.target.has_value());
        if (!target) continue;
        EXPECT_EQ(target->topMenu, c.target->topMenu);
        EXPECT_EQ(target->submenuOf, c.target->submenuOf);
    }
}

TEST_F(MenuTest, ANumberBeyondTheTopMenusMakesTheNextOne) {
    Run({"50\tDatei|Neu|neu", "50\t7|Info|info", "50\t7|Mehr|mehr"});
    // «7» became top menu 2 with the title «7»; then «7» names the next new one again.
    EXPECT_EQ(Shown(Bar()), (Texts{"Datei>", "7>", "7>"}));
    Run({"50\t.5|X|x"});
    EXPECT_TRUE(rt.errorPending);
    EXPECT_EQ(state().current->menu.EntryCount(), 3);
}

TEST_F(MenuTest, AChoiceRaisesTheLabelWithTheNameAndMakesItTheLastElement) {
    Start({"50\tDatei|\xD6" "ffnen|oeffnen", "50\tDatei|Beenden|ende", "50\tDatei|Ohne|"},
          {"19\t" + kMenuLabel + "ende", "40\tende [ANZEIGE.ELEMENT]", "45", "19\t" + kMenuLabel + "3", "40\tdrei",
           "45"});
    const DialogWindowId id = Current();
    d().sink->MenuChosen(id, 2);
    d().sink->MenuChosen(id, 3);
    d().sink->MenuChosen(id, 1);  // no label: nothing runs
    d().sink->MenuChosen(id, 4);  // no such entry
    d().sink->MenuChosen(id, 0);
    EXPECT_EQ(Printed(), (Texts{"ende ende", "drei"}));
    EXPECT_EQ(state().lastElementName, "oeffnen");
    // Queued while a handler runs.
    rt.handlerActive = true;
    d().sink->MenuChosen(id, 2);
    rt.handlerActive = false;
    EXPECT_EQ(rt.eventQueue, (std::vector<std::string>{kMenuLabel + "ende"}));
}

TEST_F(MenuTest, AHandlerMayUnloadTheWindowOfTheChoice) {
    Start({"50\tDatei|Schlie\xDF" "en|zu"}, {"19\t" + kMenuLabel + "zu", "39\t|U", "40\tzu", "45"});
    const DialogWindowId id = Current();
    d().sink->MenuChosen(id, 1);
    EXPECT_EQ(Printed(), (Texts{"zu"}));
    EXPECT_TRUE(d().windows.empty());
    d().sink->MenuChosen(id, 1);  // the window is gone: nothing
    EXPECT_EQ(Printed(), (Texts{"zu"}));
}

TEST_F(MenuTest, EachWindowHasItsOwnMenusAndALoadStartsAfresh) {
    Run({"50\tDatei|Neu|neu", "39\t|G'b'", "50\tHilfe|Info|info", "50\tDatei|Neu|neu2"});
    const DialogWindowId b = Current();
    EXPECT_EQ(Shown(Bar()), (Texts{"Hilfe>", "Datei>"}));
    Run({"39\t|", "50\tDatei|Alt|alt"});
    EXPECT_EQ(Shown(Bar()), (Texts{"Datei>"}));
    EXPECT_EQ(Shown(Bar()[0].children), (Texts{"Neu", "Alt"}));
    EXPECT_EQ(d().W(b).menuBar.size(), 2u);
    // Unloaded and loaded again: the menus start empty.
    Run({"39\t|U", "39\t|", "50\tHilfe|Info|info"});
    EXPECT_EQ(Shown(Bar()), (Texts{"Hilfe>"}));
    EXPECT_EQ(state().current->menu.EntryCount(), 1);
}

TEST(PopupEntries, PiecesPrefixesAndSeparators) {
    struct Case {
        std::string text;
        Texts shown;  // as MenuTest::Shown writes them
    };
    const Case cases[] = {
        {"Ja\r\n>Nein\r\n@Vielleicht", {"Ja", "+Nein", "~Vielleicht"}},
        {"A\r\n\r\nB", {"A", "---", "B"}},
        // The prefixes in their order only: ">", "@", ">".
        {">@>X\r\n@>Y\r\n>>Z\r\n>>>Z\r\n@@W\r\n>@>@V", {"+~X", "+~Y", "+Z", "+>Z", "~@W", "+~@V"}},
        {"-\r\n>-", {"---", "---"}},
        // A trailing pair adds no entry; a lone pair makes one separator.
        {"A\r\nB\r\n", {"A", "B"}},
        {"\r\n", {"---"}},
        {"", {}},
        {"A\nB\rC", {"A\nB\rC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Texts shown;
        for (const MenuEntryLook& look : PopupEntries(c.text)) {
            std::string text = look.separator ? "---" : look.caption;
            if (look.grayed) text = "~" + text;
            if (look.checked) text = "+" + text;
            shown.push_back(text);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(MenuTest, PopupLabelsCarryTheNameAndTheNumberOfTheChoice) {
    struct Case {
        std::string statement;
        int choice;
        std::string label;
    };
    const Case cases[] = {
        {"54\tJa\r\n>Nein\r\n@Vielleicht|I'frage'", 1, kPopupLabel + "frage_1"},
        {"54\tJa\r\n>Nein\r\n@Vielleicht|I'frage'", 0, kPopupLabel + "frage_0"},
        {"54\tA\r\n\r\nB|", 3, kPopupLabel + "3"},
        {"54\tA\r\nB", 2, kPopupLabel + "2"},
        {"54\tA|XI''", 1, kPopupLabel + "1"},
        // An answer beyond the entries counts as none.
        {"54\tA|I'x'", 5, kPopupLabel + "x_0"},
    };
    Texts labels;
    for (const Case& c : cases) labels.insert(labels.end(), {"19\t" + c.label, "40\t" + c.label + " [POPUPMEN\xDC]", "45"});
    // Statement 0 is the case's command 54; the run then waits endlessly.
    Start({"54\tvorab"}, labels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Printed().clear();
        int shownEntries = -1;
        d().onPopup = [&](DialogWindowId, const std::vector<MenuEntryLook>& entries) {
            shownEntries = static_cast<int>(entries.size());
            // While the menu is open the last choice reads 0.
            EXPECT_EQ(rt.values.lastPopupChoice, 0);
            return c.choice;
        };
        rt.values.lastPopupChoice = 9;
        rt.statements[0] = Statements({c.statement})[0];
        int16_t mode = run_mode::kFresh;
        ExecuteStatements(rt, 0, mode);
        EXPECT_GT(shownEntries, 0);
        const int stored = c.choice <= shownEntries ? c.choice : 0;
        EXPECT_EQ(Printed(), (Texts{c.label + " " + std::to_string(stored)}));
    }
}

TEST_F(MenuTest, AnEmptyPopupShowsNothingAndRaisesItsLabelWithZero) {
    Start({"54\t|I'leer'"}, {"19\t" + kPopupLabel + "leer_0", "40\tleer", "45"});
    EXPECT_TRUE(d().popups.empty());
    EXPECT_EQ(Printed(), (Texts{"leer"}));
}

} // namespace
} // namespace nudge::test
