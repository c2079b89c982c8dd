/*
 * Runs short scripts through the ScriptTest fixture and checks what they print and which messages
 * they show, covering jumps, labels, loops, if/else blocks, subroutines and the error-message
 * switch. Each script line is a command number, a tab and its parameters. Run executes the lines,
 * Printed collects the output and host.shown records each message box. Some tests call
 * TestJumpCondition or ExecuteStatements directly on rt after loading rt.statements themselves.
 * The table-driven tests reset the printed lines, messages and variables before each case because
 * the fixture keeps them across runs.
 */
#include <gtest/gtest.h>

#include "commands/jump_condition.h"
#include "core/labels.h"
#include "core/variable_table.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Adds nothing to ScriptTest; the tests below use its rt, host, Run, Printed and Statements
// members.
class ControlFlowTest : public ScriptTest {};

TEST_F(ControlFlowTest, ScriptsRunTheirBranchesAndLoops) {
    // One script paired with the lines it must print; SCOPED_TRACE shows the description when a
    // case fails.
    struct Case {
        const char* what;
        Lines script;
        Texts printed;
    };
    // In the first case the condition '0' has no '|', which JumpConditionOptions also scores as
    // true, so the jump skips 'nicht'. A trailing '|' makes '0' a false test, so both lines print.
    // In the loop cases a start past the end still runs the body once, and a W step of -1 counts
    // down 3, 2, 1.
    const Case cases[] = {
        {"jump with a one-character condition", {"6\tEnde|0", "40\tnicht", "19\tEnde", "40\tda"}, {"da"}},
        {"jump with a false condition", {"6\tEnde|0|", "40\tnicht", "19\tEnde", "40\tda"}, {"nicht", "da"}},
        {"labels ignore case, spaces count", {"6\tende ", "19\tENDE", "40\tfalsch", "19\tEnde ", "40\trichtig"},
         {"richtig"}},
        {"the first of two labels counts", {"6\tM", "19\tM", "40\teins", "6\tX", "19\tM", "40\tzwei", "19\tX"},
         {"eins"}},
        {"a disabled label is not found", {"6\tM|1=1", "-- 19\tM", "40\tweg", "19\tM", "40\tda"}, {"da"}},
        {"counting loop 1 to 3", {"33\t|Z'I'S'1'E'3'", "40\t[I]", "34", "40\tdanach [I]"},
         {"1", "2", "3", "danach 4"}},
        {"a loop past its end runs once", {"33\t|Z'I'S'5'E'3'", "40\t[I]", "34"}, {"5"}},
        {"counting down with a step", {"33\t|Z'I'S'3'E'1'W'-1'", "40\t[I]", "34"}, {"3", "2", "1"}},
        {"while and until conditions",
         {"22\tn=0", "33\t[n]<2", "22\tn=[n]+1|C", "40\tw[n]", "34", "33", "22\tn=[n]+1|C", "40\tu[n]", "34\t[n]>=4"},
         {"w1", "w2", "u3", "u4"}},
        {"if true runs the first branch", {"29\t1=1", "40\ta", "17", "40\tb", "18", "40\tc"}, {"a", "c"}},
        {"if false runs the plain else", {"29\t1=2", "40\ta", "17", "40\tb", "18", "40\tc"}, {"b", "c"}},
        {"else-if chain", {"29\t1=2", "40\ta", "17\t2=2", "40\tb", "17", "40\tc", "18"}, {"b"}},
        {"nested blocks are skipped whole",
         {"29\t1=2", "29\t1=1", "40\tinnen", "18", "17", "40\taussen", "18"}, {"aussen"}},
        {"a false block without its end ends the run", {"29\t1=2", "40\ta", "17\t1=2", "40\tb"}, {}},
        {"subroutine and return", {"44\tSub", "40\tzurueck", "6\tEnde", "19\tSub", "40\tin Sub", "45", "19\tEnde"},
         {"in Sub", "zurueck"}},
        {"condition command: B false ends the walk", {"5\tB'0'M'nie'", "40\tweiter"}, {"weiter"}},
        {"condition command S leaves the loop",
         {"33\t|Z'I'S'1'E'9'", "40\t[I]", "5\tB'[I]=2'S", "34", "40\traus"}, {"1", "2", "raus"}},
        {"condition command L leaves the block", {"29\t1=1", "40\ta", "5\tL", "40\tb", "18", "40\tc"}, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Output, variables and messages persist in the fixture across Run calls, so each case
        // starts from empty ones; otherwise a loop counter or an earlier message would leak into
        // the next case.
        Printed().clear();
        rt.variables.Clear();
        host.shown.clear();
        EXPECT_TRUE(Run(c.script));
        EXPECT_EQ(Printed(), c.printed);
        // The streamed text is only evaluated when the expectation fails, which means shown is not
        // empty, so index 0 exists at that point.
        EXPECT_TRUE(host.shown.empty()) << host.shown[0].text;
    }
}

// The target of each case cannot be resolved; the expected text, caption and stop icon pin down
// the exact message.
TEST_F(ControlFlowTest, MissingTargetsAreReported) {
    struct Case {
        Lines script;
        std::string text;
        std::string caption;
    };
    const Case cases[] = {
        {{"6\tNirgends", "40\tnie"}, "Sprungmarke\r\nNirgends\r\nMarke nicht gefunden!", "Ung\xFCltiges Sprungziel!"},
        {{"44\tNirgends", "40\tnie"}, "Unterprogramm\r\nNirgends\r\nMarke nicht gefunden!", "Ung\xFCltiges Sprungziel!"},
        {{"45", "40\tnie"}, "'Zur\xFC" "ck' ohne Aufruf!", "Aufruf fehlt!"},
    };
    for (const Case& c : cases) {
        host.shown.clear();
        Printed().clear();
        EXPECT_TRUE(Run(c.script));  // the run stops, which ends the program
        EXPECT_TRUE(Printed().empty());
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].text, c.text);
        EXPECT_EQ(host.shown[0].caption, c.caption);
        EXPECT_EQ(host.shown[0].style, mb::kIconStop);
    }
}

TEST_F(ControlFlowTest, DeepRecursionOverflowsTheCallStackCleanly) {
    // The label is followed by a call to itself, so calls nest until the stack holds kMaxCalls
    // entries. The overflow message then ends the run before anything is printed.
    EXPECT_TRUE(Run({"19\tSub", "44\tSub", "40\tnie"}));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Stapel-\xDC" "berlauf!");
    EXPECT_EQ(host.shown[0].caption, "Fehler!");
    EXPECT_EQ(rt.callStack.size(), kMaxCalls);
    EXPECT_TRUE(Printed().empty());
}

TEST_F(ControlFlowTest, QuestionConditions) {
    struct Case {
        // The value the host returns to the Yes/No/Cancel question; options are the characters
        // after the last '|'.
        int answer;
        const char* options;
        Texts printed;
        bool aborted;
    };
    const Case cases[] = {
        {mb::kAnswerYes, "J", {"ja"}, false},
        {mb::kAnswerNo, "J", {"weiter"}, false},
        {mb::kAnswerNo, "N", {"ja"}, false},
        {mb::kAnswerCancel, "J", {}, true},
    };
    for (const Case& c : cases) {
        Printed().clear();
        host.shown.clear();
        host.answers = {c.answer};
        // Trace: with Yes and J the jump reaches Ja and prints 'ja'. With No and J it falls
        // through to 'weiter' and then jumps past Ja. With No and N it jumps. Cancel ends the run
        // with nothing printed.
        Run({std::string("6\tJa|Weiter?|x|") + c.options, "40\tweiter", "6\tEnde", "19\tJa", "40\tja", "19\tEnde"});
        EXPECT_EQ(Printed(), c.printed) << c.options << c.answer;
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].text, "Weiter?");  // up to the first "|" of the condition
        EXPECT_EQ(host.shown[0].caption, "Frage:");
        EXPECT_EQ(host.shown[0].style, mb::kYesNoCancel | mb::kIconQuestion);
        EXPECT_EQ(rt.values.lastAnswer, c.answer);
    }
    // An empty question tests the last answer without asking again.
    host.shown.clear();
    Printed().clear();
    // lastAnswer is set by hand so that the empty questions '|J' and '|N' have an answer to test.
    rt.values.lastAnswer = mb::kAnswerYes;
    rt.statements = Statements({"19\tJa"});
    EXPECT_EQ(TestJumpCondition(rt, "|J"), kConditionTrue);
    EXPECT_EQ(TestJumpCondition(rt, "|N"), kConditionFalse);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(ControlFlowTest, JumpConditionOptions) {
    // DA.TXT exists and FEHLT.TXT does not, so the E option yields true for the first and false
    // for the second.
    host.files.Put("C:\\DA.TXT", "x");
    rt.statements = Statements({"19\tx"});
    struct Case {
        std::string text;
        int16_t want;
    };
    // A leading quote compares the sides as text ignoring case, so Otto equals otto but not Anna.
    const Case cases[] = {
        {"", kConditionTrue},  {"0", kConditionTrue},   {"0|", kConditionFalse}, {"1|", kConditionTrue},
        {"0|F", kConditionTrue}, {"C:\\DA.TXT|E", kConditionTrue}, {"C:\\FEHLT.TXT|E", kConditionFalse},
        {"|T", kConditionTrue}, {"x|T", kConditionFalse}, {"\"Otto=otto|", kConditionTrue},
        {"\"Otto=Anna|", kConditionFalse}, {"3>2|", kConditionTrue},
    };
    for (const Case& c : cases) EXPECT_EQ(TestJumpCondition(rt, c.text), c.want) << c.text;

    EXPECT_EQ(TestJumpCondition(rt, "x|I"), kIntervalRequest);
    EXPECT_EQ(rt.interval.milliseconds, 1000);
    EXPECT_EQ(TestJumpCondition(rt, "x|IV'2,5'"), kIntervalRequest);
    EXPECT_EQ(rt.interval.milliseconds, 2500);
}

TEST_F(ControlFlowTest, SubroutinesInsideHandlersCountTheirCallsInTheMode) {
    // In handler mode the 45 right after 'nach Sub' ends the handler instead of reporting a return
    // without a call, so 'nie' is never reached.
    rt.statements = Statements({"19\tHandler", "44\tSub", "40\tnach Sub", "45", "19\tSub", "40\tin Sub", "45",
                                "40\tnie"});
    // mode is passed as a variable and checked after the run: the call and its return must leave
    // it at kHandler with the call stack empty.
    int16_t mode = run_mode::kHandler;
    ExecuteStatements(rt, 0, mode);
    EXPECT_EQ(Printed(), (Texts{"in Sub", "nach Sub"}));
    EXPECT_EQ(mode, run_mode::kHandler);
    EXPECT_TRUE(rt.callStack.empty());
}

TEST_F(ControlFlowTest, ErrorMessageSwitch) {
    // Only the exact text Ja turns error messages on; lowercase ja, Nein and empty text all leave
    // them off.
    const std::pair<const char*, bool> cases[] = {{"Ja", true}, {"ja", false}, {"Nein", false}, {"", false}};
    for (const auto& [text, on] : cases) {
        Run({std::string("25\t") + text, "19\tx"});
        EXPECT_EQ(rt.values.errorMessages, on) << text;
    }
}

TEST_F(ControlFlowTest, HugeLabelNamesAndDeepNestingStayBounded) {
    // A label of 30000 characters must still be found by the jump.
    const std::string longName(30000, 'L');
    EXPECT_TRUE(Run({"6\t" + longName, "40\tnie", "19\t" + longName, "40\tda"}));
    EXPECT_EQ(Printed(), (Texts{"da"}));

    Lines nested;
    // 3000 false ifs nest inside each other, each closed by its own 18. They must be skipped as
    // one block so that only 'da' prints.
    for (int i = 0; i < 3000; ++i) nested.push_back("29\t1=2");
    nested.push_back("40\tnie");
    for (int i = 0; i < 3000; ++i) nested.push_back("18");
    nested.push_back("40\tda");
    Printed().clear();
    EXPECT_TRUE(Run(nested));
    EXPECT_EQ(Printed(), (Texts{"da"}));
}

} // namespace
} // namespace nudge::test
