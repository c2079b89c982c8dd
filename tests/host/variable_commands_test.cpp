#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/command_table.h"
#include "core/execute.h"
#include "core/text.h"
#include "core/variable_table.h"
#include "fake_host.h"
#include "start/interpreter.h"
#include "vars/expand_text.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

class VariableCommandsTest : public ::testing::Test {
protected:
    FakeHost host;
    Interpreter rt{host};
    int16_t mode = run_mode::kHandler;
    ExecutionFrame frame{0, 0, mode, 0, 0, {}, 0};

    void SetUp() override { rt.locale = Locale::German(); }

    // Runs one statement's handler with the text the execution loop hands it: as written for
    // command 22, expanded and with "¶" as CR LF for the others.
    void Run(CommandCode code, const std::string& written) {
        std::string text = written;
        if (code != 22) {
            ExpandText(rt, text);
            text = ReplaceAll(text, std::string(1, kPilcrow), kCrLf);
        }
        CommandContext ctx{rt, frame, text, code};
        EXPECT_EQ(rt.commands.Find(code)(ctx), Flow::Next);
    }

    void Set(const char* name, const char* value) { SetVariable(rt, name, std::string(value)); }
    std::string Get(const char* name) { return GetVariable(rt, name); }
};

struct Case {
    const char* statement;
    const char* name;
    const char* expected;
};

// ---- Command 22 -------------------------------------------------------------------------------

TEST_F(VariableCommandsTest, SetVariableExpandsAndTransformsTheValue) {
    const Case cases[] = {
        {"Ziel=[Basis]system|B", "Ziel", "C:\\WINDOWS\\system\\"},
        {"Ziel$=[Basis]", "Ziel$", "[Basis]"},
        {"z=a\xB6[t]", "z", "a\r\nSag "},
        {"z$=a\xB6[t]", "z$", "a\xB6[t]"},
        {"s=abc|UL", "s", "ABC"},
        {"s=ABC|L", "s", "abc"},
        {"s=abc|u", "s", "abc"},  // option letters are case-sensitive
        {"s=\xE4\xDF|U", "s", "\xC4\xDF"},
        {"t=Hallo|A", "t", "Sag Hallo"},
        {"d=C:\\daten\\brief.txt|F", "d", "brief.txt"},
        {"d=C:\\daten\\brief.txt|P", "d", "C:\\daten\\"},
        {"d=C:\\daten\\brief.txt|FX", "d", "brief"},
        {"d=C:\\daten\\brief.tar.gz|X", "d", "C:\\daten\\brief.tar"},
        {"d=C:\\daten\\brief|PF", "d", ""},  // F cuts what P left
        {"d=C:brief.txt|P", "d", "C:"},
        {"d=C:brief.txt|F", "d", "brief.txt"},
        {"d=brief|P", "d", ""},
        {"d=brief|F", "d", "brief"},
        {"d=brief|X", "d", "brief"},
        {"d=|B", "d", "\\"},
        {"d=C:\\x\\|B", "d", "C:\\x\\"},
        {"d=C:\\x\\\\|R", "d", "C:\\x\\"},  // only one "\" goes
        {"d=C:\\x|RB", "d", "C:\\x"},       // B always before R
        {"s=  a b  |T", "s", "a b"},
        {"s=\x84|O", "s", "\xE4"},          // OEM 850 a-umlaut
        {"s=abc|[opt]", "s", "abc"},        // options are never substituted
        {"s=abc|X'U'", "s", "ABC"},         // HasOption also sees letters in quoted values
        {"Feld[i]=x", "Feld2", "x"},
        {"  Feld[i]  =x", "Feld2", "x"},
        {"q$=b|A", "q$", "[t]b"},           // the current value of a "$" name is read verbatim
        {"leer", "leer", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Set(c.name, "alt");
        Set("Basis", "C:\\WINDOWS\\");
        Set("t", "Sag ");
        Set("i", "2");
        Set("opt", "U");
        Set("q$", "[t]");
        Run(22, c.statement);
        EXPECT_EQ(Get(c.name), c.expected);
    }
}

TEST_F(VariableCommandsTest, SetVariableComputesWithOptionC) {
    const Case cases[] = {
        {"n=1+2|C", "n", "3"},
        {"n=[n]+1|C", "n", "5"},
        {"n=7/2|C", "n", "3,5"},  // stored as a number, written under the locale
        {"n=|C", "n", "0"},
        {"n= 1+2 |TC", "n", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Set("n", "4");
        Run(22, c.statement);
        EXPECT_EQ(Get(c.name), c.expected);
    }
}

// ---- Command 7 --------------------------------------------------------------------------------

TEST_F(VariableCommandsTest, StringFunctionCutsAtSeparatorsAndPositions) {
    const Case cases[] = {
        {"x=Hans Peter M\xFCller|L", "x", "Hans"},
        {"x=Hans Peter M\xFCller|R", "x", "Peter M\xFCller"},
        {"x=Hans Peter M\xFCller|HR", "x", "M\xFCller"},
        {"x=Hans Peter M\xFCller|HL", "x", "Hans Peter"},
        {"x=a b c|LR", "x", "b c"},  // R works on the text, not on L's result
        {"x=fooXbarxbaz|T'x'L", "x", "foo"},  // the separator is searched ignoring case
        {"x=fooXbarxbaz|T'x'HR", "x", "baz"},
        {"x=a::b::c|T'::'R", "x", "b::c"},
        {"x=a::b::c|T'::'HL", "x", "a::b"},
        {"x=abc|T';'L", "x", "abc"},  // not found: L gives the text, R nothing
        {"x=abc|T';'R", "x", ""},
        {"x=a b;c|T';'T''L", "x", "a"},  // an empty separator means a space
        {"x=abcdef|P'3'L", "x", "abc"},
        {"x=abcdef|P'3'R", "x", "cdef"},
        {"x=abcdef|P'1'R", "x", "abcdef"},
        {"x=abcdef|HP'2'L", "x", "abcd"},
        {"x=abcdef|HP'2'R", "x", "def"},
        {"x=abcdef|P'0'L", "x", ""},
        {"x=abcdef|P'-4'L", "x", ""},
        {"x=abcdef|P'99'L", "x", "abcdef"},
        {"x=abcdef|P'99'R", "x", ""},
        {"x=abcdef|P'40000'L", "x", "abcdef"},  // beyond 16 bits: clamped, then beyond the text
        {"x=abcdef|HP'-2'L", "x", "abcdef"},
        {"x=abcdef|HP'-2'R", "x", ""},
        {"x=abcdef|P'2,5'L", "x", "ab"},  // rounded half to even
        {"x=abcdef|P'3,5'L", "x", "abcd"},
        {"x=abcdef|P'2+1'L", "x", "abc"},
        // A separator set after P searches from the position, backwards in from-the-end mode.
        {"x=a b c d|P'3'T' 'L", "x", "a b"},
        {"x=a b c d|P'3'T' 'R", "x", "c d"},
        {"x=a b c d|HP'3'T' 'R", "x", "c d"},
        {"x=a b c d|HP'3'T' 'L", "x", "a b"},
        {"x=a b c d|P'9'T' 'L", "x", "a b c d"},
        // With P at 0, R has no start: the variable keeps its old value.
        {"x=abcdef|P'0'R", "x", "alt"},
        {"x=abcdef|HP'6'R", "x", "alt"},
        {"x=abcdef|P'-40000'R", "x", "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Set("x", "alt");
        Run(7, c.statement);
        EXPECT_EQ(Get(c.name), c.expected);
    }
}

TEST_F(VariableCommandsTest, StringFunctionFieldsSearchAndReplace) {
    const Case cases[] = {
        {"x=a;b;c|T';'UN'2'", "x", "b"},
        {"x=a;b;c|T';'UN'1'", "x", "a"},
        {"x=a;b;c|T';'UN'3'", "x", "c"},
        {"x=a;b;c|T';'UN'5'", "x", ""},
        {"x=a;;c|T';'UN'2'", "x", ""},
        {"x=a;;c|T';'UN'3'", "x", "c"},
        {"x=a;b;c|T';'N'2'", "x", "a;b;c"},   // N without U does nothing
        {"x=a;b;c|T';'UN''", "x", "a;b;c"},   // nor with an empty value
        {"x=a;b;c|HT';'UN'1'", "x", "a"},     // N always counts from the front
        {"x=aXbxc|T'x'UN'2'", "x", "c"},      // fields are cut at the exact case
        {"x=eins zwei drei|UN'2'", "x", "zwei"},
        {"x=eins zwei drei|UN'0'", "x", "eins"},
        {"x=a::b::c|T'::'UN'3'", "x", "c"},
        {"x=a b|P'1'UN'1'", "x", "a b"},       // P cleared the separator: one field
        {"x=a b|P'1'UN'2'", "x", ""},
        {"x=Hallo Welt|D'WELT'", "x", "7"},
        {"x=Hallo Welt|D'xyz'", "x", "0"},
        {"x=Hallo Welt|D'Welt'E'Leute'", "x", "Hallo Leute"},
        {"x=Hallo Welt|D'welt'E'Leute'", "x", "Hallo Welt"},  // E replaces at the exact case
        {"x=a.b.c|D'.'E''", "x", "abc"},
        {"x=Hallo Welt|E'Leute'", "x", "Hallo Welt"},         // E without D: the text
        {"x=Hallo Welt|D'Welt'L", "x", "7"},                  // D blocks L and R
        {"x=Hallo Welt|D'Welt'R", "x", "7"},
        {"x=Hallo|D''", "x", "1"},
        {"x=|D''", "x", "0"},
        {"x=  \"a b\"  |A", "x", "a b"},
        {"x=\"ab\" cd|LA", "x", "ab"},   // A works on L's result
        {"x=  \" a \"|A", "x", " a "},
        {"x=  roh  ", "x", "  roh  "},   // without options: the text, untrimmed
        {"x=abc|", "x", "abc"},
        {"x=abc|Q", "x", "abc"},         // unknown letters are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Set("x", "alt");
        Run(7, c.statement);
        EXPECT_EQ(Get(c.name), c.expected);
    }
}

// ---- Command 55 -------------------------------------------------------------------------------

TEST_F(VariableCommandsTest, SaveAndRestoreBringEveryVariableBack) {
    Set("a", "1");
    Set("b", "2");
    const std::vector<VariableRow> before = rt.variables.Rows();

    Run(55, "S");
    EXPECT_EQ(rt.variables.Rows().size(), 1u);
    EXPECT_EQ(Get("a"), "");
    Set("c", "3");

    Run(55, "W");
    ASSERT_EQ(rt.variables.Rows().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rt.variables.Rows()[i].name, before[i].name);
        EXPECT_EQ(rt.variables.Rows()[i].value, before[i].value);
    }
    EXPECT_EQ(Get("c"), "");
    EXPECT_TRUE(rt.savedVariables.empty());

    // The slot is empty now: restoring again changes nothing, and kept names are not written.
    Run(55, "WA'neu'");
    EXPECT_EQ(rt.variables.Rows().size(), before.size());
    EXPECT_EQ(rt.variables.Find("NEU"), nullptr);
}

TEST_F(VariableCommandsTest, KeptVariablesSurviveTheOperation) {
    Set("Z\xE4hler", "5");
    Set("a", "1");
    Set("b", "2");
    Run(55, "SA'z\xE4hler'");
    EXPECT_EQ(Get("Z\xC4HLER"), "5");
    EXPECT_EQ(Get("a"), "");
    EXPECT_EQ(rt.variables.Rows().size(), 2u);

    Set("Z\xE4hler", "6");
    Run(55, "W");
    EXPECT_EQ(Get("Z\xE4hler"), "5");  // the restored table holds the saved value
    EXPECT_EQ(Get("a"), "1");

    // Names are trimmed; an empty name ends the list.
    Run(55, "LA' a , b ,,Z\xE4hler'");
    EXPECT_EQ(Get("a"), "1");
    EXPECT_EQ(Get("b"), "2");
    EXPECT_EQ(Get("Z\xE4hler"), "");

    // A with nothing pending is ignored; the operation then runs without kept names.
    Run(55, "A'a'L");
    EXPECT_EQ(Get("a"), "");
    EXPECT_EQ(rt.variables.Rows().size(), 1u);
}

TEST_F(VariableCommandsTest, AtMost99NamesAreKept) {
    std::string list;
    for (int i = 1; i <= 100; ++i) {
        const std::string name = "v" + std::to_string(i);
        SetVariable(rt, name, std::to_string(i));
        list += (i > 1 ? "," : "") + name;
    }
    Run(55, "LA'" + list + "'");
    EXPECT_EQ(Get("v99"), "99");
    EXPECT_EQ(Get("v100"), "");
}

TEST_F(VariableCommandsTest, SaveReplacesTheSlotAndTheLastPendingOperationWins) {
    Set("a", "1");
    Run(55, "S");
    Set("a", "2");
    Run(55, "S");
    Run(55, "W");
    EXPECT_EQ(Get("a"), "2");

    Run(55, "SW");  // only the restore is pending at the end, and the slot is empty
    EXPECT_EQ(Get("a"), "2");
}

TEST_F(VariableCommandsTest, SwapExchangesTwoValues) {
    struct SwapCase {
        const char* statement;
        const char* a;
        const char* b;
    };
    const SwapCase cases[] = {
        {"TQ'a'Z'b'", "2", "1"},
        {"Z'b'Q'a'T", "2", "1"},
        {"Q'a'Z'b'", "1", "2"},   // without T nothing happens
        {"TQ'a'Z''", "1", "2"},   // nor without both names
        {"TQ'x'Q'a'Z'b'", "2", "1"},
        {"LA'a,b'TQ'a'Z'b'", "2", "1"},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.statement);
        Set("a", "1");
        Set("b", "2");
        Run(55, c.statement);
        EXPECT_EQ(Get("a"), c.a);
        EXPECT_EQ(Get("b"), c.b);
    }
    Set("a", "1");
    Run(55, "TQ'a'Z'neu'");
    EXPECT_EQ(Get("a"), "");
    EXPECT_EQ(Get("neu"), "1");
}

// The three commands through the execution loop: the table maps their codes, command 22 gets
// its text as written, the others expanded.
TEST_F(VariableCommandsTest, CommandsRunFromAScript) {
    const std::string pilcrow(1, kPilcrow);
    rt.statements = {
        {22, "i=2", 0},
        {22, "Feld[i]=eins zwei", 0},
        {22, "roh$=[Feld2]" + pilcrow, 0},
        {7, "w=[Feld[i]]|R", 0},
        {55, "SA'w,roh$'", 0},
        {0, "", 0},
    };
    int16_t fresh = run_mode::kFresh;
    EXPECT_THROW(ExecuteStatements(rt, 0, fresh), ProgramEnded);
    EXPECT_EQ(Get("w"), "zwei");
    EXPECT_EQ(Get("roh$"), "[Feld2]" + pilcrow);
    EXPECT_EQ(Get("Feld2"), "");
    EXPECT_FALSE(rt.savedVariables.empty());
}

} // namespace
} // namespace nudge::test
