// Three crossings of the fixed long run under the USU exit loss whose headwater fell where a
// barrel's outlet turned from a free surface to a full section, each saved as drawn:
//
// Seed 3558, three 30 x 19 ft arches on a level bed: H2t 118.06 ft at 17965.5 cfs to FFf
// 117.50 ft at 20565.1 cfs (barrel 14.40 ft/s, channel 11.76 ft/s): the full barrel took
// Vtw(2V - Vtw)/2g = 2.75 ft of credit the moment the tailwater passed the crown.
// Seed 1974, culvert 2: M2t 16.26 ft to FFf 15.81 ft, its channel (18.90 ft/s) faster than the
// barrel (13.27 ft/s), so that (V - Vtw)^2/2g charged a loss the exit cannot have.
// Seed 1968, an adverse broken-back upper segment drowned by a fast channel: A2t 35.08 m at
// 155.2 cms to FF 35.03 m at 181.1 cms, the segment's full-flow loss taking the channel's
// saving at a break, where it meets the next segment and not the channel.
//
// Under every option each headwater now rises with the flow.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace usu_switch_found_test_file {

using namespace invariants;

TEST(UsuSwitchFoundTest, HeadwaterRisesWhereTheOutletFillsUnderEveryOption) {
  for (const char* file :
       {"monotone-seed3558.qv7", "monotone-seed1974.qv7", "monotone-seed1968.qv7"}) {
    SCOPED_TRACE(file);
    // The harness allows a fall within the balance's one per cent of flow; these rows rise
    // outright (the last column, the overtopping point, stands apart).
    ForEveryFoundOption(file, [](const CheckedCrossing& c, const FoundOptions&) {
      const std::vector<double> hw = SummaryRow(c.tables, "Headwater Elevation");
      for (size_t j = 1; j + 1 < hw.size(); ++j) EXPECT_GE(hw[j], hw[j - 1] - 0.01) << "row " << j;
    });
  }
}

}  // namespace usu_switch_found_test_file
