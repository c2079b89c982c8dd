// The prepared expansion against the general scan. A PreparedText remembers, for each reference
// written literally, which name provider owns it and which row of the variable table holds it,
// and hands over to the general scan when a value brings a bracket; none of that may show. So
// every text below is expanded both ways for every set of values, the same PreparedText again
// after the values (or the table, the environment, the name chain, the bound) changed, and the
// two must give the same text or fail with the same message. The statement texts a handler
// receives and the two paths of the assignment (command 22) are compared the same way.
//
// Each comparison runs on two runtimes that start alike, one per path, so that system names
// that keep state (the file walk, the temporary file, the random numbers) see the same calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/command_table.h"
#include "core/runtime.h"
#include "start/interpreter.h"
#include "core/statement.h"
#include "core/text.h"
#include "fake_host.h"
#include "prepared_differential.h"
#include "vars/expand_text.h"
#include "vars/params.h"
#include "vars/prepared_statement.h"
#include "vars/prepared_text.h"
#include "commands/variable_commands.h"
#include "vars/variables.h"

// The format mark and the line-break mark, kept apart from what follows them so that a hex digit
// behind them does not become part of the escape.
#define SEC "\xA7"
#define PIL "\xB6"

namespace nudge::test {

// Bytes outside printable ASCII as \xNN, long texts cut, so a difference can be read.
std::string Visible(std::string_view s) {
    std::string out;
    const size_t shown = std::min<size_t>(s.size(), 240);
    for (size_t k = 0; k < shown; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < s.size()) out += "...(" + std::to_string(s.size()) + " bytes)";
    return out;
}

// How GoogleTest shows an outcome that differs.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << (o.failed ? "fails: " : "text: ") << '"' << Visible(o.text) << '"';
}

namespace {

Outcome General(Runtime& rt, const std::string& written) {
    return Capture([&] { return ExpandText(rt, written); });
}

Outcome Prepared(Runtime& rt, const PreparedText& text) {
    return Capture([&] {
        std::string out = "left over";  // ExpandInto replaces whatever the buffer held
        text.ExpandInto(rt, out);
        return out;
    });
}

// The general path's runtime and the prepared path's runtime.
struct Twins {
    FakeHost generalHost;
    FakeHost preparedHost;
    Interpreter general{generalHost};
    Interpreter prepared{preparedHost};

    Twins() {
        general.locale = Locale::German();
        prepared.locale = Locale::German();
    }
};

using Step = std::function<void(Runtime&, FakeHost&)>;

void Apply(Twins& twins, const Step& step) {
    step(twins.general, twins.generalHost);
    step(twins.prepared, twins.preparedHost);
}

using Values = std::vector<std::pair<std::string, std::string>>;

void SetAll(Runtime& rt, const Values& values) {
    for (const auto& [name, value] : values) SetVariable(rt, name, value);
}

// What every setup starts from.
void Base(Runtime& rt, FakeHost& host) {
    SetAll(rt, {{"a", "A"},
                {"b", "B"},
                {"i", "1"},
                {"n", "feld"},
                {"m", "M"},
                {"w", "Wert"},
                {"feld1", "eins"},
                {"feld2", "zwei"},
                {"Mein Wert", "mw"},
                {"x", "3,14159"}});
    host.environment["PATH"] = "C:\\WINDOWS;C:\\BIN";
}

// Values that bring brackets, marks, format and verbatim marks, spaces and line-break marks
// into the text.
const Values kTrickyValues = {
    {"c", "["},        {"d", "]"},       {"e", "^M" SEC "$ "},  {"p", "z" PIL "z"},
    {"q", "[i"},       {"r", "i]"},      {"s", "[a]"},          {"t", "[feld[i]]"},
    {"u", "[a$]"},     {"v$", "[a]"},    {"f", "x$"},           {"x$", "[b][c]"},
    {"self", "[self]"}, {"dbl", "[dbl][dbl]"}, {"k", "[[a]"},   {"g", "[%PATH%]"},
};

struct ValueSetup {
    const char* what;
    Step before;  // the values of the first expansion (after Base)
    Step change;  // what changes before the second
};

Step SetValues(Values values) {
    return [values = std::move(values)](Runtime& rt, FakeHost&) { SetAll(rt, values); };
}

const std::vector<ValueSetup>& Setups() {
    static const std::vector<ValueSetup> setups = {
        {"plain values; a and i change", SetValues({}), SetValues({{"a", "anders"}, {"i", "2"}, {"b", ""}})},
        {"tricky values; they swap their brackets", SetValues(kTrickyValues),
         SetValues({{"b", "]"}, {"c", "[a]"}, {"d", "x"}, {"a", "[c]"}, {"s", "[d]"}, {"self", "fertig"},
                  {"i", "[i]"}, {"q", "1"}, {"r", "]"}})},
        {"bracket-free values become bracketed", SetValues(kTrickyValues),
         SetValues({{"a", "[b]"}, {"b", "[i]"}, {"i", "2]"}, {"feld1", "[feld2]"}, {"Mein Wert", "[w]"}})},
        {"variables created after the first expansion",
         [](Runtime& rt, FakeHost&) {
             rt.variables.Clear();
             SetVariable(rt, "i", "1");
         },
         [](Runtime& rt, FakeHost&) {
             SetAll(rt, kTrickyValues);
             SetAll(rt, {{"a", "neu"}, {"feld1", "e1"}, {"mein wert", "spaet"}, {"x", "2,5"}, {"n", "feld"}});
         }},
        {"table replaced, rows in another order",
         SetValues(kTrickyValues),
         [](Runtime& rt, FakeHost&) {
             rt.variables.Assign({{"", ""},
                                  {"I", "2"},
                                  {"FELD2", "[A]"},
                                  {"SELF", "ende"},
                                  {"A", "ersetzt"},
                                  {"MEIN WERT", "neu"},
                                  {"C", "("},
                                  {"B", "b2"}});
         }},
        {"table cleared, a few values set again",
         SetValues(kTrickyValues),
         [](Runtime& rt, FakeHost&) {
             rt.variables.Clear();
             SetAll(rt, {{"b", "nach Clear"}, {"feld1", "[b]"}, {"i", "1"}});
         }},
        {"tight bound, then a looser one",
         [](Runtime& rt, FakeHost&) {
             rt.maxValueLength = 16;
             SetAll(rt, kTrickyValues);
             SetAll(rt, {{"a", "0123456789"}, {"b", "[a][a]"}});
         },
         [](Runtime& rt, FakeHost&) {
             rt.maxValueLength = 30;
             SetAll(rt, {{"a", "01234567"}, {"feld1", "ein langer Wert, 20"}});
         }},
        {"environment variables change",
         SetValues(kTrickyValues),
         [](Runtime& rt, FakeHost& host) {
             host.environment["PATH"] = "[a]]";
             host.environment["A"] = "umgebung";
             SetVariable(rt, "a", "%PATH%");
         }},
        {"the variable with the empty name holds a value",
         SetValues({{"", "leer"}, {"c", "["}, {"d", "]"}}),
         SetValues({{"", "[a]"}})},
        {"system names appear for variable names",
         SetValues(kTrickyValues),
         [](Runtime& rt, FakeHost&) {
             rt.names.Add(NameRank::Groups, std::make_unique<FixedName>("A", "system-a"));
             rt.names.Add(NameRank::Groups, std::make_unique<FixedName>("FELD1", "[b]"));
         }},
    };
    return setups;
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts = {
        // Plain and nested references.
        "", "ohne Verweis", "[a]", "[A ]", "[ a]", "x[a]y[b]z", "[a][b][a]", "[feld[i]]",
        "[feld[i]][feld[a]]", "[[n][i]]", "[[a]]", "[[b]x]", "[feld[i]$]", "[s]", "[t]", "[u]",
        // Verbatim references.
        "[v$]", "[a$]", "[v$][a]", "[[a]$]", "[x$]", "[[f]]", "[f][f$]",
        // Values that refer to themselves.
        "[self]", "[dbl]", "a[self]b[a]", "[self][self]",
        // Values with brackets, marks and spaces.
        "[c][d]", "[c]a[d]", "[d][a]", "[c]b]", "[c][a]]", "[q][r]", "[q]]", "[k]]", "[e]", "[e][e]",
        "[[e]]", "[p]", "[a]" PIL "[p]", PIL, PIL "[b]" PIL,
        // Marks.
        "^M^T^E", "[a]^M[b]^T^E", "^[m]", "^^M", "[c]^M]", "[a^M]",
        // Unmatched brackets and empty references.
        "[", "]", "[a", "a]", "]a[b]", "[a] ] [b]", "[[a]", "x]", "[a]]", "[]", "[ ]", "[$]", "[" SEC "]",
        "[][a]", "[[]]", "[[ ]a]",
        // System names.
        "[LINKS 3,abc]", "[LINKS [i],[b]]", "[RECHNE 1+2]", "[RECHNE [i]+[i]]", "[HEX 255]", "[HEX [i]]",
        "[PI]", "[PI" SEC "0.000]", "[pi ]", "[DATEI.ENDE]", "[RECHTS 2,[a]]", "[MITTE [w],2,2]",
        "[LINKS 2,[c]]", "[RECHNE [self]]",
        // Environment variables.
        "[%PATH%]", "[%path%]", "[%]", "[%%]", "[%PATH%$]", "[%[a]%]", "[[g]]",
        // Formats.
        "[x" SEC "0.00]", "[x" SEC "]", "[a" SEC "0.00]", "[x" SEC "0.00$]", "[feld[i]" SEC ">]",
        "[[s]" SEC "0]",
        // Names with spaces.
        "[Mein Wert]", "[mein wert ]", "[Mein  Wert]", "[Mein [w]]",
        // Long texts against the bound.
        "0123456789[a]", "[a][a][a]", "[b]xxxxxxxxxxxxxxxxxxxx",
    };
    // Nesting deeper than the prepared form keeps in place.
    for (int depth : {15, 16, 17, 24}) {
        texts.push_back(std::string(static_cast<size_t>(depth), '[') + "a" + std::string(static_cast<size_t>(depth), ']'));
        std::string mixed;
        for (int k = 0; k < depth; ++k) mixed += "x[";
        mixed += "i";
        for (int k = 0; k < depth; ++k) mixed += "]y";
        texts.push_back(mixed);
    }
    std::string many;
    for (int k = 0; k < 40; ++k) many += "[a]-";
    texts.push_back(many);
    return texts;
}

TEST(PreparedTextTest, ExpandsAsTheGeneralScanBeforeAndAfterTheValuesChange) {
    size_t failedInTightBound = 0;
    size_t expandedInTightBound = 0;
    for (const ValueSetup& setup : Setups()) {
        for (const std::string& text : Texts()) {
            SCOPED_TRACE(std::string(setup.what) + " | text \"" + Visible(text) + "\"");
            Twins twins;
            Apply(twins, Base);
            Apply(twins, setup.before);
            const PreparedText prepared(text);
            const Outcome first = General(twins.general, text);
            EXPECT_EQ(Prepared(twins.prepared, prepared), first) << "first expansion";

            Apply(twins, setup.change);
            const Outcome second = General(twins.general, text);
            EXPECT_EQ(Prepared(twins.prepared, prepared), second) << "after the change";
            // And once more with nothing changed, from what the second expansion remembered.
            EXPECT_EQ(Prepared(twins.prepared, prepared), General(twins.general, text)) << "again";

            if (std::string_view(setup.what).rfind("tight", 0) == 0) {
                failedInTightBound += first.failed + second.failed;
                expandedInTightBound += !first.failed + !second.failed;
            }
        }
    }
    // The bound is tight enough to stop some texts and loose enough to let others through.
    EXPECT_GT(failedInTightBound, 0u);
    EXPECT_GT(expandedInTightBound, 0u);
}

TEST(PreparedTextTest, OneTextExpandedManyTimesFollowsEveryChange) {
    // A single PreparedText through a run of changes, each compared at once.
    const std::string text = "[a]-[feld[i]]-[Mein Wert]-[b$]-[PI" SEC "0.0]-[%PATH%]";
    const std::vector<Step> changes = {
        SetValues({{"a", "1"}}),
        SetValues({{"neu", "n"}, {"a", "2"}, {"i", "2"}}),
        [](Runtime& rt, FakeHost&) { rt.variables.Assign({{"", ""}, {"FELD2", "f2"}, {"I", "2"}, {"A", "3"}}); },
        SetValues({{"b", "[a]"}, {"feld1", "]"}}),
        SetValues({{"i", "1"}}),
        [](Runtime& rt, FakeHost&) { rt.variables.Clear(); },
        SetValues({{"Mein Wert", "[c"}, {"feld1", "x"}, {"i", "1"}}),
        [](Runtime& rt, FakeHost& host) {
            host.environment["PATH"] = "p";
            rt.names.Add(NameRank::Groups, std::make_unique<FixedName>("B", "bee"));
        },
        [](Runtime& rt, FakeHost&) { rt.maxValueLength = 10; },
        [](Runtime& rt, FakeHost&) { rt.maxValueLength = 1000; },
    };
    Twins twins;
    Apply(twins, Base);
    const PreparedText prepared(text);
    for (size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE("after change " + std::to_string(k));
        Apply(twins, changes[k]);
        EXPECT_EQ(Prepared(twins.prepared, prepared), General(twins.general, text));
    }
}



Outcome PreparedStatementText(Runtime& rt, const Statement& st) {
    return Capture([&] {
        std::string text = "left over";
        PrepareStatementText(rt, st, text);
        return text;
    });
}

TEST(PreparedTextTest, StatementTextsAsTheGeneralScanMakesThem) {
    struct Case {
        CommandCode code;
        std::string text;
        std::string later;  // when set, the statement's text is replaced before the second run
    };
    const std::vector<Case> cases = {
        {33, "1|10|Z'i'", ""},
        {33, "[i]|[a]|Z'[i]'", ""},
        {33, "x" PIL "y|Z'i'", ""},
        {33, "[a]" PIL "[p]|Z'i'", ""},
        {33, PIL PIL PIL PIL "0123456789|Z'i'", ""},
        {33, "[c]" PIL "[d]|Z'[n][i]'", ""},
        {7, "[n]=[a]" PIL, ""},
        {7, "[a]|D'x'E'[b]'", ""},
        {40, "Hallo" PIL "Welt", ""},
        {40, PIL PIL PIL PIL PIL PIL "0123456789", ""},
        {40, "[a]" PIL PIL "[b]", ""},
        {40, "^M" PIL "[c]", ""},
        {40, "[p][p][p]", ""},
        {40, "", ""},
        {40, "[a]", "[b]" PIL},
        {40, "literal", "[a]" PIL},
        {22, "a=[b]" PIL, ""},
        {22, "[feld[i]]|U", "x"},
    };
    for (const ValueSetup& setup : Setups()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.what) + " | code " + std::to_string(c.code) + " text \"" +
                         Visible(c.text) + "\"");
            Twins twins;
            Apply(twins, Base);
            Apply(twins, setup.before);
            // One statement per path, each keeping its own prepared form from run to run. A
            // statement's first run takes the general way; it runs prepared from its second on.
            Statement generalStatement = Statement(c.code, c.text);
            Statement preparedStatement = Statement(c.code, c.text);
            for (const char* run : {"first run", "second run"}) {
                EXPECT_EQ(PreparedStatementText(twins.prepared, preparedStatement),
                          GeneralStatementText(twins.general, generalStatement))
                    << run;
            }
            Apply(twins, setup.change);
            if (!c.later.empty()) {
                generalStatement.text = c.later;
                preparedStatement.text = c.later;
            }
            EXPECT_EQ(PreparedStatementText(twins.prepared, preparedStatement),
                      GeneralStatementText(twins.general, generalStatement))
                << "after the change";
        }
    }
}


std::vector<std::pair<std::string, std::string>> Rows(const Runtime& rt) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const VariableRow& row : rt.variables.Rows()) rows.emplace_back(row.name, Visible(row.value));
    return rows;
}

TEST(PreparedTextTest, AssignmentStoresTheSameOnBothPaths) {
    const std::vector<std::string> texts = {
        "a=1", " A = wert ", "a=", "a", "=leer", "a=b=c", "a=[b]", "a=[c][d]", "a=[c]x]", "a=]b[",
        "feld[i]=x", "[n][i]=[a]", "[n]=5", "feld[i]$=[a]", "v$=[a]^M" PIL, "v$ =[a]", "a$=[b]|U",
        "[f]=[a]", "a^M=1", "[c]=1", "a=x" PIL "y", "a=[p]", "a=^M^T^E", "a=[%PATH%]", "a=[x" SEC "0.00]",
        "a=abc|U", "a=ABC[b]|L", "a=c:\\x|B", "a=c:\\x\\|R", "a=c:\\x\\|BR", "a=mehr|A", "b=[b]|A",
        "feld[i]=[feld[i]]|A", "a=[a][a]", "a=c:\\dir\\datei.txt|P", "a=c:\\dir\\datei.txt|F",
        "a=datei.txt|X", "a=c:\\d\\f.txt|FXU", "a=  x  |T", "a=1+2|C", "a=[i]*3|C", "a=[a]|C",
        "a=x|UA", "a=[self]", "a=[dbl]", "a=1|'x|y'", "a=[q]|T", "Mein Wert=[w] " PIL "|T",
    };
    // The values change between the runs of one statement, so its remembered rows are used
    // after rows were added, after the table was replaced and after it was cleared.
    const std::vector<Step> changes = {
        SetValues({{"i", "2"}, {"b", "[i]x"}, {"neu", "1"}}),
        [](Runtime& rt, FakeHost&) {
            rt.variables.Assign(
                {{"", ""}, {"I", "1"}, {"N", "feld"}, {"FELD1", "[I]"}, {"B", "zwei"}, {"A", "c:\\"}, {"V$", "v"}});
        },
        [](Runtime& rt, FakeHost&) {
            rt.variables.Clear();
            SetAll(rt, {{"b", "]["}, {"a", "1,5"}, {"i", "1"}});
        },
    };
    for (size_t bound : {kMaxValueLength, size_t{24}}) {
        for (size_t k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE("bound " + std::to_string(bound) + " | \"" + Visible(texts[k]) + "\"");
            Twins twins;
            Apply(twins, Base);
            Apply(twins, SetValues(kTrickyValues));
            twins.general.maxValueLength = bound;
            twins.prepared.maxValueLength = bound;
            Statement st = Statement(22, texts[k]);
            // The first run takes the general way, the second is the first prepared one; then
            // each change, and last the statement's text replaced, so its prepared form is stale.
            for (size_t run = 0; run <= changes.size() + 2; ++run) {
                SCOPED_TRACE("run " + std::to_string(run));
                if (run >= 2 && run - 2 < changes.size()) Apply(twins, changes[run - 2]);
                if (run == changes.size() + 2) st.text = texts[(k + 1) % texts.size()];
                EXPECT_EQ(RunAssignment(twins.prepared, &st, st.text), RunAssignment(twins.general, nullptr, st.text));
                EXPECT_EQ(Rows(twins.prepared), Rows(twins.general));
            }
        }
    }
}

} // namespace
} // namespace nudge::test
