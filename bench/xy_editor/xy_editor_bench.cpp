// Refilling the XY series editor's grid for 900 points, as a change of the point count does
// (x, y and a second y column, in SI so every value is converted). Target: under 100 ms.
#include <benchmark/benchmark.h>

#include "dialogs/points/xy_series_editor.h"
#include "foundation/settings/analysis_options.h"
#include "ui/grid/sheet_rows.h"

namespace {

constexpr int kPoints = 900;

void BM_RefillXYEditor900(benchmark::State& state) {
  SetUnitSystemFlag(1);
  XYSeries::EXYSeries series;
  series.m_seriesName = "Stage-storage";
  series.m_xName = "Stage";
  series.m_xUnits = "ft";
  series.m_yName = "Storage";
  series.m_yUnits = "ft^3";
  series.m_enableYY = true;
  series.m_yyName = "Outflow";
  series.m_yyUnits = "cfs";
  series.m_yyConvert = "cms";
  series.m_enableMax = true;
  series.SetSize(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    series.SetXValue(i, 0.1 * i);
    series.SetYValue(i, 50.0 * i);
    series.SetYYValue(i, 2.5 * i);
  }
  XYSeries::CDlgXYSeries dialog(series);
  dialog.BeginModal();
  for (auto _ : state) {
    dialog.FillGrid();
    benchmark::DoNotOptimize(dialog.Grid(XYSeries::CDlgXYSeries::kGridId)->GetRowCount());
  }
  ResetSheetGlobals();
  ResetAnalysisOptions();
  state.SetLabel("target < 100 ms");
}
BENCHMARK(BM_RefillXYEditor900)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
