// The script's dialog windows on Win32 (Win32Dialogs): real windows and controls under Wine.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"
#include <winspool.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/dialog/print_window.h"
#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/forms/form.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "remove_tree.h"
#include "robot/robot.h"

namespace nudge::win32::dialog {
namespace {

using test::RemoveTree;

// 1440 twips per inch over 25.4 mm per inch; the button template's 22.49 mm become 22.49 *
// 56.692913 ≈ 1275 twips, its 8.73 mm about 495.
constexpr double kTwipsPerMm = 56.692913;

// Runs the thread's messages for a while, through the dialog manager as the runtime does.
void Pump(DWORD milliseconds) {
    // The do-while drains the queue at least once even for a zero duration; Sleep(5) keeps the
    // loop from spinning.
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message RouteDialogMessage reports as handled goes no further; the rest are
            // translated, so key downs yield character messages, and dispatched.
            if (forms::RouteDialogMessage(msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount64() < end);
}

// The class name goes into a 64-character buffer, so longer names are cut; it is narrowed for
// comparison with the literals in the tests.
std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return Narrow(name);
}

// GetWindowRect gives screen coordinates; MapWindowPoints with a null source treats the RECT as
// two POINTs and converts both into the parent's client coordinates, where MoveControl places
// children.
RECT ChildRect(HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Records what the windows report; can unload a window from inside its close request.
struct RecordingSink : DialogEvents {
    // Set by the fixture before any event arrives; CloseRequested dereferences it only when
    // unloadOnClose is set.
    Win32Dialogs* dialogs = nullptr;
    std::vector<std::string> events;
    bool unloadOnClose = false;
    // Whether the HWND still existed right after UnloadWindow returned inside the close request.
    bool aliveInsideClose = false;
    void Activated(DialogWindowId) override { events.push_back("activated"); }
    void Resized(DialogWindowId) override { events.push_back("resized"); }
    void CloseRequested(DialogWindowId window) override {
        events.push_back("close");
        if (!unloadOnClose) return;
        // The handle is read before unloading because afterwards the id is stale and WindowHandle
        // returns nullptr.
        HWND handle = dialogs->WindowHandle(window);
        dialogs->UnloadWindow(window);
        // Still there: its WM_CLOSE is being handled right now.
        aliveInsideClose = ::IsWindow(handle) != FALSE;
    }
    // The element and window events have their own tests (control_events_test.cpp).
    void ControlEvent(DialogControlId, ControlNotice) override {}
    void WindowPress(DialogWindowId, bool) override {}
    void MouseDown(DialogWindowId, int) override {}
    void MouseMoved(DialogWindowId, double, double) override {}
    void KeyDown(DialogWindowId, int, int) override {}
    void KeyTyped(DialogWindowId, unsigned char) override {}
    void KeyUp(DialogWindowId) override {}
    CharVerdict FilterChar(DialogControlId, unsigned char) override { return CharVerdict::Keep; }
    bool FileOver(DialogControlId, const std::string&, bool) override { return false; }
};

// Each test gets a fresh Win32Dialogs on the current module, the recording sink wired both ways,
// and a list of the controls reported through onClick; TearDown unloads every window so none is
// left for the next test.
class DialogTest : public ::testing::Test {
protected:
    Win32Dialogs dialogs{::GetModuleHandleW(nullptr)};
    RecordingSink sink;
    std::vector<DialogControlId> clicks;

    void SetUp() override {
        sink.dialogs = &dialogs;
        dialogs.SetEventSink(&sink);
        // Clicks are recorded in order, so tests compare the whole sequence, for example exactly
        // one click on c.
        dialogs.onClick = [this](DialogControlId control) { clicks.push_back(control); };
    }
    void TearDown() override { dialogs.UnloadAll(); }

    // Twips to whole device pixels at the window's own DPI; with 1440 twips per inch a pixel at 96
    // DPI is 15 twips, so 1140 twips are 76 pixels.
    int Pixels(DialogWindowId window, double twips) {
        return forms::TwipsToPixelsAt(twips, forms::WindowDpi(dialogs.WindowHandle(window)));
    }
    // Used as the tolerance for twips read back from a window: positions pass through whole
    // pixels, so they can differ by up to one pixel's worth.
    double TwipsPerPixel(DialogWindowId window) {
        return forms::TwipsPerPixelAt(forms::WindowDpi(dialogs.WindowHandle(window)));
    }
};

TEST_F(DialogTest, NewWindowHasTheDesignLookAndIsHidden) {
    const DialogWindowId window = dialogs.CreateWindow();
    ASSERT_NE(window, 0u);
    HWND handle = dialogs.WindowHandle(window);
    EXPECT_FALSE(dialogs.Visible(window));
    EXPECT_EQ(robot::WindowText(handle), "Ansicht");
    const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
    // WS_CAPTION is two style bits, so the masked style must equal all of it, not just be
    // non-zero.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    RECT rect{};
    ::GetWindowRect(handle, &rect);
    // The default outer rectangle: corner at 1140, 1530 twips and size 7245 x 6060 twips, each
    // converted at the window's DPI, frame included.
    EXPECT_EQ(rect.left, Pixels(window, 1140));
    EXPECT_EQ(rect.top, Pixels(window, 1530));
    EXPECT_EQ(rect.right - rect.left, Pixels(window, 7245));
    EXPECT_EQ(rect.bottom - rect.top, Pixels(window, 6060));
    const TwipsBox box = dialogs.WindowBox(window);
    EXPECT_NEAR(box.width, 7245, TwipsPerPixel(window));
    // Back and fore colours start as the system's button face and window text colours.
    EXPECT_EQ(dialogs.BackColour(window), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dialogs.ForeColour(window), ::GetSysColor(COLOR_WINDOWTEXT));
    // The icon is the runtime's own from the start.
    EXPECT_NE(::SendMessageW(handle, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(DialogTest, TemplatesHaveTheirKindsClassSizeAndCaption) {
    const DialogWindowId window = dialogs.CreateWindow();
    // One row per kind: the expected window class, the design size and position in millimetres
    // (turned into twips with kTwipsPerMm, then pixels) and the default caption; only the image
    // template sits away from the origin, at 5.29, 23.28 mm.
    struct Case {
        DialogControlKind kind;
        const char* className;
        double widthMm, heightMm, leftMm, topMm;
        const char* caption;
    };
    const Case cases[] = {
        {DialogControlKind::Button, "Button", 22.49, 8.73, 0, 0, "Button"},
        {DialogControlKind::Option, "Button", 23.55, 8.73, 0, 0, "Option1"},
        {DialogControlKind::TextField, "Edit", 23.55, 5.12, 0, 0, ""},
        {DialogControlKind::Label, "Static", 94.19, 3.44, 0, 0, "Bezeichner"},
        {DialogControlKind::Image, "Static", 18.26, 15.08, 5.29, 23.28, ""},
        {DialogControlKind::List, "ListBox", 34.13, 14.82, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const DialogControlId control = dialogs.CreateTemplate(window, c.kind);
        HWND handle = dialogs.ControlHandle(control);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(ClassOf(handle), c.className);
        // Every template starts hidden.
        EXPECT_FALSE(dialogs.ControlVisible(control));
        const RECT rect = ChildRect(handle);
        EXPECT_EQ(rect.left, Pixels(window, c.leftMm * kTwipsPerMm));
        EXPECT_EQ(rect.top, Pixels(window, c.topMm * kTwipsPerMm));
        EXPECT_EQ(rect.right - rect.left, Pixels(window, c.widthMm * kTwipsPerMm));
        EXPECT_EQ(rect.bottom - rect.top, Pixels(window, c.heightMm * kTwipsPerMm));
        EXPECT_EQ(dialogs.Text(control), c.caption);
    }
    const DialogControlId combo = dialogs.CreateTemplate(window, DialogControlKind::Combo);
    HWND comboHandle = dialogs.ControlHandle(combo);
    EXPECT_EQ(ClassOf(comboHandle), "ComboBox");
    // The low two style bits select the combo type, so masking with 3 tells a drop-down list from
    // a simple or drop-down combo.
    EXPECT_EQ(::GetWindowLongPtrW(comboHandle, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(dialogs.EntryCount(combo), 0);
    // A fresh combo has no entries, and -1 means no selection.
    EXPECT_EQ(dialogs.SelectedEntry(combo), -1);
}

TEST_F(DialogTest, MovesAreRefusedForNegativeSizesAndValuesBeyondRange) {
    const DialogWindowId window = dialogs.CreateWindow();
    const TwipsBox before = dialogs.WindowBox(window);
    struct Case {
        TwipsBox box;
        bool accepted;
    };
    // Negative widths or heights and coordinates too large to convert are refused; a zero size and
    // a negative left edge are accepted, so a window may sit partly off screen.
    const Case cases[] = {
        {{1500, 1500, -15, 3000}, false},
        {{1500, 1500, 3000, -15}, false},
        {{1e9, 1500, 3000, 3000}, false},
        {{1500, 1500, 3000, 1e12}, false},
        {{1500, 1500, 0, 0}, true},
        {{-3000, 1500, 3000, 3000}, true},
    };
    // The accepted cases do move the window; a failure names its case by left edge and width.
    for (const Case& c : cases) EXPECT_EQ(dialogs.MoveWindow(window, c.box), c.accepted) << c.box.left << " " << c.box.width;
    ASSERT_TRUE(dialogs.MoveWindow(window, {1500, 1200, 4500, 3000}));
    const TwipsBox after = dialogs.WindowBox(window);
    EXPECT_NEAR(after.left, 1500, TwipsPerPixel(window));
    EXPECT_NEAR(after.top, 1200, TwipsPerPixel(window));
    EXPECT_NEAR(after.width, 4500, TwipsPerPixel(window));
    // 4500 differs from the default 7245, so this shows the last move took effect.
    EXPECT_NE(after.width, before.width);
}

TEST_F(DialogTest, StyleBitsAreAddedAndRemoved) {
    const DialogWindowId window = dialogs.CreateWindow();
    HWND handle = dialogs.WindowHandle(window);
    // A positive argument adds the bits and a negative one removes them: 0x10000 is
    // WS_MAXIMIZEBOX, 0x40000 WS_THICKFRAME, and -0x800000 takes WS_BORDER away while the maximise
    // box added before stays.
    dialogs.ChangeStyleBits(window, 0x10000);
    dialogs.ChangeStyleBits(window, 0x40000);
    EXPECT_NE(::GetWindowLongPtrW(handle, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
    EXPECT_NE(::GetWindowLongPtrW(handle, GWL_STYLE) & WS_THICKFRAME, 0);
    dialogs.ChangeStyleBits(window, -0x800000);
    EXPECT_EQ(::GetWindowLongPtrW(handle, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_NE(::GetWindowLongPtrW(handle, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
    // SetTopmost switches the WS_EX_TOPMOST extended style both ways.
    dialogs.SetTopmost(window, true);
    EXPECT_NE(::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    dialogs.SetTopmost(window, false);
    EXPECT_EQ(::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(DialogTest, OneOptionOfAWindowIsSelectedAlsoWhenTheUserClicks) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId a = dialogs.CreateTemplate(window, DialogControlKind::Option);
    // Copies share the original's window, so a, b and c are one option group.
    const DialogControlId b = dialogs.CopyControl(a);
    const DialogControlId c = dialogs.CopyControl(a);
    dialogs.SetChecked(a, true);
    // Checking b unchecks a: at most one option per window is selected.
    dialogs.SetChecked(b, true);
    EXPECT_FALSE(dialogs.Checked(a));
    EXPECT_TRUE(dialogs.Checked(b));
    // A copy does not take over the selection.
    const DialogControlId d = dialogs.CopyControl(b);
    EXPECT_FALSE(dialogs.Checked(d));
    for (DialogControlId option : {a, b, c}) dialogs.SetVisible(option, true);
    // Once shown, BM_CLICK acts like a user click: c becomes the selected option, b loses it, and
    // onClick reports only c, which shows the SetChecked calls above reported no clicks.
    dialogs.Show(window);
    ::SendMessageW(dialogs.ControlHandle(c), BM_CLICK, 0, 0);
    EXPECT_TRUE(dialogs.Checked(c));
    EXPECT_FALSE(dialogs.Checked(b));
    EXPECT_EQ(clicks, std::vector<DialogControlId>{c});
}

TEST_F(DialogTest, EnterPressesTheDefaultAndEscapeTheCancelButton) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId first = dialogs.CreateTemplate(window, DialogControlKind::Button);
    // first and second are copies in the same place; third moves 600 twips down to a place of its
    // own.
    const DialogControlId second = dialogs.CopyControl(first);
    const DialogControlId third = dialogs.CopyControl(first);
    dialogs.MoveControl(third, {0, 600, 1275, 495});
    for (DialogControlId button : {first, second, third}) dialogs.SetVisible(button, true);
    dialogs.SetDefaultButton(first, true);
    dialogs.SetDefaultButton(second, true);  // one default per window
    dialogs.SetCancelButton(first, true);
    HWND handle = dialogs.WindowHandle(window);
    // Making second the default takes the role from first: first falls back to BS_PUSHBUTTON,
    // second gets BS_DEFPUSHBUTTON, and DM_GETDEFID reports second's control id in its low word.
    EXPECT_EQ(::GetWindowLongPtrW(dialogs.ControlHandle(first), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(::GetWindowLongPtrW(dialogs.ControlHandle(second), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(LOWORD(::SendMessageW(handle, DM_GETDEFID, 0, 0)), ::GetDlgCtrlID(dialogs.ControlHandle(second)));

    dialogs.Show(window);
    ASSERT_TRUE(dialogs.Focus(third));
    // PostKey only posts the key, so Pump must run for the dialog manager to turn Escape into a
    // click on the cancel button, first, even though the focus is on third.
    robot::PostKey(dialogs.ControlHandle(third), VK_ESCAPE);
    Pump(100);
    EXPECT_EQ(clicks, std::vector<DialogControlId>{first});
    // A multi-line text field keeps Enter for itself; the focus on a label-free window with an
    // edit elsewhere: Enter from a plain control goes to the default button.
    clicks.clear();
    // third becomes the default, taking the role from second.
    dialogs.SetDefaultButton(third, true);
    ASSERT_TRUE(dialogs.Focus(first));
    dialogs.SetCancelButton(first, false);
    robot::PostKey(dialogs.ControlHandle(first), VK_ESCAPE);
    Pump(100);
    EXPECT_TRUE(clicks.empty()) << "no cancel button any more";
    const DialogControlId list = dialogs.CreateTemplate(window, DialogControlKind::List);
    dialogs.SetVisible(list, true);
    ASSERT_TRUE(dialogs.Focus(list));
    // With the focus on the list, Enter presses the default button, now third; the Escape before
    // it pressed nothing.
    robot::PostKey(dialogs.ControlHandle(list), VK_RETURN);
    Pump(100);
    EXPECT_EQ(clicks, std::vector<DialogControlId>{third});
}

TEST_F(DialogTest, TabFollowsTheTabOrderNotThePaintingOrder) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId a = dialogs.CreateTemplate(window, DialogControlKind::Button);
    const DialogControlId b = dialogs.CopyControl(a);
    const DialogControlId label = dialogs.CreateTemplate(window, DialogControlKind::Label);
    const DialogControlId c = dialogs.CopyControl(a);
    dialogs.CopyControl(a);  // stays hidden: Tab passes it by
    for (DialogControlId control : {a, b, c, label}) dialogs.SetVisible(control, true);
    // Tab order now a, b, label, c, the hidden copy; c goes first, b goes to the front for painting.
    dialogs.SetTabPosition(c, 0);
    // BringToFront changes only the painting order: b becomes the first child GW_CHILD returns,
    // yet the Tab walk below ignores that order.
    dialogs.BringToFront(b);
    EXPECT_EQ(::GetWindow(dialogs.WindowHandle(window), GW_CHILD), dialogs.ControlHandle(b));
    dialogs.Show(window);
    ASSERT_TRUE(dialogs.Focus(c));
    std::vector<HWND> visited;
    // Each Tab is posted and pumped before the focus is read, so every step passes through the
    // dialog manager.
    for (int i = 0; i < 4; ++i) {
        robot::PostKey(::GetFocus(), VK_TAB);
        Pump(50);
        visited.push_back(::GetFocus());
    }
    // c -> a -> b -> (label and hidden skipped) c -> a
    const std::vector<HWND> expected = {dialogs.ControlHandle(a), dialogs.ControlHandle(b), dialogs.ControlHandle(c),
                                        dialogs.ControlHandle(a)};
    EXPECT_EQ(visited, expected);
    // An insertion beyond the end appends; a negative position changes nothing.
    dialogs.SetTabPosition(a, 99);
    dialogs.SetTabPosition(b, -1);
    ASSERT_TRUE(dialogs.Focus(b));
    robot::PostKey(::GetFocus(), VK_TAB);
    Pump(50);
    EXPECT_EQ(::GetFocus(), dialogs.ControlHandle(a));
}

TEST_F(DialogTest, AlignmentReachesLabelsAndTextFieldsWhichKeepTheirState) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId label = dialogs.CreateTemplate(window, DialogControlKind::Label);
    const DialogControlId field = dialogs.CreateTemplate(window, DialogControlKind::TextField);
    dialogs.SetVisible(field, true);
    dialogs.SetText(field, "Zeile eins\r\nZeile zwei");
    dialogs.SetMaxLength(field, 40);
    dialogs.SetReadOnly(field, true);
    dialogs.SetTooltip(field, "Hinweis");
    dialogs.Show(window);
    // The field is focused before any alignment change so each round can check that the focus
    // survives.
    ASSERT_TRUE(dialogs.Focus(field));
    struct Case {
        int alignment;
        LONG_PTR labelStyle;
        LONG_PTR fieldStyle;
    };
    // The cases end on 0 so the last round shows the right and centre bits are cleared again, not
    // only set; ES_LEFT is 0, so left means neither bit.
    const Case cases[] = {{1, SS_RIGHT, ES_RIGHT}, {2, SS_CENTER, ES_CENTER}, {0, SS_LEFT, ES_LEFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        dialogs.SetAlignment(label, c.alignment);
        dialogs.SetAlignment(field, c.alignment);
        // SS_TYPEMASK covers the static's alignment values, which share those low bits with the
        // other static types.
        EXPECT_EQ(::GetWindowLongPtrW(dialogs.ControlHandle(label), GWL_STYLE) & SS_TYPEMASK, c.labelStyle);
        // The edit handle is fetched anew each round, so the checks hold whether or not the
        // alignment change replaced the edit window; text, limit, read-only, multi-line,
        // visibility and focus must all carry over.
        HWND edit = dialogs.ControlHandle(field);
        const LONG_PTR style = ::GetWindowLongPtrW(edit, GWL_STYLE);
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), c.fieldStyle);
        EXPECT_NE(style & ES_MULTILINE, 0);
        EXPECT_NE(style & ES_READONLY, 0);
        EXPECT_TRUE(dialogs.ControlVisible(field));
        EXPECT_EQ(dialogs.Text(field), "Zeile eins\r\nZeile zwei");
        EXPECT_EQ(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 40);
        EXPECT_EQ(::GetFocus(), edit);
    }
}

// The tooltip window the dialog window owns, or nullptr.
HWND TooltipOf(HWND window) {
    // Owner in and first match out travel through the LPARAM, because the callback is a
    // capture-less lambda converted to a plain function pointer.
    struct Search {
        HWND owner;
        HWND found;
    } search{window, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            // EnumThreadWindows visits the thread's top-level windows; the tooltip control is one
            // of them, owned by the dialog window rather than its child, and returning FALSE stops
            // at the first match.
            if (::GetWindow(candidate, GW_OWNER) == s->owner && ClassOf(candidate) == "tooltips_class32") {
                s->found = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(DialogTest, CopiesKeepTheLookButNotTheRoles) {
    const DialogWindowId window = dialogs.CreateWindow();
    // One button given every role and property and then copied, to show which of them survive the
    // copy.
    const DialogControlId box = dialogs.CreateTemplate(window, DialogControlKind::Button);
    dialogs.SetDefaultButton(box, true);
    dialogs.SetCancelButton(box, true);
    dialogs.MakeCheckBox(box);
    dialogs.SetChecked(box, true);
    dialogs.SetFontBold(box, true);
    dialogs.SetFontSize(box, 12);
    dialogs.SetBorder(box, true);
    dialogs.SetTooltip(box, "Tipp");
    ASSERT_TRUE(dialogs.MoveControl(box, {300, 450, 2000, 600}));
    // Split so the hex escape stops before the e, which would otherwise be read as another hex
    // digit.
    dialogs.SetText(box, "Gr\xF6\xDF" "e");
    dialogs.SetVisible(box, true);
    const DialogControlId copy = dialogs.CopyControl(box);
    HWND handle = dialogs.ControlHandle(copy);
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(dialogs.ControlVisible(copy));
    EXPECT_EQ(dialogs.Text(copy), "Gr\xF6\xDF" "e");
    // A check box's copy is a push button: the check-box look is not one of the copied properties.
    EXPECT_EQ(::GetWindowLongPtrW(handle, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // The border does carry over to the copy.
    EXPECT_NE(::GetWindowLongPtrW(handle, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_FALSE(dialogs.Checked(copy));
    const TwipsBox original = dialogs.ControlBox(box);
    const TwipsBox copied = dialogs.ControlBox(copy);
    EXPECT_EQ(copied.left, original.left);
    EXPECT_EQ(copied.top, original.top);
    EXPECT_EQ(copied.width, original.width);
    EXPECT_EQ(copied.height, original.height);
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HGDIOBJ>(::SendMessageW(handle, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfHeight, forms::FontHeightAt(12, forms::WindowDpi(dialogs.WindowHandle(window))));
    // The tooltip control holds one tool for each control with a tooltip: the original's and the
    // copy's make 2.
    EXPECT_EQ(::SendMessageW(TooltipOf(dialogs.WindowHandle(window)), TTM_GETTOOLCOUNT, 0, 0), 2);
    // A check box is no default button; the copy took no cancel role either.
    EXPECT_EQ(::SendMessageW(dialogs.WindowHandle(window), DM_GETDEFID, 0, 0), 0);
    dialogs.Show(window);
    ASSERT_TRUE(dialogs.Focus(box));
    robot::PostKey(dialogs.ControlHandle(box), VK_ESCAPE);
    Pump(100);
    // Escape clicks only the original, which keeps its cancel role after MakeCheckBox.
    EXPECT_EQ(clicks, std::vector<DialogControlId>{box});
    dialogs.SetTooltip(box, "");
    // Clearing the original's tooltip removes only its tool; the copy's stays.
    EXPECT_EQ(::SendMessageW(TooltipOf(dialogs.WindowHandle(window)), TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(DialogTest, MousePointerOfAControl) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId button = dialogs.CreateTemplate(window, DialogControlKind::Button);
    dialogs.SetVisible(button, true);
    HWND parent = dialogs.WindowHandle(window);
    HWND child = dialogs.ControlHandle(button);
    // Mimics the system: WM_SETCURSOR goes to the parent with the child under the mouse in wParam
    // and the hit-test code plus the mouse message in lParam.
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    dialogs.SetMousePointer(button, 11);
    // Pointer code 11 gives IDC_WAIT and code 3 the I-beam; the parent returns TRUE to say it set
    // the cursor itself.
    EXPECT_EQ(::SendMessageW(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), overClient), TRUE);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    dialogs.SetMousePointer(button, 3);
    ::SendMessageW(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), overClient);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_IBEAM));
    dialogs.SetMousePointer(button, 0);
    ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
    ::SendMessageW(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), overClient);
    EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_IBEAM));
}

TEST_F(DialogTest, ListAndComboEntriesAreRead) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId list = dialogs.CreateTemplate(window, DialogControlKind::List);
    const DialogControlId combo = dialogs.CreateTemplate(window, DialogControlKind::Combo);
    HWND listHandle = dialogs.ControlHandle(list);
    HWND comboHandle = dialogs.ControlHandle(combo);
    for (const wchar_t* entry : {L"Eins", L"Zw\u00F6lf", L"Drei"}) {
        ::SendMessageW(listHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        ::SendMessageW(comboHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    EXPECT_EQ(dialogs.EntryCount(list), 3);
    // No selection yet gives -1.
    EXPECT_EQ(dialogs.SelectedEntry(list), -1);
    ::SendMessageW(listHandle, LB_SETSEL, TRUE, 2);
    ::SendMessageW(listHandle, LB_SETSEL, TRUE, 0);
    // LB_SETSEL (wParam TRUE, lParam the index) selected 2 and then 0, and both stay selected;
    // index 7, past the end, reads as not selected.
    EXPECT_TRUE(dialogs.EntrySelected(list, 0));
    EXPECT_FALSE(dialogs.EntrySelected(list, 1));
    EXPECT_TRUE(dialogs.EntrySelected(list, 2));
    EXPECT_FALSE(dialogs.EntrySelected(list, 7));
    // With two entries selected the test checks only that some entry is reported, not which.
    EXPECT_NE(dialogs.SelectedEntry(list), -1);
    // The wide entry comes back narrowed to the byte string compared here; index 3, one past the
    // last entry, reads as empty.
    EXPECT_EQ(dialogs.EntryText(list, 1), "Zw\xF6lf");
    EXPECT_EQ(dialogs.EntryText(list, 3), "");
    EXPECT_EQ(dialogs.EntryCount(combo), 3);
    ::SendMessageW(comboHandle, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(dialogs.SelectedEntry(combo), 1);
    EXPECT_TRUE(dialogs.EntrySelected(combo, 1));
    EXPECT_FALSE(dialogs.EntrySelected(combo, 0));
    EXPECT_EQ(dialogs.EntryText(combo, 1), "Zw\xF6lf");
    // The visible face of the combo box is its design height, not the drop-down list's.
    const RECT rect = ChildRect(comboHandle);
    // 5.82 mm is about 330 twips; the combo's window must stay below twice that, so it does not
    // include the dropped list.
    EXPECT_LT(rect.bottom - rect.top, Pixels(window, 2 * 5.82 * kTwipsPerMm));
}

TEST_F(DialogTest, LabelsAndImagesShowTheDrawingBehindThem) {
    const DialogWindowId window = dialogs.CreateWindow();
    int width = 0;
    int height = 0;
    dialogs.ClientPixels(window, width, height);
    // One band covers the whole client area in red, so every spot where a label or an image is
    // transparent reads red.
    dialogs.FillBands(window, {{0, 0, width, height, RGB(200, 0, 0)}});
    const DialogControlId label = dialogs.CreateTemplate(window, DialogControlKind::Label);
    dialogs.SetText(label, "i");
    dialogs.MoveControl(label, {0, 0, 3000, 600});
    dialogs.SetVisible(label, true);
    const DialogControlId image = dialogs.CreateTemplate(window, DialogControlKind::Image);
    // The image spans 0..1500 twips across and 1500..3000 down; 750, 2250 is its centre.
    dialogs.MoveControl(image, {0, 1500, 1500, 1500});
    dialogs.SetVisible(image, true);
    dialogs.Show(window);
    Pump(100);
    int shownWidth = 0;
    int shownHeight = 0;
    {
        // Scoped so this capture's bitmap and DC are released before the second capture.
        UniqueGdiObject capture = CaptureClientArea(dialogs.WindowHandle(window), shownWidth, shownHeight);
        ASSERT_TRUE(capture);
        UniqueDc dc(::CreateCompatibleDC(nullptr));
        SelectedObject selected(dc.get(), capture.get());
        // Inside the label, away from its one letter, and inside the empty image: the drawing.
        EXPECT_EQ(::GetPixel(dc.get(), Pixels(window, 2500), Pixels(window, 300)), RGB(200, 0, 0));
        EXPECT_EQ(::GetPixel(dc.get(), Pixels(window, 750), Pixels(window, 2250)), RGB(200, 0, 0));
    }
    // A picture stretched over the image.
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    {
        // A 2 x 2 bitmap filled green through a memory DC; after SetClipboardData the system owns
        // it, so it is not deleted here.
        HBITMAP green = ::CreateBitmap(2, 2, 1, 32, nullptr);
        UniqueDc dc(::CreateCompatibleDC(nullptr));
        SelectedObject selected(dc.get(), green);
        RECT all{0, 0, 2, 2};
        UniqueGdiObject brush(::CreateSolidBrush(RGB(0, 160, 0)));
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(brush.get()));
        ::SetClipboardData(CF_BITMAP, green);
    }
    ::CloseClipboard();
    ASSERT_TRUE(dialogs.LoadClipboardToTemp());
    // Stretch is set before the picture so it is drawn over the image's 1500 x 1500 twip box
    // instead of shrinking the image to 2 x 2 pixels.
    dialogs.SetStretch(image, true);
    dialogs.SetPictureFromTemp(image);
    Pump(100);
    UniqueGdiObject capture = CaptureClientArea(dialogs.WindowHandle(window), shownWidth, shownHeight);
    ASSERT_TRUE(capture);
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    SelectedObject selected(dc.get(), capture.get());
    EXPECT_EQ(::GetPixel(dc.get(), Pixels(window, 750), Pixels(window, 2250)), RGB(0, 160, 0));
    // 1400, 2900 twips is just inside the image's bottom-right corner, so the stretch reaches the
    // far edge.
    EXPECT_EQ(::GetPixel(dc.get(), Pixels(window, 1400), Pixels(window, 2900)), RGB(0, 160, 0));
}

TEST_F(DialogTest, StateOfAHiddenWindowWaitsForItsShowing) {
    const DialogWindowId window = dialogs.CreateWindow();
    // A state set while the window is hidden is kept and reported at once, but applied only when
    // the window is shown.
    dialogs.SetState(window, WindowState::Maximised);
    EXPECT_FALSE(dialogs.Visible(window));
    EXPECT_EQ(dialogs.State(window), WindowState::Maximised);
    dialogs.Show(window);
    EXPECT_TRUE(::IsZoomed(dialogs.WindowHandle(window)));
    EXPECT_EQ(dialogs.State(window), WindowState::Maximised);
    dialogs.SetState(window, WindowState::Minimised);
    EXPECT_EQ(dialogs.State(window), WindowState::Minimised);
    dialogs.SetState(window, WindowState::Normal);
    EXPECT_EQ(dialogs.State(window), WindowState::Normal);
}

TEST_F(DialogTest, EndOfSessionClosesOnlyAWindowTheRulesUnload) {
    const DialogWindowId window = dialogs.CreateWindow();
    HWND handle = dialogs.WindowHandle(window);
    // The close request goes to the sink; since the sink leaves the window loaded, ending the
    // session is refused with FALSE.
    EXPECT_EQ(::SendMessageW(handle, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(sink.events, std::vector<std::string>{"close"});
    sink.unloadOnClose = true;
    // Now the sink unloads inside the request, so the session may end, and the window is gone by
    // the time SendMessageW returns.
    EXPECT_EQ(::SendMessageW(handle, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(DialogTest, FocusFailsForHiddenAndDisabledControlsAndHiddenWindows) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId field = dialogs.CreateTemplate(window, DialogControlKind::TextField);
    const DialogControlId label = dialogs.CreateTemplate(window, DialogControlKind::Label);
    dialogs.SetVisible(field, true);
    dialogs.SetVisible(label, true);
    // Fails while the window is hidden, although the field itself is visible.
    EXPECT_FALSE(dialogs.Focus(field)) << "window hidden";
    dialogs.Show(window);
    EXPECT_TRUE(dialogs.Focus(field));
    EXPECT_FALSE(dialogs.Focus(label)) << "a label takes no focus";
    dialogs.SetEnabled(field, false);
    EXPECT_FALSE(dialogs.Focus(field));
    dialogs.SetEnabled(field, true);
    dialogs.SetVisible(field, false);
    EXPECT_FALSE(dialogs.Focus(field));
    // 0 is the id CreateTemplate returns on failure, and focusing it fails too.
    EXPECT_FALSE(dialogs.Focus(0));
}

TEST_F(DialogTest, DrawingSurvivesGrowingAndPointColourReadsIt) {
    const DialogWindowId window = dialogs.CreateWindow();
    dialogs.SetBackColour(window, RGB(10, 20, 30));
    // Bands in pixels as left, top, right, bottom: red 0..10, then blue 5..10 drawn over it, so
    // pixel 7, 7 is blue and 2, 2 red.
    dialogs.FillBands(window, {{0, 0, 10, 10, RGB(255, 0, 0)}, {5, 5, 10, 10, RGB(0, 0, 255)}});
    const double tpp = TwipsPerPixel(window);
    // PointColour takes twips, so n * tpp addresses pixel n; pixel 12 lies past both bands and
    // reads the back colour.
    EXPECT_EQ(dialogs.PointColour(window, 2 * tpp, 2 * tpp), RGB(255, 0, 0));
    EXPECT_EQ(dialogs.PointColour(window, 7 * tpp, 7 * tpp), RGB(0, 0, 255));
    EXPECT_EQ(dialogs.PointColour(window, 12 * tpp, 2 * tpp), RGB(10, 20, 30));
    int width = 0;
    int height = 0;
    dialogs.ClientPixels(window, width, height);
    // One twip past the right edge, or any negative coordinate, is outside the drawing and gives
    // -1.
    EXPECT_EQ(dialogs.PointColour(window, width * tpp + 1, 0), -1);
    EXPECT_EQ(dialogs.PointColour(window, -1, 0), -1);
    const TwipsBox box = dialogs.WindowBox(window);
    // Doubling the window keeps what was drawn and fills the new area with the back colour.
    ASSERT_TRUE(dialogs.MoveWindow(window, {box.left, box.top, box.width * 2, box.height * 2}));
    int grownWidth = 0;
    int grownHeight = 0;
    dialogs.ClientPixels(window, grownWidth, grownHeight);
    ASSERT_GT(grownWidth, width);
    EXPECT_EQ(dialogs.PointColour(window, 2 * tpp, 2 * tpp), RGB(255, 0, 0));
    EXPECT_EQ(dialogs.PointColour(window, (grownWidth - 2) * tpp, (grownHeight - 2) * tpp), RGB(10, 20, 30));
    // The window shows its drawing.
    dialogs.Show(window);
    Pump(100);
    int shownWidth = 0;
    UniqueGdiObject capture = CaptureClientArea(dialogs.WindowHandle(window), shownWidth, grownHeight);
    ASSERT_TRUE(capture);
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    SelectedObject selected(dc.get(), capture.get());
    // The capture is in device pixels, so 2, 2 and 7, 7 are addressed directly.
    EXPECT_EQ(::GetPixel(dc.get(), 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc.get(), 7, 7), RGB(0, 0, 255));
    // A new background colour clears the drawing.
    dialogs.SetBackColour(window, RGB(0, 128, 0));
    EXPECT_EQ(dialogs.PointColour(window, 2 * tpp, 2 * tpp), RGB(0, 128, 0));
}

TEST_F(DialogTest, UnloadFromInsideTheCloseRequestWaitsUntilTheMessageIsHandled) {
    const DialogWindowId window = dialogs.CreateWindow();
    HWND handle = dialogs.WindowHandle(window);
    dialogs.Show(window);
    // WM_CLOSE is sent synchronously, and the sink unloads the window while it is handled.
    sink.unloadOnClose = true;
    ::SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(sink.aliveInsideClose);
    EXPECT_FALSE(::IsWindow(handle));
    // The id is stale now: calls do nothing.
    EXPECT_EQ(dialogs.WindowHandle(window), nullptr);
    EXPECT_FALSE(dialogs.Visible(window));
    // With the stale id CreateTemplate returns 0, its failure id, and PointColour -1.
    EXPECT_EQ(dialogs.CreateTemplate(window, DialogControlKind::Button), 0u);
    EXPECT_EQ(dialogs.PointColour(window, 0, 0), -1);
}

TEST_F(DialogTest, CloseRequestLeavesTheWindowToTheRules) {
    const DialogWindowId window = dialogs.CreateWindow();
    dialogs.Show(window);
    Pump(50);
    EXPECT_NE(std::find(sink.events.begin(), sink.events.end(), "resized"), sink.events.end());
    EXPECT_NE(std::find(sink.events.begin(), sink.events.end(), "activated"), sink.events.end());
    // Showing alone produced resized and activated events; they are cleared so only the close
    // request is compared.
    sink.events.clear();
    ::SendMessageW(dialogs.WindowHandle(window), WM_CLOSE, 0, 0);
    EXPECT_EQ(sink.events, std::vector<std::string>{"close"});
    // Without an unload in the sink a close request changes nothing; the window stays visible.
    EXPECT_TRUE(dialogs.Visible(window));
}

TEST_F(DialogTest, ModalShowingEndsWhenTheWindowIsHidden) {
    const DialogWindowId other = dialogs.CreateWindow();
    dialogs.Show(other);
    const DialogWindowId window = dialogs.CreateWindow();
    // A timer callback must be a plain function pointer, so it reaches the test's state through
    // statics instead of captures.
    static Win32Dialogs* current = nullptr;
    static DialogWindowId hideMe = 0;
    static bool otherDisabled = false;
    static HWND otherHandle = nullptr;
    current = &dialogs;
    hideMe = window;
    otherHandle = dialogs.WindowHandle(other);
    // A thread timer with no window: its WM_TIMER is dispatched by RunModal's own loop after 100
    // ms; it kills itself so it runs once, records whether the other window was disabled during
    // the modal showing, and hides the modal window, which ends RunModal.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        otherDisabled = !::IsWindowEnabled(otherHandle);
        current->Hide(hideMe);
    });
    ASSERT_NE(timer, 0u);
    dialogs.RunModal(window);
    EXPECT_FALSE(dialogs.Visible(window));
    EXPECT_TRUE(otherDisabled);
    // Once the modal showing ends, the other window is enabled again.
    EXPECT_TRUE(::IsWindowEnabled(dialogs.WindowHandle(other)));
}

// --- Pictures --------------------------------------------------------------------------------

class PictureTest : public DialogTest {
protected:
    // A directory under the temp path, removed and recreated in SetUp and removed in TearDown, so
    // files from one test never reach another.
    std::string dir;
    void SetUp() override {
        DialogTest::SetUp();
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        dir = Narrow(temp) + "nudge_dialog_pictures";
        RemoveTree(dir);
        ::CreateDirectoryW(Widen(dir).c_str(), nullptr);
    }
    void TearDown() override {
        DialogTest::TearDown();
        RemoveTree(dir);
    }
    // Writes the bytes into dir, replacing any file of that name; an empty vector leaves a
    // zero-length file, and the path is returned without checking the write.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = dir + "\\" + name;
        UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (!bytes.empty()) ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        return path;
    }
};

// Little-endian: Put16(0x1234) appends 0x34, 0x12; Put32 writes its low half first, so Put32(54)
// appends 54, 0, 0, 0.
void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void Put32(std::vector<unsigned char>& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A 32-bit bottom-up bitmap whose pixels are given top row first.
std::vector<unsigned char> BitmapInfoAndPixels(int width, int height, const std::vector<COLORREF>& topDown,
                                               int heightField) {
    // The 40-byte BITMAPINFOHEADER: size, width, the given height field, one plane, 32 bits per
    // pixel, then six zeros (no compression, so image size, resolutions and colour counts may stay
    // 0).
    std::vector<unsigned char> out;
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(width));
    // The height field is separate from height because an icon's header counts colour and mask
    // rows together, twice the pixel height.
    Put32(out, static_cast<unsigned>(heightField));
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // A positive height means bottom-up, so rows are written from the last given row to the first;
    // each pixel is B, G, R, 0xFF, and 4-byte pixels need no row padding.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = topDown[static_cast<size_t>(row * width + x)];
            out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0xFF});
        }
    }
    return out;
}

// The 14-byte file header: the two letters, the total size, a reserved zero, and the pixel offset
// 14 + 40 = 54, past both headers.
std::vector<unsigned char> BmpFile(int width, int height, const std::vector<COLORREF>& topDown) {
    const std::vector<unsigned char> body = BitmapInfoAndPixels(width, height, topDown, height);
    std::vector<unsigned char> out{'B', 'M'};
    Put32(out, static_cast<unsigned>(14 + body.size()));
    Put32(out, 0);
    Put32(out, 14 + 40);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A 6-byte directory (reserved, type, count) and one 16-byte entry (width, height, colour count 0,
// reserved, planes, 32 bits, image size, offset 6 + 16 = 22) before the image; width and height
// take one byte each, so size must fit a byte.
std::vector<unsigned char> IcoFile(int size) {
    std::vector<COLORREF> pixels(static_cast<size_t>(size * size), RGB(200, 0, 0));
    std::vector<unsigned char> image = BitmapInfoAndPixels(size, size, pixels, size * 2);
    // AND-mask rows are 1 bit per pixel padded to 32 bits: for size 16, (16 + 31) / 32 * 4 = 4
    // bytes a row, 64 bytes in all.
    const size_t maskRow = ((static_cast<size_t>(size) + 31) / 32) * 4;
    image.insert(image.end(), maskRow * static_cast<size_t>(size), 0);  // AND mask: all opaque
    std::vector<unsigned char> out;
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, 1);  // one image
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<unsigned>(image.size()));
    Put32(out, 6 + 16);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

// A metafile with one rectangle; with `placeable` the header that gives its size in inches:
// a bounding box of 1440 x 720 units at 1440 units per inch (1 x 0.5 inch).
std::vector<unsigned char> MetafileBytes(bool placeable) {
    // A memory metafile (null file name) records one rectangle; GetMetaFileBitsEx is called once
    // for the size, then again to copy the bits.
    HDC recording = ::CreateMetaFileW(nullptr);
    ::Rectangle(recording, 0, 0, 1440, 720);
    HMETAFILE metafile = ::CloseMetaFile(recording);
    const UINT size = ::GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<unsigned char> bits(size);
    ::GetMetaFileBitsEx(metafile, size, bits.data());
    ::DeleteMetaFile(metafile);
    if (!placeable) return bits;
    // The placeable header: key, handle, bounding box left, top, right, bottom (0, 0, 1440, 720),
    // units per inch, a reserved zero and a checksum.
    std::vector<unsigned char> header;
    Put32(header, 0x9AC6CDD7);
    Put16(header, 0);  // handle
    Put16(header, 0);
    Put16(header, 0);
    Put16(header, 1440);
    Put16(header, 720);
    Put16(header, 1440);  // units per inch
    Put32(header, 0);
    unsigned checksum = 0;
    // The checksum XORs the ten little-endian 16-bit words written before it.
    for (size_t i = 0; i < header.size(); i += 2) checksum ^= header[i] | (header[i + 1] << 8);
    Put16(header, checksum);
    header.insert(header.end(), bits.begin(), bits.end());
    return header;
}

// The classic 1 x 1 GIF.
const std::vector<unsigned char> kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                         0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                         0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Bitwise CRC-32 as PNG chunks carry it: the register is inverted at start and end, and 0u - (crc
// & 1u) is all ones only when the low bit is set, so the constant is XORed in without a branch.
uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian, as PNG stores lengths, sizes and checksums: 5 appends 0, 0, 0, 5.
void PutBig32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// A PNG of `width` x `height` grey pixels, its image data in one stored (uncompressed) block.
std::vector<unsigned char> PngFile(int width, int height) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A chunk is its data length, four type letters, the data, and a CRC over type and data but
    // not the length.
    auto chunk = [&out](const char* type, const std::vector<unsigned char>& data) {
        PutBig32(out, static_cast<uint32_t>(data.size()));
        std::vector<unsigned char> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        PutBig32(out, Crc32(typed.data(), typed.size()));
    };
    std::vector<unsigned char> header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 0, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit greyscale
    chunk("IHDR", header);
    std::vector<unsigned char> raw;
    // Each scanline is a filter byte 0 followed by one byte per pixel: 5 x 3 gives 3 * (1 + 5) =
    // 18 raw bytes.
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), static_cast<size_t>(width), 0x80);
    }
    // Adler-32 over the raw bytes, which zlib puts after the data: a starts at 1 and b at 0, both
    // kept modulo 65521, and the result is b << 16 | a.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::vector<unsigned char> zlib = {0x78, 0x01, 0x01};  // one final stored block
    // A stored block holds LEN and its ones' complement NLEN in 16 bits each, so raw.size() must
    // stay within 65535 bytes for this single block.
    Put16(zlib, static_cast<unsigned>(raw.size()));
    Put16(zlib, static_cast<unsigned>(~raw.size() & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    PutBig32(zlib, (b << 16) | a);
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return out;
}

TEST_F(PictureTest, EachFormatLoadsWithItsTypeAndSize) {
    const double tpp = forms::TwipsPerPixelAt(forms::WindowDpi(nullptr));
    const std::string emf = dir + "\\bild.emf";
    {
        // HIMETRIC units are 0.01 mm, so 2540 x 1270 is 1 x 0.5 inch, which must read back as 1440
        // x 720 twips.
        const RECT frame{0, 0, 2540, 1270};  // HIMETRIC: 1 x 0.5 inch
        HDC recording = ::CreateEnhMetaFileW(nullptr, Widen(emf).c_str(), &frame, nullptr);
        ::Rectangle(recording, 0, 0, 50, 25);
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(recording));
    }
    struct Case {
        std::string path;
        int type;
        double width, height;
    };
    const Case cases[] = {
        {Write("bild.bmp", BmpFile(4, 2, std::vector<COLORREF>(8, RGB(1, 2, 3)))), picture_type::kBitmap, 4 * tpp,
         2 * tpp},
        {Write("bild.ico", IcoFile(16)), picture_type::kIcon, 16 * tpp, 16 * tpp},
        {Write("bild.wmf", MetafileBytes(true)), picture_type::kMetafile, 1440, 720},
        {emf, picture_type::kEnhancedMetafile, 1440, 720},
        {Write("bild.gif", kGif), picture_type::kBitmap, 1 * tpp, 1 * tpp},
        {Write("bild.png", PngFile(5, 3)), picture_type::kBitmap, 5 * tpp, 3 * tpp},
        // The loader looks at the contents, not at the name.
        {Write("bitmap.ico", BmpFile(2, 2, std::vector<COLORREF>(4, RGB(0, 0, 0)))), picture_type::kBitmap, 2 * tpp,
         2 * tpp},
    };
    // The temporary picture is cleared first so one left over from the previous case cannot pass
    // the checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.ClearTempPic();
        ASSERT_TRUE(dialogs.LoadPictureFileToTemp(c.path));
        const PictureInfo info = dialogs.TempPicture();
        EXPECT_EQ(info.type, c.type);
        // Bitmaps and icons measure pixels times tpp; both metafiles take their size from their
        // own headers, independent of DPI. The tolerance is 2 twips.
        EXPECT_NEAR(info.widthTwips, c.width, 2);
        EXPECT_NEAR(info.heightTwips, c.height, 2);
        EXPECT_NE(info.handle, 0u);
    }
}

TEST_F(PictureTest, WhatIsNoPictureFailsAndLeavesTempPic) {
    ::CreateDirectoryW(Widen(dir + "\\ordner.bmp").c_str(), nullptr);
    std::vector<unsigned char> hugeGif = kGif;
    // Screen and image claim 65535 x 65535 with one pixel of data. (Measured: with only the
    // screen claiming it, the loader makes a picture of the image's 1 x 1.)
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;
    hugeGif[32] = hugeGif[33] = hugeGif[34] = hugeGif[35] = 0xFF;
    // 2 GB that start like a bitmap: sparse, so it costs no disk, and refused by its size.
    const std::string huge = Write("riesig.bmp", BmpFile(1, 1, {RGB(1, 1, 1)}));
    {
        UniqueFile file(::CreateFileW(Widen(huge).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size{};
        // SetFilePointerEx moves past the end and SetEndOfFile extends the file there, to 2 *
        // 1024^3 bytes.
        size.QuadPart = 2LL * 1024 * 1024 * 1024;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.get()));
    }
    const std::string cases[] = {
        Write("riesig.gif", hugeGif),
        huge,
        Write("text.bmp", {'k', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd', '\r', '\n'}),
        Write("leer.bmp", {}),
        Write("roh.wmf", MetafileBytes(false)),
        dir + "\\ordner.bmp",
        dir + "\\fehlt.bmp",
    };
    // A known picture is loaded first so each failed load is checked against a real handle rather
    // than an empty one.
    dialogs.LoadRuntimeIconToTemp();
    const PictureInfo before = dialogs.TempPicture();
    for (const std::string& path : cases) {
        // Every case must fail in both loaders and leave the temporary picture unchanged.
        EXPECT_FALSE(dialogs.LoadPictureFileToTemp(path)) << path;
        EXPECT_FALSE(dialogs.LoadIconFileToTemp(path)) << path;
        EXPECT_EQ(dialogs.TempPicture().handle, before.handle) << path;
    }
    // A bitmap is no icon: the runtime's icon stays.
    EXPECT_FALSE(dialogs.LoadIconFileToTemp(Write("bild.bmp", BmpFile(1, 1, {RGB(0, 0, 0)}))));
    EXPECT_EQ(dialogs.TempPicture().type, picture_type::kIcon);
    EXPECT_EQ(dialogs.TempPicture().handle, before.handle);
}

TEST_F(PictureTest, WindowIconComesFromAnIconFileAndCanBeRemoved) {
    const DialogWindowId window = dialogs.CreateWindow();
    HWND handle = dialogs.WindowHandle(window);
    ASSERT_TRUE(dialogs.LoadIconFileToTemp(Write("fenster.ico", IcoFile(32))));
    // Both the big and the small icon take the same handle from the temporary picture.
    dialogs.SetIconFromTemp(window);
    EXPECT_EQ(static_cast<uintptr_t>(::SendMessageW(handle, WM_GETICON, ICON_BIG, 0)), dialogs.TempPicture().handle);
    EXPECT_EQ(static_cast<uintptr_t>(::SendMessageW(handle, WM_GETICON, ICON_SMALL, 0)), dialogs.TempPicture().handle);
    // RemoveIcon clears both, leaving no icon at all, not even the runtime's.
    dialogs.RemoveIcon(window);
    EXPECT_EQ(::SendMessageW(handle, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(::SendMessageW(handle, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(PictureTest, ClipboardGivesItsBitmapButNotText) {
    // A 3 x 2 bitmap on the clipboard, owned by the system once set.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, ::CreateBitmap(3, 2, 1, 32, nullptr));
    ::CloseClipboard();
    const double tpp = forms::TwipsPerPixelAt(forms::WindowDpi(nullptr));
    ASSERT_TRUE(dialogs.LoadClipboardToTemp());
    EXPECT_EQ(dialogs.TempPicture().type, picture_type::kBitmap);
    EXPECT_NEAR(dialogs.TempPicture().widthTwips, 3 * tpp, 2);
    EXPECT_NEAR(dialogs.TempPicture().heightTwips, 2 * tpp, 2);

    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // Six bytes for five characters and the terminator; the clipboard takes the memory, and with
    // only text on it there is no picture to load.
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(::GlobalLock(text), "Text!", 6);
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_TEXT, text);
    ::CloseClipboard();
    // Cleared first, so a handle of 0 afterwards shows the failed load left nothing behind.
    dialogs.ClearTempPic();
    EXPECT_FALSE(dialogs.LoadClipboardToTemp());
    EXPECT_EQ(dialogs.TempPicture().handle, 0u);
}

TEST_F(PictureTest, DesktopAndDrawingHaveTheirSizes) {
    const double tpp = forms::TwipsPerPixelAt(forms::WindowDpi(nullptr));
    ASSERT_TRUE(dialogs.LoadDesktopToTemp());
    // The desktop picture is the primary screen's size in pixels times tpp.
    EXPECT_NEAR(dialogs.TempPicture().widthTwips, ::GetSystemMetrics(SM_CXSCREEN) * tpp, 2);
    EXPECT_NEAR(dialogs.TempPicture().heightTwips, ::GetSystemMetrics(SM_CYSCREEN) * tpp, 2);
    const DialogWindowId window = dialogs.CreateWindow();
    ASSERT_TRUE(dialogs.LoadDrawingToTemp(window));
    const TwipsBox client = dialogs.ClientBox(window);
    EXPECT_EQ(dialogs.TempPicture().type, picture_type::kBitmap);
    // The drawing's picture has the client area's size.
    EXPECT_NEAR(dialogs.TempPicture().widthTwips, client.width, 2);
    EXPECT_NEAR(dialogs.TempPicture().heightTwips, client.height, 2);
}

TEST_F(PictureTest, ImagesShowTheirPictureAndShareIt) {
    const DialogWindowId window = dialogs.CreateWindow();
    const DialogControlId image = dialogs.CreateTemplate(window, DialogControlKind::Image);
    ASSERT_TRUE(dialogs.LoadPictureFileToTemp(Write("bild.bmp", BmpFile(4, 2, std::vector<COLORREF>(8, RGB(9, 9, 9))))));
    const uintptr_t handle = dialogs.TempPicture().handle;
    dialogs.SetStretch(image, false);
    dialogs.SetPictureFromTemp(image);
    // Without stretching the image takes the picture's size.
    const RECT rect = ChildRect(dialogs.ControlHandle(image));
    // The image's window becomes exactly the bitmap's 4 x 2 device pixels, compared without
    // conversion.
    EXPECT_EQ(rect.right - rect.left, 4);
    EXPECT_EQ(rect.bottom - rect.top, 2);
    // The image holds the very handle loaded into the temporary picture, and reading it back
    // yields the same handle.
    EXPECT_EQ(dialogs.ControlPicture(image).handle, handle);
    dialogs.ClearTempPic();
    ASSERT_TRUE(dialogs.LoadControlPictureToTemp(image));
    EXPECT_EQ(dialogs.TempPicture().handle, handle);
    const DialogControlId empty = dialogs.CopyControl(image);
    EXPECT_EQ(dialogs.ControlPicture(empty).handle, handle) << "a copy shows the same picture";
}

TEST_F(PictureTest, TilingCoversTheClientAreaWithoutGaps) {
    const DialogWindowId window = dialogs.CreateWindow();
    // Tiling fails while no background picture is set.
    EXPECT_FALSE(dialogs.TileBackgroundPicture(window));
    // A 3 x 2 tile whose pixels differ; the pattern must repeat exactly to the far corner.
    const std::vector<COLORREF> tile = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                        RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
    ASSERT_TRUE(dialogs.LoadPictureFileToTemp(Write("kachel.bmp", BmpFile(3, 2, tile))));
    dialogs.SetBackgroundPictureFromTemp(window);
    ASSERT_TRUE(dialogs.TileBackgroundPicture(window));
    int width = 0;
    int height = 0;
    dialogs.ClientPixels(window, width, height);
    const double tpp = TwipsPerPixel(window);
    // The rows and columns cross tile edges (x 2, 3 and 7, y 1, 2 and 5) and reach the far corner;
    // sampling at pixel centres keeps rounding from hitting a neighbour. For pixel 7, 5 the index
    // is (5 % 2) * 3 + 7 % 3 = 4, RGB(0, 255, 255).
    for (int y : {0, 1, 2, 5, height / 2, height - 1}) {
        for (int x : {0, 1, 2, 3, 7, width / 2, width - 1}) {
            EXPECT_EQ(dialogs.PointColour(window, (x + 0.5) * tpp, (y + 0.5) * tpp),
                      static_cast<int64_t>(tile[static_cast<size_t>((y % 2) * 3 + x % 3)]))
                << x << "," << y;
        }
    }
    // After the background picture is removed, tiling is refused again.
    dialogs.RemoveBackgroundPicture(window);
    EXPECT_FALSE(dialogs.TileBackgroundPicture(window));
}

TEST_F(PictureTest, PrintingNeedsAVisibleWindowAndAPrinter) {
    const DialogWindowId window = dialogs.CreateWindow();
    EXPECT_FALSE(dialogs.PrintWindow(window)) << "a hidden window shows nothing to capture";
    dialogs.Show(window);
    // A printer that does not exist: nothing is printed and nothing waits. (Printing on the
    // test environment's PDF printer is an end-to-end test.)
    HWND handle = dialogs.WindowHandle(window);
    ASSERT_NE(handle, nullptr);
    // Only the first source is set, to a printer name not expected to exist; PrintClientArea must
    // fail without opening a job.
    Win32Printer missing(Win32Printer::Sources{L"Kein Drucker da", {}, {}, {}});
    EXPECT_FALSE(PrintClientArea(handle, missing));
    EXPECT_EQ(missing.PageNumber(), 0) << "no job was opened";
}

// The window's persistent drawing as a drawing surface: what is drawn is in the drawing's
// pixels (PointColour reads them) at the place the millimetres give.
class WindowSurfaceTest : public PictureTest {
protected:
    static constexpr COLORREF kBack = RGB(255, 255, 255);
    DialogWindowId window = 0;
    DrawingSurface* surface = nullptr;

    // Each test gets a shown 6000 x 4500 twip window with a cleared white drawing and that
    // window's surface.
    void SetUp() override {
        PictureTest::SetUp();
        window = dialogs.CreateWindow();
        ASSERT_TRUE(dialogs.MoveWindow(window, {1500, 1200, 6000, 4500}));
        dialogs.SetBackColour(window, kBack);
        dialogs.ClearDrawing(window);
        dialogs.Show(window);
        surface = dialogs.WindowSurface(window);
        ASSERT_NE(surface, nullptr);
    }
    // The drawing's colour at a point given in millimetres.
    int64_t At(double xMm, double yMm) { return dialogs.PointColour(window, xMm * 56.692913, yMm * 56.692913); }
    // Millimetres of `pixels` device pixels.
    double Mm(double pixels) { return pixels * TwipsPerPixel(window) / 56.692913; }
    // Pixels of the drawing that are not the background, in a box given in millimetres.
    int Marked(double left, double top, double right, double bottom) {
        // One sample per device pixel, starting half a pixel in so each sample hits a pixel
        // centre; colours below 0, outside the drawing, are not counted.
        const double step = Mm(1);
        int marked = 0;
        for (double y = top + step / 2; y < bottom; y += step)
            for (double x = left + step / 2; x < right; x += step) {
                const int64_t colour = At(x, y);
                if (colour >= 0 && colour != static_cast<int64_t>(kBack)) ++marked;
            }
        return marked;
    }
};

TEST_F(WindowSurfaceTest, ShapesAndTextLandInTheDrawingAtTheirMillimetres) {
    int width = 0;
    int height = 0;
    dialogs.ClientPixels(window, width, height);
    // The area is the client size in millimetres, and the surface's twips per pixel match the
    // window's.
    EXPECT_NEAR(surface->AreaWidth(), Mm(width), 1e-9);
    EXPECT_NEAR(surface->AreaHeight(), Mm(height), 1e-9);
    EXPECT_NEAR(surface->TwipsPerPixelX(), TwipsPerPixel(window), 1e-9);

    // px is one device pixel in millimetres; at 15 twips per pixel about 0.265 mm.
    const double px = Mm(1);
    // A filled rectangle: inside in the colour, one pixel off each edge the background.
    ASSERT_TRUE(surface->DrawRectangle(5, 5, 20, 10, RGB(255, 0, 0), true));
    EXPECT_EQ(At(15, 10), RGB(255, 0, 0));
    EXPECT_EQ(At(5 + 2 * px, 5 + 2 * px), RGB(255, 0, 0));
    EXPECT_EQ(At(5 - 2 * px, 10), kBack);
    EXPECT_EQ(At(25 + 2 * px, 10), kBack);
    EXPECT_EQ(At(15, 15 + 2 * px), kBack);
    // An outline: the edge in the colour, one pixel thick, the inside left as it was.
    ASSERT_TRUE(surface->DrawRectangle(30, 5, 20, 10, RGB(0, 0, 255), false));
    EXPECT_EQ(At(40, 10), kBack);
    // The left edge falls on the pixel column nearest 30 mm; that column's centre is blue and the
    // centres of the columns on either side are not.
    const double edge = std::round(30 / px);  // the pixel column of the left edge
    EXPECT_EQ(At((edge + 0.5) * px, 10), RGB(0, 0, 255)) << "the left edge at 30 mm";
    EXPECT_EQ(At((edge - 0.5) * px, 10), kBack) << "one pixel wide";
    EXPECT_EQ(At((edge + 1.5) * px, 10), kBack) << "one pixel wide";
    // An ellipse in device pixels: its centre filled, the corners of its box not.
    const int left = static_cast<int>(std::lround(5 / px));
    const int top = static_cast<int>(std::lround(20 / px));
    ASSERT_TRUE(surface->DrawEllipse(left, top, left + 80, top + 40, RGB(0, 128, 0), true));
    EXPECT_EQ(At(Mm(left + 40), Mm(top + 20)), RGB(0, 128, 0));
    EXPECT_EQ(At(Mm(left + 2), Mm(top + 2)), kBack);
    EXPECT_EQ(At(Mm(left + 78), Mm(top + 38)), kBack);
    // A line from (30, 25) to (50, 25).
    ASSERT_TRUE(surface->DrawLine(30, 25, 50, 25, RGB(255, 0, 255)));
    // The line at 25 mm fills the pixel row starting there: half a pixel below is inside it, two
    // pixels below is not.
    EXPECT_EQ(At(40, 25 + px / 2), RGB(255, 0, 255));
    EXPECT_EQ(At(40, 25 + 2 * px), kBack);

    // Text on a transparent background: marks inside its measured box, only there.
    const DrawFont font{"Arial", 12};
    const TextExtent size = surface->MeasureText(font, "Hallo");
    ASSERT_GT(size.width, 5);
    ASSERT_GT(size.height, 3);
    ASSERT_TRUE(surface->WriteText(font, RGB(0, 0, 0), 5, 40, "Hallo"));
    // More than 20 marks but under half the measured box: the letters are drawn and the background
    // shows between them.
    const int inside = Marked(5, 40, 5 + size.width, 40 + size.height);
    EXPECT_GT(inside, 20);
    EXPECT_LT(inside, static_cast<int>(size.width / px * size.height / px) / 2) << "the background shows between letters";
    EXPECT_EQ(Marked(5 - 3 * px, 38, 5 - px, 40 + size.height + 2), 0) << "nothing left of the text";
    EXPECT_EQ(Marked(5 + size.width + px, 38, 5 + size.width + 5, 40 + size.height + 2), 0) << "nothing right of it";

    // Text turned clockwise by 90 degrees runs down from its point; the letters lie left of it.
    RotatedFont turned;
    turned.faceName = "Arial";
    // A negative height asks for the character height in pixels, 12 points being 240 twips divided
    // by twips per pixel; escapement is in tenths of a degree, so -900 is a clockwise quarter
    // turn.
    turned.height = -static_cast<int>(std::lround(12 * 20 / TwipsPerPixel(window)));
    turned.escapement = -900;
    // The rotated text's point is in device pixels, about 80 mm across and 5 mm down.
    const int x = static_cast<int>(std::lround(80 / px));
    const int y = static_cast<int>(std::lround(5 / px));
    ASSERT_TRUE(surface->DrawRotatedText(turned, RGB(0, 0, 0), x, y, "Hallo"));
    // The turned text fills a strip left of its point, as wide as the text is high and as long as
    // its width, running down from 5 mm.
    EXPECT_GT(Marked(80 - size.height - px, 5, 80 + px, 5 + size.width), 20);
    EXPECT_EQ(Marked(80 + 2 * px, 0, 80 + 10, 5 + size.width + 3), 0) << "nothing right of its point";
    EXPECT_EQ(Marked(80 - size.height - 2, 5 + size.width + 2 * px, 80 + 2, 5 + size.width + 8), 0) << "nor below its end";

    // What is drawn is in the drawing, not only on the screen: it survives hiding and showing,
    // and a capture of the window holds it.
    dialogs.Hide(window);
    dialogs.Show(window);
    EXPECT_EQ(At(15, 10), RGB(255, 0, 0));
    // The drawing, loaded as the temporary picture, is drawn back: the source box 10, 5, 10 x 10
    // mm lies inside the red rectangle (5..25, 5..15), and the target box at 5, 60 has its centre
    // at 10, 65.
    ASSERT_TRUE(dialogs.LoadDrawingToTemp(window));
    ASSERT_TRUE(surface->DrawTempPicture(5, 60, 10, 10, 10, 5, 10, 10));  // the captured red part
    EXPECT_EQ(At(10, 65), RGB(255, 0, 0));
    dialogs.ClearDrawing(window);
    EXPECT_EQ(At(15, 10), kBack);
}

TEST_F(WindowSurfaceTest, PartsOfTempPicturesAreStretchedIntoTheirBox) {
    // Four quadrants of 10 x 10 pixels.
    std::vector<COLORREF> quadrants;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            quadrants.push_back(y < 10 ? (x < 10 ? RGB(255, 0, 0) : RGB(0, 255, 0))
                                       : (x < 10 ? RGB(0, 0, 255) : RGB(255, 255, 0)));
    ASSERT_TRUE(dialogs.LoadPictureFileToTemp(Write("viertel.bmp", BmpFile(20, 20, quadrants))));
    // The source box is in millimetres at one picture pixel per device pixel, so a 10-pixel
    // quadrant is Mm(10) and the whole picture 2 * half.
    const double half = Mm(10);  // a quadrant in mm of the picture
    // The whole picture at twice its size.
    ASSERT_TRUE(surface->DrawTempPicture(5, 5, 4 * half, 4 * half, 0, 0, 2 * half, 2 * half));
    EXPECT_EQ(At(5 + half, 5 + half), RGB(255, 0, 0));
    EXPECT_EQ(At(5 + 3 * half, 5 + half), RGB(0, 255, 0));
    EXPECT_EQ(At(5 + half, 5 + 3 * half), RGB(0, 0, 255));
    EXPECT_EQ(At(5 + 3 * half, 5 + 3 * half), RGB(255, 255, 0));
    EXPECT_EQ(At(5 + 4 * half + Mm(2), 5 + half), kBack);
    // The bottom right quadrant alone, filling a box.
    ASSERT_TRUE(surface->DrawTempPicture(40, 5, 10, 10, half, half, half, half));
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{40.5, 5.5}, {45, 10}, {49.5, 14.5}}) {
        EXPECT_EQ(At(x, y), RGB(255, 255, 0)) << x << "," << y;
    }
    // An icon draws too.
    ASSERT_TRUE(dialogs.LoadIconFileToTemp(Write("rot.ico", IcoFile(32))));
    const double icon = Mm(32);
    ASSERT_TRUE(surface->DrawTempPicture(5, 30, icon, icon, 0, 0, icon, icon));
    // Every pixel of the icon is RGB(200, 0, 0), so its centre shows that colour.
    EXPECT_EQ(At(5 + icon / 2, 30 + icon / 2), RGB(200, 0, 0));
    // Without a picture nothing is drawn.
    dialogs.ClearTempPic();
    EXPECT_FALSE(surface->DrawTempPicture(5, 5, 10, 10, 0, 0, 1, 1));
}

TEST_F(WindowSurfaceTest, RefusedValuesDrawNothing) {
    // 1e12 mm cannot become a device coordinate, so nothing is drawn and false returns; a NaN
    // position is refused the same way.
    EXPECT_FALSE(surface->DrawRectangle(1e12, 5, 10, 10, RGB(255, 0, 0), true)) << "beyond the coordinate range";
    EXPECT_FALSE(surface->WriteText(DrawFont{}, 0, 5, std::nan(""), "Hallo"));
    // Sizes 0, negative and 100000 are refused; an unknown face is accepted because the platform
    // picks a substitute.
    EXPECT_FALSE(surface->FontUsable(DrawFont{"Arial", 0}));
    EXPECT_FALSE(surface->FontUsable(DrawFont{"Arial", -5}));
    EXPECT_FALSE(surface->FontUsable(DrawFont{"Arial", 100000}));
    EXPECT_TRUE(surface->FontUsable(DrawFont{"Keine Schrift dieses Namens", 10})) << "the platform substitutes";
    // None of the refused calls left a mark.
    EXPECT_EQ(Marked(0, 0, 60, 40), 0);
    const std::string longText(100000, 'x');
    EXPECT_TRUE(surface->WriteText(DrawFont{}, 0, 1, 1, longText));
    // After UnloadWindow, WindowSurface gives nullptr for that id.
    dialogs.UnloadWindow(window);
    EXPECT_EQ(dialogs.WindowSurface(window), nullptr) << "an unloaded window has no surface";
}

} // namespace
} // namespace nudge::win32::dialog
