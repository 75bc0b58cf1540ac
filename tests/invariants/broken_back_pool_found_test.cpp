// A written-out crossing: one double broken-back 12.9 x 6.3 ft concrete box with a slope-tapered
// inlet (1.35 ft fall, 21.1 ft face) under a constant 103.93 ft tailwater, 3.1 ft over the inlet
// invert. From 262 cfs the upper segments run supercritical from critical depth into a jump in
// the steep segment, and the inlet's face control needs less head than the pool stands over the
// inlet.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace broken_back_pool_found_test_file {

namespace {

using namespace invariants;

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kTailwater = 103.9293;  // ft, the crossing's constant tailwater

// Energy only falls along the flow and the jump only loses: the headwater stands at least at
// the still pool behind the jump, in every row, whatever the inlet's own control needs.
TEST(BrokenBackPoolFoundTest, TheHeadwaterStandsOverThePoolThatHoldsTheJump) {
  ForEveryFoundOption("headwater-below-tailwater-seed7942.qv7",
                      [](const CheckedCrossing& c, const FoundOptions& o) {
                        const double ft = o.units == 1 ? kFeetPerMetre : 1.0;
                        const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
                        ASSERT_GE(hw.size(), 11u);
                        // Shown to two decimals.
                        for (std::size_t i = 0; i < hw.size(); ++i)
                          EXPECT_GE(hw[i] * ft + 0.005 * ft, kTailwater) << "row " << i;
                      });
}

}  // namespace

}  // namespace broken_back_pool_found_test_file
