// Runaway values: a statement that would make a value longer than the run's longest value fails
// like any failing step (error state "Nicht genügend Speicher"), its variable keeps its value,
// and the script goes on. Long texts below the bound are handled completely and in one pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/limits.h"
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

class ValueBoundsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        rt.maxValueLength = 1000;
    }
};

TEST_F(ValueBoundsTest, GrowingValuesStopAtTheBoundAndTheScriptGoesOn) {
    struct Case {
        const char* what;
        std::string grow;  // doubles s (or more) each time it runs
    };
    const Case cases[] = {
        {"references", "22\ts=[s][s]"},
        {"append option", "22\ts=[s]|A"},
        {"expanded parameter text", "7\ts=[s][s]"},
        {"search and replace", "7\ts=[s]|D'x'E'xxxxxxxxxx'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printed().clear();
        std::vector<std::string> lines = {"22\ts=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
        for (int k = 0; k < 12; ++k) lines.push_back(c.grow);
        lines.push_back("40\tweiter");
        Run(lines);
        const std::string s = GetVariable(rt, "s");
        EXPECT_LE(s.size(), rt.maxValueLength);
        EXPECT_GT(s.size(), rt.maxValueLength / 10);  // it did grow until the bound stopped it
        EXPECT_EQ(Printed(), std::vector<std::string>{"weiter"});

        // The failing statement leaves the error state set and the value as it was.
        const std::string before = s;
        Run({c.grow});
        EXPECT_TRUE(rt.errorPending);
        EXPECT_EQ(rt.errorText, kOutOfMemoryText);
        EXPECT_EQ(GetVariable(rt, "s"), before);
    }
}

TEST_F(ValueBoundsTest, TheLastFieldOfALongTextIsFoundInOnePass) {
    rt.maxValueLength = kMaxValueLength;
    // 5 MB of short fields: a scan that copied the rest of the text for every field skipped
    // would need terabytes of copying here.
    std::string text;
    for (int k = 0; k < 700000; ++k) text += "feld" + std::to_string(k % 10) + ";";
    text += "letztes";
    SetVariable(rt, "t", text);
    Run({"7\tx=[t]|T';'UN'700001'", "7\ty=[t]|T';'UN'700002'", "7\tz=[t]|T';'UN'699999'"});
    EXPECT_EQ(GetVariable(rt, "x"), "letztes");
    EXPECT_EQ(GetVariable(rt, "y"), "");
    EXPECT_EQ(GetVariable(rt, "z"), "feld8");
}

} // namespace
} // namespace nudge::test
