// Command 11: creating a path level by level, removing trees, and what is reported.
#include <gtest/gtest.h>

#include "files/directories.h"
#include "files/path_checks.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

// Fixture for command 11 run through the script runner against the host's fake file system;
// C:\ARBEIT and C:\NUDGE exist before every test.
class DirectoriesTest : public ScriptTest {
protected:
    // Bound to the host's store, so what a test puts here is what the script sees, and what the
    // script does is what the test inspects.
    FakeFiles& files = host.files;

    void SetUp() override {
        // The base SetUp runs first so the host is ready before directories are added to it.
        ScriptTest::SetUp();
        files.PutDirectory("C:\\ARBEIT");
        files.PutDirectory("C:\\NUDGE");
    }
    // Runs command 11 and then a command 40 line printing "weiter"; Printed() holding that one
    // line is how tests see that the script went on past command 11.
    void Directory(const std::string& parameters) { Run({"11\t" + parameters, "40\tweiter"}); }
};

TEST_F(DirectoriesTest, CreatesEveryMissingLevelAndAgainWithoutMessage) {
    // The three spellings run in turn against the same store, so the second and third find
    // C:\NEU\A\B already there; an existing path must also show no message.
    for (const std::string text : {"C:\\NEU\\A\\B|A", "C:\\NEU\\A\\B\\|A", "C:\\NEU\\A\\B|AL"}) {
        SCOPED_TRACE(text);
        Directory(text);
        EXPECT_TRUE(files.DirectoryExists("C:\\NEU\\A\\B"));
        EXPECT_TRUE(host.shown.empty());
    }
    // A drive-relative path without a backslash after the colon still ends up as C:\DATEN here.
    Directory("C:DATEN|A");
    EXPECT_TRUE(files.DirectoryExists("C:\\DATEN"));
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(DirectoriesTest, LowerCaseOrMissingLettersDoNothing) {
    files.PutDirectory("C:\\LEER");
    // Only the upper-case letters act: lower-case a, l, i, an empty option and a missing "|"
    // change nothing and report nothing.
    for (const std::string text : {"C:\\NEU|a", "C:\\LEER|l", "C:\\LEER|i", "C:\\LEER|", "C:\\LEER"}) {
        Directory(text);
    }
    EXPECT_FALSE(files.DirectoryExists("C:\\NEU"));
    EXPECT_TRUE(files.DirectoryExists("C:\\LEER"));
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(DirectoriesTest, CreationFailureIsReportedAndTheProgramDirectoryBecomesCurrent) {
    // Creation fails at the second level only, so C:\NEU is made before the failure and C:\NEU\A\B
    // never is.
    files.FailOn("C:\\NEU\\A\\", FileFailure::AccessDenied);
    // The queued answer is what the fake message box returns; Ignore lets the script continue.
    host.answers = {mb::kAnswerIgnore};
    Directory("C:\\NEU\\A\\B|A");
    ASSERT_EQ(host.shown.size(), 1u);
    // The message text is the full path asked for, a CRLF, then the platform's description of the
    // failure.
    EXPECT_EQ(host.shown[0].text, "C:\\NEU\\A\\B\r\nZugriff verweigert");
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Anlegen des Verzeichnisses");
    // After the failure the current directory is C:\NUDGE, the program directory.
    EXPECT_EQ(files.CurrentDirectory(), "C:\\NUDGE");
    EXPECT_TRUE(files.DirectoryExists("C:\\NEU"));
    EXPECT_FALSE(files.DirectoryExists("C:\\NEU\\A\\B"));
    EXPECT_EQ(Printed().size(), 1u);  // Ignore goes on
}

TEST_F(DirectoriesTest, LevelsBelowAMissingDriveOrShareAreAFailure) {
    // Both levels on Q: fail, so the first message names the deepest path asked for, not the level
    // that failed.
    files.FailOn("Q:\\NEU\\", FileFailure::PathNotFound);  // as for a drive that is not there
    files.FailOn("Q:\\NEU\\A\\", FileFailure::PathNotFound);
    Directory("Q:\\NEU\\A|A");
    // The share does not exist, so even the first level below it fails; \\SRV itself is never made
    // into a directory.
    Directory("\\\\SRV\\SHARE\\X|A");
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].text, "Q:\\NEU\\A\r\nDer Pfad wurde nicht gefunden.");
    EXPECT_FALSE(files.DirectoryExists("\\\\SRV"));

    // Once the share exists, levels below it are created and the message count stays at two.
    files.PutDirectory("\\\\SRV\\SHARE");
    Directory("\\\\SRV\\SHARE\\X\\Y|A");
    EXPECT_TRUE(files.DirectoryExists("\\\\SRV\\SHARE\\X\\Y"));
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(DirectoriesTest, ErrorMessagesOffShowNothing) {
    files.FailOn("C:\\NEU\\", FileFailure::AccessDenied);
    // Command 25 with "Nein" turns error messages off: neither the refused creation nor the
    // removal of the missing C:\FEHLT shows a box, and the script still reaches command 40.
    Run({"25\tNein", "11\tC:\\NEU|A", "11\tC:\\FEHLT|L", "40\tweiter"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Printed().size(), 1u);
}

// Tree for removal tests: C:\T holds A\A1, B with a file carrying every listed attribute, an empty
// C and a read-only WURZEL.TXT; C:\DANEBEN.TXT lies beside it, and the current directory is inside
// the tree.
class RemoveTreeTest : public DirectoriesTest {
protected:
    void SetUp() override {
        DirectoriesTest::SetUp();
        files.PutDirectory("C:\\T");
        files.PutDirectory("C:\\T\\A");
        files.PutDirectory("C:\\T\\A\\A1");
        files.PutDirectory("C:\\T\\B");
        files.Put("C:\\T\\B\\X.TXT", "x");
        // The attributes are set so the tests can see that removal clears them before deleting.
        files.Describe("C:\\T\\B\\X.TXT", attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive, "", 0);
        files.PutDirectory("C:\\T\\C");
        files.Put("C:\\T\\WURZEL.TXT", "w");
        files.Describe("C:\\T\\WURZEL.TXT", attr::kReadOnly, "", 0);
        files.Put("C:\\DANEBEN.TXT", "bleibt");
        // With the current directory inside the tree, removal has to move it out; the tests expect
        // the drive root C:\.
        files.currentDirectory = "C:\\T\\A";
    }
};

// Option L removes only empty directories: A and A1 go, B fails because it holds X.TXT, one
// message is shown, and the walk ends there, leaving C. The attributes of both files are cleared
// all the same.
TEST_F(RemoveTreeTest, EmptyOnlyRemovesTheBranchesBeforeTheFirstDirectoryWithFiles) {
    host.answers = {mb::kAnswerIgnore};
    Directory("C:\\T|L");
    EXPECT_FALSE(files.DirectoryExists("C:\\T\\A"));
    EXPECT_TRUE(files.Has("C:\\T\\B\\X.TXT"));
    EXPECT_TRUE(files.DirectoryExists("C:\\T\\C"));  // after the failing one
    EXPECT_EQ(files.AttributesOf("C:\\T\\B\\X.TXT"), 0u);
    EXPECT_EQ(files.AttributesOf("C:\\T\\WURZEL.TXT"), 0u);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "Fehler beim L\xF6schen des Verzeichnisses");
    EXPECT_EQ(files.CurrentDirectory(), "C:\\");
}

TEST_F(RemoveTreeTest, WithFilesRemovesEverythingInTheTreeAndNothingElse) {
    // C:\T is a prefix of C:\T2, so this file shows that removal matches whole path components.
    files.Put("C:\\T2\\NAH.TXT", "nah");  // a sibling whose name starts like the tree's
    Directory("C:\\T\\|I");
    EXPECT_FALSE(files.DirectoryExists("C:\\T"));
    // The order of Files() is not fixed, so both orders are accepted.
    EXPECT_TRUE(files.Files() == std::vector<std::string>({"C:\\DANEBEN.TXT", "C:\\T2\\NAH.TXT"}) ||
                files.Files() == std::vector<std::string>({"C:\\T2\\NAH.TXT", "C:\\DANEBEN.TXT"}));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(files.CurrentDirectory(), "C:\\");
}

TEST_F(RemoveTreeTest, OtherDrivesRememberTheirRoot) {
    files.PutDirectory("D:\\W");
    files.Put("D:\\W\\F.TXT", "f");
    files.driveDirectories['D'] = "D:\\W";
    Directory("D:\\W|I");
    EXPECT_FALSE(files.DirectoryExists("D:\\W"));
    EXPECT_EQ(files.driveDirectories['D'], "D:\\");
    EXPECT_EQ(files.CurrentDirectory(), "C:\\T\\A");
}

TEST_F(RemoveTreeTest, AFileThatCannotBeDeletedEndsTheWalk) {
    // The tree's own root file fails first. The message names the tree rather than the file, and
    // the directories below are untouched, so root files are handled before the subdirectories.
    files.FailOn("C:\\T\\WURZEL.TXT", FileFailure::InUse);
    host.answers = {mb::kAnswerIgnore};
    Directory("C:\\T|I");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\T\r\nDie Datei wird von einem anderen Prozess verwendet.");
    EXPECT_TRUE(files.DirectoryExists("C:\\T\\A"));  // nothing below was touched yet
    EXPECT_TRUE(files.Has("C:\\T\\B\\X.TXT"));
}

TEST_F(RemoveTreeTest, MissingPathIsReported) {
    host.answers = {mb::kAnswerAbort};
    // Run returns true here; the queued Abort answer ends the program.
    EXPECT_TRUE(Run({"11\tC:\\FEHLT|I", "40\tweiter"}));  // Abort ends the program
    ASSERT_EQ(host.shown.size(), 1u);
    // rfind from position 0 returning 0 checks that the text starts with the path and CRLF.
    EXPECT_EQ(host.shown[0].text.rfind("C:\\FEHLT\r\n", 0), 0u);
}

// Every spelling that reaches a drive's or share's root, as the platform reads it (the current
// directory is C:\T\A). Without the refusal, each of these would empty the fake's drive C:.
TEST_F(RemoveTreeTest, AWholeDriveIsRefusedHoweverItIsSpelled) {
    // A directory on the share lets "\\SRV\SHARE\X\.." resolve to the share root.
    files.PutDirectory("\\\\SRV\\SHARE\\X");
    const std::string spellings[] = {
        "C:\\",         "C:",           "C:/",           "C:\\/",         "C:/.",            "C:\\T/..",
        "C:\\T\\A\\..\\..", "..\\..",       "C:..\\..",      "\\",             "/",               "",
        "\\\\?\\C:\\",   "\\\\?\\C:",     "\\\\.\\C:\\T\\..", "\\\\?\\UNC\\SRV\\SHARE", "//SRV/SHARE/", "\\\\SRV\\SHARE\\X\\..",
        "\\\\SRV",       "\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\T",
    };
    for (const std::string& path : spellings) {
        // Each spelling is tried with both the files option and the empty-only option.
        for (const char* option : {"|I", "|L"}) {
            SCOPED_TRACE(path + option);
            // Cleared per attempt so each attempt must show exactly one message of its own.
            host.shown.clear();
            Directory(path + option);
            ASSERT_EQ(host.shown.size(), 1u);
            // The message names the path as typed, minus one trailing backslash: "C:\" is named
            // "C:" and "\" is named as the empty string, while "//SRV/SHARE/" keeps its slash.
            const std::string named = !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
            EXPECT_EQ(host.shown[0].text, named + "\r\nEin ganzes Laufwerk wird nicht gel\xF6scht.");
        }
    }
    // After all forty attempts nothing in the tree changed, not even the read-only attribute that
    // a walk would have cleared.
    EXPECT_TRUE(files.Has("C:\\T\\WURZEL.TXT"));
    EXPECT_EQ(files.AttributesOf("C:\\T\\WURZEL.TXT"), attr::kReadOnly);
    EXPECT_TRUE(files.DirectoryExists("C:\\T\\A\\A1"));
    EXPECT_TRUE(files.Has("C:\\DANEBEN.TXT"));
    EXPECT_TRUE(files.DirectoryExists("\\\\SRV\\SHARE\\X"));

    // Below a root, the same spellings remove what they name.
    host.shown.clear();
    // Forward slashes, "." and a trailing slash resolve to C:\T\A, which is not a root and is
    // removed.
    Directory("C:/T/./A/|I");
    EXPECT_FALSE(files.DirectoryExists("C:\\T\\A"));
    Directory("\\\\?\\C:\\T\\C|L");
    EXPECT_FALSE(files.DirectoryExists("C:\\T\\C"));
    EXPECT_TRUE(host.shown.empty());
}

// A path whose full form the platform cannot make is refused with its reason, not guessed at.
TEST_F(RemoveTreeTest, APathWithoutFullFormIsRefused) {
    // Making the full form of C:\T fails with FileFailure::Other; the text is the path, CRLF and
    // the description "Fehler", and the tree stays.
    files.FailOn("C:\\T", FileFailure::Other);
    Directory("C:\\T|I");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\T\r\nFehler");
    EXPECT_TRUE(files.Has("C:\\T\\WURZEL.TXT"));
}

// IsVolumeRoot takes a full path. It is true for drive and share roots with or without a trailing
// backslash, for a bare server, a volume root, a device path, a GLOBALROOT path below its device,
// and a path that is neither drive nor server. Only paths below a drive, share or volume root are
// false.
TEST(VolumeRootTest, RootsOfDrivesSharesAndDevices) {
    struct Case {
        std::string fullPath;
        bool root;
    };
    const Case cases[] = {
        {"C:\\", true},
        {"C:\\X", false},
        {"\\\\SRV\\SHARE\\", true},
        {"\\\\SRV\\SHARE", true},
        {"\\\\SRV", true},
        {"\\\\SRV\\SHARE\\X", false},
        {"\\\\?\\Volume{1234}\\", true},
        {"\\\\?\\Volume{1234}\\Programme", false},
        {"\\\\.\\PhysicalDrive0", true},
        {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\Programme", true},  // its volume cannot be told
        {"X", true},  // neither drive nor server
    };
    // Streaming the path into the expectation names the failing case in the output.
    for (const Case& c : cases) EXPECT_EQ(IsVolumeRoot(c.fullPath), c.root) << c.fullPath;
}

TEST_F(RemoveTreeTest, ALinkedDirectoryIsNotEntered) {
    // B is marked as a reparse point, so the walk must not descend into it.
    files.Describe("C:\\T\\B", attr::kReparsePoint, "", 0);
    host.answers = {mb::kAnswerIgnore};
    Directory("C:\\T|I");
    // The fake cannot remove a link that shows content; what matters is that its content stays.
    EXPECT_TRUE(files.Has("C:\\T\\B\\X.TXT"));
    EXPECT_EQ(files.AttributesOf("C:\\T\\B\\X.TXT"), attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive);
    EXPECT_FALSE(files.DirectoryExists("C:\\T\\A"));
    // The one message comes from B, which could not be removed; A, before it, is gone.
    EXPECT_EQ(host.shown.size(), 1u);
}

} // namespace
} // namespace nudge::test
