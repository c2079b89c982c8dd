// nudge.exe under Wine: command 12 on real files in a scratch directory. The scratch directory's
// own name holds a ".", so every destination in these scripts ends in "\": without it the last
// part would be taken as a target name.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

using win32::Widen;

constexpr DWORD kTimeout = 20000;


// Runs a script to its end; the labels it passed.
std::vector<std::string> RunScript(const ScratchDir& dir, const std::string& body) {
    dir.Write("s.ngs", ScriptText(body));
    NudgeProcess nudge(dir, "s.ngs");
    EXPECT_TRUE(nudge.Wait(kTimeout));
    return nudge.Labels();
}

TEST(CopyE2E, NamesTreesAndTheDotInAFolderName) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\A.TXT", "a");
    MakeFile(dir / "Q\\README", "r", FILE_ATTRIBUTE_READONLY);
    MakeDirectory(dir / "Q2");
    MakeFile(dir / "Q2\\A.B.C", "abc");
    MakeDirectory(dir / "Q\\leer");
    MakeDirectory(dir / "Q\\leer\\tiefer");
    MakeDirectory(dir / "Q\\sub");
    MakeFile(dir / "Q\\sub\\x.txt", "x");
    MakeDirectory(dir / "Q\\.git");
    MakeFile(dir / "Q\\.git\\g.txt", "g");
    MakeDirectory(dir / "Q\\versteckt");
    MakeFile(dir / "Q\\versteckt\\v.txt", "v");
    ::SetFileAttributesW(Widen(dir / "Q\\versteckt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    MakeDirectory(dir / "Prog.V2");

    const auto labels = RunScript(dir, "12\t" + (dir / "Q\\*.*") + ";" + (dir / "Q2\\") + "|" + (dir / "bak\\*.BAK") + "|\n"
                                       "12\t" + (dir / "Q\\README") + "|" + (dir / "Prog.V2\\Daten") + "|\n"
                                       "12\t" + (dir / "Q") + "|" + (dir / "baum\\") + "|R\n"
                                       "19\tfertig\n");
    EXPECT_EQ(labels, std::vector<std::string>{"fertig"});
    EXPECT_EQ(ReadWholeFile(dir / "bak\\README.BAK"), "r");
    // A.TXT and A.B.C both become A.BAK; the second entry's file came last.
    EXPECT_EQ(ReadWholeFile(dir / "bak\\A.BAK"), "abc");
    EXPECT_EQ(ReadWholeFile(dir / "Prog.V2\\Daten"), "r");
    EXPECT_EQ(ReadWholeFile(dir / "baum\\A.TXT"), "a");
    EXPECT_NE(Attributes(dir / "baum\\README") & FILE_ATTRIBUTE_READONLY, 0u);  // the source's attributes
    EXPECT_EQ(ReadWholeFile(dir / "baum\\sub\\x.txt"), "x");
    EXPECT_NE(Attributes(dir / "baum\\leer\\tiefer") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(Exists(dir / "baum\\.git"));
    EXPECT_FALSE(Exists(dir / "baum\\versteckt"));
    EXPECT_EQ(ReadWholeFile(dir / "Q\\A.TXT"), "a");  // copies leave the sources alone
}

TEST(CopyE2E, SkipArchiveAndMove) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\a.txt", "neu-a");
    MakeFile(dir / "Q\\b.txt", "neu-b");
    MakeDirectory(dir / "Z");
    MakeFile(dir / "Z\\a.txt", "alt-a");
    ::SetFileAttributesW(Widen(dir / "Q\\a.txt").c_str(), FILE_ATTRIBUTE_ARCHIVE);
    ::SetFileAttributesW(Widen(dir / "Q\\b.txt").c_str(), FILE_ATTRIBUTE_ARCHIVE);

    RunScript(dir, "12\t" + (dir / "Q\\*.txt") + "|" + (dir / "Z\\") + "|S\n"
                   "12\t" + (dir / "Q\\*.txt") + "|" + (dir / "A\\") + "|A\n");
    EXPECT_EQ(ReadWholeFile(dir / "Z\\a.txt"), "alt-a");
    EXPECT_EQ(ReadWholeFile(dir / "Z\\b.txt"), "neu-b");
    EXPECT_EQ(ReadWholeFile(dir / "A\\a.txt"), "neu-a");
    // Wine reports every file as archived and keeps no cleared archive bit (its own "attrib -a"
    // changes nothing either), so the second run with A is left to the unit tests.

    // Move: the source goes only after its copy is in place.
    RunScript(dir, "12\t" + (dir / "Q\\*.txt") + "|" + (dir / "M\\") + "|M\n");
    EXPECT_EQ(ReadWholeFile(dir / "M\\a.txt"), "neu-a");
    EXPECT_FALSE(Exists(dir / "Q\\a.txt"));
    EXPECT_FALSE(Exists(dir / "Q\\b.txt"));
}

TEST(CopyE2E, MoveOntoAReadOnlyTargetKeepsBothAndIgnoreGoesOn) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\a.txt", "quelle");
    MakeDirectory(dir / "Z");
    MakeFile(dir / "Z\\a.txt", "geschuetzt", FILE_ATTRIBUTE_READONLY);
    dir.Write("s.ngs", ScriptText("12\t" + (dir / "Q\\a.txt") + "|" + (dir / "Z\\") + "|M\n19\tweiter\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow("Fehler beim Kopieren!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const auto texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind((dir / "Q\\a.txt") + " => " + (dir / "Z\\a.txt") + "\r\n", 0), 0u) << texts.back();
    std::vector<std::string> buttons;
    for (const std::string& b : robot::ButtonCaptions(box)) buttons.push_back(robot::StripAccelerators(b));
    EXPECT_EQ(buttons, (std::vector<std::string>{"Abbruch", "Wiederholen", "Ignorieren"}));
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
    EXPECT_EQ(ReadWholeFile(dir / "Q\\a.txt"), "quelle");
    EXPECT_EQ(ReadWholeFile(dir / "Z\\a.txt"), "geschuetzt");
}

TEST(CopyE2E, LockedTargetRetryAfterItIsReleasedSucceeds) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\a.txt", "quelle");
    MakeDirectory(dir / "Z");
    MakeFile(dir / "Z\\a.txt", "offen");
    HANDLE lock = ::CreateFileW(Widen(dir / "Z\\a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    dir.Write("s.ngs", ScriptText("12\t" + (dir / "Q\\a.txt") + "|" + (dir / "Z\\") + "|M\n19\tweiter\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow("Fehler beim Kopieren!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ReadWholeFile(dir / "Q\\a.txt"), "quelle");
    ::CloseHandle(lock);
    EXPECT_EQ(ReadWholeFile(dir / "Z\\a.txt"), "offen");  // not emptied by the failed attempt
    ASSERT_TRUE(robot::PressButton(box, "Wiederholen"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
    EXPECT_EQ(ReadWholeFile(dir / "Z\\a.txt"), "quelle");
    EXPECT_FALSE(Exists(dir / "Q\\a.txt"));
}

TEST(CopyE2E, WildcardsWithAFixedNameStopTheScript) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\a.txt", "a");
    dir.Write("s.ngs", ScriptText("25\tNein\n"
                                  "12\t" + (dir / "Q\\*.xyz") + "|" + (dir / "Z\\neu.txt") + "|\n"
                                  "19\tnichts passte\n"
                                  "12\t" + (dir / "Q\\*.txt") + "|" + (dir / "Z\\neu.txt") + "|\n"
                                  "19\tnie\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow("Fehler beim Kopierbefehl!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::StaticTexts(box).back(), "Quell- und Zielname passen nicht zusammen!");
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"nichts passte"});
    EXPECT_FALSE(Exists(dir / "Z\\neu.txt"));
}

TEST(CopyE2E, WithErrorMessagesOffAFailedCopyIsSilent) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\a.txt", "a");
    MakeFile(dir / "Q\\b.txt", "b");
    MakeDirectory(dir / "Z");
    MakeFile(dir / "Z\\a.txt", "alt", FILE_ATTRIBUTE_READONLY);
    const auto labels = RunScript(dir, "25\tNein\n12\t" + (dir / "Q\\*.txt") + "|" + (dir / "Z\\") + "|M\n19\tweiter\n");
    EXPECT_EQ(labels, std::vector<std::string>{"weiter"});
    EXPECT_EQ(ReadWholeFile(dir / "Z\\a.txt"), "alt");
    EXPECT_EQ(ReadWholeFile(dir / "Q\\a.txt"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "Z\\b.txt"), "b");
}

// Names with umlauts copy; a name Windows-1252 cannot write is reported and left alone, and
// no other file is touched in its place.
TEST(CopyE2E, UmlautsAndANameOutsideTheCodePage) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / Cp1252("Q\\\xC3\xA4rger.txt"), "umlaut");
    MakeFile(Widen(dir / "Q\\") + L"\x03A9mega.txt", "omega");
    MakeFile(dir / "Q\\_mega.txt", "nachbar");
    MakeDirectory(dir / "Z");
    MakeFile(dir / "Z\\_mega.txt", "ziel-nachbar");
    dir.Write("s.ngs", ScriptText("12\t" + (dir / "Q\\*.txt") + "|" + (dir / "Z\\") + "|M\n19\tweiter\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow("Fehler beim Kopieren!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::StaticTexts(box).back().rfind((dir / "Q\\?mega.txt") + " => ", 0), 0u) << robot::StaticTexts(box).back();
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
    EXPECT_EQ(ReadWholeFile(dir / Cp1252("Z\\\xC3\xA4rger.txt")), "umlaut");
    EXPECT_FALSE(Exists(dir / Cp1252("Q\\\xC3\xA4rger.txt")));
    // The name outside the code page: source still there, nothing written for it.
    HANDLE omega = ::CreateFileW((Widen(dir / "Q\\") + L"\x03A9mega.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(omega, INVALID_HANDLE_VALUE);
    ::CloseHandle(omega);
    ::DeleteFileW((Widen(dir / "Q\\") + L"\x03A9mega.txt").c_str());  // the scratch clean-up cannot name it
    EXPECT_EQ(ReadWholeFile(dir / "Z\\_mega.txt"), "nachbar");  // moved normally, not mixed up with "?mega"
    EXPECT_FALSE(Exists(dir / "Q\\_mega.txt"));
}

// Paths of 259 and 300 characters. Wine takes paths beyond the classic 260-character limit, so
// both copies arrive whole (Windows without long-path support would refuse the second one with
// "Fehler beim Anlegen des Verzeichnisses!").
TEST(CopyE2E, LongPaths) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    // A destination directory of 240 characters and a file name that makes the target 259.
    std::string shortDir = dir / "k";
    shortDir += std::string(240 - shortDir.size(), 'k');
    const std::string shortName = std::string(259 - shortDir.size() - 1, 'n');
    MakeFile(dir / ("Q\\" + shortName), "lang");
    std::string longDir = dir / "L";
    while (longDir.size() < 300 - 6) longDir += "\\" + std::string(40, 'l');
    longDir.resize(300 - 6);  // with "\a.txt" the target is 300 characters
    if (longDir.back() == '\\') longDir.back() = 'l';
    MakeFile(dir / "Q\\a.txt", "a");
    const auto labels = RunScript(dir, "12\t" + (dir / ("Q\\" + shortName)) + "|" + shortDir + "\\|\n"
                                       "12\t" + (dir / "Q\\a.txt") + "|" + longDir + "\\|\n"
                                       "19\tfertig\n");
    EXPECT_EQ(labels, std::vector<std::string>{"fertig"});
    ASSERT_EQ((shortDir + "\\" + shortName).size(), 259u);
    EXPECT_EQ(ReadWholeFile(shortDir + "\\" + shortName), "lang");
    ASSERT_EQ((longDir + "\\a.txt").size(), 300u);
    EXPECT_EQ(ReadWholeFile(longDir + "\\a.txt"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "Q\\a.txt"), "a");
}

} // namespace
} // namespace nudge::e2e
