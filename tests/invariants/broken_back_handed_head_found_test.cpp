// Two written-out crossings whose broken-back barrel hands a head above the crown up a break.
//
// A double broken-back low-profile arch (35 x 10.5 ft, n 0.034) whose depressed inlet makes the
// upper segment adverse, under a rectangular channel (USU exit loss): where the steep segment's
// head at the upper break passed the crown (3,105 to 3,109 cfs alone), the upper segment ran
// full but took its headwater from the channel's tailwater at the break, leaving out the losses
// below it, and the rating fell 2.8 ft (115.05 to 112.15 ft; 0.68 ft between the crossing's rows
// at 3,001.6 and 3,345.2 cfs).
//
// A single broken-back concrete box (8.07 x 9.71 ft, slope-tapered inlet, embankment data)
// under a rating-curve tailwater that drowns its outlet: the runout, full from the outlet to its
// break, handed up the outlet's energy (the tailwater plus the velocity head) until it counted
// as submerged and then the tailwater's grade line, so the rating fell by about that velocity
// head (2.0 ft alone at 927 cfs; 1.15 ft between the crossing's rows at 25.39 and 26.82 cms).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "crossing_run.h"
#include "found_crossings.h"

namespace broken_back_handed_head_found_test_file {

using namespace invariants;

TEST(BrokenBackHandedHeadFoundTest, TheRatingRisesWhereAHeadAboveTheCrownIsHandedUpABreak) {
  // The monotone check of every option is the test.
  for (const char* file : {"monotone-seed7101382.qv7", "monotone-seed6100212.qv7"}) {
    SCOPED_TRACE(file);
    ForEveryFoundOption(file, [](const CheckedCrossing&, const FoundOptions&) {});
  }
}

}  // namespace broken_back_handed_head_found_test_file

namespace broken_back_usu_cap_found_test_file {

using namespace invariants;

// A single broken-back low-profile arch (three 20 x 6 ft barrels, n 0.034, depressed inlet)
// under a trapezoidal channel faster than its barrels (USU exit loss): where the moving channel
// saves all of the drowned outlet's submergence, the runout's grade line at the outlet stands at
// the crown, and the runout, whose full barrel's friction exceeds its bed, handed up the crown
// itself in place of the climb of its friction; alone, the culvert's rating fell 5.69 ft
// (115.66 ft at 3,681 cfs to 109.97 ft at 3,692 cfs), and in the crossing the analysis at the
// host link's flow (2,026.4 cfs) did not balance.
TEST(BrokenBackUsuCapFoundTest, TheCulvertsRatingRisesAndTheLinksFlowBalances) {
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing("inverse-seed8100237.qv7", c));
  for (const Violation& v : CheckInverse(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  ECrossing alone = c.generated.crossing;
  while (alone.m_culverts.size() > 1)
    alone.RemoveCulvertAt(static_cast<int32_t>(alone.m_culverts.size()) - 1);
  alone.m_roadway.m_crestElevation += 100.0;
  for (double& e : alone.m_roadway.m_elevations) e += 100.0;
  std::vector<double> flows;
  for (double q = 3600.0; q <= 3760.0; q *= 1.001) flows.push_back(q);
  crossingFlow::ECrossingFlow& cf = alone.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.SetNumFlows(static_cast<int>(flows.size()));
  for (std::size_t i = 0; i < flows.size(); ++i) cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
  const RunOutput run = Compute(alone, c.generated.options);
  ASSERT_TRUE(run.computed);
  const std::vector<double> hw = SummaryRow(ParseTables(run.rst), "Headwater Elevation");
  ASSERT_GE(hw.size(), flows.size());
  for (std::size_t f = 1; f < flows.size(); ++f)
    EXPECT_GE(hw[f], hw[f - 1] - kShownHalfUnit * 2.0)
        << "the rating falls at " << flows[f] << " cfs";
  ResetProgramState();
}

}  // namespace broken_back_usu_cap_found_test_file
