// nudge.exe under Wine: the status window (command 41) and its cancel button, driven through the
// robot while the script waits endlessly; the script's handler "Status_Abbruch" moves it on.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

// The static texts of `window` once they equal `expected` (or the last ones read when the
// timeout passes first): the window shows before its texts are written.
Texts TextsOnce(HWND window, const Texts& expected) {
    Texts texts;
    const ULONGLONG until = ::GetTickCount64() + kTimeout;
    do {
        texts = robot::StaticTexts(window);
        if (texts == expected) break;
        ::Sleep(20);
    } while (::GetTickCount64() < until);
    return texts;
}

TEST(StatusE2E, TextsCancelRefusedUnloadAndCancelAccepted) {
    ScratchDir dir;
    dir.Write("status.ngs", ScriptText("22\tn=0\n"
                                       "41\tKopiere Dateien|P'150'\n"
                                       "31\tE\n"
                                       "19\tStatus_Abbruch\n"
                                       "22\tn=[n]+1\n"
                                       "6\tZwei|[n]=2\n"
                                       "6\tDrei|[n]=3\n"
                                       "41\t|P'40'F'Fast fertig'\n"
                                       "22\tStatus_KeinAbbruch=1\n"
                                       "45\n"
                                       "19\tZwei\n"
                                       "41\t|U\n"
                                       "41\tWieder da|P'10'\n"
                                       "22\tStatus_KeinAbbruch=1\n"
                                       "45\n"
                                       "19\tDrei\n"
                                       "45\n"
                                       "19\tProgramm_Abbruch\n"
                                       "19\tangek\xC3\xBCndigt\n"
                                       "45\n"));
    NudgeProcess nudge(dir, "status.ngs");
    HWND status = robot::WaitForWindow("Status", kTimeout, nudge.Id());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(TextsOnce(status, {"Kopiere Dateien", "150 %"}), (Texts{"Kopiere Dateien", "150 %"}));
    EXPECT_EQ(robot::ButtonCaptions(status), (Texts{"&Abbrechen"}));

    // First press: the handler refuses and writes a text that wins over the percentage.
    ASSERT_TRUE(robot::PressButton(status, "Abbrechen"));
    EXPECT_EQ(TextsOnce(status, {"Kopiere Dateien", "Fast fertig"}), (Texts{"Kopiere Dateien", "Fast fertig"}));
    EXPECT_FALSE(nudge.Wait(0));

    // Second press: the window is unloaded and shown again, centred, with the initial state.
    ASSERT_TRUE(robot::PressButton(status, "Abbrechen"));
    ASSERT_TRUE(robot::WaitForWindowGone(status, kTimeout));
    HWND again = robot::WaitForWindow("Status", kTimeout, nudge.Id());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TextsOnce(again, {"Wieder da", "10 %"}), (Texts{"Wieder da", "10 %"}));
    RECT frame{};
    ::GetWindowRect(again, &frame);
    EXPECT_NEAR(frame.left + (frame.right - frame.left) / 2.0, ::GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
    EXPECT_NEAR(frame.top + (frame.bottom - frame.top) / 2.0, ::GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
    EXPECT_FALSE(nudge.Wait(0));

    // Third press: the handler accepts; the program announces its end and ends.
    ASSERT_TRUE(robot::PressButton(again, "Abbrechen"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    // Each handler run starts at its label (a jump goes on behind its target label).
    EXPECT_EQ(nudge.Labels(), (Texts{"Status_Abbruch", "Status_Abbruch", "Status_Abbruch", "Programm_Abbruch",
                                    "angek\xFCndigt"}));
}

TEST(StatusE2E, EscapeWithoutHandlerEndsTheProgram) {
    ScratchDir dir;
    dir.Write("status.ngs", ScriptText("41\tArbeite|P'5'\n"
                                       "31\tE\n"));
    NudgeProcess nudge(dir, "status.ngs");
    HWND status = robot::WaitForWindow("Status", kTimeout, nudge.Id());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(TextsOnce(status, {"Arbeite", "5 %"}), (Texts{"Arbeite", "5 %"}));
    // The texts can be up a moment before the button is visible.
    HWND cancel = nullptr;
    for (const ULONGLONG until = ::GetTickCount64() + kTimeout; cancel == nullptr && ::GetTickCount64() < until; ::Sleep(20)) {
        cancel = robot::FindControl(status, "Button");
    }
    ASSERT_TRUE(robot::PostKey(cancel, VK_ESCAPE));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
}

TEST(StatusE2E, DisabledCancelAndPlaceInMillimetres) {
    ScratchDir dir;
    dir.Write("status.ngs", ScriptText("41\tGesperrt|NX'10'Y'20'\n"
                                       "31\tE\n"));
    NudgeProcess nudge(dir, "status.ngs");
    HWND status = robot::WaitForWindow("Status", kTimeout, nudge.Id());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(TextsOnce(status, {"Gesperrt"}), (Texts{"Gesperrt"}));
    EXPECT_FALSE(robot::PressButton(status, "Abbrechen"));
    HDC screen = ::GetDC(nullptr);
    const double pixelsPerTwip = ::GetDeviceCaps(screen, LOGPIXELSX) / 1440.0;
    ::ReleaseDC(nullptr, screen);
    RECT frame{};
    ::GetWindowRect(status, &frame);
    EXPECT_EQ(frame.left, std::lround(10 * 56.692913 * pixelsPerTwip));
    EXPECT_EQ(frame.top, std::lround(20 * 56.692913 * pixelsPerTwip));
    EXPECT_FALSE(nudge.Wait(0));
}

} // namespace
} // namespace nudge::e2e
