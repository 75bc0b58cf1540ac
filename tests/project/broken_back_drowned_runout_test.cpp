// A broken-back barrel drowned from the outlet, read as a user saved it: a 35 x 10.5 ft
// low-profile arch whose steep upper section (2.45 %) drops onto a mild runout (0.17 %) under
// a constant tailwater of 110.05 ft. From about 1100 cfs the runout's normal depth is the full
// rise, and its profile is marched from the tailwater alone: that march gives the outlet its
// depth and drowns the upper section's jet.

#include <gtest/gtest.h>

#include <string>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace broken_back_drowned_runout_test_file {

namespace {

const std::string kProject =
    std::string(QV7_SOURCE_DIR) + "/tests/project/data/drowned_broken_back_arch.qv7";
constexpr double kTailwaterElevation = 110.0485;  // ft
constexpr double kOutletInvert = 101.4701;        // ft

class BrokenBackDrownedRunout : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    ResetAnalysisOptions();
  }
  void TearDown() override {
    ResetProjectStore();
    ResetAnalysisOptions();
  }
};

// By hand: the tailwater, 8.58 ft over the outlet invert, lies above the runout's critical
// depth (at most 7.0 ft) and below its normal depth, so the outlet depth is the tailwater's and
// the outlet velocity the flow over that section (about 5.6 ft/s at 1338 cfs); the depth at the
// break (about 8.6 ft) exceeds the jet's sequent depth (about 4.2 ft), so the barrel is drowned
// to the inlet and the headwater stands above the tailwater. It never falls as the flow rises.
TEST_F(BrokenBackDrownedRunout, OutletTakesTheTailwaterAndTheHeadwaterRisesAboveIt) {
  const double tailwaterDepth = kTailwaterElevation - kOutletInvert;
  for (int outletOption : {0, 1}) {
    for (int exitLoss : {0, 1}) {
      ResetProjectStore();
      ASSERT_TRUE(ReadProjectFile(kProject, true).Complete());
      SetOutletControlOptionValue(outletOption);
      SetExitLossOptionValue(exitLoss);
      ECrossing& x = GetCrossing(0);
      ASSERT_TRUE(AnalyzeCrossing(x, false));
      const EQV7Output& o = x.m_output;
      const int n = o.m_crossingFlow.GetNumFlows();
      double previous = -1e9;
      int checked = 0;
      for (int f = 0; f < n; ++f) {
        const std::size_t row = static_cast<std::size_t>(f);
        const double q = o.m_crossingFlow.GetFlowFromIndex(f);
        if (!(q > 0.0) || o.m_QP.at(row).at(0) < q - 0.01) continue;  // the overtopping row
        const std::string what = "flow " + std::to_string(q) + " options " +
                                 std::to_string(outletOption) + std::to_string(exitLoss);
        const double hw = o.m_headwaterElev.at(row);
        EXPECT_GE(hw, previous - 0.005) << what;
        previous = hw;
        if (o.m_TDCO.at(row).at(0) >= tailwaterDepth) continue;
        ++checked;
        EXPECT_GE(hw, kTailwaterElevation) << what;
        EXPECT_NEAR(o.m_TDOUT.at(row).at(0), tailwaterDepth, 0.01) << what;
        EQV7CulvertCalcs section = x.m_culverts[0];
        section.ComputeGeometryAtDepth(tailwaterDepth);
        ASSERT_GT(section.m_area, 0.0) << what;
        EXPECT_NEAR(o.m_TVEL.at(row).at(0), q / section.m_area, 0.02) << what;
      }
      EXPECT_GE(checked, 2) << outletOption << exitLoss;
    }
  }
}

}  // namespace

}  // namespace broken_back_drowned_runout_test_file
