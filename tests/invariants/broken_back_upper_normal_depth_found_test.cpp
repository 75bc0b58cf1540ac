// Seed 12005246, culvert 1: two 16 x 6 ft low-profile arches (n 0.034, bed 0.035), double
// broken-back behind a depressed inlet: an adverse upper segment of 19.029 ft (99.868 to
// 100.151 ft), a middle segment of 34.703 ft at 0.03457 and a runout of 18.376 ft at 0.01249
// over a free outlet (tailwater 100.468 ft). The arch's conveyance peaks under its crown: on
// the middle segment's bed it carries at most some 916.5 cfs a barrel uniform (at 5.55 ft), so
// below that flow two depths are normal (5.40 and 5.70 ft at 912.5 cfs), and above the upper
// one the friction exceeds the bed and the depth rises upstream. The runout, critical at its
// lip, stands 5.75 to 5.80 ft deep at the lower break from 1,815 to 1,845 cfs, above the upper
// normal depth from about 1,822 cfs: the middle segment's run, marched down towards the lower
// normal depth, closed at that depth on its first step and handed the upper segment 5.35 ft in
// place of 5.77 ft (the rating fell 0.23 ft at 1,822 cfs); and once no normal depth stood under
// the crown (1,838 cfs) the runout, handed the crown as the middle segment's normal depth,
// handed it back as its own upstream depth, the middle segment sealed, and the rating stepped
// up 0.56 ft (109.75 to 110.31 ft), a step the crossing's balance closed its row in.
//
// By hand at 1,838 cfs (919 cfs a barrel; direct step in 0.002 ft steps, Manning 1.486, the
// Horton composite n by wetted perimeter): the runout rises from critical depth 4.646 ft at
// the lip to 5.789 ft at the lower break; the middle segment, its friction above its bed at
// every depth, from 5.789 to 5.834 ft at the upper break; no bend loss, the breaks run free.
// Up the adverse segment the surface meets the crown after 2.71 ft, and over the 16.32 ft full
// above it the grade line climbs (0.0396 + 0.01485) per foot, to 6.889 ft over the inlet's
// invert; the headwater stands (1 + Ke 0.2) x 13.08^2 / 64.35 = 3.189 ft higher: 109.946 ft.
#include <gtest/gtest.h>

#include "found_crossings.h"

namespace broken_back_upper_normal_depth_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed12005246.qv7";

TEST(BrokenBackUpperNormalDepthFoundTest, TheDepthAboveTheUpperNormalDepthRisesUpstream) {
  SweepFoundCulvertAlone({kFile, 1, 100.4684, 1810.0, 1845.0, "A2t", 1838.0, 109.946});
}

TEST(BrokenBackUpperNormalDepthFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "upper_normal_depth");
}

}  // namespace

}  // namespace broken_back_upper_normal_depth_found_test_file
