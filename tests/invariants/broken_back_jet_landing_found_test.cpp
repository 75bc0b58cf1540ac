// Seed 9101707: three 1.5 x 0.917 ft pipe arches (embedded 3.36 in, open rise 0.637 ft), double
// broken-back: an upper segment of 21.80 ft at 0.0167, a steep one of 48.0 ft at 0.1134 and a
// runout of 44.65 ft at 0.0056, neither of those two with a normal depth under the crown, over a
// free outlet. The runout's full barrel loses 0.162 ft a foot, far over its bed, so at these
// flows it runs under pressure and forces the steep segment's jump up into it. The jet's march
// down the runout came within a step of the crown, which stands for its missing normal depth,
// and was taken to have landed there and reached the outlet; the jump search then let the jet
// run through, and the headwater fell 6.93 ft (112.504 ft M1f at 15.3435 cfs against 105.574 ft
// M2c at 15.3282 cfs, tailwater 93.9487 ft), flickering between the two up to 21 cfs. By hand at
// 15.3435 cfs (5.1145 cfs a barrel, A 0.7452 ft^2, V 6.864 ft/s, V^2/2g 0.7315 ft): from the
// outlet's crown 96.406 ft, + 0.162 x 44.56 runout friction, + 0.050 bend, + 0.1099 x 48.0
// steep segment, + 0.045 bend, + 0.1099 x 21.80 upper segment, + 1.5 x 0.7315 = 112.50 ft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "found_crossings.h"

namespace broken_back_jet_landing_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed9101707.qv7";

TEST(BrokenBackJetLandingFoundTest, TheRunoutsFullReachHoldsTheJumpAcrossTheBand) {
  // The sanitizer pass steps 0.5 %: the band still holds the old flicker's every side.
  const double ratio = qv7test::kSanitizerPass ? 1.005 : 1.001;
  std::vector<double> flows;
  for (double q = 13.0; q <= 21.0; q *= ratio) flows.push_back(q);
  flows.push_back(15.3435);
  const std::size_t n = flows.size() - 1;
  for (int units : {0, 1}) {
    for (int option : {1, 2}) {
      if (!qv7test::RunsPair(0, units, option)) continue;
      SCOPED_TRACE(std::string(units ? "SI" : "U.S.") +
                   (option == 1 ? ", full flow" : ", profiles"));
      ResetProgramState();
      CheckedCrossing c;
      ASSERT_TRUE(OpenFoundCrossing(kFile, c));
      ApplyOptions(c.generated.options);
      SetUnitSystemFlag(static_cast<unsigned char>(units));
      SetOutletControlOptionValue(option);
      ECrossing alone = CulvertAloneUnderStillTailwater(c, 0, 93.9487, flows);
      ASSERT_TRUE(AnalyzeCrossing(alone, false));
      const EQV7Output& o = alone.m_output;
      for (std::size_t f = 0; f < n; ++f) {
        SCOPED_TRACE(flows[f]);
        EXPECT_EQ(o.m_flowTypeTextTable[f][0], "M1f") << "the jet runs through the full runout";
        if (f > 0) {
          EXPECT_GT(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0])
              << "the rating falls";
        }
      }
      EXPECT_NEAR(o.m_culvertHeadwaterElev[n][0], 112.50, 0.02) << "the full barrel by hand";
    }
  }
  ResetProgramState();
}

TEST(BrokenBackJetLandingFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "jet_landing");
}

}  // namespace

}  // namespace broken_back_jet_landing_found_test_file
