// Seed 15003272 (U.S., standard exit loss, full flow): culvert 1, a 10 x 4 ft corrugated metal
// low-profile arch broken back twice (inlet 95.8079, breaks 95.5998 at 4.5821 ft and 91.8997 at
// 34.6494 ft, outlet 91.4851 at 44.142 ft), its inlet depressed 1.4623 ft, which makes the first
// segment adverse: S = -0.273717, its barrel length the barrel line's 4.5868 ft (the inverts
// option keeps it), 4.4241 ft horizontal. Under the 3rd row's tailwater, 99.4074 ft, the head
// handed up the first break reaches the crown at some 100.45 cfs. Below it the march runs the
// segment full from 0.0037 ft above the break, its grade line climbing (Sf - S) per horizontal
// foot; above it the full segment's pressure line climbed (Sf - S) per foot along the barrel,
// the bed's fall (sqrt(1 + S^2) - 1) = 3.7 % too large, 0.045 ft: with the bend loss the rating
// stepped 0.090 ft (A2t to FF, 100.4 to 100.5 cfs), and the row balanced on the step, the
// culvert's headwater 0.016 ft under the crossing's.
//
// By hand (A 29.6136 ft^2, R 1.2436 ft, composite n 0.0344, Sf = (n Q / (1.486 A R^(2/3)))^2,
// Ke 0.2, V^2/2g at 64.4): at 100.4 cfs (Sf 0.004606, V^2/2g 0.178484) HW = 94.3456 + 4 +
// (Sf - S)(4.4241 - 0.0037) + 1.2 V^2/2g = 99.7901 ft. At 100.5 cfs (Sf 0.004615, V^2/2g
// 0.178840) the break runs full and adds its bend loss, K 0.248 for the 22.32 deg deflection
// (0.25 at 22.5 deg), 0.044359 ft: HW = 94.3456 + 4 + 0.044359 + (Sf - S) 4.4241 + 1.2 V^2/2g
// = 99.8359 ft. The rating steps there by the bend loss alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace broken_back_depressed_inlet_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed15003272.qv7";

struct HandRow {
  double flow;  // cfs
  const char* flowType;
  double headwater;  // ft, by hand above
};

constexpr HandRow kHand[] = {{100.4, "A2t", 99.7901}, {100.5, "FF", 99.8359}};

TEST(BrokenBackDepressedInletFoundTest, TheFullSegmentsGradeLineClimbsOverTheHorizontalLength) {
  std::vector<double> flows;
  for (const HandRow& h : kHand) flows.push_back(h.flow);
  ForEachAloneRun(kFile, 1, 99.4074, flows, 0, [&](const EQV7Output& o, int) {
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_EQ(o.m_flowTypeTextTable[f][0], kHand[f].flowType);
      EXPECT_NEAR(o.m_culvertHeadwaterElev[f][0], kHand[f].headwater, 0.002);
    }
  });
}

}  // namespace

}  // namespace broken_back_depressed_inlet_found_test_file
