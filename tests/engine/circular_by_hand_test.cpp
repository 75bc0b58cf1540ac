// One circular culvert computed end to end against hand hydraulics:
//   inlet control  HW = D (sum a_i X^i - Ks S), X = Q / D^2.5, in its polynomial range;
//   outlet control with the tailwater above the crown
//                  HW = TW + (Ke + 29 n^2 L / R^(4/3)) V^2 / 64.4 + (V - Vtw)^2 / 64.4,
//   Vtw = 0 under the standard exit loss, the channel velocity under the USU method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "hand_hydraulics.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"

namespace circular_by_hand_test_file {

namespace {

const double kD = 3.0;
const double kN = 0.012;
const double kInlet = 100.0;
const double kOutlet = 99.0;
const double kRun = 100.0;
const double kChannelInvert = 98.5;

struct InletRow {
  double ke = 0.0;
  double ks = 0.0;
  double a[6] = {0, 0, 0, 0, 0, 0};
};

// Concrete circular pipe, first entrance type, first inlet.
InletRow LoadedRow() {
  const auto& p = g_shapeDatabase.at(0)
                      .m_materials.at(0)
                      .m_entranceTypes.at(0)
                      .m_inlets.at(0)
                      .m_polynomialCoefficients;
  InletRow r;
  r.ke = p.at(0).m_values.at(0);
  r.ks = p.at(1).m_values.at(0);
  for (int k = 0; k < 6; ++k) r.a[k] = p.at(static_cast<size_t>(2 + k)).m_values.at(0);
  return r;
}

// Manning normal depth and velocity of a rectangular channel.
void RectangularNormal(double q, double width, double n, double slope, double& depth,
                       double& velocity) {
  depth = qv7test::RectangularNormalDepth(q, width, n, slope);
  velocity = q / (width * depth);
}

class CircularByHand : public qv7test::EngineStateTest {
 protected:
  void SetUp() override {
    EngineStateTest::SetUp();
    if (HasFatalFailure()) return;
    m_row = LoadedRow();
  }

  ECrossing Crossing(const std::vector<double>& flows, double channelWidth, double channelN,
                     double channelSlope) {
    ECrossing x(false);
    qv7test::SetUserFlows(x, flows);
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, channelWidth, channelSlope, channelN,
                                   kChannelInvert);
    qv7test::SetPavedRoadway(x.m_roadway, 130.0);
    x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", kD, kInlet, kOutlet, kRun, kN));
    return x;
  }

  double InletDepth(double q) const {
    const double x = q / std::pow(kD, 2.5);
    double sum = 0.0;
    double xk = 1.0;
    for (double a : m_row.a) {
      sum += a * xk;
      xk *= x;
    }
    return kD * (sum - m_row.ks * (kInlet - kOutlet) / kRun);
  }

  InletRow m_row;
};

TEST_F(CircularByHand, InletControlWithALowTailwater) {
  const std::vector<double> flows = {50.0, 70.0};
  ECrossing x = Crossing(flows, 30.0, 0.03, 0.005);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  for (size_t f = 0; f < flows.size(); ++f) {
    const double hw = InletDepth(flows[f]);
    ASSERT_GE(hw / kD, 1.0) << flows[f];
    ASSERT_LE(hw / kD, 2.0) << flows[f];
    EXPECT_NEAR(x.m_output.m_TICH[f][0], hw, 0.005) << flows[f];
    // Low tailwater: inlet control governs.
    EXPECT_GE(x.m_output.m_TICH[f][0], x.m_output.m_TOCH[f][0]) << flows[f];
    EXPECT_NEAR(x.m_output.m_culvertHeadwaterElev[f][0], kInlet + hw, 0.005) << flows[f];
  }
}

TEST_F(CircularByHand, OutletControlWithTheTailwaterAboveTheCrown) {
  const double q = 40.0;
  // A narrow, rough channel keeps the tailwater above the outlet crown.
  const double width = 4.0;
  const double channelN = 0.08;
  const double channelSlope = 0.001;
  double twDepth = 0.0;
  double vtw = 0.0;
  RectangularNormal(q, width, channelN, channelSlope, twDepth, vtw);
  const double tw = kChannelInvert + twDepth;
  ASSERT_GT(tw, kOutlet + kD);

  const double length = std::sqrt(kRun * kRun + (kInlet - kOutlet) * (kInlet - kOutlet));
  const double area = 3.141592653589793 * kD * kD / 4.0;
  const double v = q / area;
  const double friction = 29.0 * kN * kN * length / std::pow(kD / 4.0, 4.0 / 3.0);
  for (int exitLoss : {0, 1}) {
    SetExitLossOptionValue(exitLoss);
    const double exitVelocity = exitLoss == 1 ? vtw : 0.0;
    const double hwo =
        tw + (m_row.ke + friction) * v * v / 64.4 + (v - exitVelocity) * (v - exitVelocity) / 64.4;
    ECrossing x = Crossing({q, q + 10.0}, width, channelN, channelSlope);
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    EXPECT_NEAR(x.m_output.m_TWELEV[0], tw, 0.005);
    EXPECT_NEAR(kInlet + x.m_output.m_TOCH[0][0], hwo, 0.005) << exitLoss;
    EXPECT_NEAR(kInlet + x.m_output.m_TICH[0][0], kInlet + InletDepth(q), 0.005) << exitLoss;
    const double governing = std::max(hwo, kInlet + InletDepth(q));
    EXPECT_NEAR(x.m_output.m_culvertHeadwaterElev[0][0], governing, 0.005) << exitLoss;
    EXPECT_NEAR(x.m_output.m_headwaterElev[0], governing, 0.005) << exitLoss;
  }
}

}  // namespace

}  // namespace circular_by_hand_test_file
