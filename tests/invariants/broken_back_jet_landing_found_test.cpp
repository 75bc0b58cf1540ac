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

#include "found_crossings.h"

namespace broken_back_jet_landing_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed9101707.qv7";

TEST(BrokenBackJetLandingFoundTest, TheRunoutsFullReachHoldsTheJumpAcrossTheBand) {
  SweepFoundCulvertAlone({kFile, 0, 93.9487, 13.0, 21.0, "M1f", 15.3435, 112.50});
}

TEST(BrokenBackJetLandingFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "jet_landing");
}

}  // namespace

}  // namespace broken_back_jet_landing_found_test_file
