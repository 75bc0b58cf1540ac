// What an engineer preparing a host model waits for: the whole "qv7 -buildhwtwtable"
// process, from the start of the program to its exit, on the one-pipe project and on the
// bundled two-crossing example. Each run starts from a fresh copy of the project, so no
// grid is up to date and every cell is computed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/quiet_child.h"
#include "platform/system/process.h"

namespace {

namespace fs = std::filesystem;

void RunGridProcess(benchmark::State& state, const char* a_project) {
  const fs::path source = fs::path(QV7_SOURCE_DIR) / a_project;
  const fs::path work = fs::path(QV7_BINARY_DIR) / "bench_hw_tw_grid" / source.stem();
  const std::string program = std::string(QV7_BINARY_DIR) + "/bin/qv7";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path project = work / source.filename();
    fs::copy_file(source, project);
    state.ResumeTiming();
    int exitCode = -1;
    bool started = false;
    {
      QuietChild quiet;
      started = LaunchProcess({program, "-buildhwtwtable", project.string()}, work.string(), false,
                              false, &exitCode);
    }
    if (!started || exitCode != 0) {
      state.SkipWithError("qv7 -buildhwtwtable did not run to success");
      break;
    }
  }
}

void BM_HwTwGridOnePipe(benchmark::State& state) {
  RunGridProcess(state, "bench/data/one_pipe.qv7");
}
BENCHMARK(BM_HwTwGridOnePipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HwTwGridTwoCrossings(benchmark::State& state) {
  RunGridProcess(state, "examples/open_run_save/two_crossings.qv7");
}
BENCHMARK(BM_HwTwGridTwoCrossings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
