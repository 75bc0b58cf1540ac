// Two written-out crossings whose broken-back barrel hands a head above the crown up a break.
//
// A double broken-back low-profile arch (35 x 10.5 ft, n 0.034) whose depressed inlet makes the
// upper segment adverse, under a rectangular channel (USU exit loss): where the steep segment's
// head at the upper break passed the crown (3,105 to 3,109 cfs alone), the upper segment ran
// full but took its headwater from the channel's tailwater at the break, leaving out the losses
// below it, and the rating fell 2.8 ft (115.05 to 112.15 ft; 0.68 ft between the crossing's rows
// at 3,001.6 and 3,345.2 cfs).
//
// A single broken-back concrete box (8.07 x 9.71 ft, slope-tapered inlet, embankment data)
// under a rating-curve tailwater that drowns its outlet: the runout, full from the outlet to its
// break, handed up the outlet's energy (the tailwater plus the velocity head) until it counted
// as submerged and then the tailwater's grade line, so the rating fell by about that velocity
// head (2.0 ft alone at 927 cfs; 1.15 ft between the crossing's rows at 25.39 and 26.82 cms).
#include <gtest/gtest.h>

#include "found_crossings.h"

namespace broken_back_handed_head_found_test_file {

using namespace invariants;

TEST(BrokenBackHandedHeadFoundTest, TheRatingRisesWhereAHeadAboveTheCrownIsHandedUpABreak) {
  // The monotone check of every option is the test.
  for (const char* file : {"monotone-seed7101382.qv7", "monotone-seed6100212.qv7"}) {
    SCOPED_TRACE(file);
    ForEveryFoundOption(file, [](const CheckedCrossing&, const FoundOptions&) {});
  }
}

}  // namespace broken_back_handed_head_found_test_file
