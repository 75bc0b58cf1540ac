// Riprap, Contra Costa, hook and impact basins against hand hydraulics and the
// tabulated brink depths.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/energy/dissipators.h"
#include "tests/support/energy_fixture.h"

namespace energy_streambed_test_file {

using namespace qv7Energy;
using energy_test::MakeCrossing;
using energy_test::Row;
using energy_test::SetRow;

namespace {

// Rounded to six decimals. The downstream table test builds its outlet depth from this value so
// that pi cancels and a distance lands exactly on a boundary.
constexpr double kPi = 3.141593;

// Velocity is passed in rather than derived, so for a box the caller must keep it equal to q / (W0
// yout). Hydraulic depth equals yout, which holds for a rectangular section.
Row OutletRow(double q, double yout, double v, double tw) {
  Row r;
  r.flow = q;
  r.outletDepth = yout;
  r.outletVelocity = v;
  r.hydraulicDepth = yout;
  r.tailwaterDepth = tw;
  r.tailwaterVelocity = 2.0;
  return r;
}

double SegmentArea(double d, double y) {
  const double r = d / 2.0;
  // Wetted angle, pi at half depth. The depth must lie between 0 and d.
  const double theta = 2.0 * std::acos((r - y) / r);
  return r * r * (theta - std::sin(theta)) / 2.0;
}

}  // namespace

TEST(EnergyBrink, TabulatedDepthsBilinear) {
  struct Case {
    int kind;
    double q, b, d, tw;
    // Expected brink depth as a share of D. The first case gives 0.275 x 4 = 1.1 ft.
    double ratio;
    bool outOfRange;
  } cases[] = {
      // Box X = Q/(b D^1.5) = 1, TW/D = 0.25: halfway between rows 0.2 and 0.3 of column 1.
      {2, 80.0, 10.0, 4.0, 1.0, 0.275, false},
      // Box X = 2.5, TW/D = 0.05: columns 2 and 3 of rows 0.0 and 0.1.
      {2, 200.0, 10.0, 4.0, 0.2, 0.445, false},
      // Box X = 8 at the last column.
      {2, 640.0, 10.0, 4.0, 0.0, 0.96, false},
      // Circular X = Q/D^2.5 = 5.5, TW/D = 0.45.
      {1, 176.0, 4.0, 4.0, 1.8, (0.8575 + 1.0) / 2.0, false},
      // Circular beyond X = 6: the X = 6 column holds.
      {1, 208.0, 4.0, 4.0, 0.0, 0.975, true},
  };
  for (const Case& c : cases) {
    double v = 0.0, y = 0.0;
    // Starts as the opposite of the expected flag, so the check passes only if the function writes
    // it.
    bool out = !c.outOfRange;
    ComputeBrinkDepth(c.q, c.kind, c.b, c.d, c.tw, v, y, &out);
    EXPECT_NEAR(y, c.ratio * c.d, 1e-9) << c.q;
    EXPECT_EQ(out, c.outOfRange) << c.q;
    // The velocity must follow from the returned depth by continuity, using the full width for a
    // box and the circle segment otherwise.
    const double area = c.kind == 2 ? y * c.b : SegmentArea(c.d, y);
    EXPECT_NEAR(v, c.q / area, 1e-4 * c.q / area) << c.q;
  }
}

TEST(EnergyRiprap, SupercriticalBoxUsesTheOutletAsBrink) {
  // Two 5 ft barrels: W0 = 10; yout 1 ft at 15 ft/s is supercritical.
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, OutletRow(150.0, 1.0, 15.0, 0.5));
  EDissSlRiprapData r;
  qv7Energy::EDissSlRiprap calc(r);
  r.SetCulvert(0);
  // Both stone sizes are still missing here, and without them there is no basin.
  EXPECT_FALSE(calc.Compute(c, 1));
  r.SetD50(0.5);
  r.SetDMax(0.8);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(r.GetBrinkDepth(), 1.0);
  EXPECT_DOUBLE_EQ(r.GetBrinkVelocity(), 15.0);
  EXPECT_DOUBLE_EQ(r.GetEquivalentDepth(), 1.0);
  EXPECT_DOUBLE_EQ(r.GetBrinkWidth(), 10.0);
  // About 2.64. Because this is above 1, the brink keeps the outlet depth and velocity, and the
  // table is not consulted.
  const double fr = 15.0 / std::sqrt(32.2);
  // TW/ye = 0.5: envelope coefficient 1.4.
  const double hs = (0.86 * std::pow(0.5, -0.55) * fr - 1.4) * 1.0;
  EXPECT_NEAR(r.GetPoolDepth(), hs, 1e-12);
  // The minimum governs: ten pool depths are 19.3 ft, less than three widths or 30 ft. The apron
  // is alike, 9.6 ft against one width of 10 ft, so the basin is 40 ft long.
  EXPECT_NEAR(r.GetPoolLength(), std::max(10.0 * hs, 30.0), 1e-12);
  EXPECT_NEAR(r.GetApronLength(), std::max(5.0 * hs, 10.0), 1e-12);
  const double lb = r.GetPoolLength() + r.GetApronLength();
  EXPECT_NEAR(r.GetBasinLength(), lb, 1e-12);
  EXPECT_NEAR(r.GetBasinWidth(), 10.0 + 2.0 * lb / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(r.GetRiprapThickness(), 1.2);  // 1.5 DMax above 2 D50
  EXPECT_DOUBLE_EQ(r.GetRiprapForeslope(), 1.6);  // 2 DMax above 3 D50
  const double w = r.GetBasinWidth();
  // The tailwater section has 2:1 sides: 2 x 0.5^2 + 0.5 x 36.67 = 18.8 sq ft, so about 8 ft/s.
  EXPECT_NEAR(r.GetAverageVelocityWithTailwater(), 150.0 / (2.0 * 0.25 + 0.5 * w), 1e-12);
  EXPECT_NEAR(r.GetPoolDepthOverD50(), hs / 0.5, 1e-12);
  EXPECT_NEAR(r.GetD50OverDepth(), 0.5, 1e-12);
  EXPECT_NEAR(r.GetTailwaterOverDepth(), 0.5, 1e-12);
  EXPECT_FALSE(r.IsOutOfTableRange());
}

TEST(EnergyRiprap, SubcriticalBoxTakesTheTabulatedBrink) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  // V = 80 / (10 x 3) : Fr < 1 at the outlet; X = 80 / (10 x 8) = 1, TW/D = 0.25.
  SetRow(c, 1, OutletRow(80.0, 3.0, 80.0 / 30.0, 1.0));
  EDissSlRiprapData r;
  qv7Energy::EDissSlRiprap calc(r);
  r.SetCulvert(0);
  r.SetD50(0.3);
  r.SetDMax(0.5);
  ASSERT_TRUE(calc.Compute(c, 1));
  // The 3 ft outlet depth, at a Froude number of about 0.27, is replaced by the tabulated 0.275 x
  // 4 = 1.1 ft. Velocity and Froude number must then follow from the new depth, and the latter
  // rises to about 1.22.
  EXPECT_NEAR(r.GetBrinkDepth(), 1.1, 1e-9);
  EXPECT_NEAR(r.GetBrinkVelocity(), 80.0 / 11.0, 1e-9);
  EXPECT_NEAR(r.GetEquivalentDepth(), 1.1, 1e-9);
  EXPECT_NEAR(r.GetBrinkFroude(), (80.0 / 11.0) / std::sqrt(32.2 * 1.1), 1e-9);
}

// Large stone in a weak flow drives the pool formula below zero: 0.86 x 0.683 x 1.057 - 2.0 is
// about -1.38. The depth is then held at 0, and the lengths fall back to their minimums of 30 and
// 10 ft.
TEST(EnergyRiprap, NegativePoolDepthAndTailwaterBands) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, OutletRow(60.0, 1.0, 6.0, 0.75));  // Fr 1.06, TW/ye exactly 0.75
  EDissSlRiprapData r;
  qv7Energy::EDissSlRiprap calc(r);
  r.SetCulvert(0);
  r.SetVelocityCondition(1);
  r.SetD50(2.0);
  r.SetDMax(2.5);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(r.GetPoolCoefficient(), 2.0);
  EXPECT_EQ(r.GetPoolDepth(), 0.0);
  EXPECT_DOUBLE_EQ(r.GetPoolLength(), 30.0);
  EXPECT_DOUBLE_EQ(r.GetApronLength(), 10.0);
  // At a tailwater ratio of 0.75 no downstream velocities are worked out, so all four stay zero.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(r.GetDownstreamVelocity(k), 0.0);

  // The coefficient is constant up to a ratio of 0.75, linear above that and constant again at
  // high tailwater. The pieces meet without a jump: 4 x 0.75 - 1.0 is 2.0 for condition 1, and 4 x
  // 0.75 - 1.6 is 1.4 for condition 0.
  struct Band {
    int condition;
    double tw;
    double coefficient;
  } bands[] = {{0, 0.75, 1.4},
               {1, 0.9, 4.0 * 0.9 - 1.0},
               {0, 0.9, 4.0 * 0.9 - 1.6},
               {1, 1.2, 3.0},
               {0, 1.2, 2.4}};
  for (const Band& b : bands) {
    SetRow(c, 1, OutletRow(60.0, 1.0, 6.0, b.tw));
    r.SetVelocityCondition(b.condition);
    ASSERT_TRUE(calc.Compute(c, 1));
    EXPECT_NEAR(r.GetPoolCoefficient(), b.coefficient, 1e-12) << b.tw;
  }
}

TEST(EnergyRiprap, DownstreamTableForHighTailwater) {
  // HS = 0 makes LB = 4 W0 = 40; De = sqrt(4 yout W0 / pi) = 8 makes LB/De = 5, so
  // the second distance is exactly 10.
  const double yout = 64.0 * kPi / 40.0;
  const double v = 14.0;
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  // Flow is width times depth times velocity, so the outlet row agrees with itself. Tailwater
  // equals outlet depth, a ratio of 1.
  SetRow(c, 1, OutletRow(10.0 * yout * v, yout, v, yout));
  EDissSlRiprapData r;
  qv7Energy::EDissSlRiprap calc(r);
  r.SetCulvert(0);
  r.SetVelocityCondition(1);
  r.SetD50(3.0);
  r.SetDMax(3.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  // The distances below depend on these two results. If either changes, the test stops here
  // instead of failing on velocities.
  ASSERT_EQ(r.GetPoolDepth(), 0.0);
  ASSERT_DOUBLE_EQ(r.GetBasinLength(), 40.0);
  const double x1 = 5.0;
  // The quadratic serves the first distance, 5 diameters, and gives 0.872 v or about 12.2 ft/s.
  const double v1 = v * (-0.0027 * x1 * x1 - 0.0171 * x1 + 1.0248);
  EXPECT_NEAR(r.GetDownstreamVelocity1(), v1, 1e-9);
  // A distance of exactly 10 already belongs to the power law, at 0.608 v. The quadratic would
  // give 0.584 v there, so the check tells the two apart.
  EXPECT_NEAR(r.GetDownstreamVelocity2(), 6.1803 * v * std::pow(10.0, -1.0072), 1e-6);
  EXPECT_NEAR(r.GetDownstreamVelocity4(), 6.1803 * v * std::pow(20.0, -1.0072), 1e-6);
  // The divisor is 64.34 and not the 64.4 that 2 x 32.2 would give. At this tolerance the two are
  // not interchangeable.
  EXPECT_NEAR(r.GetDownstreamRiprapSize1(), v1 * v1 / 64.34 * 0.692 / 1.65, 1e-9);
}

TEST(EnergyRiprap, D50ForTheMinimumPoolRatio) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, OutletRow(150.0, 1.0, 15.0, 0.5));
  EDissSlRiprapData r;
  qv7Energy::EDissSlRiprap calc(r);
  r.SetCulvert(0);
  // The stone size is what the call finds, so no D50 has to be set beforehand.
  const double d50 = calc.ComputeD50(c, 1);
  const double fr = 15.0 / std::sqrt(32.2);
  // Pool depth over stone size, with an equivalent depth of 1 ft. It falls as d grows, so the
  // wanted size is the last 0.001 ft step where it is still at least 2, close to 0.69 ft.
  auto ratio = [&](double d) { return (0.86 * std::pow(d, -0.55) * fr - 1.4) / d; };
  ASSERT_GT(d50, 0.0);
  EXPECT_LT(ratio(d50 + 0.001), 2.0);
  EXPECT_GE(ratio(d50), 2.0);
  EXPECT_DOUBLE_EQ(r.GetTailwaterDepthUsed(), 0.5);
}

TEST(EnergyRiprap, CircularAndOtherShapes) {
  // Circular: ye = sqrt(Q / 2V), W0 = D.
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  SetRow(c, 1, OutletRow(100.0, 1.5, 20.0, 0.5));
  EDissSlRiprapData r;
  qv7Energy::EDissSlRiprap calc(r);
  r.SetCulvert(0);
  r.SetD50(0.5);
  r.SetDMax(0.6);
  ASSERT_TRUE(calc.Compute(c, 1));
  // sqrt(0.5 x 100 / 20) = 1.58 ft. It comes from flow and velocity, while the brink depth stays
  // at the 1.5 ft of the row.
  EXPECT_NEAR(r.GetEquivalentDepth(), std::sqrt(0.5 * 100.0 / 20.0), 1e-12);
  EXPECT_DOUBLE_EQ(r.GetBrinkWidth(), 4.0);
  EXPECT_DOUBLE_EQ(r.GetBrinkDepth(), 1.5);
  // An arch: W0 = 2 ye.
  c.m_culverts[0].m_shapeCode = 3;
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_NEAR(r.GetBrinkWidth(), 2.0 * std::sqrt(2.5), 1e-12);
  // No velocity: nothing to design.
  SetRow(c, 1, OutletRow(100.0, 1.5, 0.0, 0.5));
  EXPECT_FALSE(calc.Compute(c, 1));

  // A slow circular outlet beyond the table: X = 200 / 4^2.5 = 6.25 holds the X = 6 column.
  c.m_culverts[0].m_shapeCode = 1;
  // The velocity is low enough to be subcritical, so the brink must come from the table, where X
  // passes the last column.
  SetRow(c, 1, OutletRow(200.0, 3.5, 5.0, 0.0));
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_TRUE(r.IsOutOfTableRange());
  EXPECT_NEAR(r.GetBrinkDepth(), 0.975 * 4.0, 1e-9);
  SetRow(c, 1, OutletRow(150.0, 3.5, 5.0, 0.0));
  ASSERT_TRUE(calc.Compute(c, 1));
  // X is now 150 / 32 = 4.69, inside the table, so the flag from the previous run must have been
  // cleared.
  EXPECT_FALSE(r.IsOutOfTableRange());
}

TEST(EnergyContraCosta, BoxDesign) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, OutletRow(150.0, 1.0, 15.0, 0.5));
  EDissSlContraCostaData d;
  qv7Energy::EDissSlContraCosta calc(d);
  d.SetCulvert(0);
  EXPECT_FALSE(calc.Compute(c, 1));  // no basin width
  d.SetBasinWidth(15.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  // The Froude number squared is 225 / 32.2 = 6.99, which gives h2 of about 1.72 ft. The 3.5 is
  // the ratio of L2 to h2, and it returns in most of the dimensions below.
  const double h2 = 1.0 * std::pow(3.5 / (1.35 * 225.0 / 32.2), -0.546);
  EXPECT_NEAR(d.GetH2(), h2, 1e-12);
  EXPECT_NEAR(d.GetH1(), h2 / 2.0, 1e-12);
  EXPECT_NEAR(d.GetL2(), 3.5 * h2, 1e-12);
  EXPECT_NEAR(d.GetL1(), 3.5 * h2 / 2.0, 1e-12);
  EXPECT_NEAR(d.GetL3(), std::pow(1.0 / 3.5, 0.68) * 3.75 * 3.5 * h2, 1e-12);
  // About 2.04 h2, or 3.5 ft.
  EXPECT_NEAR(d.GetBasinDepth(), 1.3 * std::pow(3.5, 0.36) * h2, 1e-12);
  EXPECT_NEAR(d.GetEndSillHeight(), 0.1 * d.GetBasinDepth(), 1e-12);
  EXPECT_NEAR(d.GetBasinLength(), d.GetL3() + d.GetL2(), 1e-12);
  // Critical flow over the 15 ft basin exit with 1:1 sides.
  const double yc = d.GetExitDepth();
  const double area = 15.0 * yc + yc * yc;
  // The 1:1 sides add yc on each bank, so the top width is 15 + 2 yc. The depth comes from a
  // search and is held to 1 %.
  EXPECT_NEAR(150.0 * 150.0 * (15.0 + 2.0 * yc) / (32.2 * area * area * area), 1.0, 0.01);
  EXPECT_NEAR(d.GetExitVelocity(), 150.0 / area, 1e-9);
  // GetMaxDepth has to give the same figure as the basin depth stored by Compute.
  EXPECT_NEAR(calc.GetMaxDepth(c, 1), d.GetBasinDepth(), 1e-12);
  EXPECT_DOUBLE_EQ(calc.GetChannelWidth(c), 10.0);
}

TEST(EnergyContraCosta, WidthRangeOfACircularCulvert) {
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  SetRow(c, 1, OutletRow(60.0, 2.0, 8.0, 0.5));
  EDissSlContraCostaData d;
  qv7Energy::EDissSlContraCosta calc(d);
  d.SetCulvert(0);
  double low = 0.0, high = 0.0;
  // The allowed width runs from one to three times W0, so 4 to 12 ft here. Both ends are written
  // to the arguments, the upper end is also returned, and W0 itself is stored in d.
  EXPECT_DOUBLE_EQ(calc.GetBasinWidthRange(c, 1, low, high), 12.0);
  EXPECT_DOUBLE_EQ(low, 4.0);
  EXPECT_DOUBLE_EQ(high, 12.0);
  EXPECT_DOUBLE_EQ(d.GetW0(), 4.0);
  // The design depth of a circular culvert is ye, not the outlet depth.
  const double ye = std::sqrt(0.5 * 60.0 / 8.0);
  // The two candidate depths are close, 1.94 ft for ye against 2.0 ft in the row, and only the
  // tight tolerance separates them.
  EXPECT_NEAR(calc.GetMaxDepth(c, 1),
              1.3 * std::pow(3.5, 0.36) * ye * std::pow(3.5 / (1.35 * 64.0 / (32.2 * ye)), -0.546),
              1e-12);
}

TEST(EnergyHook, TrapezoidalAndBothOptions) {
  // Box W0 = 10, y = 1, Fr = 2.0: narrow basin (a <= 1.25 W0).
  const double v = 2.0 * std::sqrt(32.2);
  const double q = 10.0 * v;
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, OutletRow(q, 1.0, v, 0.5));
  struct Case {
    // Wall option 1 has sloping sides, 1.5 or 2.0 by the side slope choice, and option 2 has
    // vertical walls. Only the steeper-sided 1.5 and vertical cases share a basin depth of 3.33.
    int wall;
    int slope;
    double z;
    double h6;
  } cases[] = {{1, 0, 1.5, 3.33}, {1, 1, 2.0, 2.69}, {2, 0, 0.0, 3.33}};
  for (const Case& k : cases) {
    EDissSlHookData h;
    qv7Energy::EDissSlHook calc(h);
    h.SetCulvert(0);
    h.SetWallOption(k.wall);
    h.SetSideSlopeChoice(k.slope);
    EXPECT_FALSE(calc.Compute(c, 1));  // no downstream width
    h.SetDownstreamWidth(12.0);
    ASSERT_TRUE(calc.Compute(c, 1)) << k.wall;
    EXPECT_DOUBLE_EQ(calc.GetBasinSideSlope(), k.z);
    // The basin is three widths long. Its lengths, W3 and sill height do not vary with the wall
    // option; only the depth, and H5 at 0.7 of it, do.
    EXPECT_NEAR(h.GetBasinLength(), 30.0, 1e-12);
    EXPECT_NEAR(h.GetL1(), 12.5, 1e-12);
    EXPECT_NEAR(h.GetL2(), 20.85, 1e-12);
    EXPECT_NEAR(h.GetW3(), 2.45, 1e-12);
    EXPECT_NEAR(h.GetBasinDepth(), k.h6, 1e-12);
    EXPECT_NEAR(h.GetH5(), 0.7 * k.h6, 1e-12);
    EXPECT_NEAR(h.GetEndSillHeight(), 0.67, 1e-12);
    EXPECT_NEAR(h.GetW5(), 0.33 * 12.0, 1e-12);
    // At Froude number 2 the velocity is divided by 1.549, so the exit flow needs 15.49 sq ft.
    const double af = 1.16 * 2.0 - 0.771;
    EXPECT_NEAR(h.GetExitVelocity(), v / af, 1e-9);
    const double area = q / (v / af);
    const double y = h.GetExitDepth();
    // The depth must satisfy the section's area equation, which for vertical walls reduces to
    // 15.49 / 12 = 1.29 ft. The 0.2 % allows for the search.
    EXPECT_NEAR(k.z * y * y + 12.0 * y, area, 0.002 * area) << k.wall;
  }
}

TEST(EnergyHook, WarpedWingwalls) {
  const double fr = 2.4;
  const double v = fr * std::sqrt(32.2);
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  c.m_tailwaterChannel.m_bottomWidth = 20.0;
  SetRow(c, 1, OutletRow(10.0 * v, 1.0, v, 0.5));
  EDissSlHookData h;
  qv7Energy::EDissSlHook calc(h);
  h.SetCulvert(0);
  EXPECT_DOUBLE_EQ(calc.InitDownstreamWidth(c), 20.0);
  EXPECT_TRUE(h.IsDownstreamWidthSet());
  EXPECT_DOUBLE_EQ(calc.GetMaxBasinBottomWidth(c, 1), 20.0);
  // No wall option is set in this test, so the warped wingwalls are what the data starts with.
  ASSERT_TRUE(calc.Compute(c, 1));
  const double t = std::tan(5.5 * kPi / 180.0);
  // Each wall flares 5.5 degrees, and the length follows from widening 10 ft to 20 ft: 10 / (2 x
  // 0.0963) = 51.9 ft.
  const double lb = (20.0 - 10.0) / (2.0 * t);
  EXPECT_NEAR(h.GetBasinLength(), lb, 1e-9);
  EXPECT_NEAR(h.GetL1(), 0.75 * lb, 1e-9);
  // At 0.75 of the length, 0.75 of the 10 ft widening is done, so W1 is 17.5 ft.
  EXPECT_NEAR(h.GetW1(), 10.0 + 2.0 * 0.75 * lb * t, 1e-9);
  EXPECT_NEAR(h.GetW2(), 0.66 * h.GetW1(), 1e-9);
  EXPECT_NEAR(h.GetBasinDepth(), 2.0, 1e-12);
  EXPECT_NEAR(h.GetH1(), 1.0 / 1.4, 1e-12);
  // The hook widths keep W3 between 1.4 and 2.6 hook widths.
  EXPECT_GE(h.GetW3(), 1.4 * h.GetW4() - 1e-9);
  EXPECT_LE(h.GetW3(), 2.6 * h.GetW4() + 1e-9);
  // LB / W0 = 5.2: mean of the long-basin line and G at Fr 2.4.
  ASSERT_GT(lb, 4.25 * 10.0);
  ASSERT_LE(lb, 5.75 * 10.0);
  // The two lines give 1.513 and 1.599, and their mean is 1.556. The asserts above make sure the
  // length ratio lies in the band where this mean applies.
  const double af = ((0.632 * fr - 0.0039) + (0.491 * fr + 0.421)) / 2.0;
  EXPECT_NEAR(h.GetExitVelocity(), v / af, 1e-9);
  EXPECT_NEAR(h.GetExitDepth(), 10.0 * v / (v / af) / 20.0, 0.002);  // vertical walls at the exit
}

TEST(EnergyHook, OutsideTheFroudeBandsThereIsNoDesign) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, OutletRow(50.0, 1.0, 5.0, 0.5));  // Fr 0.88
  EDissSlHookData h;
  qv7Energy::EDissSlHook calc(h);
  h.SetCulvert(0);
  h.SetWallOption(1);
  h.SetDownstreamWidth(12.0);
  EXPECT_FALSE(calc.Compute(c, 1));
  // The width and wall option are set, so only the Froude number can cause the failure, and the
  // exit velocity stays at its initial zero.
  EXPECT_EQ(h.GetExitVelocity(), 0.0);
}

TEST(EnergyUsbr6, TableRowsByBasinWidth) {
  // Box outlet at Fr 2: h = 0.56, E = y (Fr^2/2 + 1) = 3 y, so E/h = 3 y / 0.56.
  struct Case {
    // The ratio E/h is the basin width before rounding. A width of 12.5 is nudged up so that
    // rounding error cannot drop it to 12, and 25 lies past the table, so it takes the 20 ft
    // dimensions, keeps its own width and sets the flag.
    double ratio;
    int row;
    double width;
    bool out;
  } cases[] = {{3.0, 4, 4.0, false},
               {12.5 * (1 + 1e-9), 13, 13.0, false},
               {20.0, 20, 20.0, false},
               {25.0, 20, 25.0, true}};
  // Dimensions in inches, one line for each case, in the order of the getter checks below. The
  // last two lines are equal because the 25 ft basin reuses the 20 ft row.
  const double inches[][14] = {{37, 65, 18, 8, 28, 37, 20, 4, 13, 6, 6, 6, 6, 3},
                               {120, 208, 59, 26, 89, 120, 65, 12, 36, 10, 11, 8, 10, 4},
                               {184, 319, 90, 40, 137, 184, 100, 18, 36, 14, 14, 10, 14, 8},
                               {184, 319, 90, 40, 137, 184, 100, 18, 36, 14, 14, 10, 14, 8}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Case& k = cases[i];
    // Inverts E/h = 3 y / 0.56 to get the outlet depth that produces the wanted ratio.
    const double y = k.ratio * 0.56 / 3.0;
    const double v = 2.0 * std::sqrt(32.2 * y);
    const double q = 10.0 * y * v;
    ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
    SetRow(c, 1, OutletRow(q, y, v, 0.5));
    EDissSlUsbr6Data d;
    qv7Energy::EDissSlUsbr6 calc(d);
    d.SetCulvert(0);
    ASSERT_TRUE(calc.Compute(c, 1));
    EXPECT_DOUBLE_EQ(d.GetBasinWidth(), k.width) << k.ratio;
    EXPECT_EQ(d.IsOutOfTableRange(), k.out);
    const double* t = inches[i];
    EXPECT_DOUBLE_EQ(d.GetBasinHeight(), t[0] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetBasinLength(), t[1] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetBaffleHeight(), t[2] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetHeightToBottom(), t[3] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetLengthToBaffle(), t[4] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetLengthToSill(), t[5] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetEndSillTop(), t[6] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetBasinTop(), t[7] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetEndSillWingWall(), t[8] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetThicknessBaffle(), t[9] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetThicknessBottom(), t[10] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetThicknessTop(), t[11] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetThicknessBack(), t[12] / 12.0);
    EXPECT_DOUBLE_EQ(d.GetThicknessFillets(), t[13] / 12.0);
    const double e = 3.0 * y;
    // At Froude number 2 the loss is 0.29 x 2 - 0.152 = 0.428 of the entering energy, so 57 %
    // remains.
    EXPECT_NEAR(d.GetExitEnergy(), e - (0.29 * 2.0 - 0.152) * e, 1e-9);
    const double yc = 0.315 * std::pow(q / k.width, 2.0 / 3.0);
    // The exit is at critical depth across the basin width, and the velocity then follows from
    // continuity.
    EXPECT_NEAR(d.GetExitDepth(), yc, 1e-12);
    EXPECT_NEAR(d.GetExitVelocity(), q / (yc * k.width), 1e-9);
  }
}

TEST(EnergyUsbr6, CircularUsesTheEquivalentDepth) {
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  SetRow(c, 1, OutletRow(100.0, 3.0, 40.0, 0.5));
  EDissSlUsbr6Data d;
  qv7Energy::EDissSlUsbr6 calc(d);
  d.SetCulvert(0);
  ASSERT_TRUE(calc.Compute(c, 1));
  const double y = std::sqrt(0.5 * 100.0 / 40.0);
  const double fr = 40.0 / std::sqrt(32.2 * y);
  // Guards the choice of formulas: the Froude number is about 6.67, and the expressions used below
  // for h and the loss are those for values above 5.
  ASSERT_GT(fr, 5.0);
  const double e = 1600.0 / 64.4 + y;
  // The energy of 25.96 ft over h = 2.6 gives 9.99, which rounds to a 10 ft basin. The lower limit
  // of 4 ft is applied before rounding.
  EXPECT_DOUBLE_EQ(d.GetBasinWidth(), std::floor(std::max(e / (0.57 * fr - 1.2), 4.0) + 0.5));
  EXPECT_NEAR(d.GetExitEnergy(), e - (0.05 * fr + 0.415) * e, 1e-9);
}

}  // namespace energy_streambed_test_file
