// Open-run-save as its size grows.
// BM_HeldPerCrossing: the bundled example's two crossings repeated, read, then analysed and
// written as open-run-save writes them (result files, no pictures): the heap the store still
// holds per crossing beyond the read once every result is written (counter
// held_bytes_per_crossing; target <= 64 KB). QV7_BENCH_CROSSINGS asks for another count.
// BM_UserFlows: the whole "qv7 -openrunsave" process on the one-pipe fixture with a user list
// of N flows (counter cpu_seconds: the process's own processor time); BM_UserFlowRatio gives
// 10,000 flows' time over 1,000 flows' (target <= 10), the least of three runs of each, in
// elapsed and in processor time (the latter barely moved by a busy machine).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/quiet_child.h"
#include "engine/crossing/crossing.h"
#include "platform/system/process.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

fs::path WorkFolder() {
  const fs::path work = fs::path(QV7_BINARY_DIR) / "bench_open_run_save";
  fs::create_directories(work);
  return work;
}

int Copies() {
  const char* asked = std::getenv("QV7_BENCH_CROSSINGS");
  const long n = asked ? std::strtol(asked, nullptr, 10) : 0;
  return n > 0 && n <= 200000 ? static_cast<int>((n + 1) / 2) : 250;
}

std::string RepeatedExample(int copies) {
  const std::string example =
      ReadText(fs::path(QV7_SOURCE_DIR) / "examples/open_run_save/two_crossings.qv7");
  const size_t first = example.find("STARTCROSSING");
  const size_t end = example.find("ENDPROJECTFILE");
  std::string head = example.substr(0, first);
  const std::string count = "NUMCROSSINGS         2";
  head.replace(head.find(count), count.size(),
               "NUMCROSSINGS         " + std::to_string(2 * copies));
  std::string text = head;
  for (int k = 0; k < copies; ++k) text += example.substr(first, end - first);
  return text + "ENDPROJECTFILE";
}

void BM_HeldPerCrossing(benchmark::State& state) {
  const fs::path project = WorkFolder() / "repeated.qv7";
  WriteText(project, RepeatedExample(Copies()));
  double held = 0.0;
  for (auto _ : state) {
    ResetProjectStore();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    const ProjectReadResult read = ReadProjectFile(project.string(), true);
    const size_t afterRead = mallinfo2().uordblks;
    if (!read.Complete()) {
      state.SkipWithError("the repeated example did not read");
      return;
    }
    EOutputTableVector::SetResultFileNames(project.string());
    const HostResultStatus written = WriteHostResultFiles(g_crossings, false);
    const size_t afterRun = mallinfo2().uordblks;
    if (!written.allWritten) {
      state.SkipWithError("the result files were not written");
      return;
    }
    held = (static_cast<double>(afterRun) - static_cast<double>(afterRead)) / read.crossingsAdded;
    benchmark::DoNotOptimize(before);
  }
  state.counters["held_bytes_per_crossing"] = held;
  state.counters["crossings"] = 2 * Copies();
  state.SetLabel("target held <= 64 KB per crossing");
  ResetProjectStore();
}
BENCHMARK(BM_HeldPerCrossing)->Unit(benchmark::kMillisecond)->Iterations(1);

// The one-pipe fixture with its user list replaced by n flows from 10 to 150 cfs.
std::string UserFlowProject(int n) {
  const std::string fixture = ReadText(fs::path(QV7_SOURCE_DIR) / "bench/data/one_pipe.qv7");
  std::istringstream in(fixture);
  std::ostringstream out;
  std::string line;
  bool skipping = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("DISCHARGEMETHOD ", 0) == 0) line = "DISCHARGEMETHOD      1";
    if (line.rfind("DISCHARGEXYUSER ", 0) == 0) {
      out << "DISCHARGEXYUSER      " << n << "\r\n";
      for (int k = 0; k < n; ++k) {
        char value[64];
        std::snprintf(value, sizeof value, "DISCHARGEXYUSER_Y    %f\r\n",
                      10.0 + 140.0 * k / (n - 1));
        out << value << "DISCHARGEXYUSER_NAME \"\"\r\n";
      }
      skipping = true;
      continue;
    }
    if (skipping && line.rfind("DISCHARGEXYUSER_", 0) == 0) continue;
    skipping = false;
    out << line << "\r\n";
  }
  return out.str();
}

// Processor time of the children waited for so far, in seconds.
double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct RunTimes {
  double wall = -1.0;  // s; negative: the run failed
  double cpu = -1.0;   // s
};

// One whole open-run-save process on a fresh copy of the project.
RunTimes RunOnce(const fs::path& project, const std::string& text) {
  WriteText(project, text);
  const double cpuBefore = ChildCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  int exitCode = -1;
  bool started = false;
  {
    QuietChild quiet;
    started =
        LaunchProcess({std::string(QV7_BINARY_DIR) + "/bin/qv7", "-openrunsave", project.string()},
                      project.parent_path().string(), false, false, &exitCode);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!started || exitCode != 0) return RunTimes();
  return RunTimes{wall, ChildCpuSeconds() - cpuBefore};
}

void BM_UserFlows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = UserFlowProject(n);
  const fs::path project = WorkFolder() / ("user" + std::to_string(n) + ".qv7");
  double cpu = 0.0;
  for (auto _ : state) {
    const RunTimes run = RunOnce(project, text);
    if (run.wall < 0.0) {
      state.SkipWithError("qv7 -openrunsave failed");
      break;
    }
    cpu = run.cpu;
  }
  state.counters["cpu_seconds"] = cpu;
}
BENCHMARK(BM_UserFlows)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The least elapsed and processor times of three runs.
RunTimes LeastOfThree(const fs::path& project, const std::string& text) {
  RunTimes least{1e300, 1e300};
  for (int k = 0; k < 3; ++k) {
    const RunTimes run = RunOnce(project, text);
    if (run.wall < 0.0) return run;
    least.wall = std::min(least.wall, run.wall);
    least.cpu = std::min(least.cpu, run.cpu);
  }
  return least;
}

void BM_UserFlowRatio(benchmark::State& state) {
  const std::string small = UserFlowProject(1000);
  const std::string large = UserFlowProject(10000);
  RunTimes a, b;
  for (auto _ : state) {
    a = LeastOfThree(WorkFolder() / "ratio1000.qv7", small);
    b = LeastOfThree(WorkFolder() / "ratio10000.qv7", large);
    if (a.wall <= 0.0 || b.wall <= 0.0) {
      state.SkipWithError("qv7 -openrunsave failed");
      break;
    }
  }
  state.counters["ratio_10000_to_1000"] = a.wall > 0.0 ? b.wall / a.wall : 0.0;
  state.counters["cpu_ratio_10000_to_1000"] = a.cpu > 0.0 ? b.cpu / a.cpu : 0.0;
  state.SetLabel("target ratio <= 10");
}
BENCHMARK(BM_UserFlowRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
