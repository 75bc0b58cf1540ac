// The broken-back calculator: order of the segment runs, bend loss at a break, the
// joined profile, zero flow, the per-flow lists and the segment copies.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "broken_back_fixtures.h"
#include "engine/broken_back/calc.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"

namespace broken_back_calc_test_file {

namespace {

using bbtest::BuildDouble;
using bbtest::BuildSingle;
using bbtest::SetDoubleBreaks;
using bbtest::SingleCase;

using SegmentRun = std::tuple<int, bool, bool>;  // segment, both directions, final pass

// Records the segment runs of the latest discharge, then runs them for real.
class RecordingCalc : public brokenBack::BrokenBackCalc {
 public:
  void Compute(EQV7CulvertCalcs& culvert, EQV7Output& output, int& c, int& f) override {
    m_runs.clear();
    BrokenBackCalc::Compute(culvert, output, c, f);
  }
  void ComputeSegment(const std::shared_ptr<EQV7Output>& o, int& c, int& k, bool& both, double up,
                      double down, bool finalPass) override {
    m_runs.emplace_back(k, both, finalPass);
    if (m_skipUpperRuns && k == 0) {
      m_upperCulvert->m_profilePointCount = 0;
      return;
    }
    BrokenBackCalc::ComputeSegment(o, c, k, both, up, down, finalPass);
  }
  std::vector<SegmentRun> m_runs;
  bool m_skipUpperRuns = false;
};

class BrokenBackCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(bbtest::kShapeDbPath);
    ASSERT_FALSE(g_shapeDatabase.empty());
    brokenBack::SetBrokenBackCalcFactory([this] {
      auto calc = std::make_shared<RecordingCalc>();
      calc->m_skipUpperRuns = m_skipUpperRuns;
      m_calcs.push_back(calc);
      return calc;
    });
  }
  void TearDown() override {
    brokenBack::ResetBrokenBackCalcFactory();
    ResetShapeDatabase();
    ResetAnalysisOptions();
  }
  // The latest calculator that computed discharges (the zero-flow ones compute none).
  RecordingCalc& CalcOf(ECrossing&) {
    for (auto it = m_calcs.rbegin(); it != m_calcs.rend(); ++it)
      if ((*it)->m_upperCulvert) return **it;
    ADD_FAILURE() << "no calculator computed a discharge";
    static RecordingCalc none;
    return none;
  }
  std::vector<std::shared_ptr<RecordingCalc>> m_calcs;
  bool m_skipUpperRuns = false;
};

TEST_F(BrokenBackCalcTest, CaseTableFixesTheOrderOfTheSegmentRuns) {
  struct Case {
    const char* what;
    ECrossing crossing;
    std::vector<SegmentRun> runs;
  };
  // Single, steep upper barrel (0.07 ft/ft).
  ECrossing steepSingle = BuildSingle({"steep upper", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  // Single, mild upper barrel (0.002 ft/ft; 50 cfs runs deeper than critical).
  ECrossing mildSingle = BuildSingle({"mild upper", 15.1, 50.0, 17.5, 50.0, 100.0, 30.0});
  // Double, three mild barrels at 0.002 ft/ft.
  ECrossing allMild = BuildDouble("all mild", 17.5);
  SetDoubleBreaks(allMild, 15.3, 15.25, 15.15, 15.1);
  // Double, mild upper over a steep barrel and a level runout: code 4 or 5.
  ECrossing mildOverSteep = BuildDouble("mild over steep", 17.5);
  SetDoubleBreaks(mildOverSteep, 18.45, 18.4, 15.0, 15.0);

  Case cases[] = {
      {"type 1 steep",
       steepSingle,
       {{0, true, false}, {2, true, false}, {0, true, false}, {2, true, true}}},
      {"type 1 mild", mildSingle, {{2, true, false}, {0, false, false}}},
      {"type 2 all mild",
       allMild,
       {{2, true, false},
        {1, true, false},
        {0, false, false},
        {1, true, false},
        {2, true, false},
        {1, true, false},
        {0, true, false}}},
      {"type 2 code 4/5",
       mildOverSteep,
       {{1, false, false},
        {2, true, false},
        {1, true, false},
        {0, false, false},
        {1, true, false},
        {2, true, false}}},
  };
  for (Case& k : cases) {
    ASSERT_TRUE(AnalyzeCrossing(k.crossing, false)) << k.what;
    EXPECT_EQ(CalcOf(k.crossing).m_runs, k.runs) << k.what;
  }
}

TEST_F(BrokenBackCalcTest, CodeFourOrFiveAddsItsLastRunsOnlyWhenTheUpperCopyHoldsAProfile) {
  m_skipUpperRuns = true;
  ECrossing x = BuildDouble("mild over steep", 17.5);
  SetDoubleBreaks(x, 18.45, 18.4, 15.0, 15.0);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  const std::vector<SegmentRun> expected = {
      {1, false, false}, {2, true, false}, {1, true, false}, {0, false, false}};
  EXPECT_EQ(CalcOf(x).m_runs, expected);
}

// Bend loss by hand: angle from the two slopes with 180/3.14159, the bend table, and the
// velocity of the upper copy's full area (pi = 3.14159).
double HandBreakLoss(double q, double rise, double sa, double sb) {
  const double angle = std::fabs(std::atan(sa) * 180.0 / 3.14159 - std::atan(sb) * 180.0 / 3.14159);
  const double xs[] = {0.0, 22.5, 45.0, 90.0};
  const double ks[] = {0.0, 0.25, 0.37, 0.5};
  double k = 0.5;
  for (int i = 0; i < 3; ++i)
    if (angle <= xs[i + 1]) {
      k = ks[i] + (ks[i + 1] - ks[i]) * (angle - xs[i]) / (xs[i + 1] - xs[i]);
      break;
    }
  const double v = q / (rise / 2.0 * 3.14159 * rise / 2.0);
  return k * v * v / 64.4;
}

TEST(BrokenBackBreakLoss, BendTableAtTheBreak) {
  brokenBack::BrokenBackCalc calc;
  auto copy = std::make_shared<EQV7CulvertCalcs>();
  copy->m_shapeCode = 1;
  copy->m_rise = copy->m_span = 4.0;
  copy->m_culvertFlow = 60.0;
  calc.m_upperCalc.m_culvert = copy;
  calc.m_lowerCalc.m_culvert = std::make_shared<EQV7CulvertCalcs>(*copy);

  struct Case {
    double depth;
    double sa;
    double sb;
    double expectedK;  // < 0: not checked
  };
  const Case cases[] = {
      {3.998, 1.0, 0.0, 0.0},    // below the rise by more than 0.001: no loss
      {3.9995, 1.0, 0.0, 0.37},  // within 0.001 of the rise: a 45 degree break
      {4.5, 1.0, 0.0, 0.37},    {4.0, 0.2, 0.0, -1.0},  // between table rows
      {4.0, 10.0, -10.0, 0.5},  // beyond 90 degrees the coefficient stays 0.5
  };
  for (const Case& k : cases) {
    calc.m_upperCalc.m_slope = k.sa;
    calc.m_lowerCalc.m_slope = k.sb;
    const double loss = calc.ComputeBreakLoss(k.depth, 0, 2);
    if (k.expectedK == 0.0) {
      EXPECT_EQ(loss, 0.0) << k.depth;
      continue;
    }
    EXPECT_NEAR(loss, HandBreakLoss(60.0, 4.0, k.sa, k.sb), 1e-12) << k.depth << " " << k.sa;
    if (k.expectedK > 0.0) {
      const double v = 60.0 / (2.0 * 3.14159 * 2.0);
      EXPECT_NEAR(loss, k.expectedK * v * v / 64.4, 1e-5) << k.sa;
    }
  }
}

TEST(BrokenBackJoinedProfile, NegativeStationDirectionStartsAtZero) {
  brokenBack::BrokenBackCalc calc;
  EQV7CulvertCalcs culvert;
  SiteData& s = culvert.m_siteData;
  s.m_inletStation = 100.0;
  s.m_breakStation = 50.0;
  s.m_outletStation = 0.0;
  calc.m_upperCalc.m_data.m_profileStations = {0.0, 25.0, 50.0};
  calc.m_upperCalc.m_data.m_profileElevations = {20.0, 19.0, 17.0};
  calc.m_lowerCalc.m_data.m_profileStations = {0.0, 50.0};
  calc.m_lowerCalc.m_data.m_profileElevations = {17.0, 16.5};
  // Rows of an earlier, longer profile.
  culvert.m_profileStations.assign(kProfileRows, std::vector<double>(kProfileColumns, 7.0));
  culvert.m_profileWaterSurface.assign(kProfileRows, std::vector<double>(kProfileColumns, 7.0));

  calc.BuildJoinedProfile(culvert);
  const std::vector<double> stations = {0.0, -25.0, -50.0, -50.0, -100.0};
  EXPECT_EQ(calc.m_profileStations, stations);
  EXPECT_EQ(calc.m_profileElevations, (std::vector<double>{20.0, 19.0, 17.0, 17.0, 16.5}));
  EXPECT_EQ(culvert.m_profilePointCount, 5);
  for (size_t r = 0; r < stations.size(); ++r)
    EXPECT_EQ(culvert.m_profileStations[r][0], stations[r]);
  for (size_t r = stations.size(); r < static_cast<size_t>(kProfileRows); ++r) {
    EXPECT_EQ(culvert.m_profileStations[r][0], 0.0) << r;
    EXPECT_EQ(culvert.m_profileWaterSurface[r][0], 0.0) << r;
  }
}

TEST(BrokenBackJoinedProfile, PointsBeyondTheRowLimitAreDropped) {
  brokenBack::BrokenBackCalc calc;
  int type = 2;
  calc.m_brokenBackType = type;
  EQV7CulvertCalcs culvert;
  SiteData& s = culvert.m_siteData;
  s.m_inletStation = 10.0;
  s.m_upperBreakStation = 210.0;
  s.m_lowerBreakStation = 410.0;
  s.m_outletStation = 610.0;
  for (brokenBack::BrokenBackCulvertCalc* seg :
       {&calc.m_upperCalc, &calc.m_middleCalc, &calc.m_lowerCalc}) {
    for (int i = 0; i < 200; ++i) {
      seg->m_data.m_profileStations.push_back(i);
      seg->m_data.m_profileElevations.push_back(100.0 - seg->m_data.m_segmentIndex);
    }
  }
  calc.BuildJoinedProfile(culvert);
  ASSERT_EQ(calc.m_profileStations.size(), 572u);
  EXPECT_EQ(culvert.m_profilePointCount, 572);
  // Upper 0..199, steep 200..399, runout from 400 on, all from the inlet station.
  EXPECT_EQ(calc.m_profileStations[199], 199.0);
  EXPECT_EQ(calc.m_profileStations[200], 200.0);
  EXPECT_EQ(calc.m_profileStations[571], 400.0 + 171.0);
  EXPECT_EQ(calc.m_profileElevations[571], 98.0);
  EXPECT_EQ(culvert.m_profileStations[571][0], 571.0);
}

TEST(BrokenBackZeroFlow, DepthsArePoolDepthsWithinTheBarrel) {
  struct Case {
    double tailwater;
    std::vector<double> upstream;  // upper, steep, runout
    std::vector<double> downstream;
  };
  // Double barrel: inlet 18.5, breaks 18.4 and 15, outlet 15, rise 4, channel invert 15.
  const Case cases[] = {
      {2.5, {0.0, 0.0, 2.5}, {0.0, 2.5, 2.5}},
      {3.45, {0.0, 0.05, 3.45}, {0.05, 3.45, 3.45}},
      {10.0, {4.0, 4.0, 4.0}, {4.0, 4.0, 4.0}},
      {0.0, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
  };
  for (const Case& k : cases) {
    brokenBack::BrokenBackCalc calc;
    double tw = k.tailwater, invert = 15.0, inlet = 18.5, upper = 18.4, lower = 15.0, outlet = 15.0,
           rise = 4.0;
    calc.ComputeZeroFlow(tw, invert, inlet, upper, lower, outlet, rise);
    const brokenBack::BrokenBackCulvertData* segs[] = {
        &calc.m_upperCalc.m_data, &calc.m_middleCalc.m_data, &calc.m_lowerCalc.m_data};
    const double ends[] = {18.5, 18.4, 15.0, 15.0};
    for (int i = 0; i < 3; ++i) {
      const brokenBack::BrokenBackCulvertData& d = *segs[i];
      EXPECT_NEAR(d.m_upstreamDepth, k.upstream[static_cast<size_t>(i)], 1e-12)
          << k.tailwater << " " << i;
      EXPECT_NEAR(d.m_downstreamDepth, k.downstream[static_cast<size_t>(i)], 1e-12)
          << k.tailwater << " " << i;
      EXPECT_EQ(d.m_upstreamBoundaryDepth, d.m_upstreamDepth);
      EXPECT_EQ(d.m_downstreamBoundaryDepth, d.m_downstreamDepth);
      EXPECT_NEAR(d.m_tailwaterDepth, 15.0 + k.tailwater - ends[i + 1], 1e-12);
      EXPECT_EQ(d.m_flowType, 0);
      EXPECT_EQ(d.m_profileCode, 0);
      EXPECT_EQ(d.m_flow, 0.0);
    }
  }
}

TEST_F(BrokenBackCalcTest, StoredSingleCaseAtZeroFlow) {
  ECrossing x = BuildSingle({"Broken Back Test 1", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  const brokenBack::BrokenBackData& b = x.m_culverts[0].m_brokenBackData;
  EXPECT_EQ(b.m_upperBarrel.m_usDepthVec.at(0), 0.0);
  EXPECT_EQ(b.m_upperBarrel.m_dsDepthVec.at(0), 2.5);
  EXPECT_EQ(b.m_lowerBarrel.m_usDepthVec.at(0), 2.5);
  EXPECT_EQ(b.m_lowerBarrel.m_dsDepthVec.at(0), 2.5);
  EXPECT_EQ(b.m_upperBarrel.m_flowTypeVec.at(0), 0);
  EXPECT_EQ(b.m_lowerBarrel.m_flowTypeVec.at(0), 0);
}

TEST_F(BrokenBackCalcTest, AllFlowsPassAppendsOnePerFlowAndASingleFlowRunAppendsNothing) {
  ECrossing x = BuildDouble("Double Broken Back Test 1", 18.5);
  // A non-zero inlet station: the profile plot is shifted by it.
  SiteData& s = x.m_culverts[0].m_siteData;
  s.m_inletStation += 10.0;
  s.m_upperBreakStation += 10.0;
  s.m_lowerBreakStation += 10.0;
  s.m_outletStation += 10.0;
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  EQV7CulvertCalcs& c = x.m_culverts[0];
  const size_t flows = static_cast<size_t>(x.m_output.m_crossingFlow.GetNumFlows());
  auto sizes = [](const brokenBack::BrokenBackCulvertData& d) {
    return std::vector<size_t>{
        d.m_normalDepthVec.size(),    d.m_criticalDepthVec.size(),     d.m_outletDepthVec.size(),
        d.m_outletVelocityVec.size(), d.m_tailwaterVelocityVec.size(), d.m_usDepthVec.size(),
        d.m_dsDepthVec.size(),        d.m_usVelocityVec.size(),        d.m_dsVelocityVec.size(),
        d.m_flowTypeNameVec.size(),   d.m_flowTypeVec.size()};
  };
  const std::vector<size_t> everyList(11, flows);
  for (const brokenBack::BrokenBackCulvertData* d :
       {&c.m_brokenBackData.m_upperBarrel, &c.m_brokenBackData.m_middleBarrel,
        &c.m_brokenBackData.m_lowerBarrel})
    EXPECT_EQ(sizes(*d), everyList) << d->m_segmentIndex;

  // A single flow at index 3: the lists stay as they are.
  const brokenBack::BrokenBackData before = c.m_brokenBackData;
  c.m_runAllFlows = false;
  c.m_flowIndex = 3;
  x.RunCulvert(bbtest::ProfileRunOfFlow(x, 3));
  RecordingCalc& calc = CalcOf(x);
  EXPECT_EQ(sizes(c.m_brokenBackData.m_upperBarrel), everyList);
  EXPECT_EQ(c.m_brokenBackData.m_lowerBarrel.m_usDepthVec, before.m_lowerBarrel.m_usDepthVec);
  EXPECT_EQ(c.m_brokenBackData.m_middleBarrel.m_dsDepthVec, before.m_middleBarrel.m_dsDepthVec);
  // The joined profile starts at the inlet and is shifted by the inlet station.
  ASSERT_FALSE(calc.m_profileStations.empty());
  EXPECT_EQ(calc.m_profileStations.front(), 0.0);
  ASSERT_EQ(x.m_output.m_profilePlotDistances.size(), calc.m_profileStations.size());
  for (size_t i = 0; i < calc.m_profileStations.size(); ++i)
    EXPECT_DOUBLE_EQ(x.m_output.m_profilePlotDistances[i], calc.m_profileStations[i] + 10.0) << i;
  EXPECT_EQ(x.m_output.m_profilePlotElevations, calc.m_profileElevations);
  // Each copy is its segment (type 3).
  EXPECT_EQ(calc.m_upperCulvert->m_brokenBackData.m_brokenBackType, 3);
  EXPECT_EQ(calc.m_upperCulvert->m_siteData.m_outletStation, 35.0);
  EXPECT_EQ(calc.m_middleCulvert->m_siteData.m_inletStation, 35.0);
  EXPECT_EQ(calc.m_lowerCulvert->m_siteData.m_inletStation, 85.0);
}

TEST_F(BrokenBackCalcTest, LaterDischargesDoNotReshapeTheCopies) {
  ECrossing x = BuildSingle({"Broken Back Test 1", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_runAllFlows = false;
  c.m_flowIndex = 5;
  x.RunCulvert(bbtest::ProfileRunOfFlow(x, 5));
  RecordingCalc& calc = CalcOf(x);
  const std::shared_ptr<EQV7CulvertCalcs> upper = calc.m_upperCulvert;
  EXPECT_EQ(upper->m_siteData.m_outletStation, 50.0);
  // A copy moved by hand stays where it was put: set-ups leave a type-3 copy alone.
  upper->m_siteData.m_outletStation = 45.0;
  c.m_flowIndex = 6;
  x.RunCulvert(bbtest::ProfileRunOfFlow(x, 6));
  EXPECT_EQ(&CalcOf(x), &calc);
  EXPECT_EQ(calc.m_upperCulvert, upper);
  EXPECT_EQ(upper->m_siteData.m_outletStation, 45.0);
  EXPECT_EQ(upper->m_siteData.m_outletElevation, 15.0);
}

TEST_F(BrokenBackCalcTest, RunoutMaterialTheShapeLacksTakesTheCulvertsOwnN) {
  ECrossing x = BuildSingle({"Broken Back Test 1", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  brokenBack::BrokenBackData& b = x.m_culverts[0].m_brokenBackData;
  b.m_runoutMaterial = 99;
  b.m_runoutManningsN = 0.0;
  b.m_runoutBottomManningsN = 0.0;
  x.m_culverts[0].m_manningsN = 0.013;
  x.m_culverts[0].m_bottomManningsN = 0.02;
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  RecordingCalc& calc = CalcOf(x);
  EXPECT_EQ(calc.m_lowerCulvert->m_manningsN, 0.013);
  EXPECT_EQ(calc.m_lowerCulvert->m_bottomManningsN, 0.02);
  // The input stays "taken from the database".
  EXPECT_EQ(x.m_culverts[0].m_brokenBackData.m_runoutManningsN, 0.0);
  EXPECT_EQ(x.m_culverts[0].m_brokenBackData.m_runoutBottomManningsN, 0.0);
  const brokenBack::BrokenBackData& after = x.m_culverts[0].m_brokenBackData;
  for (double v : after.m_lowerBarrel.m_dsDepthVec) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(BrokenBackCalcTest, WideBoxKeepsItsOutletHydraulicDepth) {
  ECrossing x = BuildSingle({"wide box", 18.5, 50.0, 15.5, 50.0, 100.0, 30.0});
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = c.m_originalShapeCode = 2;
  c.m_span = 8.0;
  c.m_rise = 2.0;
  ApplyShapeMaterial(c, 0);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  const EQV7Output& o = x.m_output;
  int checked = 0;
  for (size_t f = 1; f < 11; ++f) {
    const double y = o.m_TDOUT.at(f).at(0);
    if (!(y > 0.0 && y < 2.0)) continue;
    // A rectangle: A / T is the depth itself, below the rise.
    EXPECT_NEAR(o.m_outletHydraulicDepthTable.at(f).at(0), y, 1e-9) << f;
    ++checked;
  }
  EXPECT_GT(checked, 3);
}

}  // namespace

}  // namespace broken_back_calc_test_file
