// Command 53 calling a macro function: a 5-statement function called 10 000 times from a script
// of 10 statements and from one of 30 000 (a third of them labels). The label index is extended
// and trimmed by the function's statements only, so the large script should cost about the same.
#include <benchmark/benchmark.h>

#include "commands/script_call.h"
#include "core/execute.h"
#include "fake_host.h"
#include "start/interpreter.h"

namespace {

using nudge::test::FakeHost;

void BM_MacroFunctionCalls(benchmark::State& state) {
    FakeHost host;
    host.files.Put("C:\\MAKRO.NGS", "19\tFunktion\r\n22\tA=1\r\n22\tB=2\r\n22\tC=3\r\n45\r\n");
    nudge::Interpreter rt(host);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        rt.statements.emplace_back(i % 3 == 0 ? 19 : 22, i % 3 == 0 ? "Marke" + std::to_string(i) : "X=1");
    }
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) nudge::CallScriptFunction(rt, "Funktion|C:\\MAKRO.NGS||", 1);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_MacroFunctionCalls)->Arg(10)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
