// HW/D of an embedded barrel: the result tables give the headwater over the bed divided by the
// rise open to the flow (rise less embedment); the alternative designs' requirement and result
// column must say the same of the same crossing.

#include <gtest/gtest.h>

#include "alternatives/alternatives_calc.h"
#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"

namespace embedded_headwater_ratio_test_file {

namespace {

using Alternatives::AlternativesCalc;

// A 5 ft corrugated pipe embedded 12 in, inverts 96.2 and 96.0 ft: the bed lies at 97.2 ft at
// the inlet and 4 ft of the rise stay open.
TEST(EmbeddedHeadwaterRatio, TablesAndAlternativesShareOneDefinition) {
  ResetComputationSettings();
  ResetAnalysisOptions();
  qv7test::EnsureShapeDatabase();
  ECrossing x(false);
  qv7test::SetUserFlows(x, {40.0, 120.0});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.002, 0.03, 95.0);
  qv7test::SetPavedRoadway(x.m_roadway, 130.0);
  EQV7CulvertCalcs c = qv7test::CircularCulvert("CMP", 5.0, 96.2, 96.0, 100.0, 0.024);
  c.m_material = 2;
  c.m_embedmentDepth = 12.0;
  c.m_bottomManningsN = 0.035;
  x.m_culverts.push_back(c);
  ASSERT_TRUE(AnalyzeCrossing(x, false));

  AlternativesCalc calc(x);
  calc.m_trialCrossing = x;
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const double hw = x.m_output.m_culvertHeadwaterElev[f][0];
    const double hand = (hw - (96.2 + 1.0)) / (5.0 - 1.0);
    ASSERT_GT(hand, 0.3);
    EXPECT_NEAR(x.m_output.m_headwaterRatioTable[f][0], hand, 1e-9);
    EXPECT_NEAR(calc.TrialHeadwaterRatio(hw), hand, 1e-9);
    // The requirement judges the same ratio: a maximum just above it passes, just below fails.
    calc.m_input.m_useMaxHWD = true;
    calc.m_input.m_useMinHWD = false;
    const double crossingRatio = (x.m_output.m_headwaterElev[f] - 97.2) / 4.0;
    calc.m_input.m_maxHWD = crossingRatio + 1e-6;
    EXPECT_TRUE(calc.MeetsHWDLimits(f));
    calc.m_input.m_maxHWD = crossingRatio - 1e-6;
    EXPECT_FALSE(calc.MeetsHWDLimits(f));
  }
}

}  // namespace

}  // namespace embedded_headwater_ratio_test_file
