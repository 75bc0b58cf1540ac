// Tapered-inlet culverts the harness found with two answers for one headwater, each a culvert
// whose critical depth reaches or nears the rise. Its inlet control stood on the least specific
// energy yc + Vc^2/2g, without the entrance loss, while the outlet control that takes over (the
// full barrel where its pressure reach meets the inlet, or the mild barrel's critical section)
// charges (1 + Ke) Vc^2/2g there: the rating stepped up by about Ke Vc^2/2g at one flow, and the
// balance could not place the culvert's flow on either side (seed 9302263's two 3.034 x 1.361 ft side-tapered boxes, S 0.10859, 244 ft:
// 10.715 ft over the inlet at 202.651 cfs under inlet control, by hand the full barrel
// 1.5559 + 1.2 x 9.354 + 0.10698 x 244.431 - 26.388 = 12.542 ft at the same flow; behind a free
// outlet a further 0.18 ft where the full barrel's friction per foot of barrel was weighed
// against the bed's fall per horizontal foot). Each culvert alone, under the tailwater of the
// row where it was found, swept in 0.1 % steps across its former step: the rating rises at
// every step, and no step is a cliff, more than twice the larger of the steps beside it and
// 0.01 ft (the steps were 0.2 to 2.7 ft among steps of 0.005 to 0.08 ft).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "found_crossings.h"

namespace tapered_sealed_inlet_found_test_file {

namespace {

using namespace invariants;

struct FoundSweep {
  const char* file;
  int culvert;
  double tailwater;            // ft, the row's where the step was found
  double firstFlow, lastFlow;  // cfs, across the former step
};

const FoundSweep kSweeps[] = {
    // A 3.83 ft pipe, slope-tapered: S2n at 10.69 ft over the inlet to FFc at 12.06 ft, 241.8 cfs.
    {"rsql-culvert-headwater-seed9103031.qv7", 1, 95.3338, 220.0, 265.0},
    // Four 6.71 ft pipes, slope-tapered, critical depth 5.7 ft: S2n to FFc, 0.46 ft at 1876.4 cfs,
    // and on to M2c, 0.14 ft at 1952.9 cfs.
    {"rsql-culvert-headwater-seed9101453.qv7", 1, 99.6241, 1750.0, 2050.0},
    // A 1.16 ft pipe, side-tapered: S2n to FFc, 0.22 ft at 8.896 cfs.
    {"rsql-culvert-headwater-seed9108292.qv7", 0, 100.5690, 8.0, 9.5},
    // The outlet drowned 0.2 ft: S2n to FFf, 1.94 ft at 202.9 cfs.
    {"rsql-culvert-headwater-seed9302263.qv7", 1, 75.2773, 195.0, 210.0},
    // The row of 74.9176 ft leaves the outlet free: S2n to FFc.
    {"rsql-culvert-headwater-seed9302263.qv7", 1, 74.9176, 195.0, 212.0},
    // A 2.56 ft pipe, slope-tapered: S2n to FFc, 2.66 ft at 150.1 cfs.
    {"rsql-culvert-headwater-seed9500232.qv7", 0, 100.0265, 135.0, 165.0},
};

TEST(TaperedSealedInletFoundTest, EachCulvertsRatingRisesWithoutACliffAcrossItsFormerStep) {
  int turn = 0;
  for (const FoundSweep& s : kSweeps) {
    std::vector<double> flows;
    for (double q = s.firstFlow; q <= s.lastFlow; q *= 1.001) flows.push_back(q);
    SCOPED_TRACE(std::string(s.file) + " at " + std::to_string(s.tailwater) + " ft");
    ForEachAloneRun(s.file, s.culvert, s.tailwater, flows, turn,
                    [&](const EQV7Output& o, int) { ExpectRisesWithoutACliff(o, flows, 0.01); });
    ++turn;
  }
  ResetProgramState();
}

TEST(TaperedSealedInletFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  const char* files[] = {
      "rsql-culvert-headwater-seed9103031.qv7", "rsql-culvert-headwater-seed9101453.qv7",
      "rsql-culvert-headwater-seed9108292.qv7", "rsql-culvert-headwater-seed9302263.qv7",
      "rsql-culvert-headwater-seed9500232.qv7"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    CheckOneAnswerFilesOfFoundFile(file, "tapered_sealed_inlet");
  }
}

}  // namespace

}  // namespace tapered_sealed_inlet_found_test_file
