#include <gtest/gtest.h>

#include "core/runtime.h"
#include "fake_host.h"
#include "vars/expand_text.h"
#include "vars/number_text.h"
#include "vars/variable_table.h"

namespace nudge::test {
namespace {

class SystemNamesTest : public ::testing::Test {
protected:
    FakeHost host;
    Runtime rt{host};
    void SetUp() override { rt.locale = Locale::German(); }
    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
};

TEST_F(SystemNamesTest, TextAndNumberNames) {
    rt.header.parameters = "/a  b";
    rt.values.lastAnswer = 6;
    host.ticks = 0x1'0000'0005ull;
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"[HEX 255]", "FF"},       {"[HEX4 255]", "00FF"},  {"[HEX1 255]", "F"},   {"[HEX -1]", "FFFFFFFF"},
        {"[hex 3000000000]", "HEX"},                       // out of 32-bit range: the name
        {"[OCT 8]", "10"},         {"[OCT -1]", "37777777777"},
        {"[BIN4 5]", "0101"},      {"[BIN 5]", "0000000000000101"}, {"[BIN2 9999999999]", "00"},
        {"[LINKS 3,Hallo]", "Hal"}, {"[RECHTS 2,Hallo]", "lo"}, {"[MITTE 2,3,Hallo]", "all"},
        {"[LINKS Hallo]", ""},     {"[LINKS 3,a,b,c]", "a,b"}, {"[RECHTS 9,Hallo]", "Hallo"},
        {"[LINKS -1,Hallo]", "LINKS"}, {"[MITTE 0,2,Hallo]", "MITTE"}, {"[MITTE 9,2,Hallo]", ""},
        {"[ASCII 65]", "A"},       {"[ASCII 321]", "A"},
        {"[RECHNE 2*(3+4)]", "14"}, {"[RECHNE 1/4]", "0,25"}, {"[RECHNE \"abc=ABC]", "-1"},
        {"[CMDPARA 1]", "/a"},     {"[CMDPARA 2]", ""},     {"[CMDPARA 3]", "b"},  {"[CMDPARA 9]", "b"},
        {"[CMDPARA 0]", ""},       {"[CMDPARA -4]", "/a"},  {"[CMDLINE]", "/a  b"},
        {"[ANTWORT]", "6"},        {"[ANTWORTTEXT]", "Ja"}, {"[TICKS]", "5"},
        {"[PI]", "3,14159265358979"}, {"[GRADINRAD]", "0,017453292"},
        {"[IMEDITOR]", "0"},       {"[APPVERSION]", "2.0.12"},
        {"[POPUPMEN\xFC]", "0"},   {"[DDE]", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;

    rt.values.lastAnswer = 0;
    EXPECT_EQ(Expand("[ANTWORTTEXT]"), "ANTWORTTEXT");
}

TEST_F(SystemNamesTest, SystemNamesHideVariablesOfTheSameName) {
    SetVariable(rt, "PI", "Kuchen");
    EXPECT_EQ(Expand("[PI]"), "3,14159265358979");
    EXPECT_EQ(GetVariable(rt, "PI"), "Kuchen");
}

TEST_F(SystemNamesTest, DatesTimesAndDirectories) {
    host.now = DateSerial(2004, 3, 5) + TimeSerial(13, 30, 0);
    host.foregroundTitle = "Editor";
    rt.header.path = "C:\\SKRIPTE\\A.NGS";
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"[DATUM]", "5.3.2004"},   {"[DATUM\xA7" "dd.mm.yyyy]", "05.03.2004"},
        {"[ZEIT]", "13:30:00"},    {"[ZEIT\xA7hh:mm]", "13:30"},
        {"[LFDZEIT]", "48600"},    {"[PFAD]", "C:\\SKRIPTE\\"},
        {"[WINDIR]", "C:\\WINDOWS\\"}, {"[WINSYSDIR]", "C:\\WINDOWS\\SYSTEM32\\"},
        {"[AKTFENSTER]", "Editor"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
    rt.header.path.clear();
    EXPECT_EQ(Expand("[PFAD]"), "C:\\NUDGE\\");  // no script: the runtime's directory
}

TEST_F(SystemNamesTest, WindowThere) {
    host.windowTitles = {"Editor - Brief.txt"};
    EXPECT_EQ(Expand("[FENSTERDA *EDITOR*]"), "1");
    EXPECT_EQ(Expand("[FENSTERDA *RECHNER*]"), "0");
}

} // namespace
} // namespace nudge::test
