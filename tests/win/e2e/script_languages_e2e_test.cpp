// nudge.exe under Wine: command 53 running VBScript and JScript on the platform's engines, with
// the scripting object reaching back into the run, script errors, and no engine at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

TEST(ScriptLanguagesE2E, VBScriptMessageBoxHasAnOwner) {
    ScratchDir dir;
    dir.Write("tools.vbs", ScriptText("MsgBox \"Hallo aus VBScript\""));
    dir.Write("vb.ngs", ScriptText("19\tvor\n53\t|tools.vbs|MsgBox 1|\n19\tnach\n"));
    NudgeProcess nudge(dir, "vb.ngs");
    HWND box = robot::WaitForWindowShowing("Hallo aus VBScript", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"vor"}));  // the run waits for the box
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"vor", "nach"}));
}

TEST(ScriptLanguagesE2E, ErrorShowsLineAndColumn) {
    ScratchDir dir;
    dir.Write("fehler.vbs", ScriptText("Sub Main()\n  x = 1\n  y = x / 0\nEnd Sub\n"));
    dir.Write("f.ngs", ScriptText("53\t|fehler.vbs||\n19\tweiter\n"));
    NudgeProcess nudge(dir, "f.ngs");
    HWND box = robot::WaitForWindow("Fehler im Skript", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Zeile 3, Spalte "), std::string::npos) << texts.back();
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"weiter"}));
}

TEST(ScriptLanguagesE2E, ObjectMembersFromJScriptAndVBScript) {
    ScratchDir dir;
    // JScript cannot assign to a call: Var takes the value as a second argument.
    dir.Write("main.js", ScriptText("function Main() {\n"
                                    "  Var('X', Var('A') + '!');\n"
                                    "  nudgeEXE.Var('V', Version);\n"
                                    "  Aufruf('Handler');\n"
                                    "}\n"));
    dir.Write("werte.vbs", ScriptText("Sub Main()\n"
                                      "  Var(\"B\") = True\n"
                                      "  nudgeEXE.Var(\"C\") = 2.5\n"
                                      "  If GeheZu(\"Fehlt\") Then Var(\"C\") = \"falsch\"\n"
                                      "  GeheZu \"Neu\"\n"
                                      "End Sub\n"));
    dir.Write("o.ngs", ScriptText("22\tA=Grüße\n"
                                  "53\t|main.js||\n"
                                  "19\t[X]|[V]\n"
                                  "53\t|werte.vbs||\n"
                                  "19\tnie\n"
                                  "31\tE\n"
                                  "19\tHandler\n"
                                  "19\tim Handler\n"
                                  "45\n"
                                  "19\tNeu\n"
                                  "19\tneu gestartet [B] [C]\n"));
    NudgeProcess nudge(dir, "o.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    const std::vector<std::string> labels = nudge.Labels();
    // Aufruf ran the handler at once (no handler was running); GeheZu replaced the run: nothing
    // behind the call ran, the fresh run started at its label. Variables outlive the old run.
    const std::vector<std::string> expected = {"Handler", "im Handler", Cp1252("Grüße!|2.0.12"), "Neu",
                                               "neu gestartet Wahr 2,5"};
    EXPECT_EQ(labels, expected);
}

// GeheZu gives up the run that called the script code: not one more statement of it runs, and
// its pause never resumes it. A pause inside a macro function waits where it is, so the rest of
// the function runs before its caller goes on.
TEST(ScriptLanguagesE2E, GoToEndsTheOldRunAndAMacroPauseWaitsInPlace) {
    ScratchDir dir;
    dir.Write("makro.ngs", ScriptText("19\tWarte\n31\tP'1'\n19\tnach der Pause im Makro\n45\n"));
    dir.Write("g.ngs", ScriptText("53\t||GeheZu \"Neu\"|V\n"
                                  "19\talt\n"
                                  "31\tP'3'\n"
                                  "19\talt nach der Pause\n"
                                  "31\tE\n"
                                  "19\tNeu\n"
                                  "53\tWarte|makro.ngs||\n"
                                  "19\tnach dem Makro\n"));
    NudgeProcess nudge(dir, "g.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"Neu", "Warte", "nach der Pause im Makro", "nach dem Makro"}));
}

// Without VBScript. An environment variable set here does not reach the Unix environment of a
// Wine child, so the engine is switched off for a copy of the runtime under a name of its own,
// through Wine's per-program DLL settings (an empty value disables the DLL).
TEST(ScriptLanguagesE2E, NoEngine) {
    ScratchDir dir;
    dir.Write("n.ngs", ScriptText("53\t||MsgBox 1|V\n19\tweiter\n"));
    const std::string name = "ohnevbs" + std::to_string(::GetCurrentProcessId()) + ".exe";
    const std::string runtime = dir / name;
    ASSERT_TRUE(::CopyFileW(win32::Widen(NudgeExe()).c_str(), win32::Widen(runtime).c_str(), FALSE));
    const std::wstring key = L"Software\\Wine\\AppDefaults\\" + win32::Widen(name) + L"\\DllOverrides";
    HKEY overrides = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides,
                                nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(overrides, L"vbscript", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
    ::RegCloseKey(overrides);
    struct KeyRemoval {
        std::wstring key;
        ~KeyRemoval() {
            ::RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
            ::RegDeleteKeyW(HKEY_CURRENT_USER, key.substr(0, key.rfind(L'\\')).c_str());
        }
    } removal{key};
    NudgeProcess nudge(dir, "n.ngs", runtime);
    HWND box = robot::WaitForWindow("Fehler", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind("Die gew\xFCnscht Skriptsprache steht nicht zur Verf\xFCgung!", 0), 0u)
        << texts.back();
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"weiter"}));
}

} // namespace
} // namespace nudge::e2e
