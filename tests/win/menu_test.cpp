// Menus of the script's dialog windows on Win32: the menu bar read back in-process (another
// process cannot read a window's menus under Wine), choices routed to the event sink, and the
// context menu driven by keys.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/forms/form.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::win32::dialog {
namespace {

void Pump(DWORD milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (forms::RouteDialogMessage(msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount64() < end);
}

// An item of a menu by position as a test reads it: its text, "---" for a separator, with "+"
// in front when ticked, "~" when greyed and ">" behind when it opens a submenu.
std::string ItemAt(HMENU menu, int position) {
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (state == static_cast<UINT>(-1)) return "(none)";
    if ((state & MF_SEPARATOR) != 0) return "---";
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    std::string out = Narrow(text);
    if ((state & MF_GRAYED) != 0) out = "~" + out;
    if ((state & MF_CHECKED) != 0) out = "+" + out;
    if (::GetSubMenu(menu, position) != nullptr) out += ">";
    return out;
}

std::vector<std::string> Items(HMENU menu) {
    std::vector<std::string> out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) out.push_back(ItemAt(menu, i));
    return out;
}

using Texts = std::vector<std::string>;

struct MenuSink : DialogEvents {
    Win32Dialogs* dialogs = nullptr;
    std::vector<int> chosen;
    bool unloadOnChoice = false;
    bool aliveInsideChoice = false;
    void Activated(DialogWindowId) override {}
    void Resized(DialogWindowId) override {}
    void CloseRequested(DialogWindowId) override {}
    void ControlEvent(DialogControlId, ControlNotice) override {}
    void WindowPress(DialogWindowId, bool) override {}
    void MouseDown(DialogWindowId, int) override {}
    void MouseMoved(DialogWindowId, double, double) override {}
    void KeyDown(DialogWindowId, int, int) override {}
    void KeyTyped(DialogWindowId, unsigned char) override {}
    void KeyUp(DialogWindowId) override {}
    CharVerdict FilterChar(DialogControlId, unsigned char) override { return CharVerdict::Keep; }
    bool FileOver(DialogControlId, const std::string&, bool) override { return false; }
    void MenuChosen(DialogWindowId window, int entry) override {
        chosen.push_back(entry);
        if (!unloadOnChoice) return;
        HWND handle = dialogs->WindowHandle(window);
        dialogs->UnloadWindow(window);
        aliveInsideChoice = ::IsWindow(handle) != FALSE;
    }
};

class MenuTest : public ::testing::Test {
protected:
    Win32Dialogs dialogs{::GetModuleHandleW(nullptr)};
    MenuSink sink;
    DialogWindowId window = 0;
    HWND handle = nullptr;

    void SetUp() override {
        sink.dialogs = &dialogs;
        dialogs.SetEventSink(&sink);
        window = dialogs.CreateWindow();
        ASSERT_NE(window, 0u);
        handle = dialogs.WindowHandle(window);
        dialogs.HideMenuBar(window);
    }
    void TearDown() override { dialogs.UnloadAll(); }

    MenuEntryLook Look(const std::string& caption, bool checked = false, bool grayed = false) {
        MenuEntryLook look;
        look.caption = caption;
        look.checked = checked;
        look.grayed = grayed;
        look.separator = caption.empty();
        return look;
    }
    // Datei: Öffnen (ticked), separator, Beenden (greyed), Zuletzt > [Brief (ticked)]; Hilfe: Info.
    void Build() {
        dialogs.ShowMenuBar(window);
        dialogs.AddTopMenu(window, "Datei");
        dialogs.AddMenuEntry(window, {1, 0}, 1, Look("\xD6" "ffnen", true), false);
        dialogs.AddMenuEntry(window, {1, 0}, 2, Look(""), false);
        dialogs.AddMenuEntry(window, {1, 0}, 3, Look("Beenden", false, true), false);
        dialogs.AddMenuEntry(window, {1, 0}, 4, Look("Zuletzt"), true);
        dialogs.AddMenuEntry(window, {0, 4}, 5, Look("Brief", true), false);
        dialogs.AddTopMenu(window, "Hilfe");
        dialogs.AddMenuEntry(window, {2, 0}, 6, Look("Info"), false);
    }
    HMENU Bar() { return ::GetMenu(handle); }
    UINT CommandOf(int top, int position) { return ::GetMenuItemID(::GetSubMenu(Bar(), top), position); }
};

TEST_F(MenuTest, TheBarShowsTicksGreysSeparatorsAndSubmenus) {
    EXPECT_EQ(Bar(), nullptr);
    Build();
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Items(Bar()), (Texts{"Datei>", "Hilfe>"}));
    HMENU file = ::GetSubMenu(Bar(), 0);
    EXPECT_EQ(Items(file), (Texts{"+\xD6" "ffnen", "---", "~Beenden", "Zuletzt>"}));
    EXPECT_EQ(Items(::GetSubMenu(file, 3)), (Texts{"+Brief"}));
    EXPECT_EQ(Items(::GetSubMenu(Bar(), 1)), (Texts{"Info"}));
}

TEST_F(MenuTest, ChangesReachEntriesWhereverTheyAre) {
    Build();
    dialogs.ChangeMenuEntry(window, 1, Look("Laden"));
    dialogs.ChangeMenuEntry(window, 2, Look("Kein Strich", true));  // a separator stays one
    dialogs.ChangeMenuEntry(window, 3, Look("Beenden", true, false));
    dialogs.ChangeMenuEntry(window, 4, Look("Sp\xE4ter", true));  // a submenu: caption only
    dialogs.ChangeMenuEntry(window, 5, Look("Brief", false, true));
    dialogs.ChangeMenuEntry(window, 99, Look("nichts"));
    HMENU file = ::GetSubMenu(Bar(), 0);
    EXPECT_EQ(Items(file), (Texts{"Laden", "---", "+Beenden", "Sp\xE4ter>"}));
    EXPECT_EQ(Items(::GetSubMenu(file, 3)), (Texts{"~Brief"}));
}

TEST_F(MenuTest, TheBarKeepsTheOuterSizeAndTakesItsHeightFromTheClientArea) {
    dialogs.Show(window);
    const TwipsBox outer = dialogs.WindowBox(window);
    const TwipsBox client = dialogs.ClientBox(window);
    Build();
    Pump(50);
    const TwipsBox outerAfter = dialogs.WindowBox(window);
    const TwipsBox clientAfter = dialogs.ClientBox(window);
    EXPECT_DOUBLE_EQ(outerAfter.height, outer.height);
    EXPECT_DOUBLE_EQ(outerAfter.width, outer.width);
    const double menuTwips = ::GetSystemMetrics(SM_CYMENU) * forms::TwipsPerPixel();
    EXPECT_NEAR(client.height - clientAfter.height, menuTwips, 3 * forms::TwipsPerPixel());
}

TEST_F(MenuTest, ChoicesReachTheSinkByEntryNumber) {
    Build();
    // What the system sends when the user chooses «Beenden», «Info» and «Brief».
    for (const auto& [top, position] : {std::pair{0, 2}, std::pair{1, 0}}) {
        ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(CommandOf(top, position), 0), 0);
    }
    const UINT letter = ::GetMenuItemID(::GetSubMenu(::GetSubMenu(Bar(), 0), 3), 0);
    ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(letter, 0), 0);
    // Not menu choices: a command number of no entry, an accelerator's notification.
    ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(WindowMenu::kFirstCommand + 40, 0), 0);
    ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(CommandOf(0, 0), 1), 0);
    EXPECT_EQ(sink.chosen, (std::vector<int>{3, 6, 5}));
}

TEST_F(MenuTest, AChoiceMayUnloadItsWindow) {
    Build();
    sink.unloadOnChoice = true;
    ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(CommandOf(0, 0), 0), 0);
    EXPECT_EQ(sink.chosen, (std::vector<int>{1}));
    EXPECT_TRUE(sink.aliveInsideChoice);
    Pump(50);
    EXPECT_FALSE(::IsWindow(handle));
}

// Waits for the context menu's window, reads its entries and presses the keys.
class PopupDriver {
public:
    explicit PopupDriver(std::vector<UINT> keys) {
        thread_ = std::thread([this, keys] {
            HWND popup = nullptr;
            for (int i = 0; i < 250 && popup == nullptr; ++i) {
                popup = ::FindWindowW(L"#32768", nullptr);
                if (popup == nullptr || !::IsWindowVisible(popup)) popup = nullptr;
                ::Sleep(20);
            }
            if (popup == nullptr) return;
            // The menu opens at the pointer; a pointer left over its first entry can highlight
            // that entry before the keys arrive, so it is moved clear of the menu first.
            RECT shownAt{};
            ::GetWindowRect(popup, &shownAt);
            ::SetCursorPos(shownAt.right + 150, shownAt.bottom + 150);
            ::Sleep(150);
            HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
            if (menu != nullptr) {
                shown = Items(menu);
                // Which entry is highlighted before the first key, for the failure message.
                for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                    if ((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0) highlighted = i;
                }
            }
            // The keys are written for a menu without a highlighted entry. Under load Wine
            // sometimes opens it with the first entry highlighted (seen in full runs, even with
            // the pointer moved away): the first Down is then already done.
            size_t first = 0;
            if (highlighted == 0 && !keys.empty() && keys.front() == VK_DOWN) first = 1;
            for (size_t k = first; k < keys.size(); ++k) {
                robot::SendKey(keys[k]);
                ::Sleep(100);
            }
        });
    }
    ~PopupDriver() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    Texts shown;
    int highlighted = -1;

private:
    std::thread thread_;
};

TEST_F(MenuTest, TheContextMenuAnswersTheChosenEntryOrZero) {
    dialogs.Show(window);
    Pump(100);
    RECT frame{};
    ::GetWindowRect(handle, &frame);
    ::SetCursorPos(frame.left + 40, frame.top + 60);
    const std::vector<MenuEntryLook> entries = {Look("Ja"), Look("Nein", true), Look("Vielleicht", false, true),
                                                Look(""), Look("Ende")};
    struct Case {
        std::vector<UINT> keys;
        int answer;
    };
    // Down stops on the greyed entry, which cannot be chosen, and goes over the separator.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, 1}, {{VK_ESCAPE}, 0}, {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 5}};
    for (const Case& c : cases) {
        PopupDriver driver(c.keys);
        const int answer = dialogs.ShowPopupMenu(window, entries);
        driver.Join();
        EXPECT_EQ(driver.shown, (Texts{"Ja", "+Nein", "~Vielleicht", "---", "Ende"}));
        EXPECT_EQ(answer, c.answer) << "entry highlighted before the keys: " << driver.highlighted;
        Pump(50);
    }
    EXPECT_EQ(dialogs.ShowPopupMenu(window + 1000, entries), 0);
}

} // namespace
} // namespace nudge::win32::dialog
