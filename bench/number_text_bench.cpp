// Writing numbers as text: the evaluator writes every intermediate result with WriteDecimals15,
// and every stored double goes through WriteDouble. Benchmarks report speed; they assert nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "core/locale.h"
#include "vars/format.h"
#include "vars/number_text.h"

namespace {

// Values as the evaluator meets them: whole numbers, short decimals, long fractions, tiny and
// huge magnitudes.
const double kWholeNumbers[] = {0, 1, -2, 42, 640, 1024, -32768, 123456789};
const double kFractions[] = {0.5, 12.25, -3.75, 1.0 / 3, 2.0 / 3, 10.1 + 0.2, 0.017453292, 123456.789,
                             0.000012345678901, -98765.4321, 3.141592653589793, 1e-10};

template <size_t N>
void RunDecimals15(benchmark::State& state, const double (&values)[N], bool leadingZero) {
    const nudge::Locale locale = nudge::Locale::German();
    size_t i = 0;
    for (auto _ : state) {
        std::string text = nudge::WriteDecimals15(values[i], locale, leadingZero);
        benchmark::DoNotOptimize(text.data());
        i = i + 1 == N ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WriteDecimals15_WholeNumbers(benchmark::State& state) { RunDecimals15(state, kWholeNumbers, false); }
BENCHMARK(BM_WriteDecimals15_WholeNumbers);

void BM_WriteDecimals15_Fractions(benchmark::State& state) { RunDecimals15(state, kFractions, false); }
BENCHMARK(BM_WriteDecimals15_Fractions);

void BM_WriteDecimals15_LeadingZero(benchmark::State& state) { RunDecimals15(state, kFractions, true); }
BENCHMARK(BM_WriteDecimals15_LeadingZero);

void BM_WriteDouble(benchmark::State& state) {
    const nudge::Locale locale = nudge::Locale::German();
    size_t i = 0;
    constexpr size_t n = sizeof kFractions / sizeof kFractions[0];
    for (auto _ : state) {
        std::string text = nudge::WriteDouble(kFractions[i], locale);
        benchmark::DoNotOptimize(text.data());
        i = i + 1 == n ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteDouble);

// A reference with a format, "[Wert\xA7#,##0.00]" in script bytes, as ExpandText formats it.
void BM_FormatValueNumber(benchmark::State& state) {
    const nudge::Locale locale = nudge::Locale::German();
    for (auto _ : state) {
        auto text = nudge::FormatValue("1234567,891", "#,##0.00", locale);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValueNumber);

void BM_FormatValueDate(benchmark::State& state) {
    const nudge::Locale locale = nudge::Locale::German();
    for (auto _ : state) {
        auto text = nudge::FormatValue("24.12.2026", "dddd, d. mmmm yyyy", locale);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValueDate);

} // namespace
