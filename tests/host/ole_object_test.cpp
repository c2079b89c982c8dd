// The script's OLE object against the fake automation: creating, replacing and releasing it,
// its members written and read, and its release at program end.
#include <gtest/gtest.h>

#include "core/end_program.h"
#include "script_runner.h"
#include "vars/expand_text.h"

namespace nudge::test {
namespace {

class OleObjectTest : public ScriptTest {
protected:
    FakeAutomation& ole() { return host.automation; }
    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
    // Runs one statement; true when it failed.
    bool Fails(const std::string& statement) {
        Run({statement});
        return rt.errorPending;
    }
    // Writes to these names act on the object and never make variables.
    void ExpectNoOleVariables() {
        for (const VariableRow& row : rt.variables.Rows()) {
            EXPECT_NE(row.name.rfind("OLEOBJEKT", 0), 0u) << row.name;
        }
    }
};

TEST_F(OleObjectTest, CreatingReplacingAndReleasing) {
    ole().creatable = {{"Excel.Application", 1}, {"Word.Application", 1}};
    struct Step {
        std::string statement;
        bool fails;
        std::optional<std::string> object;  // held afterwards
    };
    const Step steps[] = {
        {"22\tOLEOBJEKT=Excel.Application", false, "Excel.Application"},
        {"22\tOLEOBJEKT=Word.Application", false, "Word.Application"},
        // A class that cannot be created: the assignment fails and the object stays.
        {"22\tOLEOBJEKT=Gibt.EsNicht", true, "Word.Application"},
        {"22\tOLEOBJEKT=", false, std::nullopt},
        {"22\tOLEOBJEKT=", false, std::nullopt},  // nothing left to release
        {"22\tOLEOBJEKT=Gibt.EsNicht", true, std::nullopt},
        {"22\tOLEOBJEKT ALT=Excel.Application", false, "Excel.Application"},  // the first word decides
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.statement);
        EXPECT_EQ(Fails(step.statement), step.fails);
        EXPECT_EQ(ole().object, step.object);
    }
    EXPECT_EQ(ole().created, 3);
    ExpectNoOleVariables();
}

TEST_F(OleObjectTest, AFailedCreationKeepsTheEarlierObjectWithItsState) {
    ole().creatable = {{"Rechner", 1}};
    Run({"22\tOLEOBJEKT=Rechner", "22\tOLEOBJEKT.Caption=Summe", "22\tOLEOBJEKT=Gibt.EsNicht"});
    EXPECT_TRUE(rt.errorPending);
    EXPECT_EQ(ole().created, 1);
    EXPECT_EQ(Expand("[OLEOBJEKT.CAPTION]"), "Summe");
}

TEST_F(OleObjectTest, MembersWrittenAndRead) {
    ole().creatable = {{"Rechner", 1}};
    ole().methods = {{"EVAL", "="}};
    ole().readOnly = {{"VERSION", 1}};
    Run({"22\tOLEOBJEKT=Rechner", "22\tOLEOBJEKT.Caption=Hallo Welt", "22\toleobjekt.farbe=Gr\xFCn"});
    ASSERT_FALSE(rt.errorPending);
    EXPECT_EQ(ole().properties, (std::map<std::string, std::string>{{"CAPTION", "Hallo Welt"}, {"FARBE", "Gr\xFCn"}}));

    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"[OLEOBJEKT.CAPTION]", "Hallo Welt"},   // no method of that name: read as a property
        {"[oleobjekt.caption]", "Hallo Welt"},
        {"[OLEOBJEKT.EVAL 1+2]", "=1+2"},        // a method with one argument
        {"[OLEOBJEKT.EVAL  abc ]", "=ABC"},      // the argument trimmed, in upper case
        {"[OLEOBJEKT.EVAL]", "="},               // a method without arguments
        {"[OLEOBJEKT.FEHLT]", "OLEOBJEKT.FEHLT"},
        {"[OLEOBJEKT.CAPTION 1]", "OLEOBJEKT.CAPTION"},  // a property is no method
        {"[OLEOBJEKT.]", "OLEOBJEKT."},
        {"<[OLEOBJEKT.FARBE]>", "<Gr\xFCn>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
    EXPECT_EQ(ole().calls[2], "EVAL(1+2)");
    EXPECT_EQ(ole().calls[4], "EVAL");

    // Refused puts fail the assignment and store nothing.
    for (const char* refused : {"22\tOLEOBJEKT.VERSION=2", "22\tOLEOBJEKT.=x"}) {
        EXPECT_TRUE(Fails(refused)) << refused;
    }
    EXPECT_EQ(ole().properties.count("VERSION"), 0u);
    ExpectNoOleVariables();
}

TEST_F(OleObjectTest, WithoutAnObjectMembersGiveTheirNames) {
    ole().methods = {{"EVAL", "="}};
    EXPECT_EQ(Expand("[OLEOBJEKT.EVAL 1+2]|[OLEOBJEKT.NAME]"), "OLEOBJEKT.EVAL|OLEOBJEKT.NAME");
    EXPECT_TRUE(Fails("22\tOLEOBJEKT.NAME=x"));
    ExpectNoOleVariables();
}

TEST_F(OleObjectTest, ProgramEndReleasesTheObject) {
    ole().creatable = {{"Rechner", 1}};
    Run({"22\tOLEOBJEKT=Rechner"});
    ASSERT_TRUE(ole().object);
    EXPECT_THROW(EndProgram(rt, 0), ProgramEnded);
    EXPECT_FALSE(ole().object);
}

} // namespace
} // namespace nudge::test
