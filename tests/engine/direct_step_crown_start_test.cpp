// Downstream marches that start at the crown (critical depth capped at the rise) of a steep
// barrel carrying more than it does full but less than its open section's largest conveyance:
// the section then has a second normal depth just under the crown (or, for a box, none below
// it, the full barrel's top adding its friction), and the full barrel's friction exceeds the
// bed. The surface leaves the crown and draws down towards the lower normal depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/barrel/culvert_calcs.h"
#include "engine/profile/direct_step.h"
#include "tests/engine/direct_step_fixtures.h"

namespace direct_step_crown_start_test_file {

using DirectStep::EDirectStep;
using namespace dstest;

namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kN = 0.012;

double ManningFlow(const SectionFn& s, double y, double slope) {
  const Section sec = s(y);
  return 1.486 / kN * sec.area * std::pow(sec.radius, 2.0 / 3.0) * std::sqrt(slope);
}

// Lower normal depth: the first depth from the bed whose Manning flow reaches q.
double LowerNormalDepth(const SectionFn& s, double q, double slope, double rise) {
  const int steps = 20000;
  double lo = 0;
  double hi = rise;
  for (int i = 1; i < steps; ++i) {
    const double y = rise * i / steps;
    if (ManningFlow(s, y, slope) >= q) {
      hi = y;
      break;
    }
    lo = y;
  }
  for (int i = 0; i < 60; ++i) {
    const double m = 0.5 * (lo + hi);
    (ManningFlow(s, m, slope) < q ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

// Largest flow of the open section (just under the crown for a box).
double PeakOpenFlow(const SectionFn& s, double slope, double rise) {
  double peak = 0;
  for (int i = 1; i < 20000; ++i) peak = std::max(peak, ManningFlow(s, rise * i / 20000, slope));
  return peak;
}

// Highest depth up to which every depth above the lower normal depth is supercritical
// (Q^2 T / g A^3 > 1, g = 32.2) with friction below the bed: where the surface leaves the
// crown.
double HandSeparationDepth(const SectionFn& s, double q, double slope, double rise, double yn) {
  const int steps = 100000;
  double y = yn;
  for (int i = 1; i < steps; ++i) {
    const double next = yn + (rise - yn) * i / steps;
    const Section sec = s(next);
    const bool supercritical = q * q * sec.width > 32.2 * std::pow(sec.area, 3);
    if (!(supercritical && FrictionSlope(s, q, kN, next) < slope)) break;
    y = next;
  }
  return y;
}

struct Barrel {
  const char* name;
  int shapeCode;
  double span, rise;  // ft
  SectionFn section;
  double slope;   // ft/ft
  double length;  // ft
};

}  // namespace

TEST(DirectStepCrownStart, MarchFromTheCrownDrawsDownOnTheLowerRootSideAtEveryFlowOfTheBand) {
  const double m = kFeetPerMetre;
  const Barrel barrels[] = {
      {"U.S. circular 4 ft", 1, 4, 4, CircleSection(4), 0.03, 60},
      {"SI circular 1.2 m", 1, 1.2 * m, 1.2 * m, CircleSection(1.2 * m), 0.02, 18 * m},
      {"U.S. box 6 x 4 ft", 2, 6, 4, BoxSection(6, 4), 0.03, 60},
      {"SI box 1.8 x 1.2 m", 2, 1.8 * m, 1.2 * m, BoxSection(1.8 * m, 1.2 * m), 0.02, 18 * m},
      {"U.S. box 5 x 5 ft, 250 ft long", 2, 5, 5, BoxSection(5, 5), 0.028, 250},
  };
  for (const Barrel& b : barrels) {
    SCOPED_TRACE(b.name);
    const double fullFlow = ManningFlow(b.section, b.rise, b.slope);
    const double peakFlow = PeakOpenFlow(b.section, b.slope, b.rise);
    ASSERT_GT(peakFlow, 1.02 * fullFlow);
    const int flows = 13;
    for (int i = 0; i < flows; ++i) {
      const double q = fullFlow + (peakFlow - fullFlow) * (0.02 + 0.88 * i / (flows - 1));
      SCOPED_TRACE(q);
      ASSERT_GT(FrictionSlope(b.section, q, kN, b.rise), b.slope);
      const double yn = LowerNormalDepth(b.section, q, b.slope, b.rise);
      const double start = HandSeparationDepth(b.section, q, b.slope, b.rise, yn);
      const double expected =
          ReferenceDownstreamOutletDepth(b.section, q, kN, b.slope, b.length, start, -0.0005);
      ASSERT_GT(expected, yn + 0.02) << "the hand march must stay above normal depth";

      // Critical depth is capped at the rise, as the callers give it.
      EQV7CulvertCalcs c = b.shapeCode == 1 ? MakeCircularCulvert() : MakeBoxCulvert();
      c.m_span = b.span;
      c.m_rise = b.rise;
      int code = b.shapeCode;
      EDirectStep run(&c, b.length, b.slope, q, 100 + b.slope * b.length, 100, b.rise, yn, b.rise,
                      0.05, &code);
      run.SetDirection(0);
      run.m_depthsDecrease = false;
      run.m_inletDepth = b.rise;
      ASSERT_TRUE(run.Compute());
      EXPECT_EQ(run.m_dnX.back(), run.m_length);
      // Half the march's 0.05 ft depth step: where the start lies on the upper root the
      // surface leaves it slowly and the first coarse step carries most of the error.
      EXPECT_NEAR(run.m_resultOutletDepth, expected, 0.025);
      // The lower root's side: below where the surface leaves the crown, above normal depth.
      EXPECT_LE(run.m_resultInletDepth, b.rise);
      EXPECT_NEAR(run.m_resultInletDepth, start, 0.001);
      EXPECT_LT(run.m_resultOutletDepth, start + 0.001);
      EXPECT_GT(run.m_resultOutletDepth, yn);
    }
  }
}

}  // namespace direct_step_crown_start_test_file
