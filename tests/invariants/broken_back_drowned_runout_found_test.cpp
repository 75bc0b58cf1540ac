// A written-out crossing, cut down to two culverts: an embedded double broken-back pipe (two
// 2.28 ft barrels, 0.61 ft embedded) beside a box that takes the rest of the flow. The pipe's
// steep middle segment shoots into a mild runout whose normal depth stands at the crown and
// whose outlet falls freely: the runout's march from the break rises to critical depth within
// a foot, and its profile from the outlet fills the barrel about a foot upstream of the outlet,
// under a head some 6 ft above the runout's invert at the break. The jet, its sequent depth at
// the crown, cannot hold a jump against that head: the runout is drowned at every flow, and
// the pipe's headwater in the flow records is the crossing's in every balanced row.
#include <gtest/gtest.h>

#include <string>

#include "found_crossings.h"

namespace broken_back_drowned_runout_found_test_file {

namespace {

using namespace invariants;

TEST(BrokenBackDrownedRunoutFoundTest, ThePipesHeadwaterIsTheCrossingsUnderEveryOption) {
  CheckOneAnswerFilesUnderEveryOption("rsql-culvert-headwater-seed3.qv7", "drowned_runout");
}

// Seed 7942: a double broken-back box under a constant tailwater whose pool, behind a jump in
// the steep middle segment, fills the runout from end to end. A segment entered above its
// critical depth carries no supercritical flow, so no jump may be shown in it.
TEST(BrokenBackDrownedRunoutFoundTest, ASegmentEnteredAboveCriticalDepthShowsNoJump) {
  for (const FoundOptions& o : kEveryFoundOption) {
    SCOPED_TRACE(o.name);
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing("monotone-seed7942.qv7", o.units, o.outletControl, c));
    int sections = 0;
    for (const ResultTable& t : c.tables) {
      if (t.dialog.rfind("Broken-Back Section Table", 0) != 0) continue;
      ++sections;
      const ResultTable::Row* type = t.Find("Flow Type");
      const ResultTable::Row* upstream = t.Find("Upstream Depth");
      const ResultTable::Row* critical = t.Find("Critical Depth");
      ASSERT_TRUE(type && upstream && critical);
      for (std::size_t j = 0;
           j < type->cells.size() && j < upstream->cells.size() && j < critical->cells.size();
           ++j) {
        const std::string& code = type->cells[j];
        const std::size_t dash = code.find('-');
        const bool jump = dash != std::string::npos && code.compare(dash + 1, 1, "J") == 0;
        // Two decimals shown: above critical by more than the rounding of both.
        const bool aboveCritical =
            std::atof(upstream->cells[j].c_str()) > std::atof(critical->cells[j].c_str()) + 0.01;
        EXPECT_FALSE(jump && aboveCritical)
            << t.dialog << ", row " << j << ": " << code << " entered at " << upstream->cells[j]
            << " over a critical depth of " << critical->cells[j];
      }
    }
    EXPECT_EQ(sections, 3);
  }
  ResetProgramState();
}

// Seed 10600: four culverts, the first a double broken-back barrel whose middle segment is mild,
// its normal depth within 1 % of its critical depth. Entered above its normal depth, its march
// from the inlet fails at the first step as on a steep bed; the rule for steep beds must not
// reach it, or its rating toggles between M1f and M2t from one flow to the next and its
// headwater misses the crossing's.
TEST(BrokenBackDrownedRunoutFoundTest, ASegmentNearTheCriticalSlopeKeepsOneAnswer) {
  CheckOneAnswerFilesOfFoundFile("rsql-culvert-headwater-seed10600.qv7", "critical_slope");
}

}  // namespace

}  // namespace broken_back_drowned_runout_found_test_file
