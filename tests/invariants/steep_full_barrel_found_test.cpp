// Seed 8100671: an arch beside a 1.32 ft corrugated pipe (n 0.024) with a tapered inlet on
// a slope of 0.104 over 251 ft, its tailwater 0.57 ft over the outlet invert. From 13.2 cfs the
// pipe's full-section friction exceeds its bed slope and its inlet's pool stands some three
// rises over the crown, so once filled it stays full to the inlet; from 13.4 cfs that full
// barrel's headwater lies above the inlet's control. Its rating used to keep the inlet's control
// up to the free surface's largest discharge (14.16 cfs) and then step 3.2 ft up to the full
// barrel, and the balance held the pipe at that step while the crossing's headwater rose 0.5 m
// (rows 3 to 7, the pipe's own headwater 1.5 ft over the crossing's in row 7).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "found_crossings.h"

namespace steep_full_barrel_found_test_file {

namespace {

using namespace invariants;

TEST(SteepFullBarrelFoundTest, TheTaperedPipesHeadwaterIsTheCrossingsUnderEveryOption) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_steep_full_" + std::to_string(::getpid()));
  ForEveryFoundOption("rsql-culvert-headwater-seed8100671.qv7",
                      [&scratch](const CheckedCrossing& c, const FoundOptions&) {
                        std::filesystem::create_directories(scratch);
                        for (const Violation& v : CheckOneAnswer(c))
                          ADD_FAILURE() << v.kind << ": " << v.observed;
                        for (const Violation& v : CheckOneAnswerFiles(c, scratch.string()))
                          ADD_FAILURE() << v.kind << ": " << v.observed;
                        std::filesystem::remove_all(scratch);
                      });
}

}  // namespace

}  // namespace steep_full_barrel_found_test_file
