/*
 * Tests the status window command 41 and its cancel button through the fake host. The text before
 * the last "|" is the main text, and the letters after it set the percentage (P), a status line
 * (F), a position (X, Y), a disabled cancel button (N) and unloading (U). Each Run records one
 * StatusDisplay in host.statusShows. PressStatusCancel runs the script's Status_Abbruch handler,
 * or Programm_Abbruch when that handler is missing, and reports the button's enabled state through
 * a callback.
 */
#include <gtest/gtest.h>

#include "commands/status_commands.h"
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class StatusTest : public ScriptTest {};

TEST_F(StatusTest, OptionsOfCommand41) {
    struct Case {
        std::string statement;
        std::string mainText;
        std::string line;
        std::optional<int> percent;
        std::optional<double> left;
        std::optional<double> top;
        bool disabled;
    };
    // A status line is shown as the rounded percentage with " %" unless F gives one. The line
    // keeps values outside 0..100 ("150 %", "-5 %"), while the bar's percent is clamped to 100 or
    // 0. P accepts an expression with a decimal comma: 20.5 rounds to 20 and 21.5 to 22. X'10'
    // gives 566.92913 twips, which is 10 × 1440/25.4, so the position is read in millimetres. In
    // "a|b|P'7'Z" only the part after the last "|" holds options.
    const Case cases[] = {
        {"41\tKopiere Dateien|P'150'", "Kopiere Dateien", "150 %", 100, {}, {}, false},
        {"41\t|P'40'F'Fast fertig'", "", "Fast fertig", 40, {}, {}, false},
        {"41\t|F'Fast fertig'P'40'", "", "Fast fertig", 40, {}, {}, false},  // F wins in any order
        {"41\t|P'-5'", "", "-5 %", 0, {}, {}, false},
        {"41\t|P'2*10+0,5'", "", "20 %", 20, {}, {}, false},  // halves round to even
        {"41\t|P'21,5'", "", "22 %", 22, {}, {}, false},
        {"41\tText", "Text", "", {}, {}, {}, false},
        {"41\tText|X'10'Y'20'N", "Text", "", {}, 566.92913, 1133.85826, true},
        {"41\ta|b|P'7'Z", "a|b", "7 %", 7, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        host.statusShows.clear();
        Run({c.statement, "19\tEnde"});
        ASSERT_EQ(host.statusShows.size(), 1u);
        const StatusDisplay& shown = host.statusShows[0];
        EXPECT_EQ(shown.mainText, c.mainText);
        EXPECT_EQ(shown.statusLine, c.line);
        EXPECT_EQ(shown.percent, c.percent);
        ASSERT_EQ(shown.leftTwips.has_value(), c.left.has_value());
        if (c.left) {
            EXPECT_NEAR(*shown.leftTwips, *c.left, 1e-6);
        }
        ASSERT_EQ(shown.topTwips.has_value(), c.top.has_value());
        if (c.top) {
            EXPECT_NEAR(*shown.topTwips, *c.top, 1e-6);
        }
        EXPECT_EQ(shown.disableCancel, c.disabled);
    }
}

// 99999 cannot become a percentage, so the last good value of the run, 30, is used for both the
// line and the bar.
TEST_F(StatusTest, APercentageThatCannotBeRoundedKeepsTheLastOneOfTheRun) {
    Run({"41\t|P'30'", "41\t|P'99999'", "19\tEnde"});
    ASSERT_EQ(host.statusShows.size(), 2u);
    EXPECT_EQ(host.statusShows[1].statusLine, "30 %");
    EXPECT_EQ(host.statusShows[1].percent, 30);
    // A new run starts from 0 again.
    host.statusShows.clear();
    Run({"41\t|P'99999'", "19\tEnde"});
    EXPECT_EQ(host.statusShows[0].statusLine, "0 %");
}

TEST_F(StatusTest, UnloadEndsTheWalkAndShowsNothing) {
    // U closes the window instead of showing it, and the F after it never takes effect.
    Run({"41\tText|P'50'UF'nie'", "19\tEnde"});
    EXPECT_EQ(host.statusUnloads, 1);
    EXPECT_TRUE(host.statusShows.empty());
}

TEST_F(StatusTest, CancelButton) {
    struct Case {
        std::vector<std::string> script;
        bool ends;
        Texts printed;
    };
    const Case cases[] = {
        // The handler refuses: the program goes on and the variable is back at 0.
        {{"19\tStart", "45", "19\tStatus_Abbruch", "40\tgefragt", "22\tStatus_KeinAbbruch=1", "45"}, false, {"gefragt"}},
        // The handler accepts.
        {{"19\tStart", "45", "19\tStatus_Abbruch", "40\tgefragt", "45"}, true, {"gefragt"}},
        // No handler: the program ends, announcing itself first.
        {{"19\tStart", "45", "19\tProgramm_Abbruch", "40\tAbbruch", "45"}, true, {"Abbruch"}},
        // Any number other than 0 refuses.
        {{"19\tStart", "45", "19\tStatus_Abbruch", "22\tStatus_KeinAbbruch=-1", "45"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script[3]);
        Printed().clear();
        // Each case gets its own interpreter so that neither variables nor an ended program carry
        // over. Only command 40 is registered, so that printing is visible.
        Interpreter fresh(host);
        fresh.commands.Register(40, &PrintHandler);
        fresh.statements = Statements(c.script);
        std::vector<bool> enabled;
        bool ended = false;
        try {
            PressStatusCancel(fresh, [&](bool on) { enabled.push_back(on); });
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(Printed(), c.printed);
        // The button is disabled while the handler runs and enabled again afterwards, whether or
        // not the program ends.
        EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
        if (!ended) {
            // After a refusal, Status_KeinAbbruch is reset to 0, whatever nonzero value the
            // handler set.
            EXPECT_EQ(GetVariable(fresh, "Status_KeinAbbruch"), "0");
        }
    }
}

TEST_F(StatusTest, CancelWhileTheHandlerEndsTheProgramLeavesTheButtonAlone) {
    // The handler ends the program itself; with a host that returns from the end (as the events
    // gate does here), nothing else happens.
    rt.statements = Statements({"19\tStart", "45", "19\tStatus_Abbruch", "40\tgefragt", "45"});
    std::vector<bool> enabled;
    // Turning events off stands in for the handler ending the program. The button is then only
    // disabled, never enabled again.
    rt.commands.Register(40, [](CommandContext& ctx) {
        ctx.rt.values.eventsEnabled = false;
        return Flow::Next;
    });
    PressStatusCancel(rt, [&](bool on) { enabled.push_back(on); });
    EXPECT_EQ(enabled, (std::vector<bool>{false}));
}

TEST_F(StatusTest, StatusLineFromOtherCommands) {
    // Other commands set just the status line, and each call is recorded once.
    SetStatusLine(rt, "Kopiere a.txt");
    EXPECT_EQ(host.statusLines, (Texts{"Kopiere a.txt"}));
}

} // namespace
} // namespace nudge::test
