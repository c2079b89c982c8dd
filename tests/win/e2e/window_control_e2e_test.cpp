// nudge.exe under Wine: command 30 on a window of the test program, found by a title pattern.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/script_fixture.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

// Lets the test's window answer while nudge.exe works on it; true when nudge.exe ended.
bool WaitPumping(NudgeProcess& nudge, DWORD timeoutMs) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    bool ended = false;
    while (::GetTickCount64() < until && !ended) {
        ended = nudge.Wait(20);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return ended;
}

struct Screen {
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    double pixelsPerMm = 0;
    Screen() {
        HDC dc = ::GetDC(nullptr);
        pixelsPerMm = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
        ::ReleaseDC(nullptr, dc);
    }
    int Pixels(double mm) const { return static_cast<int>(std::lround(mm * pixelsPerMm)); }
};

class WindowControlE2E : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ::CreateWindowExW(0, L"STATIC", L"Nudge Fenstertest 1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        if (::IsWindow(window_)) ::DestroyWindow(window_);
    }
    // Runs the statements of code 30 (and a closing label) on the window; the script ends.
    void Run(const std::string& statements) {
        ScratchDir dir;
        dir.Write("fenster.ngs", ScriptText(statements + "19\tEnde\n"));
        NudgeProcess nudge(dir, "fenster.ngs");
        ASSERT_TRUE(WaitPumping(nudge, kTimeout));
        EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"Ende"});
        // Requests to a window of another thread may come through its queue a little later.
        for (int i = 0; i < 10; ++i) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            ::Sleep(10);
        }
    }
    RECT Rect() const {
        RECT rect{};
        ::GetWindowRect(window_, &rect);
        return rect;
    }
    HWND window_ = nullptr;
    Screen screen_;
};

TEST_F(WindowControlE2E, MoveSizeAndNegativePositions) {
    Run("30\tT'nudge fenstertest*'X'10'Y'20'W'80'H'50'\n");
    RECT rect = Rect();
    EXPECT_EQ(rect.left, screen_.Pixels(10));
    EXPECT_EQ(rect.top, screen_.Pixels(20));
    EXPECT_EQ(rect.right - rect.left, screen_.Pixels(80));
    EXPECT_EQ(rect.bottom - rect.top, screen_.Pixels(50));

    // Negative values count from the right and bottom edges; "0" keeps an edge or a size.
    Run("30\tT'*FENSTERTEST 1'X'-100'Y'-60'\n");
    rect = Rect();
    EXPECT_NEAR(rect.left, screen_.width - 100 * screen_.pixelsPerMm, 1);
    EXPECT_NEAR(rect.top, screen_.height - 60 * screen_.pixelsPerMm, 1);
    EXPECT_EQ(rect.right - rect.left, screen_.Pixels(80));

    const RECT before = Rect();
    Run("30\tT'*FENSTERTEST 1'X'0'Y'30'W'0'H'40'\n");
    rect = Rect();
    EXPECT_EQ(rect.left, before.left);
    EXPECT_EQ(rect.top, screen_.Pixels(30));
    EXPECT_EQ(rect.right - rect.left, before.right - before.left);
    EXPECT_EQ(rect.bottom - rect.top, screen_.Pixels(40));
}

TEST_F(WindowControlE2E, CentreActivateRetitleAndClose) {
    Run("30\tT'*FENSTERTEST 1'W'60'H'40'ZA\n");
    RECT rect = Rect();
    EXPECT_NEAR(rect.left, (screen_.width - (rect.right - rect.left)) / 2.0, 1);
    EXPECT_NEAR(rect.top, (screen_.height - (rect.bottom - rect.top)) / 2.0, 1);
    EXPECT_EQ(::GetForegroundWindow(), window_);

    // A new title ends the command: the X behind it does nothing.
    const RECT before = Rect();
    Run("30\tT'*FENSTERTEST 1'N'Neuer Titel'X'10'\n");
    wchar_t title[64] = {};
    ::GetWindowTextW(window_, title, 64);
    EXPECT_STREQ(title, L"Neuer Titel");
    EXPECT_EQ(Rect().left, before.left);

    // A pattern that matches nothing leaves everything alone, the C behind it included.
    Run("30\tT'NUDGE FENSTERTEST*'C\n");
    EXPECT_TRUE(::IsWindow(window_));

    Run("30\tT'neuer titel'C\n");
    EXPECT_FALSE(::IsWindow(window_));
}

} // namespace
} // namespace nudge::e2e
