/*
 * Resolves jumps for the script engine. A cached label index maps upper-cased label text to
 * statement indexes. A bounded call stack holds return statements. TestJumpCondition turns a
 * condition text with option letters into true, false or an interval request. SkipBlock and
 * FindLoopEnd scan forward for the statement that closes a block or a loop. All of them work on
 * the Runtime's statement table; the label cache lives in the Runtime and is checked against the
 * table's address and size on each lookup, so callers never invalidate it themselves.
 */
#include "core/control_flow.h"

#include <cmath>
#include <unordered_map>

#include "core/runtime.h"
#include "core/text.h"
#include "start/locate_file.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// Labels are looked up by every jump and event; the index is rebuilt whenever the statement
// table is a different one (loaded, grown or shrunk by a function call of another script).
const std::unordered_map<std::string, int>& LabelIndex(Runtime& rt) {
    // The index is rebuilt when the table's data pointer or size differ from those stored. Only
    // code-19 statements that are not disabled enter it, and try_emplace keeps the first of two
    // statements with the same upper-cased text.
    auto& cache = rt.labelCache;
    if (cache.table != rt.statements.data() || cache.count != rt.statements.size()) {
        cache.labels.clear();
        for (size_t i = 0; i < rt.statements.size(); ++i) {
            const Statement& st = rt.statements[i];
            if (st.code == 19 && !st.Disabled()) cache.labels.try_emplace(UpperCase(st.text), static_cast<int>(i));
        }
        cache.table = rt.statements.data();
        cache.count = rt.statements.size();
    }
    return cache.labels;
}

} // namespace

int FindLabel(Runtime& rt, std::string_view name) {
    const auto& labels = LabelIndex(rt);
    // Both the keys and the name are upper-cased, so the lookup ignores case; -1 means no such
    // label.
    auto it = labels.find(UpperCase(name));
    return it == labels.end() ? -1 : it->second;
}

void PushCall(Runtime& rt, int statement) {
    // At kMaxCalls entries the statement is not pushed; instead a stop message is shown and the
    // run is flagged to abort.
    if (rt.callStack.size() < kMaxCalls) {
        rt.callStack.push_back(static_cast<int16_t>(statement));
        return;
    }
    rt.host.ShowMessage("Stapel-\xDC" "berlauf!", "Fehler!", mb::kIconStop);
    rt.values.abort = true;
}

int PopCall(Runtime& rt) {
    // An empty stack answers -1 rather than failing.
    if (rt.callStack.empty()) return -1;
    const int top = rt.callStack.back();
    rt.callStack.pop_back();
    return top;
}

void ClearCalls(Runtime& rt) { rt.callStack.clear(); }

int16_t TestJumpCondition(Runtime& rt, const std::string& text) {
    // A text of fewer than two characters counts as true and is not evaluated.
    if (text.size() < 2) return kConditionTrue;
    std::string condition = text;
    const std::string options = TakeOptions(condition);

    bool a;
    if (HasOption(options, 'E')) {
        a = PathExists(rt, LocateFile(rt, condition));
    } else if (HasOption(options, 'J') || HasOption(options, 'N')) {
        // With an empty question no box is shown, and the answer to the previous question decides.
        if (!condition.empty()) {
            std::string question = condition;
            SplitAtSeparator(question, "|");
            rt.host.SetNormalMousePointer();
            const int answer = rt.host.ShowMessage(question, "Frage:", mb::kYesNoCancel | mb::kIconQuestion);
            rt.values.lastAnswer = static_cast<int16_t>(answer);
            rt.host.SetBusyMousePointer();
            if (answer == mb::kAnswerCancel) {
                rt.values.abort = true;
                return kConditionFalse;
            }
        }
        const bool yes = rt.values.lastAnswer == mb::kAnswerYes;
        a = HasOption(options, 'J') ? yes : !yes;
    } else if (HasOption(options, 'T')) {
        a = condition.empty();
    } else if (HasOption(options, 'I')) {
        // Without a V option the interval is 1000 ms. With one, the value is taken as seconds, so
        // 1.5 gives 1500. A result that RoundToInt32 cannot represent becomes 0.
        int interval = 1000;
        if (const size_t v = options.find('V'); v != std::string::npos) {
            std::string value = options.substr(v + 1);
            if (!value.empty() && value[0] == '\'') value.erase(0, 1);
            SplitAtSeparator(value, "'");
            const double ms = static_cast<double>(static_cast<float>(Evaluate(rt, value))) * 1000.0;
            interval = RoundToInt32(ms).value_or(0);
        }
        rt.interval.milliseconds = interval;
        return kIntervalRequest;
    } else {
        a = EvaluateValue(rt, condition, -1) != 0;
    }
    if (HasOption(options, 'F')) a = !a;
    return a ? kConditionTrue : kConditionFalse;
}

void SkipBlock(const Runtime& rt, int& n, bool stopAtAlternative) {
    // Depth starts at 1 for the block opened at n. Each code-29 statement nests one level deeper
    // and each code 18 closes one; code 17 closes only the outermost level, and only when
    // stopAtAlternative is set. For codes 29, 18, 18 after n, depth goes 2, 1, 0 and n lands on
    // the third. If depth never reaches 0, n is left unchanged.
    int depth = 1;
    for (size_t i = static_cast<size_t>(n) + 1; i < rt.statements.size(); ++i) {
        const Statement& st = rt.statements[i];
        if (st.Disabled()) continue;
        if (st.code == 29) {
            ++depth;
        } else if (st.code == 18 || (st.code == 17 && stopAtAlternative && depth == 1)) {
            --depth;
        }
        if (depth == 0) {
            n = static_cast<int>(i);
            return;
        }
    }
}

void FindLoopEnd(Runtime& rt, int& n) {
    // Code-33 statements count as nested loops, and the scan stops at the first code-34 statement
    // that drives the counter below zero, which is the one closing the loop at n. loopReentry is
    // cleared even when no end is found.
    rt.runState.loopReentry = false;
    int counter = 0;
    for (size_t i = static_cast<size_t>(n) + 1; i < rt.statements.size(); ++i) {
        const Statement& st = rt.statements[i];
        if (st.Disabled()) continue;
        if (st.code == 33) ++counter;
        if (st.code == 34 && --counter < 0) {
            n = static_cast<int>(i);
            return;
        }
    }
}

} // namespace nudge
