// The per-flow run through the crossing's entry: stored results, the no-flow path,
// the outlet hydraulic depth, the embedded barrel's restore, barrel counts, the
// set-up's sizing and the tailwater a run takes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "aop_data/aop_data.h"
#include "culvert_run_fixture.h"

namespace culvert_run_test_file {

namespace {

using runtest::Barrel;
using runtest::BoxCritical;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

class CulvertRunTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;
};

double RectangularDepth(double q, double width, double n, double slope) {
  double lo = 1e-9, hi = 50.0;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    const double a = width * y;
    const double flow = 1.486 / n * a * std::pow(a / (width + 2 * y), 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

TEST_F(CulvertRunTest, BoxCriticalOutletVelocityIsThatOfTheCriticalSection) {
  Barrel box;
  CrossingFixture x(box, {100.0}, kChannelInvert + 0.5);
  x.Prepare();
  x.RunFull();
  ASSERT_EQ(x.out().m_flowTypeTextTable[0][0], "M2c");
  const double yc = BoxCritical(100.0, 6.0);
  EXPECT_NEAR(x.out().m_TVEL[0][0], 100.0 / (6.0 * yc), 1e-6);
}

TEST_F(CulvertRunTest, HeadwaterRatioUsesTheInvertOfTheRun) {
  // Embankment-toe data; the invert-data fields stay 0.
  Barrel box;
  CrossingFixture x(box, {100.0}, kChannelInvert + 0.5, 1.5);
  SiteData& s = x.culvert().m_siteData;
  s.m_siteDataOption = 1;
  s.m_inletStation = s.m_outletStation = s.m_inletElevation = s.m_outletElevation = 0.0;
  s.m_upstreamStation = 0.0;
  s.m_upstreamElevation = 101.0;
  s.m_upstreamEmbankmentSlope = 2.0;
  s.m_downstreamStation = 200.0;
  s.m_downstreamElevation = 100.0;
  s.m_downstreamEmbankmentSlope = 2.0;
  x.Prepare();
  x.RunFull();
  const double slope = 1.0 / 200.0;
  const double k = std::sqrt(1.0 + slope * slope);
  const double inlet = 101.0 - 2.0 * 4.0 * slope * k / (slope * 2.0 + 1.0);
  const double hw = x.out().m_culvertHeadwaterElev[0][0];
  EXPECT_NEAR(hw, inlet + 6.0, 1e-9);  // inlet control at HW/D 1.5
  EXPECT_NEAR(x.out().m_headwaterRatioTable[0][0], (hw - inlet) / 4.0, 1e-12);
}

TEST_F(CulvertRunTest, ZeroFlowAfterAPositiveOne) {
  struct Row {
    const char* name;
    double outletInvert;  // the channel invert is 100
    double tailwater;
    double outletDepth;
  } rows[] = {
      {"pool in the barrel", 100.0, 102.0, 2.0},
      {"pool above the crown", 100.0, 105.0, 4.0},
      {"pool below the outlet", 101.0, 100.5, 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    CrossingFixture x(box, {100.0, 0.0}, r.tailwater);
    SiteData& s = x.culvert().m_siteData;
    s.m_outletElevation = r.outletInvert;
    s.m_inletElevation = r.outletInvert + 0.1;
    x.Prepare();
    x.RunFull();
    EXPECT_GT(x.out().m_TVEL[0][0], 0.0);
    EXPECT_EQ(x.out().m_flowTypeTextTable[1][0], "NF ");
    EXPECT_EQ(x.out().m_flowTypeCodeTable[1][0], 0);
    EXPECT_DOUBLE_EQ(x.out().m_TVEL[1][0], 0.0);
    EXPECT_DOUBLE_EQ(x.out().m_TDOUT[1][0], r.outletDepth);
    EXPECT_DOUBLE_EQ(x.out().m_outletHydraulicDepthTable[1][0], 0.0);
  }
}

TEST_F(CulvertRunTest, OutletHydraulicDepthIsAreaOverTopWidthUpToTheRise) {
  struct Row {
    const char* name;
    Barrel barrel;
    double flow, tailwaterHead;
    double depth;  // expected outlet hydraulic depth
  } rows[] = {
      // M2t at 1 ft in boxes wider than tall: A/T = 1 ft, not the rise.
      {"6 x 4 box flowing 1 ft deep", Barrel{}, 20.0, 1.0, 1.0},
      {"12 x 4 box flowing 1 ft deep", Barrel{2, 12.0, 4.0, 0.012, 0.001, 100.0, 1, 0.5}, 40.0, 1.0,
       1.0},
      // A full circle has no top width: the rise.
      {"circle flowing full", Barrel{1, 4.0, 4.0, 0.012, 0.001, 100.0, 1, 0.5}, 30.0, 4.5, 4.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CrossingFixture x(r.barrel, {r.flow}, kChannelInvert + r.tailwaterHead);
    x.Prepare();
    x.RunFull();
    EXPECT_NEAR(x.out().m_outletHydraulicDepthTable[0][0], r.depth, 1e-9)
        << x.out().m_flowTypeTextTable[0][0];
  }
}

// Throws from the broken-back segment run, to see the restore on that path.
class ThrowingCalc : public brokenBack::BrokenBackCalc {
 public:
  void Compute(EQV7CulvertCalcs&, EQV7Output&, int&, int&) override {
    throw std::runtime_error("segment run failed");
  }
};

TEST_F(CulvertRunTest, EmbeddedBarrelIsRestoredAfterEveryMode) {
  Barrel box;
  CrossingFixture x(box, {0.0}, kChannelInvert + 1.0);
  EQV7CulvertCalcs& c = x.culvert();
  c.m_embedmentDepth = 12.0;
  const SiteData entered = c.m_siteData;
  auto expectEntered = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(c.m_shapeCode, 2);
    EXPECT_DOUBLE_EQ(c.m_rise, 4.0);
    EXPECT_DOUBLE_EQ(c.m_embedmentDepth, 12.0);
    EXPECT_DOUBLE_EQ(c.m_siteData.m_inletElevation, entered.m_inletElevation);
    EXPECT_DOUBLE_EQ(c.m_siteData.m_outletElevation, entered.m_outletElevation);
  };
  x.Prepare();
  expectEntered("mode 1");
  for (CulvertRunMode mode : {kRunInletControl, kRunOutletControl, kRunFull}) {
    x.crossing.RunCulvert(runtest::RunAt(mode, c.m_culvertFlow));
    expectEntered(mode == 2 ? "mode 2" : mode == 3 ? "mode 3" : "mode 4");
  }
  brokenBack::SetBrokenBackCalcFactory([] { return std::make_shared<ThrowingCalc>(); });
  c.m_brokenBackData.m_brokenBackType = 1;
  EXPECT_THROW(x.crossing.RunCulvert(runtest::RunAt(kRunOutletControl, 50.0)), std::runtime_error);
  expectEntered("a run that threw");
}

TEST_F(CulvertRunTest, SecondSetUpBeforeTheRestoreKeepsTheEnteredValues) {
  Barrel box;
  CrossingFixture x(box, {0.0}, kChannelInvert + 1.0);
  EQV7CulvertCalcs& c = x.culvert();
  c.m_embedmentDepth = 6.0;
  const double inlet = c.m_siteData.m_inletElevation;
  c.SetUpForAllFlows(x.out(), x.crossing.m_tailwaterChannel, 0);
  EXPECT_EQ(c.m_shapeCode, 5);
  EXPECT_DOUBLE_EQ(c.m_rise, 3.5);
  EXPECT_DOUBLE_EQ(c.m_siteData.m_inletElevation, inlet + 0.5);
  x.crossing.RunCulvert(WholeCulvertRun(x.crossing, kRunPrepare, 0));
  EXPECT_EQ(c.m_shapeCode, 2);
  EXPECT_DOUBLE_EQ(c.m_rise, 4.0);
  EXPECT_DOUBLE_EQ(c.m_embedmentDepth, 6.0);
  EXPECT_DOUBLE_EQ(c.m_siteData.m_inletElevation, inlet);
}

// A flat barrel run after a sloped culvert whose inlet controlled with a note.
TEST_F(CulvertRunTest, FlatBarrelDoesNotInheritAnotherCulvertsNotes) {
  Barrel flat;
  flat.slope = 0.0;
  CrossingFixture x(flat, {100.0}, kChannelInvert + 0.5, 1.5);
  x.Prepare();
  x.out().m_currentMildInletControlNote = true;
  x.RunFull();
  EXPECT_FALSE(x.out().m_mildInletControlFlags[0][0]);
  // Inlet control: the outlet velocity of the table section at the outlet depth.
  EXPECT_NEAR(x.out().m_TVEL[0][0], 100.0 / (6.0 * x.out().m_TDOUT[0][0]), 1e-9);
}

// Mode 3 takes the same profile as the full run: the sloped classification, or the
// horizontal-barrel calculator for a level barrel.
TEST_F(CulvertRunTest, OutletControlModeMatchesTheFullRun) {
  for (double slope : {0.001, 0.0}) {
    SCOPED_TRACE(slope);
    Barrel box;
    box.slope = slope;
    CrossingFixture x(box, {100.0}, kChannelInvert + 0.5);
    x.Prepare();
    x.RunFull();
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], slope > 0 ? "M2c" : "H2c");
    x.crossing.RunCulvert(runtest::RunAt(kRunOutletControl, 100.0));
    EXPECT_DOUBLE_EQ(x.out().m_currentOutletControlDepth, x.out().m_TOCH[0][0]);
    EXPECT_EQ(x.culvert().m_flowTypeText, slope > 0 ? "M2c" : "H2c");
  }
}

TEST_F(CulvertRunTest, InletControlOfSeveralBarrelsTakesTheFlowPerBarrel) {
  Barrel box;
  box.barrels = 3;
  CrossingFixture x(box, {300.0}, kChannelInvert + 1.0);
  EQV7CulvertCalcs& c = x.culvert();
  // HW/D = 0.5 X with X = Qb / (B D^1.5).
  c.m_inletCoefA = 0.0;
  c.m_inletCoefB = 0.5;
  x.Prepare();
  x.crossing.RunCulvert(runtest::RunAt(kRunInletControl, 300.0));
  const double xb = 100.0 / (6.0 * std::pow(4.0, 1.5));
  EXPECT_NEAR(x.out().m_currentInletControlDepth, 0.5 * xb * 4.0, 1e-12);
}

TEST_F(CulvertRunTest, SetUpSizesOnlyOnAFlowCountChange) {
  Barrel box;
  CrossingFixture x(box, {50.0, 100.0}, kChannelInvert + 1.0);
  EQV7CulvertCalcs& c = x.culvert();
  EQV7Output& out = x.out();
  TailwaterChannelData& ch = x.crossing.m_tailwaterChannel;
  c.SetUpForAllFlows(out, ch, 0);
  ASSERT_EQ(out.m_TICH.size(), 3u);
  EXPECT_EQ(out.m_columnFlows.size(), 4u);
  EXPECT_DOUBLE_EQ(out.m_columnFlows[1][0], 100.0);
  out.m_TICH[1][0] = 7.0;
  out.m_columnFlows[1][0] = 60.0;
  c.SetUpForAllFlows(out, ch, 0);
  EXPECT_DOUBLE_EQ(out.m_TICH[1][0], 7.0);
  EXPECT_DOUBLE_EQ(out.m_columnFlows[1][0], 60.0);  // the balanced flow stays

  out.m_crossingFlow.SetNumFlows(4);
  out.m_crossingFlow.SetFlowAtRow(2, 150.0);
  out.m_crossingFlow.SetFlowAtRow(3, 200.0);
  c.SetUpForAllFlows(out, ch, 0);
  ASSERT_EQ(out.m_TICH.size(), 5u);
  EXPECT_EQ(out.m_TICH[4].size(), static_cast<std::size_t>(kCulvertColumns));
  EXPECT_DOUBLE_EQ(out.m_TICH[1][0], 7.0);
  EXPECT_DOUBLE_EQ(out.m_columnFlows[3][0], 200.0);
  EXPECT_DOUBLE_EQ(out.m_TWCRITELEV[4], -9999.99);
  for (bool converged : out.m_culvertBalanceConverged[4]) EXPECT_TRUE(converged);
  // The outlet crown above the channel invert.
  EXPECT_DOUBLE_EQ(c.SetUpForAllFlows(out, ch, 0),
                   4.0 + out.m_outletInvertElev[0] - kChannelInvert);
}

TEST_F(CulvertRunTest, RiseDivisionRows) {
  struct Row {
    const char* name;
    int flows, divisions;
    bool aop;
    std::size_t rows;
  } rows[] = {
      {"40 flows", 39, 40, false, 40},
      {"12 flows", 11, 40, false, 40},
      {"50 flows", 49, 40, false, 40},
      {"10 divisions", 11, 10, false, 10},
      {"10 divisions, AOP iteration on", 11, 10, true, 40},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetRiseNumDivisions(r.divisions);
    Barrel box;
    std::vector<double> flows;
    for (int i = 0; i < r.flows; ++i) flows.push_back(10.0 * (i + 1));
    CrossingFixture x(box, flows, kChannelInvert + 1.0);
    if (r.aop) {
      auto reach = std::make_shared<AOP::ReachData>();
      reach->m_bedRoughnessIteration = true;
      x.out().m_reachData = reach;
    }
    x.Prepare();
    const EQV7CulvertCalcs& c = x.culvert();
    ASSERT_EQ(c.m_areaTable.size(), r.rows);
    // Every row is filled: the box area at k D / (rows - 1).
    for (std::size_t k = 0; k < r.rows; ++k)
      EXPECT_NEAR(c.m_areaTable[k][0],
                  6.0 * 4.0 * static_cast<double>(k) / static_cast<double>(r.rows - 1), 1e-9)
          << k;
  }
}

// The tailwater channel of the stored-tailwater tests: rectangular, its invert as the fixture
// leaves it.
void UseRectangularChannel(TailwaterChannelData& ch, double width, double n, double slope) {
  ch.m_channelType = kTailwaterRectangular;
  ch.m_bottomWidth = width;
  ch.m_manningsN = n;
  ch.m_channelSlope = slope;
}

TEST_F(CulvertRunTest, TailwaterOfARun) {
  const double width = 10.0, n = 0.03, slope = 0.002;
  struct Row {
    const char* name;
    std::vector<double> stored;
    bool useStored;
    double culvertFlow, overrideFlow;
    double depth;  // < 0: Manning depth at that flow
  } rows[] = {
      {"stored tailwaters summing to 0 are recomputed", {0.0, 0.0, 0.0}, true, 50.0, 0.0, -50.0},
      {"a larger override sets the tailwater", {0.0, 0.0, 0.0}, true, 50.0, 100.0, -100.0},
      {"a smaller override does not", {0.0, 0.0, 0.0}, true, 50.0, 30.0, -50.0},
      {"stored elevation of the first flow", {101.5, 102.0, 0.0}, true, 50.0, 0.0, 1.5},
      {"negative stored depth", {99.0, 99.0, 0.0}, true, 50.0, 0.0, 0.00001},
      // Summed in their order these come to 0.99999999999960e-4 ft, taken two by two to
      // 1.00000000003e-4 ft: the order decides.
      {"stored tailwaters summing in order to just below 0.0001 are recomputed",
       {100.0, 4.99999999982e-05, -100.0, 4.99999999983e-05},
       true,
       50.0,
       0.0,
       -50.0},
      {"stored tailwaters summing just above 0.0001 are taken",
       {100.0, 5.0e-05, -100.0, 5.0001e-05},
       true,
       50.0,
       0.0,
       0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    CrossingFixture x(box, {50.0, 100.0}, 0.0);
    UseRectangularChannel(x.crossing.m_tailwaterChannel, width, n, slope);
    x.out().m_TWELEV = r.stored;
    CulvertRunRequest run = runtest::RunAt(kRunInletControl, r.culvertFlow);
    run.tailwaterFlow = r.overrideFlow;
    run.tailwaterFromStoredRow = r.useStored;
    x.crossing.RunCulvert(run);
    const double expected = r.depth < 0 ? RectangularDepth(-r.depth, width, n, slope) : r.depth;
    EXPECT_NEAR(x.out().m_currentTailwaterDepth, expected, 1e-6);
  }
}

// Within the ratings pass the stored tailwaters' sum is carried over from the rows the pass
// leaves alone: the rows it rewrites (the last two), or a list that grows, are read again at
// every run, and the sum is still the ordered one.
TEST_F(CulvertRunTest, TailwaterOfARunWithinTheRatingsPass) {
  const double width = 10.0, n = 0.03, slope = 0.002;
  const double recomputed = RectangularDepth(50.0, width, n, slope);
  const double belowInvert = 0.00001;  // a stored elevation of 0 lies below the 100 ft invert
  struct Step {
    std::vector<std::pair<std::size_t, double>> rewritten;  // rows set before the run
    std::size_t grownTo;                                    // 0: the list keeps its size
    double depth;
  };
  struct Row {
    const char* name;
    std::vector<double> stored;  // as the pass begins
    std::vector<Step> steps;
  } rows[] = {
      {"a last row rewritten away from 0 and back",
       {0.0, 0.0, 0.0, 0.0},
       {{{}, 0, recomputed}, {{{3, 0.5}}, 0, belowInvert}, {{{3, 0.0}}, 0, recomputed}}},
      {"the row before it",
       {0.0, 0.0, 0.0, 0.0},
       {{{{2, 0.5}}, 0, belowInvert}, {{{2, 0.0}}, 0, recomputed}}},
      // In order these sum to 0.99999999999960e-4 ft; the first two, then the last two
      // together, to 1.00000000003e-4 ft.
      {"rewritten rows summed after the others, one by one",
       {100.0, 4.99999999982e-05, 0.0, 0.0},
       {{{}, 0, 0.0}, {{{2, -100.0}, {3, 4.99999999983e-05}}, 0, recomputed}}},
      {"a list grown within the pass",
       {0.0, 0.0, 0.0, 0.0},
       {{{}, 0, recomputed}, {{{4, 0.5}}, 5, belowInvert}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    CrossingFixture x(box, {50.0, 100.0, 150.0}, 0.0);
    ASSERT_EQ(x.out().m_crossingFlow.GetNumFlows(), 4);
    UseRectangularChannel(x.crossing.m_tailwaterChannel, width, n, slope);
    x.out().m_TWELEV = r.stored;
    x.crossing.BeginRatingPassTailwater();
    for (const Step& step : r.steps) {
      std::vector<double>& stored = x.out().m_TWELEV;
      if (step.grownTo > stored.size()) stored.resize(step.grownTo, 0.0);
      for (const auto& [row, value] : step.rewritten) stored[row] = value;
      x.crossing.RunCulvert(runtest::RunAt(kRunInletControl, 50.0));
      EXPECT_NEAR(x.out().m_currentTailwaterDepth, step.depth, 1e-6);
    }
    x.crossing.EndRatingPassTailwater();
  }
}

}  // namespace

}  // namespace culvert_run_test_file
