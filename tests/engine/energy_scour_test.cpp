// Scour hole estimates against hand evaluations of the power laws.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/energy/dissipators.h"
#include "tests/support/energy_fixture.h"

namespace energy_scour_test_file {

using namespace qv7Energy;
using energy_test::BoxRow;
using energy_test::MakeCrossing;
using energy_test::Row;
using energy_test::SetRow;

namespace {

// Passed to EXPECT_NEAR unscaled, so it bounds the absolute difference. Checks on larger numbers
// use their own tolerance.
constexpr double kRel = 1e-9;

// Box 6 ft x 4 ft, one barrel, outlet at the channel bed, slope below 0.02.
ECrossing BoxCrossing() {
  // At 120 cfs and 2 ft of depth the outlet velocity is 10 ft/s. With no drop and a slope below
  // 0.02, the drop and slope factors are both 1.
  ECrossing c = MakeCrossing(2, 6.0, 4.0);
  c.m_output.m_barrelSlope[0] = 0.01;
  SetRow(c, 1, BoxRow(120.0, 6.0, 2.0, 1.5, 2.0));
  return c;
}

// Hydraulic radius of a circle of diameter d flowing y deep, by the segment angle.
double CircleHydraulicRadius(double d, double y) {
  const double r = d / 2.0;
  // A half-full circle gives theta = pi and a radius of d / 4, the same as a full one.
  const double theta = 2.0 * std::acos((r - y) / r);  // wetted angle
  const double area = r * r * (theta - std::sin(theta)) / 2.0;
  return area / (r * theta);
}

}  // namespace

// Equal grain sizes make sigma 1, and a peak time of 316 divides by the reference time to give 1.
// Both correction factors vanish and only coefficient and power remain.
TEST(EnergyScour, NonCohesiveBareCoefficientsAtTheReferenceTime) {
  ECrossing c = BoxCrossing();
  ENonCohesiveScourData s;
  qv7Energy::ENonCohesiveScour calc(s);
  s.SetCulvert(0);
  s.SetD16(2.0);
  s.SetD84(2.0);
  s.SetTimeToPeak(316.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(s.GetSigma(), 1.0);
  const double r = 6.0 * 2.0 / (6.0 + 2.0 * 2.0);
  EXPECT_NEAR(s.GetHydraulicRadius(), r, 1e-12);
  // With r = 12 / 10 = 1.2 ft the discharge intensity is about 13.4.
  const double x = 120.0 / (std::pow(r, 2.5) * std::sqrt(32.2));
  EXPECT_NEAR(s.GetScourDepth(), 2.27 * std::pow(x, 0.39) * r, kRel);
  EXPECT_NEAR(s.GetScourWidth(), 6.94 * std::pow(x, 0.53) * r, kRel);
  EXPECT_NEAR(s.GetScourLength(), 17.1 * std::pow(x, 0.47) * r, kRel);
  // Volume scales with r cubed and runs to thousands of cubic feet, hence the wider tolerance.
  EXPECT_NEAR(s.GetScourVolume(), 127.08 * std::pow(x, 1.24) * r * r * r, 1e-7);
  EXPECT_NEAR(s.GetDeepestPointLocation(), 0.4 * s.GetScourLength(), kRel);
  // Flow over the hole: trapezoid of the scour width and the channel's 2:1 sides.
  const double ws = s.GetScourWidth();
  EXPECT_DOUBLE_EQ(s.GetTailwaterDepthUsed(), 1.5);
  EXPECT_NEAR(s.GetVelocityWithTailwater(), 120.0 / (2.0 * 1.5 * 1.5 + ws * 1.5), kRel);
  const double yc = s.GetCriticalDepth();
  const double a = ws * yc + 2.0 * yc * yc;
  // The top width is ws + 4 yc because each 2:1 side adds 2 yc. The depth is a search result, so
  // the critical-flow ratio gets 1 %, while the velocity must match that depth closely.
  EXPECT_NEAR(120.0 * 120.0 * (ws + 4.0 * yc) / (32.2 * a * a * a), 1.0, 0.01);
  EXPECT_NEAR(s.GetVelocityWithCriticalDepth(), 120.0 / a, kRel);
}

TEST(EnergyScour, GradationAndTimeFactors) {
  ECrossing c = BoxCrossing();
  ENonCohesiveScourData s;
  qv7Energy::ENonCohesiveScour calc(s);
  s.SetCulvert(0);
  s.SetD16(1.0);
  s.SetD84(8.0);
  s.SetTimeToPeak(60.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  const double sigma = std::sqrt(8.0);
  // Sigma is sqrt(8 / 1) = 2.83 and its cube root 1.41, so the grading alone cuts each dimension
  // by about 29 %.
  const double k = std::pow(sigma, 1.0 / 3.0);
  const double r = 1.2;
  const double x = 120.0 / (std::pow(r, 2.5) * std::sqrt(32.2));
  // About 0.19. The exponents differ, so the time factor is about 0.905 for depth and 0.847 for
  // length.
  const double t = 60.0 / 316.0;
  EXPECT_NEAR(s.GetSigma(), sigma, kRel);
  EXPECT_NEAR(s.GetScourDepth(), 2.27 / k * std::pow(x, 0.39) * std::pow(t, 0.06) * r, kRel);
  EXPECT_NEAR(s.GetScourLength(), 17.1 / k * std::pow(x, 0.47) * std::pow(t, 0.10) * r, kRel);
}

TEST(EnergyScour, HydraulicRadiusOfTheOutletSectionLeavesTheCrossingAlone) {
  ECrossing c = MakeCrossing(1, 4.0, 4.0);
  c.m_output.m_barrelSlope[0] = 0.01;
  Row row;
  row.flow = 30.0;
  row.outletDepth = 1.5;
  row.outletVelocity = 6.0;
  row.hydraulicDepth = 1.0;
  row.tailwaterDepth = 1.0;
  SetRow(c, 1, row);
  // A marker that no calculation here would produce. If Compute stored its outlet radius in the
  // crossing's culvert, the check after the run would find it changed.
  c.m_culverts[0].m_hydraulicRadius = 123.0;
  ENonCohesiveScourData s;
  qv7Energy::ENonCohesiveScour calc(s);
  s.SetCulvert(0);
  s.SetD16(1.0);
  s.SetD84(1.0);
  s.SetTimeToPeak(316.0);
  ASSERT_TRUE(calc.Compute(c, 1));
  // For 1.5 ft in a 4 ft circle the area is 4.30 sq ft and the arc 5.27 ft, so about 0.816 ft.
  EXPECT_NEAR(s.GetHydraulicRadius(), CircleHydraulicRadius(4.0, 1.5), 1e-5);
  EXPECT_EQ(c.m_culverts[0].m_hydraulicRadius, 123.0);
  // A circular culvert's characteristic size is its rise.
  EXPECT_DOUBLE_EQ(s.GetCharacteristicSize(), 4.0);
}

TEST(EnergyScour, DropAndSlopeBands) {
  // One outlet height and one slope in each case, with the four drop and four slope factors they
  // select. In the corrected-length test below, index 0 matches depth and index 2 matches length.
  struct Case {
    double outletAboveBed, slope;
    double drop[4];
    double slopeC[4];
  };
  // Rise 4 ft: drops of 0, exactly 1, exactly 2 and 4 rises.
  const Case cases[] = {
      {0.0, 0.0, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {3.99, 0.0199, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {4.0, 0.02, {1.22, 1.51, 0.73, 1.28}, {1.03, 1.28, 1.17, 1.30}},
      {8.0, 0.05, {1.26, 1.54, 0.73, 1.47}, {1.08, 1.28, 1.17, 1.30}},
      {16.0, 0.07, {1.34, 1.66, 0.73, 1.55}, {1.12, 1.28, 1.17, 1.30}},
  };
  // Band edges belong to the upper band. A drop of 3.99 ft is 0.9975 rises and a slope of 0.0199
  // is just short, so both keep factors of 1, while 4.0 ft and 0.02 exactly already move on.
  for (const Case& k : cases) {
    ECrossing c = BoxCrossing();
    // The channel bed sits at elevation 100, so the value added is the drop itself.
    c.m_output.m_outletInvertElev[0] = 100.0 + k.outletAboveBed;
    c.m_output.m_barrelSlope[0] = k.slope;
    ECohesiveScourData s;
    qv7Energy::ECohesiveScour calc(s);
    s.SetCulvert(0);
    s.SetShearStrength(200.0);
    s.SetPlasticityIndex(10.0);
    ASSERT_TRUE(calc.Compute(c, 1));
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(s.GetDropCoefficient(i), k.drop[i]) << k.outletAboveBed;
      EXPECT_DOUBLE_EQ(s.GetSlopeCoefficient(i), k.slopeC[i]) << k.slope;
    }
  }
}

// The two crossings differ only in outlet elevation, 104 against 100, which is one 4 ft rise. All
// other terms cancel in the ratio and leave the drop factors 1.22 and 0.73.
TEST(EnergyScour, CorrectedLengthOnADropOfOneRise) {
  ECrossing flat = BoxCrossing();
  ECrossing drop = BoxCrossing();
  drop.m_output.m_outletInvertElev[0] = 104.0;
  ENonCohesiveScourData a, b;
  // Peak time is not set, so both runs use the same starting value and it cancels too.
  for (ENonCohesiveScourData* s : {&a, &b}) {
    s->SetCulvert(0);
    s->SetD16(1.0);
    s->SetD84(4.0);
  }
  // The calculator is a temporary. Its results outlive it because they are stored in the data
  // object.
  ASSERT_TRUE(ENonCohesiveScour(a).Compute(flat, 1));
  ASSERT_TRUE(ENonCohesiveScour(b).Compute(drop, 1));
  EXPECT_NEAR(b.GetScourLength(), 0.73 * a.GetScourLength(), kRel);
  EXPECT_NEAR(b.GetScourDepth(), 1.22 * a.GetScourDepth(), kRel);
}

TEST(EnergyScour, CohesiveBoxAndCircularCoefficients) {
  struct Case {
    int shape;
    double cd, cl, cw, cv;
  } cases[] = {
      {2, 1.37, 4.48, 5.63, 2.48},
      {1, 0.86, 2.82, 3.55, 0.62},
  };
  for (const Case& k : cases) {
    ECrossing c = MakeCrossing(k.shape, 4.0, 4.0);
    c.m_output.m_barrelSlope[0] = 0.01;
    SetRow(c, 1, BoxRow(64.0, 4.0, 2.0, 1.0, 2.0));  // V = 8 ft/s
    ECohesiveScourData s;
    qv7Energy::ECohesiveScour calc(s);
    s.SetCulvert(0);
    s.SetShearStrength(300.0);
    s.SetPlasticityIndex(12.0);
    s.SetTimeToPeak(120.0);
    ASSERT_TRUE(calc.Compute(c, 1));
    // The angle is 1.73 x 12 + 30 = 50.76 degrees, so tau is about 1.224 x 480 x 0.001 = 0.588.
    const double tau = std::tan((1.73 * 12.0 + 30.0) * M_PI / 180.0) * (300.0 + 180.0) * 0.001;
    // The 64 is the square of the 8 ft/s velocity, not the flow, which happens to be 64 cfs as
    // well. The result is about 211.
    const double m = 1.939 * 64.0 / tau;
    const double t = 120.0 / 316.0;
    // Rc: the rise of a circle, else sqrt(A/2) with A = Q/V = 8 ft^2.
    const double rc = k.shape == 1 ? 4.0 : 2.0;
    EXPECT_NEAR(s.GetTractiveShearStress(), tau, 1e-6 * tau);
    EXPECT_NEAR(s.GetModifiedShearNumber(), m, 1e-6 * m);
    EXPECT_NEAR(s.GetCharacteristicSize(), rc, kRel);
    // The program's degree factor differs from pi/180 in the eighth digit.
    auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-6 * want); };
    near(s.GetScourDepth(), k.cd * std::pow(m, 0.18) * std::pow(t, 0.10) * rc);
    near(s.GetScourLength(), k.cl * std::pow(m, 0.33) * std::pow(t, 0.09) * rc);
    near(s.GetScourWidth(), k.cw * std::pow(m, 0.17) * std::pow(t, 0.07) * rc);
    // The cube of the characteristic size makes this the check most sensitive to shape: 64 for the
    // circle against 8 for the box.
    near(s.GetScourVolume(), k.cv * std::pow(m, 0.93) * std::pow(t, 0.23) * rc * rc * rc);
  }
}

TEST(EnergyScour, MissingInputsKeepThePreviousResults) {
  ECrossing c = BoxCrossing();
  ECohesiveScourData s;
  qv7Energy::ECohesiveScour sCalc(s);
  s.SetCulvert(0);
  s.SetShearStrength(200.0);
  s.SetPlasticityIndex(10.0);
  ASSERT_TRUE(sCalc.Compute(c, 1));
  const double depth = s.GetScourDepth();
  s.SetPlasticityIndex(0.0);
  // The flow is changed as well, so a depth recomputed in spite of the missing input would differ
  // from the saved one.
  SetRow(c, 1, BoxRow(300.0, 6.0, 3.0, 1.5, 2.0));
  EXPECT_FALSE(sCalc.Compute(c, 1));
  EXPECT_DOUBLE_EQ(s.GetScourDepth(), depth);
  // Restores the plasticity index, so the zero time to peak is the only reason left for the next
  // failure.
  s.SetPlasticityIndex(10.0);
  s.SetTimeToPeak(0.0);
  EXPECT_FALSE(sCalc.Compute(c, 1));

  ENonCohesiveScourData n;
  qv7Energy::ENonCohesiveScour nCalc(n);
  n.SetCulvert(0);
  n.SetD16(0.0);
  n.SetD84(1.0);
  EXPECT_FALSE(nCalc.Compute(c, 1));
  // This object has never had a successful run, so its depth still holds the initial zero.
  EXPECT_EQ(n.GetScourDepth(), 0.0);
}

// With zero tailwater depth the flow area over the hole is zero and Q / A has no value. The design
// still succeeds, and the velocity is set to the marker -9999.99.
TEST(EnergyScour, NoTailwaterGivesTheUndefinedVelocity) {
  ECrossing c = BoxCrossing();
  SetRow(c, 1, BoxRow(120.0, 6.0, 2.0, 0.0, 0.0));
  // Inputs for both soils are set each time, and the type passed to MakeDissipator picks the
  // calculation: 0 for non-cohesive and 1 for cohesive.
  for (int type : {0, 1}) {
    EnergyDissipationData d;
    d.SetCulvert(0);
    d.m_scour.m_nonCohesive.SetD16(1.0);
    d.m_scour.m_nonCohesive.SetD84(1.0);
    d.m_scour.m_cohesive.SetShearStrength(200.0);
    d.m_scour.m_cohesive.SetPlasticityIndex(8.0);
    ASSERT_TRUE(MakeDissipator(d, type)->Compute(c, 1));
    // The cast gives both branches the common base type, so s refers to the chosen result inside d
    // instead of a copy.
    const EScourData& s =
        type == 0 ? static_cast<const EScourData&>(d.m_scour.m_nonCohesive) : d.m_scour.m_cohesive;
    EXPECT_EQ(s.GetVelocityWithTailwater(), -9999.99);
    EXPECT_FALSE(std::isnan(s.GetCriticalDepth()));
  }
}

TEST(EnergyScour, UseCriticalDepthIsStoredOnly) {
  ECrossing c = BoxCrossing();
  ENonCohesiveScourData a, b;
  for (ENonCohesiveScourData* s : {&a, &b}) {
    s->SetCulvert(0);
    s->SetD16(1.0);
    s->SetD84(2.0);
  }
  // The only difference between a and b. The flag can be read back, but both velocities must stay
  // the same.
  b.SetUseCriticalDepth(true);
  ASSERT_TRUE(ENonCohesiveScour(a).Compute(c, 1));
  ASSERT_TRUE(ENonCohesiveScour(b).Compute(c, 1));
  EXPECT_TRUE(b.UsesCriticalDepth());
  EXPECT_DOUBLE_EQ(a.GetVelocityWithTailwater(), b.GetVelocityWithTailwater());
  EXPECT_DOUBLE_EQ(a.GetVelocityWithCriticalDepth(), b.GetVelocityWithCriticalDepth());
}

}  // namespace energy_scour_test_file
