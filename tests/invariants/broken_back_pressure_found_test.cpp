// Three written-out crossings.
//
// A double broken-back arch (span 1.83 m, rise 0.546 m, n 0.034 with
// a 0.035 bed) whose full barrel loses more to friction than any of its segments falls, with
// its tailwater below the outlet. The barrel fills a short way above the outlet's critical
// depth and runs under pressure up to the inlet; its headwater rises with every flow.
//
// Three double broken-back corrugated steel pipe arches (40 x 31 in,
// n 0.024, Ke 0.2) under a constant tailwater 1.67 m above the outlet invert. The runout
// (32.60 m at 0.0051) runs full and hands its steep section (30.04 m at 0.0345) a head whose
// pressure reach is longer than that section, so the barrel is full through every segment to
// the inlet; its headwater keeps rising with the flow.
//
// Four double broken-back elliptical pipes (1.17 x 1.92 ft, n 0.012, a runout of n 0.034)
// under a rating-curve tailwater that rises above the inlet crown: where the upper segment
// began to count as submerged, its headwater stood on the tailwater at its own lower end and
// left out the losses below it, and the rating fell 0.72 ft (94.07 to 95.17 cfs); below that
// flow the steep section's march read the friction of a depth above the rise and ended its
// pressure reach inside the segment.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <vector>

#include "found_crossings.h"

namespace broken_back_pressure_found_test_file {

namespace {

using namespace invariants;

constexpr double kFeetPerMetre = 1.0 / 0.3048;

// Hand values (m): a direct-step march of the energy equation from critical depth at the
// outlet, up the runout (6.21 m at 0.00053), the steep section (17.70 m at 0.0200) and the
// upper section (2.78 m at 0.0064) in 1,000 steps each, n by the Horton-Einstein composite
// of the arch and its bed; once the barrel is full the grade line rises by (Sf - S0) per
// metre; the headwater stands (1 + 0.7) V^2/2g above the grade line at the inlet (invert
// 29.3486 m). 0.51 and 0.88 cms stay free; 1.26 cms fills 24.2 m, 1.64 cms 25.9 m.
struct HandRow {
  std::size_t row;
  double flow;       // cms
  double headwater;  // m
};
const HandRow kHandRows[] = {
    {0, 0.506, 29.741}, {1, 0.884, 29.978}, {2, 1.264, 30.723}, {3, 1.640, 31.684}};

// Hand values (m), per barrel, A 6.996 ft^2 and R 0.7339 ft of the full section from our
// 04_pipe_arch.txt size (40 x 31 in): Sf = (n q / (1.486 A R^(2/3)))^2; the runout's head at
// the lower break, g + (Sf - S) L with g 5.491 ft, passes the crown by more than
// (S - Sf) L of the steep section, so its pressure reach runs past the upper break and the
// upper segment, whose friction exceeds its bed, stays full to the inlet. The headwater is the
// tailwater (98.750 ft) plus Sf over the barrel's 254.52 ft, the two bend losses K V^2/64.4
// (K 0.25 per 22.5 degrees) and (1 + 0.2) V^2/64.348. The rows up to the road's low point
// (106.49 ft): 102.18 cfs, Sf 0.00934, 101.583 ft; 121.62 cfs, Sf 0.01323, 102.765 ft;
// 141.07 cfs, Sf 0.01780, 104.152 ft; 160.52 cfs, Sf 0.02305, 105.744 ft.
const HandRow kCriticalBreakRows[] = {
    {4, 2.893, 30.963}, {5, 3.444, 31.323}, {6, 3.995, 31.745}, {7, 4.545, 32.231}};

// Runs a found crossing under every option: its headwater rises with the flow and meets the
// hand values within the tolerance (m).
void CheckHandHeadwaters(const char* file, const std::vector<HandRow>& rows, double tolerance) {
  ForEveryFoundOption(file, [&](const CheckedCrossing& c, const FoundOptions& o) {
    const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
    const double scale = o.units == 1 ? 1.0 : kFeetPerMetre;
    for (const HandRow& r : rows) {
      SCOPED_TRACE(r.flow);
      ASSERT_LT(r.row, hw.size());
      EXPECT_NEAR(hw[r.row], r.headwater * scale, tolerance * scale);
    }
  });
}

}  // namespace

TEST(BrokenBackPressureFoundTest, AFilledBarrelLosesByFrictionUnderEveryOptionInAFoundCrossing) {
  // The march's 0.05 ft depth steps where it meets the crown, the bend losses at the two
  // breaks (under 0.003 m) and the table's two decimals: 0.05 m.
  CheckHandHeadwaters("monotone-seed1665.qv7", {std::begin(kHandRows), std::end(kHandRows)}, 0.05);
}

TEST(BrokenBackCriticalBreakFoundTest, ABarrelDrownedFromItsRunoutRunsFullThroughEverySegment) {
  // The full section's area and radius as the outline gives them (0.1 % apart from the
  // engine's) and the table's two decimals: 0.02 m.
  CheckHandHeadwaters("monotone-seed482.qv7",
                      {std::begin(kCriticalBreakRows), std::end(kCriticalBreakRows)}, 0.02);
}

TEST(BrokenBackSubmergedUpperFoundTest, TheRatingRisesWhereTheUpperSegmentCountsAsSubmerged) {
  // The monotone check of every option is the test: the rows on both sides of the switch.
  CheckHandHeadwaters("monotone-seed3100302.qv7", {}, 0.0);
}

}  // namespace broken_back_pressure_found_test_file
