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

// A written-out crossing cut to three culverts: a side-tapered circular inlet, a depressed
// straight inlet on a steep broken-back barrel, and a four-barrel side-tapered box whose face
// is narrower than its barrels. The depressed inlet stood its throat by the taper of the
// culvert computed before it: 0.35 ft below its invert after the circle, 3.3 ft above it after
// the box, where it carried 0.90 cms in one order and 0.02 cms in the other at the same
// headwater. The same culverts in reverse order give the same headwater and flows, shown in
// either unit system.
TEST(OrderCheckTest, ADepressedInletBetweenTwoTapersKeepsItsFlowInAFoundCrossing) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing("order-seed21605.qv7", c));
  for (int units : {0, 1}) {
    c.generated.options.units = units;
    c.base = Compute(c.generated.crossing, c.generated.options);
    ASSERT_TRUE(c.base.computed) << "units " << units;
    c.tables = ParseTables(c.base.rst);
    for (const Violation& v : CheckOrder(c))
      ADD_FAILURE() << "units " << units << ", " << v.kind << ": " << v.observed;
  }
  ResetProgramState();
}

}  // namespace

}  // namespace order_check_test_file
