// Seed 12002695, culvert 4 (column 3): two 10 x 3 ft metal boxes with rounded corners (n 0.034,
// Ke 0.9), double broken-back: an adverse upper segment of 32.52 ft from the depressed inlet
// (99.4636 ft) at -0.0014, a steep middle one of 86.54 ft at 0.0455 and a runout of 55.94 ft at
// 0.0064 over a free outlet (tailwater 90.18 ft, 5 ft under it). The runout has no normal depth
// under its crown and its critical depth lies a few hundredths under the crown, so the jet the
// middle segment lets in deepens to critical depth within 10 ft, while the free surface from the
// outlet's critical depth meets the crown within 0.1 ft and the full runout's grade line stands
// 2.3 ft over the crown at the break, above the jet's sequent head (3.2 ft): the jump is pushed
// up through the break and the barrel runs full (FF). The runout's march from the break took a
// step of the jet that landed within half a step of the crown, or of the normal depth the
// section gives at the crown, as the jet reaching it, and ran the jet to the outlet there: on
// those flows the middle segment stood at inlet control and the upper one on its critical depth
// (A2c), and the rating fell some 2 ft, flow by flow (108.972 ft at 603.50 cfs, 107.013 ft at
// 606.52 cfs, 109.190 ft at 609.55 cfs). Where the march then ended at critical depth, the
// outlet's march met the crown by a step turning back past it and left the inlet without its
// section, and the profile read the inlet depth at the crown point 55.9 ft down the runout.
// By hand at 625.8389 cfs (312.919 cfs a barrel; from the outline A 29.724 ft^2, P 25.334 ft,
// R 1.1733 ft, V 10.5275 ft/s, V^2/2g 1.7223 ft, Sf = (0.034 Q / (1.486 A R^(2/3)))^2 =
// 0.046885), each segment's friction over its length along the bed less its fall: the runout
// from the outlet's crown 3 + 0.046885 x 55.945 - 0.3573 = 5.2657 ft, the lower bend (2.24
// degrees, K 2.24/90 = 0.0249 off the bend table's 0.25 at 22.5 degrees) adds 0.0428 ft, the
// middle segment 0.046885 x 86.627 - 3.9370 = 0.1245 ft, the upper bend (2.69 degrees, K
// 0.0298) 0.0514 ft and the upper segment 0.046885 x 32.516 + 0.0460 = 1.5705 ft, 7.0550 ft over
// the inlet; the headwater stands (1 + 0.9) x 1.7223 = 3.2724 ft above it: 99.4636 + 10.3274 =
// 109.791 ft.
#include <gtest/gtest.h>

#include "found_crossings.h"

namespace broken_back_jet_critical_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed12002695.qv7";

TEST(BrokenBackJetCriticalFoundTest, AJetUnderACrownAboveCriticalDepthNeverReachesTheOutlet) {
  // The tailwater of the crossing's row at 6,327 cfs, held while the culvert's flow sweeps.
  SweepFoundCulvertAlone({kFile, 3, 90.1816, 600.0, 630.0, "FF", 625.8389, 109.791});
}

TEST(BrokenBackJetCriticalFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "jet_critical");
}

}  // namespace

}  // namespace broken_back_jet_critical_found_test_file
