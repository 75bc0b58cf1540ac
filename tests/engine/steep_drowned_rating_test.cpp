// Steep barrels behind a drowned outlet, swept in 0.1 % flow steps across the flows where
// a full barrel used to be read as a free jet (its critical depth capped at the rise, or a
// jump that seals the barrel), which left the inlet's control in a window under the full
// barrel's headwater. Wherever the barrel is full to its inlet by hand, the pressure line
// from the outlet climbing at least as fast as the crown (Sf_full >= S) or reaching past
// the inlet ((g - D) / (S - Sf_full) > L), the headwater is at least the full-barrel one:
//   HWo = g + (29 n^2 L / R^(4/3) + Ke) V^2/2g + V^2/2g - S L,   2g = 64.4,
// g the tailwater head over the outlet invert, L the barrel's slope length. The rating
// rises with the flow across each sweep. The engine works in feet whatever the display
// units: the metric rows are metric barrels run with the metric flag set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace steep_drowned_rating_test_file {

namespace {

using runtest::Barrel;
using runtest::Box;
using runtest::Circle;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kFeetPerMetre = 1.0 / 0.3048;

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
  double tailwaterOverCrown;   // ft
  double inletHeadRatio;       // HW/D of inlet control
  double firstFlow, lastFlow;  // cfs, the sweep across the former window
};

const std::vector<Row>& Rows() {
  const double m = kFeetPerMetre;
  static const std::vector<Row> rows = {
      // Former window 41.0 to 42.5 cfs: critical depth at the rise, a jump into the pressure reach.
      {"US three 1.13 ft pipes, S 0.065, outlet drowned 2.9 ft", false,
       Circle(1.13, 0.012, 0.065, 100.0, 3), 2.9, 6.0, 39.5, 44.5},
      // Former window 20 to 27 cfs: the jet's sequent depth fills the barrel.
      {"US two 1.75 x 1.25 ft boxes, n 0.024, S 0.088, 291 ft, outlet drowned 20 ft", false,
       Box(1.75, 1.25, 0.024, 0.088, 291.0, 2), 20.0, 1.8, 19.0, 28.5},
      // Former window 42.7 to 44.1 cfs.
      {"SI three 0.35 m pipes, S 0.065, 30 m, outlet drowned 0.9 m", true,
       Circle(0.35 * m, 0.012, 0.065, 30.0 * m, 3), 0.9 * m, 6.0, 41.5, 45.5},
      // Former window 22.25 to 30.75 cfs.
      {"SI two 0.55 x 0.4 m boxes, n 0.024, S 0.088, 90 m, outlet drowned 6 m", true,
       Box(0.55 * m, 0.4 * m, 0.024, 0.088, 90.0 * m, 2), 6.0 * m, 1.8, 21.5, 31.5},
  };
  return rows;
}

struct FullBarrel {
  double frictionSlope;  // ft/ft
  double headwater;      // ft over the inlet invert
};

FullBarrel ByHand(const Barrel& b, double flow, double g) {
  const runtest::FullBarrelByHand full = runtest::FullBarrelLoss(b, flow);
  const double length = b.length * std::sqrt(1.0 + b.slope * b.slope);
  return {full.frictionSlope, g + full.loss - b.slope * length};
}

using SteepDrownedRatingTest = runtest::RatingSweepTest;

TEST_F(SteepDrownedRatingTest, AFullBarrelHoldsItsFullFlowHeadwaterAndTheRatingRises) {
  for (const Row& r : Rows()) {
    UnderEachOption(r.name, r.si, [&](int) {
      const Barrel& b = r.barrel;
      const std::vector<double> flows = runtest::FlowSweep(r.firstFlow, r.lastFlow);
      const double g = b.rise + r.tailwaterOverCrown;
      CrossingFixture x(b, flows, kChannelInvert + g, r.inletHeadRatio);
      x.Prepare();
      x.RunFull();
      const double inletInvert = kChannelInvert + b.slope * b.length;
      int fullByHand = 0;
      double previous = -1e300;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
        EXPECT_GE(hw, previous - 1e-6) << "the rating falls";
        previous = hw;
        const FullBarrel full = ByHand(b, flows[f], g);
        const double reach = full.frictionSlope >= b.slope
                                 ? 1e300
                                 : r.tailwaterOverCrown / (b.slope - full.frictionSlope);
        if (reach < 1.01 * b.length) continue;
        ++fullByHand;
        EXPECT_NEAR(x.out().m_TOCH[f][0], full.headwater, 0.005);
        EXPECT_GE(hw, full.headwater - 0.005);
        EXPECT_EQ(x.out().m_flowTypeTextTable[f][0], "FFf");
      }
      // Each sweep spans flows the hand check takes as full.
      EXPECT_GT(fullByHand, 50);
    });
  }
}

}  // namespace

}  // namespace steep_drowned_rating_test_file
