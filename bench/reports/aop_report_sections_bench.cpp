// The six AOP and low-flow report sections of the example project's two crossings, computed
// beforehand, written into one script with the four slice plots drawn and saved (target
// under 1 s, Release build on the CI machine).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "gui/plot_renderer.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/aop/aop_sections.h"
#include "reports/report_writer.h"

namespace {

void BM_AopReportSections(benchmark::State& state) {
  RegisterQtPlotRenderer();
  qv7test::EnsureShapeDatabase();
  // The store is shared by the whole process; emptying it first keeps other crossings out of the
  // GetCrossingCount loops below.
  ResetProjectStore();
  if (!ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", true)
           .Complete()) {
    state.SkipWithError("the example project was not read");
    return;
  }
  for (int i = 0; i < GetCrossingCount(); ++i) {
    ECrossing& x = GetCrossing(i);
    AnalyzeCrossing(x, false);
    if (x.m_output.m_reachData) {
      // Points at the store's own crossing, since x is a reference and not a copy; it is set
      // before Compute and holds until the store is reset.
      x.m_output.m_reachData->m_crossing = &x;
      x.m_output.m_reachData->Compute();
    }
    if (x.m_output.m_lowFlowData) {
      x.m_output.m_lowFlowData->m_crossing = &x;
      x.m_output.m_lowFlowData->Compute();
    }
  }
  std::string folder = (std::filesystem::temp_directory_path() / "qv7bench_XXXXXX").string();
  // The string is not const because mkdtemp replaces the X's in place; it returns null when no
  // folder could be made.
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    // Each iteration gets a new name, Report1.docx, then Report2.docx, so none writes over an
    // earlier one's document; the files gather in the folder until the end.
    EReportWriter writer(folder + "/Report" + std::to_string(++run) + ".docx", kReportWord);
    writer.BeginReport(ScriptPlace::BesideDocument);
    for (int i = 0; i < GetCrossingCount(); ++i) {
      ECrossing& x = GetCrossing(i);
      // A crossing without reach data or low-flow data skips those three sections, so it may add
      // six, three or none.
      if (x.m_output.m_reachData) {
        for (const char* name :
             {"AOP: Cross-Sections", "AOP: Gradations", "AOP: Stream Simulation"})
          WriteReachSection(*x.m_output.m_reachData, writer, name);
      }
      if (x.m_output.m_lowFlowData) {
        for (const char* name : {"Low Flow Hydraulics", "Low Flow Hydraulics: Gradations",
                                 "Low Flow Hydraulics: Plots"})
          WriteLowFlowSection(*x.m_output.m_lowFlowData, writer, name);
      }
    }
    // Closing is inside the loop and so counts in the measured time.
    writer.CloseScript();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  ResetProjectStore();
}
BENCHMARK(BM_AopReportSections)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
