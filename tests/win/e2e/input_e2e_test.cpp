// nudge.exe under Wine: the input window (command 10) as the user meets it, driven through the
// robot; what was stored shows in the trace of the label statement that follows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

// Converts twips to pixels with the screen's horizontal DPI at 1440 twips per inch, rounded to the
// nearest pixel; at 96 dpi, 6120 twips give 6120 * 96 / 1440 = 408 and 1815 give 121.
int Pixels(int twips) {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// The control that has the keyboard focus in the thread of `window`; polls while the window
// is still being set up.
HWND FocusOf(HWND window) {
    // GetGUIThreadInfo works per thread, so the focus is looked up in the thread that owns the
    // window; up to 100 tries 20 ms apart, about two seconds, before giving up with nullptr.
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    for (int i = 0; i < 100; ++i) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (::GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr) return info.hwndFocus;
        ::Sleep(20);
    }
    return nullptr;
}

// One scenario: the script is the same for all of them except the options and what the robot does
// in the window.
struct Case {
    const char* what;
    std::string options;                  // behind the default value "abc"
    // Gets the input window and its edit control; false when a robot step failed, which fails the
    // case before waiting for the program.
    std::function<bool(HWND form, HWND edit)> act;
    std::vector<std::string> labels;      // traced labels; "Ende" is missing when the program ended
};

bool Press(HWND form, const std::string& caption) { return robot::PressButton(form, caption); }

// Each case asks for v with the default "abc", then traces [v] and "Ende"; an empty label list
// means the program ended inside the input statement, "" means it went on with nothing stored.
TEST(InputE2E, EntriesDefaultsAndCancel) {
    const Case cases[] = {
        {"typed text", "",
         [](HWND form, HWND edit) {
             // The entry is emptied first so the typed text replaces the selected default instead
             // of joining it.
             return robot::ReplaceText(edit, "") && robot::TypeText(form, 0, "Otto M\xFCller") && Press(form, "OK");
         },
         {"Otto M\xFCller", "Ende"}},
        {"emptied keeps the default", "",
         [](HWND form, HWND edit) { return robot::ReplaceText(edit, "") && Press(form, "OK"); }, {"abc", "Ende"}},
        {"Enter presses OK", "",
         [](HWND, HWND edit) { return robot::ReplaceText(edit, "per Enter") && robot::PostKey(edit, VK_RETURN); },
         {"per Enter", "Ende"}},
        {"typed ~~ ends the program", "",
         [](HWND form, HWND edit) { return robot::ReplaceText(edit, "~~") && Press(form, "OK"); }, {}},
        {"typed ~~ with N stores nothing", "N",
         [](HWND form, HWND edit) { return robot::ReplaceText(edit, "~~") && Press(form, "OK"); }, {"", "Ende"}},
        {"Cancel ends the program", "", [](HWND form, HWND) { return Press(form, "Abbrechen"); }, {}},
        {"Escape with N stores nothing", "N", [](HWND, HWND edit) { return robot::PostKey(edit, VK_ESCAPE); },
         {"", "Ende"}},
        {"the close box with N stores nothing", "N", [](HWND form, HWND) { return robot::CloseWindow(form); },
         {"", "Ende"}},
    };
    // Each case gets its own scratch folder, so no script or trace of an earlier case is seen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // The literal is split after the hex escape because a hex escape would otherwise swallow
        // the following "e"; with options "N" the parameter becomes "...|abc|N".
        dir.Write("frage.ngs", ScriptText("10\tv=Wie hei\xC3\x9F" "en Sie?|abc" + (c.options.empty() ? "" : "|" + c.options) +
                                          "\n19\t[v]\n19\tEnde\n"));
        NudgeProcess nudge(dir, "frage.ngs");
        HWND form = robot::WaitForWindow("Eingabe", kTimeout, nudge.Id());
        ASSERT_NE(form, nullptr);
        HWND edit = robot::FindControl(form, "Edit");
        ASSERT_NE(edit, nullptr);
        // Every case expects exit code 0, also those where the program ended through "~~" or
        // Cancel.
        ASSERT_TRUE(c.act(form, edit));
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.ExitCode(), 0u);
        EXPECT_EQ(nudge.Labels(), c.labels);
    }
}

TEST(InputE2E, WindowShowsPromptDefaultSelectedAndLayout) {
    ScratchDir dir;
    dir.Write("frage.ngs", ScriptText("10\tv=Ihr Kennwort:|geheim|PN\n19\t[v]\n"));
    NudgeProcess nudge(dir, "frage.ngs");
    HWND form = robot::WaitForWindow("Eingabe", kTimeout, nudge.Id());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(robot::StaticTexts(form), (std::vector<std::string>{"Ihr Kennwort:"}));
    EXPECT_EQ(robot::ButtonCaptions(form), (std::vector<std::string>{"&OK", "&Abbrechen"}));
    HWND edit = robot::FindControl(form, "Edit");
    ASSERT_NE(edit, nullptr);
    // The entry must have the password style and the window neither minimize nor maximize box nor
    // sizing frame.
    EXPECT_NE(::GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(::GetWindowLongW(form, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);

    // The default value is there, selected as a whole, and the entry has the focus.
    EXPECT_EQ(FocusOf(form), edit);
    EXPECT_EQ(robot::WindowText(edit), "geheim");
    // EM_GETSEL packs the start in the low word and the end in the high word; "geheim" has 6
    // characters, so 0 and 6 mean all of it is selected. The timeout keeps a hung window from
    // blocking the test; on failure `selection` stays 0 and the end check fails.
    DWORD_PTR selection = 0;
    ::SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 6);

    // Client area 6120 x 1815 twips; the entry at 60, 780, 5955 x 285; OK at 60, 1260; Cancel at
    // 4260, 1260, both 1755 x 495.
    RECT client{};
    ::GetClientRect(form, &client);
    // Client size compared in pixels: 6120 by 1815 twips is 408 by 121 pixels at 96 dpi.
    EXPECT_EQ(client.right, Pixels(6120));
    EXPECT_EQ(client.bottom, Pixels(1815));
    struct Place {
        HWND control;
        int left, top, width, height;
    };
    // Left, top, width and height in twips, relative to the client area.
    const Place places[] = {
        {edit, 60, 780, 5955, 285},
        {::GetDlgItem(form, IDOK), 60, 1260, 1755, 495},
        {::GetDlgItem(form, IDCANCEL), 4260, 1260, 1755, 495},
    };
    for (const Place& p : places) {
        ASSERT_NE(p.control, nullptr);
        RECT r{};
        ::GetWindowRect(p.control, &r);
        ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, Pixels(p.left));
        EXPECT_EQ(r.top, Pixels(p.top));
        EXPECT_EQ(r.right - r.left, Pixels(p.width));
        EXPECT_EQ(r.bottom - r.top, Pixels(p.height));
    }
    // Centred on the screen.
    RECT frame{};
    ::GetWindowRect(form, &frame);
    // A tolerance of one pixel allows for halving an odd width or height.
    EXPECT_NEAR(frame.left + (frame.right - frame.left) / 2.0, ::GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
    EXPECT_NEAR(frame.top + (frame.bottom - frame.top) / 2.0, ::GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);

    ASSERT_TRUE(robot::PressButton(form, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // The script has no "Ende" statement, so the stored default is the only label.
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"geheim"}));
}

} // namespace
} // namespace nudge::e2e
