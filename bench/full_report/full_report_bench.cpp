// The full report of the bundled two-crossing example with GENERATE, as "qv7 -buildfullreport"
// runs it after reading the project: every crossing validated and analysed, the script written
// with its 12 pictures drawn off screen, and the report program's .docx.
// Target: under 3 s on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/full_report.h"
#include "app/shared_memory_link.h"
#include "foundation/files/files_folders.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace {

void BM_FullReportExample(benchmark::State& state) {
  char templ[] = "/tmp/qv7bench_XXXXXX";
  const std::string dir = std::string(mkdtemp(templ)) + "/";
  InitProgramFolders();  // the report program and the Qt module beside this program
  if (!ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7",
                       false)
           .Complete()) {
    state.SkipWithError("the example did not read");
    return;
  }
  ESharedMemoryLink link;
  link.settings.projectFolder = dir;
  link.settings.projectName = "two_crossings";
  link.settings.runReportProgram = true;
  for (auto _ : state) {
    for (ECrossing& crossing : g_crossings) crossing.m_computed = false;
    if (RunCommandLineReport(link) != 0) {
      state.SkipWithError("the full report failed");
      break;
    }
  }
  state.SetLabel("target < 3 s");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FullReportExample)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
