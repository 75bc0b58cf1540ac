// Seed 12005679: a double broken-back box (three barrels, 10.69 ft by 9.02 ft, n 0.012) whose
// runout is drowned from its outlet at the 2-year flow. At large flows the mild upper segment
// hands the steep middle segment's outlet sequent depth on to the runout; that depth belongs to
// the flow that hands it. Left over for a smaller flow whose case hands none, it stood above the
// runout's backwater and failed the runout's tailwater-jump test: the runout ran free, and the
// culvert's headwater fell to its inlet control, 0.39 ft under the drowned barrel's, in any run
// that had computed a large flow before (the final rows after the balance's trials).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "found_crossings.h"

namespace broken_back_handed_sequent_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed12005679.qv7";

// The 2-year flow, 1739.54 cfs (579.85 cfs a barrel), under a still tailwater at 102.2601 ft:
// 8.2355 ft over the outlet invert (94.0246 ft), under the crown, above the critical depth
// (4.505 ft). The barrel is subcritical from the outlet to the inlet (95.6609 ft) with no jump,
// so by the energy equation, stepped upstream over the runout (35.54 ft at 0.0048), the middle
// segment (31.11 ft at 0.0436) and the upper one (27.14 ft at 0.0040):
//   outlet:  V = 579.85 / (10.6911 x 8.2355) = 6.586 ft/s, V^2/2g = 0.674 ft
//   friction by Manning, Sf from 0.00059 at the outlet to 0.00125 at the inlet: hf = 0.081 ft
//   inlet:   E = 94.0246 + 8.2355 + 0.674 + 0.081 - 95.6609 = 7.354 ft, depth 6.143 ft,
//            V = 8.829 ft/s, entrance loss 0.2 x 1.212 = 0.242 ft
//   HW = 102.2601 + 0.674 + 0.081 + 0.242 = 103.258 ft
// (the inlet control alone gives 95.6609 + 7.206 = 102.867 ft, under the outlet's energy line).
constexpr double kTailwater = 102.2601;     // ft
constexpr double kTwoYearFlow = 1739.5445;  // cfs
constexpr double kHandHeadwater = 103.258;  // ft
// A flow at which the mild upper segment hands the runout a sequent depth.
constexpr double kHandingFlow = 5107.6;  // cfs

// The analysis runs every listed flow's rating before the rows' final runs, so the 2-year row
// follows the larger flow in either order of the list.
TEST(BrokenBackHandedSequentFoundTest, ADrownedRunoutKeepsItsHeadwaterAfterALargerFlow) {
  struct Order {
    const char* name;
    std::vector<double> flows;
    std::size_t twoYearRow;
  };
  const Order orders[] = {{"2-year flow listed first", {kTwoYearFlow, kHandingFlow}, 0},
                          {"2-year flow listed second", {kHandingFlow, kTwoYearFlow}, 1}};
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    ForEachAloneRun(kFile, 0, kTailwater, order.flows, 0, [&](const EQV7Output& o, int) {
      EXPECT_NEAR(o.m_culvertHeadwaterElev[order.twoYearRow][0], kHandHeadwater, 0.02);
      EXPECT_EQ(o.m_flowTypeTextTable[order.twoYearRow][0], "S1t");
    });
  }
}

// The crossing as found, under its rating-curve tailwater: the culvert's headwater in the flow
// records is the crossing's in every balanced row.
TEST(BrokenBackHandedSequentFoundTest, TheFlowRecordsKeepTheCrossingsHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "handed_sequent");
}

}  // namespace

}  // namespace broken_back_handed_sequent_found_test_file
