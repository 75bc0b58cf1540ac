// A written-out crossing: three double broken-back corrugated steel pipe arches (40 x 31 in,
// n 0.024, Ke 0.2) under a constant tailwater 1.52 m above the outlet invert. The upper
// segment (14.94 m at 0.00215) has no normal depth at the two largest flows; at 6.20 cms the
// steep section below it turns mild as well and leaves the upper segment's lower end at
// critical depth. Its profile rises from there to the crown and runs full to the inlet; its
// headwater keeps rising with the flow.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "invariant_checks.h"

namespace broken_back_critical_break_found_test_file {

namespace {

using namespace invariants;

constexpr double kFeetPerMetre = 1.0 / 0.3048;

std::vector<double> SummaryRow(const std::vector<ResultTable>& tables, int type, const char* name) {
  for (const ResultTable& t : tables) {
    if (t.type != type) continue;
    const ResultTable::Row* row = t.Find(name);
    if (!row) break;
    std::vector<double> values;
    for (const std::string& cell : row->cells) values.push_back(std::stod(cell));
    return values;
  }
  return {};
}

// Hand values (m), per barrel, A = 7.0 ft^2 and R = 0.733 ft of the full section: Sf by
// Manning; the upper segment fills a few feet above its lower end (the march from the
// break depth meets the crown) and its grade line rises from the crown by (Sf - S0) over
// the filled reach; the headwater stands (1 + 0.2) V^2/2g above it (inlet invert
// 29.6605 m).
// 5.65 cms (66.47 cfs): V 9.50 ft/s, Sf 0.0356, break depth 2.573 ft from the drowned steep
// section, full 48.73 ft: grade line 4.214 ft, headwater 5.897 ft.
// 6.20 cms (72.96 cfs): V 10.43 ft/s, Sf 0.0429, critical depth 2.320 ft at the break,
// full 46.51 ft: grade line 4.478 ft, headwater 6.506 ft.
struct HandRow {
  std::size_t row;
  double flow;       // cms
  double headwater;  // m
};
const HandRow kHandRows[] = {{9, 5.647, 31.458}, {10, 6.198, 31.644}};

}  // namespace

TEST(BrokenBackCriticalBreakFoundTest, AnUpperSegmentDrawnToCriticalDepthRunsFullToTheInlet) {
  struct Options {
    const char* name;
    int units;
    int outletControl;
  };
  const Options options[] = {{"SI, profiles", 1, 2},
                             {"U.S., profiles", 0, 2},
                             {"SI, full flow", 1, 1},
                             {"U.S., full flow", 0, 1}};
  for (const Options& o : options) {
    SCOPED_TRACE(o.name);
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing("monotone-seed482.qv7", c));
    c.generated.options.units = o.units;
    c.generated.options.outletControl = o.outletControl;
    c.base = Compute(c.generated.crossing, c.generated.options);
    ASSERT_TRUE(c.base.computed);
    c.tables = ParseTables(c.base.rst);
    for (const Violation& v : CheckMonotone(c)) ADD_FAILURE() << v.kind << ": " << v.observed;

    const std::vector<double> hw = SummaryRow(c.tables, 0, "Headwater Elevation");
    // The march's 0.05 ft depth steps where it meets the crown and the table's two
    // decimals: 0.02 m.
    const double scale = o.units == 1 ? 1.0 : kFeetPerMetre;
    for (const HandRow& r : kHandRows) {
      SCOPED_TRACE(r.flow);
      ASSERT_LT(r.row, hw.size());
      EXPECT_NEAR(hw[r.row], r.headwater * scale, 0.02 * scale);
    }
  }
  ResetProgramState();
}

}  // namespace broken_back_critical_break_found_test_file
