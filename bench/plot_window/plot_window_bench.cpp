// One frame of a plot window as the user waits for it: the standard crossing's profile plot
// drawn by the plot renderer at 900 x 645, as a plot window paints it. Target: under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "crossing_fixtures.h"
#include "gui/plot_renderer.h"
#include "reports/crossing_plots.h"
#include "ui/plot.h"

namespace {

void BM_PlotWindowFrame(benchmark::State& state) {
  EnsureGuiApplication();
  qv7test::EnsureShapeDatabase();
  ECrossing crossing = qv7test::StandardPlotCrossing();
  ECrossingPlots builder(&crossing, 0, nullptr, nullptr);
  builder.m_useFlowIndex = true;
  builder.m_flowIndex = 1;
  builder.PlotProfile();
  std::unique_ptr<EPlot> plot(builder.m_plot);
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
