// Seed 12005641, culvert 4 (index 3): two 1.9009 x 1.8158 ft concrete boxes (n 0.012), single
// broken-back: an upper segment of 35.99 ft (horizontal) at 0.030592 and a runout of 23.82 ft at
// 0.0076106 over a free outlet. Above some 27 cfs a barrel the runout's free surface carries no
// more (no normal depth under its crown) and its critical depth is capped at the crown, so both
// stand at 1.8158 ft, while the full barrel's friction exceeds the runout's bed: the runout is
// mild by what its section carries, and its subcritical state is full from the outlet's crown.
// The steep upper segment lets a jet into it whose sequent head at the break falls below that
// full line from about 78.3 cfs: the jump is pushed up through the break and both segments run
// full. The runout's march met an outlet at normal and critical depth both at the crown with a
// subcritical profile that is the crown itself, and the jump it matched against that depth came
// and went between flows 0.005 % apart: the rating flipped between the full barrel (S1f) and the
// jet under inlet control (S2n), 0.42 ft lower, row on row.
// By hand at 90 cfs (45 cfs a barrel; A 3.4517 ft^2, R 0.46434 ft, V 13.037 ft/s, V^2/2g
// 2.6414 ft, Sf = (0.012 Q / (1.486 A R^(2/3)))^2 = 0.030826): from the outlet's crown
// 96.3335 + 1.8158 = 98.1493 ft the grade line climbs Sf x (23.822 + 35.990) = 1.8438 ft, the
// bend (1.316 degrees, K 0.0146) adds 0.0386 ft, and the headwater stands 1.2 V^2/2g = 3.1697 ft
// above it: 103.20 ft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "found_crossings.h"

namespace broken_back_crown_runout_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed12005641.qv7";
constexpr int kCulvert = 3;
constexpr double kFreeTailwater = 96.0;  // ft, under the outlet invert

TEST(BrokenBackCrownRunoutFoundTest, AJetPushedUpFromARunoutFullUnderItsCrownFillsTheBarrel) {
  SweepFoundCulvertAlone({kFile, kCulvert, kFreeTailwater, 78.4, 109.0, "S1f", 90.0, 103.20});
}

// Across the flows where the rating flipped, in steps of 0.0005 cfs (0.0006 %).
TEST(BrokenBackCrownRunoutFoundTest, TheRatingHoldsItsTypeAcrossTheFormerFlip) {
  std::vector<double> flows;
  for (int k = 0; k <= 30; ++k) flows.push_back(85.550 + 0.0005 * k);
  ForEachAloneRun(kFile, kCulvert, kFreeTailwater, flows, 0, [&](const EQV7Output& o, int) {
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_EQ(o.m_flowTypeTextTable[f][0], "S1f");
      if (f > 0) {
        EXPECT_GE(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0]);
      }
    }
  });
}

// The crossing as found, under its channel's tailwater: the culvert's headwater in the flow
// records is the crossing's in every balanced row.
TEST(BrokenBackCrownRunoutFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "crown_runout");
}

}  // namespace

}  // namespace broken_back_crown_runout_found_test_file
