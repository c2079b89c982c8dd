// Command 12: which files are copied where, under which names, and what the user is asked.
#include <gtest/gtest.h>

#include "files/copy_files.h"
#include "vars/number_text.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

// SplitCopyDestination always ends directory with a backslash. The last component becomes the
// target name whenever the destination contains a dot anywhere, even in a folder name as in
// Prog.V2\Daten. A bare name or empty text gets the root of the current drive.
TEST(CopyDestinationTest, DotAnywhereSplitsOffATargetName) {
    struct Case {
        std::string destination, directory, targetName;
    };
    const Case cases[] = {
        {"D:\\Z", "D:\\Z\\", ""},
        {"D:\\Z\\", "D:\\Z\\", ""},
        {"D:\\Z\\NEU.TXT", "D:\\Z\\", "NEU.TXT"},
        {"D:\\Z\\*.BAK", "D:\\Z\\", "*.BAK"},
        {"D:\\Prog.V2\\Daten", "D:\\Prog.V2\\", "Daten"},  // the dot is in a folder name
        {"D:NEU.TXT", "D:\\", "NEU.TXT"},
        {"NEU.TXT", "\\", "NEU.TXT"},  // only a name: the root of the current drive
        {"", "\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const CopyDestination d = SplitCopyDestination(c.destination);
        EXPECT_EQ(d.directory, c.directory);
        EXPECT_EQ(d.targetName, c.targetName);
    }
}

// '*.EXT' keeps the stem up to the first dot and appends the new extension. So A.B.C becomes
// A.BAK, README gains .BAK, and .rc, whose stem is empty, becomes .BAK. An empty target keeps the
// name, and any other text replaces it.
TEST(CopyTargetNameTest, NewExtensionEndsTheStemAtTheFirstDot) {
    struct Case {
        std::string file, target, result;
    };
    const Case cases[] = {
        {"A.TXT", "*.BAK", "A.BAK"}, {"A.B.C", "*.BAK", "A.BAK"},     {"README", "*.BAK", "README.BAK"},
        {"A.TXT", "*.", "A."},       {"A.TXT", "", "A.TXT"},          {"A.TXT", "NEU.DAT", "NEU.DAT"},
        {"x.txt", "*.bak", "x.bak"}, {".rc", "*.BAK", ".BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.target);
        EXPECT_EQ(CopyTargetName(c.file, c.target), c.result);
    }
    // An empty target and '*.BAK' are not fixed names; NEU.TXT and '*BAK', which lacks the '*.'
    // form, are.
    EXPECT_FALSE(IsFixedTargetName(""));
    EXPECT_FALSE(IsFixedTargetName("*.BAK"));
    EXPECT_TRUE(IsFixedTargetName("NEU.TXT"));
    EXPECT_TRUE(IsFixedTargetName("*BAK"));
}

// Builds C:\Q with two .TXT files and one .DAT, a C:\ARBEIT folder holding LOKAL.TXT, and an empty
// D: root; each test copies from these.
class CopyFilesTest : public ScriptTest {
protected:
    FakeFiles& files = host.files;

    void SetUp() override {
        ScriptTest::SetUp();
        files.PutDirectory("C:\\ARBEIT");
        files.Put("C:\\ARBEIT\\LOKAL.TXT", "lokal");
        files.PutDirectory("C:\\Q");
        files.Put("C:\\Q\\A.TXT", "a");
        files.Put("C:\\Q\\B.TXT", "b");
        files.Put("C:\\Q\\C.DAT", "c");
        files.PutDirectory("D:\\");
    }

    // Runs command 25 with Ja or Nein to set the error-message switch, then command 12 with the
    // parameters, then prints 'weiter'. A script stopped by the copy therefore prints nothing.
    // Parameters are source entries separated by ';', then '|', the destination, '|' and option
    // letters.
    void Copy(const std::string& parameters, bool errorMessages = true) {
        Run({"25\t" + std::string(errorMessages ? "Ja" : "Nein"), "12\t" + parameters, "40\tweiter"});
    }
    // True only when the script went on past the copy and printed its last line.
    bool Continued() const { return !Printed().empty(); }
};

TEST_F(CopyFilesTest, SourceEntriesInheritTheDirectoryOfThePreviousEntry) {
    Copy("C:\\Q\\A.TXT; B.TXT |D:\\Z|");
    EXPECT_EQ(files.Bytes("D:\\Z\\A.TXT"), "a");
    EXPECT_EQ(files.Bytes("D:\\Z\\B.TXT"), "b");
    EXPECT_FALSE(files.Has("D:\\Z\\C.DAT"));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(Continued());
}

TEST_F(CopyFilesTest, FirstEntryWithoutDirectoryReadsTheCurrentOne) {
    // The current directory is C:\ARBEIT, so the bare name is read from there.
    Copy("LOKAL.TXT|D:\\Z");
    EXPECT_EQ(files.Bytes("D:\\Z\\LOKAL.TXT"), "lokal");
}

TEST_F(CopyFilesTest, EmptyEntryAndDirectoryEntrySelectEveryFile) {
    Copy("C:\\Q\\A.TXT;|D:\\Z1|");  // the trailing ";" adds an empty entry
    EXPECT_TRUE(files.Has("D:\\Z1\\B.TXT"));
    EXPECT_TRUE(files.Has("D:\\Z1\\C.DAT"));
    Copy("C:\\Q|D:\\Z2|");  // names an existing directory
    EXPECT_TRUE(files.Has("D:\\Z2\\A.TXT"));
    EXPECT_TRUE(files.Has("D:\\Z2\\C.DAT"));
}

TEST_F(CopyFilesTest, NewExtensionAndDotInFolderName) {
    // A.B.C and README are added so that '*.BAK' meets one name with two dots and one with none.
    files.Put("C:\\Q\\A.B.C", "abc");
    files.Put("C:\\Q\\README", "r");
    Copy("C:\\Q\\*.*|D:\\Sich\\*.BAK|");
    EXPECT_EQ(files.Bytes("D:\\Sich\\A.BAK"), "a");  // A.B.C is listed first, A.TXT replaced it
    EXPECT_EQ(files.Bytes("D:\\Sich\\B.BAK"), "b");
    EXPECT_EQ(files.Bytes("D:\\Sich\\README.BAK"), "r");
    // The dot in Prog.V2 alone makes Daten the file name under D:\Prog.V2\.
    Copy("C:\\Q\\B.TXT|D:\\Prog.V2\\Daten|");
    EXPECT_EQ(files.Bytes("D:\\Prog.V2\\Daten"), "b");
}

TEST_F(CopyFilesTest, FixedNameForManyFilesStopsTheScriptOnlyWhenSomethingMatches) {
    // No file matches *.XYZ, so the fixed name never meets two files and the script goes on
    // without a message.
    Copy("C:\\Q\\*.XYZ|D:\\Z\\NEU.TXT|");
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(Continued());

    Printed().clear();
    // Two files match *.TXT for the one name NEU.TXT; the command refuses, stops the script and
    // writes nothing.
    Copy("C:\\Q\\*.TXT|D:\\Z\\NEU.TXT|");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Quell- und Zielname passen nicht zusammen!");
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Kopierbefehl!");
    EXPECT_FALSE(Continued());
    EXPECT_FALSE(files.Has("D:\\Z\\NEU.TXT"));
}

// Moving the whole of C:\Q under one fixed name is refused, and both sources stay where they are.
TEST_F(CopyFilesTest, FixedNameForAWholeDirectoryWouldLoseMovedFiles) {
    Copy("C:\\Q|D:\\Z\\EINE.TXT|M", false);  // the message does not depend on the switch
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Quell- und Zielname passen nicht zusammen!");
    EXPECT_TRUE(files.Has("C:\\Q\\A.TXT"));
    EXPECT_TRUE(files.Has("C:\\Q\\B.TXT"));
    EXPECT_FALSE(files.Has("D:\\Z\\EINE.TXT"));
}

TEST_F(CopyFilesTest, SingleFileUnderFixedName) {
    Copy("C:\\Q\\A.TXT|D:\\Z\\NEU.TXT|");
    EXPECT_EQ(files.Bytes("D:\\Z\\NEU.TXT"), "a");
    EXPECT_TRUE(host.shown.empty());
}

// LEER and LEER\TIEFER hold no files but must still appear under D:\Z. .git, whose name starts
// with a dot, and VERSTECKT, which is marked hidden, are not copied. The *.TXT pattern still
// leaves out C.DAT.
TEST_F(CopyFilesTest, RecursionCreatesTheTreeAndSkipsHiddenAndDotFolders) {
    files.PutDirectory("C:\\Q\\LEER");
    files.PutDirectory("C:\\Q\\LEER\\TIEFER");
    files.Put("C:\\Q\\SUB\\X.TXT", "x");
    files.PutDirectory("C:\\Q\\SUB");
    files.PutDirectory("C:\\Q\\.git");
    files.Put("C:\\Q\\.git\\G.TXT", "g");
    files.PutDirectory("C:\\Q\\VERSTECKT");
    files.Describe("C:\\Q\\VERSTECKT", attr::kHidden, "", 0);
    files.Put("C:\\Q\\VERSTECKT\\V.TXT", "v");
    Copy("C:\\Q\\*.TXT|D:\\Z|R");
    EXPECT_TRUE(files.DirectoryExists("D:\\Z\\LEER\\TIEFER"));
    EXPECT_EQ(files.Bytes("D:\\Z\\SUB\\X.TXT"), "x");
    EXPECT_TRUE(files.Has("D:\\Z\\A.TXT"));
    EXPECT_FALSE(files.Has("D:\\Z\\C.DAT"));
    EXPECT_FALSE(files.DirectoryExists("D:\\Z\\.git"));
    EXPECT_FALSE(files.DirectoryExists("D:\\Z\\VERSTECKT"));
}

TEST_F(CopyFilesTest, SkipExistingLeavesTheTargetAlone) {
    files.Put("D:\\Z\\A.TXT", "alt");
    // With S an existing target keeps its content while missing targets are still written; the
    // second copy, without S, overwrites A.TXT.
    Copy("C:\\Q\\*.TXT|D:\\Z|S");
    EXPECT_EQ(files.Bytes("D:\\Z\\A.TXT"), "alt");
    EXPECT_EQ(files.Bytes("D:\\Z\\B.TXT"), "b");
    Copy("C:\\Q\\*.TXT|D:\\Z|");
    EXPECT_EQ(files.Bytes("D:\\Z\\A.TXT"), "a");
}

TEST_F(CopyFilesTest, ArchiveFilterClearsTheBitSoASecondRunCopiesNothing) {
    // Only A.TXT has the archive bit; B.TXT and C.DAT lack it and are skipped.
    files.Describe("C:\\Q\\A.TXT", attr::kArchive | attr::kReadOnly, "", 0);
    Copy("C:\\Q\\*.*|D:\\Z|A");
    EXPECT_TRUE(files.Has("D:\\Z\\A.TXT"));
    EXPECT_FALSE(files.Has("D:\\Z\\B.TXT"));
    // The source loses its archive bit but stays read-only, while the target gets the source's
    // attributes as they were before the bit was cleared.
    EXPECT_EQ(files.AttributesOf("C:\\Q\\A.TXT"), attr::kReadOnly);
    EXPECT_EQ(files.AttributesOf("D:\\Z\\A.TXT"), attr::kArchive | attr::kReadOnly);  // the source's
    // The target's attributes are reset before it is removed. The second run then finds no A.TXT
    // on D:, and since A.TXT's bit is cleared it copies nothing.
    files.Describe("D:\\Z\\A.TXT", 0, "", 0);
    files.Remove("D:\\Z\\A.TXT");
    Copy("C:\\Q\\*.*|D:\\Z|A");
    EXPECT_FALSE(files.Has("D:\\Z\\A.TXT"));
}

TEST_F(CopyFilesTest, HiddenFilesOnlyWithHSystemFilesNever) {
    // H.TXT is hidden and S.TXT is a system file. Without an option neither is copied. The
    // lowercase h admits hidden files with their attribute intact, and system files stay out
    // either way.
    files.Put("C:\\Q\\H.TXT", "h");
    files.Describe("C:\\Q\\H.TXT", attr::kHidden, "", 0);
    files.Put("C:\\Q\\S.TXT", "s");
    files.Describe("C:\\Q\\S.TXT", attr::kSystem, "", 0);
    Copy("C:\\Q\\*.TXT|D:\\Z|");
    EXPECT_FALSE(files.Has("D:\\Z\\H.TXT"));
    Copy("C:\\Q\\*.TXT|D:\\Z|h");
    EXPECT_EQ(files.AttributesOf("D:\\Z\\H.TXT"), attr::kHidden);
    EXPECT_FALSE(files.Has("D:\\Z\\S.TXT"));
}

TEST_F(CopyFilesTest, DateFilterKeepsFilesChangedAtOrAfterTheMoment) {
    // DateSerial counts whole days, so fractions are times of day. C.DAT, stamped exactly at the
    // limit, passes because the filter keeps times at or after it; B.TXT, stamped earlier, does
    // not.
    files.Describe("C:\\Q\\A.TXT", 0, "", DateSerial(2024, 3, 1) + 0.5);  // 1.3.2024 12:00
    files.Describe("C:\\Q\\B.TXT", 0, "", DateSerial(2024, 2, 28));
    files.Describe("C:\\Q\\C.DAT", 0, "", DateSerial(2024, 3, 1) + 0.25);  // 06:00
    Copy("C:\\Q|D:\\Z|D'01.03.2024 06:00'");
    EXPECT_TRUE(files.Has("D:\\Z\\A.TXT"));
    EXPECT_TRUE(files.Has("D:\\Z\\C.DAT"));
    EXPECT_FALSE(files.Has("D:\\Z\\B.TXT"));
    Copy("C:\\Q|D:\\Y|D'kein Datum'");  // no date: no filter
    EXPECT_TRUE(files.Has("D:\\Y\\B.TXT"));
}

TEST_F(CopyFilesTest, MoveDeletesTheSourceOnlyAfterASuccessfulCopy) {
    // A.TXT is read-only at its source and B.TXT's existing target is read-only. So A moves while
    // B fails and is asked about once, and Ignore lets the script go on.
    files.Describe("C:\\Q\\A.TXT", attr::kReadOnly, "", 0);
    files.Put("D:\\Z\\B.TXT", "gesperrt");
    files.Describe("D:\\Z\\B.TXT", attr::kReadOnly, "", 0);  // a read-only target refuses
    host.answers = {mb::kAnswerIgnore};
    Copy("C:\\Q\\*.TXT|D:\\Z|M");
    EXPECT_FALSE(files.Has("C:\\Q\\A.TXT"));  // read-only source: its attributes go first
    EXPECT_EQ(files.Bytes("D:\\Z\\A.TXT"), "a");
    EXPECT_EQ(files.Bytes("C:\\Q\\B.TXT"), "b");
    EXPECT_EQ(files.Bytes("D:\\Z\\B.TXT"), "gesperrt");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\Q\\B.TXT => D:\\Z\\B.TXT\r\nZugriff verweigert");
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Kopieren!");
    EXPECT_EQ(host.shown[0].style, mb::kAbortRetryIgnore | mb::kIconStop);
    EXPECT_TRUE(Continued());
}

TEST_F(CopyFilesTest, AFailedCopyOverAnExistingTargetLeavesItWhole) {
    // 100 bytes against 50 free: the copy runs out of space midway and the user is asked.
    files.Put("C:\\Q\\GROSS.DAT", std::string(100, 'n'));
    files.Put("D:\\Z\\GROSS.DAT", "alter Inhalt");
    files.Describe("D:\\Z\\GROSS.DAT", attr::kHidden, "", 0);
    files.spaceLeft = 50;  // the disk fills up half-way
    host.answers = {mb::kAnswerRetry};
    std::string targetDuringMessage;
    std::vector<std::string> filesDuringMessage;
    // Runs while the message is up: it records what is visible at that moment and frees the space,
    // so the queued Retry succeeds.
    host.onMessage = [&] {
        targetDuringMessage = files.Bytes("D:\\Z\\GROSS.DAT");
        filesDuringMessage = files.Files();
        files.spaceLeft.reset();  // room made before Retry
    };
    Copy("C:\\Q\\GROSS.DAT|D:\\Z|M");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\Q\\GROSS.DAT => D:\\Z\\GROSS.DAT\r\nNicht gen\xC3\xBCgend Speicherplatz.");
    EXPECT_EQ(targetDuringMessage, "alter Inhalt");
    // While the user is asked, no path containing ~nudge is visible and the old target is still
    // whole. After the retry the target holds the new 100 bytes and the moved source is gone.
    for (const std::string& path : filesDuringMessage) EXPECT_EQ(path.find("~nudge"), std::string::npos) << path;
    EXPECT_EQ(files.Bytes("D:\\Z\\GROSS.DAT"), std::string(100, 'n'));
    EXPECT_FALSE(files.Has("C:\\Q\\GROSS.DAT"));
}

// A destination that is the source folder under another spelling: G: is a second drive letter
// for C:\ and C:\VERWEIS a link to C:\Q (the current directory is C:\ARBEIT). Each file is
// reported as its own target and stays as it was, also when only copied.
TEST_F(CopyFilesTest, CopyingOntoItselfUnderAnySpellingKeepsEveryFile) {
    // G: and C:\VERWEIS give further spellings of C:\Q. B.TXT is read-only so that its attributes
    // can be checked to be unchanged.
    files.Alias("G:\\", "C:\\");
    files.Link("C:\\VERWEIS", "C:\\Q");
    files.Describe("C:\\Q\\B.TXT", attr::kReadOnly, "", 0);
    // The spellings cover a doubled separator, '.', '..' through a missing folder, forward
    // slashes, lowercase, a path relative to C:\ARBEIT, the extended-length prefix, one copy
    // without M, and one single-file target.
    const std::string spellings[] = {
        "C:\\Q\\\\|M",  "C:\\Q\\.\\|M",   "C:\\X\\..\\Q\\|M", "C:/Q/|M",   "c:\\q|M",        "..\\Q\\|M",
        "G:\\Q\\|M",  "C:\\VERWEIS\\|M", "\\\\?\\C:\\Q\\|M", "C:\\Q\\\\|", "G:\\Q\\A.TXT|M",
    };
    for (const std::string& destination : spellings) {
        SCOPED_TRACE(destination);
        host.shown.clear();
        // The single-file spelling copies only A.TXT and expects one message; the others copy all
        // three files and expect three.
        const bool single = destination.find("A.TXT") != std::string::npos;
        Copy((single ? "C:\\Q\\A.TXT|" : "C:\\Q\\*.*|") + destination);
        EXPECT_EQ(files.Bytes("C:\\Q\\A.TXT"), "a");
        EXPECT_EQ(files.Bytes("C:\\Q\\B.TXT"), "b");
        EXPECT_EQ(files.AttributesOf("C:\\Q\\B.TXT"), attr::kReadOnly);
        EXPECT_EQ(files.Bytes("C:\\Q\\C.DAT"), "c");
        ASSERT_EQ(host.shown.size(), single ? 1u : 3u);
        for (const auto& shown : host.shown) {
            EXPECT_EQ(shown.caption, "Fehler beim Kopieren!");
            // Only the reason after the first line break is compared, since the first line holds
            // paths that differ per file.
            EXPECT_EQ(shown.text.substr(shown.text.find("\r\n")), "\r\nQuelle und Ziel sind dieselbe Datei.");
        }
    }
    // After all spellings, no file with ~nudge in its path is left anywhere.
    for (const std::string& path : files.Files()) EXPECT_EQ(path.find("~nudge"), std::string::npos) << path;
}

// When the platform cannot tell whether source and target are one file, nothing is copied.
TEST_F(CopyFilesTest, AnIdentityThatCannotBeReadIsAFailedCopy) {
    files.Put("D:\\Z\\A.TXT", "alt");
    // Reading the existing target fails, so it cannot be decided whether it is the source. The
    // move is reported and neither file changes.
    files.FailOn("D:\\Z\\A.TXT", FileFailure::AccessDenied);
    Copy("C:\\Q\\A.TXT|D:\\Z|M");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\Q\\A.TXT => D:\\Z\\A.TXT\r\nZugriff verweigert");
    EXPECT_EQ(files.Bytes("C:\\Q\\A.TXT"), "a");
    EXPECT_EQ(files.Bytes("D:\\Z\\A.TXT"), "alt");
}

// Several files for one fixed name are refused before anything is copied or created, whatever
// the entries look like; one file per target directory is fine.
TEST_F(CopyFilesTest, SeveralFilesForOneFixedNameChangeNothing) {
    // C:\R\A.TXT and C:\Q\SUB\A.TXT add other sources with the same name.
    files.Put("C:\\R\\A.TXT", "ra");
    files.PutDirectory("C:\\Q\\SUB");
    files.Put("C:\\Q\\SUB\\A.TXT", "sub-a");
    const std::string refused[] = {
        "C:\\Q\\A.TXT;B.TXT|D:\\Z\\NEU.TXT|M",
        "C:\\Q\\A.TXT;B.TXT|D:\\Z\\NEU.TXT|",
        "C:\\Q\\A.TXT;C:\\R\\A.TXT|D:\\Z\\NEU.TXT|M",
        "C:\\Q\\A.TXT;*.DAT|D:\\Z\\NEU.TXT|M",  // the wildcard entry comes second
        "C:\\Q\\A.TXT;A.TXT|D:\\Z\\NEU.TXT|M",
        "C:\\Q\\SUB\\A.TXT;C:\\Q\\A.TXT|D:\\Z\\NEU.TXT|RM",  // SUB's A.TXT twice into D:\Z\NEU.TXT
    };
    for (const std::string& parameters : refused) {
        SCOPED_TRACE(parameters);
        host.shown.clear();
        Printed().clear();
        Copy(parameters, false);  // the message does not depend on the switch
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].text, "Quell- und Zielname passen nicht zusammen!");
        EXPECT_EQ(host.shown[0].caption, "Fehler beim Kopierbefehl!");
        EXPECT_FALSE(Continued());
        // D:\Z does not exist before the loop, and this shows that a refused command created no
        // directory.
        EXPECT_FALSE(files.DirectoryExists("D:\\Z"));
        EXPECT_EQ(files.Bytes("C:\\Q\\A.TXT"), "a");
        EXPECT_EQ(files.Bytes("C:\\Q\\B.TXT"), "b");
        EXPECT_EQ(files.Bytes("C:\\R\\A.TXT"), "ra");
    }

    host.shown.clear();
    Copy("C:\\Q\\A.TXT|D:\\Z\\NEU.TXT|RM");  // one file per target directory
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(files.Bytes("D:\\Z\\NEU.TXT"), "a");
    // With R, C:\Q\SUB\A.TXT also matches and goes to D:\Z\SUB\NEU.TXT. That is one file per
    // directory, so nothing is refused.
    EXPECT_EQ(files.Bytes("D:\\Z\\SUB\\NEU.TXT"), "sub-a");
}

// Two sources for one new-extension target: a move keeps the second source and reports it; a
// plain copy still replaces the first copy (NewExtensionAndDotInFolderName).
TEST_F(CopyFilesTest, AMoveWritesATargetOnlyOnce) {
    files.Put("C:\\Q\\A.B.C", "abc");  // listed before A.TXT; both become A.BAK
    // One Ignore answers the single report, the one for A.TXT.
    host.answers = {mb::kAnswerIgnore};
    // Because A.B.C has already moved to A.BAK, the move of A.TXT onto the same name is refused
    // with its own message, and that source stays.
    Copy("C:\\Q\\A*|D:\\Sich\\*.BAK|M");
    EXPECT_EQ(files.Bytes("D:\\Sich\\A.BAK"), "abc");
    EXPECT_FALSE(files.Has("C:\\Q\\A.B.C"));
    EXPECT_EQ(files.Bytes("C:\\Q\\A.TXT"), "a");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\Q\\A.TXT => D:\\Sich\\A.BAK\r\nEine andere Datei wurde schon unter diesem Namen verschoben.");
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Kopieren!");
    EXPECT_TRUE(Continued());
}

// A tree holding a link to a folder outside it (C:\T\AUSSEN -> C:\DRAUSSEN) and one back to
// itself (C:\T\SUB\ZURUECK -> C:\T).
class LinkedTreeTest : public CopyFilesTest {
protected:
    void SetUp() override {
        CopyFilesTest::SetUp();
        files.PutDirectory("C:\\T");
        files.PutDirectory("C:\\T\\SUB");
        files.Put("C:\\T\\WURZEL.TXT", "w");
        files.Put("C:\\T\\SUB\\X.TXT", "x");
        files.PutDirectory("C:\\DRAUSSEN");
        files.PutDirectory("C:\\DRAUSSEN\\TIEF");
        files.Put("C:\\DRAUSSEN\\D1.TXT", "d1");
        files.Put("C:\\DRAUSSEN\\TIEF\\D2.TXT", "d2");
        files.Link("C:\\T\\AUSSEN", "C:\\DRAUSSEN");
        files.Link("C:\\T\\SUB\\ZURUECK", "C:\\T");
    }
    // Checks that neither file behind the AUSSEN link was moved or changed.
    void ExpectOutsideWhole() {
        EXPECT_EQ(files.Bytes("C:\\DRAUSSEN\\D1.TXT"), "d1");
        EXPECT_EQ(files.Bytes("C:\\DRAUSSEN\\TIEF\\D2.TXT"), "d2");
    }
};

TEST_F(LinkedTreeTest, AMoveNeverEntersALink) {
    // Two Ignores answer the two link reports, for AUSSEN and for SUB\ZURUECK.
    host.answers = {mb::kAnswerIgnore, mb::kAnswerIgnore};
    Copy("C:\\T|D:\\Z|RM");
    ExpectOutsideWhole();
    EXPECT_EQ(files.Bytes("D:\\Z\\WURZEL.TXT"), "w");
    EXPECT_EQ(files.Bytes("D:\\Z\\SUB\\X.TXT"), "x");
    EXPECT_FALSE(files.Has("C:\\T\\SUB\\X.TXT"));
    EXPECT_FALSE(files.DirectoryExists("D:\\Z\\AUSSEN"));
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].text, "C:\\T\\AUSSEN => D:\\Z\\AUSSEN\r\n"
                                  "Das Verzeichnis ist eine Verkn\xFCpfung; beim Verschieben wird es nicht betreten.");
    // rfind from position 0 only tests that the text starts with the path line; the reason is not
    // compared.
    EXPECT_EQ(host.shown[1].text.rfind("C:\\T\\SUB\\ZURUECK => D:\\Z\\SUB\\ZURUECK\r\n", 0), 0u);
    EXPECT_TRUE(Continued());

    // Abort stops the move at the link; with messages off it is passed over silently.
    files.Put("C:\\T\\SUB\\X.TXT", "x");
    host.shown.clear();
    Printed().clear();
    host.answers = {mb::kAnswerAbort};
    // Abort at the first link report stops the command before WURZEL.TXT is written and ends the
    // script.
    Copy("C:\\T|D:\\Y|RM");
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_FALSE(Continued());
    EXPECT_FALSE(files.Has("D:\\Y\\WURZEL.TXT"));
    host.shown.clear();
    // With messages off the links are passed over without asking, and the rest of the tree still
    // moves.
    Copy("C:\\T|D:\\Y|RM", false);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(files.Bytes("D:\\Y\\SUB\\X.TXT"), "x");
    ExpectOutsideWhole();
}

// A copy only reads: it follows a link, except one that leads back into the tree it copies.
TEST_F(LinkedTreeTest, ACopyFollowsALinkButNotInACircle) {
    host.answers = {mb::kAnswerIgnore};
    // One Ignore answers the report for the link back into C:\T; AUSSEN is copied through,
    // together with its subfolder.
    Copy("C:\\T|D:\\Z|R");
    EXPECT_EQ(files.Bytes("D:\\Z\\AUSSEN\\D1.TXT"), "d1");
    EXPECT_EQ(files.Bytes("D:\\Z\\AUSSEN\\TIEF\\D2.TXT"), "d2");
    EXPECT_EQ(files.Bytes("D:\\Z\\SUB\\X.TXT"), "x");
    EXPECT_FALSE(files.DirectoryExists("D:\\Z\\SUB\\ZURUECK"));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\T\\SUB\\ZURUECK => D:\\Z\\SUB\\ZURUECK\r\n"
                                  "Die Verkn\xFCpfung f\xFChrt in den kopierten Ordner zur\xFC" "ck.");
    ExpectOutsideWhole();
    EXPECT_EQ(files.Bytes("C:\\T\\SUB\\X.TXT"), "x");
}

TEST_F(CopyFilesTest, RetryAfterTheCauseIsGoneSucceedsIgnoreGoesOnAbortStops) {
    // Both targets refuse as in use until StopFailing clears a failure.
    files.FailOn("D:\\Z\\A.TXT", FileFailure::InUse);
    files.FailOn("D:\\Z\\B.TXT", FileFailure::InUse);
    host.answers = {mb::kAnswerRetry, mb::kAnswerRetry, mb::kAnswerIgnore};
    host.onMessage = [&] {
        // When the second message is shown, A's failure is cleared, so the second Retry succeeds.
        if (host.shown.size() == 2) files.StopFailing("D:\\Z\\A.TXT");
    };
    Copy("C:\\Q\\*.*|D:\\Z|");
    // A: fails, Retry fails, Retry succeeds. B: fails, Ignore. C: copied.
    ASSERT_EQ(host.shown.size(), 3u);
    EXPECT_EQ(files.Bytes("D:\\Z\\A.TXT"), "a");
    EXPECT_FALSE(files.Has("D:\\Z\\B.TXT"));
    EXPECT_TRUE(files.Has("D:\\Z\\C.DAT"));
    EXPECT_TRUE(Continued());

    Printed().clear();
    host.shown.clear();
    host.onMessage = nullptr;
    host.answers = {mb::kAnswerAbort};
    // B.TXT still fails; Abort sets rt.values.abort and the script stops after one message.
    Copy("C:\\Q\\B.TXT;C.DAT|D:\\Z|");
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(rt.values.abort);
    EXPECT_FALSE(Continued());
}

TEST_F(CopyFilesTest, WithErrorMessagesOffFailuresAreSilent) {
    // With messages off, the failure is skipped silently and the next file, B.TXT, is still
    // copied.
    files.FailOn("D:\\Z\\A.TXT", FileFailure::AccessDenied);
    Copy("C:\\Q\\*.TXT|D:\\Z|", false);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(files.Has("D:\\Z\\B.TXT"));
    EXPECT_TRUE(Continued());

    // The destination directory itself cannot be created; with messages off the command shows
    // nothing and copies nothing.
    files.FailOn("D:\\NEIN\\", FileFailure::AccessDenied);
    Copy("C:\\Q\\*.TXT|D:\\NEIN|", false);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(files.Has("D:\\NEIN\\A.TXT"));
}

TEST_F(CopyFilesTest, DestinationThatCannotBeCreatedIsAskedAbout) {
    files.FailOn("D:\\NEIN\\", FileFailure::AccessDenied);
    // Retry meets the same failure and shows a second message; Abort then ends the script.
    host.answers = {mb::kAnswerRetry, mb::kAnswerAbort};
    Copy("C:\\Q\\*.TXT|D:\\NEIN|");
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].text, "D:\\NEIN\\\r\nZugriff verweigert");
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Anlegen des Verzeichnisses!");
    EXPECT_FALSE(Continued());

    Printed().clear();
    host.shown.clear();
    host.answers = {mb::kAnswerRetry};
    // The failure is cleared while the first message is up, so the Retry creates D:\NEIN and the
    // copy completes.
    host.onMessage = [&] { files.StopFailing("D:\\NEIN\\"); };
    Copy("C:\\Q\\*.TXT|D:\\NEIN|");
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(files.Has("D:\\NEIN\\A.TXT"));
    EXPECT_TRUE(Continued());
}

TEST_F(CopyFilesTest, StatusWindowOptions) {
    // T sets the status window's main text and P a percentage. The window is shown twice, first
    // with the text and then with 40, and each target path is listed as it is written.
    Copy("C:\\Q\\*.TXT|D:\\Z|T'Kopiere...'P'40%'U");
    ASSERT_EQ(host.statusShows.size(), 2u);
    EXPECT_EQ(host.statusShows[0].mainText, "Kopiere...");
    EXPECT_EQ(host.statusShows[1].percent, 40);
    EXPECT_EQ(host.statusLines, (Texts{"D:\\Z\\A.TXT", "D:\\Z\\B.TXT"}));
    // At least two event pumps happen for the two copied files.
    EXPECT_GE(host.pumps, 2);
}

TEST_F(CopyFilesTest, AbortFromAnEventBetweenFilesStopsTheCopy) {
    // A pump handler that sets abort stops the copy after A.TXT, before B.TXT is written.
    host.onPump = [&] { rt.values.abort = true; };
    Copy("C:\\Q\\*.*|D:\\Z|");
    EXPECT_TRUE(files.Has("D:\\Z\\A.TXT"));
    EXPECT_FALSE(files.Has("D:\\Z\\B.TXT"));
}

class InstallerPathTest : public CopyFilesTest {
protected:
    void SetUp() override {
        CopyFilesTest::SetUp();
        // A packed SETUP.EX_ source for the installer path.
        files.Put("C:\\Q\\SETUP.EX_", "packed");
    }
};

TEST_F(InstallerPathTest, OnlyWithATargetName) {
    // Without a target name the file is copied as it is and the installer is not called.
    Copy("C:\\Q\\SETUP.EX_|C:\\APP|");
    EXPECT_TRUE(files.installCalls.empty());
    EXPECT_EQ(files.Bytes("C:\\APP\\SETUP.EX_"), "packed");

    // With a target name the installer gets the source and target names apart from their
    // directories, which both end in a backslash, and flags 0.
    Copy("C:\\Q\\SETUP.EX_|C:\\APP\\SETUP.EXE|");
    ASSERT_EQ(files.installCalls.size(), 1u);
    const auto& call = files.installCalls[0];
    EXPECT_EQ(call.flags, 0u);
    EXPECT_EQ(call.sourceName, "SETUP.EX_");
    EXPECT_EQ(call.targetName, "SETUP.EXE");
    EXPECT_EQ(call.sourceDir, "C:\\Q\\");
    EXPECT_EQ(call.targetDir, "C:\\APP\\");
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(InstallerPathTest, ResultBits) {
    struct Case {
        // The result bits the installer returns, call by call; calls is how many calls are
        // expected.
        std::vector<VersionedInstall> answers;
        size_t calls;
        Texts messages;  // in order; "Fehler beim Kopieren!" stands for the copy failure
    };
    const std::string inUse = "SETUP.EXE ist bereits vorhanden und aktiv und kann daher nicht aktualisiert werden.";
    const std::string failed = "SETUP.EXE konnte nicht installiert werden.";
    // A mismatch or a different language repeats the call with kForceInstall. A file in use gives
    // one notice. 0x40 alone gives the failure notice followed by the copy failure.
    const Case cases[] = {
        {{{0, ""}}, 1, {}},
        {{{vif::kSourceOld, ""}}, 1, {}},
        {{{vif::kMismatch, ""}, {0x40, ""}}, 2, {}},  // forced; whatever the second answer, success
        {{{vif::kDifferentLanguage, ""}}, 2, {}},
        {{{vif::kFileInUse, ""}}, 1, {inUse}},
        {{{0x40, ""}}, 1, {failed, "Fehler beim Kopieren!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers[0].bits);
        files.installCalls.clear();
        host.shown.clear();
        // Ok answers an information notice and Ignore answers the copy failure that may follow it.
        host.answers = {mb::kAnswerOk, mb::kAnswerIgnore};
        files.installAnswers.assign(c.answers.begin(), c.answers.end());
        Copy("C:\\Q\\SETUP.EX_|C:\\APP\\SETUP.EXE|");
        EXPECT_EQ(files.installCalls.size(), c.calls);
        if (c.calls == 2) {
            EXPECT_EQ(files.installCalls[1].flags, vif::kForceInstall);
        }
        Texts messages;
        for (const auto& shown : host.shown) {
            // A copy-failure message carries paths in its text, so only its caption is kept. Other
            // messages are compared by text and must use the application title as their caption.
            messages.push_back(shown.caption == "Fehler beim Kopieren!" ? shown.caption : shown.text);
            if (shown.caption != "Fehler beim Kopieren!") {
                EXPECT_EQ(shown.caption, rt.appTitle);
            }
        }
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(InstallerPathTest, TemporaryFileInTheDestinationIsDeleted) {
    // The same temporary name exists in the destination and in the current directory C:\ARBEIT;
    // only the destination's copy is deleted.
    files.Put("C:\\APP\\VER1234.TMP", "tmp");
    files.Put("C:\\ARBEIT\\VER1234.TMP", "not ours");
    files.installAnswers = {{vif::kTempFile | 0x40, "VER1234.TMP"}};
    host.answers = {mb::kAnswerOk, mb::kAnswerIgnore};
    // The target '*.EXE' still counts as a target name, so the installer is used and gets
    // SETUP.EXE from the new extension.
    Copy("C:\\Q\\SETUP.EX_|C:\\APP\\*.EXE|");
    EXPECT_FALSE(files.Has("C:\\APP\\VER1234.TMP"));
    EXPECT_TRUE(files.Has("C:\\ARBEIT\\VER1234.TMP"));
    ASSERT_EQ(files.installCalls.size(), 1u);
    EXPECT_EQ(files.installCalls[0].targetName, "SETUP.EXE");
}

} // namespace
} // namespace nudge::test
