// Filling a parameter sheet of the size the XY series editor refills (900 number rows) and
// dumping it. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace {

constexpr int kRows = 900;

void BM_FillParameterSheet(benchmark::State& state) {
  ResetSheetGlobals();
  g_sheetColumnCount = 4;
  g_sheetUnitsSI = true;
  for (auto _ : state) {
    CSpreadSheetZOLT grid;
    grid.SetColumnCount(4);
    grid.SetRowCount(kRows + 1);
    AddParameterHeaderRow(grid);
    int row = 0;
    for (int i = 0; i < kRows; ++i) {
      double depth = 0.5 * i;  // ft
      AddFloatRow(grid, row, "Depth " + std::to_string(i + 1), depth, "ft", "m", "", false, 3);
    }
    const std::string dump = DumpSheet(grid);
    benchmark::DoNotOptimize(dump.data());
  }
  ResetSheetGlobals();
  state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_FillParameterSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
