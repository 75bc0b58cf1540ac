// Seed 9108613, culvert 5: one 1.0337 x 1.2426 ft concrete box (n 0.012), single broken-back: a
// steep upper segment of 159.27 ft (horizontal) at 0.0517 and a runout of 82.32 ft at 0.0027
// over a free outlet. The runout has no normal depth under its crown (its free surface carries
// at most 4.1 cfs) and its critical depth stands above the crown, so the jet the upper segment
// lets in deepens at every depth and seals the runout within some 15 ft. The full runout's
// grade line at the break, crown + (Sf - S) x 82.32 ft, is 4.4 to 5.1 ft over the invert from
// 14 to 15.3 cfs, while the jet's sequent head there is 1.8 to 2.0 ft: the jump is pushed up
// through the break and the barrel runs full. The runout's march took the jet to its outlet at
// the crown on some flows and not on the neighbouring ones, and the headwater flickered between
// the full barrel (S1f) and inlet control (S2n), falling by as much as 6.60 ft (107.943 ft at
// 16.166 cfs to 101.342 ft at 16.198 cfs). By hand at 15.2865 cfs (A 1.2845 ft^2, R 0.2821 ft, V 11.901 ft/s,
// Sf = (0.012 Q / (1.486 A R^(2/3)))^2 = 0.04991): from the outlet's crown 90.4204 ft the grade
// line climbs Sf x (82.318 + 159.273) = 12.058 ft, the bend adds 0.0312 V^2/64.4 = 0.069 ft
// (2.80 degrees), and the headwater stands 1.2 V^2/64.348 = 2.641 ft above it: 105.19 ft.
#include <gtest/gtest.h>

#include "found_crossings.h"

namespace broken_back_sealed_runout_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed9108613.qv7";

TEST(BrokenBackSealedRunoutFoundTest, TheJetThatSealsTheRunoutFillsTheBarrelAtEveryFlow) {
  SweepFoundCulvertAlone({kFile, 5, 89.7934, 13.5, 17.0, "S1f", 15.2865, 105.19});
}

TEST(BrokenBackSealedRunoutFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "sealed_runout");
}

}  // namespace

}  // namespace broken_back_sealed_runout_found_test_file
