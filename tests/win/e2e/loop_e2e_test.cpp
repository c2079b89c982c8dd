// nudge.exe under Wine: the execution loop as the statement trace shows it.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

TEST(LoopE2E, TheExampleRunsToItsEnd) {
    ScratchDir dir;
    NudgeProcess nudge(dir, "\"" + SourceFile("examples/hallo.ngs") + "\"");
    HWND box = robot::WaitForWindow("Frage", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(robot::StaticTexts(box).back(), Cp1252("Hallo Welt!\r\nGrüße von nudge.exe."));
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    const auto trace = nudge.Trace();
    ASSERT_EQ(trace.size(), 3u);  // comments and the disabled statement are not executed
    EXPECT_EQ(trace[0].number, 2);  // header lines are no statements
    EXPECT_EQ(trace[0].code, 19);
    EXPECT_EQ(trace[1].code, 3);
    EXPECT_EQ(trace[1].text, Cp1252("Hallo Welt!\r\nGrüße von nudge.exe.|F"));
    EXPECT_EQ(trace[2].text, "Ende");
}

// The second example, built from its readable source as an author builds it: the user keeps
// the welcome, types a folder, and finds the embedded files and the INI entry there.
TEST(LoopE2E, TheInstallerExampleInstallsItsEmbeddedFiles) {
    ScratchDir dir;
    ASSERT_EQ(RunToEnd("\"" + BesideTests("ngs.exe") + "\" build \"" + SourceFile("examples/installer.ngt") +
                       "\" -o \"" + (dir / "installer.ngs") + "\""),
              0);
    NudgeProcess nudge(dir, "installer.ngs");
    HWND welcome = robot::WaitForWindow("Info", kTimeout, nudge.Id());
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(robot::PressButton(welcome, "OK"));
    HWND input = robot::WaitForWindow("Eingabe", kTimeout, nudge.Id());
    ASSERT_NE(input, nullptr);
    const std::string target = dir / Cp1252("Beispiel für Ä");
    ASSERT_TRUE(robot::ReplaceText(robot::FindControl(input, "Edit"), target));
    ASSERT_TRUE(robot::PressButton(input, "OK"));
    HWND done = robot::WaitForWindow("Info", kTimeout, nudge.Id());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(robot::StaticTexts(done).back(), "Fertig!\r\nDas Beispiel liegt in " + target + ".");
    ASSERT_TRUE(robot::PressButton(done, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    for (const char* name : {"liesmich.txt", "logo.bmp"}) {
        const std::string embedded = ReadWholeFile(SourceFile(std::string("examples/installer_dateien/") + name));
        ASSERT_FALSE(embedded.empty()) << name;
        const std::string copied = ReadWholeFile(target + "\\" + name);
        EXPECT_TRUE(copied == embedded) << name << ": " << copied.size() << " of " << embedded.size() << " bytes";
    }
    EXPECT_EQ(ReadWholeFile(target + "\\beispiel.ini"), "[Installation]\r\nOrdner=" + target + "\r\n");
}

TEST(LoopE2E, EveryCodeIsDispatchedAndTextsArriveAsTheHandlerGetsThem) {
    ScratchDir dir;
    dir.Write("alle.ngs", ScriptText("\xC2\xB0" "2,0\n"  // format version 2.0: no conversions
                                     "1\tKommentar¶bleibt\n"
                                     "22\tx=a¶b\n"
                                     "41\tStatus¶Zeile|P'50'\n"
                                     "9\tAlte Meldung|x\n"
                                     "0\tnichts\n"
                                     "99\tunbekannt\n"
                                     "-- 6\tabgeschaltet\n"
                                     "19\tEnde\n"));
    NudgeProcess nudge(dir, "alle.ngs");
    // The old message box became a question with Yes, No and Cancel.
    HWND box = robot::WaitForWindow("Frage", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(robot::PressButton(box, "Ja"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const auto trace = nudge.Trace();
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[0].code, 22);
    EXPECT_EQ(trace[0].text, Cp1252("x=a¶b"));  // the assignment gets its raw text
    EXPECT_EQ(trace[1].text, "Status\r\nZeile|P'50'");
    EXPECT_EQ(trace[2].code, 3);  // the old message box became a new one while loading
    EXPECT_EQ(trace[2].text, "Alte Meldung|F3");
    EXPECT_EQ(trace[3].code, 0);
    EXPECT_EQ(trace[4].code, 99);
    EXPECT_EQ(trace[5].number, 7);
}

TEST(LoopE2E, ScriptNamesOnTheCommandLine) {
    struct Case {
        const char* file;
        const char* arguments;
    };
    const Case cases[] = {
        {"mein skript.ngs", "\"mein skript.ngs\" eins zwei"},  // quoted name with a space
        {"demo.NGS", "demo /X"},                                 // ".NGS" appended
        {"Prog.exe", "Prog.exe"},                                // ".EXE" read like a script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ScratchDir dir;
        dir.Write(c.file, ScriptText("19\tgestartet\n"));
        NudgeProcess nudge(dir, c.arguments);
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.ExitCode(), 0u);
        ASSERT_EQ(nudge.Trace().size(), 1u);
    }
}

} // namespace
} // namespace nudge::e2e
