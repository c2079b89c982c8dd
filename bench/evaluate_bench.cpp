// Expression evaluator benchmarks: the short expressions scripts compute all the time, and long
// texts that show the evaluator stays linear in the length of the text.
#include <benchmark/benchmark.h>

#include <string>

#include "fake_host.h"
#include "start/interpreter.h"
#include "vars/evaluate.h"

namespace {

using nudge::test::FakeHost;

void EvaluateText(benchmark::State& state, const std::string& text) {
    FakeHost host;
    nudge::Interpreter rt(host);
    rt.locale = nudge::Locale::German();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nudge::Evaluate(rt, text));
    }
}

void BM_EvaluateArithmetic(benchmark::State& state) { EvaluateText(state, "2+3*4-(5/2)"); }
BENCHMARK(BM_EvaluateArithmetic);

void BM_EvaluateNumber(benchmark::State& state) { EvaluateText(state, "120"); }
BENCHMARK(BM_EvaluateNumber);

void BM_EvaluateComparison(benchmark::State& state) { EvaluateText(state, "12>=5"); }
BENCHMARK(BM_EvaluateComparison);

void BM_EvaluateFunctions(benchmark::State& state) { EvaluateText(state, "INT(SIN(30)*100)+SQR(16)"); }
BENCHMARK(BM_EvaluateFunctions);

// "1+1+...+1" with the given number of operators.
void BM_EvaluateLongSum(benchmark::State& state) {
    std::string text = "1";
    for (int64_t i = 0; i < state.range(0); ++i) text += "+1";
    EvaluateText(state, text);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EvaluateLongSum)->Arg(100)->Arg(15000)->Unit(benchmark::kMicrosecond);

// Parentheses nested the given number of levels deep around one number.
void BM_EvaluateNested(benchmark::State& state) {
    const auto depth = static_cast<size_t>(state.range(0));
    const std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
    EvaluateText(state, text);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EvaluateNested)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

