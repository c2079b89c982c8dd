// nudge.exe under Wine: waits return to the main message loop and the hidden window's timers
// resume them, observed through the statement trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

// Lets the test thread's windows answer while waiting for the process; true when it ended.
bool WaitPumping(NudgeProcess& nudge, DWORD timeoutMs) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    while (::GetTickCount64() < until) {
        if (nudge.Wait(20)) return true;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return false;
}

TEST(WaitE2E, PauseGoesOnAfterTheWait) {
    ScratchDir dir;
    dir.Write("pause.ngs", ScriptText("31\tP'1'\n"
                                      "40\tnach der Pause\n"));
    NudgeProcess nudge(dir, "pause.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    const auto trace = nudge.Trace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].code, 31);
    EXPECT_EQ(trace[1].number, 1);
    EXPECT_EQ(trace[1].text, "nach der Pause");
}

TEST(WaitE2E, IntervalJumpRunsWhileTheMainPartWaitsEndlessly) {
    ScratchDir dir;
    dir.Write("zaehlen.ngs", ScriptText("22\tn=0\n"
                                        "6\tZaehle|[n]<100|ISV'0,1'\n"
                                        "31\tE\n"
                                        "19\tZaehle\n"
                                        "22\tn=[n]+1|C\n"
                                        "40\tTick [n]\n"
                                        "5\tB'[n]>=3'C\n"
                                        "45\n"));
    NudgeProcess nudge(dir, "zaehlen.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    const auto trace = nudge.Trace();
    EXPECT_EQ(TextsOfCode(trace, 40), (std::vector<std::string>{"Tick 1", "Tick 2", "Tick 3"}));
    // The first tick ran at once, inside command 6; the others after the main part suspended.
    const auto wait = std::find_if(trace.begin(), trace.end(), [](const TraceLine& l) { return l.code == 31; });
    ASSERT_NE(wait, trace.end());
    EXPECT_EQ(std::count_if(trace.begin(), wait, [](const TraceLine& l) { return l.code == 40; }), 1);
}

TEST(WaitE2E, TitleWaitEndsWhenTheWindowComesToTheForeground) {
    ScratchDir dir;
    dir.Write("fenster.ngs", ScriptText("31\tC'NUDGE WARTETEST*'\n"
                                        "40\tgefunden\n"));
    NudgeProcess nudge(dir, "fenster.ngs");
    // The wait has started once its statement is in the trace; without the window it goes on.
    const ULONGLONG until = ::GetTickCount64() + kTimeout;
    while (nudge.Trace().empty() && ::GetTickCount64() < until) ::Sleep(50);
    ASSERT_FALSE(nudge.Trace().empty());
    EXPECT_FALSE(nudge.Wait(1500));
    EXPECT_EQ(nudge.Trace().size(), 1u);

    HWND window = ::CreateWindowExW(0, L"STATIC", L"Nudge Wartetest 1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    ::SetForegroundWindow(window);
    const bool ended = WaitPumping(nudge, kTimeout);
    ::DestroyWindow(window);
    ASSERT_TRUE(ended);
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), (std::vector<std::string>{"gefunden"}));
}

} // namespace
} // namespace nudge::e2e

namespace nudge::e2e {
namespace {

// An event handler that waits: the status window's cancel button runs "Status_Abbruch", which
// pauses; the main run's endless wait is interrupted and taken up again after the handler.
TEST(WaitE2E, WaitInsideAnEventHandlerResumesItAndThenTheMainRun) {
    ScratchDir dir;
    dir.Write("handler.ngs", ScriptText("22\tn=0\n"
                                        "41\tArbeit\n"
                                        "31\tE\n"
                                        "19\tStatus_Abbruch\n"
                                        "22\tn=[n]+1|C\n"
                                        "19\tim Handler [n]\n"
                                        "29\t[n]=1\n"
                                        "22\tStatus_KeinAbbruch=1\n"
                                        "31\tP'0,2'\n"
                                        "19\tnach Pause\n"
                                        "18\n"
                                        "45\n"));
    NudgeProcess nudge(dir, "handler.ngs");
    for (int press = 1; press <= 2; ++press) {
        HWND status = robot::WaitForWindow("Status", 20000, nudge.Id());
        ASSERT_NE(status, nullptr);
        // The first handler must have finished its pause before the second press.
        for (int i = 0; press == 2 && i < 200; ++i) {
            const auto labels = nudge.Labels();
            if (std::find(labels.begin(), labels.end(), "nach Pause") != labels.end()) break;
            ::Sleep(50);
        }
        ASSERT_TRUE(robot::PressButton(status, "Abbrechen"));
        if (press == 1) ::Sleep(100);
    }
    ASSERT_TRUE(nudge.Wait(20000));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"Status_Abbruch", "im Handler 1", "nach Pause",
                                                        "Status_Abbruch", "im Handler 2"}));
}

} // namespace
} // namespace nudge::e2e
