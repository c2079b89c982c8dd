// The "ANZEIGE." names, read and set, against the fake dialogs.
#include <gtest/gtest.h>

#include "dialog/dialog_model.h"
#include "script_runner.h"
#include "services/units.h"
#include "vars/expand_text.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
// The script gives sizes and positions in millimetres and the fake keeps twips, so expected boxes
// scale by this factor: LINKS ok=20 gives a left edge of 20 * kMm.
constexpr double kMm = kTwipsPerMillimetre;

// The helpers reach the fake platform and the current dialog window directly, so a test can put
// controls in place without the commands that would make them.
class DialogNamesTest : public ScriptTest {
protected:
    FakeDialogs& d() { return host.dialogs; }
    DialogWindow& Window() { return *DialogsOf(rt).current; }
    // The index counts the members of one kind in the current window, and at() throws when there
    // are fewer, which fails the test instead of reading past the end.
    FakeDialogs::Control& Member(DialogControlKind kind, int index) {
        return d().C(Window().Kind(kind).members.at(index).control);
    }
    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
    // A list as command 52 would make it, with its entries.
    void AddList(DialogControlKind kind, const std::string& name, const Texts& entries, int selected) {
        // Only member 0 is used, the single member each kind has after loading; its counter goes
        // from the loaded -1 to 0 and the member takes the name.
        ElementKind& lists = Window().Kind(kind);
        lists.counter = 0;
        lists.members[0].tag = name;
        FakeDialogs::Control& list = d().C(lists.members[0].control);
        // Only the entry at the selected index is marked, and -1 marks none; the combo "leer"
        // relies on that, reading 0 with an empty TEXT.
        for (size_t i = 0; i < entries.size(); ++i) list.entries.push_back({entries[i], static_cast<int>(i) == selected});
        list.selectedEntry = selected;
    }
};

// The key and mouse values are set straight in the runtime, and numbers read back with a decimal
// comma; the width and height names still read 100 and 80, although E adds the frame to the
// window's box.
TEST_F(DialogNamesTest, WindowAndEventValues) {
    Run({"39\t|X'20'Y'30,5'W'100'H'80'E"});
    rt.values.lastKeyChar = "t";
    rt.values.lastKeyCode = 116;
    rt.values.lastShiftState = 3;
    rt.values.mouseX = 12.5f;
    rt.values.mouseY = 4.25f;
    DialogsOf(rt).mouseButton = 2;
    struct Case {
        std::string reference;
        std::string value;
    };
    // FARBE takes two coordinates in millimetres and turns each into fake pixels of 15 twips,
    // truncated. Without coordinates it uses the mouse position set above; 500,5 reads -1, and a
    // single coordinate leaves the reference as its bare name.
    const Case cases[] = {
        {"[ANZEIGE.TASTE]", "t"},
        {"[anzeige.tastencode]", "116"},
        {"[ANZEIGE.UMSCHALT]", "3"},
        {"[ANZEIGE.UMSCHALTTASTE]", "3"},
        {"[ANZEIGE.MAUSX]", "12,5"},
        {"[ANZEIGE.MAUSY]", "4,25"},
        {"[ANZEIGE.MAUSKNOPF]", "2"},
        {"[ANZEIGE.X]", "20"},
        {"[ANZEIGE.Y]", "30,5"},
        {"[ANZEIGE.BREITE]", "100"},
        {"[ANZEIGE.H\xD6HE]", "80"},
        // The fake's point colour: pixel x * 1000 + pixel y.
        {"[ANZEIGE.FARBE 10,5]", std::to_string(static_cast<int>(10 * kMm / 15) * 1000 + static_cast<int>(5 * kMm / 15))},
        {"[ANZEIGE.FARBE]", std::to_string(static_cast<int>(12.5 * kMm / 15) * 1000 + static_cast<int>(4.25 * kMm / 15))},
        {"[ANZEIGE.FARBE 500,5]", "-1"},
        {"[ANZEIGE.FARBE 10]", "ANZEIGE.FARBE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.reference), c.value) << c.reference;
    }
}

// Only certain ANZEIGE. names are owned; near misses such as ELEMENTE and TASTEN, and unknown
// names, are plain variables, and an unset one expands to empty.
TEST_F(DialogNamesTest, OtherAnzeigeNamesAreVariables) {
    rt.variables.Set("ANZEIGE.GIBTSNICHT", "v1");
    rt.variables.Set("ANZEIGE.ELEMENTE", "v2");
    rt.variables.Set("ANZEIGE.TASTEN", "v3");
    EXPECT_EQ(Expand("[ANZEIGE.GIBTSNICHT]"), "v1");
    EXPECT_EQ(Expand("[ANZEIGE.ELEMENTE]"), "v2");
    EXPECT_EQ(Expand("[ANZEIGE.TASTEN]"), "v3");
    EXPECT_EQ(Expand("[ANZEIGE.NIE]"), "");
    // Owned names answer even where a variable of that name exists.
    rt.variables.Set("ANZEIGE.TASTE", "nie");
    // No key was set in this test, so the owned name reads the empty last key and ignores the
    // variable.
    EXPECT_EQ(Expand("[ANZEIGE.TASTE]"), "");
}

TEST_F(DialogNamesTest, ElementValues) {
    // The text field and the label share the tag x, which the case for x below depends on.
    Run({"38\tOK-Text|I'ok'", "38\tKlick|KVI'haken'", "38\tEins|PVI'wahl'", "38\tInhalt|TI'x'",
         "38\tBeschriftung|LI'x'", "38\tFeldtext|TI'feld'"});
    AddList(DialogControlKind::List, "farbe", {"Rot", "Gr\xFCn", "Blau"}, 1);
    AddList(DialogControlKind::Combo, "leer", {"a"}, -1);
    // The bare ANZEIGE.ELEMENT and its TEXT read this last element name and not any element's
    // value.
    DialogsOf(rt).lastElementName = "ok";
    struct Case {
        std::string reference;
        std::string value;
    };
    // For the list farbe, entry 1 of 0..2 is selected. The bare value is the 1-based 2, ANZAHL and
    // ? give the count 3, and TEXT gives the selected caption. A number within the count tells
    // whether that entry is selected (2 Wahr, 1 Falsch), and 4, past the count, reads the bare
    // value again. Tags match without letter case, as HAKEN shows.
    const Case cases[] = {
        {"[ANZEIGE.ELEMENT]", "ok"},
        {"[ANZEIGE.ELEMENT.TEXT]", "ok"},
        {"[ANZEIGE.ELEMENT ok]", "0"},
        {"[ANZEIGE.ELEMENT.TEXT ok]", "OK-Text"},
        {"[ANZEIGE.ELEMENT ok TEXT]", "OK-Text"},
        {"[ANZEIGE.ELEMENT.ANZAHL ok  text ]", "OK-Text"},  // the property behind the space wins
        {"[ANZEIGE.ELEMENT HAKEN]", "-1"},
        {"[ANZEIGE.ELEMENT wahl]", "-1"},
        {"[ANZEIGE.ELEMENT.TEXT wahl]", "Eins"},
        {"[ANZEIGE.ELEMENT feld]", "Feldtext"},
        {"[ANZEIGE.ELEMENT.L\xC4NGE feld]", "8"},
        {"[ANZEIGE.ELEMENT x]", "Beschriftung"},  // the label, a later kind, wins
        {"[ANZEIGE.ELEMENT fehlt]", ""},
        {"[ANZEIGE.ELEMENT farbe]", "2"},
        {"[ANZEIGE.ELEMENT farbe ANZAHL]", "3"},
        {"[ANZEIGE.ELEMENT.? farbe]", "3"},
        {"[ANZEIGE.ELEMENT farbe TEXT]", "Gr\xFCn"},
        {"[ANZEIGE.ELEMENT farbe 2]", "Wahr"},
        {"[ANZEIGE.ELEMENT farbe 1]", "Falsch"},
        {"[ANZEIGE.ELEMENT farbe 4]", "2"},
        {"[ANZEIGE.ELEMENT leer]", "0"},
        {"[ANZEIGE.ELEMENT leer TEXT]", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.reference), c.value) << c.reference;
    }
}

// The fake holds the picture under its upper-case path while the file is stored in lower case, so
// the lookup ignores case. Given W 30, the 40 x 20 mm picture keeps its proportion and reads 15
// high; the bare name reads empty.
TEST_F(DialogNamesTest, ImageValuesOnlyWithAProperty) {
    d().pictureFiles["C:\\B\\BILD.BMP"] = {picture_type::kIcon, 40 * kMm, 20 * kMm, 81};
    host.files.Put("C:\\B\\bild.bmp", "x");
    Run({"38\tC:\\B\\bild.bmp|BI'bild'W'30'"});
    EXPECT_EQ(Expand("[ANZEIGE.ELEMENT bild]"), "");
    EXPECT_EQ(Expand("[ANZEIGE.ELEMENT bild BREITE]"), "30");
    EXPECT_EQ(Expand("[ANZEIGE.ELEMENT bild H\xD6HE]"), "15");
    EXPECT_EQ(Expand("[ANZEIGE.ELEMENT bild TYP]"), "3");
    EXPECT_EQ(Expand("[ANZEIGE.ELEMENT bild GRIFF]"), "81");
}

class ElementSettableTest : public DialogNamesTest {};

// Assigning to a bare name sets a text field's or a label's text, with the tag matched regardless
// of case, and replaces the caption of a list's selected entry. The combo with no selected entry
// keeps "a".
TEST_F(ElementSettableTest, ValuesWithoutAProperty) {
    Run({"38\t|TI'feld'", "38\t|LI'titel'"});
    AddList(DialogControlKind::List, "farbe", {"Rot", "Gr\xFCn"}, 0);
    AddList(DialogControlKind::Combo, "leer", {"a"}, -1);
    Run({"22\tANZEIGE.ELEMENT feld=Neuer Text", "22\tANZEIGE.ELEMENT TITEL=Kopf", "22\tANZEIGE.ELEMENT farbe=Blau",
         "22\tANZEIGE.ELEMENT leer=b", "22\tANZEIGE.ELEMENT=1"});
    EXPECT_EQ(Member(DialogControlKind::TextField, 0).text, "Neuer Text");
    EXPECT_EQ(Member(DialogControlKind::Label, 0).text, "Kopf");
    EXPECT_EQ(Member(DialogControlKind::List, 0).entries[0].text, "Blau");
    EXPECT_EQ(Member(DialogControlKind::Combo, 0).entries[0].text, "a");
    // Nothing is stored as a variable.
    for (const VariableRow& row : rt.variables.Rows()) {
        // rfind with position 0 matches only at the start, so this catches any variable whose name
        // begins with ANZEIGE.
        EXPECT_EQ(row.name.rfind("ANZEIGE", 0), std::string::npos) << row.name;
    }
}

// Handlers are labels named Anzeige_Element_ plus the tag. Assigning 0 raises nothing; Wahr on the
// button raises its label once, with ANZEIGE.ELEMENT reading ok; -1 on the option checks it and
// raises its label.
TEST_F(ElementSettableTest, SettingAButtonTrueRaisesItsPress) {
    const Texts labels = {"6\tEnde", "19\tAnzeige_Element_ok", "40\tgedrueckt [ANZEIGE.ELEMENT]", "45",
                          "19\tAnzeige_Element_wahl", "40\tgewaehlt", "45", "19\tEnde"};
    Texts script = {"38\t|KI'ok'", "38\t|PI'wahl'", "22\tANZEIGE.ELEMENT ok=0", "22\tANZEIGE.ELEMENT ok=Wahr",
                    "22\tANZEIGE.ELEMENT wahl=0", "22\tANZEIGE.ELEMENT wahl=-1"};
    script.insert(script.end(), labels.begin(), labels.end());
    Run(script);
    EXPECT_EQ(Printed(), (Texts{"gedrueckt ok", "gewaehlt"}));
    EXPECT_TRUE(Member(DialogControlKind::Option, 0).checked);
    // A value that is not a truth value fails the assignment: no press.
    Printed().clear();
    // The labels are appended again so that the handlers exist in this second run.
    Texts failing = {"22\tANZEIGE.ELEMENT ok=vielleicht"};
    failing.insert(failing.end(), labels.begin(), labels.end());
    Run(failing);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(rt.variables.Find("ANZEIGE.ELEMENT OK"), nullptr);
}

// Each case first checks that its effect is absent, so a value already in place cannot pass by
// itself. Colours take a decimal number after $, so 255 gives 0xFF.
TEST_F(ElementSettableTest, Properties) {
    Run({"39\t|", "38\tAlt|I'ok'X'10'Y'10'W'30'H'10'"});
    FakeDialogs::Control& ok = Member(DialogControlKind::Button, 0);
    struct Case {
        std::string assignment;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"ANZEIGE.ELEMENT.TEXT ok=Neu", [&] { return ok.text == "Neu"; }},
        {"ANZEIGE.ELEMENT.TOOLTIPTEXT ok=Tipp", [&] { return ok.tooltip == "Tipp"; }},
        {"ANZEIGE.ELEMENT.MAUSZEIGER ok=11", [&] { return ok.pointer == 11; }},
        {"ANZEIGE.ELEMENT.SCHRIFTART ok=Arial", [&] { return ok.fontName == "Arial"; }},
        {"ANZEIGE.ELEMENT.SCHRIFTGR\xD6\xDF" "E ok=12,5", [&] { return ok.fontSize == 12.5; }},
        {"ANZEIGE.ELEMENT.SCHRIFTFETT ok=1", [&] { return ok.bold; }},
        {"ANZEIGE.ELEMENT.SCHRIFTUNTERSTRICHEN ok=1", [&] { return ok.underline; }},
        {"ANZEIGE.ELEMENT.SCHRIFTKURSIV ok=1", [&] { return ok.italic; }},
        {"ANZEIGE.ELEMENT.SCHRIFTFARBE ok=$255", [&] { return ok.fore == 0xFF; }},
        {"ANZEIGE.ELEMENT.HINTERGRUNDFARBE ok=$65280", [&] { return ok.back == 0xFF00; }},
        {"ANZEIGE.ELEMENT.LINKS ok=20", [&] { return std::fabs(ok.box.left - 20 * kMm) < 1e-6; }},
        {"ANZEIGE.ELEMENT.OBEN ok=5", [&] { return std::fabs(ok.box.top - 5 * kMm) < 1e-6; }},
        {"ANZEIGE.ELEMENT.BREIT ok=40", [&] { return std::fabs(ok.box.width - 40 * kMm) < 1e-6; }},
        {"ANZEIGE.ELEMENT.HOCH ok=7", [&] { return std::fabs(ok.box.height - 7 * kMm) < 1e-6; }},
        {"ANZEIGE.ELEMENT.AKTIV ok=0", [&] { return !ok.enabled; }},
        {"ANZEIGE.ELEMENT.SICHTBAR ok=0", [&] { return !ok.visible; }},
        {"ANZEIGE.ELEMENT.ID ok=Neu\xFFX", [&] { return Window().Kind(DialogControlKind::Button).members[0].tag == "Neu\xFFX"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        EXPECT_FALSE(c.done());
        // The ID case renames the button, so the tag is set back to ok before each assignment that
        // addresses it by that name.
        Window().Kind(DialogControlKind::Button).members[0].tag = "ok";
        Run({"22\t" + c.assignment});
        EXPECT_FALSE(rt.errorPending);
        EXPECT_TRUE(c.done());
    }
    // A size the platform refuses, and a property that does not exist, fail the assignment.
    for (const std::string assignment : {"ANZEIGE.ELEMENT.BREIT ok=-5", "ANZEIGE.ELEMENT.GIBTSNICHT ok=1"}) {
        SCOPED_TRACE(assignment);
        // Neither the refused width nor the unknown property may fall back to storing a variable.
        Window().Kind(DialogControlKind::Button).members[0].tag = "ok";
        Run({"22\t" + assignment});
        EXPECT_TRUE(rt.errorPending);
        EXPECT_EQ(rt.variables.Find("ANZEIGE.ELEMENT.GIBTSNICHT OK"), nullptr);
    }
    // Not the element group: stored as a variable.
    Run({"22\tANZEIGE.ELEMENTE ok=1"});
    // ELEMENTE is outside the owned names, so this assignment is kept as a variable under the
    // upper-case name.
    EXPECT_NE(rt.variables.Find("ANZEIGE.ELEMENTE OK"), nullptr);
}

} // namespace
} // namespace nudge::test
