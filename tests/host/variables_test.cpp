#include <gtest/gtest.h>

#include "core/text.h"
#include "core/variable_table.h"
#include "fake_host.h"
#include "start/interpreter.h"
#include "vars/expand_text.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

// A system name for the tests: "ECHO arg" gives the argument as written, "ECHO" alone fails
// and gives its own name, as failing system names do.
class EchoName final : public NameProvider {
public:
    explicit EchoName(std::string name, std::string tag = {}) : name_(std::move(name)), tag_(std::move(tag)) {}
    std::optional<std::string> Lookup(Runtime&, const NameQuery& q) override {
        if (q.name != name_) return std::nullopt;
        if (q.writtenArgument.empty()) return std::string(q.name);
        return tag_ + std::string(q.writtenArgument);
    }

private:
    std::string name_;
    std::string tag_;
};


class VariablesTest : public ::testing::Test {
protected:
    FakeHost host;
    Interpreter rt{host};

    void SetUp() override {
        rt.locale = Locale::German();
        SetVariable(rt, "Summe", "12");
        SetVariable(rt, "i", "2");
        SetVariable(rt, "Name2", "Otto");
        SetVariable(rt, "X$", "[Summe]");
        SetVariable(rt, "Y", "[Summe]");
        SetVariable(rt, "Wert", "7");
        SetVariable(rt, "Mark", "a^Mb");
        SetVariable(rt, "Zu", "5]");
    }

    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
};

TEST_F(VariablesTest, References) {
    host.environment["TEMP"] = "C:\\TEMP";
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"Ergebnis: [Summe] Euro", "Ergebnis: 12 Euro"},
        {"[summe]", "12"},
        {"[SUMME   ]", "12"},       // trailing spaces of the reference do not count
        {"[ Summe]", ""},           // a leading space does: no variable has that name
        {"[gibtsnicht]", ""},
        {"[]", ""},
        {"[Name[i]]", "Otto"},      // innermost first, then the rebuilt name
        {"[X$]", "[Summe]"},        // "$": inserted verbatim
        {"[Y]", "12"},              // otherwise the inserted value is scanned again
        {"[X$] [Summe]", "[Summe] 12"},
        {"Preis 5] und [Summe]", "Preis 5] und [Summe]"},  // a "]" without "[" ends it all
        {"[Summe", "[Summe"},
        {"a [b [Summe] c", "a [b 12 c"},
        {"Zeile1^MZeile2^Tx^Ey", "Zeile1\r\nZeile2\tx\x1By"},
        {"^m^t", "^m^t"},
        {"[Mark]", "a^Mb"},         // marks inside values stay
        {"[%TEMP%]\\x", "C:\\TEMP\\x"},
        {"[%temp%]", "C:\\TEMP"},
        {"[%GIBTSNICHT%]", ""},
        {"[%]", "%"},
        {"[Zu][Summe]", "5][Summe]"},  // the inserted "]" has no "[" before it: the expansion ends
        {"[Wert\xA7]", "7"},        // an empty format changes nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.text), c.want) << c.text;
    }
}

TEST_F(VariablesTest, Formats) {
    EXPECT_EQ(Expand("[Wert\xA7" "000]"), "007");
    EXPECT_EQ(Expand("[Wert\xA7" "0.00]"), "7,00");
    EXPECT_EQ(Expand("[Name2\xA7>]"), "OTTO");
}

TEST_F(VariablesTest, SystemNamesComeBeforeVariablesInRankOrder) {
    rt.names.Add(NameRank::SystemNames, std::make_unique<EchoName>("ECHO", "system:"));
    rt.names.Add(NameRank::Groups, std::make_unique<EchoName>("ECHO", "gruppe:"));
    SetVariable(rt, "ECHO", "variable");
    SetVariable(rt, "ECHO Hallo", "variable mit Argument");
    EXPECT_EQ(Expand("[echo  Hallo Welt  ]"), "gruppe:Hallo Welt");  // the argument keeps its case
    EXPECT_EQ(Expand("[Echo]"), "ECHO");                              // a failing name gives itself
    EXPECT_EQ(Expand("[sonst Hallo]"), "");
    SetVariable(rt, "sonst Hallo", "ganzer Name");
    EXPECT_EQ(Expand("[SONST hallo]"), "ganzer Name");  // for variables the argument is part of the name
}

TEST_F(VariablesTest, SelfReferenceEndsWithinBounds) {
    SetVariable(rt, "Z", "[Z]");
    SetVariable(rt, "Doppel", "[Doppel][Doppel]");
    SetVariable(rt, "A", "x[B]");
    SetVariable(rt, "B", "y[A]");
    SetVariable(rt, "Gross", "[Gross]" + std::string(1 << 20, 'g'));
    for (const std::string text : {"[Z]", "[Doppel]", "[A]", "[Gross]"}) {
        // Each reference a value brings costs one step of a bounded budget; each step inserts
        // one value, so the text ends within a bounded size.
        const std::string out = Expand(text);
        EXPECT_LE(out.size(), kMaxRescannedCharacters + (1 << 20) + 16) << text;
        EXPECT_NE(out.find(']'), std::string::npos) << text;  // what is left stays unexpanded
    }
    EXPECT_EQ(Expand("[Z]"), "[Z]");
    EXPECT_EQ(Expand(std::string(3000, '[') + "Summe]"), std::string(2999, '[') + "12");
}

TEST_F(VariablesTest, LongTextsExpandCompletely) {
    // References written in the text are not bounded by their number or the text's length.
    std::string many;
    for (int k = 0; k < 100000; ++k) many += "[i]";
    EXPECT_EQ(Expand(many), std::string(100000, '2'));
    const std::string filler(200000, 'f');
    EXPECT_EQ(Expand(filler + "[Summe]" + filler + "[Name[i]]"), filler + "12" + filler + "Otto");
    // A long value with references in it is scanned again as a whole.
    SetVariable(rt, "Vorlage", filler + "[Summe]");
    EXPECT_EQ(Expand("[Vorlage]"), filler + "12");
}

TEST_F(VariablesTest, ExpansionBeyondTheLongestValueFails) {
    rt.maxValueLength = 1000;
    SetVariable(rt, "Lang", std::string(600, 'l'));
    EXPECT_EQ(Expand("[Lang]"), std::string(600, 'l'));
    std::string text = "[Lang][Lang]";
    try {
        ExpandText(rt, text);
        ADD_FAILURE() << "no failure";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.what, kOutOfMemoryText);
    }
    EXPECT_LE(text.size(), rt.maxValueLength);
    EXPECT_THROW(SetVariable(rt, "Lang", std::string(1001, 'l')), ScriptError);
    EXPECT_EQ(GetVariable(rt, "Lang"), std::string(600, 'l'));  // a failed store keeps the value
}

TEST_F(VariablesTest, SetAndGetVariable) {
    SetVariable(rt, " z\xE4hler ", "5");
    EXPECT_EQ(GetVariable(rt, "Z\xE4hler"), "5");
    EXPECT_EQ(GetVariable(rt, "Z\xC4HLER"), "5");
    EXPECT_EQ(GetVariable(rt, " z\xE4hler "), "");  // reading does not trim
    SetVariable(rt, "Stra\xDF" "e", "x");
    EXPECT_EQ(rt.variables.Rows().back().name, "STRA\xDF" "E");  // "ß" has no upper case

    // Rows keep their order: the empty first row, then as added; an update stays in place.
    SetVariable(rt, "summe", 2.5);
    const auto& rows = rt.variables.Rows();
    EXPECT_EQ(rows[0].name, "");
    EXPECT_EQ(rows[1].name, "SUMME");
    EXPECT_EQ(rows[1].value, "2,5");
    EXPECT_EQ(GetVariable(rt, ""), "");

    rt.variables.Assign({{"", ""}, {"NEU", "1"}});
    EXPECT_EQ(GetVariable(rt, "summe"), "");
    EXPECT_EQ(GetVariable(rt, "neu"), "1");
}

TEST_F(VariablesTest, AddToVariable) {
    SetVariable(rt, "z", "2,5");
    EXPECT_FLOAT_EQ(AddToVariable(rt, "Z", 1), 3.5f);
    EXPECT_EQ(GetVariable(rt, "z"), "3,5");
    EXPECT_FLOAT_EQ(AddToVariable(rt, "fehlt", 1), 0.0f);
    EXPECT_EQ(rt.variables.Find("FEHLT"), nullptr);
    SetVariable(rt, "t", "Text");
    EXPECT_THROW(AddToVariable(rt, "t", 1), ScriptError);
    EXPECT_EQ(GetVariable(rt, "t"), "Text");
    rt.locale = Locale::English();
    SetVariable(rt, "e", "1,000.5");
    EXPECT_FLOAT_EQ(AddToVariable(rt, "e", 0.5f), 1001.0f);
    EXPECT_EQ(GetVariable(rt, "e"), "1001");
}

} // namespace
} // namespace nudge::test
