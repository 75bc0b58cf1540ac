// What a host program waits for: a request through the shared memory, answered on the
// service's own thread; a warm request on the real engine; the first and the later
// requests of a flood on a two-pipe crossing of the bundled example; and a flow table of
// 100 tailwater rows by 100 flows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/flow_tables.h"
#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "platform/system/shared_memory.h"
#include "power_law_analysis.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "test_host.h"

namespace {

constexpr const char* kGuid = "6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8";

void AddStandardCrossing() {
  ResetProjectStore();
  AddCrossing(qv7test::StandardTwoPipeCrossing(), kGuid);
}

// Host and service on two threads, the analysis the fast power-law fake with its copy
// made; from writing QV7IN to reading QV7OUT, the service's 1 ms pause included.
void BM_HostRoundTrip(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  AddStandardCrossing();
  qv7test::PowerLawAnalysis fake;
  qv7test::TestHost host(qv7test::UniqueMemoryName("qv7bench"), 1024);
  const std::string request = std::string("QV7IN ") + kGuid + " US ELEV HW 103 TW 100";
  host.Write(request);
  ESharedMemoryLink link;
  link.memoryName = host.name();
  std::thread service([&] { link.ServeMapping(); });
  if (!host.WaitForPrefix("QV7OUT", std::chrono::seconds(30))) {
    state.SkipWithError("no reply to the warming request");
  }
  for (auto _ : state) {
    host.Write(request);
    if (!host.WaitForPrefix("QV7OUT", std::chrono::seconds(10))) {
      state.SkipWithError("no reply");
      break;
    }
  }
  host.Write("QV7STOP");
  service.join();
  ResetProjectStore();
}
BENCHMARK(BM_HostRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A warm request on the standard two-pipe crossing with the engine: one poll that reads,
// computes and writes the reply (the service's 1 ms pause left out), to compare with
// BM_AnalyzeCrossing.
void BM_HostRequestStandardCrossing(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  AddStandardCrossing();
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  // The NUL ends the request before the longer reply's tail.
  const std::string request = std::string("QV7IN ") + kGuid + " US ELEV HW 103 TW 100" + '\0';
  ESharedMemoryLink link;
  link.view = &region;
  link.requestPause = [] {};
  region.WriteAtStart(request);
  link.PollOnce();  // makes the scratch copy
  for (auto _ : state) {
    region.WriteAtStart(request);
    link.PollOnce();
    const double flow = link.reply.flow;
    benchmark::DoNotOptimize(flow);
  }
  state.counters["flow_cfs"] = link.reply.flow;
  link.CancelTimer();
  ResetProjectStore();
}
BENCHMARK(BM_HostRequestStandardCrossing)->Unit(benchmark::kMillisecond);

// "Mill Creek" of the bundled example: a 4 ft and a 3 ft pipe, inlets at 100 ft, the road's
// crest at 108 ft.
constexpr const char* kMillCreekGuid = "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e";

void ReadTwoCrossingExample() {
  qv7test::EnsureShapeDatabase();
  ResetProjectStore();
  const std::string path =
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
  if (!ReadProjectFile(path, true).Complete() || GetCrossingCount() == 0) {
    throw std::runtime_error("the two-crossing example could not be read");
  }
}

// One poll that reads, computes and writes the reply (the service's 1 ms pause left out).
double AnswerRequest(ESharedMemoryLink& a_link, BufferRegion& a_region,
                     const std::string& a_request) {
  a_region.WriteAtStart(a_request + '\0');
  a_link.PollOnce();
  return a_link.reply.flow;
}

std::string MillCreekRequest(double a_headwater, bool a_tailwater) {
  std::string text =
      std::string("QV7IN ") + kMillCreekGuid + " US ELEV HW " + std::to_string(a_headwater);
  if (a_tailwater) text += " TW 101.5";
  return text;
}

// The first request of a host run: no scratch copy of the crossing made, its curves empty.
// Argument 1: a tailwater is given.
void BM_HostFirstRequestMillCreek(benchmark::State& state) {
  ReadTwoCrossingExample();
  const bool tailwater = state.range(0) != 0;
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < GetCrossingCount(); ++i) GetCrossing(i).m_computed = false;
    auto link = std::make_unique<ESharedMemoryLink>();
    link->view = &region;
    link->requestPause = [] {};
    state.ResumeTiming();
    benchmark::DoNotOptimize(AnswerRequest(*link, region, MillCreekRequest(104.0, tailwater)));
    state.PauseTiming();
    link->CancelTimer();
    link.reset();
    state.ResumeTiming();
  }
  ResetProjectStore();
}
BENCHMARK(BM_HostFirstRequestMillCreek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The later requests of a flood: the headwater rises from 101 ft over the crest to 109 ft
// and falls back in steps of 0.05 ft, one request per host time step, after a first
// request at 104 ft. Median and 99th percentile of the requests. Argument 1: a constant
// tailwater is given with each request.
void BM_HostLaterRequestsMillCreek(benchmark::State& state) {
  ReadTwoCrossingExample();
  const bool tailwater = state.range(0) != 0;
  std::vector<double> stages;
  for (int i = 0; i <= 160; ++i) stages.push_back(101.0 + 0.05 * i);
  for (int i = 159; i >= 0; --i) stages.push_back(101.0 + 0.05 * i);
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  std::vector<double> times;  // ms
  std::uint64_t evaluations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < GetCrossingCount(); ++i) GetCrossing(i).m_computed = false;
    ESharedMemoryLink link;
    link.view = &region;
    link.requestPause = [] {};
    AnswerRequest(link, region, MillCreekRequest(104.0, tailwater));
    state.ResumeTiming();
    for (const double hw : stages) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(AnswerRequest(link, region, MillCreekRequest(hw, tailwater)));
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    evaluations += link.search.Evaluations();
    link.CancelTimer();
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    // Culvert or roadway evaluations of the direct answers, per request, the first one
    // included.
    state.counters["evaluations_per_request"] =
        static_cast<double>(evaluations) / (times.size() + 1);
  }
  if (!times.empty()) {
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["requests"] = static_cast<double>(times.size());
  }
  ResetProjectStore();
}
BENCHMARK(BM_HostLaterRequestsMillCreek)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ComputeCrossingTables on the standard two-pipe crossing, real engine: FLOWCOEF 1 and
// FLOWCONST 50.5 cfs give the flows 0, 50.5 ... 4999.5 (100 flows, none extended, since
// 5000 cfs overtops the road well past the top); TWINC 10/99.5 ft from the outlet invert
// (99 ft) to the top (crest 106 ft + the 3 ft rise) gives 100 rows.
void BM_FlowTable100x100(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  ECrossing crossing = qv7test::StandardTwoPipeCrossing();
  ESharedMemoryLink link;
  link.settings.flowCoefficient = 1.0;
  link.settings.flowConstant = 50.5;
  link.settings.tailwaterIncrement = 10.0 / 99.5;
  FlowTable table;
  for (auto _ : state) {
    table = FlowTable();
    ComputeCrossingTables(link, crossing, table);
  }
  state.counters["rows"] = static_cast<double>(table.tailwaters.size());
  state.counters["flows"] = static_cast<double>(table.flows.size());
}
BENCHMARK(BM_FlowTable100x100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
