// Seed 18001194 (U.S., USU exit loss, profiles): three 8 x 3 ft corrugated metal arches (barrel
// n 0.034, bed 0.035), 272.35 ft at S 0.016397, beveled inlets, under a rating-curve tailwater
// that reaches the crown at 283.79 cfs. Near the crown a closing section carries each flow at
// two depths; with the tailwater above the upper one (the open section there carrying less than
// the flow) the surface rises from the outlet to the crown and the barrel runs full upstream.
// The march from the outlet took the free-surface normal depth under that tailwater as its end
// and closed on it at once, so the barrel stood at normal depth from end to end (M2t with
// first and last depth 2.375 ft at 280 cfs): under the row's tailwater, 0.00005 ft under the
// crown, the rating fell 0.12 ft where the tailwater's depth passed the upper normal depth
// (104.517 ft at 279.5 cfs, M1t, to 104.397 ft at 280 cfs), so one headwater had two flows
// (277.0 and 283.8 cfs at 104.448 ft) and the analysis at the host link's flow, 283.789 cfs,
// took the lower and left its row 2.4 % off.
//
// By hand at 284 cfs (94.667 cfs a barrel): the outline's area 17.5702 ft^2 and wetted
// perimeter 10.7122 + 8.0 = 18.7122 ft (R 0.93897 ft), n (10.7122 x 0.034^1.5 + 8 x
// 0.035^1.5)^(2/3) / 18.7122^(2/3) = 0.034429, V 5.3879 ft/s, V^2/2g 0.45077 ft; the full
// barrel's friction 29 n^2 L / R^(4/3) = 10.1835 velocity heads over the 272.382 ft slope
// length (Sf 0.016853 over S), Ke 0.2 for the beveled edge: from the tailwater at the crown,
// 99.8998 + (10.1835 + 0.2 + 1) x 0.45077 = 105.031 ft.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace crown_limb_drawdown_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "inverse-seed18001194.qv7";

struct CrownTailwater {
  double tailwater;    // ft
  double first, last;  // cfs: the band swept, across the upper normal depth's passing
};

// The row's tailwater at the link's flow, and one 0.01 ft lower, where the upper normal depth
// passes the tailwater's depth at some 283.6 cfs.
constexpr CrownTailwater kTailwaters[] = {{99.89975, 276.0, 290.0}, {99.8898, 279.0, 292.0}};

TEST(CrownLimbDrawdownFoundTest, TheRatingRisesWhereTheTailwaterPassesTheUpperNormalDepth) {
  const double ratio = qv7test::kSanitizerPass ? 1.005 : 1.001;
  int turn = 0;
  for (const CrownTailwater& t : kTailwaters) {
    SCOPED_TRACE(t.tailwater);
    std::vector<double> flows;
    for (double q = t.first; q <= t.last; q *= ratio) flows.push_back(q);
    ForEachAloneRun(kFile, 0, t.tailwater, flows, turn++, [&](const EQV7Output& o, int) {
      for (std::size_t f = 1; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        EXPECT_GE(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0])
            << "the rating falls";
      }
    });
  }
}

// Above the upper normal depth the barrel runs full but for a reach of a few tenths of a foot
// at its outlet: the full barrel's headwater by hand, under either outlet-control option.
TEST(CrownLimbDrawdownFoundTest, AboveTheUpperNormalDepthTheBarrelRunsFull) {
  const std::vector<double> flows = {282.0, 284.0};
  ForEachAloneRun(kFile, 0, kTailwaters[0].tailwater, flows, 1, [](const EQV7Output& o, int) {
    EXPECT_NEAR(o.m_culvertHeadwaterElev[1][0], 105.031, 0.005);
  });
}

// The crossing as found: the host link's flow at its headwater balances in the analysis.
TEST(CrownLimbDrawdownFoundTest, TheLinksFlowBalances) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing(kFile, c));
  for (const Violation& v : CheckInverse(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  ResetProgramState();
}

}  // namespace

}  // namespace crown_limb_drawdown_found_test_file
