// A written-out crossing whose balance runs out of evaluations at its two largest flows, in
// either order of its culverts: the rows it closes agree between the orders, and the rows it
// leaves open carry no answer to compare (their headwater is a culvert's final run, which
// moves with the order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invariant_checks.h"

namespace order_check_test_file {

namespace {

using namespace invariants;

TEST(OrderCheckTest, ComparesOnlyTheRowsTheBalanceClosesInAFoundCrossing) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing("order-seed12916.qv7", c));
  int open = 0;
  int closed = 0;
  for (bool b : c.base.balanced) ++(b ? closed : open);
  // The fixture still shows the case: rows closed and rows left open.
  EXPECT_GE(closed, 4);
  EXPECT_GE(open, 2);
  for (const Violation& v : CheckOrder(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  ResetProgramState();
}

}  // namespace

}  // namespace order_check_test_file
