/*
 * Tests the interpreter's waits and interval jumps against a FakeHost. Wait options are checked
 * directly with TestWaitCondition; whole scripts run through ScriptTest::Run, which takes
 * statements written as command number, tab, argument, and returns true when the program ended,
 * while Printed collects what command 40 printed. A run that suspends leaves the waiting statement
 * and raw condition in rt.wait and the timer length in host.waitTimerMs. Tick and Interval then
 * stand in for the hidden window's timer messages. Host keys, titles and time carry over between
 * calls unless a test clears them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands/wait_commands.h"
#include "core/events.h"
#include "core/labels.h"
#include "script_runner.h"
#include "services/window_titles.h"
#include "vars/number_text.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

// Key codes as the fake host records them; the K options below write kEscape as 27.
constexpr int kEscape = 27;
constexpr int kShift = 16;
constexpr int kControl = 17;

class WaitTest : public ScriptTest {
protected:
    // Runs a wait timer tick as the hidden window would; true when the program ended.
    bool Tick() {
        // WaitTick reports the end of the program by throwing ProgramEnded, so the catch turns
        // that into the return value.
        try {
            WaitTick(rt);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
    // Same as Tick for the interval timer: true only when IntervalTick lets ProgramEnded escape.
    bool Interval() {
        try {
            IntervalTick(rt);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

TEST_F(WaitTest, WaitOptions) {
    // Every case starts at midnight of this day; adding TimeSerial puts the host clock at 13:00 or
    // 11:59 for the T'12:00' cases.
    const double day = DateSerial(2024, 6, 15);
    struct Case {
        const char* text;
        std::function<void(FakeHost&)> setUp;
        bool holds;
    };
    const auto nothing = [](FakeHost&) {};
    // K'283' still names Escape because 283 = 256 + 27 and only its low 8 bits are kept. A press
    // recorded as 27 + 256, however, does not match K'27'. Q'3' lets K'27' hold with Shift and
    // Control down, while plain K'27' fails when Shift is held.
    const Case cases[] = {
        {"A'1+1'", nothing, true},
        {"A'1-1'", nothing, false},
        {"A'[n]'", nothing, true},  // expanded first: n is 3
        {"A'0'A'1'", nothing, true},
        {"X'1'", nothing, false},  // unknown letters never hold
        {"C'*editor*'", [](FakeHost& h) { h.foregroundTitle = "Mein Editor - Datei"; }, true},
        {"C'*EDITOR'", [](FakeHost& h) { h.foregroundTitle = "Mein Editor - Datei"; }, false},
        {"C'*EDITOR*'", [](FakeHost& h) { h.windowTitles = {"Editor"}; }, false},  // foreground only
        {"C'R#'", [](FakeHost& h) { h.foregroundTitle = "r2"; }, true},
        {"L", nothing, false},
        {"LC'*EDITOR*'", [](FakeHost& h) { h.windowTitles = {"Rechner", "Editor"}; }, false},
        {"LC'*EDITOR*'", [](FakeHost& h) { h.windowTitles = {"Rechner", ""}; }, true},
        {"LC'*EDITOR*'", [](FakeHost& h) { h.foregroundTitle = "Editor"; }, true},  // no window at all
        {"K'27'", [](FakeHost& h) { h.PressKey(kEscape); }, true},
        {"K'27'", [](FakeHost& h) { h.HoldKey(kEscape); }, false},  // down, but pressed before the last query
        {"K'27'", [](FakeHost& h) { h.PressKey(kEscape + 256); }, false},
        {"K'283'", [](FakeHost& h) { h.PressKey(kEscape); }, true},  // only the lowest 8 bits count
        {"K'27'", [](FakeHost& h) { h.PressKey(kEscape); h.HoldKey(kShift); }, false},
        {"Q'-1'K'27'", [](FakeHost& h) { h.PressKey(kEscape); h.HoldKey(kShift); }, true},
        {"Q'3'K'27'", [](FakeHost& h) { h.PressKey(kEscape); h.HoldKey(kShift); h.HoldKey(kControl); }, true},
        {"Q'1'K'27'", [](FakeHost& h) { h.PressKey(kEscape); }, false},
        {"Q'1'", [](FakeHost& h) { h.HoldKey(kShift); }, false},
        {"Y", [](FakeHost& h) { h.HoldKey('A'); }, true},
        {"Y", [](FakeHost& h) { h.HoldKey(kShift); h.HoldKey(kControl); h.HoldKey(160); h.HoldKey(164); }, false},
        {"Y", [](FakeHost& h) { h.HoldKey('A'); h.HoldKey(kControl); }, false},
        {"Q'2'Y", [](FakeHost& h) { h.HoldKey('A'); h.HoldKey(kControl); }, true},
        {"Y", [](FakeHost& h) { h.PressKey('A'); }, false},  // pressed and released: not down
        {"T'12:00'", [day](FakeHost& h) { h.now = day + TimeSerial(13, 0, 0); }, true},
        {"T'12:00'", [day](FakeHost& h) { h.now = day + TimeSerial(11, 59, 0); }, false},
    };
    // Each case clears the shared host, so a key press or title left by an earlier case cannot
    // make a later one hold. n is set again for A'[n]'.
    for (const Case& c : cases) {
        host.foregroundTitle.clear();
        host.windowTitles.clear();
        host.keys.clear();
        host.now = day;
        SetVariable(rt, "n", 3.0);
        c.setUp(host);
        // None of these options is D, so abort must stay false even when the condition holds.
        EXPECT_EQ(TestWaitCondition(rt, c.text), c.holds) << c.text;
        EXPECT_FALSE(rt.values.abort) << c.text;
    }
}

TEST_F(WaitTest, DateOptionEndsTheProgramWhenTheDayHasCome) {
    struct Case {
        double now;
        bool holds;
    };
    const Case cases[] = {
        {DateSerial(2024, 6, 14) + TimeSerial(23, 59, 0), false},
        {DateSerial(2024, 6, 15) + TimeSerial(0, 0, 1), true},
        {DateSerial(2025, 1, 1), true},
    };
    // Both options give the same results for the same moments. One minute before the day gives
    // false; one second after its midnight gives true, even though the second option names 18:00.
    for (const char* option : {"D'15.06.2024'", "D'15.06.2024 18:00'"}) {  // the day counts, not the hour
        for (const Case& c : cases) {
            // A holding case sets abort, so each case starts from a cleared flag rather than the
            // previous case's.
            rt.values.abort = false;
            host.now = c.now;
            EXPECT_EQ(TestWaitCondition(rt, option), c.holds) << option;
            EXPECT_EQ(rt.values.abort, c.holds) << option;
        }
    }
}

// Options are tried left to right and the test stops at the first that holds. A'1' holds, so K is
// never queried and the Escape press survives for the second call; that call takes it, so the
// third finds nothing.
TEST_F(WaitTest, TheFirstOptionThatHoldsEndsTheTest) {
    host.PressKey(kEscape);
    EXPECT_TRUE(TestWaitCondition(rt, "A'1'K'27'"));
    EXPECT_TRUE(TestWaitCondition(rt, "K'27'"));  // the press was not consumed by the first test
    EXPECT_FALSE(TestWaitCondition(rt, "K'27'"));
}

// Titles are tried in window order. "#" wants one digit, so "EDITOR #" matches "Editor 2".
// "EDITOR" matches no whole title, which gives an empty string.
TEST_F(WaitTest, FindWindowByTitleGivesTheFirstMatchingTitle) {
    host.windowTitles = {"Rechner", "Mein Editor", "Editor 2"};
    EXPECT_EQ(FindWindowByTitle(rt, "*EDITOR*"), "Mein Editor");
    EXPECT_EQ(FindWindowByTitle(rt, "EDITOR #"), "Editor 2");
    EXPECT_EQ(FindWindowByTitle(rt, "EDITOR"), "");
}

TEST_F(WaitTest, PauseLengths) {
    struct Case {
        const char* statement;
        int timerMs;  // 0: no wait
    };
    // Seconds become milliseconds. With the German locale "0,5" gives 500. P'[d]*2' expands with d
    // = 1,5 to 3 seconds, so 3000. P'100' gives 65000 rather than 100000. Zero, negative or
    // non-numeric lengths do not suspend the run.
    const Case cases[] = {
        {"31\tP'1'", 1000}, {"31\tP'0,5'", 500}, {"31\tP'100'", 65000}, {"31\tP'[d]*2'", 3000},
        {"31\tP'0'", 0},    {"31\tP'-1'", 0},    {"31\tP'x'", 0},
    };
    for (const Case& c : cases) {
        Printed().clear();
        host.waitTimerMs = 0;
        SetVariable(rt, "d", 1.5);
        const bool ended = Run({"40\tvor", c.statement, "40\tnach"});
        EXPECT_EQ(ended, c.timerMs == 0) << c.statement;
        EXPECT_EQ(host.waitTimerMs, c.timerMs) << c.statement;
        if (c.timerMs == 0) {
            EXPECT_EQ(Printed(), (Texts{"vor", "nach"})) << c.statement;
            continue;
        }
        EXPECT_EQ(Printed(), (Texts{"vor"})) << c.statement;
        // The pause is the second of the three statements, index 1, and a pause keeps no condition
        // text.
        EXPECT_EQ(rt.wait.statement, 1);
        EXPECT_EQ(rt.wait.condition, "");
        EXPECT_TRUE(Tick()) << c.statement;  // the pause has passed: the run goes on to its end
        EXPECT_EQ(Printed(), (Texts{"vor", "nach"})) << c.statement;
        EXPECT_EQ(host.waitTimerMs, 0);
    }
}

TEST_F(WaitTest, ConditionWaitResumesAfterTheWaitWhenItsConditionHolds) {
    SetVariable(rt, "n", 0.0);
    EXPECT_FALSE(Run({"40\tvor", "31\tA'[n]'", "40\tnach [n]"}));
    // A condition that does not hold yet is polled every 900 ms.
    EXPECT_EQ(host.waitTimerMs, 900);
    EXPECT_EQ(rt.wait.condition, "A'[n]'");  // kept raw, expanded at every test
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Printed(), (Texts{"vor"}));
    SetVariable(rt, "n", 7.0);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Printed(), (Texts{"vor", "nach 7"}));
}

TEST_F(WaitTest, ConditionThatHoldsAlreadyDoesNotWait) {
    host.PressKey(kEscape);
    // A'1' already holds, so the run never suspends. The second wait's K'27' takes the press made
    // before the run.
    EXPECT_TRUE(Run({"31\tA'1'", "31\tK'27'", "40\tnach"}));  // an earlier press counts here
    EXPECT_EQ(Printed(), (Texts{"nach"}));
    EXPECT_EQ(host.waitTimerMs, 0);
}

TEST_F(WaitTest, QuickFormIgnoresKeysPressedBeforeTheWait) {
    host.PressKey(kEscape);
    // With Q the press made before the wait is not counted, so the run suspends and polls every 10
    // ms.
    EXPECT_FALSE(Run({"31\tQ'-1'K'27'", "40\tnach"}));
    EXPECT_EQ(host.waitTimerMs, 10);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Printed().empty());
    host.PressKey(kEscape);
    host.HoldKey(kShift);  // Q'-1' accepts any shift state
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Printed(), (Texts{"nach"}));
}

TEST_F(WaitTest, EndlessWaitSuspendsWithoutTimer) {
    // E suspends the run without starting a timer, so nothing but an event can resume it.
    EXPECT_FALSE(Run({"40\tvor", "31\tE", "40\tnach"}));
    EXPECT_EQ(Printed(), (Texts{"vor"}));
    EXPECT_EQ(host.waitTimerMs, 0);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(WaitTest, EndlessWaitInAHandlerIsRefused) {
    // Statements 1 to 5 are handler H. The main run waits endlessly at statement 0, and the
    // handler's own E at statement 3 is refused with an error box. The error aborts the run and
    // leaves the handler state cleared, so "nach" is never printed.
    EXPECT_FALSE(Run({"31\tE", "19\tH", "40\tin", "31\tE", "40\tnach", "45", "19\tEnde"}));
    RaiseEvent(rt, "H", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"in"}));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Endlos warten in Unterprogramm ung\xFCltig (\"Zur\xFC" "ck\" verwenden!)!");
    EXPECT_EQ(host.shown[0].caption, "Fehler!");
    EXPECT_EQ(host.shown[0].style, mb::kIconStop);
    EXPECT_TRUE(rt.values.abort);
    EXPECT_FALSE(rt.runState.inHandlerRun);
}

TEST_F(WaitTest, WaitInAHandlerResumesTheInterruptedWaitAfterTheHandlersReturn) {
    // The main run pauses at statement 1 for 2000 ms. Handler H starts at statement 4 and pauses
    // at statement 6; command 6 at statement 3 then jumps the main run to Ende.
    EXPECT_FALSE(Run({"40\tstart", "31\tP'2'", "40\tmain weiter", "6\tEnde", "19\tH", "40\th1", "31\tP'1'",
                      "40\th2", "45", "19\tEnde"}));
    EXPECT_EQ(rt.wait.statement, 1);

    RaiseEvent(rt, "H", EventKind::Queued);  // an event while the main run waits
    EXPECT_EQ(Printed(), (Texts{"start", "h1"}));
    EXPECT_EQ(rt.wait.statement, 6);
    EXPECT_EQ(host.waitTimerMs, 1000);
    // While the handler pauses, the stack holds 0. Its return therefore continues at statement 1
    // and executes the main pause again, which restarts the full 2000 ms.
    EXPECT_EQ(rt.callStack, (std::vector<int16_t>{0}));  // the interrupted statement minus 1
    EXPECT_FALSE(rt.handlerActive);
    EXPECT_FALSE(rt.runState.inHandlerRun);
    EXPECT_EQ(rt.values.currentStatement, 1);

    EXPECT_FALSE(Tick());  // the handler goes on; its return executes the main wait again
    EXPECT_EQ(Printed(), (Texts{"start", "h1", "h2"}));
    EXPECT_TRUE(rt.callStack.empty());
    EXPECT_EQ(rt.wait.statement, 1);
    EXPECT_EQ(host.waitTimerMs, 2000);

    // The main pause ends, "main weiter" prints, and the jump to Ende finishes the program.
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Printed(), (Texts{"start", "h1", "h2", "main weiter"}));
}

// Command 2 stands in for a window message handled while the main run is still busy: it raises
// the event "H" before the main run reaches its endless wait.
Flow RaiseH(CommandContext& ctx) {
    RaiseEvent(ctx.rt, "H", EventKind::Immediate);
    return Flow::Next;
}

TEST_F(WaitTest, AnEndlessWaitReachedWhileAHandlerPausesLeavesThatPauseToResumeIt) {
    rt.commands.Register(2, &RaiseH);
    // Statement 1 raises H, whose handler prints h1 and pauses at statement 5 before E at
    // statement 2 is reached.
    EXPECT_FALSE(Run({"19\tStart", "2\tKlick", "31\tE", "19\tH", "40\th1", "31\tP'1'", "40\th2", "45"}));
    EXPECT_EQ(Printed(), (Texts{"h1"}));
    EXPECT_EQ(rt.wait.statement, 5);  // the endless wait took nothing over

    // Returning from the handler resumes at statement 1, which raises H again, so h1 prints a
    // second time.
    EXPECT_FALSE(Tick());  // the handler's pause ends; its return goes back to the busy statement
    EXPECT_EQ(Printed(), (Texts{"h1", "h2", "h1"}));  // which raised the event once more
}

class IntervalTest : public WaitTest {
protected:
    // The script sets n to 0, requests the interval jump and waits endlessly; the label
    // counts n up and prints it.
    bool RunWithJump(const std::string& statement) {
        // Statements: 0 sets n, 1 is the jump under test, 2 waits endlessly, 3 to 6 are label
        // Tick, and 7 is Ende.
        return Run({"22\tn=0", statement, "31\tE", "19\tTick", "22\tn=[n]+1|C", "40\ttick [n]", "45", "19\tEnde"});
    }
};

TEST_F(IntervalTest, JumpWithoutSRunsItsLabelOnce) {
    EXPECT_FALSE(RunWithJump("6\tTick|[n]<5|I"));
    // Command 6 checks at once with n = 0, so the label runs once. Without S no timer is started,
    // and a later tick does nothing.
    EXPECT_EQ(Printed(), (Texts{"tick 1"}));  // the check at once of command 6
    EXPECT_EQ(host.intervalTimerMs, 0);
    EXPECT_FALSE(rt.interval.on);
    EXPECT_FALSE(Interval());
    EXPECT_EQ(Printed(), (Texts{"tick 1"}));
}

TEST_F(IntervalTest, JumpWithSRepeatsWhileItsConditionHolds) {
    EXPECT_FALSE(RunWithJump("6\tTick|[n]<3|IS"));
    EXPECT_EQ(host.intervalTimerMs, 1000);
    // The label already ran once at the jump with n = 0. The ticks see n = 1 and 2, which run the
    // label, then n = 3 twice, which does not. The timer stays on after the condition fails.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Interval());
    EXPECT_EQ(Printed(), (Texts{"tick 1", "tick 2", "tick 3"}));  // the condition sees n each time
    EXPECT_EQ(host.intervalTimerMs, 1000);
    EXPECT_TRUE(rt.interval.on);
    EXPECT_TRUE(rt.callStack.empty());
}

TEST_F(IntervalTest, CallRequestsTheJumpWithoutCheckingAtOnce) {
    EXPECT_FALSE(RunWithJump("44\tTick|1|IV'2,5'"));
    EXPECT_TRUE(Printed().empty());
    // Command 44 only requests the jump; V'2,5' sets the interval to 2,5 seconds.
    EXPECT_EQ(host.intervalTimerMs, 2500);
    EXPECT_FALSE(Interval());
    EXPECT_EQ(Printed(), (Texts{"tick 1"}));
    EXPECT_EQ(host.intervalTimerMs, 0);
}

TEST_F(IntervalTest, IntervalLengths) {
    struct Case {
        const char* statement;
        int timerMs;
    };
    const Case cases[] = {
        {"44\tTick|1|I", 1000},
        {"44\tTick|1|IV'0,2'", 200},
        {"44\tTick|1|IV'100'", 65535},  // cut to the longest interval the timer takes
        {"44\tTick|1|IV'0'", 0},        // no ticks
        {"44\tTick|1|IV'-3'", 0},
    };
    for (const Case& c : cases) {
        // The timer starts at a nonzero value, so the 0 cases show that a length of 0 or below
        // actively stops it. Each case keeps the statement text after "44\t" in rt.interval.text.
        host.intervalTimerMs = 12345;
        RunWithJump(c.statement);
        EXPECT_EQ(host.intervalTimerMs, c.timerMs) << c.statement;
        EXPECT_EQ(rt.interval.text, std::string(c.statement).substr(3)) << c.statement;
    }
}

TEST_F(IntervalTest, TickIsDroppedWhileAHandlerRuns) {
    EXPECT_FALSE(RunWithJump("44\tTick|1|IS"));
    rt.handlerActive = true;
    // A tick that arrives while a handler runs is dropped, not saved: the next tick prints the
    // label only once.
    EXPECT_FALSE(Interval());
    EXPECT_TRUE(Printed().empty());
    rt.handlerActive = false;
    EXPECT_FALSE(Interval());
    EXPECT_EQ(Printed(), (Texts{"tick 1"}));
}

} // namespace
} // namespace nudge::test
