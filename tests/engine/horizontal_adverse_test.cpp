// Horizontal and adverse barrels: the start depths, the horizontal/adverse decision,
// full barrels, the inlet-control rerun, given inlet depths, tiny flows and the AOP
// profile lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "aop_data/aop_data.h"
#include "culvert_run_fixture.h"
#include "engine/profile/horizontal_adverse.h"

namespace horizontal_adverse_test_file {

namespace {

using runtest::Barrel;
using runtest::BoxCritical;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

class HorizontalAdverseTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;

  // Runs the calculator once on a prepared culvert at flow q per barrel.
  static horizontalAdverse::horizontalAdverse Run(CrossingFixture& x, double q, double tailwater,
                                                  double inletDepth = -1.0, bool given = false,
                                                  int flowIndex = 0) {
    EQV7CulvertCalcs& c = x.culvert();
    c.m_culvertFlow = q;
    c.m_normalDepth = -1.0;
    x.out().m_currentTailwaterDepth = tailwater;
    horizontalAdverse::horizontalAdverse calc;
    calc.m_givenInletDepth = given;
    int column = 0;
    calc.Compute(c, x.out(), column, flowIndex, inletDepth, tailwater);
    return calc;
  }
};

TEST_F(HorizontalAdverseTest, StartDepths) {
  const double yc = 2.0;
  struct Row {
    const char* name;
    bool given;
    double inlet, tailwater;
    double inletStart, outletStart;
    int direction;
    bool decrease, both;
  } rows[] = {
      {"tailwater above yc", false, 2.0, 3.0, 2.0, 3.0, 1, false, false},
      {"tailwater below yc", false, 2.0, 1.0, 2.0, 2.0, 1, false, false},
      {"supercritical inlet given", true, 1.0, 3.0, 1.0, 3.0, 0, true, true},
      {"inlet just below yc - 0.001 counts as given", true, 1.998, 3.0, 1.998, 3.0, 0, true, true},
      {"inlet at yc - 0.001 marches from the outlet", true, 1.999, 3.0, 1.999, 3.0, 1, false,
       false},
      {"subcritical inlet given", true, 2.5, 1.0, 2.5, 2.0, 1, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    horizontalAdverse::horizontalAdverse calc;
    calc.m_givenInletDepth = r.given;
    const horizontalAdverse::StartDepths s = calc.SelectStartDepths(yc, r.inlet, r.tailwater);
    EXPECT_DOUBLE_EQ(s.m_inletStart, r.inletStart);
    EXPECT_DOUBLE_EQ(s.m_outletStart, r.outletStart);
    EXPECT_EQ(s.m_direction, r.direction);
    EXPECT_EQ(s.m_depthsDecrease, r.decrease);
    EXPECT_EQ(s.m_bothDirections, r.both);
  }
}

// Through the per-flow run: a tailwater below critical depth gives the "2c" names.
TEST_F(HorizontalAdverseTest, HorizontalOrAdverseBySlopeAndFall) {
  struct Row {
    const char* name;
    double slope, length;
    const char* text;
  } rows[] = {
      {"slope -0.00005 over 1000 ft (fall -0.05)", -0.00005, 1000.0, "H2c"},
      {"slope -0.001, fall -0.5 ft", -0.001, 500.0, "A2c"},
      {"slope -0.001, fall -0.005 ft", -0.001, 5.0, "H2c"},
      {"level", 0.0, 100.0, "H2c"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    box.slope = r.slope;
    box.length = r.length;
    CrossingFixture x(box, {100.0}, kChannelInvert + 0.5);
    x.Prepare();
    x.RunFull();
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], r.text);
    EXPECT_EQ(x.out().m_flowTypeCodeTable[0][0], 7);
    EXPECT_DOUBLE_EQ(x.out().m_TDNO[0][0], -1.0);  // no normal depth
    EXPECT_NEAR(x.out().m_TDOUT[0][0], BoxCritical(100.0, 6.0), 0.001);
  }
}

TEST_F(HorizontalAdverseTest, TailwaterAboveTheCrownFlowsFull) {
  Barrel box;
  box.slope = 0.0;
  CrossingFixture x(box, {100.0}, kChannelInvert + 5.0);
  x.Prepare();
  x.out().m_currentInletControlDepth = 0.4;
  const horizontalAdverse::horizontalAdverse calc = Run(x, 100.0, 5.0);
  EXPECT_EQ(calc.m_profileCode, 26);
  ASSERT_EQ(calc.m_profileStations.size(), 2u);
  EXPECT_DOUBLE_EQ(calc.m_profileStations[1], 100.0);
  // The crown line.
  ASSERT_EQ(calc.m_profileElevations.size(), 2u);
  EXPECT_DOUBLE_EQ(calc.m_profileElevations[0], kChannelInvert + 4.0);
  EXPECT_DOUBLE_EQ(calc.m_profileElevations[1], kChannelInvert + 4.0);
  EXPECT_EQ(calc.m_outStation.size(), 2u);
  EXPECT_EQ(calc.m_outDepth, (std::vector<double>{4.0, 4.0}));
  EXPECT_DOUBLE_EQ(calc.m_upstreamDepth, 4.0);
  EXPECT_DOUBLE_EQ(calc.m_downstreamDepth, 4.0);
  // The grade line: the tailwater at the outlet is the last backwater point pair.
  ASSERT_GE(calc.m_backwaterDepths.size(), 2u);
  EXPECT_DOUBLE_EQ(calc.m_backwaterDepths[calc.m_backwaterDepths.size() - 2], kChannelInvert + 5.0);
  EXPECT_EQ(x.culvert().m_flowTypeText, "FFf");
}

TEST_F(HorizontalAdverseTest, InletControlRerunFindsTheJump) {
  // 250 cfs in the 6 x 4 box: yc 3.78 above the contracted depth 0.8 D = 3.2, and
  // a free outlet. The profile from the outlet meets the crown 3 to 5 ft upstream of it, and
  // the barrel runs full from there under a head that rises by the full barrel's friction
  // (0.0056) less the bed's fall. By momentum (Q^2/gA + A y/2 against Q^2/gA + A(h - D/2))
  // the jet at the contracted section, 131.8 ft^3, holds a jump in a 20 ft horizontal barrel
  // (the reach's head at the contraction 4.07 ft, 130.6 ft^3) and a 15 ft adverse one; in
  // 100 ft barrels that head, 4.52 ft on the level (141.4 ft^3), drowns it, its march to
  // critical depth ending 33 ft in (22 ft on the adverse bed).
  struct Row {
    const char* name;
    double slope, length;
    const char* prefix;
    int code;
    bool jump;
  } rows[] = {
      {"horizontal", 0.0, 20.0, "JH2", 21, true},
      {"adverse", -0.003, 15.0, "JA2", 25, true},
      {"horizontal, drowned", 0.0, 100.0, "H2c", 19, false},
      {"adverse, drowned", -0.003, 100.0, "A2c", 23, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    box.slope = r.slope;
    box.length = r.length;
    CrossingFixture x(box, {250.0}, kChannelInvert + 0.5, 3.0);
    x.Prepare();
    x.out().m_currentInletControlDepth = 12.0;
    const horizontalAdverse::horizontalAdverse calc = Run(x, 250.0, 0.5);
    EXPECT_EQ(calc.m_jumpInBarrel, r.jump);
    EXPECT_EQ(calc.m_profileCode, r.code);
    EXPECT_EQ(x.culvert().m_flowTypeText.compare(0, 3, r.prefix), 0) << x.culvert().m_flowTypeText;
  }
}

TEST_F(HorizontalAdverseTest, GivenSupercriticalInletDepthIsCurveThree) {
  struct Row {
    const char* name;
    double slope, length;
    const char* prefix;
  } rows[] = {
      {"horizontal", 0.0, 20.0, "H3"},
      {"adverse", -0.005, 20.0, "A3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Barrel box;
    box.slope = r.slope;
    box.length = r.length;
    CrossingFixture x(box, {100.0}, kChannelInvert + 0.2);
    x.Prepare();
    x.out().m_currentInletControlDepth = 0.0;
    const double yc = BoxCritical(100.0, 6.0);
    const horizontalAdverse::horizontalAdverse calc = Run(x, 100.0, 0.2, yc - 0.8, true);
    EXPECT_EQ(x.culvert().m_flowTypeText.compare(0, 2, r.prefix), 0) << x.culvert().m_flowTypeText;
    EXPECT_EQ(calc.m_profileCode, r.prefix[0] == 'H' ? 20 : 24);
  }
}

TEST_F(HorizontalAdverseTest, TinyFlows) {
  Barrel box;
  box.slope = 0.0;
  CrossingFixture x(box, {100.0}, kChannelInvert + 0.5);
  x.Prepare();
  struct Row {
    double q;
    int flowType;
    bool dry;
  } rows[] = {{0.002, 7, false}, {0.001, 0, false}, {0.0005, 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.q);
    const horizontalAdverse::horizontalAdverse calc = Run(x, r.q, 0.5);
    EXPECT_EQ(x.culvert().m_flowTypeCode, r.flowType);
    if (r.dry) {
      // The bed between the two inverts.
      EXPECT_EQ(calc.m_profileStations, (std::vector<double>{0.0, 100.0}));
      EXPECT_EQ(calc.m_profileElevations, (std::vector<double>{kChannelInvert, kChannelInvert}));
    }
  }
}

TEST_F(HorizontalAdverseTest, AopListsOnlyForTheThreeDesignFlows) {
  Barrel box;
  box.slope = 0.0;
  for (int flowIndex : {1, 3}) {
    SCOPED_TRACE(flowIndex);
    CrossingFixture x(box, {100.0}, kChannelInvert + 0.5);
    auto reach = std::make_shared<AOP::ReachData>();
    reach->m_bedRoughnessIteration = true;
    reach->m_currentFlow = -1;
    reach->m_savedCulvertBottomN = x.culvert().m_bottomManningsN;
    x.out().m_reachData = reach;
    x.Prepare();
    Run(x, 100.0, 0.5, -1.0, false, flowIndex);
    EXPECT_EQ(reach->m_highDepthProfile.empty(), flowIndex != 1);
    EXPECT_EQ(reach->m_highShearProfile.empty(), flowIndex != 1);
    EXPECT_TRUE(reach->m_lowDepthProfile.empty());
    EXPECT_TRUE(reach->m_peakDepthProfile.empty());
  }
}

// A free outlet and a critical depth at or a hair under the crown: the barrel runs full from
// the outlet. By hand (g = 32.2): HW = ho + (1 + Ke + 29 n^2 L / R^(4/3)) V^2/2g - S0 L with
// the outlet head ho = (yc + D)/2, which is D within half the start's gap. The march from a
// start lower down reaches the same value as the gap closes, so the headwater must not jump
// by more than the hand dH/dQ = 2 (HW - ho) / Q allows over the flow step.
TEST_F(HorizontalAdverseTest, CriticalDepthAtTheCrownGivesTheFullBarrelHead) {
  constexpr double kG = 32.2;
  constexpr double kPi = 3.14159265358979;
  const double rise = 4.0;
  struct Shape {
    const char* name;
    int code;
    double span, area, radius;
  } shapes[] = {
      {"box", 2, 6.0, 6.0 * rise, 6.0 * rise / (2.0 * (6.0 + rise))},
      {"circle", 1, rise, kPi * rise * rise / 4.0, rise / 4.0},
  };
  // Flow whose critical depth is yc, from A^3 / T = Q^2 / g.
  auto criticalFlow = [&](const Shape& shape, double yc) {
    if (shape.code == 2) return shape.span * std::sqrt(kG * yc * yc * yc);
    const double r = rise / 2.0;
    const double theta = 2.0 * std::acos((r - yc) / r);
    const double a = r * r * (theta - std::sin(theta)) / 2.0;
    const double t = 2.0 * std::sqrt(yc * (rise - yc));
    return std::sqrt(kG * a * a * a / t);
  };
  // Gaps under the crown, the first two on the march's side.
  const double gaps[] = {2e-2, 1e-2, 2e-3, 1.5e-3, 1e-3, 1e-6, 0.0};
  for (const Shape& shape : shapes) {
    for (double slope : {0.0, -0.002}) {
      for (int exitLoss : {0, 1}) {
        SCOPED_TRACE(std::string(shape.name) + (slope < 0.0 ? " adverse" : " horizontal") +
                     " exit-loss option " + std::to_string(exitLoss));
        SetExitLossOptionValue(exitLoss);
        double lastQ = 0.0, lastHw = 0.0, lastSlopeOfHw = 0.0;
        for (double gap : gaps) {
          // A circle's critical depth reaches its crown only at an endless flow.
          if (shape.code == 1 && gap == 0.0) continue;
          SCOPED_TRACE(gap);
          Barrel barrel;
          barrel.shape = shape.code;
          barrel.span = shape.span;
          barrel.rise = rise;
          barrel.slope = slope;
          const double q = criticalFlow(shape, rise - gap);
          CrossingFixture x(barrel, {q}, kChannelInvert + 0.5);
          x.Prepare();
          x.out().m_currentInletControlDepth = 0.5;
          Run(x, q, 0.5);
          const double hw = x.out().m_currentOutletControlDepth;
          const double v = q / shape.area;
          const double friction =
              29.0 * barrel.n * barrel.n * barrel.length / std::pow(shape.radius, 4.0 / 3.0);
          const double ho = rise - gap / 2.0;
          const double hand =
              ho + (1.0 + barrel.ke + friction) * v * v / (2.0 * kG) - slope * barrel.length;
          EXPECT_GT(hw, rise);
          // The march's own gravity (32.174) and Manning factor (1.486^2) move the march's
          // side by under 0.02 ft from the formula; the full barrel is the formula itself.
          EXPECT_NEAR(hw, hand, gap > 5e-3 ? 0.02 : 0.002);
          if (gap < 5e-3) {
            EXPECT_NEAR(x.culvert().m_lengthFull, barrel.length, 0.01);
            EXPECT_DOUBLE_EQ(x.culvert().m_lengthFree, 0.0);
          }
          const double slopeOfHw = 2.0 * (hand - ho) / q;
          if (lastQ > 0.0) {
            EXPECT_LE(std::fabs(hw - lastHw),
                      std::max(slopeOfHw, lastSlopeOfHw) * std::fabs(q - lastQ) + 0.02);
          }
          lastQ = q;
          lastHw = hw;
          lastSlopeOfHw = slopeOfHw;
        }
      }
    }
  }
}

}  // namespace

}  // namespace horizontal_adverse_test_file
