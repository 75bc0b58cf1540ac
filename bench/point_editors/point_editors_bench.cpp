// A typed point count and the grid rebuild it causes, on the channel editor (9999 points) and
// the roadway editor (5000): each keystroke must keep typing responsive. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/roadway_shape_dialog.h"
#include "foundation/settings/analysis_options.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/grid/sheet_rows.h"

namespace {

// Alternates between the full count and one point less, so that every change rebuilds.
void BM_ChannelCountChange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TailwaterChannelData channel;
  ChannelCrossSection& s = channel.m_crossSection;
  s.m_numPoints = n;
  for (int i = 0; i < n; ++i) {
    s.m_stations.push_back(i);
    s.m_elevations.push_back(100.0 + (i % 7));
    s.m_manningsN.push_back(0.035);
  }
  Tailwater::CDlgIrregTWChannel dialog;
  dialog.SetChannel(channel);
  dialog.BeginModal();
  DialogDriver driver(dialog);
  bool full = true;
  for (auto _ : state) {
    full = !full;
    driver.setText(Tailwater::CDlgIrregTWChannel::kCountId, std::to_string(full ? n : n - 1));
    benchmark::DoNotOptimize(dialog.Grid(Tailwater::CDlgIrregTWChannel::kGridId)->GetRowCount());
  }
  ResetSheetGlobals();
  state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_ChannelCountChange)->Arg(9999)->Unit(benchmark::kMillisecond);

void BM_RoadwayCountChange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RoadwayData road;
  road.SetNumPoints(n);
  for (int i = 0; i < n; ++i) {
    road.m_stations[static_cast<size_t>(i)] = 2.0 * i;
    road.m_elevations[static_cast<size_t>(i)] = 110.0 + 0.01 * (i % 50);
  }
  InputDlgs::CDlgIrregularRoadwayShape dialog(road);
  dialog.BeginModal();
  DialogDriver driver(dialog);
  bool full = true;
  for (auto _ : state) {
    full = !full;
    driver.setText(InputDlgs::CDlgIrregularRoadwayShape::kCountId,
                   std::to_string(full ? n : n - 1));
    benchmark::DoNotOptimize(
        dialog.Grid(InputDlgs::CDlgIrregularRoadwayShape::kGridId)->GetRowCount());
  }
  ResetSheetGlobals();
  state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_RoadwayCountChange)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
