// A written-out crossing: one single broken-back culvert of four 4.35 ft concrete pipes under a
// constant tailwater, at flows of 392.0 to 392.9 cfs a barrel, between the upper segment's full
// capacity (388 cfs at its 0.0334 bed) and its largest open-section conveyance (about 418 cfs):
// critical depth is capped at the crown and a second normal depth lies just under it. The
// upper segment's supercritical flow leaves the crown and draws down to the break at every flow,
// so the culvert's rating neither flips to a drowned jet nor back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "found_crossings.h"

namespace broken_back_crown_found_test_file {

namespace {

using namespace invariants;

constexpr double kFeetPerMetre = 1.0 / 0.3048;

TEST(BrokenBackCrownFoundTest, TheRatingRisesSmoothlyAcrossTheBandUnderEveryOption) {
  ForEveryFoundOption("monotone-seed131.qv7", [](const CheckedCrossing& c, const FoundOptions& o) {
    // Sixteen flows 0.23 % apart on a supercritical rating (headwater about 11.7 ft over
    // the inlet, rising as Q^(2/3) or faster): the headwaters span under 0.1 ft. A drowned
    // jet at any of them stands about 10 ft higher.
    const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
    ASSERT_GE(hw.size(), 16u);
    const std::vector<double> first(hw.begin(), hw.begin() + 16);
    const double scale = o.units == 1 ? 1.0 / kFeetPerMetre : 1.0;
    const auto [low, high] = std::minmax_element(first.begin(), first.end());
    EXPECT_LT(*high - *low, 0.1 * scale);
  });
}

}  // namespace

}  // namespace broken_back_crown_found_test_file
