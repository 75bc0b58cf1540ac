// A whole crossing analysis as the user waits for it. The standard two-pipe crossing (two
// circular culverts of different size and invert, a rectangular tailwater channel, a roadway
// that the larger flows overtop) and the same crossing grown to k culverts and n flows, which
// shows how the multi-culvert balance grows with the culvert count. A generated crossing whose
// tailwater floods its culverts steeply past the crest: the search of its overtopping discharge
// swings between flows the culverts exceed and flows they fall short of.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace {

void RunAnalyses(benchmark::State& state, const ECrossing& prototype) {
  for (auto _ : state) {
    ECrossing x = prototype;
    const bool ok = AnalyzeCrossing(x, false);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(x.m_output.m_headwaterElev.data());
  }
}

void BM_AnalyzeCrossing(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  RunAnalyses(state, qv7test::StandardTwoPipeCrossing());
}
BENCHMARK(BM_AnalyzeCrossing)->Unit(benchmark::kMillisecond);

// Arguments: culverts, flows. Culverts alternate between the 3 ft and the 2 ft pipe of the
// standard crossing; 11 flows are its minimum-design-maximum rows, other counts run evenly
// from 0 to 400 ft^3/s.
void BM_AnalyzeCrossingCulverts(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  const int culverts = static_cast<int>(state.range(0));
  const int flows = static_cast<int>(state.range(1));
  ECrossing x = qv7test::StandardTwoPipeCrossing();
  x.m_culverts.clear();
  for (int k = 0; k < culverts; ++k) {
    const std::string name(1, static_cast<char>('A' + k));
    if (k % 2 == 0)
      x.m_culverts.push_back(qv7test::CircularCulvert(name, 3.0, 100.0, 99.0));
    else
      x.m_culverts.push_back(qv7test::CircularCulvert(name, 2.0, 100.5, 99.5));
  }
  if (flows != 11) {
    std::vector<double> q;
    for (int i = 0; i < flows; ++i) q.push_back(400.0 * i / (flows - 1));
    qv7test::SetUserFlows(x, q);
  }
  RunAnalyses(state, x);
}
BENCHMARK(BM_AnalyzeCrossingCulverts)
    ->ArgNames({"culverts", "flows"})
    ->ArgsProduct({{1, 3, 6}, {11, 101}})
    ->Unit(benchmark::kMillisecond);

// Arguments: culverts. Every culvert the standard crossing's 3 ft pipe, at its inverts, under
// the standard 11 flows: how the balance grows with the culvert count where every culvert is
// of one shape (six should cost at most six times one).
void BM_AnalyzeCrossingOneShape(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  const int culverts = static_cast<int>(state.range(0));
  ECrossing x = qv7test::StandardTwoPipeCrossing();
  x.m_culverts.clear();
  for (int k = 0; k < culverts; ++k)
    x.m_culverts.push_back(
        qv7test::CircularCulvert(std::string(1, static_cast<char>('A' + k)), 3.0, 100.0, 99.0));
  RunAnalyses(state, x);
}
BENCHMARK(BM_AnalyzeCrossingOneShape)
    ->ArgName("culverts")
    ->DenseRange(1, 6)
    ->Unit(benchmark::kMillisecond);

// Five culverts, two of them broken-back, under a trapezoidal channel whose tailwater rises
// above the crest, as the harness drew it: the culverts carry their plateau at the crest under
// a low tailwater and nothing under the tailwater of that flow.
void BM_AnalyzeFloodedCrestCrossing(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  ResetProjectStore();
  ResetAnalysisOptions();
  const ProjectReadResult read =
      ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/bench/data/flooded_crest.qv7", true);
  if (!read.Complete() || g_crossings.size() != 1) {
    state.SkipWithError("bench/data/flooded_crest.qv7 not read");
    return;
  }
  const ECrossing prototype = g_crossings[0];
  ResetProjectStore();
  RunAnalyses(state, prototype);
}
BENCHMARK(BM_AnalyzeFloodedCrestCrossing)->Unit(benchmark::kMillisecond);

// The whole shape database read from the generated HDF5 file (a start reads its image instead
// while the image is current: bench_startup).
void BM_LoadShapeDatabase(benchmark::State& state) {
  for (auto _ : state) {
    g_shapeDatabase.clear();
    LoadShapeDatabaseFrom(qv7test::GeneratedShapeDbPath());
    benchmark::DoNotOptimize(g_shapeDatabase.data());
  }
  state.counters["shapes"] = static_cast<double>(g_shapeDatabase.size());
}
BENCHMARK(BM_LoadShapeDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
