// A written-out crossing, cut down to two culverts: an embedded double broken-back pipe (two
// 2.28 ft barrels, 0.61 ft embedded) beside a box that takes the rest of the flow. The pipe's
// steep middle segment shoots into a mild runout whose normal depth stands at the crown and
// whose outlet falls freely: the runout's march from the break rises to critical depth within
// a foot, and its profile from the outlet fills the barrel about a foot upstream of the outlet,
// under a head some 6 ft above the runout's invert at the break. The jet, its sequent depth at
// the crown, cannot hold a jump against that head: the runout is drowned at every flow, and
// the pipe's headwater in the flow records is the crossing's in every balanced row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "found_crossings.h"

namespace broken_back_drowned_runout_found_test_file {

namespace {

using namespace invariants;

TEST(BrokenBackDrownedRunoutFoundTest, ThePipesHeadwaterIsTheCrossingsUnderEveryOption) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_drowned_runout_" + std::to_string(::getpid()));
  ForEveryFoundOption("rsql-culvert-headwater-seed3.qv7",
                      [&scratch](const CheckedCrossing& c, const FoundOptions&) {
                        std::filesystem::create_directories(scratch);
                        for (const Violation& v : CheckOneAnswerFiles(c, scratch.string()))
                          ADD_FAILURE() << v.kind << ": " << v.observed;
                        std::filesystem::remove_all(scratch);
                      });
}

}  // namespace

}  // namespace broken_back_drowned_runout_found_test_file
