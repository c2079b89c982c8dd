// nudge.exe under Wine: menus (commands 50 and 54) chosen the way a user chooses them, with the
// keyboard through the system's input queue. Another process cannot read a window's menus
// under Wine, so what the menus show is checked in-process (tests/win/menu_test.cpp); here
// the labels that ran tell what was chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

// Polls until the process has run `count` labels; false when the timeout passes first.
bool LabelsReach(const NudgeProcess& nudge, size_t count) {
    const ULONGLONG until = ::GetTickCount64() + kTimeout;
    while (::GetTickCount64() < until) {
        if (nudge.Labels().size() >= count) return true;
        ::Sleep(20);
    }
    return nudge.Labels().size() >= count;
}

void Keys(std::initializer_list<UINT> keys) {
    for (UINT key : keys) {
        ASSERT_TRUE(robot::SendKey(key));
        ::Sleep(150);
    }
}

// The visible context menu window, or nullptr once `timeoutMs` passed without one.
HWND WaitForPopup(DWORD timeoutMs) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    do {
        HWND popup = ::FindWindowW(L"#32768", nullptr);
        if (popup != nullptr && ::IsWindowVisible(popup)) return popup;
        ::Sleep(20);
    } while (::GetTickCount64() < until);
    return nullptr;
}

TEST(MenuE2E, EntriesOfTheMenuBarChosenByKeys) {
    ScratchDir dir;
    dir.Write("menu.ngs", ScriptText("50\tDatei|Öffnen|oeffnen\n"
                                     "50\tDatei|Beenden|ende\n"
                                     "50\t2|Info|info\n"
                                     "50\tDatei|Zuletzt|zuletzt|S\n"
                                     "50\tzuletzt|Brief.txt|b1\n"
                                     "39\tMenüs|X'10'Y'10'W'90'H'60'\n"
                                     "31\tE\n"
                                     "19\tAnzeige_Menü_ende\n"
                                     "45\n"
                                     "19\tAnzeige_Menü_info\n"
                                     "45\n"
                                     "19\tAnzeige_Menü_b1\n"
                                     "19\t[ANZEIGE.ELEMENT]\n"
                                     "45\n"
                                     "19\tProgramm_Abbruch\n"
                                     "45\n"));
    NudgeProcess nudge(dir, "menu.ngs");
    HWND window = robot::WaitForWindow(Cp1252("Menüs"), kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    ::Sleep(300);

    // Alt selects the first top menu, Down opens it on its first entry.
    Keys({VK_MENU, VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(LabelsReach(nudge, 1));
    // Right goes to the second top menu, made by its number «2».
    Keys({VK_MENU, VK_RIGHT, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(LabelsReach(nudge, 2));
    // The third entry of «Datei» opens the submenu.
    Keys({VK_MENU, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    ASSERT_TRUE(LabelsReach(nudge, 4));

    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{Cp1252("Anzeige_Menü_ende"), Cp1252("Anzeige_Menü_info"),
                                     Cp1252("Anzeige_Menü_b1"), "b1", "Programm_Abbruch"}));
}

TEST(MenuE2E, AHandlerUnloadsTheWindowOfItsMenu) {
    ScratchDir dir;
    dir.Write("zu.ngs", ScriptText("39\tZweites|G'b'X'120'Y'10'W'60'H'40'\n"
                                   "39\tErstes|X'10'Y'10'W'60'H'40'\n"
                                   "50\tDatei|Schließen|zu\n"
                                   "31\tE\n"
                                   "19\tAnzeige_Menü_zu\n"
                                   "39\t|U\n"
                                   "19\tweg\n"
                                   "45\n"));
    NudgeProcess nudge(dir, "zu.ngs");
    HWND window = robot::WaitForWindow("Erstes", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    ::Sleep(300);
    Keys({VK_MENU, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(robot::WaitForWindowGone(window, kTimeout));
    HWND second = robot::WaitForWindow("Zweites", kTimeout, nudge.Id());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(nudge.Wait(200));  // still running, with the other window
    ASSERT_TRUE(robot::CloseWindow(second));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{Cp1252("Anzeige_Menü_zu"), "weg"}));
}

TEST(MenuE2E, ContextMenusAnswerTheChosenEntry) {
    ScratchDir dir;
    dir.Write("popup.ngs", ScriptText("39\tFragen|X'10'Y'10'W'80'H'50'\n"
                                      "54\tJa¶>Nein¶@Vielleicht|I'frage'\n"
                                      "54\tJa¶>Nein¶@Vielleicht|I'frage'\n"
                                      "54\tA¶¶B|\n"
                                      "19\tfertig [POPUPMENÜ]\n"
                                      "6\tEnde\n"
                                      "19\tPopupMenü_frage_1\n"
                                      "45\n"
                                      "19\tPopupMenü_frage_0\n"
                                      "45\n"
                                      "19\tPopupMenü_3\n"
                                      "45\n"
                                      "19\tEnde\n"));
    NudgeProcess nudge(dir, "popup.ngs");
    HWND window = robot::WaitForWindow("Fragen", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);

    ASSERT_NE(WaitForPopup(kTimeout), nullptr);
    Keys({VK_DOWN, VK_RETURN});
    ASSERT_TRUE(LabelsReach(nudge, 1));
    ASSERT_NE(WaitForPopup(kTimeout), nullptr);
    Keys({VK_ESCAPE});
    ASSERT_TRUE(LabelsReach(nudge, 2));
    // The separator between A and B is passed over.
    ASSERT_NE(WaitForPopup(kTimeout), nullptr);
    Keys({VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{Cp1252("PopupMenü_frage_1"), Cp1252("PopupMenü_frage_0"),
                                     Cp1252("PopupMenü_3"), "fertig 3"}));
}

} // namespace
} // namespace nudge::e2e
