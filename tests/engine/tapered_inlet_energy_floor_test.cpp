// Tapered inlets, swept in 0.1 % flow steps: the flow passes critical depth where it enters the
// barrel, so the inlet-control headwater over the inlet invert is at least the flow's least
// specific energy there, Ec = yc + Q^2 / (2g A(yc)^2) with 2g = 64.4, whatever the throat, face
// and crest fits give. Across the switch from a pool drowning the barrel to its inlet (its
// headwater that pool's energy plus the entrance loss) to a free jet from critical depth, the
// rating then falls by no more than the entrance loss of the critical section, Ke Vc^2/2g,
// where it used to fall to the throat's fit. Critical depth by hand:
//   rectangle  yc = (q^2 / g)^(1/3);
//   circle     Q^2 T = g A^3, A = r^2 (t - sin t) / 2, T = 2 sqrt(y (D - y)),
//              t = 2 acos((r - y) / r), solved by halving.
// The engine works in feet whatever the display units: the metric rows are metric barrels
// run with the metric flag set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace tapered_inlet_energy_floor_test_file {

namespace {

using runtest::Barrel;
using runtest::Box;
using runtest::Circle;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kG = 32.2;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

struct Critical {
  double depth;     // ft
  double area;      // ft^2
  double velocity;  // ft/s
  double energy;    // ft
};

Critical ByHand(const Barrel& b, double qb) {
  double y = 0.0, a = 0.0;
  if (b.shape == 2) {
    y = std::cbrt(qb * qb / (kG * b.span * b.span));
    a = b.span * y;
  } else {
    const double r = b.rise / 2.0;
    auto area = [r](double depth) {
      const double t = 2.0 * std::acos((r - depth) / r);
      return r * r * (t - std::sin(t)) / 2.0;
    };
    double lo = 0.0, hi = b.rise;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      const double top = 2.0 * std::sqrt(mid * (b.rise - mid));
      (std::sqrt(kG * std::pow(area(mid), 3) / top) < qb ? lo : hi) = mid;
    }
    y = 0.5 * (lo + hi);
    a = area(y);
  }
  const double v = qb / a;
  return {y, a, v, y + v * v / (2.0 * kG)};
}

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
  int inletType;               // 3 side-tapered face on a circle, 4 slope-tapered (circle or box)
  double tailwaterOverCrown;   // ft
  double firstFlow, lastFlow;  // cfs
};

const std::vector<Row>& Rows() {
  const double m = kFeetPerMetre;
  static const std::vector<Row> rows = {
      // The pool drowns the barrel to its inlet up to about 23 cfs, a free jet from 24 cfs on.
      {"US 2.92 ft pipe, slope-tapered inlet, pool to the inlet then a jet", false,
       Circle(2.92, 0.011, 0.02, 100.0), 4, 1.0, 20.0, 28.0},
      {"US 4 ft pipe, side-tapered face, free jet", false, Circle(4.0, 0.012, 0.02, 100.0), 3, -2.0,
       10.0, 100.0},
      {"US 6 x 4 ft box, slope-tapered inlet", false, Box(6.0, 4.0, 0.012, 0.02, 100.0), 4, -2.0,
       20.0, 120.0},
      {"SI 0.9 m pipe, slope-tapered inlet, pool to the inlet then a jet", true,
       Circle(0.9 * m, 0.011, 0.02, 30.0 * m), 4, 0.3 * m, 18.0, 27.0},
      {"SI 1.2 m pipe, side-tapered face, free jet", true, Circle(1.2 * m, 0.012, 0.02, 30.0 * m),
       3, -0.6 * m, 10.0, 100.0},
  };
  return rows;
}

using TaperedInletEnergyFloorTest = runtest::RatingSweepTest;

TEST_F(TaperedInletEnergyFloorTest, InletControlStandsAtLeastAtTheCriticalEnergy) {
  for (const Row& r : Rows()) {
    UnderEachOption(r.name, r.si, [&](int) {
      const Barrel& b = r.barrel;
      const std::vector<double> flows = runtest::FlowSweep(r.firstFlow, r.lastFlow);
      CrossingFixture x(b, flows, kChannelInvert + b.rise + r.tailwaterOverCrown);
      EQV7CulvertCalcs& c = x.culvert();
      c.m_inletType = r.inletType;
      c.m_faceWidth = 1.5 * b.span;
      c.m_sideTaper = 5.0;
      c.m_faceDepressionSlope = 2.0;
      c.m_miteredCrestLength = 1.5 * b.span;
      x.Prepare();
      x.RunFull();
      const double inletInvert = kChannelInvert + b.slope * b.length;
      double previous = -1e300;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const Critical k = ByHand(b, flows[f]);
        EXPECT_GE(x.out().m_TICH[f][0], k.energy - 0.002);
        // The headwater never falls by more than the critical section's entrance loss.
        const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
        const double entranceLoss = b.ke * k.velocity * k.velocity / (2.0 * kG);
        EXPECT_GE(hw, previous - entranceLoss - 0.01);
        previous = hw;
      }
    });
  }
}

}  // namespace

}  // namespace tapered_inlet_energy_floor_test_file
