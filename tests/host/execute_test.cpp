#include <gtest/gtest.h>

#include <vector>

#include "core/execute.h"
#include "core/text.h"
#include "fake_host.h"
#include "start/interpreter.h"

namespace nudge::test {
namespace {

// What the test handlers saw; handlers are plain functions, so they report here.
struct Seen {
    int number;
    CommandCode code;
    std::string text;
};
std::vector<Seen> g_seen;
FakeHost* g_host = nullptr;

Flow Record(CommandContext& ctx) {
    g_seen.push_back({ctx.frame.current, ctx.code, ctx.text});
    return Flow::Next;
}
Flow Throw(CommandContext& ctx) {
    Record(ctx);
    throw ScriptError{"kaputt"};
}
Flow ThrowStd(CommandContext& ctx) {
    Record(ctx);
    throw std::runtime_error("kaputt");
}
Flow Stop(CommandContext& ctx) {
    Record(ctx);
    return Flow::Stop;
}
Flow Suspend(CommandContext& ctx) {
    Record(ctx);
    return Flow::Suspend;
}
Flow Abort(CommandContext& ctx) {
    Record(ctx);
    ctx.rt.values.abort = true;
    return Flow::Next;
}
// Jumps to the statement number written as its text, the way jump commands move the loop.
Flow Jump(CommandContext& ctx) {
    Record(ctx);
    ctx.frame.current = std::stoi(ctx.text) - 1;
    return Flow::Next;
}
// Repeats itself until it has run three times.
Flow RepeatThrice(CommandContext& ctx) {
    Record(ctx);
    int runs = 0;
    for (const Seen& s : g_seen) runs += s.code == ctx.code;
    return runs < 3 ? Flow::Repeat : Flow::Next;
}
// Lets 4 ms pass, as a statement that does real work would.
Flow Busy(CommandContext& ctx) {
    Record(ctx);
    g_host->ticks += 4;
    return Flow::Next;
}
// Removes every statement behind itself, as a finished function call of another script does.
Flow Shrink(CommandContext& ctx) {
    Record(ctx);
    ctx.rt.statements.resize(static_cast<size_t>(ctx.frame.current) + 1);
    return Flow::Next;
}
Flow Grow(CommandContext& ctx) {
    Record(ctx);
    ctx.rt.statements.push_back({2, "neu", 0});
    return Flow::Next;
}

class ExecuteTest : public ::testing::Test {
protected:
    FakeHost host;
    Interpreter rt{host};

    void SetUp() override {
        g_seen.clear();
        g_host = &host;
        for (CommandCode c = 2; c <= CommandTable::kHighestCode; ++c) rt.commands.Register(c, &Record);
    }

    void Table(std::vector<Statement> statements) { rt.statements = std::move(statements); }

    // Runs and reports whether the program ended.
    bool Run(int start, int16_t mode) {
        try {
            ExecuteStatements(rt, start, mode);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (const Seen& s : g_seen) out.push_back(s.number);
        return out;
    }
};

TEST_F(ExecuteTest, EmptyTableReturnsAtOnce) {
    EXPECT_FALSE(Run(0, run_mode::kFresh));
    EXPECT_EQ(host.hiddenFormLoads, 0);
}

TEST_F(ExecuteTest, FreshRunWalksTheTableAndEndsTheProgram) {
    const std::string pilcrow(1, kPilcrow);
    Table({{3, "a" + pilcrow + "b", 0},
           {1, "Kommentar", 0},
           {22, "x=1" + pilcrow + "2", 0},
           {6, "Sprung", Statement::kDisabled},
           {19, "Marke", 0},
           {0, "", 0},
           {77, "unbekannt", 0}});
    host.files.Put("C:\\TEMP\\EINGEBETTET.WAV", "x");
    rt.extractedFiles = {"", "C:\\TEMP\\EINGEBETTET.WAV"};

    EXPECT_TRUE(Run(0, run_mode::kFresh));
    // Comments and disabled statements never reach a handler; "¶" becomes CR LF except for
    // code 22, which gets the raw text; unknown codes are dispatched and do nothing.
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].text, "a\r\nb");
    EXPECT_EQ(g_seen[1].text, "x=1" + pilcrow + "2");
    EXPECT_EQ(g_seen[2].code, 19);
    EXPECT_EQ(host.hiddenFormLoads, 1);
    EXPECT_EQ(rt.values.currentStatement, 6);
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\EINGEBETTET.WAV"));  // program end removes extracted files
}

TEST_F(ExecuteTest, AFailingHandlerNeverStopsTheLoop) {
    rt.commands.Register(5, &Throw);
    rt.commands.Register(6, &ThrowStd);
    Table({{5, "", 0}, {3, "", 0}, {6, "", 0}, {3, "", 0}});
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ExecuteTest, FileDialogsStopTheRunWhenTheyReturnWithAnError) {
    for (CommandCode code : {24, 49}) {
        g_seen.clear();
        rt.commands.Register(code, &Throw);
        Table({{3, "", 0}, {code, "", 0}, {3, "", 0}});
        EXPECT_TRUE(Run(0, run_mode::kFresh));
        EXPECT_EQ(Numbers(), (std::vector<int>{0, 1})) << code;
    }
}

TEST_F(ExecuteTest, HowARunStopsDependsOnItsMode) {
    rt.commands.Register(5, &Stop);
    Table({{3, "", 0}, {5, "", 0}, {3, "", 0}});

    // A handler run returns to its caller and clears its flag.
    int16_t mode = run_mode::kHandler;
    EXPECT_FALSE(Run(0, mode));
    EXPECT_FALSE(rt.runState.inHandlerRun);
    // So does a macro run, also several calls deep.
    EXPECT_FALSE(Run(0, -5));
    // A fresh or resumed run ends the program, after unloading the windows.
    EXPECT_TRUE(Run(0, run_mode::kResumed));
    EXPECT_EQ(host.statusUnloads, 1);
    EXPECT_GE(host.dialogUnloads, 1);
}

TEST_F(ExecuteTest, HandlerRunSetsItsFlagWhileRunning) {
    rt.commands.Register(5, &Suspend);
    Table({{5, "", 0}, {3, "", 0}});
    EXPECT_FALSE(Run(0, run_mode::kHandler));
    EXPECT_TRUE(rt.runState.inHandlerRun);  // a suspended handler run clears it itself when it waits
    EXPECT_EQ(Numbers(), (std::vector<int>{0}));
}

TEST_F(ExecuteTest, AbortFlagStopsTheRunAfterTheCurrentStatement) {
    rt.commands.Register(5, &Abort);
    Table({{3, "", 0}, {5, "", 0}, {3, "", 0}});
    EXPECT_FALSE(Run(0, run_mode::kHandler));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
    // The flag stays set, so a busy main run stops too after its statement.
    g_seen.clear();
    EXPECT_TRUE(Run(0, run_mode::kResumed));
    EXPECT_EQ(Numbers(), (std::vector<int>{0}));
}

TEST_F(ExecuteTest, FreshRunResetsTheRunWideValuesOtherRunsKeepThem) {
    Table({{3, "", 0}});
    rt.values.abort = true;
    rt.values.lastAnswer = 2;
    rt.callStack = {4, 5};
    rt.runState.loopReentry = true;
    // The flag is tested after each statement, so a handler run still executes one.
    EXPECT_FALSE(Run(0, run_mode::kHandler));
    EXPECT_EQ(rt.values.lastAnswer, 2);
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(rt.values.lastAnswer, 6);
    EXPECT_TRUE(rt.callStack.empty());
    EXPECT_FALSE(rt.runState.loopReentry);
    EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(ExecuteTest, HandlersMoveTheLoopAndRepeatStatements) {
    rt.commands.Register(6, &Jump);
    rt.commands.Register(4, &RepeatThrice);
    Table({{6, "3", 0}, {3, "", 0}, {3, "", 0}, {4, "", 0}, {3, "", 0}});
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 3, 3, 3, 4}));
}

TEST_F(ExecuteTest, SuspendReturnsWithoutEndingTheProgram) {
    rt.commands.Register(31, &Suspend);
    Table({{3, "", 0}, {31, "E", 0}, {3, "", 0}});
    EXPECT_FALSE(Run(0, run_mode::kFresh));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(rt.values.currentStatement, 1);
}

TEST_F(ExecuteTest, TheTableMayChangeUnderTheLoop) {
    rt.commands.Register(5, &Shrink);
    Table({{3, "", 0}, {5, "", 0}, {3, "", 0}, {3, "", 0}});
    EXPECT_TRUE(Run(0, run_mode::kFresh));  // the shrunken table's last statement ends it
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));

    g_seen.clear();
    rt.commands.Register(5, &Grow);
    Table({{5, "", 0}, {3, "", 0}});
    // A grown table is walked up to the count at entry, as the frame's last statement says.
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
}

TEST_F(ExecuteTest, PendingMessagesRunByElapsedTimeNotPerStatement) {
    // 1000 instant statements: the clock does not move, so the queue is never looked at.
    Table(std::vector<Statement>(1000, Statement{3, "", 0}));
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(host.pumps, 0);

    // Statements that take 4 ms each: messages run about every 10 ms, i.e. every third one.
    rt.commands.Register(3, &Busy);
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(g_seen.size(), 2000u);
    EXPECT_GE(host.pumps, 1000 / 3 - 1);
    EXPECT_LE(host.pumps, 1000 / 3 + 1);
}

TEST_F(ExecuteTest, TraceRecordsWhatHandlersReceived) {
    host.files.Put("C:\\TRACE.TXT", "");
    ASSERT_TRUE(rt.trace.Open(host.files, "C:\\TRACE.TXT"));
    Table({{3, "Zeile1\r\nC:\\Pfad\tx", 0}, {1, "Kommentar", 0}, {19, "Ende", 0}});
    EXPECT_TRUE(Run(0, run_mode::kFresh));
    EXPECT_EQ(host.files.Bytes("C:\\TRACE.TXT"),
              "0\t3\tZeile1\\r\\nC:\\\\Pfad\\tx\r\n"
              "2\t19\tEnde\r\n");
}

} // namespace
} // namespace nudge::test
