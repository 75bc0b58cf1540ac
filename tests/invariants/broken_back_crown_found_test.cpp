// A written-out crossing: one single broken-back culvert of four 4.35 ft concrete pipes under a
// constant tailwater, at flows of 392.0 to 392.9 cfs a barrel, between the upper segment's full
// capacity (388 cfs at its 0.0334 bed) and its largest open-section conveyance (about 418 cfs):
// critical depth is capped at the crown and a second normal depth lies just under it. The
// upper segment's supercritical flow leaves the crown and draws down to the break at every flow,
// so the culvert's rating neither flips to a drowned jet nor back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "invariant_checks.h"

namespace broken_back_crown_found_test_file {

namespace {

using namespace invariants;

constexpr double kFeetPerMetre = 1.0 / 0.3048;

std::vector<double> SummaryRow(const std::vector<ResultTable>& tables, const char* label) {
  for (const ResultTable& t : tables) {
    if (t.type != 0) continue;
    const ResultTable::Row* row = t.Find(label);
    if (!row) break;
    std::vector<double> values;
    for (const std::string& cell : row->cells) values.push_back(std::stod(cell));
    return values;
  }
  return {};
}

struct Options {
  const char* name;
  int units;
  int outletControl;
};

TEST(BrokenBackCrownFoundTest, TheRatingRisesSmoothlyAcrossTheBandUnderEveryOption) {
  const Options options[] = {{"SI, full flow", 1, 1},
                             {"SI, profiles", 1, 2},
                             {"U.S., full flow", 0, 1},
                             {"U.S., profiles", 0, 2}};
  for (const Options& o : options) {
    SCOPED_TRACE(o.name);
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing("monotone-seed131.qv7", c));
    c.generated.options.units = o.units;
    c.generated.options.outletControl = o.outletControl;
    c.base = Compute(c.generated.crossing, c.generated.options);
    ASSERT_TRUE(c.base.computed);
    c.tables = ParseTables(c.base.rst);
    for (const Violation& v : CheckMonotone(c)) ADD_FAILURE() << v.kind << ": " << v.observed;

    // Sixteen flows 0.23 % apart on a supercritical rating (headwater about 11.7 ft over
    // the inlet, rising as Q^(2/3) or faster): the headwaters span under 0.1 ft. A drowned
    // jet at any of them stands about 10 ft higher.
    const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
    ASSERT_GE(hw.size(), 16u);
    const std::vector<double> first(hw.begin(), hw.begin() + 16);
    const double scale = o.units == 1 ? 1.0 / kFeetPerMetre : 1.0;
    const auto [low, high] = std::minmax_element(first.begin(), first.end());
    EXPECT_LT(*high - *low, 0.1 * scale);
  }
  ResetProgramState();
}

}  // namespace

}  // namespace broken_back_crown_found_test_file
