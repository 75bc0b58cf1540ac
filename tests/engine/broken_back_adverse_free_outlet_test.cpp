// A broken-back barrel adverse in both segments (the reverse-flow copy of a barrel that drops
// 20 ft down a hillside onto a nearly level runout) with a free outlet: the tailwater stands at
// the raised outlet invert. The flow leaves over the outlet lip at critical depth, so the
// headwater holds at least the outlet invert plus the critical energy Ec = yc + A/(2T), and the
// barrel behind the lip runs full up the hill. By hand: HW = outlet invert + Ec + (Ke + Kb) V^2/2g
// + Sf L, V and Sf = (n Q / (1.486 A R^(2/3)))^2 of the full barrel over the whole horizontal
// length, Kb 0.25 per 22.5 degrees of deflection at the break. Where the critical depth fills the
// barrel at the lip the outlet's grade line stands on its crown, the full barrel's free outlet:
// HW = outlet invert + D + (1 + Ke + Kb) V^2/2g + Sf L. The runout handed the crown up to the
// segment above it, which then stood on the tailwater, and the headwater fell under Ec.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "crossing_fixtures.h"
#include "culvert_run_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace broken_back_adverse_free_outlet_test_file {

namespace {

using bbtest::kPi;
using bbtest::Segment;

constexpr double kOutlet = 120.0;  // ft, the outlet invert, the channel's and the tailwater
constexpr double kRise = 4.0;      // ft, the concrete pipe, n 0.012
// Upstream first: 90 ft rising 0.5 ft, then 60 ft rising 20 ft to the outlet.
const std::vector<Segment> kSegments = {{90.0, -0.5 / 90.0}, {60.0, -20.0 / 60.0}};

// The circle's area (ft^2) and top width (ft) at depth y (ft).
void CircleAt(double y, double& area, double& width) {
  const double r = kRise / 2.0;
  const double angle = 2.0 * std::acos(1.0 - y / r);
  area = r * r * (angle - std::sin(angle)) / 2.0;
  width = 2.0 * std::sqrt(y * (kRise - y));
}

// The least specific energy (ft) of the flow q (cfs) in the pipe, by bisection on Q^2 T = g A^3;
// the crown and the full velocity head where the critical depth fills the pipe.
double CriticalEnergy(double q) {
  double lo = 1e-6, hi = kRise;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    double a = 0.0, t = 0.0;
    CircleAt(y, a, t);
    (q * q * t > 32.174 * a * a * a ? lo : hi) = y;
  }
  double a = 0.0, t = 0.0;
  CircleAt(lo, a, t);
  return lo + a / (2.0 * t);
}

double HandHeadwater(double q, double ke, bool filled) {
  const double area = kPi * kRise * kRise / 4.0;
  const double v = q / area;
  const double sf = std::pow(0.012 * q / (1.486 * area * std::pow(kRise / 4.0, 2.0 / 3.0)), 2.0);
  const double deflection =
      std::fabs(std::atan(kSegments[0].slope) - std::atan(kSegments[1].slope)) * 180.0 / kPi;
  const double kb = 0.25 * deflection / 22.5;
  const double outlet = filled ? kRise + v * v / 64.348 : CriticalEnergy(q);
  return kOutlet + outlet + ke * v * v / 64.348 + kb * v * v / 64.4 +
         sf * (kSegments[0].length + kSegments[1].length);
}

ECrossing Build() {
  ECrossing x =
      bbtest::BuildSingle({"adverse, free outlet", 18.0, 50.0, kOutlet, 50.0, 100.0, 300.0});
  x.m_tailwaterChannel.m_invertElevation = kOutlet;
  SiteData& s = x.m_culverts[0].m_siteData;
  s.m_breakStation = kSegments[0].length;
  s.m_outletStation = kSegments[0].length + kSegments[1].length;
  s.m_outletElevation = kOutlet;
  s.m_breakElevation = kOutlet + kSegments[1].length * kSegments[1].slope;
  s.m_inletElevation = s.m_breakElevation + kSegments[0].length * kSegments[0].slope;
  return x;
}

struct Window {
  double first, last;  // cfs
  bool filled;         // the critical depth fills the pipe at the lip
};

const Window kWindows[] = {{15.5, 16.0, false}, {127.5, 130.0, false}, {240.0, 243.0, true}};

using BrokenBackAdverseFreeOutlet = bbtest::UnitSweepTest;

TEST_F(BrokenBackAdverseFreeOutlet,
       TheHeadwaterHoldsTheOutletsCriticalEnergyAndTheFullBarrelsLosses) {
  int turn = 0;
  for (const Window& w : kWindows) {
    const std::vector<double> flows = runtest::FlowSweep(w.first, w.last);
    bbtest::SweepEveryPair(
        turn++, std::to_string(w.first) + " cfs", flows, [] { return Build(); },
        [&](const ECrossing& x, std::size_t f, double hw) {
          const double area = kPi * kRise * kRise / 4.0;
          const double least =
              w.filled ? kRise + std::pow(flows[f] / area, 2.0) / 64.348 : CriticalEnergy(flows[f]);
          EXPECT_GE(hw, kOutlet + least) << "under the least energy at the outlet";
          const double ke = x.m_culverts[0].m_entranceLossCoefficient;
          EXPECT_NEAR(hw, HandHeadwater(flows[f], ke, w.filled), 0.01);
        });
  }
}

}  // namespace

}  // namespace broken_back_adverse_free_outlet_test_file
