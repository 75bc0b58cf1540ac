// Seed 9102049: five culverts under a rating-curve tailwater (SI, standard exit loss). Culvert 5,
// a double broken-back 8 x 3 ft barrel (n 0.034), has a nearly level upper segment (26.24 ft,
// 0.003 ft of fall) above a steep middle one whose head at the upper break rises to the crown
// with the flow. Below the switch the upper segment's free surface, subcritical from the break,
// met the crown a few inches upstream of it, and the headwater stood on the crown at the inlet
// without the friction of the filled reach; once the head at the break passed the crown the
// barrel ran full with that friction, and the culvert's rating stepped up 1.09 ft between flows
// 0.1 % apart (102.453 to 103.544 ft at 145.71 to 145.86 cfs, tailwater 97.512 ft). By hand at
// the switch (Q 145.756 cfs, V 8.296 ft/s, full-barrel Sf 0.04018, S 0.00011, Ke 0.2), the free
// side is 3.000 + (0.04018 - 0.00011) x 26.22 + 1.2 V^2/64.348 = 5.334 ft over the inlet and the
// full side 3.032 + 0.04007 x 26.24 + 1.283 = 5.366 ft: the two meet but for the 0.03 ft the
// middle segment's head steps as it passes the crown. The crossing's row at 1,030 cfs balanced
// on that step, its flow records showing the culvert 0.13 m over the crossing's headwater.
#include <gtest/gtest.h>

#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "found_crossings.h"

namespace broken_back_crown_reach_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed9102049.qv7";

TEST(BrokenBackCrownReachFoundTest, TheUpperSegmentsRatingMeetsItselfWhereTheBreakFills) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing(kFile, c));
  ApplyOptions(c.generated.options);
  std::vector<double> flows;
  for (double q = 140.0; q <= 150.0; q *= 1.001) flows.push_back(q);
  // The tailwater of the crossing's row at 1,030 cfs, held while the culvert's flow sweeps.
  ECrossing alone = CulvertAloneUnderStillTailwater(c, 4, 97.5118, flows);
  ASSERT_EQ(alone.m_culverts.size(), 1u);
  ASSERT_TRUE(AnalyzeCrossing(alone, false));
  const EQV7Output& o = alone.m_output;
  bool sawFree = false, sawFull = false;
  for (std::size_t f = 1; f < flows.size(); ++f) {
    SCOPED_TRACE(flows[f]);
    const double rise = o.m_culvertHeadwaterElev[f][0] - o.m_culvertHeadwaterElev[f - 1][0];
    EXPECT_GE(rise, -kShownHalfUnit * 2.0) << "the rating falls";
    // A 0.1 % step moves the full barrel's headwater some 0.01 ft; the free side dropped 1.05 ft
    // of friction.
    EXPECT_LE(rise, 0.1) << "the rating steps";
    (o.m_flowTypeTextTable[f][0] == "FF" ? sawFull : sawFree) = true;
  }
  EXPECT_TRUE(sawFree && sawFull) << "the sweep crosses the switch";
  ResetProgramState();
}

TEST(BrokenBackCrownReachFoundTest, FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption) {
  CheckOneAnswerFilesUnderEveryOption(kFile, "crown_reach");
}

}  // namespace

}  // namespace broken_back_crown_reach_found_test_file
