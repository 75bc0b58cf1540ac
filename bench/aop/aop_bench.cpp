// What the AOP windows wait for on the stored crossing: one stream-simulation computation
// (one per timer tick of the barrel-size optimisation dialog; target 1 s), the whole
// barrel-size search (target 20 s) and one low-flow computation (after every edit in the
// low-flow wizard; target 0.2 s), Release build on the CI machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "stored_aop_case.h"

namespace {

template <typename Run>
void RunOnFreshCases(benchmark::State& state, Run run) {
  for (auto _ : state) {
    state.PauseTiming();
    auto c = std::make_unique<qv7test::StoredAopCase>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(run(*c));
    benchmark::DoNotOptimize(c->crossing.m_culverts[0].m_rise);
  }
}

void BM_ReachDataCompute(benchmark::State& state) {
  RunOnFreshCases(state, [](qv7test::StoredAopCase& c) { return c.reach.Compute(); });
}
BENCHMARK(BM_ReachDataCompute)->Unit(benchmark::kMillisecond);

void BM_OptimizeBarrelSize(benchmark::State& state) {
  RunOnFreshCases(state, [](qv7test::StoredAopCase& c) { return c.reach.OptimizeBarrelSize(); });
}
BENCHMARK(BM_OptimizeBarrelSize)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LowFlowDataCompute(benchmark::State& state) {
  RunOnFreshCases(state, [](qv7test::StoredAopCase& c) {
    c.crossing.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>(c.lowFlow);
    return c.lowFlow.Compute();
  });
}
BENCHMARK(BM_LowFlowDataCompute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
