// nudge.exe under Wine: command 16 (delete, rename, attributes) and command 35 (file search) on
// real files in a scratch directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"
#include "wine_host.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

// Wine reports every regular file with the archive bit, whatever was set; the other bits are
// its own.
DWORD WithoutArchive(DWORD attributes) { return attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE); }
void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(win32::Widen(path).c_str(), attributes));
}

TEST(FileManipulationE2E, AttributeOptionsOnRealFiles) {
    ScratchDir dir;
    const char* names[] = {"rx.txt", "xr.txt", "plus.txt", "ha.txt", "yzw.txt"};
    for (const char* name : names) dir.Write(name, "x");
    SetAttributes(dir / "ha.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    SetAttributes(dir / "rx.txt", FILE_ATTRIBUTE_ARCHIVE);
    SetAttributes(dir / "xr.txt", FILE_ATTRIBUTE_ARCHIVE);
    SetAttributes(dir / "plus.txt", FILE_ATTRIBUTE_ARCHIVE);
    SetAttributes(dir / "yzw.txt", FILE_ATTRIBUTE_NORMAL);
    dir.Write("attr.ngs", ScriptText("16\t" + (dir / "rx.txt") + "|RX\n"
                                     "16\t" + (dir / "xr.txt") + "|XR\n"
                                     "16\t" + (dir / "plus.txt") + "|R'+'\n"
                                     "16\t" + (dir / "ha.txt") + "|HA\n"
                                     "16\t" + (dir / "yzw.txt") + "|YZW\n"));
    NudgeProcess nudge(dir, "attr.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(WithoutArchive(Attributes(dir / "rx.txt")), 0u);
    EXPECT_EQ(WithoutArchive(Attributes(dir / "xr.txt")), 0u);
    EXPECT_EQ(WithoutArchive(Attributes(dir / "plus.txt")), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WithoutArchive(Attributes(dir / "ha.txt")), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WithoutArchive(Attributes(dir / "yzw.txt")),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    SetAttributes(dir / "plus.txt", FILE_ATTRIBUTE_NORMAL);
    SetAttributes(dir / "ha.txt", FILE_ATTRIBUTE_NORMAL);
    SetAttributes(dir / "yzw.txt", FILE_ATTRIBUTE_NORMAL);
}

// Deleting takes protected files of the pattern and nothing else; a directory with content stays
// and is named in the failure message, which the user answers with Ignore.
TEST(FileManipulationE2E, DeleteProtectedFilesAndReportAFullDirectory) {
    ScratchDir dir;
    MakeDirectory(dir / "t");
    dir.Write("t\\a.tmp", "a");
    dir.Write("t\\b.tmp", "b");
    dir.Write("t\\bleibt.txt", "c");
    SetAttributes(dir / "t\\a.tmp", FILE_ATTRIBUTE_READONLY);
    SetAttributes(dir / "t\\b.tmp", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    MakeDirectory(dir / "t\\leer.tmp");
    MakeDirectory(dir / "t\\voll.tmp");
    dir.Write("t\\voll.tmp\\inhalt", "wichtig");
    dir.Write("del.ngs", ScriptText("16\t" + (dir / "t\\*.tmp") + "|L\n19\tweiter\n"));
    NudgeProcess nudge(dir, "del.ngs");
    HWND box = robot::WaitForWindow("Fehler bei Dateimanipulation!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const Texts texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(dir / "t\\voll.tmp\r\n", 0), 0u) << texts.back();
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"weiter"});
    EXPECT_EQ(dir.List("t"), (Texts{"bleibt.txt", "voll.tmp"}));
    EXPECT_EQ(ReadWholeFile(dir / "t\\voll.tmp\\inhalt"), "wichtig");
}

// A file another program holds open cannot be renamed; Retry after it lets go succeeds.
TEST(FileManipulationE2E, RenameOfALockedFileSucceedsOnRetry) {
    ScratchDir dir;
    dir.Write(Cp1252("\xC3\x84nderung.txt"), "inhalt");
    SetAttributes(dir / Cp1252("\xC3\x84nderung.txt"), FILE_ATTRIBUTE_READONLY);
    win32::UniqueFile lock(::CreateFileW(win32::Widen(dir / Cp1252("\xC3\x84nderung.txt")).c_str(), GENERIC_READ, 0,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    dir.Write("ren.ngs", ScriptText("16\t" + (dir / "\xC3\x84nderung.txt") + "|N'\xC3\x9C" "bersicht.txt'\n"
                                    "19\tfertig\n"));
    NudgeProcess nudge(dir, "ren.ngs");
    HWND box = robot::WaitForWindow("Fehler bei Dateimanipulation!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Exists(dir / Cp1252("\xC3\x84nderung.txt")));
    lock.reset();
    ASSERT_TRUE(robot::PressButton(box, "Wiederholen"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"fertig"});
    EXPECT_FALSE(Exists(dir / Cp1252("\xC3\x84nderung.txt")));
    EXPECT_EQ(ReadWholeFile(dir / Cp1252("\xC3\x9C" "bersicht.txt")), "inhalt");
    EXPECT_EQ(Attributes(dir / Cp1252("\xC3\x9C" "bersicht.txt")) & FILE_ATTRIBUTE_READONLY, 0u);
}

// Renaming onto an existing file, or several files to one name, leaves every file as it was.
TEST(FileManipulationE2E, RenameNeverReplacesAFile) {
    ScratchDir dir;
    dir.Write("a.dat", "a");
    dir.Write("b.dat", "b");
    dir.Write("two.ngs", ScriptText("16\t" + (dir / "*.dat") + "|N'c.dat'\n"
                                    "16\t" + (dir / "a.dat") + "|N'b.dat'\n"
                                    "19\tfertig\n"));
    NudgeProcess nudge(dir, "two.ngs");
    HWND first = robot::WaitForWindow("Fehler", kTimeout, nudge.Id());
    ASSERT_NE(first, nullptr);
    const Texts texts = robot::StaticTexts(first);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), Cp1252("Es k\xC3\xB6nnen nicht mehrere Dateien den selben Namen bekommen!"));
    ASSERT_TRUE(robot::PressButton(first, "OK"));
    HWND second = robot::WaitForWindow("Fehler bei Dateimanipulation!", kTimeout, nudge.Id());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(robot::PressButton(second, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"fertig"});
    EXPECT_EQ(ReadWholeFile(dir / "a.dat"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "b.dat"), "b");
    EXPECT_FALSE(Exists(dir / "c.dat"));
}

// A name outside Windows-1252 reaches the script with "?" in it; changing the entry under that
// name fails with the message and touches no other file.
TEST(FileManipulationE2E, NameOutsideTheCodePageFailsAlone) {
    ScratchDir dir;
    const std::wstring omega = win32::Widen(dir.Path()) + L"\\a\u03A9b.txt";
    {
        win32::UniqueFile file(::CreateFileW(omega.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
    }
    dir.Write("axb.txt", "x");
    dir.Write("omega.ngs", ScriptText("16\t" + (dir / "a*.txt") + "|L\n19\tfertig\n"));
    NudgeProcess nudge(dir, "omega.ngs");
    HWND box = robot::WaitForWindow("Fehler bei Dateimanipulation!", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const Texts texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(dir / "a?b.txt\r\n", 0), 0u) << texts.back();
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"fertig"});
    EXPECT_NE(::GetFileAttributesW(omega.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(Exists(dir / "axb.txt"));
}

// A search tree: baum\a.ini (hidden), baum\sub\b.ini, baum\sub\tief\c.ini,
// baum\versteckt\d.ini in a hidden directory, baum\.git\e.ini.
void MakeSearchTree(const ScratchDir& dir) {
    MakeDirectory(dir / "baum");
    MakeDirectory(dir / "baum\\sub");
    MakeDirectory(dir / "baum\\sub\\tief");
    MakeDirectory(dir / "baum\\versteckt");
    MakeDirectory(dir / "baum\\.git");
    dir.Write("baum\\a.ini", "");
    SetAttributes(dir / "baum\\a.ini", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    dir.Write("baum\\sub\\b.ini", "");
    dir.Write("baum\\sub\\tief\\c.ini", "");
    dir.Write("baum\\versteckt\\d.ini", "");
    SetAttributes(dir / "baum\\versteckt", FILE_ATTRIBUTE_HIDDEN);
    dir.Write("baum\\.git\\e.ini", "");
}

TEST(FileSearchE2E, FirstMatchAndLabelPerMatch) {
    ScratchDir dir;
    MakeSearchTree(dir);
    const std::string tree = dir / "baum";
    dir.Write("such.ngs", ScriptText("35\tx=" + tree + "\\c.ini|\n"
                                     "40\t[x]\n"
                                     "35\tx=" + tree + "\\c.ini|U\n"
                                     "40\tU:[x]\n"
                                     "35\tx=" + tree + "\\d.ini|\n"
                                     "40\tversteckt:[x]\n"
                                     "35\tx=" + tree + "\\*.ini|L'GEFUNDEN'\n"
                                     "40\tdanach\n"
                                     "6\tEnde\n"
                                     "19\tGEFUNDEN\n"
                                     "40\tL:[x]\n"
                                     "45\n"
                                     "19\tEnde\n"));
    NudgeProcess nudge(dir, "such.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const Texts printed = TextsOfCode(nudge.Trace(), 40);
    ASSERT_EQ(printed.size(), 7u) << ::testing::PrintToString(printed);
    EXPECT_EQ(printed[0], tree + "\\sub\\tief\\c.ini");
    EXPECT_EQ(printed[1], "U:");
    EXPECT_EQ(printed[2], "versteckt:");
    EXPECT_EQ(printed[3], "L:" + tree + "\\a.ini");
    EXPECT_EQ(printed[4], "L:" + tree + "\\sub\\b.ini");
    EXPECT_EQ(printed[5], "L:" + tree + "\\sub\\tief\\c.ini");
    EXPECT_EQ(printed[6], "danach");
}

// The label stops the search through "DateiSucheAbbrechen"; the script stops after the search.
// With V the directories match too, "." and ".." included.
TEST(FileSearchE2E, CancelFromTheLabelAndDirectoriesWithV) {
    ScratchDir dir;
    MakeSearchTree(dir);
    const std::string tree = dir / "baum";
    dir.Write("stop.ngs", ScriptText("35\tx=" + tree + "\\*.ini|L'F'\n"
                                     "40\tnie\n"
                                     "6\tEnde\n"
                                     "19\tF\n"
                                     "40\t[x]\n"
                                     "22\tDateiSucheAbbrechen=1\n"
                                     "45\n"
                                     "19\tEnde\n"));
    NudgeProcess stop(dir, "stop.ngs");
    ASSERT_TRUE(stop.Wait(kTimeout));
    EXPECT_EQ(TextsOfCode(stop.Trace(), 40), Texts{tree + "\\a.ini"});

    ScratchDir second;  // a trace of its own
    second.Write("alle.ngs", ScriptText("35\tx=" + tree + "\\sub\\*.*|VUL'G'\n"
                                     "6\tEnde\n"
                                     "19\tG\n"
                                     "40\t[x]\n"
                                     "45\n"
                                     "19\tEnde\n"));
    NudgeProcess all(second, "alle.ngs");
    ASSERT_TRUE(all.Wait(kTimeout));
    Texts found = TextsOfCode(all.Trace(), 40);
    std::sort(found.begin(), found.end());  // the platform's order of a directory is its own
    const std::string sub = tree + "\\sub\\";
    EXPECT_EQ(found, (Texts{sub + ".", sub + "..", sub + "b.ini", sub + "tief"}));
}

// On a drive letter of the test's own: a drive or directory without a file is refused however
// it is spelled; "/" lists and changes the files of the directory it names (not those of the
// drive's current directory); a rename onto the file itself, through another spelling or another
// drive letter, leaves it whole. The error messages are off: refusals and failures are silent.
TEST(FileManipulationE2E, DriveSpellingsAndRenamesOntoItself) {
    ScratchDir dir;
    MakeDirectory(dir / "laufwerk");
    MakeFile(dir / "laufwerk\\a.txt", "wurzel");
    MakeDirectory(dir / "laufwerk\\sub");
    MakeFile(dir / "laufwerk\\sub\\sub", "tief");  // Wine lists "G:\\sub\\." as "sub"
    MakeDirectory(dir / "laufwerk\\q");
    MakeFile(dir / "laufwerk\\q\\a.txt", "q-a");
    MakeFile(dir / "laufwerk\\q\\eins.txt", "eins");
    test::ScratchDrive drive(dir / "laufwerk");
    ASSERT_NE(drive.Letter(), 0) << "no drive letter could be mapped";
    const std::string g(1, drive.Letter());
    const std::string refused[] = {g + ":/",       g + ":\\/",      g + ":/.",  g + ":\\sub\\..", g + ":\\sub\\.",
                                   g + ":\\...",    "\\\\?\\" + g + ":", g + ":",    "\\\\?\\" + g + ":\\"};
    std::string script = "25\tNein\n";
    for (const std::string& path : refused) script += "16\t" + path + "|L\n16\t" + path + "|X\n";
    const std::string eins = g + ":\\q\\eins.txt";
    script += "16\t" + eins + "|N'" + g + ":\\q\\.\\eins.txt'\n"
              "16\t" + eins + "|N'" + (dir / "laufwerk\\q\\eins.txt") + "'\n"
              "16\t" + eins + "|N'" + g + ":\\q\\\\eins.txt'\n"
              "16\t" + g + ":/q/a.*|L\n"
              "19\tfertig\n";
    dir.Write("s.ngs", ScriptText(script));
    NudgeProcess nudge(dir, "s.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"fertig"});
    EXPECT_EQ(ReadWholeFile(dir / "laufwerk\\a.txt"), "wurzel");
    EXPECT_EQ(WithoutArchive(Attributes(dir / "laufwerk\\a.txt")), 0u);
    EXPECT_EQ(ReadWholeFile(dir / "laufwerk\\sub\\sub"), "tief");
    EXPECT_EQ(WithoutArchive(Attributes(dir / "laufwerk\\sub\\sub")), 0u);
    EXPECT_FALSE(Exists(dir / "laufwerk\\q\\a.txt"));
    EXPECT_EQ(ReadWholeFile(dir / "laufwerk\\q\\eins.txt"), "eins");
}

} // namespace
} // namespace nudge::e2e
