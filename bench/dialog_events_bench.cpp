// Mouse moves over a dialog window whose script has no "Anzeige_Mausbewegung" label: what the
// rules cost per move once the label was looked up (storing the place and nothing else). The
// script has 30 000 statements, so a label lookup per move would show.
#include <benchmark/benchmark.h>

#include "core/execute.h"
#include "dialog/dialog_events.h"
#include "dialog/dialog_model.h"
#include "fake_host.h"
#include "start/interpreter.h"

namespace {

void BM_ThousandMouseMovesWithoutTheLabel(benchmark::State& state) {
    nudge::test::FakeHost host;
    nudge::Interpreter rt(host);
    rt.statements.assign(30000, nudge::Statement{19, "Marke", 0});
    const std::shared_ptr<nudge::DialogWindow> window = nudge::CurrentLoadedWindow(rt);
    nudge::DialogEvents& sink = *host.dialogs.sink;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) sink.MouseMoved(window->id, 15.0 * (i % 400), 15.0 * (i % 300));
        benchmark::DoNotOptimize(rt.values.mouseX);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandMouseMovesWithoutTheLabel)->Unit(benchmark::kMicrosecond);

} // namespace
