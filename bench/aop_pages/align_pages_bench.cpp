// What the engineer waits for on the "Align and Size Culvert" step, on the stored AOP crossing:
// one typed side slope of the low-flow channel, its computation and both rebuilds included
// (target 1 s), the two rebuilds alone (target 20 ms), and one trial of the barrel-size search
// (target 2 s), Release build on the CI machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "aop_page_host.h"
#include "dialogs/aop/align_pages.h"
#include "dialogs/aop/optimize_barrel.h"
#include "ui/grid/spreadsheet_driver.h"

namespace {

using AOP::AlignDlg::CDlgAlign;

void OpenAlignPage(CDlgAlign& page, qv7test::AopPageHost& host) {
  qv7test::LoadAopPageStore();
  g_crossings[0].m_culverts[0].m_manningsNSet = true;
  host.BeginModal();
  page.m_reachData.m_lowFlowChannel = true;
  page.RunChangeCycle();
}

void BM_AlignPageEdit(benchmark::State& state) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  OpenAlignPage(page, host);
  SheetDriver drive(page.CheckGrid());
  double slope = 5.0;  // H:1V
  for (auto _ : state) {
    slope = slope == 5.0 ? 4.0 : 5.0;  // a changed text, so the grid reports the edit
    drive.edit(drive.findRow("  Low Flow Channel Side Slope"), 1, std::to_string(slope));
    benchmark::DoNotOptimize(page.m_reachData.m_lowFlowChannelSideSlope);
  }
  qv7test::ClearAopPageStore();
}
BENCHMARK(BM_AlignPageEdit)->Unit(benchmark::kMillisecond);

void BM_AlignPageRebuilds(benchmark::State& state) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  OpenAlignPage(page, host);
  for (auto _ : state) {
    page.BuildCulvertGrid();
    page.RefreshChecks(true);
    benchmark::DoNotOptimize(page.CheckGrid().GetRowCount());
  }
  qv7test::ClearAopPageStore();
}
BENCHMARK(BM_AlignPageRebuilds)->Unit(benchmark::kMillisecond);

// One trial after the start of a search (its first computation not timed); the tick is the
// direct call, as the timer would make it.
void BM_BarrelOptimizationTrial(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    qv7test::LoadAopPageStore();
    g_crossings[0].m_culverts[0].m_manningsNSet = true;
    AOP::OptimizeDlg::ResetBarrelSearchState();
    AOP::ReachData data = *g_crossings[0].m_output.m_reachData;
    data.m_crossing = &g_crossings[0];
    data.m_optimizeVelocity = false;
    auto dialog = std::make_unique<AOP::OptimizeDlg::CDlgOptimizeBarrel>(data);
    dialog->BeginModal();
    dialog->RunTrial(false);  // the start size, evaluated without a step
    state.ResumeTiming();
    dialog->RunTrial(false);  // a step, the embedment and the computation
    benchmark::DoNotOptimize(AOP::OptimizeDlg::g_barrelTrialCount);
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
  AOP::OptimizeDlg::ResetBarrelSearchState();
  qv7test::ClearAopPageStore();
}
BENCHMARK(BM_BarrelOptimizationTrial)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
