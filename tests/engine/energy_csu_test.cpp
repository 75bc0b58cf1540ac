// Rigid-boundary basin alternatives: counts, getters and one alternative checked by
// its own momentum balance.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/energy/dissipators.h"
#include "tests/support/energy_fixture.h"

namespace energy_csu_test_file {

using namespace qv7Energy;
using energy_test::MakeCrossing;
using energy_test::Row;
using energy_test::SetRow;

namespace {

// Runs the rigid-boundary basin calculator on hand-filled crossings and compares its list of
// alternatives with values worked out in the tests. Each test fills flow row 1, binds the data
// object to culvert 0 and calls Compute, which writes its results into that data object, where the
// getters read them. SetCulvert has to come before Compute, because the data names the culvert
// column to read. Expected numbers come from closed formulas or from a root found here, so they do
// not lean on the calculator's own solvers.
Row CsuRow(double q, double yout, double v, double hydraulicDepth, double tw, double vt) {
  Row r;
  r.flow = q;
  r.outletDepth = yout;
  r.outletVelocity = v;
  r.hydraulicDepth = hydraulicDepth;
  r.tailwaterDepth = tw;
  r.tailwaterVelocity = vt;
  return r;
}

// Two 6 ft x 4 ft boxes, 300 cfs at 25 ft/s, into a wide, mild channel.
ECrossing WideBoxCrossing() {
  // Two 6 ft barrels make the culvert 12 ft wide, the W0 that the expected basin sizes are
  // multiples of. The 400 ft channel set below leaves room for the widest basin, 96 ft.
  ECrossing c = MakeCrossing(2, 6.0, 4.0, 2);
  c.m_tailwaterChannel.m_channelType = kTailwaterRectangular;
  c.m_tailwaterChannel.m_bottomWidth = 400.0;
  c.m_tailwaterChannel.m_channelSlope = 0.005;
  SetRow(c, 1, CsuRow(300.0, 1.0, 25.0, 1.0, 1.0, 2.0));
  return c;
}

}  // namespace

TEST(EnergyCsu, EveryBoxCombinationInAWideChannel) {
  ECrossing c = WideBoxCrossing();
  EDissSlCsuData d;
  qv7Energy::EDissSlCsu calc(d);
  d.SetCulvert(0);
  // The first-row width is available before Compute has run: 2 x 12 ft = 24 ft, also the width of
  // the first alternative.
  EXPECT_DOUBLE_EQ(calc.GetFirstRowWidth(c), 24.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_EQ(d.GetNumAlternatives(), 72);
  EXPECT_DOUBLE_EQ(d.GetBasinWidth(0), 24.0);
  // The last of the 72 alternatives sits at index 71 and is 8 x 12 = 96 ft wide, still well inside
  // the 400 ft channel.
  EXPECT_DOUBLE_EQ(d.GetBasinWidth(71), 96.0);
  EXPECT_EQ(d.GetNumRows(71), 6);
  EXPECT_EQ(d.GetNumElements(71), 30);
  EXPECT_DOUBLE_EQ(d.GetBasinDragCoefficient(71), 0.45);
  EXPECT_DOUBLE_EQ(d.GetElementHeightRatio(3), 0.37);
  EXPECT_DOUBLE_EQ(d.GetRowSpacingRatio(1), 6.0);
  EXPECT_DOUBLE_EQ(d.GetRowSpacingRatio(2), 12.0);
  EXPECT_DOUBLE_EQ(d.GetBasinCoefficient(), 0.7);

  // An index at the count reads 0 from every list.
  const int n = d.GetNumAlternatives();
  EXPECT_EQ(d.GetBasinLength(n), 0.0);
  EXPECT_EQ(d.GetBasinWidth(n), 0.0);
  EXPECT_EQ(d.GetBasinDragCoefficient(n), 0.0);
  EXPECT_EQ(d.GetNumElements(n), 0);
  EXPECT_EQ(d.GetNumRows(n), 0);
  EXPECT_EQ(d.GetElementWidth(n), 0.0);
  EXPECT_EQ(d.GetElementHeight(n), 0.0);
  EXPECT_EQ(d.GetElementHeightRatio(n), 0.0);
  EXPECT_EQ(d.GetRowSpacing(n), 0.0);
  EXPECT_EQ(d.GetRowSpacingRatio(n), 0.0);
  EXPECT_EQ(d.GetBasinDepthB(n), 0.0);
  EXPECT_EQ(d.GetBasinVelocityB(n), 0.0);
  EXPECT_EQ(d.GetExitDepth(n), 0.0);
  EXPECT_EQ(d.GetExitVelocity(n), 0.0);
  EXPECT_EQ(d.GetDivergence(n), 0.0);
  // A negative index must read as 0 too, so the getters need a check at both ends of the list.
  EXPECT_EQ(d.GetBasinLength(-1), 0.0);
}

TEST(EnergyCsu, FirstBoxAlternativeBalancesMomentum) {
  const double q = 300.0, yout = 1.0, v = 25.0, w0 = 12.0, tw = 1.0;
  ECrossing c = WideBoxCrossing();
  EDissSlCsuData d;
  qv7Energy::EDissSlCsu calc(d);
  d.SetCulvert(0);
  ASSERT_TRUE(calc.Compute(c, 1));

  // The Froude number uses the hydraulic depth of 1 ft: 25 / sqrt(32.2) = 4.41. The flow then
  // spreads to WA = 15.63 ft and slows to VA = 8.21 ft/s, which makes YA about 2.34 ft.
  const double fr1 = v / std::sqrt(32.2 * 1.0);
  const double wa = (4.0 / (3.0 * fr1) + 1.0) * w0;
  const double va = (1.65 - 0.3 * fr1) * v;
  const double ya = q / (wa * va);
  const double h = 0.91 * ya, l = 6.0 * h, w = 0.57 * w0, wb = 2.0 * w0;
  EXPECT_NEAR(d.GetElementHeight(0), h, 1e-12);
  EXPECT_NEAR(d.GetElementWidth(0), w, 1e-12);
  EXPECT_NEAR(d.GetRowSpacing(0), l, 1e-12);
  // Four row spacings plus two culvert widths: 4 x 12.77 + 24 = 75.07 ft.
  EXPECT_NEAR(d.GetBasinLength(0), 4.0 * l + 2.0 * w0, 1e-12);
  EXPECT_NEAR(d.GetDivergence(0), l / (0.7 * w0) + 4.0 / 7.0, 1e-12);
  EXPECT_DOUBLE_EQ(d.GetBasinDragCoefficient(0), 0.32);

  // Momentum: inflow pressure and momentum equal the drag of 14 elements plus the
  // outflow pressure and momentum at the exit velocity u.
  const double inflow = 0.7 * 62.4 * yout * yout * w0 / 2.0 + 1.94 * v * q;
  // The factor 0.97 is half the density 1.94, as in the usual drag law. The drag acts at the
  // approach velocity VA and not at the outlet velocity, and comes to about 4261 lb against an
  // inflow of 14812 lb.
  const double drag = 0.97 * (0.32 * h * w * 14.0) * va * va;
  auto residual = [&](double u) {
    return 62.4 / 2.0 * (q / (u * wb)) * (q / (u * wb)) * wb + 1.94 * q * u + drag - inflow;
  };
  // The residual falls and then rises with u, so it can have two roots. Its minimum is where the
  // derivative is zero, u = cbrt(402) = 7.38 ft/s; starting there keeps the bisection on the fast
  // root, about 17.5 ft/s.
  double lo = std::cbrt(2.0 * 31.2 * q / (wb * 1.94)), hi = 100.0;  // the rising branch
  ASSERT_LT(residual(lo), 0.0);
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2.0;
    (residual(mid) > 0.0 ? hi : lo) = mid;
  }
  const double u = (lo + hi) / 2.0;
  const double yb = q / (u * wb);
  EXPECT_NEAR(d.GetBasinDepthB(0), yb, 0.005 * yb);
  // The velocity uses the larger of tailwater and basin depth. Here yb is about 0.72 ft, below the
  // 1 ft tailwater, so the expected value is 300 / (1 x 24) = 12.5 ft/s.
  EXPECT_NEAR(d.GetBasinVelocityB(0), q / (std::max(tw, yb) * wb), 0.005 * v);
  // The coefficient 0.315 is a rounded form of 1 / cbrt(32.2) = 0.3143. With the 1e-12 tolerance
  // the exact cube root would not match.
  const double yc = 0.315 * std::pow(q / wb, 2.0 / 3.0);
  EXPECT_NEAR(d.GetExitDepth(0), yc, 1e-12);
  EXPECT_NEAR(d.GetExitVelocity(0), q / (wb * yc), 1e-12);
}

TEST(EnergyCsu, EveryCircularCombination) {
  // A slow, deep outlet (Fr 0.3) leaves every drag balance solvable.
  ECrossing c = MakeCrossing(1, 6.0, 6.0);
  c.m_tailwaterChannel.m_bottomWidth = 400.0;
  c.m_tailwaterChannel.m_channelType = kTailwaterRectangular;
  // The hydraulic depth is chosen backwards from the Froude number: 4 squared / (32.2 x depth) =
  // 0.09, so Fr = 0.3.
  SetRow(c, 1, CsuRow(100.0, 5.5, 4.0, 16.0 / (0.09 * 32.2), 1.0, 2.0));
  EDissSlCsuData d;
  qv7Energy::EDissSlCsu calc(d);
  d.SetCulvert(0);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_EQ(d.GetNumAlternatives(), 85);
  EXPECT_DOUBLE_EQ(d.GetBasinWidth(84), 42.0);
  EXPECT_DOUBLE_EQ(d.GetBasinDragCoefficient(84), 0.36);
  EXPECT_DOUBLE_EQ(d.GetElementHeightRatio(2), 0.31);
  EXPECT_DOUBLE_EQ(d.GetRowSpacingRatio(2), 6.0);
  EXPECT_DOUBLE_EQ(d.GetRowSpacingRatio(3), 12.0);

  // A fast outlet: the elements would stop the flow in most combinations, which are left out.
  SetRow(c, 1, CsuRow(300.0, 1.5, 30.0, 1.2, 1.0, 2.0));
  // The same data object is computed again, so the 85 earlier alternatives must be replaced and
  // not added to.
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_GT(d.GetNumAlternatives(), 0);
  EXPECT_LT(d.GetNumAlternatives(), 85);
  for (int i = 0; i < d.GetNumAlternatives(); ++i) {
    EXPECT_GT(d.GetBasinDepthB(i), 0.0);
    EXPECT_FALSE(std::isnan(d.GetBasinVelocityB(i)));
  }
}

TEST(EnergyCsu, NarrowChannelExitsAtTheTailwaterVelocity) {
  ECrossing c = WideBoxCrossing();
  // The channel is exactly 1.15 times the 24 ft basin, and that limit still counts as narrow. The
  // exit then takes the 2 ft/s tailwater velocity, giving a depth of 300 / 48 = 6.25 ft.
  c.m_tailwaterChannel.m_bottomWidth = 1.15 * (2.0 * 12.0);
  EDissSlCsuData d;
  qv7Energy::EDissSlCsu calc(d);
  d.SetCulvert(0);
  ASSERT_TRUE(calc.Compute(c, 1));
  ASSERT_GT(d.GetNumAlternatives(), 0);
  ASSERT_DOUBLE_EQ(d.GetBasinWidth(0), 24.0);
  EXPECT_DOUBLE_EQ(d.GetBasinVelocityB(0), 2.0);
  EXPECT_NEAR(d.GetBasinDepthB(0), 300.0 / (2.0 * 24.0), 1e-12);

  // One part in a billion above the limit is enough to leave the tailwater rule.
  c.m_tailwaterChannel.m_bottomWidth = 1.15 * 24.0 * (1.0 + 1e-9);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_NE(d.GetBasinVelocityB(0), 2.0);
}

TEST(EnergyCsu, CircularInletPressureCoefficient) {
  // D = 4 ft: X = Q / sqrt(D^5) = Q / 32.
  struct Case {
    double x;
    double cb;
  } cases[] = {
      {3.0, 0.56}, {3.7, 0.56}, {4.0, 1.0 - 0.118 * 4.0}, {5.9, 1.0 - 0.118 * 5.9}, {6.0, 0.3}};
  // The cases sit around both ends of the sloping line. At X = 3.7 the line would give 0.5634 but
  // 0.56 is expected, and at X = 6 it would give 0.292 but 0.3 is expected.
  for (const Case& k : cases) {
    ECrossing c = MakeCrossing(1, 4.0, 4.0);
    c.m_tailwaterChannel.m_bottomWidth = 200.0;
    const double q = 32.0 * k.x;
    SetRow(c, 1, CsuRow(q, 3.0, q / 10.0, 2.5, 2.0, 3.0));
    EDissSlCsuData d;
    qv7Energy::EDissSlCsu calc(d);
    d.SetCulvert(0);
    ASSERT_TRUE(calc.Compute(c, 1));
    EXPECT_NEAR(d.GetBasinCoefficient(), k.cb, 1e-12) << k.x;
  }
}

TEST(EnergyCsu, SteepChannelInterimDepth) {
  // Box 4 ft x 4 ft on a 12 % channel: YA solves U / y^2 + y = E on its shallow branch.
  const double q = 120.0, yout = 3.0, v = 10.0, s = 0.12, w0 = 4.0;
  ECrossing c = MakeCrossing(2, 4.0, 4.0);
  c.m_tailwaterChannel.m_channelSlope = s;
  c.m_tailwaterChannel.m_bottomWidth = 200.0;
  SetRow(c, 1, CsuRow(q, yout, v, yout, 1.0, 3.0));
  EDissSlCsuData d;
  qv7Energy::EDissSlCsu calc(d);
  d.SetCulvert(0);
  ASSERT_TRUE(calc.Compute(c, 1));
  const double fr1 = v / std::sqrt(32.2 * yout);
  const double wa = (4.0 / (3.0 * fr1) + 1.0) * w0;
  // Only a quarter of the velocity head counts, and the bed term 2 x 4 x 0.12 = 0.96 ft is taken
  // off: 3 + 0.388 - 0.96 = 2.428 ft.
  const double e = yout + 0.25 * v * v / 64.4 - 2.0 * w0 * s;
  const double u = 0.25 * q * q / (64.4 * wa * wa);
  const double ya = d.GetInterimDepth();
  EXPECT_NEAR(u / (ya * ya) + ya, e, 1e-3);
  // The left side of the equation is smallest at cbrt(2U) = 1.09 ft. A depth below that proves the
  // shallow root was taken, about 0.60 ft here.
  EXPECT_LT(ya, std::cbrt(2.0 * u));
  EXPECT_NEAR(d.GetInterimVelocity(), q / (ya * wa), 1e-9);
}

TEST(EnergyCsu, OtherShapesAndTheSelection) {
  ECrossing c = WideBoxCrossing();
  EDissSlCsuData d;
  qv7Energy::EDissSlCsu calc(d);
  d.SetCulvert(0);
  d.SetSelectedAlternative(80);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_EQ(d.GetSelectedAlternative(), 80);  // kept past the end of the list
  EXPECT_EQ(d.GetBasinLength(d.GetSelectedAlternative()), 0.0);
  c.m_culverts[0].m_shapeCode = 3;
  EXPECT_FALSE(calc.Compute(c, 1));
  EXPECT_EQ(d.GetNumAlternatives(), 0);
  EXPECT_EQ(d.GetBasinLength(0), 0.0);
  // Copies carry the lists deep.
  c.m_culverts[0].m_shapeCode = 2;
  ASSERT_TRUE(calc.Compute(c, 1));
  EDissSlCsuData copy = d;
  c.m_culverts[0].m_shapeCode = 3;
  // Recomputing with an unsupported shape empties the lists of d, so the copy keeps its 72 entries
  // only if it owns its own storage.
  calc.Compute(c, 1);
  EXPECT_EQ(copy.GetNumAlternatives(), 72);
  EXPECT_DOUBLE_EQ(copy.GetBasinWidth(0), 24.0);
}

}  // namespace energy_csu_test_file
