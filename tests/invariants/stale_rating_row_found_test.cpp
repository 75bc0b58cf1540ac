// Seed 7101588: six culverts under a tailwater that rises past the road with the crossing's
// flow (full-flow option, USU exit loss). Culvert 4, four 19.3 x 12.75 ft ellipses only 8.4 ft
// long, is drowned 12 ft at its outlet in the upper rows, where its full barrel loses 0.03 ft at
// 1,500 cfs: its rating at a row's tailwater is nearly flat, and every rating row below lies far
// under what that row's flow needs at the row's tailwater. Its flow search used to close onto
// the flow of the second rating row, 2,990.5 cfs, taking that row's old headwater for one side
// of a step: the 200-year row showed the culvert at 84.68 cms and its headwater 0.028 m over
// the crossing's, the roadway and the other culverts short. Each row now balances with every
// culvert's flow meeting the crossing's headwater, under either outlet-control option and in
// both unit systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "found_crossings.h"

namespace stale_rating_row_found_test_file {

namespace {

using namespace invariants;

TEST(StaleRatingRowFoundTest, EveryRowBalancesOnCulvertFlowsThatMeetItsHeadwater) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                        ("qv7_stale_rating_row_" + std::to_string(::getpid()));
  ForEveryFoundOption("rsql-culvert-headwater-seed7101588.qv7",
                      [&scratch](const CheckedCrossing& c, const FoundOptions&) {
                        EXPECT_EQ(CountNotConvergedRows(c), 0);
                        for (const Violation& v : CheckConservation(c))
                          ADD_FAILURE() << v.kind << ": " << v.observed;
                        std::filesystem::create_directories(scratch);
                        for (const Violation& v : CheckOneAnswerFiles(c, scratch.string()))
                          ADD_FAILURE() << v.kind << ": " << v.observed;
                        std::filesystem::remove_all(scratch);
                      });
}

}  // namespace

}  // namespace stale_rating_row_found_test_file
