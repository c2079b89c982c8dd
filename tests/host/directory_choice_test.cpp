/*
 * Tests the directory-choice command (23) and the pieces it is built from. ValidateDirectoryPath
 * turns a typed path into a checked full path with a verdict. InvalidPathMessage turns that
 * verdict into the refusal text. ReadDirectoryChoiceOptions reads the option letters of the
 * statement. The script tests feed the fake common dialogs a queue of answers (typed paths, a
 * cancel or a failure), then check the request the dialog got, the refusals shown on the way, the
 * variable Z, whether the script went on, and the current directory and pointer shape afterwards.
 */
#include <gtest/gtest.h>

#include "files/directory_choice.h"
#include "files/path_validation.h"
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

// Tests ValidateDirectoryPath directly on its own FakeFiles, without the script runner.
class PathValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.PutDirectory("C:\\Programme");
        files.PutDirectory("D:\\ALT");
        files.Put("C:\\DATEI.TXT", "x");
        // Q is a missing drive, so paths on Q: fail with the platform's "path not found"
        // description.
        files.missingDrives = "Q";
    }
    FakeFiles files;
};

TEST_F(PathValidationTest, PathsTypedIntoThePathLine) {
    struct Case {
        std::string typed;
        ExistenceRule rule;
        bool valid;
        // The full path after checking: trimmed, drive completed and always ending in a backslash.
        std::string path;  // as checked
        // Empty unless the file system itself reported a failure; only the Q: case sets it.
        std::string failure = {};
    };
    const auto any = ExistenceRule::Any;
    const auto must = ExistenceRule::MustExist;
    const auto mustNot = ExistenceRule::MustNotExist;
    // A 300-character component is accepted, so the checks set no length limit.
    const std::string longName = "C:\\" + std::string(300, 'A') + "\\";
    // Accepted cases show trimming, a default drive of E: for "\DATEN" and "", a root for
    // drive-relative "D:ALT", and long names with spaces. Refused cases show that a name with a
    // dot must fit eight plus three characters with one dot, and that brackets, wildcards, byte
    // 0x80, relative paths, doubled backslashes and a server without a share are refused.
    const Case cases[] = {
        {"C:\\Programme\\MeinProg\\", any, true, "C:\\Programme\\MeinProg\\"},
        {"  C:\\X  ", any, true, "C:\\X\\"},
        {"D:ALT", any, true, "D:\\ALT\\"},  // drive-relative: in the root of D:
        {"\\DATEN", any, true, "E:\\DATEN\\"},  // the default drive goes in front
        {"", any, true, "E:\\"},
        {"C:", any, true, "C:\\"},
        {"C:\\Neuer Ordner\\", any, true, "C:\\Neuer Ordner\\"},
        {"C:\\VERZEICHNISNAME\\", any, true, "C:\\VERZEICHNISNAME\\"},
        {"C:\\ACHTZEIC.TXT", any, true, "C:\\ACHTZEIC.TXT\\"},
        {"c:\\\xE4-\xF6_\xFC \xDF\xA7\xB2\xB3\xB4`!#$%&'()@^{}~=+,;\\", any, true,
         "c:\\\xE4-\xF6_\xFC \xDF\xA7\xB2\xB3\xB4`!#$%&'()@^{}~=+,;\\"},
        {longName, any, true, longName},
        {"\\\\server\\share\\dir", any, true, "\\\\server\\share\\dir\\"},
        // Refused.
        {"C:\\Daten[1]\\", any, false, "C:\\Daten[1]\\"},
        {"C:\\LANGNAME.TEXT\\", any, false, "C:\\LANGNAME.TEXT\\"},
        {"C:\\NEUNZEICH.TXT\\", any, false, "C:\\NEUNZEICH.TXT\\"},
        {"C:\\A.B.C\\", any, false, "C:\\A.B.C\\"},
        {"C:\\Euro\x80\\", any, false, "C:\\Euro\x80\\"},
        {"C:\\X*\\", any, false, "C:\\X*\\"},
        {"C:\\X?", any, false, "C:\\X?\\"},
        {"DATEN", any, false, "DATEN\\"},
        {"..\\..", any, false, "..\\..\\"},
        {"C:\\\\X", any, false, "C:\\\\X\\"},
        {"\\\\", any, false, "\\\\"},
        {"\\\\server", any, false, "\\\\server\\"},
        {"Q:\\X", any, false, "Q:\\X\\", "Der Pfad wurde nicht gefunden."},
        // Existence: M wants a directory, N nothing of that name.
        {"C:\\Programme", must, true, "C:\\Programme\\"},
        {"D:ALT", must, true, "D:\\ALT\\"},
        {"C:\\Fehlt", must, false, "C:\\Fehlt\\"},
        {"C:\\DATEI.TXT", must, false, "C:\\DATEI.TXT\\"},
        {"C:\\Programme", mustNot, false, "C:\\Programme\\"},
        {"C:\\DATEI.TXT", mustNot, false, "C:\\DATEI.TXT\\"},
        {"C:\\Fehlt", mustNot, true, "C:\\Fehlt\\"},
    };
    for (const Case& c : cases) {
        // The typed text is cut to 40 characters so the long-name case stays readable in the
        // trace.
        SCOPED_TRACE(c.typed.substr(0, 40) + " rule " + std::to_string(static_cast<int>(c.rule)));
        // "E:" is the default drive used when the typed path has none.
        const PathVerdict verdict = ValidateDirectoryPath(files, c.typed, "E:", c.rule);
        EXPECT_EQ(verdict.valid, c.valid);
        EXPECT_EQ(verdict.path, c.path);
        EXPECT_EQ(verdict.failure, c.failure);
    }
}

TEST(InvalidPathMessage, TheSystemsDescriptionStandsOnALineOfItsOwn) {
    // Without a failure text the message ends in "!"; with one, a colon and CRLF come first and
    // the failure's own trailing CRLF is dropped before the "!".
    EXPECT_EQ(InvalidPathMessage({false, "C:\\[\\", ""}), "Der eingegebene Pfad ist ung\xFCltig!");
    EXPECT_EQ(InvalidPathMessage({false, "Q:\\X\\", "Pfad nicht gefunden.\r\n"}),
              "Der eingegebene Pfad ist ung\xFCltig:\r\nPfad nicht gefunden.!");
}

// Letters are read in any case; of M and N the later one sets the rule, the later V'...' sets the
// subdirectory, C sets cancelClears and an unknown letter such as X is skipped.
TEST(DirectoryChoiceOptions, LettersInAnyCaseTheLaterOfMAndNWins) {
    struct Case {
        std::string options;
        ExistenceRule rule;
        std::string subdirectory;
        bool cancelClears;
    };
    const Case cases[] = {
        {"", ExistenceRule::Any, "", false},
        {"MN", ExistenceRule::MustNotExist, "", false},
        {"NM", ExistenceRule::MustExist, "", false},
        {"mv'Mein Prog'c", ExistenceRule::MustExist, "Mein Prog", true},
        {"V'a'V'b'X", ExistenceRule::Any, "b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const DirectoryChoiceOptions options = ReadDirectoryChoiceOptions(c.options);
        EXPECT_EQ(options.rule, c.rule);
        EXPECT_EQ(options.subdirectory, c.subdirectory);
        EXPECT_EQ(options.cancelClears, c.cancelClears);
    }
}

// Fixture for command 23; Z starts as "alt" so each case can tell whether it was written or
// cleared.
class DirectoryChoiceTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.files.PutDirectory("C:\\Programme");
        host.files.PutDirectory("C:\\NUDGE");
        SetVariable(rt, "Z", "alt");
    }
    // Records each directory request and check and returns the queued answers.
    FakeCommonDialogs& dialogs = host.commonDialogs;
};

TEST_F(DirectoryChoiceTest, WhatTheDialogIsAskedFor) {
    struct Case {
        std::string statement;
        std::string prompt, start, drive, subdirectory;
    };
    // An empty or missing start falls back to the current directory C:\ARBEIT, a given start gains
    // a trailing backslash, and the drive comes from the start unless the start is a share. A
    // 10000-character prompt is passed whole; with a single "|" the rest is read as options, so
    // "C:\Programme" sets no start.
    const Case cases[] = {
        {"Z=Zielverzeichnis w\xE4hlen|C:\\Programme|V'MeinProg'", "Zielverzeichnis w\xE4hlen", "C:\\Programme\\", "C:",
         "MeinProg"},
        {"Z=Bitte|", "Bitte", "C:\\ARBEIT", "C:", ""},  // the current directory
        {"Z=Bitte", "Bitte", "C:\\ARBEIT", "C:", ""},
        {"Z=Bitte|d:\\Spiele\\|N", "Bitte", "d:\\Spiele\\", "d:", ""},
        {"Z=Bitte|\\\\srv\\share|", "Bitte", "\\\\srv\\share\\", "C:", ""},
        {"Z=" + std::string(10000, 'p') + "|C:\\|", std::string(10000, 'p'), "C:\\", "C:", ""},
        // With one "|" only, what follows it are the options.
        {"Z=Bitte|C:\\Programme", "Bitte", "C:\\ARBEIT", "C:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.substr(0, 60));
        // Cleared per case so each run must make exactly one request.
        dialogs.directoryRequests.clear();
        Run({"23\t" + c.statement});
        ASSERT_EQ(dialogs.directoryRequests.size(), 1u);
        const DirectoryDialogRequest& r = dialogs.directoryRequests[0];
        EXPECT_EQ(r.prompt, c.prompt);
        EXPECT_EQ(r.startDirectory, c.start);
        // The fallback is the current directory in every case.
        EXPECT_EQ(r.fallbackDirectory, "C:\\ARBEIT");
        EXPECT_EQ(r.drive, c.drive);
        EXPECT_EQ(r.subdirectory, c.subdirectory);
    }
}

TEST_F(DirectoryChoiceTest, AnswersRefusedPathsAndCancel) {
    struct Case {
        std::string statement;
        std::vector<DirectoryDialogAnswer> answers;  // typed paths, or a cancel
        std::string value;                           // Z afterwards
        bool goesOn;
        std::vector<std::string> refusals;           // the boxes shown on the way
    };
    // Cancelled and Failed answers carry no path.
    const DirectoryDialogAnswer cancel{DialogOutcome::Cancelled, {}};
    const DirectoryDialogAnswer failed{DialogOutcome::Failed, {}};
    const auto typed = [](std::string path) { return DirectoryDialogAnswer{DialogOutcome::Chosen, std::move(path)}; };
    const std::string refused = "Der eingegebene Pfad ist ung\xFCltig!";
    // A refused path is asked again until valid or cancelled: with MN the later N wins, a plain
    // cancel leaves "alt" and stops the script, option C clears Z and goes on, and a failed dialog
    // leaves Z but goes on.
    const Case cases[] = {
        {"Z=Ziel|C:\\Programme|V'MeinProg'", {typed("C:\\Programme\\MeinProg\\")}, "C:\\Programme\\MeinProg\\", true, {}},
        {"Z=Ziel|C:\\|", {typed("\\Daten")}, "C:\\Daten\\", true, {}},
        {"Z=Ziel|C:\\|", {typed("C:\\Daten[1]"), typed("C:\\Daten1")}, "C:\\Daten1\\", true, {refused}},
        {"Z=Ziel|C:\\|N", {typed("C:\\Programme"), cancel}, "alt", false, {refused}},
        {"Z=Ziel|C:\\|M", {typed("C:\\Fehlt"), typed("C:\\Programme")}, "C:\\Programme\\", true, {refused}},
        {"Z=Ziel|C:\\|MN", {typed("C:\\Neu")}, "C:\\Neu\\", true, {}},
        {"Z=Ziel|C:\\|", {typed("Q:\\X"), cancel}, "alt", false,
         {"Der eingegebene Pfad ist ung\xFCltig:\r\nDer Pfad wurde nicht gefunden.!"}},
        {"Z=Ziel|C:\\|C", {cancel}, "", true, {}},
        {"Z=Ziel|C:\\|c", {typed("C:\\*"), cancel}, "", true, {refused}},
        {"Z=Ziel|C:\\|", {cancel}, "alt", false, {}},
        {"Z=Ziel|C:\\|", {failed}, "alt", true, {}},
    };
    // Makes Q: missing, so "Q:\X" is refused with the platform's reason.
    host.files.missingDrives = "Q";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // Runs share one runtime, so output, checks, answers, Z and the current directory are
        // reset per case.
        Printed().clear();
        dialogs.directoryChecks.clear();
        dialogs.directoryAnswers.assign(c.answers.begin(), c.answers.end());
        SetVariable(rt, "Z", "alt");
        host.files.currentDirectory = "C:\\ARBEIT";
        Run({"23\t" + c.statement, "40\tweiter"});
        EXPECT_EQ(GetVariable(rt, "Z"), c.value);
        EXPECT_EQ(Printed(), c.goesOn ? std::vector<std::string>{"weiter"} : std::vector<std::string>{});
        std::vector<std::string> refusals;
        for (const DirectoryCheck& check : dialogs.directoryChecks) {
            // Only invalid checks are kept, in the order the boxes were shown.
            if (!check.valid) refusals.push_back(check.message);
        }
        EXPECT_EQ(refusals, c.refusals);
        // Whatever was chosen, the script goes on in the program's own directory.
        if (c.goesOn) EXPECT_EQ(host.files.currentDirectory, "C:\\NUDGE");
    }
}

// The dialogs show each window's own pointer while they ask; the shape the script set with
// command 37 comes back afterwards, also when the dialog was cancelled.
TEST_F(DirectoryChoiceTest, TheScriptsPointerShapeComesBackAfterEachDialog) {
    // The first shape is the one command 37 set, the second is set for the dialog, the third
    // restores the script's shape.
    const std::vector<PointerShape> aroundDialog{PointerShape::kHourglass, PointerShape::kDefault,
                                                 PointerShape::kHourglass};
    // The directory, second and third dialog commands restore the shape in the same way.
    for (const char* statement : {"23\tZ=Ziel|C:\\|C", "24\tX=C", "49\tF=Titel|Arial"}) {
        SCOPED_TRACE(statement);
        host.input.shapes.clear();
        Run({"37\tL", statement});
        EXPECT_EQ(host.input.shapes, aroundDialog);
    }
    // Without a shape of the script's own, nothing is set.
    host.input.shapes.clear();
    // Without command 37 first, no shape is recorded at all.
    Run({"23\tZ=Ziel|C:\\|C"});
    EXPECT_TRUE(host.input.shapes.empty());
}

} // namespace
} // namespace nudge::test
