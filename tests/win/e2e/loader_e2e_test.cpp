// nudge.exe under Wine: finding, loading and refusing scripts, as a user meets it.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"
#include "start/scramble.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

// The four bytes of `n` low byte first; 3 gives 03 00 00 00, 130001 (0x1FBD1) gives D1 FB 01 00.
std::string LengthBytes(uint32_t n) {
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 24 & 0xFF)};
}

// Waits for a message box with `caption`, checks its text and presses OK; the process then ends.
void ExpectMessageAndConfirm(NudgeProcess& nudge, const std::string& caption, const std::string& text) {
    HWND box = robot::WaitForWindow(caption, kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr) << "no message box \"" << caption << "\"";
    // Only the last static text is compared; an empty `text` skips that check, but the box must
    // still show some text.
    const std::vector<std::string> texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    if (!text.empty()) {
        EXPECT_EQ(texts.back(), text);
    }
    EXPECT_TRUE(robot::PressButton(box, "OK"));
    // Pressing OK lets the process end; waiting here makes ExitCode and Trace valid for the
    // caller.
    ASSERT_TRUE(nudge.Wait(kTimeout));
}

TEST(LoaderE2E, MissingScriptIsReported) {
    ScratchDir dir;
    NudgeProcess nudge(dir, "fehlt");
    // The name is given without extension; the message names it with ".NGS" appended.
    ExpectMessageAndConfirm(nudge, "Ladefehler", "Skript\r\nfehlt.NGS\r\nnicht gefunden!");
    EXPECT_EQ(nudge.ExitCode(), 1u);
}

TEST(LoaderE2E, NoScriptNamed) {
    ScratchDir dir;
    NudgeProcess nudge(dir, "");
    ExpectMessageAndConfirm(nudge, "nudge.exe-Laufzeitumgebung", "Aufruf nur mit Angabe eines NGS-Skripts!");
}

TEST(LoaderE2E, UnreadableScriptShowsTheSystemsReason) {
    ScratchDir dir;
    // Share mode 0 keeps nudge.exe from opening the file while `lock` lives, to the end of the
    // test; the reason text comes from the system, so its wording is not checked.
    dir.Write("gesperrt.ngs", ScriptText("3\tx\n"));
    // Another program holds the file open without sharing it.
    win32::UniqueFile lock(::CreateFileW(win32::Widen(dir / "gesperrt.ngs").c_str(), GENERIC_READ | GENERIC_WRITE,
                                         0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    NudgeProcess nudge(dir, "gesperrt.ngs");
    ExpectMessageAndConfirm(nudge, "Fehler beim Laden!", "");
    EXPECT_TRUE(nudge.Trace().empty());
}

TEST(LoaderE2E, ScriptsWithoutStatementsEndQuietly) {
    // An empty file, a file of header lines only, and a header naming an embedded file whose
    // length field and contents follow the blank line.
    const std::pair<const char*, std::string> cases[] = {
        {"leer", ""},
        {"nur Kopfzeilen", ScriptText("^Titel\n#pw\n$p\n")},
        {"Kopf mit eingebetteter Datei", ScriptText(":a.txt\n^T\n\n") + LengthBytes(3) + "abc"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ScratchDir dir;
        dir.Write("s.ngs", bytes);
        NudgeProcess nudge(dir, "s.ngs");
        ASSERT_TRUE(nudge.Wait(kTimeout));
        // Exit code 1 when there was nothing to run.
        EXPECT_EQ(nudge.ExitCode(), 1u);
        EXPECT_TRUE(nudge.Trace().empty());
        EXPECT_TRUE(dir.List("tmp").empty());  // nothing extracted stays behind
    }
}

TEST(LoaderE2E, EmbeddedFilesAreGoneAfterTheProgramEnds) {
    ScratchDir dir;
    // More than 130000 bytes, and the script name holds a space, so it is quoted on the command
    // line.
    const std::string big(130001, 'b');
    dir.Write("mit dateien.ngs", ScriptText(":Klang.WAV\n:daten.bin\n19\tHallo\n\n") + LengthBytes(5) + "RIFF!" +
                                     LengthBytes(static_cast<uint32_t>(big.size())) + big);
    NudgeProcess nudge(dir, "\"mit dateien.ngs\"");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(nudge.Trace().size(), 1u);
    EXPECT_TRUE(dir.List("tmp").empty());
}

TEST(LoaderE2E, BadFilesNeverCrashTheRuntime) {
    std::string garbage;
    // Fixed pseudo-random bytes: the top eight bits of i times a constant, wrapping in unsigned
    // arithmetic, so every run tests the same input.
    for (int i = 0; i < 200000; ++i) garbage += static_cast<char>((i * 2654435761u) >> 24);
    std::string many;
    for (int i = 0; i < 40000; ++i) many += "19\tMarke" + std::to_string(i) + "\r\n";
    // The last two cases announce 1000000 bytes with only four present, and cut a length field
    // after its first byte.
    const std::pair<const char*, std::string> cases[] = {
        {"Binaermuell", garbage},
        {"40000 Anweisungen", many},
        {"Zeile mit 100000 Zeichen", "19\t" + std::string(100000, 'z') + "\r\n19\tEnde\r\n"},
        {"Eingebettete Datei abgeschnitten", ScriptText(":a.txt\n:b.txt\n19\tx\n\n") + LengthBytes(1000000) + "kurz"},
        {"Laengenfeld abgeschnitten", ScriptText(":a.txt\n19\tx\n\n") + "\x01"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ScratchDir dir;
        dir.Write("s.ngs", bytes);
        NudgeProcess nudge(dir, "s.ngs");
        ASSERT_TRUE(nudge.Wait(60000));
        EXPECT_LE(nudge.ExitCode(), 1u);  // 0 after running, 1 when nothing was there to run
        EXPECT_TRUE(dir.List("tmp").empty());
        // A timeout of 0 checks once, now the process has ended, that no load error box was shown.
        EXPECT_EQ(robot::WaitForWindow("Ladefehler", 0, nudge.Id()), nullptr);
    }
}

TEST(LoaderE2E, FortyThousandStatementsRunUpToTheLimit) {
    ScratchDir dir;
    std::string many;
    for (int i = 0; i < 40000; ++i) many += "19\tMarke" + std::to_string(i) + "\r\n";
    dir.Write("viel.ngs", many);
    NudgeProcess nudge(dir, "viel.ngs");
    ASSERT_TRUE(nudge.Wait(60000));
    const auto trace = nudge.Trace();
    // Traced numbers run from 0 to 32000, so exactly 32001 of the 40000 statements run.
    ASSERT_EQ(trace.size(), 32001u);
    EXPECT_EQ(trace.back().number, 32000);
    EXPECT_EQ(trace.back().text, "Marke32000");
}

TEST(LoaderE2E, ScrambledScriptRunsLikeThePlainOne) {
    ScratchDir dir;
    const std::string lines[] = {"^Geheim", "19\tGrüße¶aus dem Skript|F", "-- 6\tweg", "19\tEnde"};
    std::string bytes;
    // Lines are scrambled with markers '@' and '\xB3' in turn, so both kinds are read in one
    // script.
    char marker = '@';
    for (const std::string& line : lines) {
        bytes += ScrambleLine(Cp1252(line), marker) + "\r\n";
        marker = marker == '@' ? '\xB3' : '@';
    }
    dir.Write("geheim.ngs", bytes);
    NudgeProcess nudge(dir, "geheim");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const auto trace = nudge.Trace();
    // The "-- 6" line leaves nothing in the trace; only the two label statements do.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].code, 19);
    // The pilcrow in the label text comes out of the trace as a line break, "\r\n".
    EXPECT_EQ(trace[0].text, Cp1252("Grüße\r\naus dem Skript|F"));
    EXPECT_EQ(trace[1].text, "Ende");
}

} // namespace
} // namespace nudge::e2e
