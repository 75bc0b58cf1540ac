// One broken-back segment run on the live segment copies of a computed crossing: the
// route a slope takes, the segment submerged by the tailwater, the pressure reach by
// hand (Manning, 1.486), and the control of a mild segment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "broken_back_fixtures.h"
#include "engine/broken_back/calc.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"

namespace broken_back_segment_test_file {

namespace {

using bbtest::BuildSingle;

constexpr double kRise = 4.0;
constexpr double kN = 0.012;

class BrokenBackSegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(bbtest::kShapeDbPath);
    ASSERT_FALSE(g_shapeDatabase.empty());
  }
  void TearDown() override {
    ResetShapeDatabase();
    ResetAnalysisOptions();
  }

  // The calculator of one discharge (flow index f) of a computed single crossing.
  std::shared_ptr<brokenBack::BrokenBackCalc> CalcAt(double inletElevation, int f) {
    m_crossing = BuildSingle({"segments", inletElevation, 50.0, 17.5, 50.0, 100.0, 30.0});
    EXPECT_TRUE(AnalyzeCrossing(m_crossing, false));
    EQV7CulvertCalcs& c = m_crossing.m_culverts[0];
    c.m_runAllFlows = false;
    c.m_flowIndex = f;
    m_crossing.RunCulvert(bbtest::ProfileRunOfFlow(m_crossing, f));
    EXPECT_TRUE(c.m_brokenBackCalc);
    return c.m_brokenBackCalc;
  }

  static void Run(brokenBack::BrokenBackCalc& calc, int k, double up, double down,
                  bool finalPass = false, bool both = true) {
    int column = 0;
    int segment = k;
    calc.ComputeSegment(calc.SegmentOutput(k), column, segment, both, up, down, finalPass);
  }

  ECrossing m_crossing{false};
};

// Full circle: A = pi D^2 / 4, R = D / 4; Manning with 1.486.
double FullFrictionSlope(double q) {
  const double a = 3.141593 * kRise * kRise / 4.0;
  const double r = kRise / 4.0;
  const double k = 1.486 * a * std::pow(r, 2.0 / 3.0);
  return std::pow(kN * q / k, 2.0);
}

TEST_F(BrokenBackSegmentTest, SlopeOfOneTenThousandthTakesTheLevelRoute) {
  auto calc = CalcAt(18.5, 5);
  struct Case {
    double slope;
    bool levelRoute;
  };
  for (const Case& k : {Case{0.0001, true}, Case{0.00011, false}, Case{0.07, false}}) {
    brokenBack::BrokenBackCulvertCalc& upper = calc->m_upperCalc;
    upper.m_slope = k.slope;  // the drop stays 3.5 ft
    upper.m_data.m_horizontalBarrel = upper.m_data.m_adverseBarrel = false;
    Run(*calc, 0, upper.m_data.m_criticalDepth, 1.0);
    EXPECT_EQ(upper.m_data.m_horizontalBarrel || upper.m_data.m_adverseBarrel, k.levelRoute)
        << k.slope;
  }
}

TEST_F(BrokenBackSegmentTest, SubmergedSegmentFlowsFullWithItsPressureReach) {
  auto calc = CalcAt(18.5, 5);
  brokenBack::BrokenBackCulvertCalc& upper = calc->m_upperCalc;
  EQV7Output& o = *calc->m_upperOutput;
  const double q = calc->m_upperCulvert->m_culvertFlow;
  ASSERT_NEAR(q, 50.0, 1e-9);
  const double length = o.m_barrelLength[0];
  const double v = q / (3.141593 * kRise * kRise / 4.0);
  const double sf = FullFrictionSlope(q);
  o.m_currentTailwaterDepth = 30.0;  // far above the segment's outlet crown
  upper.m_tailwaterVelocity = 0.0;

  struct Case {
    const char* what;
    double slope;
    double dn;
    int exitLoss;
  };
  const Case cases[] = {
      {"standard exit loss", 0.01, 5.0, 0},
      {"USU exit loss: a segment that ends at a break has no exit", 0.01, 5.0, 1},
      {"reach shorter than the barrel", 0.01, 4.2, 0},
      {"friction steeper than the bed", 0.0005, 5.0, 0},
      {"friction equal to the bed", sf, 5.0, 0},
  };
  for (const Case& k : cases) {
    SetExitLossOptionValue(k.exitLoss);
    o.m_barrelSlope[0] = k.slope;
    Run(*calc, 0, 2.0, k.dn);
    const brokenBack::BrokenBackCulvertData& d = upper.m_data;
    const double lh = length * std::cos(std::atan(k.slope));
    double expected = k.dn;
    if (std::fabs(k.slope - sf) > 1e-9) {
      const double head = k.dn - kRise;
      const double reach = head / (k.slope - sf);
      if (reach > 0.0) expected = lh >= reach ? kRise : k.dn + (kRise - k.dn) * lh / reach;
      // Friction steeper than the bed: the grade line climbs from the break to the inlet.
      if (k.slope < sf) expected = k.dn + (sf - k.slope) * lh;
    }
    EXPECT_NEAR(d.m_upstreamDepth, expected, 1e-6) << k.what;
    // The headwater stands (1 + Ke) V^2/2g above the grade line at a full inlet, on the head
    // handed at the break (which carries the losses below it), not on the tailwater.
    if (expected >= kRise) {
      EXPECT_NEAR(
          o.m_currentOutletControlDepth,
          expected + (1.0 + calc->m_upperCulvert->m_entranceLossCoefficient) * v * v / 64.348, 1e-4)
          << k.what;
    }
    EXPECT_TRUE(std::isfinite(d.m_upstreamDepth)) << k.what;
    EXPECT_EQ(d.m_profileCode, 27) << k.what;
    ASSERT_EQ(d.m_profileStations.size(), 2u) << k.what;
    EXPECT_NEAR(d.m_profileStations[1], lh, 1e-9);
    EXPECT_NEAR(d.m_profileElevations[0], 18.5 + kRise, 1e-9);
    EXPECT_NEAR(d.m_profileElevations[1], 15.0 + kRise, 1e-9);
    EXPECT_EQ(d.m_depthVec, (std::vector<double>{kRise, kRise})) << k.what;
    EXPECT_NEAR(d.m_frictionSlopeVec.at(0), sf, 1e-12) << k.what;
    EXPECT_NEAR(d.m_velocityVec.at(0), v, 1e-6) << k.what;
    EXPECT_EQ(d.m_backwaterDepths, (std::vector<double>{k.dn, d.m_upstreamDepth}));
    for (double x : d.m_backwaterStations) EXPECT_TRUE(std::isfinite(x)) << k.what;
  }
}

TEST_F(BrokenBackSegmentTest, SubmergedRunoutKeepsTheStandardReachAndSteps) {
  auto calc = CalcAt(18.5, 5);
  brokenBack::BrokenBackCulvertCalc& runout = calc->m_lowerCalc;
  EQV7Output& o = *calc->m_lowerOutput;
  // Give the level runout a fall so that it is a sloping segment.
  runout.m_culvert->m_siteData.m_inletElevation = 15.5;
  runout.m_slope = 0.01;
  o.m_barrelSlope[0] = 0.01;
  o.m_inletInvertElev[0] = 15.5;
  o.m_currentTailwaterDepth = 30.0;
  runout.m_tailwaterVelocity = 0.0;
  SetExitLossOptionValue(1);
  const double q = calc->m_lowerCulvert->m_culvertFlow;
  const double sf = FullFrictionSlope(q);
  const double lh = o.m_barrelLength[0] * std::cos(std::atan(0.01));

  Run(*calc, 2, 3.0, 4.3);
  const double reach = (4.3 - kRise) / (0.01 - sf);  // no velocity head for the runout
  const double expected = lh >= reach ? kRise : 4.3 + (kRise - 4.3) * lh / reach;
  EXPECT_EQ(runout.m_data.m_profileCode, 27);
  EXPECT_NEAR(runout.m_data.m_upstreamDepth, expected, 1e-6);

  // A moving channel lowers the runout's outlet grade line by what it saves of the exit
  // loss, V^2/2g - (V - Vtw)^2/2g (here less than the 1 ft of submergence), and so
  // shortens its pressure reach, here still longer than the runout: the line falls from the
  // lowered outlet line by (S - Sf) per foot.
  runout.m_tailwaterVelocity = 2.0;
  Run(*calc, 2, 3.0, 5.0);
  const double v = q / (3.141593 * kRise * kRise / 4.0);
  const double saved = (v * v - (v - 2.0) * (v - 2.0)) / 64.4;
  ASSERT_LT(saved, 5.0 - kRise);
  const double shorter = (5.0 - kRise - saved) / (0.01 - sf);
  ASSERT_LT(lh, shorter);
  EXPECT_EQ(runout.m_data.m_profileCode, 27);
  EXPECT_NEAR(runout.m_data.m_upstreamDepth, 5.0 - saved - (0.01 - sf) * lh, 1e-6);
  runout.m_tailwaterVelocity = 0.0;

  // The final pass never counts the runout as submerged: the direct step runs (and
  // finds the barrel full itself).
  Run(*calc, 2, 3.0, 4.3, true);
  EXPECT_NE(calc->m_controlCode, 27);
  EXPECT_NE(runout.m_data.m_profileCode, 27);
  EXPECT_GT(runout.m_data.m_horizontalLength, 0.0);
}

// The submerged runout's grade line under a moving channel, its bed slope taken across the full
// barrel's friction slope: by hand, the outlet's line stands at the tailwater head less what
// the channel saves of the exit loss (USU; nothing under the standard method) and runs up the
// runout by (Sf - S) per foot, never below the crown. The line used to start from the
// tailwater itself while the bed was the steeper, so that the head fell by the whole saving
// where the friction passed the bed as the flow rose.
TEST_F(BrokenBackSegmentTest, SubmergedRunoutLineMovesWithTheBedAcrossTheFriction) {
  for (bool twoBreaks : {false, true}) {
    std::shared_ptr<brokenBack::BrokenBackCalc> calc;
    if (twoBreaks) {
      m_crossing = bbtest::BuildDouble("double runout", 17.5);
      ASSERT_TRUE(AnalyzeCrossing(m_crossing, false));
      EQV7CulvertCalcs& c = m_crossing.m_culverts[0];
      c.m_runAllFlows = false;
      c.m_flowIndex = 5;
      m_crossing.RunCulvert(bbtest::ProfileRunOfFlow(m_crossing, 5));
      calc = c.m_brokenBackCalc;
    } else {
      calc = CalcAt(18.5, 5);
    }
    ASSERT_TRUE(calc);
    brokenBack::BrokenBackCulvertCalc& runout = calc->m_lowerCalc;
    EQV7Output& o = *calc->m_lowerOutput;
    const double q = calc->m_lowerCulvert->m_culvertFlow;
    const double sf = FullFrictionSlope(q);
    const double v = q / (3.141593 * kRise * kRise / 4.0);
    const double dn = 5.0;
    const double outletInvert = o.m_outletInvertElev[0];
    o.m_currentTailwaterDepth = 30.0;
    runout.m_tailwaterVelocity = 2.0;
    for (int exitLoss : {0, 1}) {
      SetExitLossOptionValue(exitLoss);
      const double saved =
          exitLoss == 1 ? std::min((v * v - (v - 2.0) * (v - 2.0)) / 64.4, dn - kRise) : 0.0;
      double last = 0.0;
      for (double ratio : {0.5, 0.999, 1.0 - 1e-6, 1.0 + 1e-6, 1.001, 2.0}) {
        const double slope = sf * ratio;
        SCOPED_TRACE(std::string(twoBreaks ? "double" : "single") + ", exit loss " +
                     std::to_string(exitLoss) + ", S/Sf " + std::to_string(ratio));
        const double lh = o.m_barrelLength[0] * std::cos(std::atan(slope));
        runout.m_culvert->m_siteData.m_inletElevation = outletInvert + slope * lh;
        runout.m_slope = slope;
        o.m_barrelSlope[0] = slope;
        o.m_inletInvertElev[0] = outletInvert + slope * lh;
        Run(*calc, 2, 3.0, dn);
        ASSERT_EQ(runout.m_data.m_profileCode, 27);
        const double byHand = std::max(kRise, dn - saved + (sf - slope) * lh);
        EXPECT_NEAR(runout.m_data.m_upstreamDepth, byHand, 1e-4);
        // The bed steepens as the list goes on, so the line only falls, and by no more than
        // the bed's own change over the runout.
        if (last > 0.0) {
          EXPECT_LE(runout.m_data.m_upstreamDepth, last + 1e-9);
        }
        last = runout.m_data.m_upstreamDepth;
      }
    }
    runout.m_tailwaterVelocity = 0.0;
  }
}

TEST_F(BrokenBackSegmentTest, MildSegmentBelowCriticalAtItsInletMarchesFromTheInlet) {
  // Upper barrel at 0.002 ft/ft: 50 cfs runs deeper than critical.
  auto calc = CalcAt(15.1, 5);
  brokenBack::BrokenBackCulvertCalc& upper = calc->m_upperCalc;
  const double yc = upper.m_data.m_criticalDepth;
  const double yn = upper.m_data.m_normalDepth;
  ASSERT_GT(yn, yc);
  Run(*calc, 0, yc - 0.5, yn, false, false);
  EXPECT_EQ(calc->m_controlCode, 9);
  EXPECT_EQ(upper.m_data.m_marchDirection, 0);
  EXPECT_TRUE(upper.m_data.m_depthsDecrease);

  // From a subcritical inlet depth the same segment marches from its outlet.
  Run(*calc, 0, yc + 0.5, yn, false, false);
  EXPECT_EQ(calc->m_controlCode, 1);
  EXPECT_EQ(upper.m_data.m_marchDirection, 1);
}

}  // namespace

}  // namespace broken_back_segment_test_file
