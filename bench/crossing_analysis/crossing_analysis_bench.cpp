// A whole crossing analysis as the user waits for it, on the standard two-pipe crossing:
// two circular culverts of different size and invert, a rectangular tailwater channel,
// and a roadway that the larger flows overtop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/analyze_crossing.h"
#include "engine/crossing.h"
#include "foundation/shape_db.h"

namespace {

void BM_AnalyzeCrossing(benchmark::State& state)
{
    qv7test::EnsureShapeDatabase();
    const ECrossing prototype = qv7test::StandardTwoPipeCrossing();
    for (auto _ : state) {
        ECrossing x = prototype;
        const bool ok = AnalyzeCrossing(x, false);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x.m_output.m_headwaterElev.data());
    }
}
BENCHMARK(BM_AnalyzeCrossing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
