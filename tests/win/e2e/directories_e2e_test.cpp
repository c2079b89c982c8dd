// nudge.exe under Wine: command 11 creates paths and removes trees on real files.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"
#include "wine_host.h"

namespace nudge::e2e {
namespace {

using win32::Widen;

constexpr DWORD kTimeout = 20000;
const char* const kRemoveCaption = "Fehler beim L\xC3\xB6schen des Verzeichnisses";


TEST(DirectoriesE2E, CreateTwiceWithoutMessage) {
    ScratchDir dir;
    dir.Write("s.ngs", ScriptText("11\t" + (dir / "neu\\a\\b") + "|A\n"
                                  "11\t" + (dir / "neu\\a\\b\\") + "|A\n"
                                  "11\t" + (dir / "klein") + "|a\n"
                                  "19\tfertig\n"));
    NudgeProcess nudge(dir, "s.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"fertig"});
    EXPECT_NE(Attributes(dir / "neu\\a\\b") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(Exists(dir / "klein"));
}

TEST(DirectoriesE2E, CreateUnderAFileIsReported) {
    ScratchDir dir;
    MakeFile(dir / "datei", "bleibt");
    dir.Write("s.ngs", ScriptText("11\t" + (dir / "datei\\unter") + "|A\n19\tweiter\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow("Fehler beim Anlegen des Verzeichnisses", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::StaticTexts(box).back().rfind((dir / "datei\\unter") + "\r\n", 0), 0u);
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
    EXPECT_EQ(ReadWholeFile(dir / "datei"), "bleibt");
}

// L removes the empty branches listed before the first directory that holds a file, reports
// the failure, and every file in the tree has lost read-only, hidden and system.
TEST(DirectoriesE2E, EmptyOnlyRemovalStopsAtAFile) {
    ScratchDir dir;
    MakeDirectory(dir / "t");
    MakeDirectory(dir / "t\\a");
    MakeDirectory(dir / "t\\a\\a1");
    MakeDirectory(dir / "t\\b");
    MakeFile(dir / "t\\b\\x.txt", "x", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    dir.Write("s.ngs", ScriptText("11\t" + (dir / "t") + "|L\n19\tweiter\n40\t[AKTPFAD]\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow(Cp1252(kRemoveCaption), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::StaticTexts(box).back().rfind((dir / "t") + "\r\n", 0), 0u);
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
    EXPECT_FALSE(Exists(dir / "t\\a"));  // Wine lists "a" before "b"
    EXPECT_EQ(ReadWholeFile(dir / "t\\b\\x.txt"), "x");
    EXPECT_EQ(Attributes(dir / "t\\b\\x.txt") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
    // The drive's current directory moved to its root, so that the tree was not held.
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), std::vector<std::string>{dir.Path().substr(0, 3)});
}

TEST(DirectoriesE2E, RemovalWithFilesTakesProtectedFilesAndFolders) {
    ScratchDir dir;
    MakeDirectory(dir / "t");
    MakeFile(dir / "t\\nur-lesen.txt", "r", FILE_ATTRIBUTE_READONLY);
    MakeFile(dir / "t\\versteckt.txt", "h", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(dir / "t\\system.txt", "s", FILE_ATTRIBUTE_SYSTEM);
    MakeDirectory(dir / "t\\geschuetzt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    MakeFile(dir / "t\\geschuetzt\\tief.txt", "t", FILE_ATTRIBUTE_READONLY);
    MakeDirectory(dir / Cp1252("t\\\xC3\xBC" "ber"));
    MakeFile(dir / "t2.txt", "nachbar");
    MakeDirectory(dir / "t2");
    MakeFile(dir / "t2\\bleibt.txt", "bleibt");
    const auto labels = [&] {
        dir.Write("s.ngs", ScriptText("11\t" + (dir / "t") + "\\|I\n19\tweiter\n"));
        NudgeProcess nudge(dir, "s.ngs");
        EXPECT_TRUE(nudge.Wait(kTimeout));
        return nudge.Labels();
    }();
    EXPECT_EQ(labels, std::vector<std::string>{"weiter"});
    EXPECT_FALSE(Exists(dir / "t"));
    EXPECT_EQ(ReadWholeFile(dir / "t2.txt"), "nachbar");
    EXPECT_EQ(ReadWholeFile(dir / "t2\\bleibt.txt"), "bleibt");
}

// A file locked by another process: the walk stops there and reports; the file stays intact.
TEST(DirectoriesE2E, LockedFileStopsTheRemoval) {
    ScratchDir dir;
    MakeDirectory(dir / "t");
    MakeFile(dir / "t\\offen.txt", "offen");
    HANDLE lock = ::CreateFileW(Widen(dir / "t\\offen.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    dir.Write("s.ngs", ScriptText("11\t" + (dir / "t") + "|I\n19\tweiter\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow(Cp1252(kRemoveCaption), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    ::CloseHandle(lock);
    EXPECT_EQ(ReadWholeFile(dir / "t\\offen.txt"), "offen");
    // The common error message's Retry goes on with the next statement, like Ignore.
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
}

// Every spelling of a drive's root, on a drive letter of the test's own mapped onto a folder of
// the scratch directory: each removal with I and with L is refused (silently, the error messages
// are off) and every file and folder stays. A folder below the root, spelled with "/", goes as
// asked: the letter and the command work.
TEST(DirectoriesE2E, AWholeDriveIsRefusedHoweverItIsSpelled) {
    ScratchDir dir;
    MakeDirectory(dir / "laufwerk");
    MakeFile(dir / "laufwerk\\a.txt", "a", FILE_ATTRIBUTE_READONLY);
    MakeDirectory(dir / "laufwerk\\sub");
    MakeFile(dir / "laufwerk\\sub\\b.txt", "b");
    MakeDirectory(dir / "laufwerk\\leer");
    MakeDirectory(dir / "laufwerk\\weg");
    MakeFile(dir / "laufwerk\\weg\\w.txt", "w");
    test::ScratchDrive drive(dir / "laufwerk");
    ASSERT_NE(drive.Letter(), 0) << "no drive letter could be mapped";
    const std::string g(1, drive.Letter());
    const std::string spellings[] = {
        g + ":/",        g + ":\\/",          g + ":/.",           g + ":\\sub/..",         g + ":\\sub\\..\\",
        g + ":",         g + ":.",           g + ":sub\\..",       g + ":\\...",            g + ":\\.\\sub\\..\\.",
        g + ":\\\\",      "\\\\?\\" + g + ":\\", "\\\\?\\" + g + ":",   "\\\\.\\" + g + ":\\",    "\\\\?\\" + g + ":\\sub\\..",
        "//?/" + g + ":/",
    };
    std::string script = "25\tNein\n";
    for (const std::string& path : spellings) script += "11\t" + path + "|I\n11\t" + path + "|L\n";
    script += "11\t" + g + ":\\weg/|I\n19\tfertig\n";
    dir.Write("s.ngs", ScriptText(script));
    NudgeProcess nudge(dir, "s.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"fertig"});
    EXPECT_EQ(ReadWholeFile(dir / "laufwerk\\a.txt"), "a");
    EXPECT_NE(Attributes(dir / "laufwerk\\a.txt") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(ReadWholeFile(dir / "laufwerk\\sub\\b.txt"), "b");
    EXPECT_TRUE(Exists(dir / "laufwerk\\leer"));
    EXPECT_FALSE(Exists(dir / "laufwerk\\weg"));
    ::SetFileAttributesW(Widen(dir / "laufwerk\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A name outside Windows-1252 cannot be named by the runtime: the removal stops there and
// reports, and nothing else is deleted in its place.
TEST(DirectoriesE2E, NameOutsideTheCodePageIsReportedNotGuessed) {
    ScratchDir dir;
    MakeDirectory(dir / "t");
    MakeFile(Widen(dir / "t\\") + L"\x03A9.txt", "omega");
    MakeFile(dir / "t\\_.txt", "nachbar");
    dir.Write("s.ngs", ScriptText("11\t" + (dir / "t") + "|I\n19\tweiter\n"));
    NudgeProcess nudge(dir, "s.ngs");
    HWND box = robot::WaitForWindow(Cp1252(kRemoveCaption), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::wstring omega = Widen(dir / "t\\") + L"\x03A9.txt";
    EXPECT_NE(::GetFileAttributesW(omega.c_str()), INVALID_FILE_ATTRIBUTES);
    ::SetFileAttributesW(omega.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(omega.c_str());  // the scratch clean-up cannot name it either
}

} // namespace
} // namespace nudge::e2e
