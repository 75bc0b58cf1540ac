// Seed 9501068: a mild 35 x 10.5 ft arch whose outlet is drowned 0.099 ft under a channel
// running 9.39 ft/s, under the USU exit loss. Where the channel's saving takes the whole
// submergence the outlet's grade line stands at the crown and the barrel has no full reach;
// the first step of the march from the outlet still worked its full reach out from the raw
// tailwater, (y + TW - 2D)/(S - Sf) = 0.099/(S - Sf) = 14.93 ft, so the culvert's rating
// stepped 0.099 ft (the submergence) at 657.8 cfs, and the row's flow records and summary
// read two headwaters 0.047 ft apart.
#include <gtest/gtest.h>

#include "found_crossings.h"

namespace usu_full_reach_found_test_file {

using namespace invariants;

TEST(UsuFullReachFoundTest, FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption) {
  CheckOneAnswerFilesUnderEveryOption("rsql-culvert-headwater-seed9501068.qv7", "usu_full_reach");
}

}  // namespace usu_full_reach_found_test_file
