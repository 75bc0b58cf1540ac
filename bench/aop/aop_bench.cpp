// What the barrel-size optimisation dialog waits for on the stored stream-simulation
// crossing: one stream-simulation computation (one per timer tick of the dialog; target
// 1 s) and the whole barrel-size search (target 20 s), Release build on the CI machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "aop/data/reach_data.h"
#include "stored_aop_case.h"

namespace {

template <typename Run>
void RunOnFreshCases(benchmark::State& state, Run run)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<qv7test::StoredAopCase>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(run(*c));
        benchmark::DoNotOptimize(c->crossing.m_culverts[0].m_rise);
    }
}

void BM_ReachDataCompute(benchmark::State& state)
{
    RunOnFreshCases(state, [](qv7test::StoredAopCase& c) { return c.reach.Compute(); });
}
BENCHMARK(BM_ReachDataCompute)->Unit(benchmark::kMillisecond);

void BM_OptimizeBarrelSize(benchmark::State& state)
{
    RunOnFreshCases(state, [](qv7test::StoredAopCase& c) { return c.reach.OptimizeBarrelSize(); });
}
BENCHMARK(BM_OptimizeBarrelSize)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
