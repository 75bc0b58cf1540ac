// Written-out crossings whose tailwater floods the roadway crest at a flow a little above the
// one the culverts carry at the crest: the culverts' total at the crest falls steeply there and
// one culvert's flow search jumps between two answers, so the total jumps across the crossing
// flow without meeting it. Seed 1890: two culverts, the tailwater 36.25 m over a 35.47 m crest
// at 24.24 cms; seed 4604: five culverts, 35.99 m over a 35.74 m crest at 984.81 cms.
// Seeds 23002192 and 25004122: one pipe running full (a tapered inlet under the full-flow option;
// a mitered one under profiles and the USU exit loss) whose rating rises about 1 ft per cfs at
// the crest: the row just over the overtopping discharge (14.18 cfs over 14.08; 12.81 over 12.78)
// closed within the balance's 1 % with the road dry, 0.05 and 0.03 ft under the crest.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "found_crossings.h"

namespace overtopping_point_found_test_file {

namespace {

using namespace invariants;

// The overtopping point is the flow at which the headwater reaches the crest: every row below
// it stands under the crest, every row above it over the crest, and the culverts' shares make
// its total.
TEST(OvertoppingPointFoundTest, LiesBetweenTheRowsUnderAndOverTheCrestInFoundCrossings) {
  ForEachFoundCrossingInBothUnits(
      {{"monotone-seed1890.qv7", 2},
       {"monotone-seed4604.qv7", 5},
       {"monotone-seed23002192.qv7", 1},
       {"monotone-seed25004122.qv7", 1}},
      [](const CheckedCrossing& c, int culverts) {
        const std::vector<double> total = SummaryRow(c.tables, "Total Discharge");
        const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
        ASSERT_FALSE(total.empty());
        ASSERT_EQ(hw.size(), total.size());
        const std::size_t last = total.size() - 1;
        const double crest = hw[last];
        for (std::size_t j = 0; j < last; ++j) {
          // Shown to two decimals: a row within rounding of the crest says nothing.
          if (hw[j] > crest + 0.01) {
            EXPECT_LT(total[last], total[j]) << "row " << j;
          }
          if (hw[j] < crest - 0.01) {
            EXPECT_GT(total[last], total[j]) << "row " << j;
          }
        }
        const double shares = OvertoppingRowShares(c.tables, culverts);
        // Each share is shown to two decimals.
        EXPECT_NEAR(shares, total[last], 0.005 * (culverts + 1)) << "overtopping row";
      });
}

}  // namespace

}  // namespace overtopping_point_found_test_file
