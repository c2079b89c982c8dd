// The element and window events on Win32: real clicks, keys and focus changes on real controls
// under Wine, and what they report to the event sink; the list and text primitives the event
// rules use; windows unloaded from inside their own events.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/forms/form.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::win32::dialog {
namespace {

using Texts = std::vector<std::string>;
using Notice = DialogEvents::ControlNotice;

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

// Pumps until `test` holds or two seconds pass.
template <class Test>
bool PumpUntil(Test test) {
    for (int i = 0; i < 200 && !test(); ++i) Pump(10);
    return test();
}

// Under Wine on a busy virtual display a click now and then reaches no control, or reaches it
// seconds late; a click that brought no report within five seconds is made again, three times
// at most.
template <typename Click, typename Test>
bool ClickUntil(Click click, Test test) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        click();
        for (int i = 0; i < 500 && !test(); ++i) Pump(10);
        if (test()) return true;
    }
    return false;
}

const char* NoticeName(Notice notice) {
    switch (notice) {
    case Notice::Press: return "press";
    case Notice::DoublePress: return "double";
    case Notice::GotFocus: return "got";
    case Notice::LostFocus: return "lost";
    case Notice::Changed: return "changed";
    }
    return "?";
}

// Records every report as "what name"; can unload the window at a chosen report.
struct EventLog : DialogEvents {
    Win32Dialogs* dialogs = nullptr;
    std::map<DialogControlId, std::string> names;
    Texts events;
    std::string unloadAt;  // a report text; when it comes, the window is unloaded
    DialogWindowId window = 0;
    std::string rejectText;  // characters FilterChar discards (with a beep)

    void Record(const std::string& text) {
        events.push_back(text);
        if (!unloadAt.empty() && text == unloadAt && window != 0) dialogs->UnloadWindow(window);
    }
    void Activated(DialogWindowId) override {}
    void Resized(DialogWindowId) override {}
    void CloseRequested(DialogWindowId) override {}
    void ControlEvent(DialogControlId control, ControlNotice notice) override {
        std::string text = std::string(NoticeName(notice)) + " " + names[control];
        // A check box reports its press with its tick already changed; a list with the entry
        // just pressed as its current one.
        if (notice == Notice::Press && names[control] == "haken") text += dialogs->Checked(control) ? " an" : " aus";
        if (notice == Notice::Press && names[control] == "liste") text += " " + std::to_string(dialogs->CurrentEntry(control));
        Record(text);
    }
    void WindowPress(DialogWindowId, bool doublePress) override { Record(doublePress ? "window double" : "window press"); }
    void MouseDown(DialogWindowId, int button) override { Record("mouse " + std::to_string(button)); }
    void MouseMoved(DialogWindowId, double x, double y) override {
        (void)x;
        (void)y;
        if (events.empty() || events.back() != "move") Record("move");
    }
    void KeyDown(DialogWindowId, int code, int shift) override {
        Record("down " + std::to_string(code) + " " + std::to_string(shift));
    }
    void KeyTyped(DialogWindowId, unsigned char c) override { Record(std::string("typed ") + static_cast<char>(c)); }
    void KeyUp(DialogWindowId) override { Record("up"); }
    CharVerdict FilterChar(DialogControlId control, unsigned char c) override {
        Record("filter " + names[control] + " " + static_cast<char>(c));
        return rejectText.find(static_cast<char>(c)) != std::string::npos ? CharVerdict::DiscardWithBeep
                                                                           : CharVerdict::Keep;
    }
    bool FileOver(DialogControlId, const std::string&, bool) override { return false; }
};

// Types one character through the system's input queue as the keyboard would.
void TypeCharacter(wchar_t c) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wScan = c;
    inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

class ControlEventsTest : public ::testing::Test {
public:
    Win32Dialogs dialogs{::GetModuleHandleW(nullptr)};
    EventLog log;
    DialogWindowId window = 0;

    void SetUp() override {
        log.dialogs = &dialogs;
        dialogs.SetEventSink(&log);
        window = dialogs.CreateWindow();
        log.window = window;
    }
    void TearDown() override { dialogs.UnloadAll(); }

    // A visible control of a kind at a place in millimetres.
    DialogControlId Make(DialogControlKind kind, const std::string& name, double x, double y, double w, double h) {
        const DialogControlId control = dialogs.CreateTemplate(window, kind);
        constexpr double kMm = 56.692913;
        dialogs.MoveControl(control, {x * kMm, y * kMm, w * kMm, h * kMm});
        dialogs.SetVisible(control, true);
        log.names[control] = name;
        return control;
    }
    void Show() {
        dialogs.Show(window);
        ::SetForegroundWindow(dialogs.WindowHandle(window));
        Pump(200);
        log.events.clear();
    }
    // The reports of one kind only (those that start with `prefix`).
    Texts Only(const std::string& prefix) const {
        Texts out;
        for (const std::string& e : log.events) {
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }
    bool Has(const std::string& text) const {
        return std::find(log.events.begin(), log.events.end(), text) != log.events.end();
    }
};

TEST_F(ControlEventsTest, RealClicksOnEachKindReportTheirPresses) {
    const DialogControlId ok = Make(DialogControlKind::Button, "ok", 5, 5, 25, 8);
    const DialogControlId tick = Make(DialogControlKind::Button, "haken", 5, 15, 40, 6);
    dialogs.MakeCheckBox(tick);
    const DialogControlId label = Make(DialogControlKind::Label, "bez", 5, 25, 40, 5);
    const DialogControlId field = Make(DialogControlKind::TextField, "feld", 5, 33, 40, 6);
    const DialogControlId list = Make(DialogControlKind::List, "liste", 60, 5, 40, 30);
    for (const wchar_t* entry : {L"Eins", L"Zwei", L"Drei"}) {
        ::SendMessageW(dialogs.ControlHandle(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    Show();
    auto clickOn = [&](DialogControlId control) { return [&, control] { robot::ClickControl(dialogs.ControlHandle(control)); }; };
    ASSERT_TRUE(ClickUntil(clickOn(ok), [&] { return Has("press ok"); }));
    ASSERT_TRUE(ClickUntil(clickOn(tick), [&] { return Has("press haken an"); }));
    ASSERT_TRUE(ClickUntil(clickOn(label), [&] { return Has("press bez"); }));
    ASSERT_TRUE(ClickUntil(clickOn(field), [&] { return Has("press feld"); }));
    // Entries 0 and 1 by real clicks: the list reports each press with that entry current.
    HWND listHandle = dialogs.ControlHandle(list);
    RECT item{};
    for (int entry : {0, 1}) {
        ::SendMessageW(listHandle, LB_GETITEMRECT, entry, reinterpret_cast<LPARAM>(&item));
        ASSERT_TRUE(ClickUntil([&] { robot::ClickAt(listHandle, item.left + 5, (item.top + item.bottom) / 2); },
                               [&] { return Has("press liste " + std::to_string(entry)); }))
            << ::testing::PrintToString(log.events);
        Pump(600);  // apart enough not to make a double click
    }
    // The rules' single-selection steps on what the clicks left (under Wine a click is now and
    // then delivered twice, so the platform's own toggling is not checked here).
    const size_t pressesBefore = Only("press liste").size();
    const int pressed = dialogs.CurrentEntry(list);
    EXPECT_EQ(pressed, 1);
    dialogs.SetEntrySelected(list, 0, true);
    dialogs.ClearSelection(list);
    dialogs.SetEntrySelected(list, pressed, true);
    dialogs.SetCurrentEntry(list, pressed);
    EXPECT_FALSE(dialogs.EntrySelected(list, 0));
    EXPECT_TRUE(dialogs.EntrySelected(list, 1));
    EXPECT_EQ(dialogs.CurrentEntry(list), 1);
    // Programmatic selection changes report nothing.
    Pump(200);
    EXPECT_EQ(Only("press liste").size(), pressesBefore) << ::testing::PrintToString(log.events);
    // Focus went along: the button, the check box, the field and the list got and lost it.
    EXPECT_TRUE(Has("got ok"));
    EXPECT_TRUE(Has("lost ok"));
    EXPECT_TRUE(Has("got feld"));
    EXPECT_TRUE(Has("lost feld"));
    EXPECT_TRUE(Has("got liste"));
}

TEST_F(ControlEventsTest, DoubleClicksComeAfterThePressOfTheirFirstClick) {
    const DialogControlId label = Make(DialogControlKind::Label, "bez", 5, 25, 40, 5);
    const DialogControlId field = Make(DialogControlKind::TextField, "feld", 5, 33, 40, 6);
    const DialogControlId ok = Make(DialogControlKind::Button, "ok", 5, 5, 25, 8);
    Show();
    for (DialogControlId control : {label, field, ok}) {
        const std::string name = log.names[control];
        log.events.clear();
        // Only this control's reports: a click on the control before can arrive late under Wine.
        auto pressesOfThis = [&] {
            Texts out;
            for (const std::string& e : log.events) {
                if ((e == "press " + name) || (e == "double " + name)) out.push_back(e);
            }
            return out;
        };
        // Under a loaded virtual display a click now and then never arrives: a pair that did not
        // bring two reports is clicked again, apart enough from the first.
        for (int attempt = 0; attempt < 3 && pressesOfThis().size() < 2; ++attempt) {
            if (attempt > 0) Pump(700);
            robot::ClickControl(dialogs.ControlHandle(control));
            robot::ClickControl(dialogs.ControlHandle(control));
            PumpUntil([&] { return pressesOfThis().size() >= 2; });
        }
        Pump(100);
        const Texts presses = pressesOfThis();
        ASSERT_GE(presses.size(), 2u) << name << ::testing::PrintToString(log.events);
        if (control == ok) {
            // A button has no double press: every click is a press.
            EXPECT_EQ(std::count(presses.begin(), presses.end(), "double ok"), 0) << ::testing::PrintToString(presses);
        } else {
            // The double press comes after the press of its first click, and only once.
            EXPECT_EQ(presses.front(), "press " + name) << ::testing::PrintToString(presses);
            EXPECT_EQ(presses.back(), "double " + name) << ::testing::PrintToString(presses);
            EXPECT_EQ(std::count(presses.begin(), presses.end(), "double " + name), 1)
                << ::testing::PrintToString(presses);
        }
        Pump(1000);  // the next control's clicks apart from these, and late reports in
    }
    // The window's own surface, away from the controls.
    log.events.clear();
    HWND handle = dialogs.WindowHandle(window);
    robot::ClickAt(handle, 300, 300);
    ASSERT_TRUE(PumpUntil([&] { return Has("window press"); }));
    Pump(600);
    log.events.clear();
    robot::ClickAt(handle, 300, 300);
    robot::ClickAt(handle, 300, 300);
    ASSERT_TRUE(PumpUntil([&] { return Has("window double"); }));
    EXPECT_EQ(Only("window"), (Texts{"window press", "window double"}));
    EXPECT_EQ(Only("mouse"), (Texts{"mouse 1"}));
}

// A combo box reports one press per choice: a key on the closed box brings several
// notifications from the platform, moving through the open list chooses nothing, and closing
// the list on an entry is the choice.
TEST_F(ControlEventsTest, AComboBoxChoiceIsOnePressWhicheverWayItIsMade) {
    const DialogControlId combo = Make(DialogControlKind::Combo, "wahl", 5, 5, 40, 30);
    HWND box = dialogs.ControlHandle(combo);
    for (const wchar_t* entry : {L"Eins", L"Zwei", L"Drei"}) {
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    ::SendMessageW(box, CB_SETCURSEL, 0, 0);
    Show();
    ::SetFocus(box);
    Pump(200);
    log.events.clear();
    ASSERT_TRUE(robot::SendKey(VK_DOWN));
    ASSERT_TRUE(PumpUntil([&] { return Has("press wahl"); })) << ::testing::PrintToString(log.events);
    Pump(300);
    EXPECT_EQ(Only("press"), (Texts{"press wahl"}));
    EXPECT_EQ(::SendMessageW(box, CB_GETCURSEL, 0, 0), 1);

    log.events.clear();
    ::SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    Pump(200);
    ASSERT_TRUE(robot::SendKey(VK_DOWN));
    Pump(300);
    EXPECT_EQ(Only("press"), Texts{}) << "moving through the open list";
    ASSERT_TRUE(robot::SendKey(VK_RETURN));
    ASSERT_TRUE(PumpUntil([&] { return Has("press wahl"); })) << ::testing::PrintToString(log.events);
    Pump(300);
    EXPECT_EQ(Only("press"), (Texts{"press wahl"}));
    EXPECT_EQ(::SendMessageW(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(::SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ControlEventsTest, KeysPassTheWindowFirstThenTheFieldsFilter) {
    const DialogControlId field = Make(DialogControlKind::TextField, "zahl", 5, 5, 40, 6);
    log.rejectText = "a";
    Show();
    ASSERT_TRUE(dialogs.Focus(field));
    Pump(100);
    log.events.clear();
    robot::SendKey(VK_F5);
    ASSERT_TRUE(PumpUntil([&] { return Has("up"); }));
    EXPECT_EQ(log.events, (Texts{"down 116 0", "up"}));
    log.events.clear();
    for (wchar_t c : {L'a', L'1', L',', L'5'}) TypeCharacter(c);
    ASSERT_TRUE(PumpUntil([&] { return Only("filter").size() == 4; }));
    EXPECT_EQ(dialogs.Text(field), "1,5");
    // The window saw the character before the field did.
    const Texts order = {log.events.at(1), log.events.at(2)};
    EXPECT_EQ(order, (Texts{"typed a", "filter zahl a"}));
}

TEST_F(ControlEventsTest, TextsTheRuntimeSetsReportOneChangeAsTypingDoes) {
    const DialogControlId field = Make(DialogControlKind::TextField, "feld", 5, 5, 40, 6);
    Show();
    dialogs.SetText(field, "eins\r\nzwei");
    EXPECT_EQ(log.events, (Texts{"changed feld"}));
    dialogs.SetText(field, "eins\r\nzwei");  // the same text: no change
    EXPECT_EQ(log.events.size(), 1u);
    ASSERT_TRUE(dialogs.Focus(field));
    log.events.clear();
    TypeCharacter(L'x');
    ASSERT_TRUE(PumpUntil([&] { return Has("changed feld"); }));
    // Marker N's selection: the first characters up to the end of a shorter text.
    dialogs.SelectText(field, 0, 999);
    DWORD start = 0, end = 0;
    ::SendMessageW(dialogs.ControlHandle(field), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(::GetWindowTextLengthW(dialogs.ControlHandle(field))));
}

TEST_F(ControlEventsTest, AWindowUnloadedFromInsideItsEventsGoesSafely) {
    struct Case {
        const char* unloadAt;
        std::function<void(ControlEventsTest&, DialogControlId)> act;
    };
    const Case cases[] = {
        // The field's own window procedure (a press), the key preview, a text the runtime sets.
        {"press feld", [](ControlEventsTest& t, DialogControlId f) { robot::ClickControl(t.dialogs.ControlHandle(f)); }},
        {"up", [](ControlEventsTest&, DialogControlId) { robot::SendKey(VK_F5); }},
        {"changed feld", [](ControlEventsTest& t, DialogControlId f) { t.dialogs.SetText(f, "neu"); }},
        {"lost feld", [](ControlEventsTest&, DialogControlId) { robot::SendKey(VK_TAB); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unloadAt);
        window = dialogs.CreateWindow();
        log.window = window;
        const DialogControlId field = Make(DialogControlKind::TextField, "feld", 5, 5, 40, 6);
        Make(DialogControlKind::Button, "ok", 5, 15, 25, 8);
        Show();
        ASSERT_TRUE(dialogs.Focus(field));
        Pump(100);
        HWND handle = dialogs.WindowHandle(window);
        log.unloadAt = c.unloadAt;
        c.act(*this, field);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(handle); }));
        EXPECT_EQ(dialogs.WindowHandle(window), nullptr);
        log.unloadAt.clear();
    }
}

} // namespace
} // namespace nudge::win32::dialog
