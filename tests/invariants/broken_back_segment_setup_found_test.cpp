// A written-out crossing: one double broken-back arch (four 3 ft barrels, n 0.034) whose upper
// segment rises on an adverse bed from its inlet (96.04 ft) to the upper break (97.63 ft),
// over a triangular channel whose invert lies at 89.80 ft, under eleven flows. The crossing's
// eleven flows and its overtopping row are as many rows as a new block's default ones, and the
// segments' blocks passed for set up: the upper segment kept the whole barrel's outlet crown
// depth (4.58 ft over the channel) in place of its own at the break (10.83 ft), read its
// outlet as drowned by a 4.64 ft tailwater, and at 1152.12 cfs carried the whole flow at
// 106.41 ft, 1.24 ft under the row before.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace broken_back_segment_setup_found_test_file {

namespace {

using namespace invariants;

// Hand value: at 1152.12 cfs, 288.03 cfs a barrel, the upper segment runs full (A 17.57 ft^2,
// V 16.39 ft/s, V^2/2g 4.173 ft; R 0.939 ft, 29 n^2 L / R^(4/3) 1.080 over its 28.89 ft), free
// at the break, where the tailwater stands 6.2 ft under its crown: its grade line there is
// (dc + D)/2 = 2.934 ft over the break's invert, and with (1 + 0.2 + 1.080) V^2/2g = 9.515 ft
// of loss the headwater is at least 97.632 + 2.934 + 9.515 = 110.08 ft, over the road's crest
// (107.81 ft). The row cannot carry its whole flow under the crest.
TEST(BrokenBackSegmentSetUpFoundTest, ARowOfElevenFlowsOvertopsWhereTheUpperSegmentFills) {
  const auto overtops = [](const CheckedCrossing& c, const FoundOptions&) {
    const std::vector<double> total = SummaryRow(c.tables, "Total Discharge");
    const std::vector<double> road = SummaryRow(c.tables, "Roadway Discharge");
    ASSERT_EQ(total.size(), 12u);
    ASSERT_EQ(road.size(), 12u);
    EXPECT_GT(road[6], 0.0) << "row 6, " << total[6] << " in all";
  };
  ForEveryFoundOption("monotone-seed5101893.qv7", overtops);
}

}  // namespace

}  // namespace broken_back_segment_setup_found_test_file
