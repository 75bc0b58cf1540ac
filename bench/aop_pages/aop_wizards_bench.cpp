// What the engineer waits for when a wizard opens on the bundled example: from construction to
// the first step shown, its computation included. Targets, Release build on the CI machine:
// the stream-simulation wizard on the first crossing under 2 s, the low-flow wizard (two
// computations) on the second under 3 s.
#include <benchmark/benchmark.h>

#include <string>

#include "crossing_fixtures.h"
#include "dialogs/aop/aop_wizards.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "ui/grid/sheet_rows.h"

namespace {

bool LoadExample() {
  qv7test::EnsureShapeDatabase();
  ResetAnalysisOptions();
  ResetProjectStore();
  ResetSheetGlobals();
  return daReadQV7ProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7",
                              true) &&
         GetCrossingCount() == 2;
}

void BM_AOPWizardOpen(benchmark::State& state) {
  if (!LoadExample()) {
    state.SkipWithError("the example could not be read");
    return;
  }
  SelectCrossing(0);
  for (auto _ : state) {
    AOP::AOPDlg::CDlgAOP wizard;
    benchmark::DoNotOptimize(wizard.BeginModal());
  }
  ResetProjectStore();
}
BENCHMARK(BM_AOPWizardOpen)->Unit(benchmark::kMillisecond);

void BM_LowFlowWizardOpen(benchmark::State& state) {
  if (!LoadExample()) {
    state.SkipWithError("the example could not be read");
    return;
  }
  SelectCrossing(1);
  for (auto _ : state) {
    AOP::LowFlowDlg::CDlgLowFlow wizard;
    benchmark::DoNotOptimize(wizard.BeginModal());
  }
  ResetProjectStore();
}
BENCHMARK(BM_LowFlowWizardOpen)->Unit(benchmark::kMillisecond);

}  // namespace
