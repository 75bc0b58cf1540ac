// A written-out crossing one of whose culverts cannot carry its share at some headwaters (its
// outlet-control depth stays the same over a wide range of flows): rows the balance does not
// close are marked, and every row shown as balanced carries its total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "invariant_checks.h"

namespace conservation_test_file {

namespace {

using namespace invariants;

TEST(ConservationTest, RowsShownAsBalancedCarryTheirTotalInAFoundCrossing) {
  qv7test::EnsureShapeDatabase();
  ResetProgramState();
  CheckedCrossing c;
  const std::string path =
      std::string(QV7_SOURCE_DIR) + "/tests/invariants/found/conservation-seed9.qv7";
  ASSERT_TRUE(ReopenProject(path, c.generated.crossing, c.generated.options));
  c.base = Compute(c.generated.crossing, c.generated.options);
  ASSERT_TRUE(c.base.computed);
  c.tables = ParseTables(c.base.rst);
  for (const Violation& v : CheckConservation(c)) ADD_FAILURE() << v.observed;
  ResetProgramState();
}

}  // namespace

}  // namespace conservation_test_file
