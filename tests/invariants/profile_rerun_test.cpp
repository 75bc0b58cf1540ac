// A culvert's water-surface profile, computed for a picture or a result file after the
// crossing is balanced, leaves the crossing's results as they were.
#include <gtest/gtest.h>

#include <vector>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace profile_rerun_test_file {

namespace {

// The crossing headwater is the balance's answer for all culverts together; one culvert run
// at its balanced flow gives its own headwater, within the balance's one per cent of flow.
TEST(ProfileRerunTest, EachCulvertsProfileKeepsTheCrossingHeadwaters) {
  qv7test::EnsureShapeDatabase();
  for (int units : {0, 1}) {
    for (int option : {1, 2}) {
      // The sanitizer pass runs each unit system and each option once.
      if (!qv7test::RunsPair(0, units, option)) continue;
      ResetAnalysisOptions();
      SetUnitSystemFlag(static_cast<unsigned char>(units));
      SetOutletControlOptionValue(option);
      ECrossing x = qv7test::StandardTwoPipeCrossing();
      x.ComputeCrossing();
      ASSERT_TRUE(x.m_computed);
      const std::vector<double> balanced = x.m_output.m_headwaterElev;
      const int flows = x.m_output.m_crossingFlow.GetNumFlows() - 1;
      for (int c = 0; c < 2; ++c) {
        for (int f = 0; f < flows; ++f) {
          ComputeWaterSurfaceProfile(x.m_culverts[static_cast<size_t>(c)], f, c, x);
          EXPECT_EQ(x.m_output.m_headwaterElev, balanced)
              << "units " << units << ", option " << option << ", culvert " << c << ", flow " << f;
        }
      }
    }
  }
  ResetAnalysisOptions();
}

}  // namespace

}  // namespace profile_rerun_test_file
