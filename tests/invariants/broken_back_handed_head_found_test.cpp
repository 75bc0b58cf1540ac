// Written-out crossings whose broken-back barrel hands a head above the crown up a break, or
// whose full runout hands up the outlet's grade line under a moving channel (USU exit loss).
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

#include <algorithm>
#include <cstdint>
#include <vector>

#include "crossing_run.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/balance_rows.h"
#include "engine/crossing/culvert_run_request.h"
#include "engine/crossing/flow_balance.h"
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

namespace broken_back_usu_runout_found_test_file {

using namespace invariants;

struct UsuRunoutCase {
  const char* file;
  double first;  // cfs, the first culvert swept alone from here
  double last;   // cfs
};

// Single broken-back culverts under channels that move (USU exit loss), the first culvert
// swept alone in 0.1 % steps across the flow where its runout's grade line used to step down.
//
// Seed 8100237: a low-profile arch (three 20 x 6 ft barrels, n 0.034, depressed inlet) under a
// trapezoidal channel faster than its barrels: where the moving channel saves all of the
// drowned outlet's submergence, the runout's grade line at the outlet stands at the crown, and
// the runout, whose full barrel's friction exceeds its bed, handed up the crown itself in place
// of the climb of its friction; alone, the rating fell 5.69 ft (115.66 ft at 3,681 cfs to
// 109.97 ft at 3,692 cfs), and the analysis at the host link's flow (2,026.4 cfs) did not
// balance.
//
// Seed 8100209: a concrete box (four 12.96 x 7.30 ft barrels, slope-tapered inlet, SI,
// full-flow option) under a triangular channel: the runout full from its drowned outlet took
// its grade line from the tailwater while its bed was steeper than the full barrel's friction,
// and from the tailwater less the channel's saving of the exit loss once the friction passed
// the bed, so the rating fell by that saving as the flow rose (alone, 33.08 m at 2,518 cfs to
// 32.91 m at 2,521 cfs) and the analysis at the host link's flow (2,550.2 cfs) landed 16 % off
// its sum.
TEST(BrokenBackUsuRunoutFoundTest, TheCulvertsRatingRisesAndTheLinksFlowBalances) {
  for (const UsuRunoutCase& k : {UsuRunoutCase{"inverse-seed8100237.qv7", 3600.0, 3760.0},
                                 UsuRunoutCase{"inverse-seed8100209.qv7", 2400.0, 2650.0}}) {
    SCOPED_TRACE(k.file);
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing(k.file, c));
    for (const Violation& v : CheckInverse(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
    ECrossing alone = c.generated.crossing;
    while (alone.m_culverts.size() > 1)
      alone.RemoveCulvertAt(static_cast<int32_t>(alone.m_culverts.size()) - 1);
    alone.m_roadway.m_crestElevation += 100.0;
    for (double& e : alone.m_roadway.m_elevations) e += 100.0;
    std::vector<double> flows;
    for (double q = k.first; q <= k.last; q *= 1.001) flows.push_back(q);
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
}

}  // namespace broken_back_usu_runout_found_test_file

namespace broken_back_usu_row_tailwater_found_test_file {

using namespace invariants;

// Seed 8100538 (USU, profiles): its second culvert, four 20 x 6 ft low-profile arches, single
// broken-back, run as the balance runs it, on the tailwater of the crossing's 4,960 cfs
// (104.27 ft, a channel moving at 5.38 ft/s) and swept in 0.1 % steps. Its runout, full from
// the drowned outlet, stood on the tailwater without the channel's saving of the exit loss
// while its bed was steeper than the full barrel's friction: the culvert's headwater stood up
// to 0.74 ft high and fell 0.73 ft where the friction passed the bed (108.807 ft at 2,499.8
// cfs, 108.076 ft at 2,502.3 cfs), a fold the balance closed a row onto.
TEST(BrokenBackUsuRowTailwaterFoundTest, TheCulvertsHeadwaterRisesOnTheRowsTailwater) {
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing("inverse-seed8100538.qv7", c));
  ECrossing x = c.generated.crossing;
  ApplyOptions(c.generated.options);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  constexpr int kCulvert = 1;
  const double invert = balance_rows::InvertOf(x, kCulvert);
  double last = 0.0;
  for (double q = 2300.0; q <= 2700.0; q *= 1.001) {
    CulvertRunRequest run;
    run.culvert = kCulvert;
    run.flow = q;
    run.tailwaterFlow = 4960.0;
    run.flowIndex = 0;
    run.tailwaterAtFlow = true;
    run.tailwaterFromStoredRow = false;
    run.mode = kRunInletControl;
    const double inlet = RunCulvertOnce(x, run).inletControlDepth;
    run.mode = kRunOutletControl;
    const CulvertRunAnswer outlet = RunCulvertOnce(x, run);
    ASSERT_NEAR(x.m_tailwaterChannel.m_invertElevation + outlet.tailwaterDepth, 104.27, 0.01);
    const double hw = invert + std::max(inlet, outlet.outletControlDepth);
    if (last > 0.0) {
      EXPECT_GE(hw, last - kShownHalfUnit) << "the rating falls at " << q << " cfs";
    }
    last = hw;
  }
  ResetProgramState();
}

}  // namespace broken_back_usu_row_tailwater_found_test_file
