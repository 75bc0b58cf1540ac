// Double broken-back pipes under a still tailwater above the inlet crown, swept in 0.1 % flow
// steps on both sides of the tailwater at which the upper segment counts as submerged. The
// barrel runs full through every segment either way, so the headwater is the full barrel's by
// hand: from the tailwater at the outlet the grade line climbs by the full barrel's friction
// Sf = (n Q / (1.486 A R^(2/3)))^2 over each segment's horizontal length, each break adds
// K V^2/64.4 (K 0.25 per 22.5 degrees of deflection), and the headwater stands (1 + Ke)
// V^2/64.348 above the grade line at the inlet. The upper segment's own full-flow head at the
// tailwater (the submerged side) used to leave out every loss below it, and a runout whose
// friction exceeds its bed kept its outlet's head at its upper end.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "crossing_fixtures.h"
#include "culvert_run_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace broken_back_drowned_rating_test_file {

namespace {

using bbtest::kKe;
using bbtest::kN;
using bbtest::kPi;
using bbtest::kRise;
using bbtest::Segment;

// Inlet at station 0; the upper break at 25 ft, the lower at 75 ft, the outlet at 100 ft and
// elevation 15 ft; the runout's slope is below the full barrel's friction slope at every flow.
const Segment kSegments[] = {{25.0, 0.004}, {50.0, 0.068}, {25.0, 0.0005}};

double HandHeadwater(double q, double tailwater) {
  return bbtest::FullBarrelHeadwater(q, kPi * kRise * kRise / 4.0, kRise / 4.0, kN, kKe, tailwater,
                                     {std::begin(kSegments), std::end(kSegments)});
}

using BrokenBackDrownedRating = bbtest::UnitSweepTest;

TEST_F(BrokenBackDrownedRating, AFullBarrelCarriesEverySegmentsLossesOnBothSidesOfTheSwitch) {
  const double outlet = 15.0;
  const double lower = outlet + kSegments[2].length * kSegments[2].slope;
  const double upper = lower + kSegments[1].length * kSegments[1].slope;
  const double inlet = upper + kSegments[0].length * kSegments[0].slope;
  // The upper segment counts as submerged from its inlet crown plus its outlet's height over
  // the channel invert (15 ft): 25.93 ft here.
  const double switchAt = inlet + kRise + (upper - 15.0);
  const std::vector<double> flows = runtest::FlowSweep(40.0, 60.0);
  for (int side : {0, 1}) {
    const double tailwater = side ? switchAt + 0.1 : switchAt - 0.1;
    // Each side of the switch is a case of its own to the sanitizer pass's pairs.
    bbtest::SweepEveryPair(
        side, "tailwater " + std::to_string(tailwater), flows,
        [&] {
          ECrossing x = bbtest::BuildDouble("drowned", tailwater);
          x.m_roadway.m_crestElevation = 100.0;
          SiteData& s = x.m_culverts[0].m_siteData;
          bbtest::SetDoubleBreaks(x, inlet, upper, lower, outlet);
          s.m_upperBreakStation = kSegments[0].length;
          s.m_lowerBreakStation = kSegments[0].length + kSegments[1].length;
          return x;
        },
        [&](const ECrossing&, std::size_t f, double hw) {
          EXPECT_NEAR(hw, HandHeadwater(flows[f], tailwater), 0.005);
        });
  }
}

}  // namespace

}  // namespace broken_back_drowned_rating_test_file
