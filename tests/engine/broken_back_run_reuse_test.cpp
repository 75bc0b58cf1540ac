// A broken-back segment run that comes again with the same boundary depths within one
// case table is taken from its first march: every result keeps its bits, with fewer marches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "engine/broken_back/calc.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/numbers/same_bits.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"

namespace broken_back_run_reuse_test_file {

namespace {

using bbtest::BuildDouble;
using bbtest::BuildSingle;
using bbtest::SetDoubleBreaks;

// Every number a computed crossing reports through its output block and broken-back records.
std::vector<double> Results(const ECrossing& x) {
  std::vector<double> r;
  const EQV7Output& o = x.m_output;
  for (const auto* table : {&o.m_culvertHeadwaterElev, &o.m_TICH, &o.m_TOCH, &o.m_TDNO, &o.m_TDCO,
                            &o.m_TVEL, &o.m_TDOUT, &o.m_outletHydraulicDepthTable, &o.m_QP,
                            &o.m_lengthFullTable, &o.m_lengthFreeTable, &o.m_lastStepTable,
                            &o.m_meanSlopeTable, &o.m_firstDepthTable, &o.m_lastDepthTable}) {
    for (const auto& row : *table) r.insert(r.end(), row.begin(), row.end());
  }
  for (const auto& row : o.m_flowTypeCodeTable) r.insert(r.end(), row.begin(), row.end());
  r.insert(r.end(), o.m_headwaterElev.begin(), o.m_headwaterElev.end());
  const EQV7CulvertCalcs& c = x.m_culverts.at(0);
  const brokenBack::BrokenBackData& b = c.m_brokenBackData;
  for (const brokenBack::BrokenBackCulvertData* d :
       {&b.m_upperBarrel, &b.m_middleBarrel, &b.m_lowerBarrel}) {
    for (const std::vector<double>* v :
         {&d->m_normalDepthVec, &d->m_criticalDepthVec, &d->m_outletDepthVec,
          &d->m_outletVelocityVec, &d->m_usDepthVec, &d->m_dsDepthVec, &d->m_usVelocityVec,
          &d->m_dsVelocityVec, &d->m_profileStations, &d->m_profileElevations, &d->m_jumpStations,
          &d->m_jumpElevations})
      r.insert(r.end(), v->begin(), v->end());
    r.insert(r.end(), d->m_flowTypeVec.begin(), d->m_flowTypeVec.end());
  }
  for (const auto& row : c.m_profileStations) r.insert(r.end(), row.begin(), row.end());
  for (const auto& row : c.m_profileWaterSurface) r.insert(r.end(), row.begin(), row.end());
  return r;
}

std::string FlowTypes(const ECrossing& x) {
  std::string s;
  const brokenBack::BrokenBackData& b = x.m_culverts.at(0).m_brokenBackData;
  for (const brokenBack::BrokenBackCulvertData* d : {&b.m_upperBarrel, &b.m_lowerBarrel})
    for (const std::string& name : d->m_flowTypeNameVec) s += name + "|";
  return s;
}

class BrokenBackRunReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(bbtest::kShapeDbPath);
    ASSERT_FALSE(g_shapeDatabase.empty());
    brokenBack::SetBrokenBackCalcFactory([this] {
      auto calc = std::make_shared<brokenBack::BrokenBackCalc>();
      calc->m_reuseSegmentRuns = m_reuse;
      m_calcs.push_back(calc);
      return calc;
    });
  }
  void TearDown() override {
    brokenBack::ResetBrokenBackCalcFactory();
    ResetShapeDatabase();
    ResetAnalysisOptions();
  }
  // Analyses a copy of the crossing; the marches all its calculators ran.
  int Analyse(ECrossing& x, bool reuse) {
    m_reuse = reuse;
    m_calcs.clear();
    EXPECT_TRUE(AnalyzeCrossing(x, false));
    int marches = 0;
    for (const auto& calc : m_calcs)
      for (int k = 0; k < 3; ++k) marches += calc->Segment(k).m_directStepRuns;
    return marches;
  }
  bool m_reuse = true;
  std::vector<std::shared_ptr<brokenBack::BrokenBackCalc>> m_calcs;
};

TEST_F(BrokenBackRunReuseTest, ReusedRunsChangeNoResultBit) {
  struct Case {
    const char* what;
    ECrossing crossing;
    bool fewerMarches;  // the case table repeats a run or a march repeats itself
  };
  ECrossing steepOverMild = BuildSingle({"steep upper", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  ECrossing steepHighTailwater =
      BuildSingle({"steep upper, outlet drowned", 18.5, 50.0, 21.0, 50.0, 100.0, 30.0});
  // A sloping runout (0.0083) below a steep upper barrel: both take the direct-step route.
  ECrossing steepOverSloping =
      BuildSingle({"steep over a sloping runout", 22.0, 40.0, 15.2, 50.0, 150.0, 40.0});
  steepOverSloping.m_culverts[0].m_siteData.m_breakElevation = 15.5;
  ECrossing slopingDrowned =
      BuildSingle({"sloping runout drowned", 22.0, 40.0, 20.5, 50.0, 150.0, 40.0});
  slopingDrowned.m_culverts[0].m_siteData.m_breakElevation = 15.5;
  ECrossing mildSingle = BuildSingle({"mild upper", 15.1, 50.0, 17.5, 50.0, 100.0, 30.0});
  ECrossing allMild = BuildDouble("all mild", 17.5);
  SetDoubleBreaks(allMild, 15.3, 15.25, 15.15, 15.1);
  ECrossing mildOverSteep = BuildDouble("mild over steep", 17.5);
  SetDoubleBreaks(mildOverSteep, 18.45, 18.4, 15.0, 15.0);
  ECrossing steepSteepMild = BuildDouble("steep, steep, mild runout", 16.0);
  SetDoubleBreaks(steepSteepMild, 22.0, 19.0, 15.5, 15.3);
  ECrossing allSteep = BuildDouble("three steep barrels", 15.5);
  SetDoubleBreaks(allSteep, 22.0, 19.0, 17.0, 15.0);

  Case cases[] = {
      {"steep over mild", steepOverMild, true},
      {"steep over mild, outlet drowned", steepHighTailwater, true},
      {"steep over a sloping runout", steepOverSloping, true},
      {"sloping runout drowned", slopingDrowned, true},
      {"mild single", mildSingle, false},
      {"double, all mild", allMild, true},
      {"double, mild over steep", mildOverSteep, true},
      {"double, steep steep mild", steepSteepMild, true},
      {"double, all steep", allSteep, true},
  };
  for (Case& k : cases) {
    ECrossing every = k.crossing;
    ECrossing reused = k.crossing;
    const int everyMarches = Analyse(every, false);
    const int reusedMarches = Analyse(reused, true);
    const std::vector<double> expected = Results(every);
    const std::vector<double> actual = Results(reused);
    ASSERT_EQ(actual.size(), expected.size()) << k.what;
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_TRUE(SameBits(actual[i], expected[i]))
          << k.what << ": value " << i << " " << actual[i] << " against " << expected[i];
    EXPECT_EQ(FlowTypes(reused), FlowTypes(every)) << k.what;
    EXPECT_GT(everyMarches, 0) << k.what;
    EXPECT_LE(reusedMarches, everyMarches) << k.what;
    if (k.fewerMarches) {
      EXPECT_LT(reusedMarches, everyMarches) << k.what;
    }
  }
}

// The segment runs called one by one, outside a case table, always march: the calculator
// cannot know what changed in the copies between two calls.
TEST_F(BrokenBackRunReuseTest, ASegmentRunOutsideTheCaseTableAlwaysMarches) {
  ECrossing x = BuildSingle({"steep upper", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_runAllFlows = false;
  c.m_flowIndex = 5;
  x.RunCulvert(bbtest::ProfileRunOfFlow(x, 5));
  ASSERT_TRUE(c.m_brokenBackCalc);
  brokenBack::BrokenBackCalc& calc = *c.m_brokenBackCalc;
  int column = 0;
  int segment = 0;
  bool both = true;
  const double up = calc.m_upperCalc.m_data.m_upstreamBoundaryDepth;
  const double down = calc.m_upperCalc.m_data.m_downstreamBoundaryDepth;
  const int before = calc.m_upperCalc.m_directStepRuns;
  calc.ComputeSegment(calc.SegmentOutput(0), column, segment, both, up, down, false);
  const int once = calc.m_upperCalc.m_directStepRuns;
  EXPECT_GT(once, before);
  calc.ComputeSegment(calc.SegmentOutput(0), column, segment, both, up, down, false);
  EXPECT_EQ(calc.m_upperCalc.m_directStepRuns - once, once - before);
}

}  // namespace

}  // namespace broken_back_run_reuse_test_file
