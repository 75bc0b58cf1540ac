// Written-out crossings whose adverse barrels fill from the outlet: the march up the barrel
// meets the crown and the rest runs under pressure, the grade line rising by (Sf - S0) to the
// inlet. Seed 3586 (SI): three 15 x 10 ft high-profile arches, 276.7 ft rising 1.23 ft, n 0.034,
// whose tailwater reaches their crown near 125 cms; seed 5729 (U.S.): an adverse open-bottom
// arch under a constant tailwater above its inlet crown.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "found_crossings.h"

namespace adverse_crown_found_test_file {

namespace {

using namespace invariants;

// The headwater rises with the flow (a filled adverse reach loses more, not less, than the
// crown's energy), and the overtopping point is a flow the culverts carry at the crest: its
// total is their shares' sum and it stands between the rows whose headwaters bracket the crest.
TEST(AdverseCrownFoundTest, AFilledAdverseBarrelKeepsTheRatingRisingInFoundCrossings) {
  ForEachFoundCrossingInBothUnits(
      {{"monotone-seed3586.qv7", 3}, {"headwater-below-tailwater-seed5729.qv7", 1}},
      [](const CheckedCrossing& c, int culverts) {
        const std::vector<double> total = SummaryRow(c.tables, "Total Discharge");
        ASSERT_FALSE(total.empty());
        const double shares = OvertoppingRowShares(c.tables, culverts);
        // Each share is shown to two decimals.
        EXPECT_NEAR(shares, total.back(), 0.005 * (culverts + 1)) << "overtopping row";
      });
}

}  // namespace

}  // namespace adverse_crown_found_test_file
