// The alternative-design search as the engineer waits for it: circular concrete with its five
// straight inlets, one barrel and the default requirements on the one-pipe fixture crossing,
// the timer's ticks fired at once instead of every 50 ms. Beside it, one analysis of the same
// crossing with the search's two-row discharge list; the search reports the share of its time
// spent outside the engine, which should stay within a few per cent. And the results table's
// whole rebuild over 200 rows, which every tick of a row repeats (target: under 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "crossing_fixtures.h"
#include "dialogs/alternatives/alternatives_results_dialog.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/crossing/analyze_crossing.h"
#include "platform/system/timer_service.h"

namespace {

// Fires the one armed timer on demand.
class DirectTimers : public TimerService {
 public:
  void Start(const void*, int id, int, std::function<void()> callback) override {
    m_id = id;
    m_callback = std::move(callback);
    m_armed = true;
  }
  void Stop(const void*, int id) override {
    if (id == m_id) m_armed = false;
  }
  bool FireOne() {
    if (!m_armed) return false;
    const std::function<void()> callback = m_callback;  // the tick arms the next one
    callback();
    return true;
  }

 private:
  int m_id = 0;
  std::function<void()> m_callback;
  bool m_armed = false;
};

Alternatives::AlternativesCalc CircularConcreteCalc(ECrossing& crossing) {
  qv7test::EnsureShapeDatabase();
  AnalyzeCrossing(crossing, false);
  Alternatives::AlternativesCalc calc(crossing);
  calc.m_input.BuildItemTree();
  for (Alternatives::ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  calc.m_input.m_shapes.at(0).m_materials.at(0).SetChecked(true);
  Alternatives::UpdateShapeChecks(calc.m_input.m_shapes);
  return calc;
}

void BM_AlternativesSearch(benchmark::State& state) {
  ECrossing crossing = qv7test::StandardPlotCrossing();
  const Alternatives::AlternativesCalc calc = CircularConcreteCalc(crossing);
  DirectTimers timers;
  SetTimerService(&timers);
  // The engine's share, timed around each analysis the search runs.
  std::chrono::steady_clock::duration analysing{};
  Alternatives::SetTrialAnalysis([&](ECrossing& x) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = AnalyzeCrossing(x, false);
    analysing += std::chrono::steady_clock::now() - start;
    return ok;
  });
  int64_t trials = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Alternatives::CDlgOptimizeAlternate dialog(calc);
    dialog.BeginModal();
    while (!dialog.IsFinished() && timers.FireOne()) ++trials;
    benchmark::DoNotOptimize(dialog.Calc().m_results.size());
  }
  const auto total = std::chrono::steady_clock::now() - begin;
  Alternatives::SetTrialAnalysis(nullptr);
  SetTimerService(nullptr);
  state.counters["trials"] =
      benchmark::Counter(static_cast<double>(trials), benchmark::Counter::kAvgIterations);
  state.counters["per_trial"] = benchmark::Counter(
      static_cast<double>(trials), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The part of the search's time spent outside the engine (the state machine, the log).
  state.counters["outside_engine"] = 1.0 - std::chrono::duration<double>(analysing).count() /
                                               std::chrono::duration<double>(total).count();
}
BENCHMARK(BM_AlternativesSearch)->Unit(benchmark::kMillisecond);

void BM_TwoRowAnalysis(benchmark::State& state) {
  qv7test::EnsureShapeDatabase();
  ECrossing crossing = qv7test::StandardPlotCrossing();
  crossingFlow::ECrossingFlow& f = crossing.m_output.m_crossingFlow;
  f.m_userSeries.SetSize(2);
  f.SetMethod(crossingFlow::kUserDefined);
  f.SetFlowAtRow(0, 0.0);
  f.SetFlowAtRow(1, 50.0);
  crossing.m_culverts[0].m_rise = crossing.m_culverts[0].m_span = 2.0;
  for (auto _ : state) {
    crossing.m_computed = false;
    benchmark::DoNotOptimize(AnalyzeCrossing(crossing, false));
  }
}
BENCHMARK(BM_TwoRowAnalysis)->Unit(benchmark::kMillisecond);

void BM_AlternativesResultsFill(benchmark::State& state) {
  ECrossing crossing = qv7test::StandardPlotCrossing();
  Alternatives::AlternativesCalc calc = CircularConcreteCalc(crossing);
  for (int i = 0; i < 200; ++i) {
    Alternatives::AlternativesResultsCalc row;
    row.m_shape = 1 + i % 3;
    row.m_material = 1;
    row.m_inletConfig = 0;
    row.m_numBarrels = 1 + i % 4;
    row.m_rise = row.m_span = 2.0 + 0.5 * (i % 10);
    row.m_culvertFlow = 50.0;
    row.m_hwElevation = 104.0;
    row.m_outletControlDepth = i % 7 == 0 ? -0.5 : 3.0;
    row.m_flowType = "1-S2n";
    row.m_hwOverD = 1.5;
    calc.m_results.push_back(row);
  }
  Alternatives::CDlgAlternativesResultsCalc dialog(calc);
  dialog.BeginModal();
  for (auto _ : state) dialog.FillResultsGrid();
}
BENCHMARK(BM_AlternativesResultsFill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
