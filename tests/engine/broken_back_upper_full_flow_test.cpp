// The outlet-control depth a broken-back barrel shows while its steep upper segment runs at
// inlet control (S2n): the upper segment's full-barrel head where the inlet's control exceeds
// it, hL = (29 n^2 L/R^(4/3) + Ke) V^2/64.4 + V^2/64.4 over the segment's slope length on the
// free outlet's grade line at the break, max(tailwater head, yc) (yc the flow's own critical
// depth, up to 0.73 D), less the segment's fall; the segment's own otherwise. The head used to
// stand on whatever critical depth an earlier run had left in the segment's block (that of the
// inlet-control table's low-flow limit), which hid it behind the inlet's control at low flows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"

namespace broken_back_upper_full_flow_test_file {

namespace {

using bbtest::kKe;
using bbtest::kN;
using bbtest::kPi;
using bbtest::kRise;

// Critical depth (ft) of q (cfs) in the circle, by bisection on Q^2 T = g A^3.
double CircleCritical(double q) {
  double lo = 1e-6, hi = kRise - 1e-9;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    const double t = 2.0 * std::acos(1.0 - 2.0 * y / kRise);
    const double a = kRise * kRise / 8.0 * (t - std::sin(t));
    const double w = kRise * std::sin(t / 2.0);
    (a * a * a / w * 32.2 < q * q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

class BrokenBackUpperFullFlow : public bbtest::ShapeDatabaseTest {
 protected:
  void TearDown() override {
    SetUnitSystemFlag(0);
    bbtest::ShapeDatabaseTest::TearDown();
  }
};

TEST_F(BrokenBackUpperFullFlow, TheShownOutletControlStandsOnTheFlowsOwnCriticalDepth) {
  // The fixture's double barrel: inlet 18.5 ft, upper break 18.4 ft 25 ft down, a steep
  // section to 15.0 ft and a level runout; a still tailwater at 18.5 ft, 0.1 ft over the break.
  const double tailwater = 18.5;
  const double inlet = 18.5, upperBreak = 18.4;
  const double length = std::hypot(25.0, inlet - upperBreak);
  const std::vector<double> flows = {10, 15, 20, 25, 30, 40, 50, 60, 70};
  for (int units : {0, 1}) {
    for (int option : {1, 2}) {
      SCOPED_TRACE(std::string(units ? "SI" : "U.S.") +
                   (option == 1 ? ", full flow" : ", profiles"));
      SetUnitSystemFlag(units);
      SetOutletControlOptionValue(option);
      ECrossing x = bbtest::BuildDouble("upper full flow", tailwater);
      crossingFlow::ECrossingFlow& cf = x.m_output.m_crossingFlow;
      cf.SetMethod(crossingFlow::kUserDefined);
      cf.SetNumFlows(static_cast<int>(flows.size()));
      for (std::size_t i = 0; i < flows.size(); ++i) cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
      ASSERT_TRUE(AnalyzeCrossing(x, false));
      int shownFull = 0;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        ASSERT_EQ(x.m_output.m_flowTypeTextTable[f][0], "S2n");
        const double v = flows[f] / (kPi * kRise * kRise / 4.0);
        const double loss = (29.0 * kN * kN * length + kKe + 1.0) * v * v / 64.4;
        const double yc = CircleCritical(flows[f]);
        ASSERT_LT(yc, 0.73 * kRise);
        const double full = loss + std::max(tailwater - upperBreak, yc) - (inlet - upperBreak);
        const double inletControl = x.m_output.m_TICH[f][0];
        if (inletControl > full) ++shownFull;
        EXPECT_NEAR(x.m_output.m_TOCH[f][0], std::min(inletControl, full), 0.002);
      }
      EXPECT_EQ(shownFull, static_cast<int>(flows.size()));
    }
  }
}

}  // namespace

}  // namespace broken_back_upper_full_flow_test_file
