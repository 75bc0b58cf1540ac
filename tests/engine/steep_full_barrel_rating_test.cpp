// Steep barrels with a free outlet and an inlet submerged under its control, swept in 0.1 %
// flow steps across the flows where their full-section friction passes the bed slope and the
// free surface reaches the section's largest free-surface discharge. Above the first, a
// barrel once filled behind a sealed inlet stays full from outlet to inlet, so its full-flow
// headwater is one it stands at; the rating used to keep the inlet's control below it up to
// the second and then step up to it at one flow (a pipe with a tapered inlet: 4.31 to
// 7.51 ft at 14.157 to 14.171 cfs). By hand, wherever Sf_full >= S / sqrt(1 + S^2) (the fall
// per foot of barrel, the length the friction acts along) and the full barrel's headwater lies
// above the inlet's control,
//   HWo = G + (29 n^2 Ls / R^(4/3) + Ke + 1) V^2/2g - S L,   2g = 64.4,
// G the free outlet's grade line, (dc + D)/2 for a critical depth above 0.75 D (between that
// with dc by hand and D, where the critical-depth search stops at the rise), Ls the slope
// length, S L the fall of the inverts. The engine works in feet whatever the display units:
// the metric rows are metric barrels run with the metric flag set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace steep_full_barrel_rating_test_file {

namespace {

using runtest::Barrel;
using runtest::Box;
using runtest::Circle;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kTailwaterHead = 0.3;  // ft over the outlet invert, below critical depth

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
  double inletHeadRatio;       // HW/D of inlet control
  double firstFlow, lastFlow;  // cfs, the sweep across the former window
};

const std::vector<Row>& Rows() {
  const double m = kFeetPerMetre;
  static const std::vector<Row> rows = {
      // Full-section friction reaches the bed at 18.0 cfs, the free surface's largest
      // discharge 19.4 cfs: the former window 18.0 to 19.4 cfs.
      {"US 1.5 ft pipe, n 0.024, S 0.10, 260 ft", false, Circle(1.5, 0.024, 0.10, 260.0), 2.6, 17.0,
       21.0},
      // 33.4 and 41.8 cfs: the box's free surface carries a quarter more than its full section.
      {"US 2 x 1.5 ft box, n 0.024, S 0.10, 260 ft", false, Box(2.0, 1.5, 0.024, 0.10, 260.0), 3.2,
       32.0, 44.0},
      {"SI 0.45 m pipe, n 0.024, S 0.10, 80 m", true, Circle(0.45 * m, 0.024, 0.10, 80.0 * m), 2.6,
       15.0, 20.0},
      {"SI 0.6 x 0.45 m box, n 0.024, S 0.10, 80 m", true,
       Box(0.6 * m, 0.45 * m, 0.024, 0.10, 80.0 * m), 3.2, 28.0, 40.0},
  };
  return rows;
}

// Critical depth by bisection of Q^2 T = 32.2 A^3.
double CriticalDepth(const Barrel& b, double q) {
  const double d = b.rise;
  if (b.shape == 2) return std::min(d, std::cbrt((q / b.span) * (q / b.span) / 32.2));
  double lo = 1e-6, hi = d * (1.0 - 1e-9);
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
    const double area = d * d / 8.0 * (theta - std::sin(theta));
    const double width = d * std::sin(theta / 2.0);
    (q * q * width < 32.2 * area * area * area ? hi : lo) = y;
  }
  return 0.5 * (lo + hi);
}

struct FullBarrel {
  double frictionSlope;  // ft/ft
  double lowHeadwater;   // ft over the inlet invert, grade line (dc + D)/2 with dc by hand
  double highHeadwater;  // the same with the grade line at the rise
};

FullBarrel ByHand(const Barrel& b, double flow) {
  const runtest::FullBarrelByHand full = runtest::FullBarrelLoss(b, flow);
  const double d = b.rise;
  const double dc = CriticalDepth(b, flow / b.barrels);
  const double grade = std::max(kTailwaterHead, (dc + d) / 2.0);
  return {full.frictionSlope, grade + full.loss - b.slope * b.length,
          std::max(kTailwaterHead, d) + full.loss - b.slope * b.length};
}

using SteepFullBarrelRatingTest = runtest::RatingSweepTest;

TEST_F(SteepFullBarrelRatingTest, ABarrelThatStaysFullOnceFilledHoldsItsFullFlowHeadwater) {
  for (const Row& r : Rows()) {
    UnderEachOption(r.name, r.si, [&](int option) {
      const Barrel& b = r.barrel;
      const std::vector<double> flows = runtest::FlowSweep(r.firstFlow, r.lastFlow);
      CrossingFixture x(b, flows, kChannelInvert + kTailwaterHead, r.inletHeadRatio);
      x.Prepare();
      x.RunFull();
      const double inletInvert = kChannelInvert + b.slope * b.length;
      const double inletControl = r.inletHeadRatio * b.rise;
      int fullByHand = 0;
      double previous = -1e300;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
        EXPECT_GE(hw, previous - 1e-6) << "the rating falls";
        previous = hw;
        const FullBarrel full = ByHand(b, flows[f]);
        if (full.frictionSlope < b.slope / std::sqrt(1.0 + b.slope * b.slope)) {
          // The full barrel drains behind a free outlet, its friction per foot of barrel short
          // of the inverts' fall per foot of barrel: under the profiles the inlet's control
          // holds; the full-flow option takes the full barrel at every flow.
          if (option == 2) {
            EXPECT_NEAR(hw, inletControl, 0.005);
          }
          EXPECT_GE(hw, inletControl - 0.005);
          continue;
        }
        if (full.lowHeadwater < inletControl + 0.005) continue;
        ++fullByHand;
        EXPECT_GE(hw, full.lowHeadwater - 0.005);
        EXPECT_LE(hw, full.highHeadwater + 0.005);
        EXPECT_EQ(x.out().m_flowTypeTextTable[f][0].substr(0, 2), "FF");
      }
      // Each sweep spans flows the hand check takes as full, below and above the section's
      // largest free-surface discharge.
      EXPECT_GT(fullByHand, 100);
    });
  }
}

}  // namespace

}  // namespace steep_full_barrel_rating_test_file
