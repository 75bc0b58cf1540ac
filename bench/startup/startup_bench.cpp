// What a batch caller waits for: the whole "qv7 -openrunsave" process on a copy of a project
// (the bundled example, and a one-pipe project), from the start of the program to its exit
// (start-up, shape database, read, analysis, result files, save).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/quiet_child.h"
#include "platform/system/process.h"

namespace {

namespace fs = std::filesystem;

// One run of "qv7 -openrunsave" on a fresh copy of a_example per iteration.
void RunOpenRunSave(benchmark::State& state, const fs::path& a_example) {
  const fs::path work = fs::path(QV7_BINARY_DIR) / "bench_startup";
  fs::create_directories(work);
  const fs::path project = work / a_example.filename();
  const std::string program = std::string(QV7_BINARY_DIR) + "/bin/qv7";
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(a_example, project, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    int exitCode = -1;
    bool started = false;
    {
      QuietChild quiet;
      started = LaunchProcess({program, "-openrunsave", project.string()}, work.string(), false,
                              false, &exitCode);
    }
    if (!started || exitCode != 0) {
      state.SkipWithError("qv7 -openrunsave did not run to success");
      break;
    }
  }
}

void BM_OpenRunSaveProcess(benchmark::State& state) {
  RunOpenRunSave(state, fs::path(QV7_SOURCE_DIR) / "examples/open_run_save/two_crossings.qv7");
}
BENCHMARK(BM_OpenRunSaveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A one-pipe project: what a batch start costs when the analysis itself is small.
void BM_OpenRunSaveProcessOnePipe(benchmark::State& state) {
  RunOpenRunSave(state, fs::path(QV7_SOURCE_DIR) / "bench/data/one_pipe.qv7");
}
BENCHMARK(BM_OpenRunSaveProcessOnePipe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
