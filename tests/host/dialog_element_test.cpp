// Command 38 against the fake dialogs.
#include <gtest/gtest.h>

#include "dialog/dialog_model.h"
#include "script_runner.h"
#include "services/units.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
// Dividing a box coordinate in twips by this gives millimetres, the unit the place options use and
// the tests compare in.
constexpr double kMm = kTwipsPerMillimetre;

class DialogElementTest : public ScriptTest {
protected:
    FakeDialogs& d() { return host.dialogs; }
    // The current window is looked up on each call, so after "39\t|U" in a loop the helpers below
    // already see the new window.
    DialogWindow& Window() { return *DialogsOf(rt).current; }
    ElementKind& Kind(DialogControlKind kind) { return Window().Kind(kind); }
    // The kind's member list holds only the control id; the control itself lives in the fake. The
    // at() call fails the test, rather than reading out of range, when fewer members exist.
    FakeDialogs::Control& Member(DialogControlKind kind, int index) {
        return d().C(Kind(kind).members.at(index).control);
    }
    std::string Tag(DialogControlKind kind, int index) { return Kind(kind).members.at(index).tag; }
    // The client area in millimetres.
    double ClientWidth() { return d().ClientBox(Window().id).width / kMm; }
    double ClientHeight() { return d().ClientBox(Window().id).height / kMm; }
};

TEST_F(DialogElementTest, ElementsAreNamedByTheirNumberInTheWindowListsIncluded) {
    Run({"38\tEins|", "38\tZwei|"});
    EXPECT_EQ(Tag(DialogControlKind::Button, 0), "0");
    EXPECT_EQ(Tag(DialogControlKind::Button, 1), "1");
    EXPECT_EQ(Member(DialogControlKind::Button, 1).text, "Zwei");
    // A list as command 52 would make it: the template in use, named by its number.
    ElementKind& lists = Kind(DialogControlKind::List);
    // A counter of 0 makes the template count as one member already made, so the window holds
    // buttons 0 and 1 and the list "2", and the next element is numbered 3.
    lists.counter = 0;
    lists.members[0].tag = "2";
    Run({"38\t|T"});
    EXPECT_EQ(Tag(DialogControlKind::TextField, 0), "3");
    EXPECT_EQ(Kind(DialogControlKind::Button).counter, 1);
    EXPECT_EQ(Kind(DialogControlKind::TextField).counter, 0);
    // Its tab position is the number before its name.
    const std::vector<DialogControlId>& tabs = d().W(Window().id).tabOrder;
    EXPECT_EQ(tabs.at(2), Kind(DialogControlKind::TextField).members[0].control);
}

TEST_F(DialogElementTest, TheSameNameChangesTheElementOfItsKind) {
    Run({"39\t|", "38\tOK|DI'ok'"});
    const DialogControlId ok = Kind(DialogControlKind::Button).members[0].control;
    EXPECT_TRUE(d().C(ok).isDefault);
    // I'OK' finds the button named "ok" whatever the case, so no new button is counted. D is not
    // given again, so the default flag goes, and C sets cancel.
    Run({"38\tAbbrechen|CI'OK'"});
    EXPECT_EQ(Kind(DialogControlKind::Button).counter, 0);
    EXPECT_EQ(d().C(ok).text, "Abbrechen");
    EXPECT_FALSE(d().C(ok).isDefault);
    EXPECT_TRUE(d().C(ok).isCancel);
    // The name is written again as given.
    EXPECT_EQ(Tag(DialogControlKind::Button, 0), "OK");
    // The same name with T and then L: two elements of two kinds.
    Run({"38\tfeld|TI'x'", "38\tbeschriftung|LI'x'"});
    EXPECT_EQ(Member(DialogControlKind::TextField, 0).text, "feld");
    EXPECT_EQ(Member(DialogControlKind::Label, 0).text, "beschriftung");
}

TEST_F(DialogElementTest, KindLetters) {
    struct Case {
        std::string options;
        DialogControlKind kind;
    };
    // The cases show which letter wins when several are given: L beats T, B and P; T beats B and
    // P; B beats P. K, or no letter at all, gives a button.
    const Case cases[] = {
        {"", DialogControlKind::Button},      {"K", DialogControlKind::Button},
        {"P", DialogControlKind::Option},     {"BP", DialogControlKind::Image},
        {"PBT", DialogControlKind::TextField}, {"TLBP", DialogControlKind::Label},
        {"t", DialogControlKind::TextField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run({"39\t|U", "38\tx|" + c.options});
        EXPECT_EQ(Kind(c.kind).counter, 0);
        // The chosen kind's counter is 0; the sum checks that no second kind also counted this
        // element.
        EXPECT_EQ(Window().CounterSum(), -6);
    }
}

TEST_F(DialogElementTest, PlacesAndSizes) {
    struct Case {
        std::string options;
        // Expected in millimetres; NaN: as the template is.
        double left, top, width, height;
    };
    // NaN marks a value the options leave as the template has it; the checks below turn it into
    // the template's place 0,0 and size 22.49 by 8.73 mm.
    const double keep = std::nan("");
    Run({"39\t|W'100'H'80'E"});
    const double cw = ClientWidth();
    const double ch = ClientHeight();
    // Worked case: in the window made by W'100'H'80'E, X'20'W'-10' gives width cw - 10 - 20.
    // Without an X before the W, the table expects cw - 9 instead. Sizes between 0 and 3 mm become
    // 2 mm, W'0' keeps the width, and Z centres only along an axis that has no X or Y.
    const Case cases[] = {
        {"X'10'Y'20'W'30'H'10'", 10, 20, 30, 10},
        {"X'-30'", cw - 30, keep, keep, keep},
        {"Y'-5'", keep, ch - 5, keep, keep},
        {"X'20'W'-10'", 20, keep, cw - 30, keep},
        {"W'-10'", keep, keep, cw - 9, keep},
        {"W'-10'X'20'", 20, keep, cw - 9, keep},  // only an X before W counts
        {"Y'10'H'-10'", keep, 10, keep, ch - 20},
        {"W'1'H'2,5'", keep, keep, 2, 2},
        {"W'0'H'3'", keep, keep, keep, 3},
        {"W'40'H'10'Z", (cw - 40) / 2, (ch - 10) / 2, 40, 10},
        {"X'5'W'40'Z", 5, (ch - 8.73) / 2, 40, keep},
        {"X'5'Y'1E30'", keep, keep, keep, keep},  // a place the platform refuses is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Each case starts from a new window, so the button is always the template with index 0.
        Run({"39\t|U", "39\t|W'100'H'80'E", "38\tx|" + c.options});
        FakeDialogs::Control& button = Member(DialogControlKind::Button, 0);
        EXPECT_TRUE(button.visible);
        EXPECT_NEAR(button.box.left / kMm, std::isnan(c.left) ? 0 : c.left, 1e-6);
        EXPECT_NEAR(button.box.top / kMm, std::isnan(c.top) ? 0 : c.top, 1e-6);
        EXPECT_NEAR(button.box.width / kMm, std::isnan(c.width) ? 22.49 : c.width, 1e-6);
        EXPECT_NEAR(button.box.height / kMm, std::isnan(c.height) ? 8.73 : c.height, 1e-6);
        // The flag is expected to be cleared again once the command ends.
        EXPECT_FALSE(rt.values.elementUpdate);
    }
}

TEST_F(DialogElementTest, AFurtherTextFieldGoesSixMillimetresBelowTheOneBefore) {
    // b takes a's left and width and goes 6 mm lower, to 26. c gives its own X of 50 but still
    // goes 6 mm below b, to 32.
    Run({"38\ta|TX'10'Y'20'W'30'", "38\tb|T", "38\tc|TX'50'"});
    const TwipsBox b = Member(DialogControlKind::TextField, 1).box;
    EXPECT_NEAR(b.left / kMm, 10, 1e-6);
    EXPECT_NEAR(b.top / kMm, 26, 1e-6);
    EXPECT_NEAR(b.width / kMm, 30, 1e-6);
    const TwipsBox c = Member(DialogControlKind::TextField, 2).box;
    EXPECT_NEAR(c.left / kMm, 50, 1e-6);
    EXPECT_NEAR(c.top / kMm, 32, 1e-6);
}

TEST_F(DialogElementTest, TextFieldMarkersAndSettings) {
    Run({"38\tInhalt|TRMNSI'feld'E'12'Q'1'C"});
    // Each marker letter is added after the name, behind a \xFF byte.
    EXPECT_EQ(Tag(DialogControlKind::TextField, 0), "feld\xFFZ\xFFM\xFFN");
    FakeDialogs::Control& field = Member(DialogControlKind::TextField, 0);
    EXPECT_EQ(field.text, "Inhalt");
    EXPECT_EQ(field.maxLength, 12);
    EXPECT_EQ(field.alignment, 1);
    EXPECT_EQ(field.style, 0x200000);
    EXPECT_TRUE(field.readOnly);
    // The name alone finds it; the markers are written anew.
    Run({"38\tNeu|TI'FELD'N"});
    EXPECT_EQ(Kind(DialogControlKind::TextField).counter, 0);
    EXPECT_EQ(Tag(DialogControlKind::TextField, 0), "FELD\xFFN");
    EXPECT_FALSE(field.readOnly);
}

TEST_F(DialogElementTest, CheckBoxesAndOptionButtons) {
    // B'$12632256' is 0xC0C0C0, which the second option button shows as its background.
    Run({"39\t|B'$12632256'", "38\tHaken|KVF'$255'", "38\tEins|PV", "38\tZwei|PV"});
    FakeDialogs::Control& box = Member(DialogControlKind::Button, 0);
    EXPECT_TRUE(box.checkBox);
    EXPECT_TRUE(box.checked);
    // With K a non-zero F is the background.
    EXPECT_EQ(box.back, 0xFFu);
    FakeDialogs::Control& one = Member(DialogControlKind::Option, 0);
    FakeDialogs::Control& two = Member(DialogControlKind::Option, 1);
    EXPECT_FALSE(one.checked);
    // Two option buttons with V: only the later one stays checked.
    EXPECT_TRUE(two.checked);
    EXPECT_EQ(two.back, 0xC0C0C0u);
    // Without K, F sets the foreground of a plain button.
    Run({"38\tDrei|F'$255'"});
    EXPECT_EQ(Member(DialogControlKind::Button, 1).fore, 0xFFu);
}

TEST_F(DialogElementTest, DisabledInvisibleTooltipAndFront) {
    Run({"38\tx|AU?'Hilfe'"});
    FakeDialogs::Control& button = Member(DialogControlKind::Button, 0);
    EXPECT_FALSE(button.visible);
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(button.tooltip, "Hilfe");
    EXPECT_EQ(button.fronts, 1);
    // I'0' finds the same button by its name; options that are not given return it to visible and
    // enabled, and empty its tooltip.
    Run({"38\tx|I'0'"});
    EXPECT_TRUE(button.visible);
    EXPECT_TRUE(button.enabled);
    EXPECT_EQ(button.tooltip, "");
}

TEST_F(DialogElementTest, FocusNeedsTheWholeTagInItsCase) {
    Run({"39\t|", "38\tok|I'ok'", "38\t|TI'feld'M"});
    const DialogControlId ok = Kind(DialogControlKind::Button).members[0].control;
    const DialogControlId field = Kind(DialogControlKind::TextField).members[0].control;
    struct Case {
        std::string options;
        DialogControlId focused;
    };
    const Case cases[] = {
        {"I'OK'G", 0}, {"I'feld'G", 0}, {"G", 0}, {"GI'ok'", 0}, {"I'ok'G", ok}, {"I'feld\xFFM'G", field},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        d().focused = 0;
        Run({"38\tnie|" + c.options});
        EXPECT_EQ(d().focused, c.focused);
        EXPECT_EQ(d().C(ok).text, "ok");  // nothing else is done
        EXPECT_FALSE(rt.values.elementUpdate);
    }
}

TEST_F(DialogElementTest, ImagesTakeThePictureSizeAndKeepProportions) {
    // The fake keys its picture table by the upper-case path while the file is stored in lower
    // case; the picture is 40 by 20 mm.
    d().pictureFiles["C:\\B\\BILD.BMP"] = {picture_type::kBitmap, 40 * kMm, 20 * kMm, 81};
    host.files.Put("C:\\B\\bild.bmp", "x");
    Run({"38\tC:\\B\\bild.bmp|BI'a'"});
    FakeDialogs::Control& a = Member(DialogControlKind::Image, 0);
    EXPECT_EQ(a.picture.handle, 81u);
    EXPECT_TRUE(a.stretch);
    EXPECT_NEAR(a.box.width / kMm, 40, 1e-6);
    EXPECT_NEAR(a.box.height / kMm, 20, 1e-6);
    // W alone keeps the proportions: 30 mm wide gives 30 * 20 / 40 = 15 mm high. H'10' gives 20
    // wide. When both are given, both are taken as written.
    Run({"38\tC:\\B\\bild.bmp|BI'b'W'30'"});
    FakeDialogs::Control& b = Member(DialogControlKind::Image, 1);
    EXPECT_NEAR(b.box.width / kMm, 30, 1e-6);
    EXPECT_NEAR(b.box.height / kMm, 15, 1e-6);
    Run({"38\tC:\\B\\bild.bmp|BI'c'H'10'"});
    EXPECT_NEAR(Member(DialogControlKind::Image, 2).box.width / kMm, 20, 1e-6);
    Run({"38\tC:\\B\\bild.bmp|BI'd'W'30'H'30'"});
    EXPECT_NEAR(Member(DialogControlKind::Image, 3).box.height / kMm, 30, 1e-6);
    // A source that yields nothing keeps the picture.
    Run({"38\tC:\\B\\fehlt.bmp|BI'a'"});
    EXPECT_EQ(a.picture.handle, 81u);
    EXPECT_TRUE(a.visible);
}

TEST_F(DialogElementTest, AnImageElementsNameBeatsAFileOfThatName) {
    d().pictureFiles["C:\\B\\LOGO.BMP"] = {picture_type::kBitmap, 100, 100, 81};
    d().pictureFiles["LOGO.BMP"] = {picture_type::kBitmap, 100, 100, 82};
    host.files.Put("C:\\B\\logo.bmp", "x");
    host.files.Put("logo.bmp", "x");
    // P'LOGO.BMP' resolves to the image element named Logo.bmp (handle 81), not to the file of
    // that name (handle 82).
    Run({"38\tC:\\B\\logo.bmp|BI'Logo.bmp'", "39\t|P'LOGO.BMP'"});
    EXPECT_EQ(d().W(Window().id).background.handle, 81u);
    Run({"39\t|P'%desktop%'"});
    EXPECT_EQ(d().W(Window().id).background.widthTwips, 1280 * 15);
    Run({"39\t|P'%CLIP%'"});
    EXPECT_EQ(d().W(Window().id).background.handle, 0u);
}

TEST_F(DialogElementTest, TheCounterMovesOnOnlyForMembersThePlatformMade) {
    const int made = 9999;
    // The fake makes only this many copies; of the 12000 commands, the ones after that fail, and
    // the flag records the error.
    d().copiesLeft = made;
    std::vector<std::string> lines(12000, "38\tKnopf|");
    Run(lines);
    ElementKind& buttons = Kind(DialogControlKind::Button);
    EXPECT_EQ(buttons.counter, made);
    // The members are the template plus one for each copy made, so the counter stops at 9999 while
    // the list holds 10000.
    EXPECT_EQ(buttons.members.size(), static_cast<size_t>(made) + 1);
    EXPECT_TRUE(rt.errorPending);
    EXPECT_FALSE(rt.values.elementUpdate);
    // Once the platform makes members again, the next one follows without a gap.
    d().copiesLeft = 1;
    Run({"38\tNeu|"});
    EXPECT_EQ(buttons.counter, made + 1);
    EXPECT_EQ(d().C(buttons.members.back().control).text, "Neu");
    EXPECT_EQ(buttons.members.back().tag, std::to_string(made + 1));
}

} // namespace
} // namespace nudge::test
