// nudge.exe under Wine: commands 27 and 28 through the platform's profile functions, checked in
// the files they write.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

TEST(IniE2E, WritingReadingAndDeleting) {
    ScratchDir dir;
    // The scratch directory's name holds a ".", so no ".INI" is appended: the file is "setup".
    const std::string ini = dir / "setup";
    const std::string longValue(300, 'w');
    dir.Write("ini.ngs", ScriptText("28\t" + ini + "|Pfade|Ziel|C:\\Programme\\Z\xC3\xA4hler\n"
                                    "28\t" + ini + "|Pfade|Quelle|A:\\\n"
                                    "28\t" + ini + "|Pfade|Lang|" + longValue + "\n"
                                    "28\t" + ini + "|Andere|Bleibt|ja\n"
                                    "27\ta=" + ini + "|Pfade|Ziel|\n"
                                    "27\tb=" + ini + "|Pfade|fehlt|x|y\n"
                                    "27\tc=" + ini + "|Pfade|Ziel\n"
                                    "27\td=" + ini + "|Pfade|Lang|\n"
                                    "40\t[a]/[b]/[c]\n"
                                    "40\t[d]\n"
                                    "28\t" + ini + "|Pfade|Quelle||E\n"
                                    "28\t" + ini + "|Pfade|Ziel||e\n"
                                    "27\ta=" + ini + "|Pfade|Quelle|weg\n"
                                    "27\tb=" + ini + "|Pfade|Ziel|weg\n"
                                    "40\t[a]/[b]\n"
                                    "28\t" + ini + "|Pfade|||A\n"
                                    "27\ta=" + ini + "|Pfade|Ziel|weg\n"
                                    "27\tb=" + ini + "|Andere|Bleibt|weg\n"
                                    "40\t[a]/[b]\n"));
    NudgeProcess nudge(dir, "ini.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40),
              (std::vector<std::string>{Cp1252("C:\\Programme\\Z\xC3\xA4hler/x|y/Ziel"), std::string(299, 'w'),
                                        "weg/", "weg/ja"}));
    // Written in the machine's ANSI code page; the deleted section is gone from the file.
    const std::string file = ReadWholeFile(ini);
    EXPECT_EQ(file.find("[Pfade]"), std::string::npos) << file;
    EXPECT_NE(file.find("[Andere]"), std::string::npos) << file;
    EXPECT_NE(file.find("Bleibt=ja"), std::string::npos) << file;
}

// A value with "]", "=" and line breaks stays one entry: nothing but the named key is written.
TEST(IniE2E, ValueWithBracketsEqualsAndLineBreaks) {
    ScratchDir dir;
    const std::string ini = dir / "werte.ini";
    dir.Write("wert.ngs", ScriptText("28\t" + ini + "|S|K|a]b=c\xC2\xB6[Fremd]\xC2\xB6x=y\n"
                                     "28\t" + ini + "|S\xC2\xB6[Fremd]|K|z\n"
                                     "27\ta=" + ini + "|S|K|\n"
                                     "27\tb=" + ini + "|Fremd|x|keiner\n"
                                     "40\t[b]/[a]\n"));
    NudgeProcess nudge(dir, "wert.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), std::vector<std::string>{"keiner/a]b=c"});
    const std::string file = ReadWholeFile(ini);
    EXPECT_EQ(file.find("Fremd"), std::string::npos) << file;
    EXPECT_NE(file.find("K=a]b=c"), std::string::npos) << file;
}

// A script that names no file uses "nudgeEXE.INI" in the Windows directory, section
// "Einstellungen".
TEST(IniE2E, DefaultFileInTheWindowsDirectory) {
    win32::Win32Files files;
    const std::string defaultFile = files.WindowsDir() + "\\nudgeEXE.INI";
    files.Remove(defaultFile);
    ScratchDir dir;
    dir.Write("std.ngs", ScriptText("27\ta=||Sprache|Deutsch\n"
                                    "28\t||Sprache|Englisch\n"
                                    "27\tb=||Sprache|Deutsch\n"
                                    "40\t[a]/[b]\n"));
    NudgeProcess nudge(dir, "std.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), std::vector<std::string>{"Deutsch/Englisch"});
    const std::string file = ReadWholeFile(defaultFile);
    files.Remove(defaultFile);
    EXPECT_NE(file.find("[Einstellungen]"), std::string::npos) << file;
    EXPECT_NE(file.find("Sprache=Englisch"), std::string::npos) << file;
}

} // namespace
} // namespace nudge::e2e
