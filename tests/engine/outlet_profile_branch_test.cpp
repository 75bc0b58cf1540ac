// Profile classification of sloped barrels, each row a small crossing run through
// mode 1 and mode 4: the profile text, the flow type and the outlet depth. The
// critical and normal depths that pick each row's tailwater come from the test's
// own formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "culvert_run_fixture.h"

namespace outlet_profile_branch_test_file {

namespace {

using runtest::Barrel;
using runtest::BoxCritical;
using runtest::BoxNormal;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

struct BranchRow {
  const char* name;
  Barrel barrel;
  double flow;
  double tailwaterHead;   // above the outlet invert
  double inletHeadRatio;  // HW/D of inlet control
  int outletControlOption;
  const char* text;
  int flowType;
  double outletDepth;  // < 0: the row's critical depth; NAN: not checked
};

Barrel Box(double slope) {
  Barrel b;
  b.slope = slope;
  return b;
}

Barrel Circle(double slope) {
  Barrel b;
  b.shape = 1;
  b.span = b.rise = 4.0;
  b.slope = slope;
  return b;
}

class OutletProfileBranchTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;
};

TEST_F(OutletProfileBranchTest, DepthsOfTheTableBarrels) {
  // The rows below rely on these: a mild and a steep 6 x 4 box at 100 cfs.
  const double yc = BoxCritical(100.0, 6.0);
  EXPECT_NEAR(yc, 2.05, 0.01);
  EXPECT_GT(BoxNormal(100.0, 6.0, 0.012, 0.001, 4.0), 3.1);
  EXPECT_LT(BoxNormal(100.0, 6.0, 0.012, 0.001, 4.0), 3.3);
  EXPECT_LT(BoxNormal(100.0, 6.0, 0.012, 0.01, 4.0), 1.45);
}

TEST_F(OutletProfileBranchTest, BranchTable) {
  const double mild = 0.001;
  const double steep = 0.01;
  const BranchRow rows[] = {
      // Mild box at 100 cfs: yc 2.05, yn 3.2, rise 4; the inlet crown stands 0.1 ft
      // above the outlet crown.
      {"FFf box", Box(mild), 100.0, 4.5, 0.1, 2, "FFf", 4, 4.0},
      // At 60 cfs the full barrel's friction slope is below the bed: it fills only
      // part of the length behind the submerged outlet.
      {"M1f box", Box(mild), 60.0, 4.02, 0.1, 2, "M1f", 3, 4.0},
      // At 80 cfs: yc 1.77, yn 2.7.
      {"M1t box", Box(mild), 80.0, 3.2, 0.1, 2, "M1t", 3, 3.2},
      {"M1t box, inlet submerged", Box(mild), 80.0, 3.2, 1.5, 2, "M1t", 7, 3.2},
      {"M2t box", Box(mild), 100.0, 2.5, 0.1, 2, "M2t", 3, 2.5},
      {"M2c box", Box(mild), 100.0, 0.5, 0.1, 2, "M2c", 2, -1.0},
      {"M2c box, inlet submerged", Box(mild), 100.0, 0.5, 1.5, 2, "M2c", 7, -1.0},
      // 4 ft circle at 30 cfs: yn about 2.3.
      {"FFf circle", Circle(mild), 30.0, 4.5, 0.1, 2, "FFf", 4, 4.0},
      {"M1t circle", Circle(mild), 30.0, 3.0, 0.1, 2, "M1t", 3, 3.0},
      {"M1t circle, inlet submerged", Circle(mild), 30.0, 3.0, 1.5, 2, "M1t", 7, 3.0},
      // Full flow only: the outlet free above and below critical depth.
      {"FFt box, option 1", Box(mild), 100.0, 2.5, 0.1, 1, "FFt", 6, 2.5},
      {"FFc box, option 1", Box(mild), 100.0, 0.5, 0.1, 1, "FFc", 6, -1.0},
      {"FFc box at yc above the rise", Box(mild), 300.0, 0.5, 0.1, 1, "FFc", 6, 4.0},
      {"FFt circle, option 1", Circle(mild), 30.0, 3.0, 0.1, 1, "FFt", 6, 3.0},
      // Steep box at 100 cfs: yn 1.4; the inlet crown stands 1 ft above the outlet crown.
      {"FFf steep box", Box(steep), 100.0, 5.5, 0.1, 2, "FFf", 4, 4.0},
      {"S1f box", Box(steep), 100.0, 4.5, 0.1, 2, "S1f", 1, 4.0},
      {"S1t box", Box(steep), 100.0, 3.8, 0.1, 2, "S1t", 1, 3.8},
      {"JS1t box", Box(steep), 100.0, 3.0, 0.1, 2, "JS1t", 1, 3.0},
      // At 150 cfs (yc 2.69, yn 1.84) the jump forms behind a submerged outlet.
      {"JS1f box", Box(steep), 150.0, 4.2, 0.1, 2, "JS1f", 1, 4.2},
      {"S2n box", Box(steep), 100.0, 0.5, 0.1, 2, "S2n", 1, NAN},
      {"S2n box, inlet submerged", Box(steep), 100.0, 0.5, 1.5, 2, "S2n", 5, NAN},
  };
  for (const BranchRow& r : rows) {
    SCOPED_TRACE(r.name);
    SetOutletControlOptionValue(r.outletControlOption);
    CrossingFixture x(r.barrel, {r.flow}, kChannelInvert + r.tailwaterHead, r.inletHeadRatio);
    x.Prepare();
    x.RunFull();
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], r.text);
    EXPECT_EQ(x.out().m_flowTypeCodeTable[0][0], r.flowType);
    const double yc = r.barrel.shape == 2 ? BoxCritical(r.flow, r.barrel.span) : 0.0;
    const double expected = r.outletDepth < 0 ? yc : r.outletDepth;
    if (!std::isnan(expected)) {
      EXPECT_NEAR(x.out().m_TDOUT[0][0], expected, 0.005);
    }
    if (std::string(r.text) == "S2n") {
      // The supercritical drawdown from the inlet tends to normal depth.
      const double yn = BoxNormal(r.flow, r.barrel.span, r.barrel.n, r.barrel.slope, r.barrel.rise);
      EXPECT_GT(x.out().m_TDOUT[0][0], yn);
      EXPECT_LT(x.out().m_TDOUT[0][0], yc);
    }
  }
}

TEST_F(OutletProfileBranchTest, EqualNormalAndCriticalDepthIsSteep) {
  Barrel box;
  CrossingFixture x(box, {100.0}, kChannelInvert + 0.5);
  x.Prepare();
  // The normal-flow table's first row carries the flow at critical depth exactly.
  EQV7CulvertCalcs& c = x.culvert();
  const double yc = c.ComputeCriticalDepth(100.0);
  c.m_depthTable[1][0] = yc;
  c.m_normalFlowTable[1][0] = 100.0;
  x.RunFull();
  EXPECT_DOUBLE_EQ(x.out().m_TDNO[0][0], x.out().m_TDCO[0][0]);
  EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], "S2n");
  EXPECT_EQ(x.out().m_flowTypeCodeTable[0][0], 1);
}

}  // namespace

}  // namespace outlet_profile_branch_test_file
