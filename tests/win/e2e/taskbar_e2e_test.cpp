// nudge.exe under Wine with its icon in the notification area of the virtual desktop's taskbar:
// real presses on the icon (the system's input queue) run the script's "Taskleiste_..." labels,
// and the tooltip the desktop shows on hovering is read back. The tests share the one taskbar
// and the mouse (CMake RESOURCE_LOCK "taskbar").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

bool Eventually(const std::function<bool()>& test, DWORD timeoutMs = kTimeout) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    do {
        if (test()) return true;
        ::Sleep(50);
    } while (::GetTickCount64() < until);
    return test();
}

// The tooltip shown after resting the mouse on the icon; the mouse then leaves it.
std::string TipOnHover(POINT icon) {
    robot::HoverScreen(POINT{icon.x - 300, icon.y - 300}, 100);
    robot::HoverScreen(icon, 1200);
    std::string tip = robot::VisibleTooltipText();
    robot::HoverScreen(POINT{icon.x - 300, icon.y - 300}, 300);
    return tip;
}

Texts Written(const NudgeProcess& nudge) { return TextsOfCode(nudge.Trace(), 40); }

// Waits until the script has written `count` texts; those it wrote.
Texts WaitForWritten(const NudgeProcess& nudge, size_t count) {
    Eventually([&] { return Written(nudge).size() >= count; }, 5000);
    return Written(nudge);
}

#define REQUIRE_TASKBAR(point) \
    if (!robot::FirstTrayIconPoint(point)) GTEST_SKIP() << "no taskbar on this desktop"

// The icon's point once the script has added it. Wine's taskbar is seen only while it has
// something to show, so its place is taken after the icon is there and the bar is visible.
bool ShownIconPoint(const NudgeProcess& nudge, POINT& icon) {
    const bool shown = Eventually([&] {
        HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
        return nudge.Trace().size() >= 2 && taskbar != nullptr && ::IsWindowVisible(taskbar) &&
               robot::FirstTrayIconPoint(icon);
    });
    ::Sleep(500);
    return shown && robot::FirstTrayIconPoint(icon);
}

// The presses come first: in a fresh environment the desktop's first hover over the icon was
// seen to show no tooltip, so the tooltip is read only after the icon has been pressed.
TEST(TaskbarE2E, PressesRunLabelsTheTipChangesAndProgramEndRemovesTheIcon) {
    POINT icon{};
    REQUIRE_TASKBAR(icon);
    ScratchDir dir;
    dir.Write("leiste.ngs", ScriptText("56\tMein Programm|E\n"
                                       "31\tE\n"
                                       "19\tTaskleiste_MaustasteLinks_unten\n40\tunten\n45\n"
                                       "19\tTaskleiste_MaustasteLinks_oben\n40\toben\n45\n"
                                       "19\tTaskleiste_MaustasteLinks_Doppelklick\n40\tdoppelt\n45\n"
                                       "19\tTaskleiste_MaustasteRechts_oben\n"
                                       "56\tNeuer Text|E|" + SourceFile("res\\nudge.ico") + "\n"
                                       "40\trechts\n45\n"
                                       "19\tTaskleiste_MaustasteRechts_Doppelklick\n"
                                       "40\tende\n"));
    NudgeProcess nudge(dir, "leiste.ngs");
    ASSERT_TRUE(ShownIconPoint(nudge, icon));

    // A press held for 300 ms: the label of the press runs before the button comes up.
    ASSERT_TRUE(robot::HoldScreen(icon, 300));
    EXPECT_EQ(WaitForWritten(nudge, 2), (Texts{"unten", "oben"}));

    // Two clicks further apart than the double-click time are two single clicks.
    ::Sleep(800);
    ASSERT_TRUE(robot::ClickScreen(icon));
    ::Sleep(300);
    WaitForWritten(nudge, 3);
    ::Sleep(static_cast<DWORD>(::GetDoubleClickTime()) + 300);
    ASSERT_TRUE(robot::ClickScreen(icon));
    const Texts clicks = WaitForWritten(nudge, 4);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "doppelt"), 0);
    EXPECT_GE(std::count(clicks.begin(), clicks.end(), "oben"), 3);

    ::Sleep(static_cast<DWORD>(::GetDoubleClickTime()) + 300);
    ASSERT_TRUE(robot::DoubleClickScreen(icon));
    ASSERT_TRUE(Eventually([&] {
        const Texts w = Written(nudge);
        return std::find(w.begin(), w.end(), "doppelt") != w.end();
    }, 5000));

    // A second E with another icon file changes only the tooltip.
    ::Sleep(static_cast<DWORD>(::GetDoubleClickTime()) + 300);
    ASSERT_TRUE(robot::ClickScreen(icon, robot::MouseButton::Right));
    ASSERT_TRUE(Eventually([&] {
        const Texts w = Written(nudge);
        return std::find(w.begin(), w.end(), "rechts") != w.end();
    }, 5000));
    std::string seen;
    EXPECT_TRUE(Eventually([&] { return (seen = TipOnHover(icon)) == "Neuer Text"; }, 10000)) << seen;

    // The right double click runs into the script's end: the program ends and takes its icon.
    ::Sleep(static_cast<DWORD>(::GetDoubleClickTime()) + 300);
    ASSERT_TRUE(robot::DoubleClickScreen(icon, robot::MouseButton::Right));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(Written(nudge).back(), "ende");
    EXPECT_NE(TipOnHover(icon), "Neuer Text");
}

TEST(TaskbarE2E, LongTipCutAndRemovalTwice) {
    POINT icon{};
    REQUIRE_TASKBAR(icon);
    const std::string tip = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_0123456789abcdef";
    ASSERT_EQ(tip.size(), 80u);
    ScratchDir dir;
    dir.Write("lang.ngs", ScriptText("56\t" + tip + "|E\n"
                                     "31\tE\n"
                                     "19\tTaskleiste_MaustasteLinks_Doppelklick\n"
                                     "56\t|\n"
                                     "56\t|\n"
                                     "40\tentfernt\n45\n"
                                     "19\tTaskleiste_MaustasteLinks_oben\n40\toben\n45\n"));
    NudgeProcess nudge(dir, "lang.ngs");
    ASSERT_TRUE(ShownIconPoint(nudge, icon));
    ASSERT_TRUE(Eventually([&] { return TipOnHover(icon) == tip.substr(0, 63); }));
    ::Sleep(static_cast<DWORD>(::GetDoubleClickTime()) + 300);
    ASSERT_TRUE(robot::DoubleClickScreen(icon));
    ASSERT_TRUE(Eventually([&] {
        const Texts w = Written(nudge);
        return std::find(w.begin(), w.end(), "entfernt") != w.end();
    }, 5000));
    // The icon is gone: no tooltip there, and presses there run nothing.
    EXPECT_NE(TipOnHover(icon), tip.substr(0, 63));
    const size_t before = Written(nudge).size();
    ::Sleep(static_cast<DWORD>(::GetDoubleClickTime()) + 300);
    ASSERT_TRUE(robot::ClickScreen(icon));
    ::Sleep(1000);
    EXPECT_EQ(Written(nudge).size(), before);
}

} // namespace
} // namespace nudge::e2e
