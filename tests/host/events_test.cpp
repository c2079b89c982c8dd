#include <gtest/gtest.h>

#include "core/end_program.h"
#include "core/events.h"
#include "core/labels.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

// Command 2 in these scripts raises the events named in its text (separated by ","), the way a
// window message arriving during a handler would.
std::string g_kind = "queued";
Flow RaiseNamed(CommandContext& ctx) {
    std::string names = ctx.text;
    const EventKind kind = g_kind == "queued"      ? EventKind::Queued
                           : g_kind == "immediate" ? EventKind::Immediate
                                                   : EventKind::Droppable;
    size_t at = 0;
    while (at <= names.size()) {
        size_t comma = names.find(',', at);
        if (comma == std::string::npos) comma = names.size();
        RaiseEvent(ctx.rt, names.substr(at, comma - at), kind);
        at = comma + 1;
    }
    return Flow::Next;
}

// Command 31 stands in for a wait inside a handler: it leaves the call stack as a waiting
// handler does (the statement to continue with, minus 1, and the marker -1) and suspends.
Flow SuspendLikeAWait(CommandContext& ctx) {
    PushCall(ctx.rt, ctx.frame.current);
    PushCall(ctx.rt, -1);
    ctx.rt.runState.inHandlerRun = false;
    return Flow::Suspend;
}

class EventsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        g_kind = "queued";
        rt.commands.Register(2, &RaiseNamed);
        rt.commands.Register(31, &SuspendLikeAWait);
        rt.statements = Statements({"19\tStart", "40\tmain", "19\tH", "2\tA,B,C", "40\tH", "45", "19\tA", "40\tA",
                                    "45", "19\tB", "40\tB", "45", "19\tC", "40\tC", "45", "19\tW", "40\tW1", "31",
                                    "40\tW2", "45", "19\tEnde"});
    }
};

TEST_F(EventsTest, QueuedEventsRunNewestFirstAfterTheHandler) {
    RaiseEvent(rt, "H", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"H", "C", "B", "A"}));
    EXPECT_TRUE(rt.eventQueue.empty());
    EXPECT_FALSE(rt.handlerActive);
    EXPECT_TRUE(rt.callStack.empty());
}

TEST_F(EventsTest, ImmediateAndDroppableEventsDuringAHandler) {
    g_kind = "immediate";
    RaiseEvent(rt, "H", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"A", "B", "C", "H"}));  // nested at once, in the order raised

    Printed().clear();
    g_kind = "droppable";
    RaiseEvent(rt, "H", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"H"}));
}

TEST_F(EventsTest, NamesQueuedDuringAnImmediateHandlerWaitForTheNextQueuedEvent) {
    RaiseEvent(rt, "H", EventKind::Immediate);
    // An immediate handler that raises events while it runs: they queue, and nothing drains them.
    EXPECT_EQ(Printed(), (Texts{"H"}));
    EXPECT_EQ(rt.eventQueue, (Texts{"A", "B", "C"}));
    Printed().clear();
    RaiseEvent(rt, "A", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"A", "C", "B", "A"}));
}

TEST_F(EventsTest, AMissingLabelEndsTheDraining) {
    rt.eventQueue = {"A", "Fehlt", "C"};
    RaiseEvent(rt, "B", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"B", "C"}));
    EXPECT_EQ(rt.eventQueue, (Texts{"A"}));
    Printed().clear();
    RaiseEvent(rt, "Fehlt", EventKind::Queued);
    EXPECT_TRUE(Printed().empty());
}

TEST_F(EventsTest, GatesBlockEveryEvent) {
    rt.values.elementUpdate = true;
    RaiseEvent(rt, "A", EventKind::Immediate);
    rt.values.elementUpdate = false;
    rt.values.eventsEnabled = false;
    RaiseEvent(rt, "A", EventKind::Immediate);
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(rt.eventQueue.empty());
}

TEST_F(EventsTest, QueueOverflowIsReported) {
    rt.handlerActive = true;
    for (int i = 0; i < 300; ++i) RaiseEvent(rt, "A", EventKind::Queued);
    EXPECT_EQ(rt.eventQueue.size(), kMaxQueuedEvents);
    EXPECT_TRUE(rt.values.abort);
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(host.shown[0].text, "Stapel-\xDC" "berlauf!");
    EXPECT_EQ(host.shown[0].caption, "Fehler!");
}

TEST_F(EventsTest, AWaitingHandlerLeavesTheInterruptedStatementAlone) {
    rt.values.currentStatement = 1;
    RaiseEvent(rt, "W", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"W1"}));
    EXPECT_EQ(rt.values.currentStatement, 1);
    // The statement to continue with stays on the stack for the resumed run.
    ASSERT_EQ(rt.callStack.size(), 2u);
    EXPECT_EQ(rt.callStack[1], 17);
}

TEST_F(EventsTest, DeferredRequestsReplaceEachOther) {
    PostDeferred(rt, std::string("A"));
    PostDeferred(rt, std::string("B"));
    EXPECT_EQ(host.deferredArms, 2);
    RunDeferred(rt);
    EXPECT_EQ(Printed(), (Texts{"B"}));
    RunDeferred(rt);  // nothing pending any more
    EXPECT_EQ(Printed(), (Texts{"B"}));

    // A statement number starts a fresh run there, which resets the run-wide values.
    rt.values.lastAnswer = 2;
    PostDeferred(rt, 20);
    EXPECT_THROW(RunDeferred(rt), ProgramEnded);
    EXPECT_EQ(rt.values.lastAnswer, 6);
}

TEST_F(EventsTest, ProgramEndAnnouncesItselfOnlyWhenAsked) {
    rt.statements = Statements({"40\tlos", "19\tProgramm_Abbruch", "40\tAbbruch", "45"});
    host.files.Put("C:\\TEMP\\TMP1.WAV", "x");
    host.files.Put("C:\\TEMP\\TMP2.tmp", "y");
    rt.extractedFiles = {"", "C:\\TEMP\\TMP1.WAV"};
    rt.tempDateiFile = "C:\\TEMP\\TMP2.tmp";
    bool soundStopped = false;
    rt.endHooks.stopSound = [&] { soundStopped = true; };
    EXPECT_THROW(EndProgram(rt, 1), ProgramEnded);
    EXPECT_EQ(Printed(), (Texts{"Abbruch"}));
    EXPECT_TRUE(soundStopped);
    EXPECT_EQ(host.timerStops, 1);
    EXPECT_TRUE(host.files.Files().empty());
    EXPECT_FALSE(rt.values.eventsEnabled);

    // The last statement ends the program without the announcement.
    Printed().clear();
    rt.endingProgram = false;
    EXPECT_TRUE(Run({"40\tlos", "6\tEnde", "19\tProgramm_Abbruch", "40\tAbbruch", "45", "19\tEnde"}));
    EXPECT_EQ(Printed(), (Texts{"los"}));
}

} // namespace
} // namespace nudge::test
