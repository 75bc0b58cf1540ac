// What a modeller waits for when preparing a host model: the whole "qv7 -buildflowtwtable"
// process with the default table settings, from start-up to exit, on a copy of a project
// (the one-pipe crossing, and the bundled two-crossing example).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/quiet_child.h"
#include "platform/system/process.h"

namespace {

namespace fs = std::filesystem;

void RunFlowTables(benchmark::State& state, const char* relativeProject) {
  const fs::path source = fs::path(QV7_SOURCE_DIR) / relativeProject;
  const fs::path work = fs::path(QV7_BINARY_DIR) / "bench_flow_tables" / source.stem();
  fs::create_directories(work);
  const fs::path project = work / source.filename();
  const std::string program = std::string(QV7_BINARY_DIR) + "/bin/qv7";
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(source, project, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    int exitCode = -1;
    bool started = false;
    {
      QuietChild quiet;
      started = LaunchProcess({program, "-buildflowtwtable", project.string()}, work.string(),
                              false, false, &exitCode);
    }
    if (!started || exitCode != 0) {
      state.SkipWithError("qv7 -buildflowtwtable did not run to success");
      break;
    }
  }
}

void BM_FlowTableProcessOnePipe(benchmark::State& state) {
  RunFlowTables(state, "bench/data/one_pipe.qv7");
}
BENCHMARK(BM_FlowTableProcessOnePipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlowTableProcessTwoCrossings(benchmark::State& state) {
  RunFlowTables(state, "examples/open_run_save/two_crossings.qv7");
}
BENCHMARK(BM_FlowTableProcessTwoCrossings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
