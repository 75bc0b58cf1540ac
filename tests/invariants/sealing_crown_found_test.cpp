// Seed 9801767, culvert 1: a 10 x 3 ft flat-roofed box with 0.75 ft corner arcs (outline
// points, n 0.034, S 0.020394, 153.86 ft between the embankment toes, Ke 0.7) behind a free
// outlet, under the USU exit loss. Its open section carries most, 272.77 cfs by the normal
// depth's Manning (1.489, R^0.66667) at the barrel's slope, at 2.9957 ft where the corners meet
// the roof; the sealed barrel carries 206 cfs. Above that flow the drawdown from critical depth
// at the outlet lingers just under the roof, over a reach that grows without bound as the flow
// falls to the peak, before it seals. The run cut that reach short: a step ending within half
// a step of the crown closed there, one chord spanned the step across the peak, the march read
// the friction 0.4 % under the normal depth's (its peak 272.22 cfs), and the outline carried a
// spike of conveyance a hair under its crown points (the normal depth's peak at 273.01 cfs).
// Under its row's tailwater the rating stepped 0.69 ft at 273.01 cfs (inlet control 107.375 ft
// to the sealed drawdown's 108.065 ft, a full reach of 112 ft), and the row's culvert stood
// 0.183 ft over the crossing's headwater.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "found_crossings.h"

namespace sealing_crown_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed9801767.qv7";
constexpr double kRowTailwater = 96.469812;  // ft, the 5-year row's, below the outlet invert

// The hand flow, 0.19 % above the open section's peak, and its headwater by hand (ft).
// Profiles: the drawdown marched from critical depth, 2.8112 ft, to the roof in graded steps of
// the open outline (E = y + V^2/64.348, Sf = (Q n / (1.489 A R^0.66667))^2) takes 52.31 ft of
// the 153.83 ft barrel; the sealed rest, 101.52 ft (V 9.1946 ft/s, R 1.17329 ft), loses
// (29 n^2 x 101.52 sqrt(1 + S^2) / R^(4/3) + 0.7) V^2/64.4 + V^2/64.4 = 5.8427 ft, so that
// 101.1479 + 0.020394 x 52.31 + 3 + 5.8427 - 3.1371 = 107.920 ft (inlet control 6.24 ft).
// Full flow: the whole 153.86 ft barrel, 7.7034 ft, over the free outlet's (yc + D)/2 = 2.9056
// ft: 101.1479 + 7.7034 + 2.9056 - 3.1371 = 108.620 ft.
constexpr double kHandFlow = 273.3;        // cfs
constexpr double kHandProfiles = 107.920;  // ft
constexpr double kHandFullFlow = 108.620;  // ft

TEST(SealingCrownFoundTest, RatingRisesThroughTheSealingOfTheRoofToTheHandHeadwater) {
  const double ratio = qv7test::kSanitizerPass ? 1.005 : 1.001;
  std::vector<double> flows;
  for (double q = 269.0; q <= 277.0; q *= ratio) flows.push_back(q);
  flows.push_back(kHandFlow);
  const std::size_t n = flows.size() - 1;
  ForEachAloneRun(kFile, 1, kRowTailwater, flows, 0, [&](const EQV7Output& o, int option) {
    for (std::size_t f = 1; f < n; ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_GT(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0])
          << "the rating falls";
    }
    EXPECT_EQ(o.m_flowTypeTextTable[n][0], option == 1 ? "FFc" : "M2c");
    EXPECT_NEAR(o.m_culvertHeadwaterElev[n][0], option == 1 ? kHandFullFlow : kHandProfiles, 0.02)
        << "the headwater by hand";
  });
}

TEST(SealingCrownFoundTest, FlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kFile, "sealing_crown");
}

// Seed 24006210, culvert 2: the same 10 x 3 ft roof on a mild bed (S 0.00954, 276.65 ft, n 0.034)
// behind a free outlet, past the flow whose open section carries most (186.6 cfs), so that the
// drawdown from critical depth rises to the roof and seals. Where a 0.05 ft step of the march
// landed on the roof, the step's end took the sealed section (its roof in the perimeter, R 1.17
// ft against the open section's 1.70 ft) and the roof stood some 22 ft nearer the outlet than
// where a step half a step short of it closed: the rating stepped 0.36 ft at 188.0-188.4 cfs and
// 0.18 ft at 191.51 cfs, and the crossing's row stood 0.043 ft off the culvert's own.
constexpr const char* kMildFile = "rsql-culvert-headwater-seed24006210.qv7";
constexpr double kMildRowTailwater = 100.7177;  // ft, below the outlet's critical depth

TEST(SealingCrownFoundTest, MildRoofSealsWithoutACliffWhereTheMarchLandsOnIt) {
  // 0.1 % steps in both passes: coarser ones sample the sealing's own steepening rise too
  // sparsely for the neighbours to bound a step.
  std::vector<double> flows;
  for (double q = 187.9; q <= 196.0; q *= 1.001) flows.push_back(q);
  ForEachAloneRun(kMildFile, 2, kMildRowTailwater, flows, 0,
                  [&](const EQV7Output& o, int) { ExpectRisesWithoutACliff(o, flows, 0.002); });
}

TEST(SealingCrownFoundTest, MildRoofFlowRecordsGiveTheCrossingHeadwater) {
  CheckOneAnswerFilesOfFoundFile(kMildFile, "sealing_crown_mild");
}

}  // namespace

}  // namespace sealing_crown_found_test_file
