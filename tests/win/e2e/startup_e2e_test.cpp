// nudge.exe under Wine: the ways a script is found and started, and packed applications.
#include <gtest/gtest.h>

#include <windows.h>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

// Upper bound in milliseconds for each wait on a process or window in this file.
constexpr DWORD kTimeout = 20000;

TEST(StartupE2E, CommandLineVariants) {
    struct Case {
        const char* arguments;
        std::vector<std::string> texts;
    };
    // The expected texts show the two options behaving differently: /Gstart begins at start and
    // leaves only "eins zwei" as the command line, while /X is passed to the script. A quoted path
    // with a space runs the copy inside "Mein Ordner".
    const Case cases[] = {
        {"demo /Gstart eins zwei", {"start", "eins zwei"}},
        {"demo /X", {"anfang", "start", "/X"}},
        {"\"Mein Ordner\\demo.ngs\" x", {"anfang", "start", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ScratchDir dir;
        const std::string script = ScriptText("19\tanfang\n19\tstart\n19\t[CMDLINE]\n");
        dir.Write("demo.ngs", script);
        ::CreateDirectoryW(win32::Widen(dir / "Mein Ordner").c_str(), nullptr);
        // The same script is written in both places, so each case's argument decides which copy
        // runs.
        dir.Write("Mein Ordner\\demo.ngs", script);
        NudgeProcess nudge(dir, c.arguments);
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.Texts(), c.texts);
    }
}

TEST(StartupE2E, VersionOptionShowsTheVersionAndClaimsTheFileType) {
    ::RegSetValueW(HKEY_CLASSES_ROOT, L".NGS", REG_SZ, L"Fremd", 5 * sizeof(wchar_t));
    ScratchDir dir;
    NudgeProcess nudge(dir, "/V");
    HWND version = robot::WaitForWindow("nudge.exe-Laufzeitumgebung", kTimeout, nudge.Id());
    ASSERT_NE(version, nullptr);
    const auto texts = robot::StaticTexts(version);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("2.0.12"), std::string::npos);
    ASSERT_TRUE(robot::PressButton(version, "OK"));
    ASSERT_TRUE(robot::WaitForWindowGone(version, kTimeout));
    // No script is named, so the usage message follows.
    HWND usage = robot::WaitForWindow("nudge.exe-Laufzeitumgebung", kTimeout, nudge.Id());
    ASSERT_NE(usage, nullptr);
    EXPECT_EQ(robot::StaticTexts(usage).back(), "Aufruf nur mit Angabe eines NGS-Skripts!");
    ASSERT_TRUE(robot::PressButton(usage, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));

    wchar_t value[64] = L"unchanged";
    // RegQueryValueW takes and returns the size in bytes, not characters.
    LONG size = sizeof value;
    ASSERT_EQ(::RegQueryValueW(HKEY_CLASSES_ROOT, L".NGS", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, L"");
}

TEST(StartupE2E, AutorunScriptInTheCurrentDirectory) {
    ScratchDir dir;
    dir.Write("AUTORUN.NGS", ScriptText("19\t[CMDLINE]\n"));
    // Without arguments, AUTORUN.NGS from the current directory runs, and its command line reads
    // "/E".
    NudgeProcess nudge(dir, "");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Texts(), std::vector<std::string>{"/E"});
}

TEST(StartupE2E, PackedApplicationRunsItsScriptAlsoAsScreenSaver) {
    ScratchDir dir;
    dir.Write("daten.txt", "eingebettet");
    dir.Write("paket.ngs", ScriptText("^Mein Paket\n:daten.txt\n19\t[CMDLINE]\n"));
    // Packs nudge.exe, the script and the file it names into Paket.exe. A nonzero exit code stops
    // the test here.
    ASSERT_EQ(RunToEnd("\"" + BesideTests("ngs_pack.exe") + "\" \"" + NudgeExe() + "\" \"" + (dir / "paket.ngs") +
                       "\" \"" + (dir / "Paket.exe") + "\""),
              0);
    ASSERT_TRUE(::CopyFileW(win32::Widen(dir / "Paket.exe").c_str(), win32::Widen(dir / "Schoner.scr").c_str(), FALSE));

    struct Case {
        const char* program;
        const char* arguments;
    };
    for (const Case& c : {Case{"Paket.exe", "eins  zwei /Gx"}, Case{"Schoner.scr", "/s"}}) {
        SCOPED_TRACE(c.program);
        ::DeleteFileW(win32::Widen(dir / "trace.txt").c_str());
        NudgeProcess packed(dir, c.arguments, dir / c.program);
        ASSERT_TRUE(packed.Wait(kTimeout));
        EXPECT_EQ(packed.ExitCode(), 0u);
        // The whole command line reaches the script, runtime options included.
        EXPECT_EQ(packed.Texts(), std::vector<std::string>{c.arguments});
        // An empty tmp folder after the run shows the embedded file was cleaned up.
        EXPECT_TRUE(dir.List("tmp").empty());  // the embedded file was extracted and removed again
    }
}

TEST(StartupE2E, ProgramEndWithoutAnnouncementAfterTheLastStatement) {
    ScratchDir dir;
    dir.Write("ende.ngs", ScriptText("19\tlos\n6\tEnde\n19\tProgramm_Abbruch\n19\tAbbruch gelaufen\n45\n19\tEnde\n"));
    NudgeProcess nudge(dir, "ende.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // The jump continues behind the label, which is the last statement: the program ends there.
    EXPECT_EQ(nudge.Texts(), (std::vector<std::string>{"los", "Ende"}));
}

} // namespace
} // namespace nudge::e2e
