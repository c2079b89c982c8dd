// nudge.exe under Wine: command 4 starts echo_args.exe (which writes its arguments into
// "aufrufe.txt" in its current directory, the script's directory here), waits for it, opens
// documents through their association, and asks what to do when a program cannot start.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

using win32::Widen;

constexpr DWORD kTimeout = 20000;
const char* const kFailureCaption = "Fehler bei der Ausf\xC3\xBChrung!";

// The lines echo_args.exe wrote in the directory.
std::vector<std::string> Calls(const ScratchDir& dir) {
    std::vector<std::string> lines;
    const std::string all = ReadWholeFile(dir / "aufrufe.txt");
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(all.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Polls until echo_args.exe has written `count` lines.
std::vector<std::string> WaitForCalls(const ScratchDir& dir, size_t count) {
    for (DWORD waited = 0; waited < kTimeout && Calls(dir).size() < count; waited += 50) ::Sleep(50);
    return Calls(dir);
}

void CopyEchoArgs(const std::string& target) {
    ASSERT_TRUE(::CopyFileW(Widen(BesideTests("echo_args.exe")).c_str(), Widen(target).c_str(), FALSE)) << target;
}

TEST(ProgramsE2E, ArgumentsAndAQuotedPathWithABlank) {
    ScratchDir dir;
    ASSERT_TRUE(::CreateDirectoryW(Widen(dir / "Mein Programm").c_str(), nullptr));
    CopyEchoArgs(dir / "Mein Programm\\echo args.exe");
    dir.Write("start.ngs", ScriptText("4\t\"" + (dir / "Mein Programm\\echo args.exe") + "\" /s \"zwei drei\" v\xC3\xB6llig|W\n"
                                      "4\t" + BesideTests("echo_args.exe") + " eins|WF\n"
                                      "40\tfertig\n"));
    NudgeProcess nudge(dir, "start.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    // Both waited: their lines are there when the script has ended.
    EXPECT_EQ(Calls(dir), (std::vector<std::string>{Cp1252("/s|zwei drei|v\xC3\xB6llig"), "eins"}));
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), std::vector<std::string>{"fertig"});
}

// While the script waits for a program, its interval jump keeps running.
TEST(ProgramsE2E, WaitingKeepsTimersRunning) {
    ScratchDir dir;
    dir.Write("warte.ngs", ScriptText("6\tStart\n"
                                      "19\tZaehle\n"
                                      "22\tn=[n]+1|C\n"
                                      "45\n"
                                      "19\tStart\n"
                                      "22\tn=0\n"
                                      "6\tZaehle|[n]<1000|ISV'0,1'\n"
                                      "40\tvor [TICKS]\n"
                                      "4\t" + BesideTests("echo_args.exe") + " /warte=1500|W\n"
                                      "40\tnach [TICKS]\n"));
    NudgeProcess nudge(dir, "warte.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(Calls(dir), std::vector<std::string>{"/warte=1500"});
    const auto trace = nudge.Trace();
    const auto before = std::find_if(trace.begin(), trace.end(), [](const TraceLine& l) { return l.text.rfind("vor ", 0) == 0; });
    const auto after = std::find_if(trace.begin(), trace.end(), [](const TraceLine& l) { return l.text.rfind("nach ", 0) == 0; });
    ASSERT_NE(before, trace.end());
    ASSERT_NE(after, trace.end());
    // The statement behind the wait ran only after the program had ended ...
    EXPECT_GE(std::stoll(after->text.substr(5)) - std::stoll(before->text.substr(4)), 1400);
    // ... and the interval label ran meanwhile.
    const auto ticks = std::count_if(before, after, [](const TraceLine& l) { return l.code == 19 && l.text == "Zaehle"; });
    EXPECT_GE(ticks, 5);
}

// A file type of the test's own, associated with echo_args.exe.
struct TestAssociation {
    TestAssociation() {
        Remove();
        SetDefault(L".nudgedok", L"NudgeE2E.Dokument");
        SetDefault(L"NudgeE2E.Dokument\\shell\\open\\command",
                   L"\"" + Widen(BesideTests("echo_args.exe")) + L"\" \"%1\"");
    }
    ~TestAssociation() { Remove(); }
    static void SetDefault(const std::wstring& key, const std::wstring& value) {
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    static void Remove() {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L".nudgedok");
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L".nudgedok");
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"NudgeE2E.Dokument");
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"NudgeE2E.Dokument");
    }
};

TEST(ProgramsE2E, DocumentsOpenThroughTheirAssociation) {
    TestAssociation association;
    ScratchDir dir;
    dir.Write("brief.nudgedok", "Sehr geehrte Damen und Herren");
    dir.Write("dok.ngs", ScriptText("4\t" + (dir / "brief.nudgedok") + " zwei|W\n"
                                    "40\tgewartet\n"
                                    "4\t" + (dir / "brief.nudgedok") + " nicht weitergegeben|D\n"));
    NudgeProcess nudge(dir, "dok.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    // Started itself the document fails; its program gets the whole rebuilt command line.
    // Through the shell (D) only the document is passed.
    EXPECT_EQ(WaitForCalls(dir, 2), (std::vector<std::string>{(dir / "brief.nudgedok") + "|zwei",
                                                               dir / "brief.nudgedok"}));
}

TEST(ProgramsE2E, MissingProgramRetryAfterItAppearsThenAbort) {
    ScratchDir dir;
    const std::string later = dir / "spaeter.exe";
    dir.Write("fehlt.ngs", ScriptText("4\t" + later + " nochmal|W\n"
                                      "19\tgestartet\n"
                                      "4\t" + (dir / "gibtsnicht.exe") + "|\n"
                                      "19\tnie\n"));
    NudgeProcess nudge(dir, "fehlt.ngs");
    HWND box = robot::WaitForWindow(Cp1252(kFailureCaption), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const auto texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind("\"" + later + "\" nochmal\r\n", 0), 0u) << texts.back();
    std::vector<std::string> buttons;
    for (const std::string& b : robot::ButtonCaptions(box)) buttons.push_back(robot::StripAccelerators(b));
    EXPECT_EQ(buttons, (std::vector<std::string>{"Abbruch", "Wiederholen", "Ignorieren"}));

    CopyEchoArgs(later);
    ASSERT_TRUE(robot::PressButton(box, "Wiederholen"));
    ASSERT_TRUE(robot::WaitForWindowGone(box, kTimeout));

    box = robot::WaitForWindow(Cp1252(kFailureCaption), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Calls(dir), std::vector<std::string>{"nochmal"});
    ASSERT_TRUE(robot::PressButton(box, "Abbruch"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"gestartet"});
}

// A command line beyond the platform's 32767 characters cannot start; the failure is reported
// and Ignore goes on.
TEST(ProgramsE2E, HugeCommandLineIsReportedNotCrashed) {
    ScratchDir dir;
    dir.Write("riesig.ngs", ScriptText("4\t" + BesideTests("echo_args.exe") + " " + std::string(40000, 'a') + "|W\n"
                                       "19\tweiter\n"));
    NudgeProcess nudge(dir, "riesig.ngs");
    HWND box = robot::WaitForWindow(Cp1252(kFailureCaption), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
    EXPECT_TRUE(Calls(dir).empty());
}

} // namespace
} // namespace nudge::e2e
