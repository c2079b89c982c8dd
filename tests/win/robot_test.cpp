// Runs under Wine (or Windows): the robot drives real windows shown by a second thread, the way
// end-to-end tests drive the runtime's windows.
#include "robot/robot.h"

#include "platform/win32/wide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using nudge::win32::Widen;
namespace robot = nudge::robot;

const std::string kTitle = "Robot-Pr\xFC" "fung";
const std::string kUmlautText = "Gr\xFC\xDF" "e an \xC4nne, 5 \x80";

constexpr int kEditFirst = 101;
constexpr int kEditSecond = 102;
constexpr int kButtonOk = 1;        // "&OK"
constexpr int kButtonCancel = 2;    // "Abbre&chen"
constexpr int kButtonHidden = 3;    // not visible
constexpr int kButtonDisabled = 4;  // visible, disabled
constexpr int kIconStatic = 203;
constexpr int kCombo = 105;         // a drop-down combo box with an edit; CBS_DISABLENOSCROLL
constexpr int kEditReadOnly = 106;

// Polls `condition` every 10 ms against a GetTickCount64 deadline, which does not wrap. The
// condition is checked before the deadline, so a condition that is already true returns true even
// with a timeout of 0.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 3000) {
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(10);
    }
    return true;
}

// A top-level window with a few controls, owned by a thread of its own with its own message
// loop, so that the test thread drives it from outside like a user (or another process) would.
class TestWindow {
public:
    // These counters are written by Proc on the window's thread and read by the test thread, so
    // they are atomic.
    std::atomic<int> clicks{0};
    std::atomic<int> lastClickId{0};
    std::atomic<int> editChanges{0};

    // Blocks until the window thread has created and shown the window. Capturing `created` by
    // reference is sound because future.get() keeps this constructor, and so the promise, alive
    // until Run calls set_value.
    explicit TestWindow(const std::string& title) {
        std::promise<HWND> created;
        auto future = created.get_future();
        thread_ = std::thread([this, title, &created] { Run(title, created); });
        hwnd_ = future.get();
    }

    // After a CloseWindow the loop has already ended through PostQuitMessage, so join returns at
    // once. Otherwise the posted WM_QUIT ends the GetMessageW loop in Run.
    ~TestWindow() {
        // Ends the loop even when a test failed before closing the window.
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }

    HWND hwnd() const { return hwnd_; }
    // True only after Run has left its message loop and destroyed the window.
    bool ThreadEnded() const { return ended_; }

private:
    static constexpr const wchar_t* kClass = L"NudgeRobotTestWindow";

    // The pointer is stored only after CreateWindowExW returns, so messages sent during creation
    // see a null `self`; every use below checks for it.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_COMMAND:
            // For WM_COMMAND from a control, HIWORD(wParam) is the notification code and
            // LOWORD(wParam) is the control id. EN_CHANGE is counted once per change, which the
            // typing test compares with the number of typed bytes.
            if (self && HIWORD(wParam) == BN_CLICKED) {
                self->lastClickId = LOWORD(wParam);
                ++self->clicks;
            } else if (self && HIWORD(wParam) == EN_CHANGE) {
                ++self->editChanges;
            }
            return 0;
        // WM_CLOSE leads to DestroyWindow, then WM_DESTROY, then PostQuitMessage, which ends the
        // loop in Run. That chain is what the CloseWindow test waits for.
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The class is registered once per process, since several TestWindow objects are created
    // across tests and registering an existing class again fails.
    static void RegisterOnce() {
        static std::once_flag once;
        std::call_once(once, [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            // COLOR_BTNFACE + 1 is how a system colour is given as a class background brush.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = kClass;
            RegisterClassW(&wc);
        });
    }

    // Every child is 300 by 22 pixels at x 10, stacked by `y`. For child windows the HMENU
    // argument carries the control id.
    void Child(const wchar_t* cls, const std::string& text, DWORD style, int id, int y) {
        CreateWindowExW(0, cls, Widen(text).c_str(), WS_CHILD | style, 10, y, 300, 22, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // Runs on the window thread. A window's messages go to the thread that created it, so creation
    // must happen here, next to the loop.
    void Run(const std::string& title, std::promise<HWND>& created) {
        threadId_ = GetCurrentThreadId();
        RegisterOnce();
        hwnd_ = CreateWindowExW(0, kClass, Widen(title).c_str(), WS_OVERLAPPEDWINDOW, 100, 100,
                                400, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Set before any control exists, so notifications from the controls reach the counters.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Statics, including the kinds StaticTexts leaves out: empty, icon, hidden.
        Child(L"Static", "Hallo", WS_VISIBLE, 201, 10);
        Child(L"Static", "", WS_VISIBLE, 202, 35);
        // The static carries the text "Symbol" but has SS_ICON, so StaticTexts must leave it out
        // for its style.
        Child(L"Static", "Symbol", WS_VISIBLE | SS_ICON, kIconStatic, 60);
        SendDlgItemMessageW(hwnd_, kIconStatic, STM_SETICON,
                            reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION))), 0);
        // Created without WS_VISIBLE, so it stays hidden.
        Child(L"Static", "Unsichtbar", 0, 205, 85);
        Child(L"Static", kUmlautText, WS_VISIBLE, 204, 110);
        // With its caret at the start, as a freshly created edit control has it.
        Child(L"Edit", "Vor", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kEditFirst, 140);
        Child(L"Edit", "", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kEditSecond, 170);
        Child(L"Button", "&OK", WS_VISIBLE | BS_DEFPUSHBUTTON, kButtonOk, 200);
        Child(L"Button", "Abbre&chen", WS_VISIBLE | BS_PUSHBUTTON, kButtonCancel, 230);
        // Neither the hidden nor the disabled button may be pressed by PressButton or
        // PressButtonId.
        Child(L"Button", "Versteckt", BS_PUSHBUTTON, kButtonHidden, 260);
        Child(L"Button", "Gesperrt", WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, kButtonDisabled,
              290);
        // CBS_DISABLENOSCROLL has the value of ES_READONLY.
        Child(L"ComboBox", "", WS_VISIBLE | CBS_DROPDOWN | CBS_DISABLENOSCROLL, kCombo, 320);
        Child(L"Edit", "fest", WS_VISIBLE | WS_BORDER | ES_READONLY, kEditReadOnly, 350);
        // Shown before the HWND is handed over, because WaitForWindow only matches visible
        // windows.
        ShowWindow(hwnd_, SW_SHOW);
        created.set_value(hwnd_);

        MSG msg;
        // GetMessageW returns 0 for WM_QUIT and -1 on error; "> 0" ends the loop on both.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // When the loop ended through the destructor's WM_QUIT, the window still exists.
        // DestroyWindow only works from the thread that created the window, so it is called here.
        if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
        ended_ = true;
    }

    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> ended_{false};
    HWND hwnd_ = nullptr;
};

class RobotWindowTest : public ::testing::Test {
protected:
    // Checks that the robot finds, by title alone, the very window this thread created.
    void SetUp() override {
        window_ = std::make_unique<TestWindow>(kTitle);
        ASSERT_TRUE(window_->hwnd());
        hwnd_ = robot::WaitForWindow(kTitle, 5000);
        ASSERT_EQ(hwnd_, window_->hwnd());
    }

    std::unique_ptr<TestWindow> window_;
    HWND hwnd_ = nullptr;
};

TEST_F(RobotWindowTest, WaitForWindowMatchesTheWholeTitleOnly) {
    struct Case {
        const char* why;
        std::string title;
        DWORD processId;
        bool found;
    };
    // The process filter must accept this process's own id and reject any other id.
    const DWORD self = GetCurrentProcessId();
    const Case cases[] = {
        {"exact title", kTitle, 0, true},
        {"exact title, own process", kTitle, self, true},
        {"exact title, other process", kTitle, 0xFFFFFFF0, false},
        {"prefix", "Robot-Pr\xFC", 0, false},
        {"longer", kTitle + "!", 0, false},
        {"other case", "robot-pr\xFC" "fung", 0, false},
        {"umlaut replaced", "Robot-Prufung", 0, false},
        {"capital umlaut", "Robot-Pr\xDC" "fung", 0, false},
    };
    for (const auto& c : cases) {
        // Each lookup waits at most 100 ms, so the cases that must not match stay short.
        HWND found = robot::WaitForWindow(c.title, 100, c.processId);
        EXPECT_EQ(found, c.found ? hwnd_ : nullptr) << c.why;
    }
}

TEST(RobotWaitTest, WaitForWindowTimesOutForMissingTitle) {
    ULONGLONG start = GetTickCount64();
    EXPECT_EQ(robot::WaitForWindow("Kein Fenster \xE4" "hnlich", 300), nullptr);
    ULONGLONG elapsed = GetTickCount64() - start;
    // Tick granularity is about 16 ms; the upper bound only catches a wait that never stops.
    EXPECT_GE(elapsed, 280u);
    EXPECT_LT(elapsed, 3000u);
}

TEST_F(RobotWindowTest, StaticTextsKeepUmlautsAndSkipEmptyIconAndHiddenStatics) {
    // The icon static does carry a text; it must be left out for its style, not for being empty.
    ASSERT_FALSE(robot::ControlText(hwnd_, kIconStatic).empty());
    EXPECT_EQ(robot::StaticTexts(hwnd_), (std::vector<std::string>{"Hallo", kUmlautText}));
    EXPECT_EQ(robot::ButtonCaptions(hwnd_),
              (std::vector<std::string>{"&OK", "Abbre&chen", "Gesperrt"}));
}

TEST_F(RobotWindowTest, TypeTextTypesIntoTheChosenEditAndNotifiesEachCharacter) {
    // Windows-1252 uses one byte per character, so typed.size() is also the number of characters
    // and of expected EN_CHANGE notifications.
    const std::string typed = "Gr\xFC\xDF" "e \x80";
    ASSERT_TRUE(robot::TypeText(hwnd_, kEditSecond, typed));
    EXPECT_EQ(robot::ControlText(hwnd_, kEditSecond), typed);
    EXPECT_EQ(robot::ControlText(hwnd_, kEditFirst), "Vor");
    // No waiting is needed here, because TypeText returns only after every character has been
    // handled.
    EXPECT_EQ(window_->editChanges, static_cast<int>(typed.size()));

    // Id 0 is the first edit; typing continues after the text already there.
    ASSERT_TRUE(robot::TypeText(hwnd_, 0, "ab"));
    ASSERT_TRUE(robot::TypeText(hwnd_, 0, "c"));
    EXPECT_EQ(robot::ControlText(hwnd_, kEditFirst), "Vorabc");
    EXPECT_EQ(robot::ControlText(hwnd_, kEditSecond), typed);

    // Both an unknown id and the id of a non-edit control must be refused.
    EXPECT_FALSE(robot::TypeText(hwnd_, 999, "x"));
    EXPECT_FALSE(robot::TypeText(hwnd_, kButtonDisabled, "x"));
}

TEST_F(RobotWindowTest, TypeIntoReachesAComboBoxEditAndRefusesAReadOnlyEdit) {
    HWND edit = robot::ComboEdit(hwnd_, kCombo);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(robot::TypeInto(edit, "Liberation"));
    // The combo's own text is its edit's text, so ControlText by the combo id shows what was
    // typed.
    EXPECT_EQ(robot::ControlText(hwnd_, kCombo), "Liberation");
    EXPECT_EQ(robot::ComboEdit(hwnd_, kEditFirst), nullptr);

    // The combo and this edit carry the same style bit, but only the Edit is refused and keeps
    // "fest".
    EXPECT_FALSE(robot::TypeText(hwnd_, kEditReadOnly, "x"));
    EXPECT_EQ(robot::ControlText(hwnd_, kEditReadOnly), "fest");
}

// The window's title is empty, so it can only be found by its static texts. The hidden static
// "Unsichtbar" must not count, and neither must another process id.
TEST(RobotFindByTextTest, WaitForWindowShowingFindsAWindowWithAnEmptyCaption) {
    TestWindow window("");
    EXPECT_EQ(robot::WaitForWindowShowing("Hallo", 5000, GetCurrentProcessId()), window.hwnd());
    EXPECT_EQ(robot::WaitForWindowShowing("e an \xC4nne", 5000, GetCurrentProcessId()), window.hwnd());
    EXPECT_EQ(robot::WaitForWindowShowing("Unsichtbar", 200, GetCurrentProcessId()), nullptr);
    EXPECT_EQ(robot::WaitForWindowShowing("Hallo", 200, GetCurrentProcessId() + 4), nullptr);
}

TEST_F(RobotWindowTest, PressButtonClicksOnlyAVisibleEnabledButtonWithThatCaption) {
    struct Case {
        std::string caption;
        int clickedId;  // 0: nothing may be clicked
    };
    const Case cases[] = {
        {"&OK", kButtonOk},
        {"OK", kButtonOk},
        {"Abbrechen", kButtonCancel},
        {"Abbre&chen", kButtonCancel},
        {"&Abbrechen", kButtonCancel},  // accelerators removed from both sides
        {"ok", 0},
        {"O", 0},
        {"Hallo", 0},      // a static, not a button
        {"Versteckt", 0},  // hidden
        {"Gesperrt", 0},   // disabled
    };
    int expectedClicks = 0;
    for (const auto& c : cases) {
        // PressButton only reports whether a matching button was found. Case differs for "ok", "O"
        // is no prefix match, and statics, hidden and disabled buttons are refused.
        EXPECT_EQ(robot::PressButton(hwnd_, c.caption), c.clickedId != 0) << c.caption;
        if (c.clickedId == 0) continue;
        ++expectedClicks;
        // The click is asynchronous, so the test waits until the window thread has counted it.
        // `expectedClicks` accumulates over every case.
        EXPECT_TRUE(WaitUntil([&] { return window_->clicks == expectedClicks; })) << c.caption;
        EXPECT_EQ(window_->lastClickId, c.clickedId) << c.caption;
    }

    struct IdCase {
        int id;
        bool pressed;
    };
    const IdCase idCases[] = {
        {kButtonCancel, true}, {kButtonOk, true}, {kButtonHidden, false},
        {kButtonDisabled, false}, {999, false},
    };
    for (const auto& c : idCases) {
        EXPECT_EQ(robot::PressButtonId(hwnd_, c.id), c.pressed) << c.id;
        if (!c.pressed) continue;
        ++expectedClicks;
        EXPECT_TRUE(WaitUntil([&] { return window_->clicks == expectedClicks; })) << c.id;
        EXPECT_EQ(window_->lastClickId, c.id);
    }
    // The refused presses must not have posted a click that arrives late.
    Sleep(100);
    EXPECT_EQ(window_->clicks, expectedClicks);
}

TEST_F(RobotWindowTest, CloseWindowMakesTheWindowGoAway) {
    // The window is still shown, so waiting 100 ms for it to go must fail.
    EXPECT_FALSE(robot::WaitForWindowGone(hwnd_, 100));
    ASSERT_TRUE(robot::CloseWindow(hwnd_));
    EXPECT_TRUE(robot::WaitForWindowGone(hwnd_, 3000));
    // "Gone" may mean hidden on the way to being destroyed; destruction must follow.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hwnd_); }));
    // Once destroyed, no window with that title remains.
    EXPECT_EQ(robot::WaitForWindow(kTitle, 100), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return window_->ThreadEnded(); }));
}

// A real MessageBoxW on a second thread; the robot reads it and answers it.
class MessageBoxThread {
public:
    MessageBoxThread(const std::string& text, const std::string& title, UINT flags) {
        // Everything is captured by copy, since the thread outlives the constructor. MessageBoxW
        // blocks in its own modal loop until a button ends it.
        thread_ = std::thread([=, this] {
            threadId_ = GetCurrentThreadId();
            result_ = MessageBoxW(nullptr, Widen(text).c_str(), Widen(title).c_str(), flags);
            done_ = true;
        });
    }

    ~MessageBoxThread() {
        // A box nobody answered is ended by WM_QUIT, which leaves its modal loop.
        if (!WaitUntil([this] { return done_.load(); }, 100)) {
            // Posting repeats every 10 ms, because threadId_ may not be set yet or the box may not
            // yet be running its loop when the first WM_QUIT arrives.
            WaitUntil([this] {
                if (threadId_) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
                return done_.load();
            }, 5000);
        }
        thread_.join();
    }

    // The value MessageBoxW returned, or -1 while it has not returned within `timeoutMs`.
    int Result(DWORD timeoutMs) {
        // Returns -1 when the box has not returned in time, so a press that did nothing shows up
        // as a wrong result rather than as a hang.
        return WaitUntil([this] { return done_.load(); }, timeoutMs) ? result_.load() : -1;
    }

private:
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<int> result_{0};
    std::atomic<bool> done_{false};
};

TEST(RobotMessageBoxTest, ReadsTheTextAndAnswersWithThePressedButton) {
    const std::string title = "Nachfrage \xFC" "ber Robot";
    const std::string text = "Datei \xFC" "berschreiben?\nGr\xF6\xDF" "e: 5 \x80";
    struct Case {
        UINT flags;
        int pressId;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONWARNING, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", pressing id " << c.pressId);
        MessageBoxThread box(text, title, c.flags);
        HWND window = robot::WaitForWindow(title, 5000, GetCurrentProcessId());
        ASSERT_TRUE(window);
        // The whole message text, including its "\n", comes back as a single static text.
        EXPECT_EQ(robot::StaticTexts(window), std::vector<std::string>{text});

        // Pressed by its caption without the accelerator mark (the captions depend on the
        // language of the system, so they are read from the box).
        std::string caption = robot::ControlText(window, c.pressId);
        ASSERT_FALSE(caption.empty());
        ASSERT_TRUE(robot::PressButton(window, robot::StripAccelerators(caption))) << caption;
        EXPECT_EQ(box.Result(5000), c.pressId) << caption;
        // After answering, the box must disappear within 3 s.
        EXPECT_TRUE(robot::WaitForWindowGone(window, 3000));
    }
}

TEST(RobotMessageBoxTest, PressButtonIdAnswersTheBox) {
    const std::string title = "Robot-Frage";
    MessageBoxThread box("Weiter?", title, MB_YESNO);
    HWND window = robot::WaitForWindow(title, 5000);
    ASSERT_TRUE(window);
    const auto captions = robot::ButtonCaptions(window);
    // MB_YESNO shows exactly two buttons.
    EXPECT_EQ(captions.size(), 2u);
    ASSERT_TRUE(robot::PressButtonId(window, IDYES));
    EXPECT_EQ(box.Result(5000), IDYES);
}

TEST(RobotAcceleratorTest, StripAccelerators) {
    // "A&&B" keeps one literal "&". In "&&&x" the first pair gives "&" and the third mark is
    // dropped, giving "&x". A trailing "&" marks nothing and is removed.
    const std::pair<std::string, std::string> cases[] = {
        {"&OK", "OK"}, {"Abbre&chen", "Abbrechen"}, {"A&&B", "A&B"}, {"&&&x", "&x"},
        {"Ende&", "Ende"}, {"\xDC&ber", "\xDC" "ber"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(robot::StripAccelerators(in), out) << in;
}

} // namespace
