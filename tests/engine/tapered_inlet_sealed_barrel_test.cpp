// Tapered-inlet boxes on slopes near their full barrel's friction slope, whose critical depth
// is at the rise over the whole sweep, swept in 0.1 % flow steps across the flow at which the
// full barrel's headwater meets the sealed inlet's. The flow enters the barrel full at the
// throat: the pool stands at least D + (1 + Ke) V^2/2g over the inlet invert (the velocity
// head of the full section and the entrance loss, the crown at the throat no lower than
// atmospheric pressure). The full barrel by hand: from the outlet's grade line ho (the
// tailwater over a drowned outlet, (dc + D)/2 = D over a free one) the grade line climbs by the
// full-flow loss (29 n^2 Ls / R^(4/3) + Ke + 1) V^2/2g over the slope length Ls, less the
// inverts' fall. The two are equal where the full barrel's pressure reach just meets the inlet,
// so the headwater is the larger of them at every flow, under either outlet-control option.
// It used to stand on D + V^2/2g until the barrel was found full and then step up by the
// entrance loss, Ke V^2/2g (1.9 ft here); and with a free outlet the full barrel took over
// only where its friction per foot of barrel reached the bed's fall per horizontal foot, a
// further step of S (sqrt(1 + S^2) - 1) L. The engine works in feet whatever the display
// units: the metric row is a metric barrel run with the metric flag set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace tapered_inlet_sealed_barrel_test_file {

namespace {

using runtest::Barrel;
using runtest::Box;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kTwoG = 64.4;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
  int inletType;              // 2 side-tapered, 3 slope-tapered
  double tailwaterOverCrown;  // ft; below zero a free outlet
};

Barrel Tapered(double span, double rise, double slope, double length) {
  Barrel b = Box(span, rise, 0.012, slope, length);
  b.ke = 0.2;  // the highway design manual's entrance loss of a tapered inlet
  return b;
}

const std::vector<Row>& Rows() {
  const double m = kFeetPerMetre;
  static const std::vector<Row> rows = {
      {"US 3 x 1.4 ft box, side-tapered, outlet drowned 0.2 ft", false,
       Tapered(3.0, 1.4, 0.1, 250.0), 2, 0.2},
      {"US 3 x 1.4 ft box, side-tapered, free outlet", false, Tapered(3.0, 1.4, 0.1, 250.0), 2,
       -0.3},
      {"US 3 x 1.4 ft box, slope-tapered, free outlet", false, Tapered(3.0, 1.4, 0.1, 250.0), 3,
       -0.3},
      {"SI 0.9 x 0.45 m box, side-tapered, free outlet", true,
       Tapered(0.9 * m, 0.45 * m, 0.12, 70.0 * m), 2, -0.1 * m},
  };
  return rows;
}

// The sealed inlet's and the full barrel's headwater over the inlet invert (ft) at flow q.
double SealedInlet(const Barrel& b, double q) {
  const double v = q / b.barrels / (b.span * b.rise);
  return b.rise + (1.0 + b.ke) * v * v / kTwoG;
}

double FullBarrel(const Barrel& b, double q, double tailwaterOverCrown) {
  const double outletHead = b.rise + std::max(tailwaterOverCrown, 0.0);
  return outletHead + runtest::FullBarrelLoss(b, q).loss - b.slope * b.length;
}

// The flow (cfs) at which the two meet, by halving: the full barrel rises the faster.
double MeetingFlow(const Barrel& b, double tailwaterOverCrown) {
  double lo = 1.0, hi = 1000.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (FullBarrel(b, mid, tailwaterOverCrown) < SealedInlet(b, mid) ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

using TaperedInletSealedBarrelTest = runtest::RatingSweepTest;

TEST_F(TaperedInletSealedBarrelTest, HeadwaterIsTheLargerOfTheSealedInletAndTheFullBarrel) {
  for (const Row& r : Rows()) {
    const Barrel& b = r.barrel;
    const double meeting = MeetingFlow(b, r.tailwaterOverCrown);
    // Critical depth stands at the rise over the whole sweep: q^2 / g >= D^3 per foot of span.
    ASSERT_GT(0.9 * meeting / b.span, std::sqrt(32.2 * std::pow(b.rise, 3)));
    UnderEachOption(r.name, r.si, [&](int) {
      const std::vector<double> flows = runtest::FlowSweep(0.92 * meeting, 1.08 * meeting);
      CrossingFixture x(b, flows, kChannelInvert + b.rise + r.tailwaterOverCrown);
      EQV7CulvertCalcs& c = x.culvert();
      c.m_inletType = r.inletType;
      c.m_faceWidth = 2.5 * b.span;
      c.m_sideTaper = 5.0;
      c.m_faceDepressionSlope = 2.0;
      c.m_miteredCrestLength = 2.5 * b.span;
      x.Prepare();
      x.RunFull();
      const double inletInvert = kChannelInvert + b.slope * b.length;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double byHand =
            std::max(SealedInlet(b, flows[f]), FullBarrel(b, flows[f], r.tailwaterOverCrown));
        EXPECT_NEAR(x.out().m_culvertHeadwaterElev[f][0] - inletInvert, byHand, 0.01);
      }
    });
  }
}

}  // namespace

}  // namespace tapered_inlet_sealed_barrel_test_file
