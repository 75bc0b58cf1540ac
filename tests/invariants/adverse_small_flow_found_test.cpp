// A written-out crossing whose adverse barrel (outlet 1.78 ft above its inlet) the balance runs
// at flows of a few hundredths of a cfs: every culvert's headwater in the flow records is the
// crossing's in every balanced row.
#include <gtest/gtest.h>

#include <string>

#include "found_crossings.h"
#include "invariant_checks.h"

namespace adverse_small_flow_found_test_file {

namespace {

using namespace invariants;

TEST(AdverseSmallFlowFoundTest, FlowRecordsGiveTheCrossingHeadwaterInAFoundCrossing) {
  CheckOneAnswerFilesOfFoundFile("rsql-culvert-headwater-seed29.qv7", "adverse_found");
}

// An adverse barrel whose critical depth fills it at 79.9 cfs: its run leaves no inlet energy,
// and the barrel runs full, with the velocity of its flow at the outlet.
TEST(AdverseSmallFlowFoundTest, AFullAdverseBarrelShowsItsOutletVelocityInAFoundCrossing) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing("outlet-velocity-seed6769.qv7", c));
  for (const Violation& v : CheckSections(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  ResetProgramState();
}

}  // namespace

}  // namespace adverse_small_flow_found_test_file
