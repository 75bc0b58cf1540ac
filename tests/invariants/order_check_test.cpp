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

// Written-out crossings whose first flow stands on a tailwater above the lowest culvert's
// invert, which the balance's walk starts from when that culvert is listed first. In
// 9801982 (five culverts) an inlet-control rating straight in its flow hit its root exactly,
// its next trial the same, and went on past it to a step near no flow: the total dropped 45
// cfs at scattered headwaters near its root. In 9801644 (three culverts, one under water at the
// first flow) the one culvert's rating steps across the headwater; at some headwaters inside
// the step its flow search left the step for a lower branch. In the reversed order the
// refinement closed onto such a drop and missed the total by 2.6 and 2.9 per cent. Every
// row balances in either order, its culverts and roadway carrying the total within one per
// cent, at the same headwater and with the same flow per culvert.
class EitherOrderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EitherOrderTest, EveryRowBalancesInAFoundCrossing) {
  ResetProgramState();
  CheckedCrossing given;
  ASSERT_TRUE(OpenFoundCrossing(GetParam(), given));
  CheckedCrossing reversed = given;
  reversed.generated.crossing = WithCulvertsReversed(given.generated.crossing);
  reversed.base = Compute(reversed.generated.crossing, reversed.generated.options);
  reversed.tables = ParseTables(reversed.base.rst);
  for (const CheckedCrossing* c : {&given, &reversed}) {
    SCOPED_TRACE(c == &given ? "given order" : "reversed order");
    ASSERT_TRUE(c->base.computed);
    ASSERT_FALSE(c->base.balanced.empty());
    EXPECT_TRUE(c->base.balanced[0]);
    EXPECT_EQ(CountNotConvergedRows(*c), 0);
    for (const Violation& v : CheckConservation(*c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  }
  for (const Violation& v : CompareOrders(given, reversed.base))
    ADD_FAILURE() << v.kind << ": " << v.observed;
  ResetProgramState();
}

// The sanitizer pass takes the lighter crossing only.
#if defined(QV7_SANITIZED)
INSTANTIATE_TEST_SUITE_P(FoundCrossings, EitherOrderTest,
                         ::testing::Values("order-seed9801982.qv7"));
#else
INSTANTIATE_TEST_SUITE_P(FoundCrossings, EitherOrderTest,
                         ::testing::Values("order-seed9801982.qv7", "order-seed9801644.qv7"));
#endif

}  // namespace

}  // namespace order_check_test_file
