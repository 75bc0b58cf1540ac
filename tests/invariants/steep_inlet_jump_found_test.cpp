// Seed 16000818, culvert 4 of the file (index 3): a 16 x 5 ft corrugated metal box whose roof
// corners round off from 3.75 ft (outline points, n 0.034), 266.24 ft along a slope of 0.021428,
// thin-wall projecting inlet (Ke 0.9), under a still tailwater at 96.975 ft, 6.232 ft over the
// outlet invert and 1.232 ft over its crown. The jet leaves the inlet at critical depth,
// 3.82 ft, and falls toward normal depth, 3.61 ft; the tailwater's S1 profile falls from the
// drowned outlet toward critical depth at the inlet. Near 678 cfs the two meet within a few feet
// of the inlet, where both run close to critical depth and nearly parallel: the match of each
// subcritical depth to the station of its sequent depth missed the crossing at 678.12-678.19
// cfs, and at 678.84 cfs, where the tailwater's profile reaches the inlet above every sequent
// depth, or at 678.776 cfs, where it stops 0.13 ft short of the inlet within a step of critical
// depth (3.85 ft, its sequent 3.8499 ft), the run kept the jet instead. Those flows left the barrel at normal depth, 3.604 ft and
// 11.76 ft/s, under a tailwater over the crown, between flows whose outlet runs full at 8.57 ft/s.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "found_crossings.h"

namespace steep_inlet_jump_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed16000818.qv7";
constexpr int kCulvert = 3;
constexpr double kTailwater = 96.975;  // ft
constexpr double kRise = 5.0;          // ft
// The full section by trapezoids over the roof outline: 16 x 3.75 below the corners, the roof
// points above them, 79.236 ft^2; the outlet velocity of a full outlet is Q / A.
constexpr double kFullArea = 79.236;  // ft^2

TEST(SteepInletJumpFoundTest, DrownedOutletRunsFullWhereverTheJumpStandsNearTheInlet) {
  // The band in 0.01 cfs steps, and where the surface reaches the inlet in 0.001 cfs steps.
  const double step = qv7test::kSanitizerPass ? 0.05 : 0.01;  // cfs
  std::vector<double> flows;
  for (int i = 0; 678.0 + i * step <= 679.0 + 1e-9; ++i) flows.push_back(678.0 + i * step);
  for (int i = 0; 678.7 + i * step / 10 <= 678.9 + 1e-9; ++i)
    flows.push_back(678.7 + i * step / 10);
  ForEachAloneRun(kFile, kCulvert, kTailwater, flows, 0, [&](const EQV7Output& o, int) {
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_NE(o.m_flowTypeTextTable[f][0], "S2n") << "the jet reaches the drowned outlet";
      EXPECT_NEAR(o.m_TDOUT[f][0], kRise, 0.001) << "the outlet depth";
      EXPECT_NEAR(o.m_TVEL[f][0], flows[f] / kFullArea, 0.001) << "the full outlet's velocity";
    }
  });
}

}  // namespace

}  // namespace steep_inlet_jump_found_test_file
