// Runs small scripts on a fake host and records what they "print": command 40 (text output)
// is replaced by a recorder, so a test sees which statements ran and with which text.
#pragma once

#include <string>
#include <vector>

#include "core/execute.h"
#include "fake_host.h"
#include "start/interpreter.h"

namespace nudge::test {

inline std::vector<std::string>& Printed() {
    static std::vector<std::string> printed;
    return printed;
}

inline Flow PrintHandler(CommandContext& ctx) {
    Printed().push_back(ctx.text);
    return Flow::Next;
}

// Statements from "code<TAB>text" lines; a leading "-- " disables one.
inline StatementTable Statements(const std::vector<std::string>& lines) {
    StatementTable table;
    for (std::string line : lines) {
        Statement st;
        if (line.rfind("-- ", 0) == 0) {
            st.flags = Statement::kDisabled;
            line.erase(0, 3);
        }
        const size_t tab = line.find('\t');
        st.code = std::stoi(line.substr(0, tab));
        st.text = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        table.push_back(st);
    }
    return table;
}

class ScriptTest : public ::testing::Test {
protected:
    FakeHost host;
    Interpreter rt{host};

    void SetUp() override {
        Printed().clear();
        rt.locale = Locale::German();
        rt.commands.Register(40, &PrintHandler);
    }

    // Runs the lines as a fresh run; true when the program ended.
    bool Run(const std::vector<std::string>& lines, int start = 0) {
        rt.statements = Statements(lines);
        int16_t mode = run_mode::kFresh;
        try {
            ExecuteStatements(rt, start, mode);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

} // namespace nudge::test
