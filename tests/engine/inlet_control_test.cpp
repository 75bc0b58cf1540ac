// Inlet-control headwater: the three flow ranges, the coefficient forms, improved
// inlets and the secant search of the transition flows. Expected values come from
// the inlet-control equations written out here.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/limit_search.h"
#include "engine/records/qv7_output.h"
#include "foundation/shape_db/shape_db.h"
#include "shape_db_test_tree.h"

namespace inlet_control_test_file {

namespace {

const double kG = 32.2;
const double kZi = 100.0;  // inlet invert
const double kSlope = 0.01;

double Poly(const std::vector<double>& a, double x) {
  double s = 0.0, xk = 1.0;
  for (double ak : a) {
    s += ak * xk;
    xk *= x;
  }
  return s;
}

class InletControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    g_shapeDatabase = shapetest::BuildTree();
    out.m_inletInvertElev[0] = kZi;
    out.m_barrelSlope[0] = kSlope;
  }
  void TearDown() override { ResetShapeDatabase(); }

  // A conventional 6 x 4 concrete box with the square-edge polynomial.
  EQV7CulvertCalcs Box() {
    EQV7CulvertCalcs c;
    c.m_shapeCode = c.m_originalShapeCode = 2;
    c.m_span = 6.0;
    c.m_rise = 4.0;
    c.m_culvertIndex = 0;
    const std::vector<double> a = shapetest::BoxSquareEdge();
    std::vector<double> p = {0.4, 0.5};
    p.insert(p.end(), a.begin(), a.end());
    c.ApplyInletCoefficients(p, {});
    return c;
  }
  double BoxPolyDepth(double q) const {
    const double x = q / (std::pow(4.0, 1.5) * 6.0);
    return (Poly(shapetest::BoxSquareEdge(), x) - 0.5 * kSlope) * 4.0;
  }
  double Headwater(EQV7CulvertCalcs& c, double q) {
    c.m_barrelFlow = q;
    out.m_currentInletControlDepth = 0.0;
    c.ComputeInletControlHeadwater(out);
    return out.m_currentInletControlDepth;
  }

  EQV7Output out;
};

TEST_F(InletControlTest, BoxLimitsMeetTheCoefficientFormAtHalfAndThreeRises) {
  EQV7CulvertCalcs c = Box();
  c.ComputeInletControlLimits(out, 0.0);
  const double d = 4.0, b = 6.0;
  const double qLow = c.m_lowFlowLimit, qHigh = c.m_orificeFlowLimit;
  EXPECT_EQ(c.m_lowFlowLimits[0], qLow);
  EXPECT_EQ(c.m_orificeFlowLimits[0], qHigh);
  EXPECT_EQ(c.m_lowFlowLossFactors[0], c.m_lowFlowLossFactor);
  EXPECT_EQ(c.m_orificeFactors[0], c.m_orificeFactor);
  ASSERT_GT(qLow, 0.0);
  ASSERT_GT(qHigh, qLow);

  // The hand polynomial gives D/2 and 3D at the two limits (search tolerance 0.1 %).
  EXPECT_NEAR(BoxPolyDepth(qLow), 0.5 * d, 0.001 * 0.5 * d);
  EXPECT_NEAR(BoxPolyDepth(qHigh), 3.0 * d, 0.001 * 3.0 * d);

  // Low-flow form at Qlow: (Kl + 1) Qb^2 / (A^2 2g) + yc = D/2, rectangular yc.
  const double yc = std::cbrt((qLow / b) * (qLow / b) / kG);
  const double a = b * yc;
  const double kl = c.m_lowFlowLossFactor;
  EXPECT_NEAR((kl + 1.0) * qLow * qLow / (a * a * 64.4) + yc, 0.5 * d, 1e-9);
  EXPECT_NEAR(Headwater(c, qLow * (1.0 - 1e-12)), 0.5 * d, 1e-6);
  EXPECT_NEAR(Headwater(c, qLow), BoxPolyDepth(qLow), 1e-9);

  // Orifice form at Qhigh: (Qb / C)^2 + D/2 with C = Qhigh / sqrt(2.5 D) is 3D.
  const double cOrifice = qHigh / std::sqrt(2.5 * d);
  EXPECT_NEAR(c.m_orificeFactor, cOrifice, 1e-12);
  EXPECT_NEAR(Headwater(c, qHigh * (1.0 + 1e-12)), 3.0 * d, 1e-6);
  EXPECT_NEAR(Headwater(c, qHigh), BoxPolyDepth(qHigh), 1e-9);
  const double above = 1.2 * qHigh;
  EXPECT_NEAR(Headwater(c, above), (above / cOrifice) * (above / cOrifice) + 0.5 * d, 1e-9);

  // No jump of more than 0.002 D across either transition.
  for (double q : {qLow, qHigh})
    EXPECT_LT(std::fabs(Headwater(c, q * (1.0 + 1e-9)) - Headwater(c, q * (1.0 - 1e-9))), 0.002 * d)
        << q;

  // Middle range: the polynomial itself.
  for (double f : {0.25, 0.5, 0.75}) {
    const double q = qLow + f * (qHigh - qLow);
    EXPECT_NEAR(Headwater(c, q), BoxPolyDepth(q), 1e-9) << q;
  }
}

TEST_F(InletControlTest, ReloadingTheLimitsReproducesTheHeadwater) {
  EQV7CulvertCalcs c = Box();
  c.m_culvertIndex = 3;
  out.m_inletInvertElev[3] = kZi;
  out.m_barrelSlope[3] = kSlope;
  c.ComputeInletControlLimits(out, 0.0);
  std::vector<double> before;
  for (double q : {2.0, 60.0, 400.0}) before.push_back(Headwater(c, q));
  c.m_lowFlowLimit = c.m_orificeFlowLimit = c.m_lowFlowLossFactor = c.m_orificeFactor = 0.0;
  c.LoadInletControlLimits();
  std::vector<double> after;
  for (double q : {2.0, 60.0, 400.0}) after.push_back(Headwater(c, q));
  EXPECT_EQ(before, after);
  EXPECT_EQ(c.m_lowFlowLimits[0], 0.0) << "other columns untouched";
}

TEST_F(InletControlTest, ReducedLowFlowFormForShapeCodesThreeAndAbove) {
  // A flat-topped 6 ft wide outline (shape 5) and the box: the same section, so
  // only the reduced form tells them apart below 0.15 Qlow.
  EQV7CulvertCalcs outline = Box();
  outline.m_shapeCode = outline.m_originalShapeCode = 5;
  outline.m_workingPointCount = 3;
  for (int k = 0; k < 3; ++k) {
    outline.m_shapeStations[k + 1][0] = 3.0 * k;
    outline.m_shapeCrowns[k + 1][0] = 4.0;
    outline.m_shapeInverts[k + 1][0] = 0.0;
  }
  outline.SizeDepthTables(41);
  for (int k = 0; k <= 40; ++k) outline.m_areaTable[k][0] = 6.0 * 0.1 * k;  // depth 0.1 k
  EQV7CulvertCalcs box = Box();
  for (EQV7CulvertCalcs* c : {&outline, &box}) {
    c->m_lowFlowLimit = 40.0;
    c->m_orificeFlowLimit = 300.0;
    c->m_lowFlowLossFactor = 0.3;
  }
  const double kl = 0.3, m = 0.15 * 40.0;
  for (double q : {1.0, 3.0, 5.9, 6.0, 20.0}) {
    const double yc = std::cbrt((q / 6.0) * (q / 6.0) / kG);
    const double a = 6.0 * yc;
    const double hv = q * q / (a * a * 64.4);
    double h = 1.0, l = 1.0;
    if (q < m) {
      const double r = (m - q) / m;
      h = 0.5 * r + 1.0;
      l = (1.0 - r) / (r * hv + 1.0);
    }
    EXPECT_NEAR(Headwater(outline, q), (kl + 1.0) * hv * l + h * yc, 2e-4) << q;
    EXPECT_NEAR(Headwater(box, q), (kl + 1.0) * hv + yc, 1e-9) << q;
    EXPECT_NEAR(out.m_currentCriticalDepth, yc, 1e-9);
  }
}

TEST_F(InletControlTest, PolynomialAndTableFormsWithSlopeCorrection) {
  // Table form: working code 6 (outline shape), full-barrel area 20 ft^2, D = 4.
  EQV7CulvertCalcs t = Box();
  t.m_shapeCode = t.m_originalShapeCode = 6;
  t.m_inletControlTable = {0.0, 0.4, 0.7, 1.2, 1.6, 2.1, 2.7, 3.4, 4.2, 5.1, 6.1};
  t.m_slopeCorrection = 0.5;
  t.SizeDepthTables(12);  // as the set-up leaves them
  t.m_areaTable.back()[0] = 20.0;
  t.m_lowFlowLimit = 0.0;
  t.m_orificeFlowLimit = 1e9;
  struct Case {
    double x, hwd;
  } cases[] = {
      {0.25, 0.2}, {2.5, 1.4}, {9.0, 6.1}, {10.5, 6.1 + 1.5 * (6.1 - 5.1)}, {12.0, 6.1 + 3.0 * 1.0},
  };
  for (const Case& k : cases) {
    const double q = k.x * std::sqrt(4.0) * 20.0;
    EXPECT_NEAR(Headwater(t, q), (k.hwd - 0.5 * kSlope) * 4.0, 1e-9) << k.x;
  }

  // Polynomial form with a negative (mitered) slope coefficient.
  EQV7CulvertCalcs p = Box();
  p.m_slopeCorrection = -0.7;
  p.m_lowFlowLimit = 0.0;
  p.m_orificeFlowLimit = 1e9;
  const double q = 90.0, x = q / (8.0 * 6.0);
  EXPECT_NEAR(Headwater(p, q), (Poly(shapetest::BoxSquareEdge(), x) + 0.7 * kSlope) * 4.0, 1e-9);
}

TEST_F(InletControlTest, CircularTaperedThroatBySmoothnessAndFaceByEdge) {
  const double smooth[6] = {-0.237139, 0.146792, 2.189321, -4.354114, 4.210539, -1.347032};
  const double rough[6] = {-0.233392, 0.489125, 1.068638, -3.074435, 3.711165, -1.3286};
  for (double n : {0.012, 0.024}) {
    for (double q : {3.0, 30.0, 150.0}) {
      EQV7CulvertCalcs c;
      c.m_shapeCode = c.m_originalShapeCode = 1;
      c.m_span = c.m_rise = 3.0;
      c.m_inletType = 2;
      c.m_taperedInletEdge = 1;
      c.m_faceWidth = 5.0;
      c.m_faceHeight = 3.5;
      c.SizeDepthTables(12);  // as the set-up leaves them
      c.m_manningsNTable[0] = n;
      c.m_barrelFlow = q;
      c.ComputeInletControlByShape(out);
      const double* k = n < 0.015 ? smooth : rough;
      const double x = q / std::pow(3.0, 2.5);
      double throat;
      if (x >= 1.0) {
        const double u = std::log10(x);
        double e = 0.0;
        for (int i = 5; i >= 0; --i) e = e * u + k[i];
        throat = 3.0 * std::pow(10.0, e);
      } else {
        throat = 3.0 * std::pow(10.0, k[0]) * std::sqrt(x);
      }
      EXPECT_NEAR(c.m_throatControlDepth, throat, 1e-4 * throat) << n << " " << q;
      // Face, edge 1: unsubmerged 0.5035 y^0.719 E unless E <= Hu <= Hs.
      const double y = q / (std::pow(3.5, 1.5) * 0.785398 * 5.0);
      const double hu = 0.5035 * std::pow(y, 0.719) * 3.5,
                   hs = (0.0478 * y * y + 0.80 - 0.5 * kSlope) * 3.5;
      EXPECT_NEAR(c.m_faceControlDepth, (3.5 <= hu && hu <= hs) ? hs : hu, 1e-9) << q;
      // Throat elevation from the taper: zi - S Lt with Lt = 0 here.
      EXPECT_NEAR(out.m_currentInletControlDepth, std::max(throat, c.m_faceControlDepth),
                  1e-4 * throat);
    }
  }
}

// Submerged face control of the tapered inlets by the design tables: HWf/E = c X^2 + Y - 0.5 S,
// X = Q / (Bf E^1.5), Y 0.85 / 0.87 side-tapered and 0.65 / 0.71 slope-tapered (square edges /
// bevels), at the barrel's own slope S.
TEST_F(InletControlTest, SubmergedTaperedFacesTakeTheTablesYAndHalfTheSlope) {
  EQV7CulvertCalcs c = Box();
  c.m_faceWidth = 8.0;
  const double d = 4.0, x = 4.0;  // submerged: the weir form lies above the rise
  c.m_barrelFlow = x * 8.0 * std::pow(d, 1.5);
  struct Face {
    bool side;
    int edge;
    double cf, y;
  } faces[] = {{true, 1, 0.0446, 0.85},
               {true, 3, 0.0378, 0.87},
               {false, 1, 0.0446, 0.65},
               {false, 4, 0.0378, 0.71}};
  for (const Face& f : faces) {
    for (double s : {0.0, 0.02, 0.05, 0.1}) {
      c.m_taperedInletEdge = f.edge;
      if (f.side)
        c.ComputeSideTaperedFaceControl(s);
      else
        c.ComputeSlopeTaperedFaceControl(s);
      const double hu = (f.side ? 0.56 : 0.5) * d * std::pow(x, 0.66667);
      ASSERT_GT(hu, d);
      const double hs = (f.cf * x * x + f.y - 0.5 * s) * d;
      EXPECT_NEAR(c.m_faceControlDepth, std::max(hu, hs), 1e-9)
          << (f.side ? "side" : "slope") << " edge " << f.edge << " S " << s;
      EXPECT_GT(hs, hu) << "the submerged form governs";
    }
  }
}

TEST_F(InletControlTest, TaperedFacesAroundTheRise) {
  // Side taper: the weir form up to 0.875 of the X at which it reaches D, from there on the
  // larger of the two forms, and between them the weir form blended linearly in X into it, so
  // that the head does not step at D. At a slope of 0.02 the tables' Y - 0.5 S is Y - 0.01.
  EQV7CulvertCalcs c = Box();
  c.m_faceWidth = 8.0;
  const double d = 4.0;
  const double xAtRise = std::pow(1.0 / 0.56, 1.0 / 0.66667);
  for (int edge : {1, 3}) {
    c.m_taperedInletEdge = edge;
    auto faceAt = [&](double f) {
      c.m_barrelFlow = xAtRise * f * 8.0 * std::pow(d, 1.5);
      c.ComputeSideTaperedFaceControl(0.02);
      return c.m_faceControlDepth;
    };
    for (double f : {0.8, 0.875, 0.9, 0.9375, 0.99, 1.0 + 1e-9, 1.3}) {
      const double x = xAtRise * f;
      const double hu = 0.56 * d * std::pow(x, 0.66667);
      const double hs = edge == 3 ? (0.0378 * x * x + 0.86) * d : (0.0446 * x * x + 0.84) * d;
      const double t = std::clamp((f - 0.875) / 0.125, 0.0, 1.0);
      EXPECT_NEAR(faceAt(f), (1.0 - t) * hu + t * std::max(hu, hs), 1e-9) << f << " " << edge;
      EXPECT_GT(hs, hu);  // so the blend matters
    }
    // Both sides of D give the same head, the submerged form's.
    const double hsAtRise = edge == 3 ? (0.0378 * xAtRise * xAtRise + 0.86) * d
                                      : (0.0446 * xAtRise * xAtRise + 0.84) * d;
    EXPECT_NEAR(faceAt(1.0 - 1e-9), hsAtRise, 1e-6) << edge;
    EXPECT_NEAR(faceAt(1.0 + 1e-9), hsAtRise, 1e-6) << edge;
  }
  // Slope taper, edge 4, submerged.
  c.m_taperedInletEdge = 4;
  c.m_barrelFlow = 3.0 * 8.0 * std::pow(d, 1.5);
  c.ComputeSlopeTaperedFaceControl(0.02);
  const double hu = 0.5 * d * std::pow(3.0, 0.66667), hs = (0.0378 * 9.0 + 0.7) * d;
  EXPECT_NEAR(c.m_faceControlDepth, hu < d ? hu : std::max(hu, hs), 1e-9);
  // Box throat polynomial.
  c.m_barrelFlow = 100.0;
  c.ComputeBoxThroatControl();
  const double x = 100.0 / (8.0 * 6.0);
  EXPECT_NEAR(c.m_throatControlDepth,
              (0.1295033 + 0.3789944 * x - 0.0437778 * x * x + 0.00426329 * x * x * x -
               1.06358e-4 * std::pow(x, 4)) *
                  d,
              1e-12);
}

TEST_F(InletControlTest, DepressionReportsTheGoverningControl) {
  // Conventional box with a depression: face head from the polynomial, crest weir
  // 0.5 (Q / Lc)^(2/3) above the crest, 6 in of embedment.
  for (double crest : {kZi + 0.2, kZi + 3.0}) {
    EQV7CulvertCalcs c = Box();
    c.m_inletDepression = true;
    c.m_crestWidth = 10.0;
    c.m_embedmentDepth = 6.0;
    c.m_lowFlowLimit = 0.0;
    c.m_orificeFlowLimit = 1e9;
    out.m_crestElev = crest;
    out.m_throatElev = kZi - 0.3;
    out.m_crestElevSet = out.m_throatElevSet = true;
    const double q = 80.0;
    const double face = BoxPolyDepth(q);
    const double crestHead = 0.5 * std::pow(q / 10.0, 0.66667);
    const double faceElev = kZi + face + 0.5, crestElev = crest + crestHead, throatElev = kZi - 0.3;
    EXPECT_NEAR(Headwater(c, q), std::max({faceElev, crestElev, throatElev}) - (0.5 + kZi), 1e-9)
        << crest;
    EXPECT_NEAR(c.m_faceControlElevation, faceElev, 1e-9);
    EXPECT_NEAR(c.m_crestControlElevation, crestElev, 1e-9);
    EXPECT_NEAR(c.m_throatControlElevation, throatElev, 1e-9);
  }
}

TEST_F(InletControlTest, ThroatElevationFallsBackToTheTaperedInvert) {
  for (double throat : {0.0, -5.0}) {
    EQV7CulvertCalcs c = Box();
    c.m_inletType = 2;
    c.m_faceWidth = 9.0;
    c.m_barrelFlow = 150.0;
    // A value the inlet's geometry did not place, whatever it reads.
    out.m_throatElev = throat;
    out.m_crestElev = 0.0;
    out.m_throatElevSet = out.m_crestElevSet = false;
    out.m_sideTaperLength = 6.0;
    c.ComputeInletControlByShape(out);
    EXPECT_DOUBLE_EQ(out.m_throatElev, kZi - kSlope * 6.0);
    EXPECT_NEAR(c.m_throatControlElevation, kZi - kSlope * 6.0 + c.m_throatControlDepth, 1e-12);
  }
}

// A side-tapered inlet without a depression has a face and a throat, no crest: its inlet
// control is the higher of the two above the invert, at any datum (an invert at 0 or below
// as much as above), never a crest control at the blank crest elevation of 0.
TEST_F(InletControlTest, SideTaperWithoutCrestControlsAtFaceOrThroatAtAnyDatum) {
  for (double zi : {kZi, 0.0, -150.0}) {
    for (double q : {40.0, 150.0, 400.0}) {
      EQV7CulvertCalcs c = Box();
      c.m_inletType = 2;
      c.m_faceWidth = 9.0;
      c.m_miteredCrestLength = 9.0;
      c.m_barrelFlow = q;
      out.m_inletInvertElev[0] = zi;
      out.m_throatElev = zi - kSlope * 6.0;
      out.m_throatElevSet = true;
      out.m_crestElev = 0.0;
      out.m_crestElevSet = false;
      c.ComputeInletControlByShape(out);
      const double expected = std::max(c.m_throatControlDepth - kSlope * 6.0, c.m_faceControlDepth);
      EXPECT_NEAR(out.m_currentInletControlDepth, expected, 1e-9) << "invert " << zi << ", Q " << q;
    }
  }
}

TEST_F(InletControlTest, EmbeddedCircularUsesTheFullRiseAreaAndTheEmbedmentRows) {
  // 4 ft pipe embedded 12 in, run as an outline barrel of rise 3 with area Af in
  // the last row of its area table.
  EQV7CulvertCalcs c;
  c.m_shapeCode = 5;
  c.m_originalShapeCode = 1;
  c.m_originalEmbedmentDepth = 12.0;
  c.m_span = 4.0;
  c.m_rise = 3.0;
  c.m_inletConfiguration = 0;
  c.m_culvertIndex = 0;
  const double af = 11.0;
  c.SizeDepthTables(12);  // as the set-up leaves them
  c.m_areaTable.back()[0] = af;
  const double q = 40.0;
  c.m_barrelFlow = q;
  c.ComputeInletControlHeadwater(out);
  // Polynomial at e / (e + r) = 0.25, a quarter from the 0.2 row to the 0.4 row.
  auto row = [](int k) {
    return 0.75 * shapetest::EmbedmentRow(0.2, 0).m_polynomialCoefficients[k].m_values[0] +
           0.25 * shapetest::EmbedmentRow(0.4, 0).m_polynomialCoefficients[k].m_values[0];
  };
  std::vector<double> a;
  for (int k = 2; k < 8; ++k) a.push_back(row(k));
  const double x = q / (std::sqrt(3.0) * af);
  // The slope term takes Ks of the culvert's own inlet (0.5 in the tree's embedded material 2).
  EXPECT_NEAR(out.m_currentInletControlDepth, (Poly(a, x) - 0.5 * kSlope) * 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(c.m_areaTable.back()[0], af);
}

TEST_F(InletControlTest, NonNumericRiseIsReportedAndTheRunGoesOn) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = 5;
  c.m_originalShapeCode = 1;
  c.m_originalEmbedmentDepth = 12.0;
  c.m_span = 4.0;
  c.m_rise = std::nan("");
  c.m_barrelFlow = 10.0;
  testing::internal::CaptureStdout();
  c.ComputeInletControlHeadwater(out);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Target depth is not a number\n"),
            std::string::npos);
}

TEST_F(InletControlTest, CircularInletTypesAboveFourComputeNothing) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = c.m_originalShapeCode = 1;
  c.m_span = c.m_rise = 3.0;
  c.m_inletType = 5;
  c.m_barrelFlow = 20.0;
  out.m_currentInletControlDepth = 1.25;
  c.ComputeInletControlHeadwater(out);
  EXPECT_EQ(out.m_currentInletControlDepth, 1.25);
}

// ---- the secant search on its own ----

TEST(LimitSearch, CubeRootCurveRunsTheFullStepBudget) {
  // Secant steps on a cube root overshoot ever further and never settle.
  const double y = 2.0, c = 50.0;
  auto h = [&](double q) { return y + std::cbrt(q - c); };
  LimitSearchState s;
  for (double start : {45.0, 55.0}) {
    StartLimitSearch(s, start, h(start), 60.0, h(60.0), y);
    ContinueLimitSearch(s, h);
    EXPECT_EQ(s.steps, kLimitSearchMaxSteps) << start;
    EXPECT_GT(s.error / y, kLimitSearchTolerance) << start;
  }
}

TEST(LimitSearch, StopsOnEqualErrorsNegativeTrialsAndSmallTargets) {
  int calls = 0;
  auto flat = [&](double) {
    ++calls;
    return 1.0;
  };
  LimitSearchState s;
  StartLimitSearch(s, 1.0, 1.0, 5.0, 1.0, 3.0);
  EXPECT_EQ(ContinueLimitSearch(s, flat), 5.0);
  EXPECT_EQ(s.steps, 1);
  EXPECT_EQ(s.error, 0.0);
  EXPECT_EQ(calls, 0);

  // A target below 0.01 ft needs no step.
  StartLimitSearch(s, 1.0, 0.0, 5.0, 2.0, 0.005);
  EXPECT_EQ(ContinueLimitSearch(s, flat), 5.0);
  EXPECT_EQ(s.steps, 0);

  // A straight line is met in one step; a step to a negative flow becomes 0.1.
  std::vector<double> trials;
  auto line = [&](double q) {
    trials.push_back(q);
    return 0.5 * q;
  };
  StartLimitSearch(s, 2.0, 1.0, 4.0, 2.0, 3.0);
  EXPECT_NEAR(ContinueLimitSearch(s, line), 6.0, 1e-12);
  EXPECT_EQ(s.steps, 1);
  trials.clear();
  // Through (2, 4) and (4, 5) the line reaches 1 ft at a flow of -4.
  auto raised = [&](double q) { return line(q) + 3.0; };
  StartLimitSearch(s, 2.0, 4.0, 4.0, 5.0, 1.0);
  LimitSearchStep(s, raised);
  ASSERT_EQ(trials.size(), 1u);
  EXPECT_EQ(trials[0], kLimitSearchNegativeFlow);
}

}  // namespace

}  // namespace inlet_control_test_file
