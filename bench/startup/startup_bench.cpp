// What a batch caller waits for: the whole "qv7 -openrunsave" process on a copy of a project
// (the bundled example, and a one-pipe project), from the start of the program to its exit
// (start-up, shape database, read, analysis, result files, save).
// Besides the mean, each gives the least elapsed time of its runs (least_ms: a shared machine
// only ever adds to it; target <= 12 ms for the one-pipe project, a 4 ft pipe in a rectangular
// channel with 11 flows), and per run the process's processor time (cpu_ms) and its page faults
// (minor_faults, which a busy machine does not move).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/quiet_child.h"
#include "platform/system/process.h"

namespace {

namespace fs = std::filesystem;

// The children waited for so far: processor time (ms) and minor page faults.
struct ChildUsage {
  double cpuMs = 0.0;
  double minorFaults = 0.0;
};
ChildUsage ChildrenSoFar() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), static_cast<double>(usage.ru_minflt)};
}

// One run of "qv7 -openrunsave" on a fresh copy of a_example per iteration.
void RunOpenRunSave(benchmark::State& state, const fs::path& a_example) {
  const fs::path work = fs::path(QV7_BINARY_DIR) / "bench_startup";
  fs::create_directories(work);
  const fs::path project = work / a_example.filename();
  const std::string program = std::string(QV7_BINARY_DIR) + "/bin/qv7";
  const ChildUsage before = ChildrenSoFar();
  double leastMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(a_example, project, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    int exitCode = -1;
    bool started = false;
    const auto start = std::chrono::steady_clock::now();
    {
      QuietChild quiet;
      started = LaunchProcess({program, "-openrunsave", project.string()}, work.string(), false,
                              false, &exitCode);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    leastMs = leastMs > 0.0 ? std::min(leastMs, ms) : ms;
    if (!started || exitCode != 0) {
      state.SkipWithError("qv7 -openrunsave did not run to success");
      return;
    }
  }
  const ChildUsage after = ChildrenSoFar();
  const double runs =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["least_ms"] = leastMs;
  state.counters["cpu_ms"] = (after.cpuMs - before.cpuMs) / runs;
  state.counters["minor_faults"] = (after.minorFaults - before.minorFaults) / runs;
}

void BM_OpenRunSaveProcess(benchmark::State& state) {
  RunOpenRunSave(state, fs::path(QV7_SOURCE_DIR) / "examples/open_run_save/two_crossings.qv7");
}
BENCHMARK(BM_OpenRunSaveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A one-pipe project: what a batch start costs when the analysis itself is small.
void BM_OpenRunSaveProcessOnePipe(benchmark::State& state) {
  RunOpenRunSave(state, fs::path(QV7_SOURCE_DIR) / "bench/data/one_pipe.qv7");
  state.SetLabel("target least_ms <= 12");
}
BENCHMARK(BM_OpenRunSaveProcessOnePipe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
