// nudge.exe under Wine typing and pressing into another program (commands 20 and 37), and the
// question of command 21. key_target.exe logs what reaches it into "tasten.txt"; scripts start
// it with command 4 and bring it forward with command 30. Suspending is tested only under Wine,
// where SetSuspendState answers success and suspends nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 30000;

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The statements that start the target and bring it forward.
std::string StartTarget() {
    return "4\t" + BesideTests("key_target.exe") + " /sekunden=60|F\n"
           "31\tC'Tastenziel'\n"
           "30\tT'Tastenziel'A\n";
}

// Ends the target once the test has read what it logged.
void CloseTarget() {
    if (HWND target = ::FindWindowW(nullptr, L"Tastenziel")) {
        ::PostMessageW(target, WM_CLOSE, 0, 0);
        robot::WaitForWindowGone(target, 5000);
    }
}

// Polls the log until it holds `line` (input sent with SendInput may arrive late on a busy
// machine); the lines then.
std::vector<std::string> LogWith(const std::string& path, const std::string& line) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        lines = Lines(ReadWholeFile(path));
        if (std::find(lines.begin(), lines.end(), line) != lines.end()) break;
        ::Sleep(50);
    }
    return lines;
}

// Only the lines that start with `prefix`.
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

// True when lines starting with each of `wanted` occur in `lines` in this order, other lines
// between them allowed.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& line : lines) {
        if (next < wanted.size() && line.rfind(wanted[next], 0) == 0) ++next;
    }
    return next == wanted.size();
}

TEST(KeysE2E, KeysReachTheActiveProgram) {
    ScratchDir dir;
    // Each W statement is followed by a copy of the log: it must already hold every key.
    dir.Write("tasten.ngs",
              ScriptText(StartTarget() +
                         "20\tHallo{ENTER}|W\n"
                         "12\t" + (dir / "tasten.txt") + "|" + (dir / "nach_w.txt") + "|\n"
                         "20\täöüßÄ€|W\n"
                         "20\t+a^a{END}{LEFT 3}{END}|W\n"
                         "20\t{+}{{}~|W\n"
                         "20\t1|W\n"
                         "20\t{FOO}|W\n"
                         "20\t{ENTER|W\n"
                         "20\t2|W\n"
                         "12\t" + (dir / "tasten.txt") + "|" + (dir / "am_ende.txt") + "|\n"
                         "19\tfertig\n"));
    NudgeProcess nudge(dir, "tasten.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const auto all = LogWith(dir / "tasten.txt", "CHAR 0032 |Hallo\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xE2\x82\xAC"
                                                 "A+{12|");
    CloseTarget();
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"fertig"});

    // W: the statement after it found every key in the log.
    const auto afterWait = Lines(ReadWholeFile(dir / "nach_w.txt"));
    EXPECT_TRUE(InOrder(afterWait, {"CHAR 0048 |H|", "CHAR 006F |Hallo|", "KEYDOWN 0D", "KEYUP 0D"}))
        << ReadWholeFile(dir / "nach_w.txt");
    const auto atEnd = Lines(ReadWholeFile(dir / "am_ende.txt"));
    EXPECT_TRUE(InOrder(atEnd, {"CHAR 0032 |Hallo\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xE2\x82\xAC"
                                "A+{12|"}))
        << ReadWholeFile(dir / "am_ende.txt");


    // Umlauts and the euro sign are typed as characters, which no key of the US keymap gives.
    EXPECT_TRUE(InOrder(all, {"CHAR 00E4 |Hallo\xC3\xA4|", "CHAR 00F6 |Hallo\xC3\xA4\xC3\xB6|",
                              "CHAR 00FC |Hallo\xC3\xA4\xC3\xB6\xC3\xBC|",
                              "CHAR 00DF |Hallo\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F|",
                              "CHAR 00C4 |Hallo\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84|",
                              "CHAR 20AC |Hallo\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xE2\x82\xAC|"}));
    // "+a" is Shift with the A key; "^a" Ctrl with it; then three times the left arrow.
    EXPECT_TRUE(InOrder(all, {"KEYDOWN 10", "KEYDOWN 41", "CHAR 0041 |Hallo\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84"
                                                            "\xE2\x82\xAC" "A|",
                              "KEYUP 41", "KEYUP 10", "KEYDOWN 11", "KEYDOWN 41", "KEYUP 41", "KEYUP 11",
                              "KEYDOWN 25", "KEYDOWN 25", "KEYDOWN 25"}));
    // "{+}{{}" types the characters, "~" is Enter.
    EXPECT_TRUE(InOrder(all, {"KEYDOWN 25", "CHAR 002B", "CHAR 007B", "KEYDOWN 0D"}));
    // Nothing reached the target between "1" and "2": the two texts that do not parse sent
    // nothing.
    const auto chars = Only(all, "CHAR ");
    const auto one = std::find_if(chars.begin(), chars.end(), [](const std::string& l) { return l.rfind("CHAR 0031", 0) == 0; });
    ASSERT_NE(one, chars.end());
    ASSERT_NE(one + 1, chars.end());
    EXPECT_EQ((one + 1)->substr(0, 9), "CHAR 0032");
    const auto firstLine = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("CHAR 0031", 0) == 0; });
    const auto secondLine = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("CHAR 0032", 0) == 0; });
    EXPECT_EQ(std::count(firstLine, secondLine, std::string("KEYDOWN 0D")), 0);
}

TEST(KeysE2E, WWaitsUntilTheRuntimesOwnWindowTookTheKeys) {
    ScratchDir dir;
    // Tab moves the focus into the text field; the statement after each W reads the field: the
    // keys are in it already.
    dir.Write("eigen.ngs", ScriptText("38\t|TI'feld'X'5'Y'5'W'60'H'6'\n"
                                      "39\tEigenes Fenster|W'120'H'60'\n"
                                      "31\tP'1'\n"
                                      "20\t{TAB}Hallo \u00e4\u20ac|W\n"
                                      "19\t[ANZEIGE.ELEMENT feld]\n"
                                      "20\t{BS 3}{LEFT 2}+(xy)|W\n"
                                      "19\t[ANZEIGE.ELEMENT feld]\n"));
    NudgeProcess nudge(dir, "eigen.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"Hallo \xE4\x80", "HalXYlo"}));
}

std::string Button(const char* name, POINT client, unsigned flags) {
    char line[80];
    std::snprintf(line, sizeof line, "%s %ld %ld %04X", name, client.x, client.y, flags);
    return line;
}

TEST(MouseE2E, PressesArriveWhereTheCursorWasMoved) {
    ScratchDir dir;
    dir.Write("maus.ngs", ScriptText(StartTarget() +
                                     // 100 mm = 378 pixels at 96 dpi, inside the lower half
                                     "37\tAS X'100'Y'100'T'1'\n"
                                     "31\tP'1'\n"
                                     // the middle of the 1024 x 768 desktop
                                     "37\tAS X'0,5'Y'0,5'T'4'\n"
                                     "31\tP'1'\n"
                                     "37\tAS T'2'U\n"
                                     "37\tAS V U T'1'\n"
                                     "37\tAS U V T'1'\n"
                                     // the default pointer, and the mouse stays
                                     "37\tAX'10'\n"
                                     "19\tfertig\n"));
    NudgeProcess nudge(dir, "maus.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    HWND target = ::FindWindowW(nullptr, L"Tastenziel");
    ASSERT_NE(target, nullptr);
    POINT origin{0, 0};
    ::ClientToScreen(target, &origin);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const POINT first{378 - origin.x, 378 - origin.y};
    const POINT middle{512 - origin.x, 384 - origin.y};
    const std::string last = Button("LBUTTONUP", middle, 0x000C);
    const auto log = LogWith(dir / "tasten.txt", last);
    CloseTarget();
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"fertig"});
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    // Real presses carry the button's own flag; the posted ones the modifier keys alone.
    const std::vector<std::string> wanted = {
        Button("LBUTTONDOWN", first, MK_LBUTTON),   Button("LBUTTONUP", first, 0),
        Button("LBUTTONDOWN", middle, MK_LBUTTON),  Button("LBUTTONUP", middle, 0),
        Button("LBUTTONDBLCLK", middle, MK_LBUTTON), Button("LBUTTONUP", middle, 0),
        Button("RBUTTONDOWN", middle, MK_SHIFT),    Button("RBUTTONUP", middle, MK_SHIFT),
        Button("LBUTTONDOWN", middle, 0x000C),      Button("LBUTTONUP", middle, 0x000C),
        Button("LBUTTONDOWN", middle, 0x000C),      Button("LBUTTONUP", middle, 0x000C),
    };
    std::vector<std::string> pressed;
    for (const std::string& line : log) {
        if (line.find("BUTTON") != std::string::npos) pressed.push_back(line);
    }
    EXPECT_EQ(pressed, wanted) << all;
    // "AX'10'" did not move the mouse.
    EXPECT_EQ(cursor.x, 512);
    EXPECT_EQ(cursor.y, 384);
}

TEST(ShutdownE2E, QuestionCancelledLeavesEverything) {
    ScratchDir dir;
    dir.Write("frage.ngs", ScriptText("21\tWindows jetzt herunterfahren?|\n19\tweiter\n"));
    NudgeProcess nudge(dir, "frage.ngs");
    HWND box = robot::WaitForWindow("Wirklich?", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const auto texts = robot::StaticTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Windows jetzt herunterfahren?"), texts.end());
    const auto buttons = robot::ButtonCaptions(box);
    EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Abbrechen"}));
    ASSERT_TRUE(robot::PressButton(box, "Abbrechen"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
}

bool UnderWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(ShutdownE2E, StandbyAndHibernateEndTheScriptUnderWine) {
    // On a real machine this would suspend it.
    if (!UnderWine()) GTEST_SKIP() << "suspends a real machine";
    for (const char* options : {"S", "H"}) {
        SCOPED_TRACE(options);
        ScratchDir dir;
        dir.Write("standby.ngs", ScriptText(std::string("21\t|") + options + "\n19\tweiter\n"
                                            "19\tProgramm_Abbruch\n"));
        NudgeProcess nudge(dir, "standby.ngs");
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"Programm_Abbruch"});
    }
}

} // namespace
} // namespace nudge::e2e
