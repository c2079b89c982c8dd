/*
 * Exercises command 4, which starts a program or opens a document, through the script runner
 * against a fake host that records started processes, shell opens, association lookups, waits and
 * message boxes. ShowCommandOf turns the option letters after the bar into the show value passed
 * with each start. Failures raise a message box whose scripted answer decides whether the run goes
 * on, retries the statement or ends.
 */
#include <gtest/gtest.h>

#include "system/programs.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

TEST(ShowCommandOf, OptionLetters) {
    struct Case {
        std::string options;
        int show;
    };
    const Case cases[] = {
        {"", 4}, {"F", 5}, {"A", 3}, {"AF", 3}, {"I", 6}, {"IF", 2}, {"AI", 6}, {"AIF", 2},
        {"a", 4}, {"i", 4}, {"f", 4}, {"W", 4}, {"D", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(ShowCommandOf(c.options), c.show);
    }
}

class ProgramsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.files.Put("C:\\WINDOWS\\NOTEPAD.EXE", "");
        host.files.Put("C:\\Programme\\Mein Werkzeug\\tool.exe", "");
        host.files.Put("C:\\LIESMICH.TXT", "");
        host.programs.existing.insert("C:\\WINDOWS\\NOTEPAD.EXE");
        host.programs.existing.insert("C:\\PROGRAMME\\MEIN WERKZEUG\\TOOL.EXE");
        host.programs.documents.insert("C:\\LIESMICH.TXT");
        host.programs.association = "C:\\WINDOWS\\NOTEPAD.EXE";
    }
};

TEST_F(ProgramsTest, CommandLineIsRebuiltAroundTheLocatedProgram) {
    Run({"4\tNOTEPAD.EXE C:\\A.TXT|F",
         "4\t\"C:\\Programme\\Mein Werkzeug\\tool.exe\" /s|W",
         "4\tNOTEPAD.EXE|IF",
         "4\tNOTEPAD.EXE a \"b c\"  |AW"});
    const auto& started = host.programs.started;
    ASSERT_EQ(started.size(), 4u);
    // The located program comes back as its full path in quotes, with the arguments after it
    // unchanged.
    EXPECT_EQ(started[0].commandLine, "\"C:\\WINDOWS\\NOTEPAD.EXE\" C:\\A.TXT");
    EXPECT_EQ(started[0].show, 5);
    EXPECT_EQ(started[1].commandLine, "\"C:\\Programme\\Mein Werkzeug\\tool.exe\" /s");
    EXPECT_EQ(started[1].show, 4);
    EXPECT_EQ(started[2].show, 2);
    // Trailing blanks are dropped while the quoted argument stays whole.
    EXPECT_EQ(started[3].commandLine, "\"C:\\WINDOWS\\NOTEPAD.EXE\" a \"b c\"");
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(ProgramsTest, DocumentsGoThroughTheirAssociatedProgram) {
    // Without D the associated program is looked up once and gets the document as a quoted
    // argument; only this statement starts a process.
    Run({"4\tC:\\LIESMICH.TXT|", "4\tC:\\LIESMICH.TXT seite2|D", "4\tC:\\FEHLT.TXT|D"});
    ASSERT_EQ(host.programs.started.size(), 1u);
    EXPECT_EQ(host.programs.started[0].commandLine, "\"C:\\WINDOWS\\NOTEPAD.EXE\" \"C:\\LIESMICH.TXT\"");
    EXPECT_EQ(host.programs.associationQueries, Texts{"C:\\LIESMICH.TXT"});
    // D opens through the shell without the arguments, never reports anything.
    ASSERT_EQ(host.programs.opened.size(), 2u);
    // D drops the argument seite2 and hands even the missing file to the shell without a message.
    EXPECT_EQ(host.programs.opened[0].commandLine, "C:\\LIESMICH.TXT");
    EXPECT_EQ(host.programs.opened[1].commandLine, "C:\\FEHLT.TXT");
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(ProgramsTest, WaitingRunsWindowMessagesUntilTheProgramEnds) {
    // The fake keeps the program running for three slices, so the fourth wait is the one that sees
    // it end.
    host.programs.runningSlices = 3;
    int pumpsWhileWaiting = 0;
    // Records the wait count at each pump; a count of at least 3 shows messages ran between
    // slices, not only before them.
    host.onPump = [&] { pumpsWhileWaiting = static_cast<int>(host.programs.waits.size()); };
    Run({"4\tNOTEPAD.EXE|W", "40\tdanach"});
    EXPECT_EQ(host.programs.waits, (std::vector<int>{100, 100, 100, 100}));
    EXPECT_GE(host.pumps, 4);
    EXPECT_GE(pumpsWhileWaiting, 3);  // messages ran between the slices
    EXPECT_EQ(Printed(), Texts{"danach"});

    // Without W nothing is waited for.
    host.programs.waits.clear();
    Run({"4\tNOTEPAD.EXE|w"});
    EXPECT_TRUE(host.programs.waits.empty());
}

TEST_F(ProgramsTest, AbortFlagEndsTheWait) {
    host.programs.runningSlices = 1000000;
    host.onPump = [&] {
        // Setting the abort flag during a pump stops the wait after exactly five slices.
        if (host.programs.waits.size() == 5) rt.values.abort = true;
    };
    Run({"4\tNOTEPAD.EXE|W", "40\tnicht mehr"});
    EXPECT_EQ(host.programs.waits.size(), 5u);
    EXPECT_TRUE(Printed().empty());  // the abort flag also stops the run
}

TEST_F(ProgramsTest, FailureMessageAnswers) {
    // Ignore goes on; Retry runs the statement again, which starts the program once it exists.
    host.answers = {mb::kAnswerIgnore, mb::kAnswerRetry};
    host.programs.appearsAfter["C:\\SPAETER.EXE"] = 1;
    Run({"4\tC:\\FEHLT.EXE -x|", "4\tC:\\SPAETER.EXE|", "40\tweiter"});
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].text, "\"C:\\FEHLT.EXE\" -x\r\nDatei nicht gefunden");
    EXPECT_EQ(host.shown[0].caption, "Fehler bei der Ausf\xFChrung!");
    EXPECT_EQ(host.shown[0].style, mb::kAbortRetryIgnore | mb::kIconStop);
    ASSERT_EQ(host.programs.started.size(), 1u);
    EXPECT_EQ(host.programs.started[0].commandLine, "\"C:\\SPAETER.EXE\"");
    EXPECT_EQ(host.programs.attempts.size(), 3u);
    EXPECT_TRUE(host.programs.associationQueries.empty());  // not found: no association lookup
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

TEST_F(ProgramsTest, AbortEndsTheProgramAndSwitchedOffMessagesGoOn) {
    host.answers = {mb::kAnswerAbort};
    // Run returns true when Abort ends the program, and the next statement never prints.
    EXPECT_TRUE(Run({"4\tC:\\FEHLT.EXE|", "40\tnicht mehr"}));
    EXPECT_TRUE(Printed().empty());

    host.shown.clear();
    // 25 with Nein switches failure messages off, so the same failure passes silently and the
    // script goes on.
    Run({"25\tNein", "4\tC:\\FEHLT.EXE|", "40\tweiter"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

TEST_F(ProgramsTest, FileThatIsNeitherProgramNorAssociated) {
    // Without an association the document is reported as having no application, not as a missing
    // file.
    host.programs.association.clear();
    host.answers = {mb::kAnswerIgnore};
    Run({"4\tC:\\LIESMICH.TXT|"});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "\"C:\\LIESMICH.TXT\"\r\nKeine Anwendung");
}

} // namespace
} // namespace nudge::test
