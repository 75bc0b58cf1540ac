// Seed 20002792, culvert 2 of the file (index 1): a single broken-back 8.592 ft circular barrel
// (n 0.012), a steep upper segment (S 0.0600) over a runout at S 0.00636 to the outlet invert at
// 101.129 ft, under a tailwater of 97.53 ft, 3.60 ft below that invert: a free outfall. A
// tailwater below the invert hands the runout's march from the outlet no depth, and the march
// started from whatever depth an earlier flow's run had left in the barrel's records. Where that
// stale profile stood above every sequent depth of the jet up to the break, the runout was taken
// as drowned from its outlet: the barrel ran S1t/S1f with its outlet full (8.6 ft) at 600-800
// cfs, and in the crossing's row at 493 cfs the culvert's headwater stood 4.2 ft over the
// crossing's.
// By hand at 700 cfs (D 8.592 ft, A_full 57.98 ft^2, R_full 2.148 ft): the runout's full
// capacity is 1.486/0.012 x 57.98 x 2.148^(2/3) x 0.00636^(1/2) = 953 cfs, Q/Q_full 0.735, so
// its normal depth is 0.638 D = 5.48 ft; Q/(g D^5)^(1/2) = 700/1228 = 0.570 gives critical
// depth 0.78 D = 6.70 ft. The runout is steep at that flow, the jet from the upper segment
// stays supercritical to the free outlet: S2n, the outlet depth between 5.48 and 6.70 ft.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace broken_back_free_outfall_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed20002792.qv7";
constexpr int kCulvert = 1;
constexpr double kTailwater = 97.5284;   // ft, the crossing's row at 493 cfs
constexpr double kNormalDepth = 5.48;    // ft at 700 cfs, by hand above
constexpr double kCriticalDepth = 6.70;  // ft at 700 cfs, by hand above

TEST(BrokenBackFreeOutfallFoundTest, AFreeOutfallLeavesTheJetToTheOutlet) {
  const double step = qv7test::kSanitizerPass ? 20.0 : 5.0;  // cfs
  std::vector<double> flows;
  for (double q = 600.0; q <= 800.0 + 1e-9; q += step) flows.push_back(q);
  ForEachAloneRun(kFile, kCulvert, kTailwater, flows, 0, [&](const EQV7Output& o, int) {
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_EQ(o.m_flowTypeTextTable[f][0], "S2n") << "nothing drowns a free outlet";
      EXPECT_LT(o.m_TDOUT[f][0], kCriticalDepth + 0.5) << "the outlet depth";
      if (f > 0) {
        EXPECT_GT(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0])
            << "the rating falls";
      }
      if (flows[f] == 700.0) {
        EXPECT_GT(o.m_TDOUT[f][0], kNormalDepth);
        EXPECT_LT(o.m_TDOUT[f][0], kCriticalDepth);
      }
    }
  });
}

TEST(BrokenBackFreeOutfallFoundTest, FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption) {
  CheckOneAnswerFilesUnderEveryOption(kFile, "free_outfall");
}

}  // namespace

}  // namespace broken_back_free_outfall_found_test_file
