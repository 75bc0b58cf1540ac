// Outline shapes, which embedded culverts become: the point-outline section at many depths,
// its critical depth, the outline sequent-depth calculators, and a whole crossing whose
// larger pipe is embedded.
#include <benchmark/benchmark.h>

#include <vector>

#include "crossing_fixtures.h"
#include "engine/comp_sequent_depth/sd_arc_outline.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"

namespace {

constexpr double kEmbedmentIn = 6.0;

// The 3 ft pipe of the standard crossing embedded 6 in: a 19-point outline 2.5 ft high.
EQV7CulvertCalcs EmbeddedPipe() {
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

void BM_PointOutlineGeometry(benchmark::State& state) {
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

void BM_PointOutlineCriticalDepth(benchmark::State& state) {
  EQV7CulvertCalcs c = EmbeddedPipe();
  for (auto _ : state) {
    double sum = 0.0;
    for (int q = 5; q <= 100; q += 5) sum += c.ComputeCriticalDepth(q);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PointOutlineCriticalDepth)->Unit(benchmark::kMicrosecond);

// Twenty upstream depths from `low` to `high` times the rise; "inside" counts the sequent
// depths that the bisection finds below the crown (the others are subcritical or full).
template <class Run>
void RunSequentDepths(benchmark::State& state, double rise, double low, double high, Run run) {
  int inside = 0;
  for (auto _ : state) {
    double sum = 0.0;
    inside = 0;
    for (int k = 0; k < 20; ++k) {
      const double y = rise * (low + (high - low) * k / 19.0);
      const double y2 = run(y);
      if (y2 > y && y2 < rise) ++inside;
      sum += y2;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["inside"] = inside;
}

void BM_SequentDepthPointOutline(benchmark::State& state) {
  const EQV7CulvertCalcs c = EmbeddedPipe();
  // As the profile march hands it over: first and last point repeated.
  std::vector<double> x, bottom, top;
  auto add = [&](int r) {
    x.push_back(c.m_shapeStations[r][0]);
    bottom.push_back(c.m_shapeInverts[r][0]);
    top.push_back(c.m_shapeCrowns[r][0]);
  };
  add(1);
  for (int r = 1; r <= c.m_workingPointCount; ++r) add(r);
  add(c.m_workingPointCount);
  // Its levels count from the pipe's invert, 0.5 ft below the bed.
  comp_sequent_depth::SDUserDefined calc(x, bottom, top, 12.0, 0.0);
  RunSequentDepths(state, c.m_rise, 0.3, 0.5, [&calc](double y) {
    calc.SetUpstreamDepth(y);
    return calc.ComputeSequentDepth();
  });
}
BENCHMARK(BM_SequentDepthPointOutline)->Unit(benchmark::kMicrosecond);

void BM_SequentDepthEllipse(benchmark::State& state) {
  RunSequentDepths(state, 8.0, 0.35, 0.55, [](double y) {
    comp_sequent_depth::SDEllipticalComplex calc(11.0, 8.0, 6.833, 3.166, 500.0, y);
    return calc.ComputeSequentDepth();
  });
}
BENCHMARK(BM_SequentDepthEllipse)->Unit(benchmark::kMicrosecond);

void BM_SequentDepthPipeArch(benchmark::State& state) {
  RunSequentDepths(state, 8.333, 0.15, 0.35, [](double y) {
    comp_sequent_depth::SDPipeArch calc(13.083, 8.333, 25.067, 2.646, 6.808, 400.0, y);
    return calc.ComputeSequentDepth();
  });
}
BENCHMARK(BM_SequentDepthPipeArch)->Unit(benchmark::kMicrosecond);

// The standard two-pipe crossing with its 3 ft pipe embedded.
void BM_AnalyzeEmbeddedCrossing(benchmark::State& state) {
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
