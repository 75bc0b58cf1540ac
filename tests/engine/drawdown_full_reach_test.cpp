// Mild boxes behind a free outlet at flows above the free surface's largest uniform discharge,
// so that the drawdown from critical depth at the outlet reaches the crown and the rest of the
// barrel runs full, under an inlet that runs free (inlet control below the crown). As critical
// depth nears the crown the free reach shrinks to nothing and the full barrel takes over once
// critical depth is D. The drawdown's full reach used to lose friction over its level length,
// short of the full barrel's slope length, so the rating stepped up where the full barrel took
// over by 29 n^2 L (sqrt(1 + S^2) - 1) / R^(4/3) V^2/2g (0.052 ft on the U.S. box at
// 10.39 cfs). By hand, with the grade line G at the crown,
//   HW = G + (29 n^2 Ls / R^(4/3) + Ke + 1) V^2/2g - S L,   2g = 64.4,
// Ls the slope length, S L the fall of the inverts. The free reach lowers it by (Sf_full - S)
// times its length, and over that reach the specific energy rises from 1.5 yc to D + V^2/2g by
// friction's surplus over the bed, at least Sf_free(D) - S per foot. The full-flow option takes
// the full barrel with its grade line (dc + D)/2 at every flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace drawdown_full_reach_test_file {

namespace {

using runtest::Barrel;
using runtest::Box;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kTailwaterHead = 0.3;   // ft over the outlet invert, below critical depth
constexpr double kInletHeadRatio = 0.5;  // HW/D of inlet control: the inlet runs free
constexpr double kTwoG = 64.4;

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
};

const std::vector<Row>& Rows() {
  const double m = kFeetPerMetre;
  static const std::vector<Row> rows = {
      // Free-surface uniform flow up to 9.46 cfs, critical depth at the crown from 10.43 cfs.
      {"US 1 x 1.5 ft box, n 0.030, S 0.06, 300 ft", false, Box(1.0, 1.5, 0.030, 0.06, 300.0)},
      {"SI 0.3 x 0.45 m box, n 0.030, S 0.06, 90 m", true,
       Box(0.3 * m, 0.45 * m, 0.030, 0.06, 90.0 * m)},
  };
  return rows;
}

// A box's free-surface uniform flow at depth y (Manning, k = 1.486).
double UniformFlow(const Barrel& b, double y) {
  const double area = b.span * y;
  return 1.486 / b.n * area * std::pow(area / (b.span + 2.0 * y), 2.0 / 3.0) * std::sqrt(b.slope);
}

// The friction slope of the free surface at depth y, V^2 n^2 / (2.208 R^(4/3)).
double FreeFrictionSlope(const Barrel& b, double q, double y) {
  const double area = b.span * y;
  const double v = q / area;
  return v * v * b.n * b.n / (1.486 * 1.486 * std::pow(area / (b.span + 2.0 * y), 4.0 / 3.0));
}

using DrawdownFullReachTest = runtest::RatingSweepTest;

TEST_F(DrawdownFullReachTest, ADrawdownFullToTheInletMeetsTheFullBarrelWhereItsFreeReachEnds) {
  for (const Row& r : Rows()) {
    const Barrel& b = r.barrel;
    const double d = b.rise;
    // Flows that put critical depth 0.03, 0.01 and 0.003 ft below the crown, then at it.
    const double atCrown = b.span * std::sqrt(32.2 * d * d * d);
    std::vector<double> flows;
    for (double below : {0.03, 0.01, 0.003})
      flows.push_back(b.span * std::sqrt(32.2 * std::pow(d - below, 3.0)));
    for (double above : {1.0005, 1.005}) flows.push_back(atCrown * above);
    // Every flow lies above the free surface's largest uniform discharge: no normal depth.
    ASSERT_GT(flows.front(), UniformFlow(b, d)) << r.name;

    UnderEachOption(r.name, r.si, [&](int option) {
      CrossingFixture x(b, flows, kChannelInvert + kTailwaterHead, kInletHeadRatio);
      x.Prepare();
      x.RunFull();
      const double inletInvert = kChannelInvert + b.slope * b.length;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        const double q = flows[f];
        SCOPED_TRACE(q);
        const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
        const std::string type = x.out().m_flowTypeTextTable[f][0];
        const runtest::FullBarrelByHand full = runtest::FullBarrelLoss(b, q);
        ASSERT_GT(full.frictionSlope, b.slope);
        const double yc = std::min(d, runtest::BoxCritical(q, b.span));
        const double atCrownHw = d + full.loss - b.slope * b.length;
        if (option == 1 || yc >= d) {
          EXPECT_EQ(type.substr(0, 2), "FF");
          EXPECT_NEAR(hw, (yc + d) / 2.0 + full.loss - b.slope * b.length, 0.002);
          continue;
        }
        EXPECT_EQ(type.substr(0, 2), "M2");
        const double vd = q / (b.span * d);
        const double energyRise = d + vd * vd / kTwoG - 1.5 * yc;
        const double freeReachFall =
            energyRise * (full.frictionSlope - b.slope) / (FreeFrictionSlope(b, q, d) - b.slope);
        EXPECT_LE(hw, atCrownHw + 0.002);
        EXPECT_GE(hw, atCrownHw - freeReachFall - 0.002);
      }
    });
  }
}

// Where the normal depth stands above the crown only (no uniform free surface), the drawdown
// rises to the roof and seals there. A 0.05 ft step of the march that landed on the roof ended on
// the sealed section (the roof in the perimeter) and one half a step short closed as if it had
// reached it, so the rating stepped wherever critical depth moved the landing across the roof:
// 0.046 ft at 253.795 cfs on the 8 x 4 ft box of a stored crossing. Swept in 0.1 % steps behind a
// free outlet (M2c) and a tailwater between critical depth and the crown (M2t), the rating rises
// row on row and no rise stands more than twice over its neighbours' (a steep rise as the full
// reach grows passes; a step does not).
TEST_F(DrawdownFullReachTest, ADrawdownSealingUnderAFlatRoofRisesWithoutAStep) {
  const double m = kFeetPerMetre;
  const std::vector<Row> boxes = {
      {"US 8 x 4 ft box, n 0.035, S 0.01, 500 ft", false, Box(8.0, 4.0, 0.035, 0.01, 500.0)},
      {"SI 2.4 x 1.2 m box, n 0.035, S 0.01, 150 m", true,
       Box(2.4 * m, 1.2 * m, 0.035, 0.01, 150.0 * m)},
  };
  for (const Row& r : boxes) {
    const std::vector<double> flows = runtest::FlowSweep(236.0, 262.0);
    // Both heads lie below the crown and above no normal depth: 0.3 ft is under critical depth
    // (3.0-3.3 ft over the sweep), 3.45 ft over it.
    for (double head : {0.3, 3.45}) {
      UnderEachOption(
          std::string(r.name) + (head < 1.0 ? ", free outlet" : ", tailwater over critical depth"),
          r.si, [&](int) {
            CrossingFixture x(r.barrel, flows, kChannelInvert + head, kInletHeadRatio);
            x.Prepare();
            x.RunFull();
            std::vector<double> rise;
            for (std::size_t f = 1; f < flows.size(); ++f)
              rise.push_back(x.out().m_culvertHeadwaterElev[f][0] -
                             x.out().m_culvertHeadwaterElev[f - 1][0]);
            for (std::size_t k = 0; k < rise.size(); ++k) {
              SCOPED_TRACE(flows[k + 1]);
              EXPECT_GT(rise[k], 0.0) << "the rating falls";
              const double beside =
                  std::max(k > 0 ? rise[k - 1] : 0.0, k + 1 < rise.size() ? rise[k + 1] : 0.0);
              EXPECT_LE(rise[k], 2.0 * beside + 0.002) << "the rating steps";
            }
          });
    }
  }
}

}  // namespace

}  // namespace drawdown_full_reach_test_file
