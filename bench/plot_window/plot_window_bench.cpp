// One frame of a plot window as the user waits for it: the standard crossing's profile plot
// drawn by the plot renderer at 900 x 645, as a plot window paints it. Target: under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "gui/plot_renderer.h"
#include "plot_fixtures.h"

namespace {

void BM_PlotWindowFrame(benchmark::State& state) {
  EnsureGuiApplication();
  ECrossing crossing(false);
  const std::unique_ptr<EPlot> plot = qv7test::StandardProfilePlot(crossing);
  const ChartModel* chart = plot ? plot->Chart() : nullptr;
  if (!chart) {
    state.SkipWithError("the profile plot was not made");
    return;
  }
  for (auto _ : state) {
    const QImage frame = RenderChartImage(*chart, 900, 645);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetLabel("target < 30 ms");
}
BENCHMARK(BM_PlotWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
