// What a host program waits for: a request through the shared memory, answered on the
// service's own thread; a warm request on the real engine; and a flow table of 100
// tailwater rows by 100 flows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/flow_tables.h"
#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "platform/shared_memory.h"
#include "power_law_analysis.h"
#include "project/project_store.h"
#include "test_host.h"

namespace {

constexpr const char* kGuid = "6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8";

void AddStandardCrossing() {
  ResetProjectStore();
  AddCrossing(qv7test::StandardTwoPipeCrossing(), kGuid);
}

// Host and service on two threads, the analysis the fast power-law fake with the curve
// warm; from writing QV7IN to reading QV7OUT, the service's 1 ms pause included.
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
  link.PollOnce();   // builds the curve
  for (auto _ : state) {
    region.WriteAtStart(request);
    link.PollOnce();
    const double flow = link.resultFlow;
    benchmark::DoNotOptimize(flow);
  }
  state.counters["flow_cfs"] = link.resultFlow;
  link.CancelTimer();
  ResetProjectStore();
}
BENCHMARK(BM_HostRequestStandardCrossing)->Unit(benchmark::kMillisecond);

// ComputeCrossingTables on the standard two-pipe crossing, real engine: FLOWCOEF 1 and
// FLOWCONST 50.5 cfs give the flows 0, 50.5 ... 4999.5 (100 flows, none extended, since
// 5000 cfs overtops the road well past the top); TWINC 10/99.5 ft from the outlet invert
// (99 ft) to the top (crest 106 ft + the 3 ft rise) gives 100 rows.
void BM_FlowTable100x100(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  ECrossing crossing = qv7test::StandardTwoPipeCrossing();
  ESharedMemoryLink link;
  link.flowCoefficient = 1.0;
  link.flowConstant = 50.5;
  link.tailwaterIncrement = 10.0 / 99.5;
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
