// Whole loops of statements as scripts run them, on the fake host: how many statements per
// second the execution loop gets through, and how many heap allocations one pass of the loop
// makes once it runs steadily (the first pass may allocate; later ones should not).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "core/execute.h"
#include "core/runtime.h"
#include "start/interpreter.h"
#include "fake_host.h"
#include "vars/variables.h"

namespace {

using nudge::Statement;
using nudge::StatementTable;
using nudge::test::FakeHost;

// A loop script: the statements before the loop, the loop start counting "i" from 1 to `passes`,
// the body, the loop end and a return that ends the handler run.
struct LoopScript {
    std::vector<Statement> before;
    std::vector<Statement> body;

    StatementTable Build(long passes) const {
        StatementTable table = before;
        table.push_back({33, "|Z'i'S'1'E'" + std::to_string(passes) + "'", 0});
        table.insert(table.end(), body.begin(), body.end());
        table.push_back({34, "", 0});
        table.push_back({45, "", 0});
        return table;
    }
};

void RunOnce(nudge::Runtime& rt) {
    int16_t mode = nudge::run_mode::kHandler;
    rt.values.abort = false;
    rt.runState = nudge::RunState{};
    nudge::ExecuteStatements(rt, 0, mode);
}

// Allocations of one pass once the loop runs steadily: after a first run, the difference between
// a run of 2000 and one of 1000 passes, divided by 1000, so what each run allocates once drops
// out.
double AllocationsPerPass(nudge::Runtime& rt, const LoopScript& script) {
    auto count = [&](long passes) {
        rt.statements = script.Build(passes);
        const uint64_t before = nudge::bench::AllocationCount();
        RunOnce(rt);
        return nudge::bench::AllocationCount() - before;
    };
    count(1000);  // prepares the statements and grows the buffers
    const uint64_t thousand = count(1000);
    const uint64_t twoThousand = count(2000);
    return (static_cast<double>(twoThousand) - static_cast<double>(thousand)) / 1000.0;
}

// Runs a million passes per iteration; `statementsPerPass` counts the statements one pass
// executes (loop start and end included).
void RunLoop(benchmark::State& state, const LoopScript& script, int statementsPerPass,
             const char* checkName, const char* checkValue) {
    FakeHost host;
    nudge::Interpreter rt(host);
    rt.locale = nudge::Locale::German();
    const double allocations = AllocationsPerPass(rt, script);
    constexpr long kPasses = 1'000'000;
    rt.statements = script.Build(kPasses);
    int64_t statements = 0;
    for (auto _ : state) {
        RunOnce(rt);
        statements += kPasses * statementsPerPass + static_cast<int64_t>(script.before.size());
    }
    if (nudge::GetVariable(rt, checkName) != checkValue) {
        state.SkipWithError((std::string("the loop left ") + checkName + " = " + nudge::GetVariable(rt, checkName)).c_str());
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
    state.counters["allocs/pass"] = allocations;
}

// The counter loop: "n=[n]+1|C" in a counting loop. Three statements per pass.
void BM_CounterLoop(benchmark::State& state) {
    const LoopScript script{{{22, "n=0", 0}}, {{22, "n=[n]+1|C", 0}}};
    RunLoop(state, script, 3, "n", "1000000");
}
BENCHMARK(BM_CounterLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// A typical loop body: an assignment with arithmetic, a text condition that is false (the block
// is skipped), a jump to a label. Six statements per pass: 33, 22, 29, 6, 19, 34.
void BM_TypicalLoopBody(benchmark::State& state) {
    const LoopScript script{{{22, "n=0", 0}},
                            {{22, "n=[i]*2+1|C", 0},
                             {29, "\"[n]\"=\"0\"", 0},
                             {22, "n=gefunden", 0},
                             {18, "", 0},
                             {6, "Weiter", 0},
                             {19, "Weiter", 0}}};
    RunLoop(state, script, 6, "n", "2000001");
}
BENCHMARK(BM_TypicalLoopBody)->Unit(benchmark::kMillisecond)->Iterations(3);

// A loop body with string work: a text built from three references, LINKS, RECHTS and MITTE of
// it, a text condition on the result. Seven statements per pass: 33, four 22, 29, 34.
void BM_StringLoopBody(benchmark::State& state) {
    const LoopScript script{{{22, "vorname=Anna", 0}, {22, "name=Schmidt", 0}, {22, "ort=Berlin", 0}},
                            {{22, "s=[vorname] [name] aus [ort]", 0},
                             {22, "l=[LINKS 4,[s]]", 0},
                             {22, "r=[RECHTS 6,[s]]", 0},
                             {22, "m=[MITTE 6,7,[s]]", 0},
                             {29, "\"[l]\"=\"Otto\"", 0},
                             {22, "l=gefunden", 0},
                             {18, "", 0}}};
    RunLoop(state, script, 7, "m", "Schmidt");
}
BENCHMARK(BM_StringLoopBody)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap memory of a script of 30000 statements (a mix of assignments with and without
// references, labels, messages and blocks, as installers are written): after loading, and after
// every statement ran once, and after every statement ran twice (when each has its prepared
// form). Reported as bytes per statement.
void BM_ScriptMemory30000(benchmark::State& state) {
    for (auto _ : state) {
        FakeHost host;
        const size_t before = HeapInUse();
        auto rt = std::make_unique<nudge::Interpreter>(host);
        rt->locale = nudge::Locale::German();
        const size_t empty = HeapInUse();
        StatementTable table;
        for (int i = 0; i < 30000; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 6) {
            case 0: table.push_back({19, "Marke" + n, 0}); break;
            case 1: table.push_back({22, "wert" + n + "=Text Nummer " + n, 0}); break;
            case 2: table.push_back({22, "summe=[summe]+" + n + "|C", 0}); break;
            case 3: table.push_back({29, "\"[wert" + n + "]\"=\"x\"", 0}); break;
            case 4: table.push_back({22, "x=nie", 0}); break;
            default: table.push_back({18, "", 0}); break;
            }
        }
        table.push_back({45, "", 0});
        rt->statements = std::move(table);
        const size_t loaded = HeapInUse();
        int16_t mode = nudge::run_mode::kHandler;
        nudge::ExecuteStatements(*rt, 0, mode);
        const size_t ran = HeapInUse();
        mode = nudge::run_mode::kHandler;
        nudge::ExecuteStatements(*rt, 0, mode);
        const size_t ranTwice = HeapInUse();
        state.counters["after two runs bytes/statement"] = static_cast<double>(ranTwice - empty) / 30001.0;
        state.counters["table bytes/statement"] = static_cast<double>(loaded - empty) / 30001.0;
        state.counters["after one run bytes/statement"] = static_cast<double>(ran - empty) / 30001.0;
        benchmark::DoNotOptimize(before);
    }
}
BENCHMARK(BM_ScriptMemory30000)->Iterations(1);

} // namespace
