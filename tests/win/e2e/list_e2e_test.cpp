// nudge.exe under Wine: lists and combo boxes of command 52, read from outside the way another
// program (or a screen reader) sees them.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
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

// The visible list (or combo box) of the window whose first entry is `first`.
HWND ControlWithFirstEntry(const std::vector<HWND>& controls, const std::string& first) {
    for (HWND control : controls) {
        const Texts entries = robot::ListEntries(control);
        if (!entries.empty() && entries.front() == first) return control;
    }
    return nullptr;
}

Texts Sorted(Texts texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(ListE2E, ListsAndComboBoxesSeenFromOutside) {
    ScratchDir dir;
    MakeDirectory(dir / "daten");
    MakeFile(dir / "daten\\brief.txt", "a");
    MakeFile(dir / "daten\\liste.TXT", "b");
    MakeFile(dir / "daten\\system.txt", "c", FILE_ATTRIBUTE_SYSTEM);
    MakeFile(dir / "daten\\versteckt.txt", "d", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(dir / "daten\\bild.bmp", "e");
    MakeDirectory(dir / "daten\\ordner.txt");
    dir.Write("listen.ngs",
              ScriptText("52\tRot\xC2\xB6Gr\xC3\xBCn\xC2\xB6" "Blau|I'farbe'X'5'Y'5'W'35'H'30'A'1'\n"
                         "52\t|I'farbe'A'3'\n"
                         "52\tKirsche\xC2\xB6" "apfel\xC2\xB6" "Birne\xC2\xB6" "Apfel|SI'obst'X'45'Y'5'W'35'H'30'\n"
                         "52\tdaten\\*.txt|RI'dateien'X'85'Y'5'W'35'H'30'\n"
                         "52\tEins\xC2\xB6Zwei\xC2\xB6" "Drei|CI'wahl'X'5'Y'40'W'35'A'2'\n"
                         "52\ta\xC2\xB6" "b\xC2\xB6" "c|MI'mehr'X'45'Y'40'W'35'H'20'A'1'\n"
                         "52\t|MI'mehr'A'3'E'2'\n"
                         "19\t[ANZEIGE.ELEMENT.TEXT farbe]|[ANZEIGE.ELEMENT.TEXT wahl]|[ANZEIGE.ELEMENT]\n"
                         "39\tListen|W'130'H'80'\n"
                         "31\tE\n"
                         "19\tProgramm_Abbruch\n"
                         "45\n"));
    NudgeProcess nudge(dir, "listen.ngs");
    HWND window = robot::WaitForWindow("Listen", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    HWND colours = nullptr, fruit = nullptr, choice = nullptr, several = nullptr;
    std::vector<HWND> lists;
    ASSERT_TRUE(Eventually([&] {
        lists = robot::ListBoxes(window);
        colours = ControlWithFirstEntry(lists, "Rot");
        fruit = ControlWithFirstEntry(lists, "apfel");
        several = ControlWithFirstEntry(lists, "a");
        choice = ControlWithFirstEntry(robot::ComboBoxes(window), "Eins");
        return colours && fruit && several && choice && lists.size() == 4;
    }));
    EXPECT_EQ(robot::ListEntries(colours), (Texts{"Rot", "Gr\xFCn", "Blau"}));
    // A list without marker M: the last entry made current is the only selected one.
    EXPECT_EQ(robot::ListSelection(colours), (std::vector<int>{2}));
    // Sorted by upper case; an entry equal to one before it goes behind it.
    EXPECT_EQ(robot::ListEntries(fruit), (Texts{"apfel", "Apfel", "Birne", "Kirsche"}));
    EXPECT_TRUE(robot::ListSelection(fruit).empty());
    // Normal and system files, no hidden one, no folder; names only.
    HWND files = nullptr;
    for (HWND list : lists) {
        if (list != colours && list != fruit && list != several) files = list;
    }
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(Sorted(robot::ListEntries(files)), (Texts{"brief.txt", "liste.TXT", "system.txt"}));
    EXPECT_EQ(robot::ListEntries(choice), (Texts{"Eins", "Zwei", "Drei"}));
    EXPECT_EQ(robot::ComboChoice(choice), 1);
    EXPECT_EQ(robot::WindowText(choice), "Zwei");
    // With marker M the selection grows; removing the second entry moves the third up.
    EXPECT_EQ(robot::ListEntries(several), (Texts{"a", "c"}));
    EXPECT_EQ(robot::ListSelection(several), (std::vector<int>{0, 1}));

    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // The list presses of A were silent but named the list last.
    EXPECT_EQ(nudge.Labels(), (Texts{"Blau|Zwei|mehr", "Programm_Abbruch"}));
}

TEST(ListE2E, BadInputFailsOrIsBoundedAndNothingHangs) {
    ScratchDir dir;
    const std::string megabyte(1 << 20, 'x');
    dir.Write("gross.ngs",
              ScriptText("52\t" + megabyte + "\xC2\xB6kurz|I'gross'X'5'Y'5'W'40'H'30'\n"
                         "52\tfehlt\\*.*|RI'leer'X'50'Y'5'W'40'H'30'\n"
                         "52\ta|I'gross'A'1e10'U\n"
                         "19\t[ANZEIGE.ELEMENT.ANZAHL gross]|[ANZEIGE.ELEMENT.ANZAHL leer]\n"
                         "39\tGross|W'100'H'60'\n"
                         "31\tE\n"
                         "19\tProgramm_Abbruch\n"
                         "45\n"));
    NudgeProcess nudge(dir, "gross.ngs");
    HWND window = robot::WaitForWindow("Gross", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    std::vector<HWND> lists;
    // A'1e10' failed while its options were read, so U did not hide the list.
    ASSERT_TRUE(Eventually([&] { return (lists = robot::ListBoxes(window)).size() == 2; }));
    HWND big = ControlWithFirstEntry(lists, megabyte);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(robot::ListEntries(big).size(), 2u);
    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // A folder that is not there leaves the list empty.
    EXPECT_EQ(nudge.Labels(), (Texts{"2|0", "Programm_Abbruch"}));
}

// Presses by the user: a list without marker M keeps only the entry just pressed selected, a list
// with M keeps both; a combo box choice made with the arrow key on the closed box is one press.
TEST(ListE2E, PressesOfTheUserSelectOneEntryOrSeveralWithM) {
    ScratchDir dir;
    dir.Write("auswahl.ngs", ScriptText("52\ta\xC2\xB6" "b\xC2\xB6" "c|I'liste'X'5'Y'5'W'35'H'30'\n"
                                        "52\tx\xC2\xB6y\xC2\xB6z|MI'mehr'X'45'Y'5'W'35'H'30'\n"
                                        "52\tEins\xC2\xB6Zwei\xC2\xB6" "Drei|CI'wahl'X'5'Y'40'W'35'A'1'\n"
                                        "39\tAuswahl|W'100'H'70'\n"
                                        "31\tE\n"
                                        "19\tProgramm_Abbruch\n"
                                        "45\n"
                                        "19\tAnzeige_Liste_liste\n"
                                        "19\tL [ANZEIGE.ELEMENT liste]|[ANZEIGE.ELEMENT]\n"
                                        "45\n"
                                        "19\tAnzeige_Liste_mehr\n"
                                        "19\tM [ANZEIGE.ELEMENT]\n"
                                        "45\n"
                                        "19\tAnzeige_Liste_wahl\n"
                                        "19\tW [ANZEIGE.ELEMENT.TEXT wahl]\n"
                                        "45\n"));
    NudgeProcess nudge(dir, "auswahl.ngs");
    HWND window = robot::WaitForWindow("Auswahl", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    HWND single = nullptr, several = nullptr, choice = nullptr;
    ASSERT_TRUE(Eventually([&] {
        const std::vector<HWND> lists = robot::ListBoxes(window);
        single = ControlWithFirstEntry(lists, "a");
        several = ControlWithFirstEntry(lists, "x");
        choice = ControlWithFirstEntry(robot::ComboBoxes(window), "Eins");
        return single && several && choice;
    }));
    Eventually([&] { return ::GetForegroundWindow() == window; }, 3000);
    ::Sleep(300);
    auto count = [&](const std::string& label) {
        const Texts labels = nudge.Labels();
        return static_cast<size_t>(std::count(labels.begin(), labels.end(), label));
    };
    // Clicks entry `entry` until the list's label ran `times` times in all (a click that
    // arrives while the window is being activated may only activate it).
    auto press = [&](HWND list, int entry, const std::string& label, size_t times) {
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&item));
        for (int attempt = 0; attempt < 3 && count(label) < times; ++attempt) {
            robot::ClickAt(list, item.left + 5, (item.top + item.bottom) / 2);
            Eventually([&] { return count(label) >= times; }, 5000);
        }
        ::Sleep(700);  // apart enough not to make a double click
        return count(label) >= times;
    };
    ASSERT_TRUE(press(single, 0, "L 1|liste", 1)) << ::testing::PrintToString(nudge.Labels());
    ASSERT_TRUE(press(single, 1, "L 2|liste", 1)) << ::testing::PrintToString(nudge.Labels());
    EXPECT_EQ(robot::ListSelection(single), (std::vector<int>{1})) << ::testing::PrintToString(nudge.Labels());
    ASSERT_TRUE(press(several, 0, "M mehr", 1)) << ::testing::PrintToString(nudge.Labels());
    ASSERT_TRUE(press(several, 1, "M mehr", 2)) << ::testing::PrintToString(nudge.Labels());
    EXPECT_EQ(robot::ListSelection(several), (std::vector<int>{0, 1}));

    ASSERT_TRUE(robot::PostKey(choice, VK_DOWN));
    EXPECT_TRUE(Eventually([&] { return count("W Zwei") == 1; }))
        << ::testing::PrintToString(nudge.Labels());
    EXPECT_EQ(robot::ComboChoice(choice), 1);
}

} // namespace
} // namespace nudge::e2e
