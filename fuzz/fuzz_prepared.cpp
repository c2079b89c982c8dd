// The prepared expansion against the general scan on arbitrary texts and values: a PreparedText
// made once is expanded, the values change, and it is expanded again; each time it must give the
// general scan's text, or fail with its message. Some inputs also compare the text a handler
// receives and the two paths of the assignment (command 22) on the same text. Any difference
// prints both sides and traps.
//
// Input layout: byte 0 steers (bits 0-1: how many of the names get values, 2 to 4; bit 2: a small
// longest value; bits 3-5: what changes between the expansions; bit 6: compare statement texts
// and the assignment too), byte 1 picks the small bound and which name the change sets; the rest
// is cut at NUL bytes into the text, the values (for "a", "b", "i", "feld1" in that order) and
// the value the change brings.
//
// The general path and the prepared path run on two runtimes that start alike, so system names
// that keep state see the same calls on both.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

namespace {

using nudge::PreparedText;
using nudge::Runtime;
using nudge::ScriptError;
using nudge::test::Capture;
using nudge::test::FakeHost;
using nudge::test::GeneralStatementText;
using nudge::test::Outcome;

const char* const kNames[] = {"a", "b", "i", "feld1"};



void Dump(const char* label, const std::string& s) {
    std::fprintf(stderr, "%s (%zu bytes): \"", label, s.size());
    for (size_t k = 0; k < s.size() && k < 400; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            std::fprintf(stderr, "\\x%02X", c);
        } else {
            std::fputc(c, stderr);
        }
    }
    std::fprintf(stderr, "%s\"\n", s.size() > 400 ? "..." : "");
}

void Require(const Outcome& prepared, const Outcome& general, const char* what, const std::string& text) {
    if (prepared == general) return;
    std::fprintf(stderr, "difference in %s\n", what);
    Dump("text", text);
    Dump(prepared.failed ? "prepared fails" : "prepared", prepared.text);
    Dump(general.failed ? "general fails" : "general", general.text);
    __builtin_trap();
}

// A system name that owns one name and answers it with a fixed text.
using nudge::test::FixedName;

struct Twins {
    FakeHost generalHost;
    FakeHost preparedHost;
    nudge::Interpreter general{generalHost};
    nudge::Interpreter prepared{preparedHost};

    // Runs the step on both; a step that fails must fail on both.
    void Apply(const std::function<void(Runtime&, FakeHost&)>& step) {
        const Outcome g = Capture([&] {
            step(general, generalHost);
            return std::string();
        });
        const Outcome p = Capture([&] {
            step(prepared, preparedHost);
            return std::string();
        });
        Require(p, g, "a change of the values", std::string());
    }
};



// Command 22 on one path, the stored variables made part of the outcome.
Outcome AssignAndRows(Runtime& rt, const nudge::Statement* st, const std::string& text) {
    Outcome o = nudge::test::RunAssignment(rt, st, text);
    for (const nudge::VariableRow& row : rt.variables.Rows()) {
        o.text += row.name;
        o.text += '=';
        o.text += row.value;
        o.text += '\n';
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t control = data[0];
    const uint8_t pick = data[1];
    std::vector<std::string> pieces;
    {
        const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
        size_t from = 0;
        while (pieces.size() < 6) {
            const size_t cut = rest.find('\0', from);
            pieces.push_back(rest.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
            if (cut == std::string::npos) break;
            from = cut + 1;
        }
    }
    const std::string text = pieces[0];
    const size_t valueCount = 2 + (control & 3) % 3;
    const std::string changed = pieces.size() > 1 + valueCount ? pieces[1 + valueCount] : std::string("[a]");
    const size_t smallBound = 4 + (pick & 63);
    const size_t largeBound = size_t{1} << 16;  // runaway values end quickly

    Twins twins;
    twins.Apply([&](Runtime& rt, FakeHost& host) {
        rt.locale = nudge::Locale::German();
        host.environment["PATH"] = "C:\\W;[a]";
        for (size_t k = 0; k < valueCount; ++k) {
            nudge::SetVariable(rt, kNames[k], k + 1 < pieces.size() ? pieces[k + 1] : std::string());
        }
        // Set after the values, so values longer than the bound are there to be inserted.
        rt.maxValueLength = (control & 4) != 0 ? smallBound : largeBound;
    });

    const bool statements = (control & 64) != 0;
    const PreparedText prepared(text);
    const nudge::Statement generalStatement = nudge::Statement(40, text);
    const nudge::Statement preparedStatement = nudge::Statement(40, text);
    const nudge::Statement assignment = nudge::Statement(22, text);

    // A statement's first run takes the general way and prepares it for the next: the first
    // comparison runs the statements twice, so that the second one after the change runs a
    // prepared form that remembers what it found before.
    const auto compare = [&](const char* when, int statementRuns) {
        const Outcome general = Capture([&] { return nudge::ExpandText(twins.general, text); });
        const Outcome fast = Capture([&] {
            std::string out = "left over";
            prepared.ExpandInto(twins.prepared, out);
            return out;
        });
        Require(fast, general, when, text);
        if (!statements) return;
        for (int run = 0; run < statementRuns; ++run) {
            const Outcome generalText = GeneralStatementText(twins.general, generalStatement);
            const Outcome preparedText = Capture([&] {
                std::string out;
                nudge::PrepareStatementText(twins.prepared, preparedStatement, out);
                return out;
            });
            Require(preparedText, generalText, "the statement text", text);
            const Outcome generalSet = AssignAndRows(twins.general, nullptr, text);
            const Outcome preparedSet = AssignAndRows(twins.prepared, &assignment, text);
            Require(preparedSet, generalSet, "the assignment", text);
        }
    };

    compare("the first expansion", 2);

    const char* const name = kNames[pick % 4];
    switch ((control >> 3) & 7) {
    case 0:
        twins.Apply([&](Runtime& rt, FakeHost&) { nudge::SetVariable(rt, name, changed); });
        break;
    case 1:  // a variable the first expansion did not find
        twins.Apply([&](Runtime& rt, FakeHost&) {
            nudge::SetVariable(rt, "feld2", changed);
            nudge::SetVariable(rt, "i", "2");
        });
        break;
    case 2:  // the table replaced, rows in another order
        twins.Apply([&](Runtime& rt, FakeHost&) {
            std::vector<nudge::VariableRow> rows = {{"", ""}, {"FELD1", changed}, {"I", "2"}};
            for (const nudge::VariableRow& row : rt.variables.Rows()) {
                if (row.name == "A" || row.name == "B") rows.push_back(row);
            }
            rt.variables.Assign(std::move(rows));
        });
        break;
    case 3:
        twins.Apply([&](Runtime& rt, FakeHost&) {
            rt.variables.Clear();
            nudge::SetVariable(rt, name, changed);
        });
        break;
    case 4:  // a system name takes over a variable's name
        twins.Apply([&](Runtime& rt, FakeHost&) {
            rt.names.Add(nudge::NameRank::Groups, std::make_unique<FixedName>(nudge::UpperCase(name), changed));
        });
        break;
    case 5:
        twins.Apply([&](Runtime& rt, FakeHost&) {
            rt.maxValueLength = rt.maxValueLength == largeBound ? smallBound : largeBound;
            nudge::SetVariable(rt, name, changed);
        });
        break;
    case 6:
        twins.Apply([&](Runtime&, FakeHost& host) { host.environment["PATH"] = changed; });
        break;
    default:  // the variable with the empty name
        twins.Apply([&](Runtime& rt, FakeHost&) {
            nudge::SetVariable(rt, "", changed);
            nudge::SetVariable(rt, name, "[]");
        });
        break;
    }

    compare("the expansion after the change", 1);
    return 0;
}
