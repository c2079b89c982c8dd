// The script's OLE object against the fake automation: creating, replacing and releasing it,
// its members written and read, and its release at program end.
#include <gtest/gtest.h>

#include "core/end_program.h"
#include "script_runner.h"
#include "vars/expand_text.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

class OleObjectTest : public ScriptTest {
protected:
    FakeAutomation& ole() { return host.automation; }
    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
    // Writes the variable as command 22 does; true when the write failed. (A script run by
    // Run ends after its last statement, and program end lets the object go.)
    bool Fails(const std::string& name, const std::string& value) {
        try {
            SetVariable(rt, name, value);
        } catch (const ScriptError&) {
            return true;
        }
        return false;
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
        std::string name;
        std::string value;
        bool fails;
        std::optional<std::string> object;  // held afterwards
    };
    const Step steps[] = {
        {"OLEOBJEKT", "Excel.Application", false, "Excel.Application"},
        {"oleobjekt", "Word.Application", false, "Word.Application"},
        // A class that cannot be created: the assignment fails and the object stays.
        {"OLEOBJEKT", "Gibt.EsNicht", true, "Word.Application"},
        {"OLEOBJEKT", "", false, std::nullopt},
        {"OLEOBJEKT", "", false, std::nullopt},  // nothing left to release
        {"OLEOBJEKT", "Gibt.EsNicht", true, std::nullopt},
        {"OLEOBJEKT ALT", "Excel.Application", false, "Excel.Application"},  // the first word decides
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name + "=" + step.value);
        EXPECT_EQ(Fails(step.name, step.value), step.fails);
        EXPECT_EQ(ole().object, step.object);
    }
    EXPECT_EQ(ole().created, 3);
    ExpectNoOleVariables();
}

TEST_F(OleObjectTest, AFailedCreationKeepsTheEarlierObjectWithItsState) {
    ole().creatable = {{"Rechner", 1}};
    ASSERT_FALSE(Fails("OLEOBJEKT", "Rechner") || Fails("OLEOBJEKT.Caption", "Summe"));
    EXPECT_TRUE(Fails("OLEOBJEKT", "Gibt.EsNicht"));
    EXPECT_EQ(ole().created, 1);
    EXPECT_EQ(Expand("[OLEOBJEKT.CAPTION]"), "Summe");
}

TEST_F(OleObjectTest, MembersWrittenAndRead) {
    ole().creatable = {{"Rechner", 1}};
    ole().methods = {{"EVAL", "="}};
    ole().readOnly = {{"VERSION", 1}};
    ASSERT_FALSE(Fails("OLEOBJEKT", "Rechner") || Fails("OLEOBJEKT.Caption", "Hallo Welt") ||
                 Fails("oleobjekt.farbe", "Gr\xFCn"));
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
    for (const char* refused : {"OLEOBJEKT.VERSION", "OLEOBJEKT."}) EXPECT_TRUE(Fails(refused, "2")) << refused;
    EXPECT_EQ(ole().properties.count("VERSION"), 0u);
    ExpectNoOleVariables();
}

TEST_F(OleObjectTest, WithoutAnObjectMembersGiveTheirNames) {
    ole().methods = {{"EVAL", "="}};
    EXPECT_EQ(Expand("[OLEOBJEKT.EVAL 1+2]|[OLEOBJEKT.NAME]"), "OLEOBJEKT.EVAL|OLEOBJEKT.NAME");
    EXPECT_TRUE(Fails("OLEOBJEKT.NAME", "x"));
    ExpectNoOleVariables();
}

TEST_F(OleObjectTest, ProgramEndReleasesTheObject) {
    ole().creatable = {{"Rechner", 1}};
    // A script that runs past its last statement ends the program.
    EXPECT_TRUE(Run({"22\tOLEOBJEKT=Rechner", "22\tOLEOBJEKT.Caption=Hallo", "40\t[OLEOBJEKT.CAPTION]"}));
    EXPECT_EQ(Printed(), std::vector<std::string>{"Hallo"});
    EXPECT_FALSE(ole().object);

    ASSERT_FALSE(Fails("OLEOBJEKT", "Rechner"));
    ASSERT_TRUE(ole().object);
    EXPECT_THROW(EndProgram(rt, 0), ProgramEnded);
    EXPECT_FALSE(ole().object);
}

} // namespace
} // namespace nudge::test
