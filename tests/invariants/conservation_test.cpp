// A written-out crossing one of whose culverts cannot carry its share at some headwaters (its
// outlet-control depth stays the same over a wide range of flows): rows the balance does not
// close are marked, and every row shown as balanced carries its total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invariant_checks.h"

namespace conservation_test_file {

namespace {

using namespace invariants;

TEST(ConservationTest, RowsShownAsBalancedCarryTheirTotalInAFoundCrossing) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing("conservation-seed9.qv7", c));
  for (const Violation& v : CheckConservation(c)) ADD_FAILURE() << v.observed;
  ResetProgramState();
}

}  // namespace

}  // namespace conservation_test_file
