// Adverse barrels at small flows: water has to rise over the barrel's high end to flow at
// all, so the outlet-control headwater (above the inlet invert) is at least the outlet's
// rise over the inlet plus the critical depth at the outlet, whatever the flow, and it
// does not fall as a tiny flow grows into a small one. Critical depth by hand:
//   rectangle  yc = (q^2 / (g b^2))^(1/3);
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

namespace adverse_small_flow_test_file {

namespace {

using runtest::Barrel;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kG = 32.2;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

double RectangleCritical(double q, double span) { return std::cbrt(q * q / (kG * span * span)); }

double CircleCritical(double q, double d) {
  const double r = d / 2.0;
  double lo = 0.0, hi = d;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    const double t = 2.0 * std::acos((r - y) / r);
    const double a = r * r * (t - std::sin(t)) / 2.0;
    const double top = 2.0 * std::sqrt(y * (d - y));
    (std::sqrt(kG * a * a * a / top) < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

struct Case {
  const char* name;
  bool si;
  Barrel barrel;
  double tailwaterDepth;  // above the outlet invert; below zero the outlet falls free
};

Barrel Box(double span, double rise, double slope, double length) {
  Barrel b;
  b.shape = 2;
  b.span = span;
  b.rise = rise;
  b.slope = slope;
  b.length = length;
  return b;
}

Barrel Circle(double d, double slope, double length) {
  Barrel b = Box(d, d, slope, length);
  b.shape = 1;
  return b;
}

std::vector<Case> Cases() {
  const double m = kFeetPerMetre;
  std::vector<Case> cases;
  for (double tailwater : {-1.0, 0.05}) {
    const bool free = tailwater < 0.0;
    cases.push_back({free ? "US circle 3 ft, free outlet" : "US circle 3 ft, low tailwater", false,
                     Circle(3.0, -0.0178, 100.0), tailwater});
    cases.push_back({free ? "US box 6 x 4 ft, free outlet" : "US box 6 x 4 ft, low tailwater",
                     false, Box(6.0, 4.0, -0.0178, 100.0), tailwater});
    cases.push_back({free ? "SI circle 1.2 m, free outlet" : "SI circle 1.2 m, low tailwater", true,
                     Circle(1.2 * m, -0.02, 30.0 * m), tailwater});
    cases.push_back({free ? "SI box 1.8 x 1.2 m, free outlet" : "SI box 1.8 x 1.2 m, low tailwater",
                     true, Box(1.8 * m, 1.2 * m, -0.02, 30.0 * m), tailwater});
  }
  return cases;
}

class AdverseSmallFlowTest : public testing::Test {
 protected:
  void TearDown() override { SetUnitSystemFlag(0); }
  runtest::OptionsGuard options_;
};

TEST_F(AdverseSmallFlowTest, OutletControlHeadwaterStandsOverTheHighEnd) {
  // From below the flow the run takes as a dry barrel (0.0005 cfs) to a moderate one.
  const std::vector<double> flows = {0.0003, 0.0008, 0.002, 0.005, 0.01, 0.03,
                                     0.0616, 0.1,    0.3,   1.0,   3.0,  10.0};
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.name);
    SetUnitSystemFlag(k.si ? 1 : 0);
    const Barrel& b = k.barrel;
    const double rise = -b.slope * b.length;  // outlet invert over the inlet invert
    CrossingFixture x(b, flows, kChannelInvert + k.tailwaterDepth);
    x.Prepare();
    x.RunFull();
    double smallest = 1e300;  // the least headwater at this flow or above
    for (std::size_t f = flows.size(); f-- > 0;) {
      SCOPED_TRACE(flows[f]);
      const double q = flows[f];
      const double yc = b.shape == 1 ? CircleCritical(q, b.rise) : RectangleCritical(q, b.span);
      const double hwo = x.out().m_TOCH[f][0];
      EXPECT_GE(hwo, rise + std::max(yc, k.tailwaterDepth));
      // The flows the run takes as a dry barrel stand no higher than any larger flow.
      if (q <= 0.0005) {
        EXPECT_LE(hwo, smallest);
      }
      smallest = std::min(smallest, hwo);
      // A free outlet passes critical depth; its search stops on a step below 0.0001 ft or
      // halves down to the depth itself.
      if (k.tailwaterDepth < 0.0 && q > 0.0005) {
        EXPECT_NEAR(x.out().m_TDOUT[f][0], yc, 1e-4);
      }
    }
  }
}

}  // namespace

}  // namespace adverse_small_flow_test_file
