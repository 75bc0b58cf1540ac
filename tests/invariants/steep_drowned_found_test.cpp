// Seed 8100740 of the long run from seed 8100000, saved as drawn: four 20.4 x 8.6 ft
// user-defined barrels on a slope of 0.112, 228.2 ft along the barrel, under a constant
// tailwater 28.2 ft over the outlet invert and 1.5 ft over the inlet invert. At 10.77 cms the
// full barrel loses 0.004 m, yet its headwater stood at 30.580 m, 0.044 m under the still pool
// of 30.624 m it had at no flow: the drowned outlet's grade line was carried to the inlet by the
// slope times the length along the barrel, 7.772 m, where the inverts fall 7.724 m.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace steep_drowned_found_test_file {

using namespace invariants;

// The tailwater is constant, so no headwater with flow through the barrel stands below the pool
// of the row without flow (the rows are shown to two decimals, in m or ft). Under the profiles
// option the barrel runs S1f and JS1f instead, a steep branch of its own.
TEST(SteepDrownedFoundTest, FullBarrelNeverStandsBelowTheStillPoolInBothUnits) {
  for (int units : {0, 1}) {
    SCOPED_TRACE(units ? "SI" : "U.S.");
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing("monotone-seed8100740.qv7", units, 1, c));
    for (const Violation& v : CheckMonotone(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
    const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
    ASSERT_GT(hw.size(), 2u);
    for (size_t j = 1; j < hw.size(); ++j) EXPECT_GE(hw[j], hw[0]) << "row " << j;
  }
  ResetProgramState();
}

}  // namespace steep_drowned_found_test_file

namespace steep_drowned_found_test_file {

// Seed 24005934, culvert 5: a 19.33 x 12.75 ft ellipse on 0.0843, 257.1 ft, drowned 16.1 ft over
// its outlet crown under the row's 102.799 ft. From 2,632 cfs the pool from the outlet drowns the
// inlet (S1f, its energy there and the entrance loss some 16.0 ft over the invert, the inlet's
// control 14.9 ft). Where the march reached the inlet within a depth step of critical depth the
// run looked for a jump from the inlet; none stands (the pool beats the jet's sequent depths up
// to the inlet) and it still took the inlet's control: a window 1.1 ft deep at 2,632.3-2,632.5
// cfs between the pool's headwaters on either side.
TEST(SteepDrownedFoundTest, PoolDrowningTheInletKeepsItsHeadwaterWhereTheMarchArrivesNearCritical) {
  std::vector<double> flows;
  for (double q = 2632.0; q <= 2633.0 + 1e-9; q += 0.05) flows.push_back(q);
  ForEachAloneRun(
      "rsql-culvert-headwater-seed24005934.qv7", 5, 102.799, flows, 0,
      [&](const EQV7Output& o, int option) {
        for (std::size_t f = 0; f < flows.size(); ++f) {
          SCOPED_TRACE(flows[f]);
          if (option == 2) {
            EXPECT_EQ(o.m_flowTypeTextTable[f][0], "S1f");
          }
          if (f > 0) {
            EXPECT_NEAR(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0], 0.02)
                << "the rating steps";
          }
        }
      });
}

}  // namespace steep_drowned_found_test_file
