// Drop structures and stilling basins against hand hydraulics.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/energy/dissipators.h"
#include "foundation/settings/analysis_options.h"
#include "tests/support/energy_fixture.h"

namespace energy_basins_test_file {

using namespace qv7Energy;
using energy_test::BoxRow;
using energy_test::MakeCrossing;
using energy_test::Row;
using energy_test::SetRow;

namespace {

// Default stream text of a number (six significant digits), as the warnings print it.
std::string StreamText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Solves Manning's equation for depth in ft by bisection, with z the horizontal run per foot of
// rise. Conveyance grows with depth, so a trial that carries less than q raises the lower bound.
// The 200 halvings exhaust double precision, so the result does not depend on a stopping
// tolerance, but a depth beyond 100 ft would come back as about 100.
double TrapezoidNormalDepth(double q, double n, double s, double b, double z) {
  double lo = 1e-6, hi = 100.0;
  for (int i = 0; i < 200; ++i) {
    const double y = (lo + hi) / 2.0;
    const double a = b * y + z * y * y;
    const double p = b + 2.0 * y * std::sqrt(1.0 + z * z);
    (1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s) < q ? lo : hi) = y;
  }
  return (lo + hi) / 2.0;
}

// Critical depth of a rectangular section from the flow per foot of width. 100 cfs over 4 ft is 25
// cfs/ft and gives cbrt(625 / 32.2) = 2.687 ft; over 10 ft it gives 1.459 ft.
double Critical(double unit) { return std::cbrt(unit * unit / 32.2); }

// Box culvert 2 x 5 ft, channel 10 ft wide with 2:1 sides, n 0.035.
ECrossing DropCrossing(double q) {
  // The hydraulics go into row 1, the row the drop structure tests name in their Compute calls. A
  // test that asks for another row would not see this flow.
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  Row r = BoxRow(q, 10.0, 2.0, 1.5, 2.0);
  SetRow(c, 1, r);
  return c;
}

// Fixes the flare, toe distance, culvert and new channel slope, so the tests vary just the drop
// height, the inlet width and length, and the exit width. The 2.0 flare equals the lower bound
// checked in DialogBounds.
EDissDsBoxData BoxInlet(double ho, double w2, double l1, double w3) {
  EDissDsBoxData d;
  d.SetCulvert(0);
  d.SetDropHeight(ho);
  d.SetInletWidth(w2);
  d.SetInletLength(l1);
  d.SetExitWidth(w3);
  d.SetFlare(2.0);
  d.SetToeToBox(5.0);
  d.SetNewChannelSlope(0.002);
  return d;
}

}  // namespace

// Checks one design from end to end. The calculator holds a reference to the data, so the inputs
// are set in d, Compute works on them, and the results are read back from d rather than from the
// calculator.
TEST(EnergyDropStructure, BoxInletDesign) {
  const double q = 100.0;
  ECrossing c = DropCrossing(q);
  EDissDsBoxData d = BoxInlet(2.0, 4.0, 3.0, 10.0);
  qv7Energy::EDissDsBox dCalc(d);
  ASSERT_TRUE(dCalc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(d.GetWeirCoefficient(), 0.36);
  // The wall term is the drop height times the mean of two neighbouring table entries: 2.0 x 0.62
  // = 1.24 ft. The wall control depth below subtracts this same 1.24.
  EXPECT_NEAR(d.GetWallTerm(), 2.0 * (0.61 + 0.63) / 2.0, 1e-12);
  // With 100 cfs the weir formula gives (100 / 34.3)^(2/3), about 2.04 ft. The wall formula gives
  // about 4.21 - 1.24 = 2.97 ft and uses the coefficient and wall term checked above, so an error
  // in either shows up here too.
  EXPECT_NEAR(d.GetWeirControlDepth(), std::pow(q / (3.43 * 10.0), 2.0 / 3.0), 1e-12);
  EXPECT_NEAR(d.GetWallControlDepth(),
              std::pow(q / (4.0 * 0.36 * std::sqrt(64.4)), 2.0 / 3.0) - 1.24, 1e-12);
  // The inlet's critical depth is taken over its 4 ft width and the exit's over 10 ft. Swapping
  // them would spoil the lengths and the sill heights below.
  const double yc2 = Critical(q / 4.0), yc3 = Critical(q / 10.0);
  // 2.687 x (1 + 0.2 x 4 / 3) is about 3.40 ft. A longer box inlet shortens this part, since its
  // length stands in the denominator.
  EXPECT_NEAR(d.GetSecondLength(), yc2 * (1.0 + 0.2 * 4.0 / 3.0), 1e-12);
  EXPECT_NEAR(d.GetThirdLength(), 10.0 * 4.0 / 6.0,
              1e-12);  // the crest candidate exceeds the 6 ft flare
  // The exit depth sets the two heights that follow: 1.6 x 1.459 = 2.33 ft, a sixth of it (0.39
  // ft) for the end sill and a third (0.78 ft) for the side wall.
  EXPECT_NEAR(d.GetBasinExitDepth(), 1.6 * yc3, 1e-12);
  EXPECT_NEAR(d.GetEndSillHeight(), 1.6 * yc3 / 6.0, 1e-12);
  EXPECT_NEAR(d.GetSideWallHeight(), 1.6 * yc3 / 3.0, 1e-12);
  EXPECT_EQ(d.GetNumLongitudinalSills(), 2);  // W3 exactly 2.5 W2
  EXPECT_NEAR(d.GetTotalLength(), 3.0 + d.GetSecondLength() + d.GetThirdLength(), 1e-12);
  EXPECT_DOUBLE_EQ(d.GetChannelWidth(), 10.0);
  // The expected depth comes from the bisection above with the new slope of 0.002. It is an
  // independent solution and not a closed form, so the tolerance is wider than the 1e-12 used
  // elsewhere.
  EXPECT_NEAR(d.GetChannelDepth(), TrapezoidNormalDepth(q, 0.035, 0.002, 10.0, 2.0), 0.002);

  // Half a foot more exit width takes W3 / W2 from 2.5 to 2.625 and the sill count from 2 to 4,
  // which pins the limit of 2.5 as belonging to the lower count.
  EDissDsBoxData wide = BoxInlet(2.0, 4.0, 3.0, 10.5);
  qv7Energy::EDissDsBox wideCalc(wide);
  ASSERT_TRUE(wideCalc.Compute(c, 1));
  EXPECT_EQ(wide.GetNumLongitudinalSills(), 4);
}

// Walks both tables with the drop height held at 2 ft: the first four cases move the inlet width
// for the weir coefficient, the rest move the inlet length for the wall term, including lengths
// below and beyond the table.
TEST(EnergyDropStructure, WeirCoefficientAndWallTermTables) {
  ECrossing c = DropCrossing(100.0);
  // The expected c and f are written as the table arithmetic. An L1 of 10.7 ft is 5.35 drop
  // heights and still averages the last pair to 0.925, while 10.9 ft is 5.45 and takes the closing
  // value 0.93 unaveraged.
  struct Case {
    double ho, w2, l1, c, f;
  } cases[] = {
      {2.0, 4.0, 3.0, 0.36, 2.0 * 0.62},
      {2.0, 2.0, 3.0, 0.43, 2.0 * 0.62},
      {2.0, 10.0, 3.0, 0.35, 2.0 * 0.62},
      {2.0, 2.5, 3.0, (0.39 + 0.40) / 2.0, 2.0 * 0.62},
      {2.0, 4.0, 2.0, 0.36, 2.0 * (0.49 + 0.52) / 2.0},
      {2.0, 4.0, 0.1, 0.36, 0.07 * 2.0},    // below the first entry
      {2.0, 4.0, 10.7, 0.36, 2.0 * 0.925},  // k = 53: the last pair
      {2.0, 4.0, 10.9, 0.36, 0.93 * 2.0},   // 5.4 <= L1/Ho < 5.5
      {2.0, 4.0, 11.0, 0.36, 0.93 * 2.0},
      {2.0, 4.0, 20.0, 0.36, 0.93 * 2.0},
  };
  for (const auto& k : cases) {
    // The exit width of 12 ft exceeds the widest inlet of the cases, 10 ft, so there is room to
    // flare in all of them.
    EDissDsBoxData d = BoxInlet(k.ho, k.w2, k.l1, 12.0);
    qv7Energy::EDissDsBox calc(d);
    ASSERT_TRUE(calc.Compute(c, 1)) << k.l1;
    EXPECT_NEAR(d.GetWeirCoefficient(), k.c, 1e-12) << k.w2;
    EXPECT_NEAR(d.GetWallTerm(), k.f, 1e-12) << k.l1;
  }
}

// A limiter returns its bound and also moves a value that lies outside onto it, so the tests read
// both the return value and the data. The calculator sees later changes to d because it works on
// the same object.
TEST(EnergyDropStructure, DialogBounds) {
  EDissDsBoxData d;
  qv7Energy::EDissDsBox calc(d);
  d.SetDropHeight(1.0);
  EXPECT_EQ(calc.LimitDropHeightMin(), 2.0);
  EXPECT_EQ(d.GetDropHeight(), 2.0);
  d.SetDropHeight(15.0);
  EXPECT_EQ(calc.LimitDropHeightMax(), 12.0);
  EXPECT_EQ(d.GetDropHeight(), 12.0);
  // The drop height goes back inside its range before the width limits are tried, so the 3 and 12
  // ft expected below hold for a 3 ft drop.
  d.SetDropHeight(3.0);
  d.SetInletWidth(2.0);
  EXPECT_EQ(calc.LimitBoxInletWidthMin(), 3.0);
  EXPECT_EQ(d.GetInletWidth(), 3.0);
  d.SetInletWidth(20.0);
  EXPECT_EQ(calc.LimitBoxInletWidthMax(), 12.0);
  EXPECT_EQ(d.GetInletWidth(), 12.0);
  d.SetFlare(1.0);
  EXPECT_EQ(calc.LimitFlareMin(), 2.0);
  EXPECT_EQ(d.GetFlare(), 2.0);
  // A flare already above the minimum must survive the call unchanged; a limiter that simply
  // assigned its bound would fail here.
  d.SetFlare(3.0);
  calc.LimitFlareMin();
  EXPECT_EQ(d.GetFlare(), 3.0);
}

TEST(EnergyDropStructure, SupercriticalNewSlope) {
  const double q = 100.0;
  ECrossing c = DropCrossing(q);
  // Independent check that 20 % is supercritical in this channel.
  const double yn = TrapezoidNormalDepth(q, 0.035, 0.2, 10.0, 2.0);
  // The squared Froude number is Q^2 T / (g A^3), with top width T = 10 + 4y. The normal depth of
  // about 0.67 ft gives roughly 9, so the slope is well inside the supercritical range and
  // rounding cannot turn the case.
  const double a = 10.0 * yn + 2.0 * yn * yn;
  ASSERT_GT(q * q * (10.0 + 4.0 * yn) / (32.2 * a * a * a), 1.0);

  EDissDsBoxData d = BoxInlet(2.0, 4.0, 3.0, 10.0);
  qv7Energy::EDissDsBox dCalc(d);
  ASSERT_TRUE(dCalc.Compute(c, 1));
  // The length of the valid design is kept to show, after the refused Compute further down, that a
  // failure leaves the earlier total length in place.
  const double length = d.GetTotalLength();
  d.SetNewChannelSlope(0.2);
  std::string text;
  // True means that the slope is supercritical and the text has been written. The last argument
  // selects the unit label alone: the slope is a ratio, so 0.2 is printed for both unit systems.
  EXPECT_TRUE(dCalc.CheckNewChannelSlope(c, 1, text, false));
  EXPECT_EQ(
      text,
      "Warning: The new channel slope of 0.2ft/ftthat you have previously entered is a supercritical "
      "slope.  Please enter a flatter slope.");
  EXPECT_TRUE(dCalc.CheckNewChannelSlope(c, 1, text, true));
  EXPECT_EQ(
      text,
      "Warning: The new channel slope of 0.2m/mthat you have previously entered is a supercritical "
      "slope.  Please enter a flatter slope.");
  EXPECT_FALSE(dCalc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(d.GetTotalLength(), length);

  d.SetNewChannelSlope(0.002);
  // The marker text shows that a slope which passes leaves the caller's string alone instead of
  // clearing it.
  text = "unchanged";
  EXPECT_FALSE(dCalc.CheckNewChannelSlope(c, 1, text, false));
  EXPECT_EQ(text, "unchanged");

  // The straight drop gets the same 5 ft drop height with which the StraightDrop test computes at
  // a slope of 0.001, so it is the steep slope that is put to the test here.
  EDissDsStraightData s;
  qv7Energy::EDissDsStraight sCalc(s);
  s.SetCulvert(0);
  s.SetEstimatedDropHeight(5.0);
  s.SetNewChannelSlope(0.2);
  EXPECT_FALSE(sCalc.Compute(c, 1));
}

TEST(EnergyDropStructure, StraightDrop) {
  // Floor-block ratio WB / (0.8 yc) = 4.5 with the 10 ft channel.
  const double yc = 10.0 / (0.8 * 4.5) * (1.0 - 1e-12);
  // The flow is worked back from the wanted critical depth of 2.778 ft, about 263 cfs. The factor
  // just below one in yc keeps the block ratio a hair above 4.5, so it rounds to 5 whatever the
  // last bits of the arithmetic do.
  const double q = 10.0 * std::sqrt(32.2 * yc * yc * yc);
  ECrossing c = DropCrossing(q);
  EDissDsStraightData d;
  qv7Energy::EDissDsStraight calc(d);
  d.SetCulvert(0);
  // Without an estimated drop height there is no design, so Compute has to decline before the same
  // object is completed and run again.
  ASSERT_FALSE(calc.Compute(c, 1));
  d.SetEstimatedDropHeight(5.0);
  d.SetNewChannelSlope(0.001);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_NEAR(d.GetWeirDepth(), yc, 1e-9);
  EXPECT_EQ(d.GetNumBlocks(), 5);
  // Both drops are negative, -3 ft and about -8.97 ft, so the minus signs under the roots below
  // add to 3.195. Entering them as positive heights would make the roots negative.
  const double drop = 2.0 - 5.0;
  const double ho = drop - 2.15 * yc;
  const double ld = (std::sqrt(3.195 - 4.368 * drop / yc) - 0.406) * yc;
  const double lb = (std::sqrt(3.195 - 4.368 * ho / yc) - 0.406) * yc;
  // The distance to the nappe is the mean of two lengths, about 10.43 and 11.35 ft, so l1 is near
  // 10.89 ft. The 2.55 yc added for the total length brings it to about 17.97 ft.
  const double l1 =
      (lb + yc * (0.691 + 0.228 * (ld / yc) * (ld / yc) - ho / yc) / (0.185 + 0.456 * ld / yc)) /
      2.0;
  EXPECT_NEAR(d.GetWeirDrop(), ho, 1e-9);
  EXPECT_NEAR(d.GetDropToNappe(), l1, 1e-9);
  EXPECT_NEAR(d.GetTotalLength(), l1 + 0.8 * yc + 1.75 * yc, 1e-9);
  EXPECT_NEAR(d.GetWeirVelocity(), q / (10.0 * yc), 1e-9);
  EXPECT_NEAR(d.GetSideWallHeight(), 0.85 * yc, 1e-9);
  EXPECT_DOUBLE_EQ(d.GetBasinWidth(), 10.0);
}

namespace {

// Box 2 x 5 ft, outlet invert 10 ft, barrel 100 ft on 2 %.
ECrossing BasinCrossing(double q, double yout, double v, double tw, double length = 100.0) {
  // Builds a consistent rectangular outlet: the callers' q equals v times yout times the 10 ft of
  // two barrels, and the hydraulic depth equals the flow depth because the walls are vertical.
  ECrossing c = MakeCrossing(2, 5.0, 4.0, 2);
  c.m_output.m_outletInvertElev[0] = 10.0;
  c.m_output.m_barrelLength[0] = length;
  Row r;
  r.flow = q;
  r.outletDepth = yout;
  r.outletVelocity = v;
  r.hydraulicDepth = yout;
  r.tailwaterDepth = tw;
  r.tailwaterVelocity = 1.0;
  SetRow(c, 1, r);
  // Row 2 repeats the flow under 20 ft of tailwater, deeper than the jump can need, for the check
  // that no basin is designed there.
  Row deep = r;
  deep.tailwaterDepth = 20.0;
  SetRow(c, 2, deep);
  return c;
}

// The basin's depth, sequent depth, length and exit against the jump and energy equations.
void ExpectJumpDesign(const EDissStillingBasinData& b, double q, double yout, double v,
                      double width, double k) {
  const double y1 = b.GetBasinDepth1();
  const double v1 = q / (y1 * width);
  // Specific energy measured from the basin floor: the drop from the culvert exit plus outlet
  // depth and velocity head. For 0.8 ft at 18.75 ft/s with no drop that is 0.8 + 5.46 = 6.26 ft.
  const double head =
      b.GetCulvertExitElevation() - b.GetBasinFloorElevation() + yout + v * v / 64.4;
  // Energy at the floor within the 0.02 ft bisection, on the supercritical side.
  EXPECT_LT(y1, 2.0 * head / 3.0);
  // The bisection bounds the depth, not the energy. Energy changes with depth by 1 - Fr^2, whose
  // size cannot exceed 1 + Fr^2, so the 0.02 ft is multiplied by that to give a matching energy
  // tolerance.
  EXPECT_NEAR(y1 + v1 * v1 / 64.4, head, 0.02 * (1.0 + v1 * v1 / (32.2 * y1)));
  const double fr = v1 / std::sqrt(32.2 * y1);
  EXPECT_NEAR(b.GetBasinFroude(), fr, 1e-9);
  // The jump depth of a rectangular section times the basin's own factor k, which the tests pass
  // as 1.0 for Type III and 1.1 for Type IV.
  EXPECT_NEAR(b.GetBasinDepth2(), k * y1 * (std::sqrt(1.0 + 8.0 * fr * fr) - 1.0) / 2.0, 1e-9);
  // The floor descends 1 ft in 2 ft, so a floor 3 ft below the culvert exit needs 6 ft of
  // transition.
  EXPECT_NEAR(b.GetTransitionLength(),
              (b.GetCulvertExitElevation() - b.GetBasinFloorElevation()) / 0.5, 1e-9);
  EXPECT_NEAR(b.GetTotalLength(), b.GetTransitionLength() + b.GetBasinLength() + b.GetSlopeLength(),
              1e-9);
}

}  // namespace

// Traces the jump at the outlet itself, before any floor is balanced. The outlet Froude number is
// 3.694 and f1 is 10.497, which makes the plain jump depth 0.8 x 9.497 / 2 = 3.80 ft.
TEST(EnergyStillingBasin, SequentDepthOfTheOutletJump) {
  const double q = 150.0, yout = 0.8, v = 18.75;
  ECrossing c = BasinCrossing(q, yout, v, 1.5);
  const double fr = v / std::sqrt(32.2 * yout);
  const double f1 = std::sqrt(1.0 + 8.0 * fr * fr);
  struct Case {
    int kind;
    double k;
  } cases[] = {{6, 1.0}, {7, 1.1}};
  for (const Case& k : cases) {
    EDissSbUsbr3Data b;
    qv7Energy::EDissSbUsbr3 bCalc(b);
    b.SetCulvert(0);
    // Starts at an impossible value, so a call that failed to write the width would be noticed.
    double width = -1.0;
    ASSERT_TRUE(bCalc.ComputeSequentDepth(c, k.kind, 1, width));
    const double y2 = k.k * yout * (f1 - 1.0) / 2.0;
    EXPECT_NEAR(b.GetBasinDepth2(), y2, 1e-12) << k.kind;
    // The floor is set where the sequent depth just reaches the tailwater surface: 10 - 3.80 + 1.5
    // = 7.70 ft for the factor 1.0, so floor plus depth is 11.5 ft.
    const double z1 = 10.0 - y2 + 1.5;
    EXPECT_NEAR(b.GetBasinFloorElevation(), z1, 1e-12);
    // 2 x drop x sqrt(1.25) is the length along the 1 in 2 slope, and dividing by 1.5 Fr spreads
    // the jet 1 in 3 Fr on both sides. A drop of 2.30 ft widens the 10 ft outlet to about 10.93
    // ft.
    EXPECT_NEAR(width, 10.0 + 2.0 * (10.0 - z1) * std::sqrt(1.25) / (1.5 * fr), 1e-12);
  }
  // SAF at 5.5 <= Fr1 < 11: 0.85 of the jump depth; no width.
  EDissSbSafData saf;
  qv7Energy::EDissSbSaf safCalc(saf);
  saf.SetCulvert(0);
  double width = -1.0;
  ASSERT_TRUE(safCalc.ComputeSequentDepth(c, 8, 1, width));
  ASSERT_GE(fr, 1.0);
  ASSERT_LT(fr, 5.5);
  EXPECT_NEAR(saf.GetJumpDepth(), yout * (f1 - 1.0) / 2.0, 1e-12);
  // At Fr 3.694 the factor is 1.1 - 13.65 / 120 = 0.986, so the basin depth of about 3.75 ft lies
  // just under the jump depth, which is stored separately.
  EXPECT_NEAR(saf.GetBasinDepth2(), (1.1 - fr * fr / 120.0) * yout * (f1 - 1.0) / 2.0, 1e-12);
  EXPECT_EQ(width, 0.0);
}

TEST(EnergyStillingBasin, TypeIIIAndIVDesigns) {
  const double q = 150.0, yout = 0.8, v = 18.75;
  ECrossing c = BasinCrossing(q, yout, v, 1.5);

  EDissSbUsbr3Data b3;
  qv7Energy::EDissSbUsbr3 b3Calc(b3);
  b3.SetCulvert(0);
  EXPECT_FALSE(b3Calc.Compute(c, 1));  // no basin width yet
  b3.SetBasinWidth(20.0);
  ASSERT_TRUE(b3Calc.Compute(c, 1));
  ExpectJumpDesign(b3, q, yout, v, 20.0, 1.0);
  const double fr = b3.GetBasinFroude(), y1 = b3.GetBasinDepth1(), y2 = b3.GetBasinDepth2();
  // The length formula below holds for Froude numbers from 7 up to 9 only. These are hard
  // assertions, so a design that left that range would stop the test here rather than fail on the
  // wrong formula.
  ASSERT_GE(fr, 7.0);
  ASSERT_LT(fr, 9.0);
  EXPECT_NEAR(b3.GetBasinLength(), (0.065 * fr + 2.1) * y2, 1e-9);
  EXPECT_DOUBLE_EQ(b3.GetWorkingWidth(), 20.0);
  // Blocks and gaps are about y1 wide, and rounding the count forces the width to be recomputed so
  // that N blocks and N gaps fill the basin. A y1 of 0.41 ft would give 20 / 0.82 = 24.4, hence 24
  // blocks of 0.417 ft.
  EXPECT_EQ(b3Calc.GetNumChuteBlocks(), static_cast<int>(std::round(20.0 / (2.0 * y1))));
  EXPECT_NEAR(b3Calc.GetChuteBlockWidth(), 20.0 / (2.0 * b3Calc.GetNumChuteBlocks()), 1e-12);
  const double h1 = (0.168 * fr + 0.58) * y1;
  EXPECT_NEAR(b3.GetBaffleHeight(), h1, 1e-12);
  EXPECT_EQ(b3.GetNumBaffleBlocks(), static_cast<int>(std::round(20.0 / (1.5 * h1))));
  EXPECT_NEAR(b3.GetEndSillHeight(), (0.0536 * fr + 1.04) * y1, 1e-12);
  // The tailwater stands above the basin outlet's water surface by -D.
  const double d = b3.GetBasinFloorElevation() + y2 - (b3.GetBasinExitElevation() + 1.5);
  // Makes sure that the tailwater really stands higher, by more than 0.1 ft, before the text is
  // compared. The printed amount is rebuilt from the same getters, so it agrees in all six digits.
  ASSERT_LT(d, -0.1);
  EXPECT_EQ(
      b3.GetWarning(),
      "Warning: DUE TO CONVERGENCE CRITERIA OF THIS PROGRAM, THE TAILWATER ELEVATION EXCEEDS THE WATER "
      "SURFACE ELEVATION AT BASIN OUTLET BY " +
          StreamText(-d) +
          " ft.  THEREFORE THE DESIGN FOR THIS BASIN WILL NOT BE AS EFFICIENT AS THE DESIGN FOR THE UNSUBERGED "
          "CASE.  IT IS UP TO THE USER TO DETERMINE IF THIS DESIGN IS SUFFICIENT FOR THE CULVERT IN "
          "QUESTION.");

  EDissSbUsbr4Data b4;
  qv7Energy::EDissSbUsbr4 b4Calc(b4);
  b4.SetCulvert(0);
  b4.SetBasinWidth(20.0);
  ASSERT_TRUE(b4Calc.Compute(c, 1));
  ExpectJumpDesign(b4, q, yout, v, 20.0, 1.1);
  ASSERT_GE(b4.GetBasinFroude(), 7.0);
  // From a Froude number of 7 upward the Type IV length is a flat 6.1 times the sequent depth, and
  // that depth already contains the factor 1.1.
  EXPECT_NEAR(b4.GetBasinLength(), 6.1 * b4.GetBasinDepth2(), 1e-9);
  EXPECT_NEAR(b4Calc.GetChuteBlockHeight(), 2.0 * b4.GetBasinDepth1(), 1e-12);
  EXPECT_NEAR(b4Calc.GetChuteBlockSpacing(), 2.5 * b4Calc.GetChuteBlockWidth(), 1e-12);
}

TEST(EnergyStillingBasin, WidthWarnings) {
  const double q = 150.0, yout = 0.8, v = 18.75;
  ECrossing c = BasinCrossing(q, yout, v, 1.5);
  EDissSbUsbr3Data b;
  qv7Energy::EDissSbUsbr3 calc(b);
  b.SetCulvert(0);
  b.SetBasinWidth(12.0);
  // The requested 12 ft cannot be balanced, so Compute fails but leaves the width it arrived at in
  // the working width. The entered basin width has to be set again by the user.
  EXPECT_FALSE(calc.Compute(c, 1));
  EXPECT_EQ(b.GetWarning(),
            "Warning: IN ORDER TO CONVERGE ON A SOLUTION, THE INITIAL MAXIMUM ALLOWABLE WIDTH WAS "
            "ADJUSTED TO " +
                StreamText(b.GetWorkingWidth()) +
                " ft.  You will need to re-enter the Basin Width parameter.");
  EXPECT_LE(b.GetWorkingWidth(), 12.0);
  // In an SI project the width is in metres and says so (the design itself stays in feet).
  SetUnitSystemFlag(1);
  EXPECT_FALSE(calc.Compute(c, 1));
  // The unit flag is global, so it is put back straight after the call; left at 1 it would change
  // the text of the later warnings and of other tests.
  SetUnitSystemFlag(0);
  EXPECT_EQ(b.GetWarning(),
            "Warning: IN ORDER TO CONVERGE ON A SOLUTION, THE INITIAL MAXIMUM ALLOWABLE WIDTH WAS "
            "ADJUSTED TO " +
                StreamText(0.3048 * b.GetWorkingWidth()) +
                " m.  You will need to re-enter the Basin Width parameter.");

  // A narrow basin on a short barrel runs out of floor before it balances.
  ECrossing shortBarrel = BasinCrossing(q, yout, v, 0.5, 1.0);
  b.SetBasinWidth(4.5);
  EXPECT_FALSE(calc.Compute(shortBarrel, 1));
  EXPECT_EQ(b.GetWarning(), "Warning: UNABLE TO CONVERGE ON A SOLUTION.");
  // The floor bound works out as 10 - 1.5 x 5.02 = 2.47 ft. Being below it shows that the search
  // ended for lack of floor, and the next check shows that the Froude number was not the cause.
  EXPECT_LT(b.GetBasinFloorElevation(), 10.0 - 1.5 * (0.02 * 1.0 + 1.0 + 4.0));
  EXPECT_GE(b.GetBasinFroude(), 4.5);
  // Narrower still, the floor bound comes before the basin Froude number reaches the band.
  b.SetBasinWidth(2.0);
  EXPECT_FALSE(calc.Compute(shortBarrel, 1));
  EXPECT_LT(b.GetBasinFroude(), 4.5);
  EXPECT_EQ(b.GetWarning(), "Warning: THE BASIN FROUDE NUMBER " + StreamText(b.GetBasinFroude()) +
                                " IS OUTSIDE THE RANGE OF THIS BASIN, 4.5 TO 17.");
  EXPECT_LT(b.GetBasinFloorElevation(), 10.0 - 1.5 * (0.02 * 1.0 + 1.0 + 4.0));

  // Tailwater deeper than the sequent depth: no basin, and no warning left.
  EXPECT_FALSE(calc.Compute(shortBarrel, 2));
  // The same object still held the Froude warning of the previous call, so an empty text shows
  // that Compute clears it even when it declines.
  EXPECT_EQ(b.GetWarning(), "");
  EXPECT_FALSE(calc.DesignBasinWidth(shortBarrel, 6, 2));
}

namespace {

// Basin length by hand over the basin Froude number Fr of each length formula: USBR Type III
// and IV piecewise over Y2, SAF 4.5 Y2' / Fr^0.76.
double HandBasinLength(int type, double fr, double y2, double y2p) {
  // The pieces do not quite meet, so the side on which a limit falls matters: at Fr exactly 7 Type
  // III takes 2.555 Y2, not 2.58. y2p is the jump depth without the basin's factor and serves the
  // SAF formula alone.
  if (type == kSbUsbr3) {
    if (fr < 7.0) return (0.14 * fr + 1.6) * y2;
    if (fr < 9.0) return (0.065 * fr + 2.1) * y2;
    return (0.0025 * fr + 2.63) * y2;
  }
  if (type == kSbUsbr4) {
    if (fr < 3.5) return (0.75 * fr + 2.95) * y2;
    if (fr < 4.5) return (0.3 * fr + 4.5) * y2;
    if (fr < 5.5) return (0.2 * fr + 5.0) * y2;
    if (fr < 7.0) return (0.04 * fr + 5.85) * y2;
    return 6.1 * y2;
  }
  return 4.5 * y2p / std::pow(fr, 0.76);
}

}  // namespace

// Over outlet velocities, basin widths and barrel lengths every design either lies in its
// basin's Froude band with the length of the formula, or is no design, not feasible, with
// the band named; the sweep reaches both ends of every band from both sides.
TEST(EnergyStillingBasin, BasinFroudeBandsDecideTheDesignAndTheFeasibility) {
  EDissSbUsbr3Data usbr3;
  EDissSbUsbr4Data usbr4;
  EDissSbSafData saf;
  EDissSbUsbr3 usbr3Calc(usbr3);
  EDissSbUsbr4 usbr4Calc(usbr4);
  EDissSbSaf safCalc(saf);
  // Describes what the sweep must prove for one basin: the range, its wording in the messages, and
  // how close the designs and refusals have to come to its ends.
  struct Band {
    EDissStillingBasin* basin;
    double low, high;
    const char* text;
    bool lowFromBelow;          // a design that stays below the band down to the floor bound
    double reach;               // how near the sweep comes to each end
    std::vector<double> flows;  // cfs; the SAF basin sizes its own width, so its flow varies
  } bands[] = {{&usbr3Calc, 4.5, 17.0, "4.5 TO 17", true, 0.2, {150.0}},
               {&usbr4Calc, 2.5, 9.0, "2.5 TO 9", true, 0.2, {150.0}},
               {&safCalc, 1.7, 17.0, "1.7 TO 17", false, 1.0, {20.0, 50.0, 150.0, 400.0}}};
  for (Band& band : bands) {
    EDissStillingBasin& calc = *band.basin;
    EDissStillingBasinData& b = calc.Data();
    b.SetCulvert(0);
    // The extremes start far on the wrong side, so a sweep that never produced a design or a
    // refusal of the needed sort fails the final checks instead of passing empty.
    double nearLow = 1e9, nearHigh = -1e9, failAbove = 1e9, failBelow = -1e9;
    std::vector<ECrossing> rows;
    for (double length : {1.0, 100.0})
      for (double tw : {0.5, 2.0, 4.0})
        for (double q : band.flows)
          for (double v = 4.0; v <= 60.0; v += 1.0)
            rows.push_back(BasinCrossing(q, q / (10.0 * v), v, tw, length));
    // The USBR basins take their width as input; the SAF basin sizes its own.
    const std::vector<double> widths =
        calc.GetType() == kSbSaf ? std::vector<double>{0.0}
                                 : std::vector<double>{2.0,  3.0,  4.0,  5.0,  6.0,  8.0, 10.0,
                                                       12.0, 15.0, 20.0, 25.0, 30.0, 40.0};
    // With one flow there are 2 x 3 x 57 = 342 rows, which 13 widths turn into 4446 attempts for a
    // USBR basin. The SAF basin runs its four flows at a single width entry, 1368 attempts.
    for (const ECrossing& c : rows) {
      for (double w : widths) {
        b.SetBasinWidth(w);
        const bool designed = calc.Compute(c, 1);
        const double fr = b.GetBasinFroude();
        // Asked after Compute on the same data, and the warning is read after it, so this call
        // must leave the warning of the design attempt standing. Attempts that fail for other
        // reasons than the Froude number are passed over below.
        const int reasons = calc.CheckLimitations(c, 1);
        if (designed) {
          ASSERT_GE(fr, band.low) << calc.GetType() << " w " << w;
          ASSERT_LT(fr, band.high) << calc.GetType() << " w " << w;
          const double y2 = b.GetBasinDepth2();
          const double y1 = b.GetBasinDepth1();
          const double y2p = y1 * (std::sqrt(1.0 + 8.0 * fr * fr) - 1.0) / 2.0;
          EXPECT_NEAR(b.GetBasinLength(), HandBasinLength(calc.GetType(), fr, y2, y2p), 1e-9);
          EXPECT_EQ(reasons, 0);
          nearLow = std::min(nearLow, fr);
          nearHigh = std::max(nearHigh, fr);
        } else if (calc.IsBasinFroudeOutOfRange()) {
          // The range includes its lower end and excludes its upper one, so a Froude number of
          // exactly 17 counts as outside for Type III.
          ASSERT_TRUE(fr < band.low || fr >= band.high) << calc.GetType() << " " << fr;
          EXPECT_EQ(b.GetWarning(), "Warning: THE BASIN FROUDE NUMBER " + StreamText(fr) +
                                        " IS OUTSIDE THE RANGE OF THIS BASIN, " + band.text + ".");
          ASSERT_EQ(reasons, 1);
          EXPECT_EQ(b.GetReason(0), std::string("BASIN FR OUT OF RANGE (") + band.text + ")");
          if (fr >= band.high)
            failAbove = std::min(failAbove, fr);
          else
            failBelow = std::max(failBelow, fr);
        }
      }
    }
    // Designs must come within the reach of both ends, for Type III below 4.7 and above 16.8, and
    // refusals must begin within it as well. A range shifted in the engine would leave a gap here.
    EXPECT_LT(nearLow, band.low + band.reach) << calc.GetType();
    EXPECT_GT(nearHigh, band.high - band.reach) << calc.GetType();
    EXPECT_LT(failAbove, band.high + band.reach) << calc.GetType();
    if (band.lowFromBelow) {
      EXPECT_GT(failBelow, band.low - band.reach) << calc.GetType();
    }
  }
}

TEST(EnergyStillingBasin, SafExitWidthAndBlocks) {
  const double q = 150.0, yout = 0.8, v = 18.75;
  ECrossing c = BasinCrossing(q, yout, v, 1.5);
  EDissSbSafData rect;
  qv7Energy::EDissSbSaf rectCalc(rect);
  rect.SetCulvert(0);
  ASSERT_TRUE(rectCalc.Compute(c, 1));
  const double w = rect.GetWorkingWidth();
  EXPECT_GE(w, 10.0);  // span x barrels, widened while the floor was lowered
  EXPECT_DOUBLE_EQ(rectCalc.GetExitWidth(), w);
  EXPECT_EQ(rectCalc.GetNumChuteBlocks(), rect.GetNumBaffleBlocks());
  const double y1 = rect.GetBasinDepth1();
  const double fr = rect.GetBasinFroude();
  const double y2p = y1 * (std::sqrt(1.0 + 8.0 * fr * fr) - 1.0) / 2.0;
  EXPECT_NEAR(rect.GetJumpDepth(), y2p, 1e-9);
  EXPECT_NEAR(rect.GetBasinLength(), 4.5 * y2p / std::pow(fr, 0.76), 1e-9);
  EXPECT_NEAR(rect.GetEndSillHeight(), 0.07 * y2p, 1e-9);
  EXPECT_NEAR(rect.GetBaffleLocation(), rect.GetBasinLength() / 3.0, 1e-12);
  EXPECT_EQ(rect.GetNumBaffleBlocks(), static_cast<int>(std::round(w / (1.5 * y1))));

  // The flared shape needs its sidewall flare before it can be designed, so the first Compute
  // declines and the second, on the same object, succeeds.
  EDissSbSafData flared;
  qv7Energy::EDissSbSaf flaredCalc(flared);
  flared.SetCulvert(0);
  flared.SetShapeOption(2);
  EXPECT_FALSE(flaredCalc.Compute(c, 1));
  flared.SetSidewallFlare(2.0);
  ASSERT_TRUE(flaredCalc.Compute(c, 1));
  const double lb = flared.GetBasinLength();
  // With a flare of 2 each side moves out half the basin length, so a 12 ft basin would end 12 ft
  // wider. w comes from the rectangular design, so this also checks that the flare leaves the
  // working width as it was.
  EXPECT_NEAR(flaredCalc.GetExitWidth(), w + 2.0 * lb / 2.0, 1e-12);
  // The width for the block count is taken a third of the way along, where the baffles stand: each
  // side has moved out lb / 6 by then.
  const double basis = w + 2.0 * lb / 6.0;
  EXPECT_EQ(flaredCalc.GetNumChuteBlocks(),
            static_cast<int>(std::round(basis / (1.5 * flared.GetBasinDepth1()))));
  const EDissStillingBasin& asBasinCalc = flaredCalc;
  EXPECT_EQ(asBasinCalc.GetNumChuteBlocks(), flaredCalc.GetNumChuteBlocks());  // virtual
}

}  // namespace energy_basins_test_file
