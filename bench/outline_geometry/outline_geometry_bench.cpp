// Outline shapes, which embedded culverts become: the point-outline section at many depths,
// its critical depth, the outline sequent-depth calculators, and a whole crossing whose
// larger pipe is embedded.
#include <benchmark/benchmark.h>

#include <vector>

#include "crossing_fixtures.h"
#include "engine/analyze_crossing.h"
#include "engine/comp_sequent_depth/sd_arc_outline.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"
#include "engine/crossing.h"
#include "foundation/shape_db.h"

namespace {

constexpr double kEmbedmentIn = 6.0;

// The 3 ft pipe of the standard crossing embedded 6 in: a 19-point outline 2.5 ft high.
EQV7CulvertCalcs EmbeddedPipe()
{
    qv7test::EnsureShapeDatabase();
    ECrossing x(false);
    x.m_culverts.push_back(qv7test::CircularCulvert("A", 3.0, 100.0, 99.0));
    x.m_culverts[0].m_embedmentDepth = kEmbedmentIn;
    std::vector<DoubleTriple> points;
    x.ComputeEmbeddedCulvertGeometry(points, false);
    // The analysis runs every embedded culvert as a point outline.
    x.m_culverts[0].m_shapeCode = 5;
    return x.m_culverts[0];
}

void BM_PointOutlineGeometry(benchmark::State& state)
{
    EQV7CulvertCalcs c = EmbeddedPipe();
    const int depths = 100;
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k <= depths; ++k) {
            c.ComputeGeometryAtDepth(c.m_rise * k / depths);
            sum += c.m_area + c.m_hydraulicRadius + c.m_topWidth;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["points"] = c.m_workingPointCount;
}
BENCHMARK(BM_PointOutlineGeometry)->Unit(benchmark::kMicrosecond);

void BM_PointOutlineCriticalDepth(benchmark::State& state)
{
    EQV7CulvertCalcs c = EmbeddedPipe();
    for (auto _ : state) {
        double sum = 0.0;
        for (int q = 5; q <= 100; q += 5) sum += c.ComputeCriticalDepth(q);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PointOutlineCriticalDepth)->Unit(benchmark::kMicrosecond);

// Supercritical depths of each calculator's range, as the profile marches ask them.
template <class MakeAndRun>
void RunSequentDepths(benchmark::State& state, double rise, MakeAndRun run)
{
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 1; k <= 20; ++k) sum += run(rise * 0.02 * k);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_SequentDepthPointOutline(benchmark::State& state)
{
    const EQV7CulvertCalcs c = EmbeddedPipe();
    std::vector<double> x, bottom, top;
    for (int r = 1; r <= c.m_workingPointCount; ++r) {
        x.push_back(c.m_shapeStations[r][0]);
        bottom.push_back(c.m_shapeInverts[r][0]);
        top.push_back(c.m_shapeCrowns[r][0]);
    }
    comp_sequent_depth::SDUserDefined calc(x, bottom, top, 60.0, 0.0);
    RunSequentDepths(state, c.m_rise, [&calc](double y) {
        calc.SetUpstreamDepth(y);
        return calc.ComputeSequentDepth();
    });
}
BENCHMARK(BM_SequentDepthPointOutline)->Unit(benchmark::kMicrosecond);

void BM_SequentDepthEllipse(benchmark::State& state)
{
    RunSequentDepths(state, 8.0, [](double y) {
        comp_sequent_depth::SDEllipticalComplex calc(11.0, 8.0, 6.833, 3.166, 1500.0, y);
        return calc.ComputeSequentDepth();
    });
}
BENCHMARK(BM_SequentDepthEllipse)->Unit(benchmark::kMicrosecond);

void BM_SequentDepthPipeArch(benchmark::State& state)
{
    RunSequentDepths(state, 8.333, [](double y) {
        comp_sequent_depth::SDPipeArch calc(13.083, 8.333, 25.067, 2.646, 6.808, 4000.0, y);
        return calc.ComputeSequentDepth();
    });
}
BENCHMARK(BM_SequentDepthPipeArch)->Unit(benchmark::kMicrosecond);

// The standard two-pipe crossing with its 3 ft pipe embedded.
void BM_AnalyzeEmbeddedCrossing(benchmark::State& state)
{
    qv7test::EnsureShapeDatabase();
    ECrossing prototype = qv7test::StandardTwoPipeCrossing();
    prototype.m_culverts[0].m_embedmentDepth = kEmbedmentIn;
    for (auto _ : state) {
        ECrossing x = prototype;
        const bool ok = AnalyzeCrossing(x, false);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x.m_output.m_headwaterElev.data());
    }
}
BENCHMARK(BM_AnalyzeEmbeddedCrossing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
