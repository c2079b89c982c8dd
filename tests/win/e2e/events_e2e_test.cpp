// nudge.exe under Wine: the element and window events of the script's dialog windows, driven
// from outside with real clicks, keys typed through the system's input queue, the clipboard,
// and a second program that drags files onto a text field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

template <class Test>
bool Eventually(Test test, DWORD timeoutMs = kTimeout) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    do {
        if (test()) return true;
        ::Sleep(20);
    } while (::GetTickCount64() < until);
    return test();
}

// The visible edit controls of `window`, from the top of the window down.
std::vector<HWND> Edits(HWND window) {
    std::vector<HWND> edits;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t cls[32] = {};
            ::GetClassNameW(child, cls, 32);
            if (::IsWindowVisible(child) && _wcsicmp(cls, L"Edit") == 0) {
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&edits));
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
        RECT ra{}, rb{};
        ::GetWindowRect(a, &ra);
        ::GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return edits;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// Clicks into a control until it has the focus: a click that arrives while the window is still
// being activated may only activate it.
// Waits until the window is the foreground window and a little longer: input that arrives
// while it is still being activated may be taken by the activation.
void Settle(HWND window) {
    Eventually([&] { return ::GetForegroundWindow() == window; }, 3000);
    ::Sleep(300);
}

bool ClickInto(HWND window, HWND control) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!robot::ClickControl(control)) return false;
        if (Eventually([&] { return FocusOf(window) == control; }, 1000)) return true;
    }
    return false;
}

size_t Count(const Texts& texts, const std::string& text) {
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
}

bool Contains(const Texts& texts, const std::string& text) { return Count(texts, text) > 0; }

// Types characters through the system's input queue (as a keyboard with that character would).
void Type(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT inputs[2] = {};
        inputs[0].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = c;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1] = inputs[0];
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        ::SendInput(2, inputs, sizeof(INPUT));
        ::Sleep(30);
    }
}

void PressCtrlV() {
    INPUT inputs[4] = {};
    for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = VK_CONTROL;
    inputs[1].ki.wVk = 'V';
    inputs[2].ki.wVk = 'V';
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    inputs[3].ki.wVk = VK_CONTROL;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, inputs, sizeof(INPUT));
}

bool PutTextOnClipboard(const std::wstring& text) {
    if (!::OpenClipboard(nullptr)) return false;
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(::GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    ::GlobalUnlock(memory);
    const bool put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    return put;
}

TEST(EventsE2E, KeysFocusAndTheFiltersOfTextFields) {
    ScratchDir dir;
    dir.Write("tasten.ngs", ScriptText("38\t|TI'feld'X'5'Y'5'W'60'H'6'\n"
                                       "38\t|TRI'zahl'X'5'Y'15'W'60'H'6'\n"
                                       "38\t|TMI'mehr'X'5'Y'25'W'60'H'14'\n"
                                       "39\tTasten|W'120'H'90'\n"
                                       "31\tE\n"
                                       "19\tAnzeige_Taste\n"
                                       "19\tT [ANZEIGE.TASTE]|[ANZEIGE.TASTENCODE]|[ANZEIGE.UMSCHALT]\n"
                                       "45\n"
                                       "19\tAnzeige_Element_feld_Aktiviert\n"
                                       "45\n"
                                       "19\tAnzeige_Element_feld_Deaktiviert\n"
                                       "45\n"
                                       "19\tAnzeige_Element_zahl_Aktiviert\n"
                                       "45\n"
                                       "19\tAnzeige_Element_feld_Ver\xC3\xA4ndert\n"
                                       "45\n"
                                       "19\tProgramm_Abbruch\n"
                                       "45\n"));
    NudgeProcess nudge(dir, "tasten.ngs");
    HWND window = robot::WaitForWindow("Tasten", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    Settle(window);
    std::vector<HWND> edits;
    ASSERT_TRUE(Eventually([&] {
        edits = Edits(window);
        return edits.size() == 3;
    }));
    HWND feld = edits[0], zahl = edits[1], mehr = edits[2];

    // Into «feld» by a click, on to «zahl» by Tab: the field loses the focus before the next
    // one gets it.
    ASSERT_TRUE(robot::ClickControl(feld));
    auto joined = [&] {
        std::string all;
        for (const std::string& label : nudge.Labels()) all += label + " / ";
        return all;
    };
    ASSERT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "Anzeige_Element_feld_Aktiviert"); })) << joined();
    ASSERT_TRUE(robot::SendKey(VK_TAB));
    ASSERT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "Anzeige_Element_zahl_Aktiviert"); }));
    EXPECT_TRUE(Contains(nudge.Labels(), "Anzeige_Element_feld_Deaktiviert"));

    // A field for numbers beeps at «a» and takes «1,5».
    EXPECT_EQ(FocusOf(window), zahl);
    Type(L"a1,5");
    EXPECT_TRUE(Eventually([&] { return robot::WindowText(zahl) == "1,5"; })) << robot::WindowText(zahl);

    // Enter adds no line to a field without M, and one to a field with M.
    ASSERT_TRUE(ClickInto(window, feld)) << joined();
    Type(L"x");
    robot::SendKey(VK_RETURN);
    Type(L"y");
    ASSERT_TRUE(ClickInto(window, mehr));
    Type(L"x");
    robot::SendKey(VK_RETURN);
    Type(L"y");
    EXPECT_TRUE(Eventually([&] { return robot::WindowText(mehr) == "x\r\ny"; })) << robot::WindowText(mehr);
    EXPECT_EQ(robot::WindowText(feld), "xy");

    // Two lines pasted into «feld» show as one with "¶", and its change label ran.
    ASSERT_TRUE(PutTextOnClipboard(L"eins\r\nzwei"));
    ASSERT_TRUE(ClickInto(window, feld));
    ::Sleep(200);
    PressCtrlV();
    EXPECT_TRUE(Eventually([&] { return robot::WindowText(feld).find("eins\xB6zwei") != std::string::npos; }))
        << robot::WindowText(feld);
    EXPECT_TRUE(Contains(nudge.Labels(), "Anzeige_Element_feld_Ver\xE4nd" "ert"));

    // F5: the key label with key code 116 and the character of that code, «t».
    ASSERT_TRUE(robot::SendKey(VK_F5));
    EXPECT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "T t|116|0"); }));

    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
}

TEST(EventsE2E, PressesDoublePressesMouseMovesAndALostFocusHandlerThatKeepsTheFocus) {
    ScratchDir dir;
    dir.Write("maus.ngs", ScriptText("38\tBez|LI'bez'X'5'Y'5'W'40'H'5'\n"
                                     "38\tHaken|KI'haken'X'5'Y'15'W'40'H'6'\n"
                                     "38\t|TI'feld'X'5'Y'25'W'40'H'6'\n"
                                     "38\t|TI'zwei'X'5'Y'35'W'40'H'6'\n"
                                     "39\tMaus|W'120'H'90'\n"
                                     "31\tE\n"
                                     "19\tAnzeige_Klick\n"
                                     "19\tK [ANZEIGE.MAUSX]|[ANZEIGE.MAUSKNOPF]\n"
                                     "45\n"
                                     "19\tAnzeige_DoppelKlick\n"
                                     "45\n"
                                     "19\tAnzeige_Element_bez\n"
                                     "45\n"
                                     "19\tAnzeige_Element_bez_DoppelKlick\n"
                                     "45\n"
                                     "19\tAnzeige_Element_haken\n"
                                     "19\tH [ANZEIGE.ELEMENT haken]|[ANZEIGE.ELEMENT]\n"
                                     "45\n"
                                     "19\tAnzeige_Element_feld_Deaktiviert\n"
                                     "38\t|I'feld'G\n"
                                     "45\n"
                                     "19\tProgramm_Abbruch\n"
                                     "45\n"));
    NudgeProcess nudge(dir, "maus.ngs");
    HWND window = robot::WaitForWindow("Maus", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    Settle(window);
    std::vector<HWND> edits;
    ASSERT_TRUE(Eventually([&] {
        edits = Edits(window);
        return edits.size() == 2;
    }));
    auto only = [&](const Texts& wanted) {
        Texts out;
        for (const std::string& label : nudge.Labels()) {
            if (std::find(wanted.begin(), wanted.end(), label) != wanted.end()) out.push_back(label);
        }
        return out;
    };

    // The window's surface, right of the elements: a press, then a double press after the
    // press of its first click.
    ASSERT_TRUE(robot::ClickAt(window, 300, 200));
    ASSERT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "Anzeige_Klick"); }));
    ::Sleep(700);
    ASSERT_TRUE(robot::ClickAt(window, 300, 200));
    ASSERT_TRUE(robot::ClickAt(window, 300, 200));
    ASSERT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "Anzeige_DoppelKlick"); }));
    EXPECT_EQ(only({"Anzeige_Klick", "Anzeige_DoppelKlick"}),
              (Texts{"Anzeige_Klick", "Anzeige_Klick", "Anzeige_DoppelKlick"}));

    // The mouse's place, stored by its moves over the surface, in millimetres; the left button.
    const double mm = [] {
        HDC dc = ::GetDC(nullptr);
        const double pixels = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
        ::ReleaseDC(nullptr, dc);
        return pixels;
    }();
    std::string place;
    for (const std::string& label : nudge.Labels()) {
        if (label.rfind("K ", 0) == 0) place = label.substr(2);
    }
    ASSERT_FALSE(place.empty());
    std::string x = place.substr(0, place.find('|'));
    std::replace(x.begin(), x.end(), ',', '.');
    EXPECT_NEAR(std::stod(x), 300 / mm, 1.0) << place;
    EXPECT_EQ(place.substr(place.find('|')), "|1");

    // A label: press, then double press.
    ::Sleep(700);
    HWND bez = nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            if (robot::WindowText(child) == "Bez") *reinterpret_cast<HWND*>(data) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&bez));
    ASSERT_NE(bez, nullptr);
    // Under a loaded virtual display a click now and then never arrives: a pair that brought
    // no double press within five seconds is made again, apart enough from the first.
    for (int attempt = 0; attempt < 3 && !Contains(nudge.Labels(), "Anzeige_Element_bez_DoppelKlick"); ++attempt) {
        if (attempt > 0) ::Sleep(700);
        ASSERT_TRUE(robot::ClickControl(bez));
        ASSERT_TRUE(robot::ClickControl(bez));
        Eventually([&] { return Contains(nudge.Labels(), "Anzeige_Element_bez_DoppelKlick"); }, 5000);
    }
    const Texts bezLabels = only({"Anzeige_Element_bez", "Anzeige_Element_bez_DoppelKlick"});
    ASSERT_FALSE(bezLabels.empty());
    // One double press, after the press of its first click.
    EXPECT_EQ(bezLabels.front(), "Anzeige_Element_bez") << ::testing::PrintToString(bezLabels);
    EXPECT_EQ(bezLabels.back(), "Anzeige_Element_bez_DoppelKlick") << ::testing::PrintToString(bezLabels);
    EXPECT_EQ(Count(bezLabels, "Anzeige_Element_bez_DoppelKlick"), 1u) << ::testing::PrintToString(bezLabels);

    // A check box is ticked when its label runs; it is the last element.
    HWND haken = nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            if (robot::WindowText(child) == "Haken") *reinterpret_cast<HWND*>(data) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&haken));
    ASSERT_NE(haken, nullptr);
    // A lost click is made again; a late one ticks it too, so the first tick is looked for.
    for (int attempt = 0; attempt < 3 && !Contains(nudge.Labels(), "H -1|haken"); ++attempt) {
        if (attempt > 0) ::Sleep(700);
        ASSERT_TRUE(robot::ClickControl(haken));
        Eventually([&] { return Contains(nudge.Labels(), "H -1|haken"); }, 5000);
    }
    EXPECT_TRUE(Contains(nudge.Labels(), "H -1|haken")) << ::testing::PrintToString(nudge.Labels());

    // The field's lost-focus handler gives it the focus back: Tab leaves the focus in «feld»
    // and the handler ran once.
    ASSERT_TRUE(ClickInto(window, edits[0]));
    ASSERT_TRUE(robot::SendKey(VK_TAB));
    ASSERT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "Anzeige_Element_feld_Deaktiviert"); }));
    ::Sleep(500);
    EXPECT_EQ(FocusOf(window), edits[0]);
    EXPECT_EQ(Count(nudge.Labels(), "Anzeige_Element_feld_Deaktiviert"), 1u);

    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
}

// Runs the drag-and-drop helper onto the centre of `target`; its exit code (0 copied, 1 none).
int DragOnto(HWND target, const std::string& arguments) {
    RECT rect{};
    ::GetWindowRect(target, &rect);
    const std::string line = "\"" + BesideTests("drop_source.exe") + "\" " + std::to_string((rect.left + rect.right) / 2) +
                             " " + std::to_string((rect.top + rect.bottom) / 2) + " " + arguments;
    return RunToEnd(line);
}

TEST(EventsE2E, FilesDroppedOnATextFieldMustMatchTheMask) {
    ScratchDir dir;
    const std::string handlers = "31\tE\n"
                                 "19\tAnzeige_Element_feld_Drop\n"
                                 "19\tD [DropDateiname]\n"
                                 "45\n"
                                 "19\tAnzeige_Element_feld_Drag\n"
                                 "19\tG [DragDateiname]\n"
                                 "45\n";
    dir.Write("ablage.ngs", ScriptText("22\tDropDateiMaske=*.TXT\n"
                                       "38\t|TI'feld'X'5'Y'5'W'80'H'30'\n"
                                       "39\tAblage|W'120'H'90'\n" +
                                       handlers));
    NudgeProcess nudge(dir, "ablage.ngs");
    HWND window = robot::WaitForWindow("Ablage", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    HWND feld = nullptr;
    ASSERT_TRUE(Eventually([&] { return (feld = robot::FindControl(window, "Edit")) != nullptr; }));
    ::Sleep(300);

    // The first drag into the process sets up its drag and drop and may end before the field
    // answered: it is tried again.
    int taken = 1;
    for (int attempt = 0; attempt < 3 && taken != 0; ++attempt) taken = DragOnto(feld, "file c:\\briefe\\brief.txt");
    EXPECT_EQ(taken, 0);
    EXPECT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "D c:\\briefe\\brief.txt"); }));
    EXPECT_TRUE(Contains(nudge.Labels(), "G c:\\briefe\\brief.txt"));
    // A bitmap does not match: the source sees no effect, and nothing is dropped.
    EXPECT_EQ(DragOnto(feld, "file c:\\bilder\\bild.bmp"), 1);
    // Data that holds no usable file name, and names the script text cannot hold: no crash.
    EXPECT_EQ(DragOnto(feld, "text"), 1);
    EXPECT_EQ(DragOnto(feld, "empty"), 1);
    EXPECT_EQ(DragOnto(feld, "long 32000"), 1);
    EXPECT_EQ(DragOnto(feld, "foreign"), 0);  // a name outside Windows-1252: taken as "c:\?.txt"
    Texts drops;
    for (const std::string& label : nudge.Labels()) {
        if (label.rfind("D ", 0) == 0) drops.push_back(label);
    }
    EXPECT_EQ(drops, (Texts{"D c:\\briefe\\brief.txt", "D c:\\?.txt"}));
    EXPECT_TRUE(::IsWindow(window));
    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));

    // Without a mask no file is taken.
    ScratchDir other;
    other.Write("ohne.ngs", ScriptText("38\t|TI'feld'X'5'Y'5'W'80'H'30'\n"
                                       "39\tOhne Maske|W'120'H'90'\n" +
                                       handlers));
    NudgeProcess second(other, "ohne.ngs");
    window = robot::WaitForWindow("Ohne Maske", kTimeout, second.Id());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Eventually([&] { return (feld = robot::FindControl(window, "Edit")) != nullptr; }));
    ::Sleep(300);
    EXPECT_EQ(DragOnto(feld, "file c:\\briefe\\brief.txt"), 1);
    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(second.Wait(kTimeout));
    EXPECT_TRUE(second.Labels().empty());
}

// A drop handler that unloads its own window: the drop is answered, the window goes, and the
// runtime goes on: the handler opens another window, whose close by the user ends the program.
TEST(EventsE2E, ADropHandlerMayUnloadItsWindow) {
    ScratchDir dir;
    dir.Write("weg.ngs", ScriptText("22\tDropDateiMaske=*.*\n"
                                    "38\t|TI'feld'X'5'Y'5'W'80'H'30'\n"
                                    "39\tWeg|W'120'H'90'\n"
                                    "31\tE\n"
                                    "45\n"
                                    "19\tAnzeige_Element_feld_Drop\n"
                                    "19\tD [DropDateiname]\n"
                                    "39\t|U\n"
                                    "19\tentladen\n"
                                    "39\tDanach|W'80'H'40'\n"
                                    "45\n"));
    NudgeProcess nudge(dir, "weg.ngs");
    HWND window = robot::WaitForWindow("Weg", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    HWND feld = nullptr;
    ASSERT_TRUE(Eventually([&] { return (feld = robot::FindControl(window, "Edit")) != nullptr; }));
    ::Sleep(300);
    int taken = 1;
    for (int attempt = 0; attempt < 3 && !Contains(nudge.Labels(), "entladen"); ++attempt) {
        taken = DragOnto(feld, "file c:\\briefe\\brief.txt");
        Eventually([&] { return Contains(nudge.Labels(), "entladen"); }, 3000);
    }
    EXPECT_EQ(taken, 0);  // the drop was answered although its target went meanwhile
    HWND after = robot::WaitForWindow("Danach", kTimeout, nudge.Id());
    ASSERT_NE(after, nullptr) << ::testing::PrintToString(nudge.Labels());
    EXPECT_FALSE(::IsWindow(window));
    ASSERT_TRUE(robot::CloseWindow(after));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{"Anzeige_Element_feld_Drop", "D c:\\briefe\\brief.txt", "entladen"}));
}

} // namespace
} // namespace nudge::e2e
