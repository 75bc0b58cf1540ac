// Outlet-control headwater of gradually varied profiles against the test's own
// integration of the energy equation: from the outlet depth the depth is stepped by
// 0.001 ft towards the inlet, each step's length (E1 - E2) / (S0 - mean Sf), until
// the barrel length is reached; HWo = E + Ke V^2 / 64.348 at the inlet.

#include <gtest/gtest.h>

#include <cmath>

#include "culvert_run_fixture.h"

namespace profile_integration_test_file {

namespace {

using runtest::Barrel;
using runtest::BoxCritical;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kTwoG = 64.348;

struct BoxState {
  double energy, frictionSlope, velocity;
};

BoxState BoxAt(double q, double span, double n, double y) {
  const double a = span * y;
  const double v = q / a;
  const double r = a / (span + 2.0 * y);
  const double root = n * v / (1.486 * std::pow(r, 2.0 / 3.0));
  return {y + v * v / kTwoG, root * root, v};
}

// Depth at the inlet of a box barrel, marching upstream from the outlet depth.
double InletDepth(double q, const Barrel& b, double outletDepth, double step) {
  double y = outletDepth;
  double x = 0.0;
  BoxState s1 = BoxAt(q, b.span, b.n, y);
  for (int i = 0; i < 100000; ++i) {
    const double y2 = y + step;
    const BoxState s2 = BoxAt(q, b.span, b.n, y2);
    const double dx =
        (s1.energy - s2.energy) / (b.slope - 0.5 * (s1.frictionSlope + s2.frictionSlope));
    // Critical depth by g = 32.2 lies a little below the minimum of the energy
    // by 2g = 64.348: the first steps there have no length.
    if (!(dx > 0.0)) {
      if (std::fabs(y2 - outletDepth) > 0.01) return y;  // the limit depth is reached
      y = y2;
      s1 = s2;
      continue;
    }
    if (x + dx >= b.length) return y + step * (b.length - x) / dx;
    x += dx;
    y = y2;
    s1 = s2;
  }
  return y;
}

double HeadwaterFromInlet(double q, const Barrel& b, double y) {
  const BoxState s = BoxAt(q, b.span, b.n, y);
  return s.energy + b.ke * s.velocity * s.velocity / kTwoG;
}

class ProfileIntegrationTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;
};

TEST_F(ProfileIntegrationTest, BoxAndHorizontalProfiles) {
  struct Row {
    const char* name;
    double slope;
    double flow;
    double tailwaterHead;  // below yc: the profile starts at critical depth
    const char* text;
    double step;  // depth step of the test's march (sign: towards the inlet)
  } rows[] = {
      {"M1t, depths falling upstream", 0.001, 80.0, 3.2, "M1t", -0.001},
      {"M2c, depths rising upstream", 0.001, 100.0, 0.5, "M2c", 0.001},
      {"H2c, horizontal barrel", 0.0, 100.0, 0.5, "H2c", 0.001},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    box.slope = r.slope;
    CrossingFixture x(box, {r.flow}, kChannelInvert + r.tailwaterHead);
    x.Prepare();
    x.RunFull();
    const double yc = BoxCritical(r.flow, box.span);
    const double start = r.tailwaterHead < yc ? yc : r.tailwaterHead;
    const double inlet = InletDepth(r.flow, box, start, r.step);
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], r.text);
    EXPECT_NEAR(x.out().m_TOCH[0][0], HeadwaterFromInlet(r.flow, box, inlet), 0.01);
  }
}

}  // namespace

}  // namespace profile_integration_test_file
