// What the engineer waits for in the analysis results dialog, headless, on the bundled example:
// opening it on Mill Creek (the analysis and the first table; target under 200 ms), switching to
// each table type on the analysed crossing (under 5 ms each) and the profile data of East Pipe at
// 75 cfs (under 20 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "example_project.h"
#include "dialogs/results/profile_data_dialog.h"
#include "dialogs/results/results_dialog.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace {

bool LoadExample() {
  if (!g_crossings.empty() && g_crossings[0].m_name == "Mill Creek") return true;
  return qv7test::LoadBundledExample();
}

void BM_OpenResultsHeadless(benchmark::State& state) {
  if (!LoadExample()) {
    state.SkipWithError("the bundled example did not load");
    return;
  }
  for (auto _ : state) {
    g_crossings[0].m_computed = false;
    AnalyzeCrossing(g_crossings[0], false);
    CDlgQV7AnalysisResults dialog(0);
    benchmark::DoNotOptimize(dialog.BeginModal());
    benchmark::DoNotOptimize(dialog.Grid(CDlgQV7AnalysisResults::kGridId)->GetRowCount());
  }
}
BENCHMARK(BM_OpenResultsHeadless)->Unit(benchmark::kMillisecond);

// Argument: the table type (0 crossing summary to 4 customised).
void BM_RefreshTable(benchmark::State& state) {
  if (!LoadExample() || !AnalyzeCrossing(g_crossings[0], false)) {
    state.SkipWithError("the bundled example did not analyse");
    return;
  }
  static const int kRadios[] = {
      CDlgQV7AnalysisResults::kCrossingSummaryId, CDlgQV7AnalysisResults::kCulvertSummaryId,
      CDlgQV7AnalysisResults::kProfilesId, CDlgQV7AnalysisResults::kTaperedInletId,
      CDlgQV7AnalysisResults::kCustomId};
  CDlgQV7AnalysisResults dialog(0);
  dialog.BeginModal();
  const int radio = kRadios[state.range(0)];
  for (int id : kRadios) dialog.CheckButton(id, id == radio);
  for (auto _ : state) {
    dialog.OnTableTypeChanged();
    benchmark::DoNotOptimize(dialog.Grid(CDlgQV7AnalysisResults::kGridId)->GetColumnCount());
  }
}
BENCHMARK(BM_RefreshTable)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ProfileData(benchmark::State& state) {
  if (!LoadExample() || !AnalyzeCrossing(g_crossings[0], false)) {
    state.SkipWithError("the bundled example did not analyse");
    return;
  }
  const auto& flows = g_crossings[0].m_output.m_crossingFlow;
  int flow = -1;
  for (int f = 0; f + 1 < flows.GetNumFlows(); ++f)
    if (std::fabs(flows.GetFlowFromIndex(f) - 75.0) < 1e-9) flow = f;
  if (flow < 0) {
    state.SkipWithError("no 75 cfs discharge");
    return;
  }
  for (auto _ : state) {
    profileData::CDlgQV7ProfileData dialog;
    dialog.m_crossing = &g_crossings[0];
    dialog.m_culvertIndex = 0;
    dialog.m_flowIndex = flow;
    benchmark::DoNotOptimize(dialog.BeginModal());
    benchmark::DoNotOptimize(dialog.m_depths.size());
  }
}
BENCHMARK(BM_ProfileData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
