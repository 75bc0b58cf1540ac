// Steep barrels behind a drowned outlet, swept in 0.1 % flow steps across the flows where
// a full barrel used to be read as a free jet (its critical depth capped at the rise, or a
// jump that seals the barrel), which left the inlet's control in a window under the full
// barrel's headwater. Wherever the barrel is full to its inlet by hand, the pressure line
// from the outlet climbing at least as fast as the crown (Sf_full >= S) or reaching past
// the inlet ((g - D) / (S - Sf_full) > L), the headwater is at least the full-barrel one:
//   HWo = g + (29 n^2 L / R^(4/3) + Ke) V^2/2g + V^2/2g - F,   2g = 64.4,
// g the tailwater head over the outlet invert, L the barrel's slope length, F the inverts'
// fall (S times the horizontal length: S L would overstate it by sqrt(1 + S^2)). The rating
// rises with the flow across each sweep. The engine works in feet whatever the display
// units: the metric rows are metric barrels run with the metric flag set, their flows in cfs.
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

constexpr double kTwoG = 64.4;  // ft/s^2, as the full-barrel loss takes it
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
  return {full.frictionSlope, g + full.loss - b.slope * b.length};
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

// Ellipses whose pool reaches past the inlet while the full barrel's friction stays under the
// bed: the run finds the barrel full, but its march from the inlet, made for the jump, ended at
// critical depth there, and the barrel was read as a jet at the inlet's control (a structural
// plate ellipse of 19.33 x 12.75 ft on 0.085, drowned 6.5 ft: S1f 115.43 ft at 2816.8 cfs to
// S2n 113.55 ft at 2819.7 cfs). The outlines are the 11 x 8 ft ellipse's arcs scaled to the
// rise; A and R those of the outline at its rise. Across each sweep the profile's S1f hands
// over to the full barrel, and the rating falls nowhere by more than the seam between the
// two (the free-surface march reads the velocity head at the crown on 2g = 64.348, the
// full-barrel loss on 64.4 and the full area: 0.03 ft).
TEST_F(SteepDrownedRatingTest, AnEllipseThePoolFillsToItsInletIsNoJet) {
  constexpr double kSeam = 0.03;  // ft
  const double m = kFeetPerMetre;
  struct EllipseRow {
    const char* name;
    bool si;
    double span, rise, slope, length, over;  // ft
  } rows[] = {
      {"US 17.6 x 12.8 ft ellipse, S 0.0848, 97.2 ft, drowned 6.5 ft", false, 17.6, 12.8, 0.0848,
       97.2, 6.5},
      {"SI 5.36 x 3.9 m ellipse, S 0.0848, 29.6 m, drowned 1.9 m", true, 5.36 * m, 3.9 * m, 0.0848,
       29.6 * m, 1.9 * m},
  };
  for (const EllipseRow& r : rows) {
    UnderEachOption(r.name, r.si, [&](int option) {
      Barrel b;
      b.shape = 3;
      b.span = r.span;
      b.rise = r.rise;
      b.n = 0.034;
      b.slope = r.slope;
      b.length = r.length;
      b.ke = 0.2;
      const std::vector<double> flows = runtest::FlowSweep(2300.0, 2900.0);
      const double g = b.rise + r.over;
      CrossingFixture x(b, flows, kChannelInvert + g, 1.2);
      EQV7CulvertCalcs& c = x.culvert();
      const double k = b.rise / 8.0;
      c.m_bottomRadius = c.m_topRadius = 6.833 * k;
      c.m_cornerRadius = 3.166 * k;
      c.m_cornerCentreHeight = 4.0 * k;
      x.Prepare();
      x.RunFull();
      c.ComputeGeometryAtDepth(b.rise);
      const double area = c.m_area, radius = c.m_hydraulicRadius;
      const double inletInvert = kChannelInvert + b.slope * b.length;
      const double length = b.length * std::sqrt(1.0 + b.slope * b.slope);
      int full = 0;
      double previous = -1e300;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
        EXPECT_GE(hw, previous - kSeam) << "the rating falls";
        previous = hw;
        const double v = flows[f] / area;
        const double perFoot = 29.0 * b.n * b.n / std::pow(radius, 4.0 / 3.0);
        const double sf = perFoot * v * v / kTwoG;
        if (sf < b.slope && r.over / (b.slope - sf) < 1.01 * length) continue;
        ++full;
        const double fullHw =
            g + (perFoot * length + b.ke + 1.0) * v * v / kTwoG - b.slope * b.length;
        EXPECT_NEAR(x.out().m_TOCH[f][0], fullHw, 0.01);
        EXPECT_GE(hw, fullHw - 0.01);
        if (option == 2) {
          EXPECT_EQ(x.out().m_flowTypeTextTable[f][0], "FFf");
        }
      }
      // Each sweep spans flows the hand check takes as full.
      EXPECT_GT(full, 50);
    });
  }
}

}  // namespace

}  // namespace steep_drowned_rating_test_file
