// Command 39 and the window's own events, against the fake dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialog/dialog_model.h"
#include "dialog/gradient.h"
#include "script_runner.h"
#include "services/units.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
// Script sizes are millimetres and the fake's boxes twips, so expectations scale by this.
constexpr double kMm = kTwipsPerMillimetre;
// The fake screen: 1280 x 1024 pixels of 15 twips.
constexpr double kScreenWidth = 1280 * 15;
// Negative X, Y, W and H are measured back from the edges of this fake screen.
constexpr double kScreenHeight = 1024 * 15;

class DialogWindowTest : public ScriptTest {
protected:
    FakeDialogs& d() { return host.dialogs; }
    DialogState& state() { return DialogsOf(rt); }
    DialogWindowId Current() { return state().current->id; }
    FakeDialogs::Window& CurrentWindow() { return d().W(Current()); }
    bool Contains(const std::string& entry) {
        return std::find(d().log.begin(), d().log.end(), entry) != d().log.end();
    }
};

// Options are read left to right over a box that starts at left 1140, top 1530, width 7245 and
// height 6060. X'-50' puts the left edge 50 mm before the right edge of the screen. H'-10' with
// the top at 1530 gives a height of screen height minus 10 mm minus 1530. Z centres using the size
// known so far, so ZW'40'H'30' centres the 7245 x 6060 box and only then resizes it.
TEST_F(DialogWindowTest, PlaceAndSize) {
    struct Case {
        std::string options;
        TwipsBox box;
    };
    const double frameW = FakeDialogs::kFrameWidth;
    const double frameH = FakeDialogs::kFrameHeight;
    const Case cases[] = {
        {"X'-50'Y'10'W'40'H'30'", {kScreenWidth - 50 * kMm, 10 * kMm, 40 * kMm, 30 * kMm}},
        {"Y'-20'", {1140, kScreenHeight - 20 * kMm, 7245, 6060}},
        // A negative width reaches to that distance before the screen's right edge, with the
        // left edge known at the end.
        {"X'10'W'-10'", {10 * kMm, 1530, kScreenWidth - 20 * kMm, 6060}},
        {"W'-10'X'10'", {10 * kMm, 1530, kScreenWidth - 20 * kMm, 6060}},
        {"H'-10'", {1140, 1530, 7245, kScreenHeight - 10 * kMm - 1530}},
        // E adds the frame to what is known; W and H after it overwrite.
        {"W'40'H'30'E", {1140, 1530, 40 * kMm + frameW, 30 * kMm + frameH}},
        {"EW'40'H'30'", {1140, 1530, 40 * kMm, 30 * kMm}},
        {"X'10'W'-10'E", {10 * kMm, 1530, kScreenWidth - 20 * kMm + frameW, 6060 + frameH}},
        // Z centres with the size known at that point.
        {"ZW'40'H'30'", {(kScreenWidth - 7245) / 2, (kScreenHeight - 6060) / 2, 40 * kMm, 30 * kMm}},
        {"W'40'H'30'Z", {(kScreenWidth - 40 * kMm) / 2, (kScreenHeight - 30 * kMm) / 2, 40 * kMm, 30 * kMm}},
        {"x'5'y'6'", {5 * kMm, 6 * kMm, 7245, 6060}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run({"39\tHallo|" + c.options});
        const TwipsBox box = CurrentWindow().box;
        EXPECT_NEAR(box.left, c.box.left, 1e-6);
        EXPECT_NEAR(box.top, c.box.top, 1e-6);
        EXPECT_NEAR(box.width, c.box.width, 1e-6);
        EXPECT_NEAR(box.height, c.box.height, 1e-6);
        EXPECT_EQ(CurrentWindow().caption, "Hallo");
        EXPECT_TRUE(CurrentWindow().visible);
        // Unloading after each case lets the next command load a fresh window with the starting
        // box.
        Run({"39\t|U"});
    }
}

// These values are refused by the platform: the command reports an error, the window stays hidden
// and its width keeps the loaded 7245.
TEST_F(DialogWindowTest, AMoveThePlatformRefusesEndsTheCommandBeforeTheShowing) {
    for (const std::string options : {"W'-1E30'", "X'1E30'", "H'-30000'"}) {
        SCOPED_TRACE(options);
        Run({"39\t|" + options});
        EXPECT_TRUE(rt.errorPending);
        EXPECT_FALSE(CurrentWindow().visible);
        EXPECT_NEAR(CurrentWindow().box.width, 7245, 1e-9);
        Run({"39\t|U"});
    }
}

TEST_F(DialogWindowTest, LoadingGivesTheTemplatesTheCaptionTheIconAndClearsTheKeys) {
    rt.statements = Statements({"19\tx"});
    rt.values.lastKeyChar = "t";
    rt.values.lastKeyCode = 116;
    // CurrentLoadedWindow loads a window when none is current and clears the last key character
    // and code as it does so.
    DialogWindow& window = *CurrentLoadedWindow(rt);
    EXPECT_EQ(rt.values.lastKeyChar, "");
    EXPECT_EQ(rt.values.lastKeyCode, 0);
    FakeDialogs::Window& w = d().W(window.id);
    EXPECT_EQ(w.caption, "nudge.EXE 2.0");
    EXPECT_EQ(w.icon.handle, d().runtimeIcon.handle);
    EXPECT_TRUE(w.menuHidden);
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.tabOrder.size(), 7u);
    for (const ElementKind& kind : window.kinds) {
        EXPECT_EQ(kind.counter, -1);
        ASSERT_EQ(kind.members.size(), 1u);
        EXPECT_FALSE(d().C(kind.members[0].control).visible);
    }
    const TwipsBox image = d().C(window.Kind(DialogControlKind::Image).members[0].control).box;
    EXPECT_NEAR(image.left, 5.29 * kMm, 1e-9);
    EXPECT_NEAR(image.top, 23.28 * kMm, 1e-9);
    EXPECT_EQ(d().C(window.Kind(DialogControlKind::Button).members[0].control).box.left, 0);
}

// G selects the window with that tag and makes one when none has it. Tags compare with letter
// case, so A makes a second window, and only the first G counts, so G'b'G'a' makes b. Four windows
// are made in all.
TEST_F(DialogWindowTest, TagsSelectWindowsCaseSensitivelyAndTheFirstGCounts) {
    Run({"39\ta|G'a'"});
    const DialogWindowId a = Current();
    EXPECT_EQ(state().current->tag, "a");
    Run({"39\t|G'a'"});
    EXPECT_EQ(Current(), a);
    Run({"39\t|G'A'"});
    EXPECT_NE(Current(), a);
    EXPECT_EQ(state().current->tag, "A");
    Run({"39\t|G'b'G'a'"});
    EXPECT_EQ(state().current->tag, "b");
    // Without G, or with an empty first G, the main dialog window.
    Run({"39\t|"});
    EXPECT_EQ(state().current, state().main);
    Run({"39\t|G''G'a'"});
    EXPECT_EQ(state().current, state().main);
    EXPECT_EQ(d().windowsMade, 4);
    // The order of loading: a, A, b, main.
    ASSERT_EQ(state().loaded.size(), 4u);
    EXPECT_EQ(state().loaded[0]->tag, "a");
    EXPECT_EQ(state().loaded[3], state().main);
}

// T holds only for the command that gives it. The fake logs three topmost calls for these two
// commands: 0, 1 and 0.
TEST_F(DialogWindowTest, TopmostOnlyWhileEveryCommandRepeatsT) {
    Run({"39\t|T"});
    EXPECT_TRUE(CurrentWindow().topmost);
    Run({"39\t|B'4'"});
    EXPECT_FALSE(CurrentWindow().topmost);
    const Texts topmost = [&] {
        Texts out;
        for (const auto& e : d().log) if (e.rfind("topmost", 0) == 0) out.push_back(e);
        return out;
    }();
    EXPECT_EQ(topmost, (Texts{"topmost 0", "topmost 1", "topmost 0"}));
}

TEST_F(DialogWindowTest, StyleBitsAndColours) {
    Run({"39\t|ANSFB'$255'R'12'"});
    // B'$255' takes the decimal number after $ as the background colour 0xFF.
    EXPECT_EQ(CurrentWindow().style, (0x00C80000 | 0x70000) & ~0x800000);
    EXPECT_EQ(CurrentWindow().back, 0xFFu);
}

// The X given together with M leaves the left edge at the starting 1140.
TEST_F(DialogWindowTest, MaximisedOrMinimisedWindowsKeepTheirPlace) {
    Run({"39\t|MX'10'"});
    EXPECT_EQ(CurrentWindow().state, WindowState::Maximised);
    EXPECT_NEAR(CurrentWindow().box.left, 1140, 1e-9);
    // The log is cleared so that the counts below cover only the MJ command.
    d().log.clear();
    Run({"39\t|MJ"});
    EXPECT_EQ(CurrentWindow().state, WindowState::Minimised);
    // M finds the window maximised already: only J changes the state.
    EXPECT_EQ(std::count(d().log.begin(), d().log.end(), "state 1"), 1);
    EXPECT_EQ(std::count(d().log.begin(), d().log.end(), "state 2"), 0);
}

// In a fill whose second band starts at left 0, the bands span the width and are stacked, which
// the test calls v; otherwise it is h. Of V and O the later sets the direction, and O alone draws
// nothing. K after V tiles the picture, V after K fills again, and KO or VKO still tile.
TEST_F(DialogWindowTest, BackgroundModesAreDrawnWhenTheWindowIsShown) {
    d().pictureFiles["C:\\B\\KACHEL.BMP"] = {picture_type::kBitmap, 300, 300, 55};
    host.files.Put("C:\\B\\kachel.bmp", "x");
    struct Case {
        std::string options;
        std::string drawn;  // "v", "h", "tile" or ""
    };
    const Case cases[] = {
        {"V", "v"}, {"VO", "h"}, {"OV", "v"}, {"O", ""}, {"VK", "tile"}, {"KV", "v"}, {"KO", "tile"}, {"VKO", "tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run({"39\t|P'C:\\B\\kachel.bmp'" + c.options});
        FakeDialogs::Window& w = CurrentWindow();
        std::string drawn;
        if (w.tiles == 1) drawn = "tile";
        if (w.fills.size() == 1) {
            ASSERT_GE(w.fills[0].size(), 2u);
            drawn = w.fills[0][1].left == 0 ? "v" : "h";
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(w.background.handle, 55u);
        Run({"39\t|U"});
    }
    // A window that is already visible draws again only with C or Q.
    Run({"39\t|V"});
    Run({"39\t|V"});
    EXPECT_EQ(CurrentWindow().fills.size(), 1u);
    Run({"39\t|VC"});
    EXPECT_EQ(CurrentWindow().fills.size(), 2u);
}

// The file kein.bmp exists, but the fake has no picture for it, so loading it fails and the
// background handle drops to 0. With L the fake records one clear.
TEST_F(DialogWindowTest, APictureThatCannotBeLoadedRemovesTheBackground) {
    d().pictureFiles["C:\\B\\A.BMP"] = {picture_type::kBitmap, 300, 300, 55};
    host.files.Put("C:\\B\\a.bmp", "x");
    host.files.Put("C:\\B\\kein.bmp", "x");
    Run({"39\t|P'C:\\B\\a.bmp'"});
    EXPECT_EQ(CurrentWindow().background.handle, 55u);
    Run({"39\t|P'C:\\B\\kein.bmp'"});
    EXPECT_EQ(CurrentWindow().background.handle, 0u);
    Run({"39\t|P'C:\\B\\a.bmp'L"});
    EXPECT_EQ(CurrentWindow().clears, 1);
}

// Q shows the window, hides it and then enters the modal loop, in that order in the log, and the
// callback sees the current window's id. In QC the later C wins, so no modal loop runs.
TEST_F(DialogWindowTest, ModalShowingHidesFirstAndWaitsInTheModalLoop) {
    bool ranModal = false;
    d().onModal = [&](DialogWindowId id) {
        ranModal = true;
        EXPECT_EQ(id, Current());
    };
    Run({"39\t|Q"});
    EXPECT_TRUE(ranModal);
    const std::string id = std::to_string(Current());
    const auto show = std::find(d().log.begin(), d().log.end(), "show " + id);
    ASSERT_NE(show, d().log.end());
    EXPECT_EQ(*(show + 1), "hide " + id);
    EXPECT_EQ(*(show + 2), "modal " + id);
    // Of C and Q the last counts.
    ranModal = false;
    Run({"39\t|QC"});
    EXPECT_FALSE(ranModal);
}

// Without a printer, D fails the command before the window is shown; with one, it prints once and
// the window is shown.
TEST_F(DialogWindowTest, PrintingWithoutAPrinterFailsTheCommand) {
    d().printer = false;
    Run({"39\t|D"});
    EXPECT_TRUE(rt.errorPending);
    EXPECT_FALSE(CurrentWindow().visible);
    d().printer = true;
    Run({"39\t|D"});
    EXPECT_FALSE(rt.errorPending);
    EXPECT_EQ(CurrentWindow().prints, 1);
    EXPECT_TRUE(CurrentWindow().visible);
}

// Icon paths match without letter case. I'-' clears the icon to handle 0, while a bitmap inside an
// .ico file, a missing file or a name not ending in .ico all leave the runtime's icon.
TEST_F(DialogWindowTest, WindowIcons) {
    d().pictureFiles["C:\\I\\EIGEN.ICO"] = {picture_type::kIcon, 480, 480, 31};
    d().pictureFiles["C:\\I\\BILD.ICO"] = {picture_type::kBitmap, 480, 480, 32};
    host.files.Put("C:\\I\\eigen.ico", "x");
    host.files.Put("C:\\I\\bild.ico", "x");
    const uintptr_t runtime = d().runtimeIcon.handle;
    struct Case {
        std::string options;
        uintptr_t icon;
    };
    const Case cases[] = {
        {"I'C:\\I\\eigen.ico'", 31}, {"I'c:\\i\\EIGEN.Ico'", 31},
        {"", runtime},  // a command without I gives the runtime's icon back
        {"I'-'", 0},
        {"I'C:\\I\\bild.ico'", runtime},   // no icon in the file
        {"I'C:\\I\\fehlt.ico'", runtime},  // no such file
        {"I'C:\\I\\eigen.bmp'", runtime},  // not an icon file name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run({"39\t|" + c.options});
        EXPECT_EQ(CurrentWindow().icon.handle, c.icon);
    }
}

// U unloads the window the command made without running its close label. In the second run, U on a
// stops the reading of options, so the C after it raises no error, and b, the first window left,
// becomes current. Unloading b leaves the main window current with no window open.
TEST_F(DialogWindowTest, UnloadRunsNoLabelReadsNoFurtherOptionsAndSelectsTheFirstWindow) {
    const Texts script = {"39\t|U", "6\tEnde", "19\tAnzeige_Schlie\xDF" "en", "40\tSchliessen", "45", "19\tEnde"};
    Run(script);
    EXPECT_EQ(d().windowsMade, 1);
    EXPECT_TRUE(d().windows.empty());
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(state().loaded.empty());

    Run({"39\t|G'a'", "39\t|G'b'", "39\t|G'a'UC"});
    EXPECT_FALSE(rt.errorPending);
    ASSERT_EQ(state().loaded.size(), 1u);
    EXPECT_EQ(state().current->tag, "b");
    Run({"39\t|G'b'U"});
    EXPECT_EQ(state().current, state().main);
    EXPECT_TRUE(d().windows.empty());
}

// Activated writes the window's tag to AktivesFenster and makes it current, here a over the main
// window selected last.
TEST_F(DialogWindowTest, ActivationSetsTheActiveWindowAndTheCurrentOne) {
    Run({"39\t|G'a'", "39\t|"});
    const std::shared_ptr<DialogWindow> a = state().loaded[0];
    d().sink->Activated(a->id);
    EXPECT_EQ(GetVariable(rt, "AktivesFenster"), "a");
    EXPECT_EQ(state().current, a);
}

// A resize that arrives while a handler runs is dropped rather than queued: nothing prints and the
// event queue stays empty.
TEST_F(DialogWindowTest, SizeChangesRaiseTheirLabelDroppable) {
    // The run waits endlessly, so the program has not ended when the window reports.
    rt.statements = Statements({"31\tE", "19\tAnzeige_Gr\xF6\xDF" "e", "40\tGroesse", "45"});
    int16_t mode = run_mode::kFresh;
    ExecuteStatements(rt, 0, mode);
    DialogWindow& window = *CurrentLoadedWindow(rt);
    d().sink->Resized(window.id);
    EXPECT_EQ(Printed(), (Texts{"Groesse"}));
    rt.handlerActive = true;
    d().sink->Resized(window.id);
    rt.handlerActive = false;
    EXPECT_EQ(Printed(), (Texts{"Groesse"}));
    EXPECT_TRUE(rt.eventQueue.empty());
}

class DialogCloseTest : public DialogWindowTest {
protected:
    // The close label prints, and refuses the close when the variable "nein" is not 0.
    void Load(Texts lines) {
        // The run waits endlessly, so the program has not ended when the window reports.
        lines.insert(lines.end(), {"31\tE", "19\tAnzeige_Schlie\xDF" "en", "40\tSchliessen",
                                    "22\tFensterNichtSchlie\xDF" "en=[nein]", "45", "19\tProgramm_Abbruch",
                                    "40\tAbbruch", "45"});
        // The appended close label copies nein into the refusing variable, and the abort label
        // shows when the program ends.
        rt.statements = Statements(lines);
        int16_t mode = run_mode::kFresh;
        ExecuteStatements(rt, 0, mode);
    }
    // True when the program ended.
    bool Close(DialogWindowId id) {
        // ProgramEnded is how the end of the program reaches this caller, and any other exception
        // passes on.
        try {
            d().sink->CloseRequested(id);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

// With nein at 1 the label refuses: it prints once, the window stays, and the refusing variable
// reads 0 afterwards.
TEST_F(DialogCloseTest, TheLabelRefusesTheClose) {
    Load({"39\t|"});
    SetVariable(rt, "nein", "1");
    const DialogWindowId id = Current();
    EXPECT_FALSE(Close(id));
    EXPECT_EQ(Printed(), (Texts{"Schliessen"}));
    EXPECT_EQ(GetVariable(rt, "FensterNichtSchlie\xDF" "en"), "0");
    EXPECT_TRUE(d().windows.count(id));
}

// When the only window closes, the close label runs, then the abort label, and the host counts one
// dialog unload.
TEST_F(DialogCloseTest, ClosingTheLastWindowEndsTheProgramAsAnAbort) {
    Load({"39\t|"});
    SetVariable(rt, "nein", "0");
    EXPECT_TRUE(Close(Current()));
    EXPECT_EQ(Printed(), (Texts{"Schliessen", "Abbruch"}));
    EXPECT_EQ(host.dialogUnloads, 1);
}

// Closing b, the later of two windows, unloads it and makes a current, and the program goes on.
TEST_F(DialogCloseTest, ClosingOneOfTwoWindowsUnloadsItAndSelectsTheFirst) {
    Load({"39\t|G'a'", "39\t|G'b'"});
    SetVariable(rt, "nein", "0");
    const std::shared_ptr<DialogWindow> a = state().loaded[0];
    const std::shared_ptr<DialogWindow> b = state().loaded[1];
    EXPECT_FALSE(Close(b->id));
    EXPECT_EQ(Printed(), (Texts{"Schliessen"}));
    EXPECT_FALSE(b->Loaded());
    ASSERT_EQ(state().loaded.size(), 1u);
    EXPECT_EQ(state().current, a);
}

// During a handler the close label is queued, not run, so nein cannot refuse and b is unloaded at
// once.
TEST_F(DialogCloseTest, WhileAHandlerRunsTheCloseLabelOnlyWaitsAndCannotRefuse) {
    Load({"39\t|G'a'", "39\t|G'b'"});
    SetVariable(rt, "nein", "1");
    const std::shared_ptr<DialogWindow> b = state().loaded[1];
    rt.handlerActive = true;
    EXPECT_FALSE(Close(b->id));
    rt.handlerActive = false;
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(rt.eventQueue, (Texts{"Anzeige_Schlie\xDF" "en"}));
    EXPECT_FALSE(b->Loaded());
}

// With equal colours there is nothing to step through, so one band covers the whole area.
TEST(GradientBands, EqualColoursFillOneBand) {
    const auto bands = GradientBands(300, 200, 0x123456, 0x123456, GradientDirection::TopToBottom);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].left, 0);
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].right, 300);
    EXPECT_EQ(bands[0].bottom, 200);
    EXPECT_EQ(bands[0].colour, 0x123456u);
}

TEST(GradientBands, TopToBottomIn128Steps) {
    // From black to red 255: each step adds 255/128 = 1.9921875 to the red channel.
    const int height = 256;
    const auto bands = GradientBands(100, height, 0x000000, 0x0000FF, GradientDirection::TopToBottom);
    // The inverted rectangle after the first step paints nothing.
    ASSERT_EQ(bands.size(), 127u);
    EXPECT_EQ(bands[0].colour, 0x000002u);  // 1.99 rounds to 2
    EXPECT_EQ(bands[0].bottom, height);
    EXPECT_EQ(bands.back().colour, 0x0000FFu);
    // Step 3 covers rows 2 x 256 / 128 - 1 to 3 x 256 / 128; step i from (i-1) x 2 - 1 to i x 2.
    EXPECT_EQ(bands[1].top, 3);
    EXPECT_EQ(bands[1].bottom, 6);
    EXPECT_EQ(bands[1].colour, 0x000006u);  // 3 x 1.9921875 = 5.98
    for (size_t k = 1; k < bands.size(); ++k) {
        const int i = static_cast<int>(k) + 2;
        EXPECT_EQ(bands[k].top, (i - 1) * 2 - 1) << i;
        EXPECT_EQ(bands[k].bottom, i * 2) << i;
        EXPECT_EQ(bands[k].left, 0);
        EXPECT_EQ(bands[k].right, 100);
    }
}

// A width of 128 gives one column per step, so step i covers columns i - 2 to i, with step 3
// covering columns 1 to 3. Green sits in the middle byte, so 2 reads 0x000200.
TEST(GradientBands, ChannelsRoundHalvesToEven) {
    // Green from 0 to 64 in 128 steps: 0.5 per step; step 1 gives 0.5 -> 0, step 3 1.5 -> 2.
    const auto bands = GradientBands(128, 10, 0x000000, 0x004000, GradientDirection::LeftToRight);
    EXPECT_EQ(bands[0].colour, 0x000000u);
    EXPECT_EQ(bands[1].colour, 0x000200u);
    EXPECT_EQ(bands[1].left, 1);
    EXPECT_EQ(bands[1].right, 3);
    EXPECT_EQ(bands[1].top, 0);
    EXPECT_EQ(bands[1].bottom, 10);
    EXPECT_EQ(bands.back().colour, 0x004000u);
}

} // namespace
} // namespace nudge::test
