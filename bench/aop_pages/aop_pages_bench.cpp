// What the engineer waits for on the "Input Reach Data" step of the stream-simulation wizard,
// on the stored AOP crossing: one typed peak flow, its computation included (target 1 s), and
// the rebuild of the whole grid alone (every edit rebuilds it; target 20 ms), Release build on
// the CI machine.
#include <benchmark/benchmark.h>

#include <string>

#include "aop_page_host.h"
#include "dialogs/aop/reach_data_pages.h"
#include "ui/grid/spreadsheet_driver.h"

namespace {

using AOP::ReachDataDlg::CDlgReachData;

void BM_ReachDataPageEdit(benchmark::State& state) {
  qv7test::LoadAopPageStore();
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  host.BeginModal();
  page.m_reachData.Compute();
  page.FillGrid(true);
  SheetDriver drive(page.Grid());
  const int peak = drive.findRow("Peak Flow (Hydraulic Design Flow)") + 1;
  double flow = 100.0;  // cfs
  for (auto _ : state) {
    flow = flow == 100.0 ? 110.0 : 100.0;  // a changed text, so the grid reports the edit
    drive.edit(peak, 1, std::to_string(flow));
    benchmark::DoNotOptimize(page.m_reachData.m_flowPeak);
  }
  qv7test::ClearAopPageStore();
}
BENCHMARK(BM_ReachDataPageEdit)->Unit(benchmark::kMillisecond);

void BM_ReachDataPageRebuild(benchmark::State& state) {
  qv7test::LoadAopPageStore();
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  host.BeginModal();
  page.m_reachData.Compute();
  for (auto _ : state) {
    page.FillGrid(true);
    benchmark::DoNotOptimize(page.Grid().GetRowCount());
  }
  qv7test::ClearAopPageStore();
}
BENCHMARK(BM_ReachDataPageRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
