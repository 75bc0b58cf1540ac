// What a user of the command line waits for: the whole "qv7 -buildfullreport GENERATE"
// process on a copy of the bundled two-crossing example, from the start of the program to
// its exit (start-up, read, analysis, the script with its 12 pictures, the report program's
// .docx, the clean-up). Target: at most 0.5 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/quiet_child.h"
#include "platform/system/process.h"

namespace {

namespace fs = std::filesystem;

void BM_FullReportProcess(benchmark::State& state) {
  const fs::path work = fs::path(QV7_BINARY_DIR) / "bench_full_report_process";
  fs::create_directories(work);
  const fs::path example = fs::path(QV7_SOURCE_DIR) / "examples/open_run_save/two_crossings.qv7";
  const fs::path project = work / "two_crossings.qv7";
  const fs::path document = work / "two_crossings.docx";
  const std::string program = std::string(QV7_BINARY_DIR) + "/bin/qv7";
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(example, project, fs::copy_options::overwrite_existing);
    std::error_code ec;
    fs::remove(document, ec);
    state.ResumeTiming();
    int exitCode = -1;
    bool started = false;
    {
      QuietChild quiet;
      started = LaunchProcess({program, "-buildfullreport", "GENERATE", project.string()},
                              work.string(), false, false, &exitCode);
    }
    if (!started || exitCode != 0 || !fs::exists(document)) {
      state.SkipWithError("qv7 -buildfullreport GENERATE did not write its document");
      break;
    }
  }
  state.SetLabel("target <= 500 ms");
}
BENCHMARK(BM_FullReportProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
