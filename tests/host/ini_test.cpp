/*
 * Checks the INI commands: IniFileName's rule for a default name and extension, then script
 * command 27, which reads a value into a variable, and command 28, which writes or deletes. Each
 * statement runs through ScriptTest's Run, and the fake profile store records every read and write
 * as a Call of file, section, key and value, which the tests compare. The fake's stored entries
 * are keyed by upper-case file, section and key joined with "|".
 */
#include <gtest/gtest.h>

#include "settings/ini_files.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
using Call = FakeProfiles::Call;

TEST(IniFileName, DefaultAndExtension) {
    // An empty name falls back to nudgeEXE.INI; a name with no dot gains ".INI" in upper case, and
    // a name with a dot is kept as written.
    EXPECT_EQ(IniFileName(""), "nudgeEXE.INI");
    EXPECT_EQ(IniFileName("setup"), "setup.INI");
    EXPECT_EQ(IniFileName("setup.ini"), "setup.ini");
    EXPECT_EQ(IniFileName("C:\\Prog.1\\setup"), "C:\\Prog.1\\setup");  // a "." in a directory counts
    EXPECT_EQ(IniFileName("C:\\Prog\\setup"), "C:\\Prog\\setup.INI");
}

class IniTest : public ScriptTest {};

// The fields after "=" are file, section, key and default; an empty file becomes nudgeEXE.INI and
// an empty section Einstellungen. Each record holds the default passed in, not the stored entry,
// so reads[1].value is "" although SETUP.INI holds Ziel.
TEST_F(IniTest, ReadingFieldsAndDefaults) {
    host.profiles.entries["SETUP.INI|PFADE|ZIEL"] = "C:\\Ziel";
    Run({"27\tX=||Sprache|Deutsch",
         "27\tX=setup|Pfade|Ziel|",
         "27\tX=setup|Pfade|Ziel",
         "27\tX=a.ini|S|K|x|y",
         "27\tX=a.ini|S|K|" + std::string(400, 'd'),
         "27\tX"});
    const std::vector<Call>& reads = host.profiles.reads;
    ASSERT_EQ(reads.size(), 6u);
    EXPECT_EQ(reads[0].file, "nudgeEXE.INI");
    EXPECT_EQ(reads[0].section, "Einstellungen");
    EXPECT_EQ(reads[0].key, "Sprache");
    EXPECT_EQ(reads[0].value, "Deutsch");
    EXPECT_EQ(reads[1].file, "setup.INI");
    EXPECT_EQ(reads[1].section, "Pfade");
    EXPECT_EQ(reads[1].key, "Ziel");
    EXPECT_EQ(reads[1].value, "");
    // With three fields the key is empty and the third is the default.
    EXPECT_EQ(reads[2].file, "setup.INI");
    EXPECT_EQ(reads[2].section, "Pfade");
    EXPECT_EQ(reads[2].key, "");
    EXPECT_EQ(reads[2].value, "Ziel");
    // Everything after the third "|" is the default, further "|" included.
    EXPECT_EQ(reads[3].value, "x|y");
    // A statement with no "=" still reads, with the default file and section and an empty key.
    EXPECT_EQ(reads[5].file, "nudgeEXE.INI");
    EXPECT_EQ(reads[5].section, "Einstellungen");
    EXPECT_EQ(reads[5].key, "");
}

TEST_F(IniTest, ReadValueGoesIntoTheVariable) {
    host.profiles.entries["SETUP.INI|PFADE|ZIEL"] = "C:\\Ziel";
    host.profiles.entries["NUDGEEXE.INI|EINSTELLUNGEN|LANG"] = std::string(300, 'L');
    Run({"27\ta=setup|Pfade|Ziel|",
         "27\tb=setup|Pfade|fehlt|Vorgabe",
         "27\tc=||lang|",
         "40\t[a] [b]"});
    EXPECT_EQ(Printed()[0], "C:\\Ziel Vorgabe");
    // The 300 stored "L"s reach the variable as 299 characters, and the variable is found as "C".
    EXPECT_EQ(rt.variables.Find("C")->size(), 299u);
}

TEST_F(IniTest, WritingAndDeleting) {
    Run({"28\tsetup.ini|Pfade|Ziel|C:\\Ziel",
         "28\tsetup.ini|Pfade|||A",
         "28\tsetup.ini|Pfade|Ziel||E",
         "28\tsetup.ini|S|K|a|b",
         "28\tsetup.ini|S|K|wert|a",
         "28\tsetup.ini|S|K|wert|e",
         "28\tsetup.ini|S|K|wert|AE",
         "28\t|||wert",
         "28\tsetup|S|K|a]b=c\r\n[Fremd]\r\nx=y"});
    // Option A passes no key and option E no value, both shown here as std::nullopt; an empty file
    // and section fall back as they do for reads.
    const std::vector<Call> expected = {
        {"setup.ini", "Pfade", "Ziel", "C:\\Ziel"},
        {"setup.ini", "Pfade", std::nullopt, ""},
        {"setup.ini", "Pfade", "Ziel", std::nullopt},
        {"setup.ini", "S", "K", "a"},      // a value cannot hold "|": the rest are options
        {"setup.ini", "S", "K", "wert"},   // lower-case letters write
        {"setup.ini", "S", "K", "wert"},
        {"setup.ini", "S", std::nullopt, "wert"},  // A is tested first
        {"nudgeEXE.INI", "Einstellungen", "", "wert"},
        {"setup.INI", "S", "K", "a]b=c"},  // stored up to its first line break
    };
    const std::vector<Call>& writes = host.profiles.writes;
    ASSERT_EQ(writes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes[i].file, expected[i].file);
        EXPECT_EQ(writes[i].section, expected[i].section);
        EXPECT_EQ(writes[i].key, expected[i].key);
        EXPECT_EQ(writes[i].value, expected[i].value);
    }
}

// A line break in the section or key stops the statement before any write, even a deletion with
// option E.
TEST_F(IniTest, SectionOrKeyWithALineBreakWritesNothing) {
    Run({"28\tsetup.ini|S\r\n[Fremd]|K|x", "28\tsetup.ini|S|K\nx|y", "28\tsetup.ini|S\r|K||E"});
    EXPECT_TRUE(host.profiles.writes.empty());
}

} // namespace
} // namespace nudge::test
