// Baffled apron, increased resistance and tumbling flow against hand hydraulics.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/energy/dissipators.h"
#include "tests/support/energy_fixture.h"

namespace energy_internal_test_file {

using namespace qv7Energy;
using energy_test::BoxRow;
using energy_test::MakeCrossing;
using energy_test::Row;
using energy_test::SetRow;

namespace {

// Manning capacity of a circle of diameter d flowing y deep.
double CircleCapacity(double d, double y, double n, double s) {
  // The depth y must lie above 0 and at most d. At y = 0 the area and perimeter are both 0 and
  // their ratio is undefined, and above d the acos argument leaves its range.
  const double r = d / 2.0;
  // Angle of the wetted arc seen from the centre: y = r gives acos(0) twice, so pi for a half-full
  // circle, and y = d gives 2 pi.
  const double theta = 2.0 * std::acos((r - y) / r);
  const double a = r * r * (theta - std::sin(theta)) / 2.0;
  const double p = r * theta;
  return 1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s);
}

// Same segment area as in CircleCapacity, kept apart so that an exit velocity can be checked as Q
// / A at the depth the search returned.
double CircleArea(double d, double y) {
  const double r = d / 2.0;
  const double theta = 2.0 * std::acos((r - y) / r);
  return r * r * (theta - std::sin(theta)) / 2.0;
}

// Bisection on depth: capacity grows with depth in an open rectangle, so a capacity below q moves
// the lower bound up and any other moves the upper bound down. The bracket ends at 100 ft, and a
// flow above the capacity there would simply return about 100.
double RectangleNormalDepth(double q, double n, double s, double w) {
  double lo = 1e-6, hi = 100.0;
  // 200 halvings of a 100 ft bracket go far past double precision, so the result adds no error of
  // its own to the tolerances below.
  for (int i = 0; i < 200; ++i) {
    const double y = (lo + hi) / 2.0;
    // The wetted perimeter w + 2y counts the bottom and both sides but no top, which makes this
    // valid for free surface flow only.
    const double cap = 1.486 / n * w * y * std::pow(w * y / (w + 2 * y), 2.0 / 3.0) * std::sqrt(s);
    (cap < q ? lo : hi) = y;
  }
  return (lo + hi) / 2.0;
}

}  // namespace

// Works backwards from a round block height: critical depth 1.25 ft fixes q at about 79.3 cfs, and
// every block dimension can then be read as a plain factor.
TEST(EnergyUsbr9, BaffledApronDimensions) {
  // BH = 0.8 yc = 1 ft: yc = 1.25 ft over the 10 ft channel bottom.
  const double q = 10.0 * std::sqrt(32.2 * std::pow(1.25, 3.0));
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, BoxRow(q, 10.0, 2.0, 1.0, 1.0));
  EDissUsbr9Data d;
  // The calculator works on the data object it was built with. Inputs set on d afterwards are seen
  // by calc, and results are read back from d.
  qv7Energy::EDissUsbr9 calc(d);
  d.SetCulvert(0);
  EXPECT_FALSE(calc.Compute(c, 1));  // nothing entered yet
  // Each Init call returns its default and also stores it in d, which is why the four Set flags
  // are true afterwards without any setter call.
  EXPECT_DOUBLE_EQ(calc.InitApproachChannelSlope(c), 0.005);
  EXPECT_DOUBLE_EQ(calc.InitVerticalDropHeight(c), 2.0);
  EXPECT_DOUBLE_EQ(calc.InitApronSlope(c), 2.0);
  EXPECT_DOUBLE_EQ(calc.InitApronWidth(c), 10.0);
  EXPECT_TRUE(d.IsApproachChannelSlopeSet() && d.IsVerticalDropHeightSet() && d.IsApronSlopeSet() &&
              d.IsApronWidthSet());
  // With the 2 ft drop, a slope of 50 gives a 100 ft apron and so a row count large enough to
  // test. The default slope of 2 would leave only 4 ft.
  d.SetApronSlope(50.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_NEAR(d.GetChannelCriticalDepth(), 1.25, 1e-12);
  EXPECT_NEAR(d.GetBlockHeight(), 1.0, 1e-12);
  // The rounded figure pins the number and the next check pins the formula: legs of 1.78 and 0.89
  // block heights, in the 2:1 ratio, give sqrt(3.9605) = 1.9901.
  EXPECT_NEAR(d.GetBaffleToBaffle(), 1.9901, 5e-5);
  EXPECT_NEAR(d.GetBaffleToBaffle(), std::sqrt(1.78 * 1.78 + 0.89 * 0.89), 1e-12);
  EXPECT_EQ(d.GetNumberOfRows(), 50);  // 100 / 1.9901 = 50.2
  // The block height is 1 ft, so 1.5, 0.7, 0.2 and 3.0 are the ratios to it.
  EXPECT_NEAR(d.GetBlockWidth(), 1.5, 1e-12);
  EXPECT_NEAR(d.GetBlockBase(), 0.7, 1e-12);
  EXPECT_NEAR(d.GetBlockTop(), 0.2, 1e-12);
  EXPECT_NEAR(d.GetApronHeight(), 3.0, 1e-12);
  // One third of the critical velocity: 79.3 / 12.5 = 6.34 ft/s, so about 2.11 ft/s.
  EXPECT_NEAR(d.GetApronVelocity(), q / (1.25 * 10.0) / 3.0, 1e-12);
  // The length is measured horizontally, 2 x 50. Along the slope it would be 100.02 and fail this
  // check.
  EXPECT_DOUBLE_EQ(d.GetTotalLength(), 100.0);
  // Normal depth of the 10 ft, 2:1 approach channel by Manning.
  const double yn = d.GetChannelDepth();
  const double a = 10.0 * yn + 2.0 * yn * yn;
  // Each 2:1 bank is yn sqrt(1 + 4) long, hence sqrt(5) for both sides.
  const double p = 10.0 + 2.0 * yn * std::sqrt(5.0);
  // The returned depth need only reproduce the flow within 1 %. The velocity below is tight
  // because it is q over the area at that same depth.
  EXPECT_NEAR(1.486 / 0.035 * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(0.005), q, 0.01 * q);
  EXPECT_NEAR(d.GetChannelVelocity(), q / a, 1e-12);
}

TEST(EnergyUsbr9, SupercriticalApproachIsRejected) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  // Vertical banks turn the channel into a rectangle, so RectangleNormalDepth can serve as the
  // independent check further down.
  c.m_tailwaterChannel.m_sideSlope = 0.0;
  c.m_tailwaterChannel.m_manningsN = 0.013;
  SetRow(c, 1, BoxRow(200.0, 10.0, 2.0, 1.0, 1.0));
  EDissUsbr9Data d;
  qv7Energy::EDissUsbr9 calc(d);
  d.SetCulvert(0);
  d.SetVerticalDropHeight(2.0);
  d.SetApronSlope(30.0);
  d.SetApronWidth(10.0);
  d.SetApproachChannelSlope(0.001);
  // Critical depth for 20 cfs per foot is about 2.32 ft. On a 0.001 slope the normal depth is
  // about 3.4 ft, which is deeper and therefore subcritical.
  ASSERT_TRUE(calc.IsApproachFlowSubcritical(c, 1));
  ASSERT_TRUE(calc.Compute(c, 1));
  // Kept from the accepted run to show that the rejected one below leaves the last valid result in
  // place.
  const double length = d.GetBaffleToBaffle();
  // On 5 % the smooth rectangular channel runs supercritical: q^2 / (g yn^3) > 1.
  d.SetApproachChannelSlope(0.05);
  const double yn = RectangleNormalDepth(200.0, 0.013, 0.05, 10.0);
  // Confirms the set-up before the code is judged: normal depth is about 0.92 ft, well under the
  // 2.32 ft critical depth.
  ASSERT_GT(20.0 * 20.0 / (32.2 * yn * yn * yn), 1.0);
  EXPECT_FALSE(calc.IsApproachFlowSubcritical(c, 1));
  EXPECT_FALSE(calc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(d.GetBaffleToBaffle(), length);
}

TEST(EnergyUsbr9, UnitDischarge) {
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  SetRow(c, 1, BoxRow(600.0, 10.0, 2.0));
  EDissUsbr9Data d;
  qv7Energy::EDissUsbr9 calc(d);
  d.SetCulvert(0);
  // Starting values that differ from the expected outputs, so the checks prove that both arguments
  // are written even while no apron width is set.
  double q = -1.0, limit = 0.0;
  EXPECT_TRUE(calc.CheckUnitDischarge(c, 1, q, limit));
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(limit, 60.0);
  d.SetApronWidth(10.0);
  // 600 / 10 is exactly the limit of 60, and that already fails. The 12 ft apron brings it down to
  // 50 and passes.
  EXPECT_FALSE(calc.CheckUnitDischarge(c, 1, q, limit));
  EXPECT_DOUBLE_EQ(q, 60.0);
  d.SetApronWidth(12.0);
  EXPECT_TRUE(calc.CheckUnitDischarge(c, 1, q, limit));
}

TEST(EnergyIncRes, CircularFullFlowAndPartialDepth) {
  const double d0 = 4.0, n = 0.012, s = 0.01;
  // Solves h = 0.06 di together with di = d0 - 2h. For 4 ft this gives h = 0.214 and di = 3.571,
  // with 0.214 / 3.571 = 0.06.
  const double h = d0 / (1.0 / 0.06 + 2.0);
  const double di = d0 - 2.0 * h;
  const double l = 1.1 * di;
  // The rings raise n from 0.012 to about 0.033, which cuts the full flow to about 41.5 cfs.
  const double nLow = n * std::pow(di / d0, 1.0 / 6.0) * std::sqrt(1.0 + 127.68 * h / l);
  const double ao = M_PI * di * di / 4.0;
  // The hydraulic radius of a full circle is a quarter of its diameter, hence di / 4.
  const double qFull = 1.486 / nLow * ao * std::pow(di / 4.0, 2.0 / 3.0) * std::sqrt(s);

  ECrossing c = MakeCrossing(1, 4.0, 4.0, 1, n);
  c.m_output.m_barrelSlope[0] = s;
  EDissIncResCircData r;
  qv7Energy::EDissIncResCirc calc(r);
  r.SetCulvert(0);
  EXPECT_DOUBLE_EQ(calc.InitRoughenedSize(c), 4.0);
  EXPECT_TRUE(r.IsRoughenedSizeSet());

  // BoxRow only fills the row here: its velocity is flow over width times depth, while the
  // expected values rest on the flow and the roughened circle.
  Row row = BoxRow(0.9 * qFull, 4.0, 3.0);
  SetRow(c, 1, row);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_EQ(r.GetNumberOfRows(), 5);
  EXPECT_NEAR(r.GetFullFlowDischarge(), qFull, 1e-5 * qFull);
  EXPECT_NEAR(r.GetFullFlowVelocity(), qFull / ao, 1e-5 * qFull / ao);
  EXPECT_NEAR(r.GetInsideDiameter(), di, 1e-12);
  EXPECT_NEAR(r.GetElementHeight(), h, 1e-12);
  EXPECT_NEAR(r.GetSpaceBetween(), l, 1e-12);
  EXPECT_NEAR(r.GetTotalLength(), 5.0 * l, 1e-12);
  // The first ring sits half a spacing in, while the total length above counts five whole
  // spacings.
  EXPECT_NEAR(r.GetSpaceToFirst(), l / 2.0, 1e-12);
  EXPECT_NEAR(r.GetRoughenedManningsN(), nLow, 1e-12);
  EXPECT_TRUE(r.GetHeightStatus());

  // A flow equal to the capacity fills the opening and needs a taller section.
  row.flow = r.GetFullFlowDischarge();
  SetRow(c, 1, row);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(r.GetExitDepth(), r.GetInsideDiameter());
  EXPECT_DOUBLE_EQ(r.GetExitVelocity(), r.GetFullFlowVelocity());
  EXPECT_FALSE(r.GetHeightStatus());

  // Half the capacity: the first 0.01 ft step whose capacity is at most Q.
  row.flow = 0.5 * qFull;
  // A second row index shows that Compute takes its flow from the row it is asked for, not from
  // the one used before.
  SetRow(c, 2, row);
  ASSERT_TRUE(calc.Compute(c, 2));
  EXPECT_TRUE(r.GetHeightStatus());
  const double y = r.GetExitDepth();
  // These two checks bracket the answer: capacity at y is at most Q, and one 0.01 ft step higher
  // it exceeds Q. The 1e-5 margin absorbs small differences between this capacity and the
  // program's.
  EXPECT_LE(CircleCapacity(di, y, nLow, s), 0.5 * qFull * (1 + 1e-5));
  EXPECT_GT(CircleCapacity(di, y + 0.01, nLow, s), 0.5 * qFull * (1 - 1e-5));
  EXPECT_NEAR(r.GetExitVelocity(), 0.5 * qFull / CircleArea(di, y), 1e-3);
}

// A flow of 1e-9 cfs is less than the circle carries at the smallest step, so the depth searches
// find no answer. Compute must then end, return false and keep the earlier depth.
TEST(EnergyIncRes, TinyFlowStopsBothCircularSearchesAtTheInvert) {
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  c.m_output.m_barrelSlope[0] = 0.05;
  SetRow(c, 1, BoxRow(150.0, 4.0, 2.0));
  Row tiny = BoxRow(1e-9, 4.0, 0.01);
  SetRow(c, 2, tiny);

  EDissIncResCircData r;
  qv7Energy::EDissIncResCirc rCalc(r);
  r.SetCulvert(0);
  rCalc.InitRoughenedSize(c);
  // A good run comes first, so that there is a stored depth for the failing run to preserve.
  ASSERT_TRUE(rCalc.Compute(c, 1));
  const double exit = r.GetExitDepth();
  EXPECT_FALSE(rCalc.Compute(c, 2));
  EXPECT_DOUBLE_EQ(r.GetExitDepth(), exit);

  EDissTumFlowCircData t;
  qv7Energy::EDissTumFlowCirc tCalc(t);
  t.SetCulvert(0);
  t.SetEnlargedDiameter(6.0);
  ASSERT_TRUE(tCalc.Compute(c, 1));
  const double tExit = t.GetExitDepth();
  EXPECT_FALSE(tCalc.Compute(c, 2));
  EXPECT_DOUBLE_EQ(t.GetExitDepth(), tExit);
  // Without this check, the comparison above would also hold for a depth that had stayed at zero
  // in both runs.
  EXPECT_GT(tExit, 0.0);
}

TEST(EnergyIncRes, BoxRatioFromTheFullSection) {
  const double n = 0.012, s = 0.02, w = 8.0, hr = 4.0;
  // Two barrels of 4 ft make up the 8 ft width w used in the formulas, so the box is designed on
  // the combined width.
  ECrossing c = MakeCrossing(2, 4.0, 4.0, 2, n);
  c.m_output.m_barrelSlope[0] = s;
  SetRow(c, 1, BoxRow(150.0, 8.0, 1.5));
  EDissIncResBoxData r;
  qv7Energy::EDissIncResBox calc(r);
  r.SetCulvert(0);
  calc.InitRoughenedSize(c);
  ASSERT_TRUE(calc.Compute(c, 1));
  // Read from the result because h depends on the exit depth and has no fixed hand value. The line
  // with 0.3 below ties it back to that depth.
  const double h = r.GetElementHeight();
  EXPECT_NEAR(r.GetLengthToPerimeterRatio(), w / (2.0 * (hr - h + w)), 1e-12);
  // yLow is the normal depth at the roughened n, and h = (h/Ri) R at that depth.
  const double ratio = 4.0 / (2.0 * hr + w);
  const double m = 2.0 * std::log10(1.0 / 0.3) + 0.194;
  // The ratio is 4 / 16 = 0.25, and the weighted mean of the two roughness terms raises n from
  // 0.012 to about 0.032.
  const double nLow = n * (std::sqrt(70.6 * ratio / (m * m) + 1.0 - ratio) / 3.0 +
                           2.0 * std::sqrt(1.0 + 16.7 * ratio) / 3.0);
  const double yLow = RectangleNormalDepth(150.0, nLow, s, w);
  // The depth comes from a search, so it gets 0.002 ft. The dimensions derived from h are compared
  // with the program's own depth and can be held much tighter.
  EXPECT_NEAR(r.GetExitDepth(), yLow, 0.002);
  EXPECT_NEAR(h, 0.3 * r.GetExitDepth() * w / (2.0 * r.GetExitDepth() + w), 1e-12);
  EXPECT_NEAR(r.GetSpaceBetween(), 10.0 * h, 1e-12);
  EXPECT_NEAR(r.GetTotalLength(), r.GetNumberOfRows() * 10.0 * h, 1e-9);
  EXPECT_NEAR(r.GetOpeningHeight(), 4.0 - h, 1e-12);
  EXPECT_EQ(r.GetElementSpacingRatio(), 10);
  // For the full section the top is wetted as well, so the perimeter is 2 (a + w) rather than the
  // open-channel form.
  const double a = hr - h, p = 2.0 * (a + w);
  const double nFull = n * std::sqrt(1.0 + 39.0 * w / p);
  const double qFull = 1.486 / nFull * a * w * std::pow(a * w / p, 2.0 / 3.0) * std::sqrt(s);
  EXPECT_NEAR(r.GetFullFlowDischarge(), qFull, 1e-9 * qFull);
  // The height passes only when the full-flow capacity is above the design flow of 150 cfs.
  EXPECT_EQ(r.GetHeightStatus(), qFull > 150.0);
}

TEST(EnergyTumFlow, BoxSpacingChoices) {
  const double s = 0.08, w = 10.0, q = 200.0;
  ECrossing c = MakeCrossing(2, 5.0, 5.0, 2);
  c.m_output.m_barrelSlope[0] = s;
  SetRow(c, 1, BoxRow(q, w, 1.0));
  const double yc = std::cbrt((q / w) * (q / w) / 32.2);
  // At 20 cfs per foot, yc is 2.316 ft, and (3 - 0.296)^(2/3) = 1.941 gives an element height of
  // 1.193 ft.
  const double h = yc / std::pow(3.0 - 3.7 * s, 2.0 / 3.0);
  struct Case {
    int choice;
    // Expected spacing in element heights. Choice 0 gives 8.5 h = 10.1 ft, and choices 1 and 2
    // both give 10 h = 11.9 ft.
    double ratio;
  } cases[] = {{0, 8.5}, {1, 10.0}, {2, 10.0}};
  for (const Case& k : cases) {
    // A fresh data object for each choice, so no result can carry over from the case before.
    EDissTumFlowBoxData t;
    qv7Energy::EDissTumFlowBox calc(t);
    t.SetCulvert(0);
    t.SetSpacingChoice(k.choice);
    t.SetDissipatorHeight(5.0);
    ASSERT_TRUE(calc.Compute(c, 1));
    EXPECT_NEAR(t.GetExitDepth(), yc, 1e-12);
    EXPECT_NEAR(t.GetExitVelocity(), q / w / yc, 1e-12);
    EXPECT_NEAR(t.GetElementHeight(), h, 1e-12);
    EXPECT_NEAR(t.GetSpaceBetween(), k.ratio * h, 1e-12) << k.choice;
    EXPECT_NEAR(t.GetTotalLength(), 5.0 * k.ratio * h, 1e-12) << k.choice;
    EXPECT_NEAR(t.GetOddRowWidth(), (w - h) / 3.0, 1e-12);
    EXPECT_NEAR(t.GetEvenRowWidth(), (w - 1.5 * h) / 3.0, 1e-12);
    // The shield takes 1.5 times the clearance left in the 5 ft section: 5 - 2.895 - 1.193 = 0.912
    // ft, so about 1.37 ft.
    EXPECT_NEAR(t.GetShieldHeight(), 1.5 * (5.0 - 1.25 * yc - h), 1e-12);
  }
}

TEST(EnergyTumFlow, BoxInitHeight) {
  const double s = 0.1, w = 4.0;
  // Required height is 1.25 yc plus the element height, and both are proportional to yc. Dividing
  // the wanted height by this factor, about 1.775, gives the yc and then the flow that produce it.
  const double factor = 1.25 + 1.0 / std::pow(3.0 - 3.7 * s, 2.0 / 3.0);
  struct Case {
    double required;
    double height;
  } cases[] = {{5.2, 6.0}, {3.9, 4.0}};
  for (const Case& k : cases) {
    const double yc = k.required / factor;
    const double q = w * std::sqrt(32.2 * yc * yc * yc);
    ECrossing c = MakeCrossing(2, 4.0, 4.0);
    c.m_output.m_barrelSlope[0] = s;
    SetRow(c, 1, BoxRow(q, w, 1.0));
    EDissTumFlowBoxData t;
    qv7Energy::EDissTumFlowBox calc(t);
    t.SetCulvert(0);
    EXPECT_NEAR(calc.ComputeRequiredHeight(c, 1), k.required, 1e-9);
    // The 5.2 ft case shows that the height is rounded up to a whole foot: rounding to the nearest
    // would give 5.
    EXPECT_DOUBLE_EQ(calc.InitHeight(c, 1), k.height) << k.required;
    EXPECT_TRUE(t.IsHeightSet());
  }
}

TEST(EnergyTumFlow, CircularDiametersAndCriticalFlowInTheOpening) {
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  c.m_output.m_barrelSlope[0] = 0.08;
  SetRow(c, 0, Row{});
  SetRow(c, 1, BoxRow(150.0, 4.0, 2.0));
  EDissTumFlowCircData t;
  qv7Energy::EDissTumFlowCirc calc(t);
  t.SetCulvert(0);
  // Row 0 carries no flow, so the minimum diameter is 0, yet the starting diameter must still be
  // usable and comes out as 1 ft.
  EXPECT_EQ(calc.GetMinDiameter(c, 0), 0.0);
  EXPECT_DOUBLE_EQ(calc.InitEnlargedDiameter(c, 0), 1.0);
  EXPECT_TRUE(t.IsEnlargedDiameterSet());
  // About 3.71 ft, so the limits are 5.93 and 7.04 ft before rounding, and 6 and 7 ft after it.
  const double base = std::pow(150.0 * 150.0 / 32.2, 0.2);
  EXPECT_DOUBLE_EQ(calc.GetMinDiameter(c, 1), std::round(1.6 * base));
  EXPECT_DOUBLE_EQ(calc.GetMaxDiameter(c, 1), std::round(1.9 * base));

  // 150 cfs through the 4.5 ft opening of a 6 ft ring is critical above its centre.
  t.SetEnlargedDiameter(6.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  const double dOpen = 6.0 - 2.0 * 0.75;
  EXPECT_DOUBLE_EQ(t.GetOpeningDiameter(), dOpen);
  // The ring height is an eighth of the 6 ft diameter, the spacing two diameters, the lead-in half
  // a spacing and the length five spacings.
  EXPECT_DOUBLE_EQ(t.GetElementHeight(), 0.75);
  EXPECT_DOUBLE_EQ(t.GetSpaceBetween(), 12.0);
  EXPECT_DOUBLE_EQ(t.GetSpaceToFirst(), 6.0);
  EXPECT_DOUBLE_EQ(t.GetTotalLength(), 60.0);
  const double y = t.GetExitDepth();
  ASSERT_GT(y, dOpen / 2.0);
  const double r = dOpen / 2.0;
  const double top = 2.0 * std::sqrt(r * r - (y - r) * (y - r));
  const double a = CircleArea(dOpen, y);
  // Critical flow means Q^2 T / (g A^3) = 1. The margin of 0.011 allows for a depth found by
  // search.
  EXPECT_NEAR(top * 150.0 * 150.0 / (32.2 * a * a * a), 1.0, 0.011);
  EXPECT_NEAR(t.GetExitVelocity(), 150.0 / a, 1e-3 * 150.0 / a);
}

TEST(EnergyInternal, MissingInputsReturnFalse) {
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  SetRow(c, 1, BoxRow(50.0, 4.0, 2.0));
  EnergyDissipationData d;
  d.SetCulvert(0);
  // The one data object has a culvert selected and no other input. Each listed type must refuse to
  // compute, and the streamed type number tells which one did not.
  for (int type : {2, 4, 5, 6, 7}) {
    EXPECT_FALSE(MakeDissipator(d, type)->Compute(c, 1)) << type;
  }
}

}  // namespace energy_internal_test_file
