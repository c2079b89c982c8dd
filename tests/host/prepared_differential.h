// What the differential test of the prepared path and its fuzzer share: an outcome (a text, or
// the failure's text), the general path's statement text written independently of the runtime's,
// command 22 run as the loop runs it, and a system name with a fixed value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "commands/variable_commands.h"
#include "core/command_table.h"
#include "core/name_chain.h"
#include "core/runtime.h"
#include "core/statement.h"
#include "core/text.h"
#include "vars/expand_text.h"
#include "vars/params.h"
#include "vars/prepared_statement.h"

namespace nudge::test {

// How an expansion or a command ended: its text, or the message it failed with. The text of a
// failed expansion is whatever the path had reached, so only the message counts then.
struct Outcome {
    bool failed = false;
    std::string text;
    bool operator==(const Outcome&) const = default;
};

template <typename Run>
Outcome Capture(Run&& run) {
    Outcome o;
    try {
        o.text = run();
    } catch (const ScriptError& e) {
        o.failed = true;
        o.text = e.what;
    }
    return o;
}

// The text a handler receives, as the general scan makes it: expanded, then the line-break marks
// turned into line breaks, the longer text checked against the bound; command 22 gets its text
// as written.
inline Outcome GeneralStatementText(Runtime& rt, const Statement& st) {
    return Capture([&] {
        if (st.code == 22) return st.text;
        std::string text = ExpandText(rt, st.text);
        const std::string_view mark(&kPilcrow, 1);
        if (const size_t marks = CountOccurrences(text, mark); marks > 0) {
            CheckValueLength(rt, text.size() + marks);
            text = ReplaceAll(text, mark, kCrLf);
        }
        return text;
    });
}

// Runs command 22: as the loop runs a statement (its text prepared, then the handler called
// with the statement) when `st` is given, else as a handler called for a text of its own.
// The statement's first run takes the general way too.
inline Outcome RunAssignment(Runtime& rt, const Statement* st, const std::string& text) {
    int16_t mode = 0;
    ExecutionFrame frame{0, 0, mode, 0, 0, {}, 0};
    std::string handed = text;
    CommandContext ctx{rt, frame, handed, 22, st};
    return Capture([&] {
        if (st != nullptr) PrepareStatementText(rt, *st, handed);
        SetVariableCommand(ctx);
        return std::string();
    });
}

// A system name with a fixed value, for cases that add names to the chain (a name that a
// variable also has, to see which one answers).
class FixedName final : public NameProvider {
public:
    FixedName(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    bool Owns(std::string_view name) const override { return name == name_; }
    std::optional<std::string> Lookup(Runtime&, const NameQuery& q) override {
        if (q.name != name_) return std::nullopt;
        return value_;
    }

private:
    std::string name_;
    std::string value_;
};

} // namespace nudge::test
