// nudge.exe under Wine with input that is unkind: huge and odd texts, garbage options, many
// waits, an input box answered while a timer keeps firing.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 30000;

// The first visible dialog box of a process (its caption may be too long to search for).
HWND WaitForDialogOf(DWORD processId, DWORD timeoutMs) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                wchar_t className[16] = {};
                ::GetClassNameW(window, className, 16);
                if (owner == s->processId && ::IsWindowVisible(window) && wcscmp(className, L"#32770") == 0) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        ::Sleep(50);
    }
    return nullptr;
}

TEST(BadInputE2E, HugeTextsGarbageOptionsAndManyWaits) {
    std::string storm;
    for (int i = 0; i < 3000; ++i) storm += "Zeile ¶";
    std::string script = "3\t" + std::string(30000, 'x') + storm + "|NT" + std::string(30000, 't') + "\n";
    script += "41\tStatus|P'((((('X'abc'Y'))'F'" + std::string(1000, '|') + "'\n";
    script += "41\t|U\n";
    script += "31\tP'-5'\n";
    for (int i = 0; i < 200; ++i) script += "31\tP'0,01'\n";
    script += "19\tfertig\n";
    ScratchDir dir;
    dir.Write("boese.ngs", ScriptText(script));
    NudgeProcess nudge(dir, "boese.ngs");
    HWND box = WaitForDialogOf(nudge.Id(), kTimeout);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::WindowText(box).substr(0, 100), std::string(100, 't'));
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(60000));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"fertig"});
}

TEST(BadInputE2E, InputBoxAnsweredWhileATimerFires) {
    ScratchDir dir;
    // An interval jump with S counts every 100 ms while the input box is open.
    dir.Write("timer.ngs", ScriptText("22\tn=0\n"
                                      "6\tZaehlen|1|IV'0,1'S\n"
                                      "10\tname=Name?|\n"
                                      "19\t[name]\n"
                                      "5\tC\n"
                                      "19\tZaehlen\n"
                                      "22\tn=[n]+1|C\n"
                                      "45\n"));
    NudgeProcess nudge(dir, "timer.ngs");
    HWND box = robot::WaitForWindow("Eingabe", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    ::Sleep(500);  // let the timer fire a few times under the open box
    ASSERT_TRUE(robot::TypeText(box, 0, "Gr\xFC\xDF" "e"));
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const auto labels = nudge.Labels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Gr\xFC\xDF" "e"), labels.end());  // no keystroke lost
    // The interval jump ran at once and kept running while the box was open.
    EXPECT_GE(std::count(labels.begin(), labels.end(), "Zaehlen"), 3);
}

} // namespace
} // namespace nudge::e2e
