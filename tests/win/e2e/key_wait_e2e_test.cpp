// nudge.exe under Wine: a wait for a key, released by a key press the robot sends.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

TEST(KeyWaitE2E, EscapeEndsTheWait) {
    ScratchDir dir;
    dir.Write("taste.ngs", ScriptText("19\tvor\n31\tQK'27'\n19\tnach Taste\n"));
    NudgeProcess nudge(dir, "taste.ngs");
    // The wait is reached once "vor" is in the trace; until a key comes the program keeps waiting.
    for (int i = 0; i < 200 && nudge.Trace().empty(); ++i) ::Sleep(50);
    ASSERT_FALSE(nudge.Trace().empty());
    EXPECT_FALSE(nudge.Wait(500));
    ASSERT_TRUE(robot::SendKey(VK_ESCAPE));
    ASSERT_TRUE(nudge.Wait(20000));
    const auto trace = nudge.Trace();
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace.back().text, "nach Taste");
}

} // namespace
} // namespace nudge::e2e
