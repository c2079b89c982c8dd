// nudge.exe under Wine: command 12 on real files in a scratch directory. The scratch directory's
// own name holds a ".", so every destination in these scripts ends in "\": without it the last
// part would be taken as a target name.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"
#include "wine_host.h"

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

// Waits for the copy's "names do not fit" message, confirms it and lets the script end.
void ConfirmNameMismatch(NudgeProcess& nudge) {
    HWND box = robot::WaitForWindow("Fehler beim Kopierbefehl!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::StaticTexts(box).back(), "Quell- und Zielname passen nicht zusammen!");
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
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
    ASSERT_NO_FATAL_FAILURE(ConfirmNameMismatch(nudge));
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

// Moving a folder's files onto themselves, the destination spelled in every way that reaches
// the same folder: doubled "\\", ".", "..", "/", the 8.3 name, other drive letters (the test's
// own G:, C: and Wine's Z:), a Linux link to the folder, "\\?\\", relative to the current
// directory and to the drive's. Each file is its own target: reported (silently, the messages
// are off) and left as it was; a plain copy onto itself too.
TEST(CopyE2E, MovingOntoItselfUnderAnySpellingKeepsEveryFile) {
    ScratchDir dir;
    MakeDirectory(dir / "laufwerk");
    MakeDirectory(dir / "laufwerk\\datenordner");
    const std::string folder = dir / "laufwerk\\datenordner";
    MakeFile(folder + "\\langer dateiname.txt", "lang");
    MakeFile(folder + "\\b.txt", "b", FILE_ATTRIBUTE_READONLY);
    MakeFile(folder + "\\c.dat", "c");
    wchar_t shortPath[MAX_PATH];
    ASSERT_NE(::GetShortPathNameW(Widen(folder).c_str(), shortPath, MAX_PATH), 0u);
    const std::string shortFolder = win32::Narrow(shortPath).substr(win32::Narrow(shortPath).rfind('\\') + 1);
    ASSERT_NE(shortFolder, "datenordner");
    ASSERT_NE(::GetShortPathNameW(Widen(folder + "\\langer dateiname.txt").c_str(), shortPath, MAX_PATH), 0u);
    const std::string shortFile = win32::Narrow(shortPath).substr(win32::Narrow(shortPath).rfind('\\') + 1);
    // The same folder on Wine's drive Z: (the Linux root), through the prefix's drive_c.
    wchar_t prefix[MAX_PATH];
    const DWORD prefixLength = ::GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    ASSERT_TRUE(prefixLength > 0 && prefixLength < MAX_PATH);
    ASSERT_EQ(folder.substr(0, 2), "C:");
    std::string onZ = "Z:" + win32::Narrow(prefix) + "/drive_c" + folder.substr(2) + "\\";
    std::replace(onZ.begin(), onZ.end(), '/', '\\');
    ASSERT_TRUE(Exists(onZ + "c.dat"));
    ASSERT_TRUE(test::MakeLinuxLink(folder, dir / "laufwerk\\verweis"));
    test::ScratchDrive drive(dir / "laufwerk");
    ASSERT_NE(drive.Letter(), 0) << "no drive letter could be mapped";
    const std::string g(1, drive.Letter());

    const std::string source = g + ":\\datenordner\\*.*|";
    const std::string moves[] = {
        g + ":\\datenordner\\\\",     g + ":\\datenordner\\.\\",  g + ":\\x\\..\\datenordner\\", g + ":/datenordner/",
        g + ":\\" + shortFolder + "\\", folder + "\\",              onZ,                         g + ":\\verweis\\",
        "\\\\?\\" + g + ":\\datenordner\\", "laufwerk\\datenordner\\",  g + ":datenordner\\",
    };
    // Format version 2.0: the "~" of the 8.3 names is not read as an old line break.
    std::string script = "\xC2\xB0" "2,0\n25\tNein\n";
    for (const std::string& destination : moves) script += "12\t" + source + destination + "|M\n";
    script += "12\t" + source + g + ":\\datenordner\\\\|\n"
              "12\t" + g + ":\\datenordner\\langer dateiname.txt|" + g + ":\\datenordner\\" + shortFile + "|M\n"
              "19\tfertig\n";
    const auto labels = RunScript(dir, script);
    EXPECT_EQ(labels, std::vector<std::string>{"fertig"});
    EXPECT_EQ(ReadWholeFile(folder + "\\langer dateiname.txt"), "lang");
    EXPECT_EQ(ReadWholeFile(folder + "\\b.txt"), "b");
    EXPECT_NE(Attributes(folder + "\\b.txt") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(ReadWholeFile(folder + "\\c.dat"), "c");
    EXPECT_EQ(dir.List("laufwerk\\datenordner").size(), 3u);  // no copy left on its way
    test::RemoveLinuxLink(dir / "laufwerk\\verweis");
    ::SetFileAttributesW(Widen(folder + "\\b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Several files for one fixed name change nothing: refused before the first copy, the script
// stops. Two files for one new-extension name with M: the second is not written over the first
// and stays where it was.
TEST(CopyE2E, SeveralFilesForOneNameChangeNothing) {
    ScratchDir dir;
    MakeDirectory(dir / "Q");
    MakeFile(dir / "Q\\a.txt", "a");
    MakeFile(dir / "Q\\b.txt", "b");
    MakeDirectory(dir / "Q2");
    MakeFile(dir / "Q2\\x.txt", "x-txt");
    MakeFile(dir / "Q2\\x.b.c", "x-b-c");
    dir.Write("s.ngs", ScriptText("25\tNein\n"
                                  "12\t" + (dir / "Q2\\x*") + "|" + (dir / "Z2\\*.BAK") + "|M\n"
                                  "25\tJa\n"
                                  "12\t" + (dir / "Q\\a.txt") + ";b.txt|" + (dir / "Z\\NEU.TXT") + "|M\n"
                                  "19\tnie\n"));
    NudgeProcess nudge(dir, "s.ngs");
    ASSERT_NO_FATAL_FAILURE(ConfirmNameMismatch(nudge));
    EXPECT_TRUE(nudge.Labels().empty());
    EXPECT_EQ(ReadWholeFile(dir / "Q\\a.txt"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "Q\\b.txt"), "b");
    EXPECT_FALSE(Exists(dir / "Z"));

    // Whichever of the two Wine listed first was moved; the other is where it was.
    const std::string moved = ReadWholeFile(dir / "Z2\\x.BAK");
    ASSERT_TRUE(moved == "x-txt" || moved == "x-b-c") << moved;
    const std::string kept = moved == "x-txt" ? "x.b.c" : "x.txt";
    EXPECT_EQ(ReadWholeFile(dir / ("Q2\\" + kept)), moved == "x-txt" ? "x-b-c" : "x-txt");
    EXPECT_EQ(dir.List("Q2"), std::vector<std::string>{kept});
}

// A tree holding Linux links: "aussen" leads to a folder outside the tree, "sub\\zurueck" back to
// the tree, "flink.txt" to a file outside. A plain copy follows "aussen" but not the circle; a
// move enters neither link (each is reported, answered with Ignore) and nothing outside the
// tree is moved or deleted.
TEST(CopyE2E, MovingATreeNeverEntersALink) {
    ScratchDir dir;
    MakeDirectory(dir / "baum");
    MakeFile(dir / "baum\\datei.txt", "datei");
    MakeDirectory(dir / "baum\\sub");
    MakeFile(dir / "baum\\sub\\x.txt", "x");
    MakeDirectory(dir / "draussen");
    MakeFile(dir / "draussen\\d1.txt", "d1");
    MakeFile(dir / "draussen\\f.txt", "f");
    MakeDirectory(dir / "draussen\\tief");
    MakeFile(dir / "draussen\\tief\\d2.txt", "d2");
    const std::string links[] = {dir / "baum\\aussen", dir / "baum\\sub\\zurueck", dir / "baum\\flink.txt"};
    ASSERT_TRUE(test::MakeLinuxLink(dir / "draussen", links[0]));
    ASSERT_TRUE(test::MakeLinuxLink(dir / "baum", links[1]));
    ASSERT_TRUE(test::MakeLinuxLink(dir / "draussen\\f.txt", links[2]));

    dir.Write("s.ngs", ScriptText("12\t" + (dir / "baum") + "|" + (dir / "kopie\\") + "|R\n"
                                  "12\t" + (dir / "baum") + "|" + (dir / "ziel\\") + "|RM\n"
                                  "19\tfertig\n"));
    NudgeProcess nudge(dir, "s.ngs");
    std::vector<std::string> reported;
    for (int i = 0; i < 3; ++i) {
        HWND box = robot::WaitForWindow("Fehler beim Kopieren!", kTimeout, nudge.Id());
        ASSERT_NE(box, nullptr) << i;
        reported.push_back(robot::StaticTexts(box).back());
        ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
        ASSERT_TRUE(robot::WaitForWindowGone(box, kTimeout));
    }
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"fertig"});
    const std::string circle = links[1] + " => " + (dir / "kopie\\sub\\zurueck") + "\r\n" +
                               Cp1252("Die Verkn\xC3\xBCpfung f\xC3\xBChrt in den kopierten Ordner zur\xC3\xBC" "ck.");
    const std::string notEntered = Cp1252("\r\nDas Verzeichnis ist eine Verkn\xC3\xBCpfung; beim Verschieben wird es nicht betreten.");
    std::sort(reported.begin() + 1, reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{circle, links[0] + " => " + (dir / "ziel\\aussen") + notEntered,
                                                  links[1] + " => " + (dir / "ziel\\sub\\zurueck") + notEntered}));

    EXPECT_EQ(ReadWholeFile(dir / "draussen\\d1.txt"), "d1");
    EXPECT_EQ(ReadWholeFile(dir / "draussen\\f.txt"), "f");
    EXPECT_EQ(ReadWholeFile(dir / "draussen\\tief\\d2.txt"), "d2");
    EXPECT_EQ(ReadWholeFile(dir / "kopie\\aussen\\tief\\d2.txt"), "d2");
    EXPECT_EQ(ReadWholeFile(dir / "kopie\\sub\\x.txt"), "x");
    EXPECT_FALSE(Exists(dir / "kopie\\sub\\zurueck"));
    EXPECT_EQ(ReadWholeFile(dir / "ziel\\datei.txt"), "datei");
    EXPECT_EQ(ReadWholeFile(dir / "ziel\\sub\\x.txt"), "x");
    EXPECT_EQ(ReadWholeFile(dir / "ziel\\flink.txt"), "f");
    EXPECT_FALSE(Exists(dir / "ziel\\aussen"));
    EXPECT_FALSE(Exists(dir / "baum\\datei.txt"));
    EXPECT_FALSE(Exists(dir / "baum\\sub\\x.txt"));
    for (const std::string& link : links) test::RemoveLinuxLink(link);
}

} // namespace
} // namespace nudge::e2e
