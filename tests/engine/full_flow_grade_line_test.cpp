// The outlet grade line of a barrel flowing full with a free outlet: the larger of the
// tailwater head and critical depth up to 0.73 D, (dc + D)/2 from 0.75 D and a straight
// line between, dc capped at the rise. It moves continuously with the critical depth and the
// tailwater, where it used to step up by D/8 at dc = 0.75 D and to fall by (D - dc)/2 where
// a rising tailwater passed critical depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"

namespace full_flow_grade_line_test_file {

namespace {

using runtest::Barrel;
using runtest::BoxCritical;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

// The full-barrel loss of the box with the standard exit loss, by hand:
// (29 n^2 L / R^(4/3) + Ke + 1) V^2/2g, L along the barrel.
double FullLoss(const Barrel& b, double q) {
  const double area = b.span * b.rise;
  const double radius = area / (2.0 * (b.span + b.rise));
  const double v = q / area;
  const double length = std::hypot(b.length, b.slope * b.length);
  return (29.0 * b.n * b.n * length / std::pow(radius, 4.0 / 3.0) + b.ke + 1.0) * v * v / 64.4;
}

// The grade line over the outlet invert by hand, from the box's critical depth.
double GradeLine(double q, double tailwaterHead, const Barrel& b) {
  const double d = b.rise;
  const double dc = std::min(BoxCritical(q, b.span), d);
  double fromCritical = dc;
  if (dc >= 0.75 * d)
    fromCritical = (dc + d) / 2.0;
  else if (dc > 0.73 * d)
    fromCritical = 0.73 * d + (0.875 * d - 0.73 * d) * (dc - 0.73 * d) / (0.02 * d);
  return std::max(tailwaterHead, fromCritical);
}

std::vector<double> Sweep(double from, double to) {
  std::vector<double> flows;
  for (double q = from; q <= to; q *= 1.001) flows.push_back(q);
  return flows;
}

class FullFlowGradeLine : public testing::Test {
 protected:
  runtest::OptionsGuard options_;
};

// Swept in 0.1 % flow steps, with the critical depth passing 0.73 D and 0.75 D under a
// tailwater at the outlet invert (box 6 x 4 ft: dc = 2.92 ft at 169.9 cfs, 3.0 ft at 176.9 cfs),
// and with a rising tailwater passing a critical depth of 0.9 D (3.6 ft at 232.6 cfs). Under
// full flow only the outlet-control headwater is the hand value at every flow; under the
// profiles it does not step either.
TEST_F(FullFlowGradeLine, MovesContinuouslyWithCriticalDepthAndTailwater) {
  Barrel box;
  box.length = 300.0;
  const double fall = box.slope * box.length;
  struct Sweeping {
    const char* name;
    std::vector<double> flows;
    bool risingTailwater;
  };
  const double crossing = 232.6;  // cfs, where the rising tailwater meets dc = 3.6 ft
  const Sweeping sweeps[] = {
      {"critical depth past 0.73 D and 0.75 D", Sweep(160.0, 190.0), false},
      {"tailwater past critical depth", Sweep(0.97 * crossing, 1.03 * crossing), true},
  };
  for (const Sweeping& s : sweeps) {
    // A tailwater at the outlet invert, or one whose head rises as the flow and passes 3.6 ft
    // at the crossing flow, faster than critical depth does.
    std::vector<double> heads;
    for (double q : s.flows) heads.push_back(s.risingTailwater ? 3.6 * q / crossing : 0.0);
    for (int units : {0, 1}) {
      for (int option : {1, 2}) {
        const std::string what = std::string(s.name) + ", units " + std::to_string(units) +
                                 ", outlet control " + std::to_string(option);
        SetUnitSystemFlag(static_cast<unsigned char>(units));
        SetOutletControlOptionValue(option);
        CrossingFixture x(box, s.flows, kChannelInvert);
        // The tailwater of each flow, as a rating curve through the flows themselves.
        x.crossing.m_tailwaterChannel.m_channelType = kTailwaterRatingCurve;
        TailwaterRatingCurve& curve = x.out().m_tailwaterRatingCurve;
        curve.m_flows = s.flows;
        curve.m_elevations.clear();
        for (size_t f = 0; f < s.flows.size(); ++f) {
          x.out().m_TWELEV[f] = kChannelInvert + heads[f];
          curve.m_elevations.push_back(kChannelInvert + heads[f]);
        }
        curve.m_velocities.assign(s.flows.size(), 0.0);
        curve.m_numRows = static_cast<int>(s.flows.size());
        curve.m_filled = true;
        curve.SetInvertElevation(kChannelInvert);
        x.Prepare();
        x.RunFull();
        double largestStep = 0.0;
        for (size_t f = 0; f < s.flows.size(); ++f) {
          ASSERT_NEAR(x.out().m_TWELEV[f], kChannelInvert + heads[f], 1e-9) << what;
          const double hwo = x.out().m_TOCH[f][0];
          if (f > 0) largestStep = std::max(largestStep, std::fabs(hwo - x.out().m_TOCH[f - 1][0]));
          if (option != 1) continue;
          const double q = s.flows[f];
          EXPECT_NEAR(hwo, FullLoss(box, q) + GradeLine(q, heads[f], box) - fall, 1e-6)
              << what << ", flow " << q;
        }
        // A 0.1 % flow step moves critical depth by 0.07 % (0.002 ft), the line between the
        // two forms 7.25 times as fast, and the loss by 0.2 %: some 0.02 ft here; the old
        // step was 0.5 ft, the fall 0.2 ft.
        EXPECT_LT(largestStep, 0.05) << what;
      }
    }
  }
}

}  // namespace

}  // namespace full_flow_grade_line_test_file
