// What the barrel-size optimisation dialog waits for on the stored stream-simulation
// crossing: one stream-simulation computation (one per timer tick of the dialog; target
// 1 s) and the whole barrel-size search (target 20 s), Release build on the CI machine.
#include <benchmark/benchmark.h>

#include "aop/data/reach_data.h"
#include "crossing_fixtures.h"
#include "engine/crossing.h"
#include "foundation/analysis_options.h"
#include "verification/crossing/aop_stored_crossing.h"

namespace {

void BM_ReachDataCompute(benchmark::State& state)
{
    qv7test::EnsureShapeDatabase();
    ResetAnalysisOptions();
    for (auto _ : state) {
        state.PauseTiming();
        ECrossing crossing(false);
        crossingCases::BuildAopStoredCrossing(crossing);
        AOP::ReachData reach = crossingCases::BuildAopStoredReachData(crossing);
        state.ResumeTiming();
        const bool ok = reach.Compute();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(reach.m_peakShearProfile.data());
    }
}
BENCHMARK(BM_ReachDataCompute)->Unit(benchmark::kMillisecond);

void BM_OptimizeBarrelSize(benchmark::State& state)
{
    qv7test::EnsureShapeDatabase();
    ResetAnalysisOptions();
    for (auto _ : state) {
        state.PauseTiming();
        ECrossing crossing(false);
        crossingCases::BuildAopStoredCrossing(crossing);
        AOP::ReachData reach = crossingCases::BuildAopStoredReachData(crossing);
        state.ResumeTiming();
        const bool found = reach.OptimizeBarrelSize();
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(crossing.m_culverts[0].m_rise);
    }
}
BENCHMARK(BM_OptimizeBarrelSize)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
