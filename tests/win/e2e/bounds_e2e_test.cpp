// nudge.exe under Wine on scripts that push the interpreter's bounds: texts of megabytes, a value
// that doubles until the longest value stops it, and scripts saved in another encoding.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 60000;

TEST(BoundsE2E, MegabyteTextsExpandAndSplitCompletely) {
    ScratchDir dir;
    // t doubles 20 times: 2^20 fields "feld;" (5 MB). Its last field, and a statement of 100000
    // references (300 000 characters of text), are handled in full.
    std::string script = "22\ti=1\n22\tt=feld;\n";
    for (int k = 0; k < 20; ++k) script += "22\tt=[t][t]\n";
    script += "22\tt=[t]Ende\n";
    script += "7\tletztes=[t]|T';'UN'1048577'\n";
    script += "7\tvorletztes=[t]|T';'UN'1048576'\n";
    script += "19\t[letztes]/[vorletztes]\n";
    script += "19\t";
    for (int k = 0; k < 100000; ++k) script += "[i]";
    script += "\n";
    dir.Write("lang.ngs", ScriptText(script));
    NudgeProcess nudge(dir, "lang.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::vector<std::string> labels = nudge.Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], "Ende/feld");
    EXPECT_EQ(labels[1], std::string(100000, '1'));
}

TEST(BoundsE2E, ADoublingValueStopsAtTheLongestValueAndTheScriptGoesOn) {
    ScratchDir dir;
    // 2^30 characters if nothing stopped it; the pass that would pass 256 MB fails instead, and
    // so do the later ones, while s keeps its last value. (Command 22 is traced as written, so
    // the trace stays small.)
    dir.Write("doppelt.ngs", ScriptText("22\ts=x\n"
                                        "33\t|Z'i'S'1'E'30'\n"
                                        "22\ts=[s][s]\n"
                                        "34\n"
                                        "19\tweiter\n"));
    NudgeProcess nudge(dir, "doppelt.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
}

TEST(BoundsE2E, AUtf8ScriptRunsFromItsFirstStatement) {
    ScratchDir dir;
    dir.Write("utf8.ngs", "\xEF\xBB\xBF" "19\tGr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n19\tzwei\r\n");
    NudgeProcess nudge(dir, "utf8.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{Cp1252("Grüße €"), "zwei"}));
}

TEST(BoundsE2E, AUtf16ScriptShowsALoadError) {
    ScratchDir dir;
    const std::string utf16("\xFF\xFE" "1\0" "9\0\t\0x\0\r\0\n\0", 14);
    dir.Write("utf16.ngs", utf16);
    NudgeProcess nudge(dir, "utf16.ngs");
    HWND box = robot::WaitForWindow("Ladefehler", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("UTF-16"), std::string::npos) << texts.back();
    EXPECT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 1u);
    EXPECT_TRUE(nudge.Trace().empty());
}

} // namespace
} // namespace nudge::e2e
