// A whole crossing analysis as the user waits for it: two circular culverts of
// different size and invert, a rectangular tailwater channel, and a roadway that the
// larger flows overtop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/analyze_crossing.h"
#include "engine/crossing.h"
#include "foundation/shape_db.h"

namespace {

ECrossing MakeCrossing()
{
    ECrossing x(false);
    crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
    f.m_dischargeMethod = crossingFlow::kMinDesignMax;
    f.m_minimumFlow = 0.0;
    f.m_designFlow = 150.0;
    f.m_maximumFlow = 400.0;
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, 20.0, 0.002, 0.035, 98.5);
    qv7test::SetPavedRoadway(x.m_roadway, 106.0);
    x.m_culverts.push_back(qv7test::CircularCulvert("A", 3.0, 100.0, 99.0));
    x.m_culverts.push_back(qv7test::CircularCulvert("B", 2.0, 100.5, 99.5));
    return x;
}

void BM_AnalyzeCrossing(benchmark::State& state)
{
    qv7test::EnsureShapeDatabase();
    const ECrossing prototype = MakeCrossing();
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
