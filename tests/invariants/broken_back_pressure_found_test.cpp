// Two written-out crossings.
//
// A double broken-back arch (span 1.83 m, rise 0.546 m, n 0.034 with
// a 0.035 bed) whose full barrel loses more to friction than any of its segments falls, with
// its tailwater below the outlet. The barrel fills a short way above the outlet's critical
// depth and runs under pressure up to the inlet; its headwater rises with every flow.
//
// Three double broken-back corrugated steel pipe arches (40 x 31 in,
// n 0.024, Ke 0.2) under a constant tailwater 1.52 m above the outlet invert. The upper
// segment (14.94 m at 0.00215) has no normal depth at the two largest flows; at 6.20 cms the
// steep section below it turns mild as well and leaves the upper segment's lower end at
// critical depth. Its profile rises from there to the crown and runs full to the inlet; its
// headwater keeps rising with the flow.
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

// Hand values (m), per barrel, A = 7.0 ft^2 and R = 0.733 ft of the full section: Sf by
// Manning; the upper segment fills a few feet above its lower end (the march from the
// break depth meets the crown) and its grade line rises from the crown by (Sf - S0) over
// the filled reach; the headwater stands (1 + 0.2) V^2/2g above it (inlet invert
// 29.6605 m).
// 5.65 cms (66.47 cfs): V 9.50 ft/s, Sf 0.0356, break depth 2.573 ft from the drowned steep
// section, full 48.73 ft: grade line 4.214 ft, headwater 5.897 ft.
// 6.20 cms (72.96 cfs): V 10.43 ft/s, Sf 0.0429, critical depth 2.320 ft at the break,
// full 46.51 ft: grade line 4.478 ft, headwater 6.506 ft.
const HandRow kCriticalBreakRows[] = {{9, 5.647, 31.458}, {10, 6.198, 31.644}};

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

TEST(BrokenBackCriticalBreakFoundTest, AnUpperSegmentDrawnToCriticalDepthRunsFullToTheInlet) {
  // The march's 0.05 ft depth steps where it meets the crown and the table's two decimals:
  // 0.02 m.
  CheckHandHeadwaters("monotone-seed482.qv7",
                      {std::begin(kCriticalBreakRows), std::end(kCriticalBreakRows)}, 0.02);
}

}  // namespace broken_back_pressure_found_test_file
