// A written-out crossing one of whose culverts cannot carry its share at some headwaters (its
// outlet-control depth stays the same over a wide range of flows): rows the balance does not
// close are marked, and every row shown as balanced carries its total; and the check itself on
// a summary written by hand.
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

namespace conservation_test_file {

namespace {

using namespace invariants;

// The check on a crossing summary written by hand: one culvert and the roadway, flows 100 and
// 200 cfs. A row shown as a result must carry its total within 1 % and the shown rounding; a
// row whose balance did not converge must say so in place of its iteration count, and only
// such a row may miss its total.
TEST(ConservationTest, OnlyARowShownAsNotConvergedMayMissItsTotal) {
  struct Case {
    const char* iterations;  // the second row's cell
    bool balanced;           // the balance's mark of the second row
    double culvert;          // cfs carried in the second row, the roadway 50 cfs beside it
    const char* kind;        // the violation, or "" for none
  };
  const Case cases[] = {
      {"7", true, 150.0, ""},
      {"7", true, 152.0, ""},  // 1 % of 200 cfs
      {"7", true, 160.0, "conservation/flow-sum"},
      {"7", false, 160.0, "conservation/not-converged-mark"},  // missing its mark
      {"7", false, 150.0, "conservation/not-converged-mark"},
      {"Iterations_never_converged", false, 20.0, ""},
      {"Iterations_never_converged", true, 150.0, "conservation/not-converged-mark"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.iterations) + " " + std::to_string(k.culvert));
    CheckedCrossing c;
    c.generated.crossing.m_culverts.resize(1);
    c.base.computed = true;
    c.base.balanced = {true, k.balanced};
    ResultTable t;
    t.type = 0;
    const std::string culvert = std::to_string(k.culvert);
    t.rows = {{"Headwater Elevation (ft)", {"101.00", "102.00", "103.00"}},
              {"Total Discharge (cfs)", {"100.00", "200.00", "300.00"}},
              {"Culvert 1 Discharge (cfs)", {"100.00", culvert, "300.00"}},
              {"Roadway Discharge (cfs)", {"0.00", "50.00", "0.00"}},
              {"Iterations", {"3", k.iterations, "Overtopping"}}};
    c.tables = {t};
    const std::vector<Violation> found = CheckConservation(c);
    if (std::string(k.kind).empty()) {
      EXPECT_TRUE(found.empty()) << found.front().observed;
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, k.kind) << found[0].observed;
  }
  // The rows shown as not converged, counted.
  CheckedCrossing c;
  c.base.computed = true;
  ResultTable t;
  t.type = 0;
  t.rows = {{"Iterations", {"Iterations_never_converged", "4", "Iterations_never_converged"}}};
  c.tables = {t};
  EXPECT_EQ(CountNotConvergedRows(c), 2);
}

}  // namespace

}  // namespace conservation_test_file
