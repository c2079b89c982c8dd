// Interpreter core benchmarks: loading a large script and dispatching statements.
#include <benchmark/benchmark.h>

#include "core/execute.h"
#include "fake_host.h"
#include "script_builder.h"
#include "start/interpreter.h"
#include "start/loader.h"
#include "vars/expand_text.h"
#include "vars/variables.h"

namespace {

using nudge::test::FakeHost;

std::string BigScript(int statements) {
    std::vector<std::string> lines;
    lines.reserve(statements);
    for (int i = 0; i < statements; ++i) {
        lines.push_back(i % 3 == 0 ? "19\tMarke" + std::to_string(i) : "3\tText Nummer " + std::to_string(i) + "|F");
    }
    return nudge::test::Script(lines);
}

void BM_LoadScript30000(benchmark::State& state) {
    FakeHost host;
    host.files.Put("C:\\GROSS.NGS", BigScript(30000));
    for (auto _ : state) {
        nudge::Interpreter rt(host);
        benchmark::DoNotOptimize(nudge::LoadScript(rt, "C:\\GROSS.NGS", 1));
    }
    state.SetItemsProcessed(state.iterations() * 30000);
}
BENCHMARK(BM_LoadScript30000)->Unit(benchmark::kMillisecond);

// Statements whose handlers do nothing: what the loop itself costs per statement (expansion,
// dispatch, the tick read that decides whether window messages are due). A handler run ends
// at the last statement without ending the process.
void BM_DispatchStatements(benchmark::State& state) {
    FakeHost host;
    nudge::Interpreter rt(host);
    const int count = static_cast<int>(state.range(0));
    rt.statements.assign(count, nudge::Statement{19, "Marke mit etwas Text", 0});
    for (auto _ : state) {
        int16_t mode = nudge::run_mode::kHandler;
        rt.values.abort = false;
        // The last statement must not end the program: stop the run there instead.
        rt.statements.back() = nudge::Statement{19, "Ende", 0};
        rt.commands.Register(19, [](nudge::CommandContext& ctx) {
            return ctx.frame.current == ctx.frame.last ? nudge::Flow::Stop : nudge::Flow::Next;
        });
        nudge::ExecuteStatements(rt, 0, mode);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DispatchStatements)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ExpandFiveReferences(benchmark::State& state) {
    FakeHost host;
    nudge::Interpreter rt(host);
    for (const char* name : {"Kunde", "Anzahl", "Preis", "Datum", "Ort"}) nudge::SetVariable(rt, name, "Wert von x");
    for (int i = 0; i < 200; ++i) nudge::SetVariable(rt, "Var" + std::to_string(i), "x");
    const std::string text = "Kunde [Kunde] bestellt [Anzahl] St\xFC" "ck zu [Preis] Euro am [Datum] in [Ort].";
    std::string work;
    for (auto _ : state) {
        work = text;
        nudge::ExpandText(rt, work);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_ExpandFiveReferences);


} // namespace

