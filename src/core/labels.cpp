/*
 * Maps upper-cased label text to statement positions through a cache that counts as valid only
 * while the table's data pointer and size match the recorded ones. Appending and truncating update
 * the cache in place; any other change to the table rebuilds it on the next lookup. The file also
 * keeps the bounded call stack and the forward scans for block and loop ends.
 */
#include "core/labels.h"

#include <unordered_map>

#include "core/runtime.h"
#include "core/text.h"

namespace nudge {
namespace {

// Labels are looked up by every jump and event; the index is rebuilt whenever the statement
// table is a different one (loaded, grown or shrunk by a function call of another script).
const std::unordered_map<std::string, int>& LabelIndex(Runtime& rt) {
    auto& cache = rt.labelCache;
    if (cache.table != rt.statements.data() || cache.count != rt.statements.size()) {
        cache.labels.clear();
        for (size_t i = 0; i < rt.statements.size(); ++i) {
            const Statement& st = rt.statements[i];
            // try_emplace keeps the first position for each upper-cased name, so labels "a" at 4
            // and "A" at 9 both map to 4.
            if (st.code == 19 && !st.Disabled()) cache.labels.try_emplace(UpperCase(st.text), static_cast<int>(i));
        }
        cache.table = rt.statements.data();
        cache.count = rt.statements.size();
    }
    return cache.labels;
}

bool IsLabel(const Statement& st) { return st.code == 19 && !st.Disabled(); }

} // namespace

void AppendStatements(Runtime& rt, StatementTable added) {
    LabelIndex(rt);
    const size_t from = rt.statements.size();
    rt.statements.reserve(from + added.size());
    for (Statement& st : added) rt.statements.push_back(std::move(st));
    auto& cache = rt.labelCache;
    for (size_t i = from; i < rt.statements.size(); ++i) {
        const Statement& st = rt.statements[i];
        if (IsLabel(st)) cache.labels.try_emplace(UpperCase(st.text), static_cast<int>(i));
    }
    // These are recorded after the pushes because growing the vector may move its data, and
    // LabelIndex trusts the cache only while the pointer matches.
    cache.table = rt.statements.data();
    cache.count = rt.statements.size();
}

void TruncateStatements(Runtime& rt, size_t size) {
    if (size >= rt.statements.size()) return;
    auto& cache = rt.labelCache;
    // Only an index that matches the current table is edited; a stale one is rebuilt on the next
    // lookup.
    const bool indexed = cache.table == rt.statements.data() && cache.count == rt.statements.size();
    if (indexed) {
        for (size_t i = size; i < rt.statements.size(); ++i) {
            const Statement& st = rt.statements[i];
            if (!IsLabel(st)) continue;
            auto it = cache.labels.find(UpperCase(st.text));
            // An entry is erased only when it points at the removed statement, so an earlier label
            // of the same name stays indexed.
            if (it != cache.labels.end() && it->second == static_cast<int>(i)) cache.labels.erase(it);
        }
    }
    rt.statements.resize(size);
    if (indexed) {
        cache.table = rt.statements.data();
        cache.count = rt.statements.size();
    }
}

int FindLabel(Runtime& rt, std::string_view name) {
    const auto& labels = LabelIndex(rt);
    auto it = labels.find(UpperCase(name));
    return it == labels.end() ? -1 : it->second;
}

void PushCall(Runtime& rt, int statement) {
    if (rt.callStack.size() < kMaxCalls) {
        rt.callStack.push_back(static_cast<int16_t>(statement));
        return;
    }
    rt.host.ShowMessage("Stapel-\xDC" "berlauf!", "Fehler!", mb::kIconStop);
    rt.values.abort = true;
}

int PopCall(Runtime& rt) {
    if (rt.callStack.empty()) return -1;
    const int top = rt.callStack.back();
    rt.callStack.pop_back();
    return top;
}

void ClearCalls(Runtime& rt) { rt.callStack.clear(); }

void SkipBlock(const Runtime& rt, int& n, bool stopAtAlternative) {
    int depth = 1;
    for (size_t i = static_cast<size_t>(n) + 1; i < rt.statements.size(); ++i) {
        const Statement& st = rt.statements[i];
        if (st.Disabled()) continue;
        // Code 29 opens a nested block, 18 closes one, and 17 counts only at depth 1. From n, the
        // codes 29, 17, 18, 18 give depths 2, 2, 1, 0, and the scan stops at the last one.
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
    rt.runState.loopReentry = false;
    int counter = 0;
    for (size_t i = static_cast<size_t>(n) + 1; i < rt.statements.size(); ++i) {
        const Statement& st = rt.statements[i];
        if (st.Disabled()) continue;
        // Nested loops are counted so that their ends are passed over: the codes 33, 34, 34 give
        // 1, 0, -1, and the scan stops at the second 34.
        if (st.code == 33) ++counter;
        if (st.code == 34 && --counter < 0) {
            n = static_cast<int>(i);
            return;
        }
    }
}

} // namespace nudge
