// Barrel line, length, stations and improved-inlet geometry of a culvert's site.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"

namespace site_geometry_test_file {

namespace {

EQV7CulvertCalcs ToeCulvert(double xUs, double zUs, double e1, double xDs, double zDs, double e2,
                            double rise) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = 2;
  c.m_span = 6.0;
  c.m_rise = rise;
  SiteData& s = c.m_siteData;
  s.m_siteDataOption = 1;
  s.m_upstreamStation = xUs;
  s.m_upstreamElevation = zUs;
  s.m_upstreamEmbankmentSlope = e1;
  s.m_downstreamStation = xDs;
  s.m_downstreamElevation = zDs;
  s.m_downstreamEmbankmentSlope = e2;
  return c;
}

EQV7CulvertCalcs InvertCulvert(double xIn, double zIn, double xOut, double zOut) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = 1;
  c.m_span = c.m_rise = 3.0;
  SiteData& s = c.m_siteData;
  s.m_siteDataOption = 2;
  s.m_inletStation = xIn;
  s.m_inletElevation = zIn;
  s.m_outletStation = xOut;
  s.m_outletElevation = zOut;
  return c;
}

TEST(SiteGeometry, InvertDataGivesSlopeLengthAndStations) {
  EQV7Output out;
  EQV7CulvertCalcs c = InvertCulvert(10.0, 105.0, 110.0, 102.0);
  c.m_siteData.m_numberOfBarrels = 0;
  c.ComputeSiteGeometry(out, 2, true);
  EXPECT_EQ(c.m_siteData.m_numberOfBarrels, 1);
  EXPECT_EQ(c.m_culvertIndex, 2);
  EXPECT_DOUBLE_EQ(out.m_barrelSlope[2], 0.03);
  EXPECT_NEAR(out.m_barrelLength[2], std::hypot(100.0, 3.0), 1e-9);
  EXPECT_DOUBLE_EQ(out.m_inletInvertElev[2], 105.0);
  EXPECT_DOUBLE_EQ(out.m_outletInvertElev[2], 102.0);
  ASSERT_EQ(out.m_effectiveBarrelLength.size(), out.m_barrelLength.size());
  EXPECT_DOUBLE_EQ(out.m_effectiveBarrelLength[2], out.m_barrelLength[2]);
  // Stations read the embankment fields, all 0 here: 0 and the horizontal length.
  EXPECT_DOUBLE_EQ(out.m_barrelInletStation[2], 0.0);
  EXPECT_NEAR(out.m_barrelOutletStation[2], 100.0, 1e-9);
  EXPECT_EQ(out.m_throatElev, 0.0);
  EXPECT_EQ(out.m_crestElev, 0.0);
}

TEST(SiteGeometry, EmbankmentToeDataPlacesTheBarrelBetweenTheSlopes) {
  // Toes (0, 100) and (100, 98), embankment slopes 2 and 3, rise 4.
  EQV7Output out;
  EQV7CulvertCalcs c = ToeCulvert(0.0, 100.0, 2.0, 100.0, 98.0, 3.0, 4.0);
  c.ComputeSiteGeometry(out, 0, true);
  const double s = 0.02;
  EXPECT_DOUBLE_EQ(out.m_barrelSlope[0], s);
  const double zi = out.m_inletInvertElev[0], zo = out.m_outletInvertElev[0];
  const double xi = out.m_barrelInletStation[0], xo = out.m_barrelOutletStation[0];
  // Hand geometry: the barrel line has the toe slope; its inlet end lies where the
  // upstream embankment face, rising 1 in E1 from the toe, is a barrel depth D*K
  // (measured vertically) above the invert line.
  const double k = std::sqrt(1.0 + s * s);
  EXPECT_NEAR((zi - zo) / (xo - xi), s, 1e-12);
  EXPECT_NEAR(100.0 - s * xi, zi, 1e-12);
  EXPECT_NEAR(zi + 4.0 * k, 100.0 + xi / 2.0, 1e-9);
  EXPECT_NEAR(zo + 4.0 * k, 98.0 + (100.0 - xo) / 3.0, 1e-9);
  EXPECT_NEAR(out.m_barrelLength[0], std::hypot(xo - xi, zi - zo), 1e-9);
}

TEST(SiteGeometry, FlatAndZeroDistanceToeData) {
  // Flat barrel: the distance between the barrel ends, 100 - (2 + 2) * 4.
  EQV7Output flat;
  EQV7CulvertCalcs f = ToeCulvert(0.0, 50.0, 2.0, 100.0, 50.0, 2.0, 4.0);
  f.ComputeSiteGeometry(flat, 0, true);
  EXPECT_EQ(flat.m_barrelSlope[0], 0.0);
  EXPECT_DOUBLE_EQ(flat.m_barrelLength[0], 84.0);
  EXPECT_DOUBLE_EQ(flat.m_barrelOutletStation[0] - flat.m_barrelInletStation[0], 84.0);

  // Toes at one station: the undefined slope stays out of the elevations.
  EQV7Output zero;
  EQV7CulvertCalcs z = ToeCulvert(30.0, 50.0, 2.0, 30.0, 48.0, 2.0, 4.0);
  z.m_inletDepression = true;
  z.m_depression = 1.0;
  z.ComputeSiteGeometry(zero, 0, true);
  EXPECT_EQ(zero.m_barrelSlope[0], kUndefinedValue);
  EXPECT_DOUBLE_EQ(zero.m_inletInvertElev[0], 50.0);
  EXPECT_DOUBLE_EQ(zero.m_outletInvertElev[0], 48.0);
  EXPECT_EQ(zero.m_barrelLength[0], 0.0);
  EXPECT_TRUE(std::isfinite(zero.m_barrelInletStation[0]));
  EXPECT_TRUE(std::isfinite(zero.m_barrelOutletStation[0]));
  EXPECT_TRUE(std::isfinite(zero.m_crestElev));

  // The same for invert data without a station distance, depression included.
  EQV7Output inv;
  EQV7CulvertCalcs i = InvertCulvert(5.0, 10.0, 5.0, 9.0);
  i.m_inletDepression = true;
  i.m_depression = 0.5;
  i.ComputeSiteGeometry(inv, 0, true);
  EXPECT_EQ(inv.m_barrelSlope[0], kUndefinedValue);
  EXPECT_EQ(inv.m_barrelLength[0], 0.0);
  EXPECT_DOUBLE_EQ(inv.m_inletInvertElev[0], 10.0);
}

// Which inlet geometry each shape and inlet type gets, told apart by the scalars
// each one writes (start values -1 mark "not written").
TEST(SiteGeometry, ImprovedInletChoice) {
  enum Geometry { kNone, kDepression, kSide, kSlope };
  struct Case {
    int shape, inletType;
    Geometry geometry;
  } cases[] = {
      {1, 1, kDepression}, {1, 2, kSide},        {1, 3, kSide},       {1, 4, kSlope},
      {1, 5, kNone},       {2, 1, kDepression},  {2, 2, kSide},       {2, 3, kSlope},
      {2, 4, kNone},       {3, 1, kDepression},  {3, 2, kDepression}, {4, 4, kDepression},
      {5, 3, kDepression}, {11, 2, kDepression},
  };
  for (const Case& k : cases) {
    EQV7Output out;
    out.m_sideTaperLength = -1.0;
    out.m_throatLength = -1.0;
    EQV7CulvertCalcs c = InvertCulvert(0.0, 102.0, 100.0, 100.0);
    c.m_shapeCode = k.shape;
    c.m_inletType = k.inletType;
    c.m_inletDepression = true;
    c.m_depression = 0.5;
    c.m_depressionSlope = 2.0;
    c.m_faceWidth = 5.0;
    c.m_sideTaper = 4.0;
    c.ComputeSiteGeometry(out, 0, true);
    const bool side = out.m_sideTaperLength != -1.0;
    const bool slope = out.m_throatLength != -1.0;
    const bool depressed = !side && !slope && out.m_crestElev != 0.0;
    const Geometry got = side ? kSide : slope ? kSlope : depressed ? kDepression : kNone;
    EXPECT_EQ(got, k.geometry) << "shape " << k.shape << " inlet type " << k.inletType;
    if (k.geometry == kNone) {
      EXPECT_DOUBLE_EQ(out.m_inletInvertElev[0], 102.0);
    }
  }
}

TEST(SiteGeometry, DepressionOnInvertData) {
  // Inlet at 102 lowered by 0.5: the barrel runs from 101.5 to 100 over 100 ft.
  for (double sd : {0.0, 2.0}) {
    EQV7Output out;
    EQV7CulvertCalcs c = InvertCulvert(0.0, 102.0, 100.0, 100.0);
    c.m_inletDepression = true;
    c.m_depression = 0.5;
    c.m_depressionSlope = sd;
    c.ComputeSiteGeometry(out, 0, true);
    const double s0 = 0.02, s = 1.5 / 100.0, l = std::hypot(100.0, 1.5), d = 3.0;
    EXPECT_DOUBLE_EQ(out.m_inletInvertElev[0], 101.5);
    EXPECT_NEAR(out.m_barrelSlope[0], s, 1e-12);
    EXPECT_NEAR(out.m_effectiveBarrelLength[0], l, 1e-9);
    EXPECT_NEAR(out.m_barrelLength[0], std::hypot(100.0, 2.0), 1e-9);
    // Crest: where the depression slope (1 in sd; none is vertical) meets the
    // original barrel line, half a rise plus the barrel length from the outlet.
    const double ratio = sd > 0.0 ? (1.0 / sd - s) / (1.0 / sd - s0) : 1.0;
    EXPECT_NEAR(out.m_crestElev, ratio * s0 * (0.5 * d + l) / std::sqrt(s * s + 1.0) + 100.0, 1e-9)
        << sd;
  }
  // Without the apply flag nothing moves.
  EQV7Output out;
  EQV7CulvertCalcs c = InvertCulvert(0.0, 102.0, 100.0, 100.0);
  c.m_inletDepression = true;
  c.m_depression = 0.5;
  c.ComputeSiteGeometry(out, 0, false);
  EXPECT_DOUBLE_EQ(out.m_inletInvertElev[0], 102.0);
  EXPECT_DOUBLE_EQ(out.m_crestElev, 0.0);
}

// A lowered inlet under embankment toe data: the outlet end stays where the barrel line put
// it, the lowered invert's crown (D*sqrt(1 + S^2) above it, measured vertically) meets the
// upstream face (rising 1 in E1 from the toe), and the slope and length the profiles read join
// the lowered invert to the outlet invert between those ends.
TEST(SiteGeometry, DepressionOnToeDataJoinsTheLoweredInletToTheOutlet) {
  constexpr double kFt = 1.0 / 0.3048;
  struct Case {
    const char* name;
    double xUs, zUs, e1, xDs, zDs, e2, rise, depression;
    int brokenBack;                // 0 straight, 3 a segment computed alone
    double slope, outletEnd, tol;  // by hand; tol on the slope
  } cases[] = {
      // Vertical face: the inlet end stays at the toe, station 0, invert 100 - 1 = 99. The
      // outlet end: offset 2*4*K/(1 - 0.02*2) = 8.33500 ft, invert 98 + 0.02*8.33500 = 98.16670;
      // S = (99 - 98.16670)/(100 - 8.33500) = 0.0090908.
      {"vertical face, ft", 0.0, 100.0, 0.0, 100.0, 98.0, 2.0, 4.0, 1.0, 0, 0.0090908, 91.66500,
       2e-7},
      // Faces 1 in 2: the inlet end 2*4*K/(1 + 0.04) = 7.69384 ft from its toe, invert
      // 99.84612 ft, lowered to 98.84612 ft, moves upstream by E1*(Dd + D*(K - K')) = 2.00135 ft:
      // S = (98.84612 - 98.16670)/(91.66500 - 5.69249) = 0.0079028.
      {"sloped faces, ft", 0.0, 100.0, 2.0, 100.0, 98.0, 2.0, 4.0, 1.0, 0, 0.0079028, 91.66500,
       2e-7},
      // A depression deeper than the fall turns the barrel adverse: seed 901094's upper segment
      // of a double broken-back barrel, lowered inlet 96.665 ft, break 97.808 ft, horizontal
      // 27.96 + 3.4937*1.7982 + 3.4937*12.75*(K - K') = 34.24 ft.
      {"adverse, ft", 0.0, 99.4285, 3.4937, 69.1392, 97.8079, 0.0, 12.75, 1.7982, 3, -0.033390,
       69.1392, 2e-5},
      // Level toes: the barrel rises 0.5 ft from the lowered inlet to the outlet over
      // 84 + 2*0.5 = 85 ft (the end moves 2*(0.5 + 4*(1 - K')) upstream, K' - 1 of 1.7e-5).
      {"level, ft", 0.0, 50.0, 2.0, 100.0, 50.0, 2.0, 4.0, 0.5, 0, -0.5 / 85.0, 92.0, 1e-7},
      // In metres: toes (0 m, 30 m) and (30 m, 29.4 m), faces 1 in 2, rise 1.2 m, depression
      // 0.3 m. Outlet end 2*1.2*K/(1 - 0.04) = 2.500500 m from its toe, invert 29.450010 m; the
      // inlet end 2*1.2*K/(1 + 0.04) = 2.308154 m from its toe, invert 29.953837 m, lowered to
      // 29.653837 m, moved 2*(0.3 + 1.2*(K - K')) = 0.600192 m upstream: S = 0.203827/25.791538.
      {"sloped faces, m", 0.0, 30.0 * kFt, 2.0, 30.0 * kFt, 29.4 * kFt, 2.0, 1.2 * kFt, 0.3 * kFt,
       0, 0.0079029, 27.499500 * kFt, 2e-7},
  };
  for (const Case& k : cases) {
    EQV7Output out;
    EQV7CulvertCalcs c = ToeCulvert(k.xUs, k.zUs, k.e1, k.xDs, k.zDs, k.e2, k.rise);
    c.m_inletDepression = true;
    c.m_depression = k.depression;
    c.m_depressionSlope = 2.5;
    if (k.brokenBack != 0) c.m_brokenBackData.SetBrokenBackType(k.brokenBack);
    EQV7Output line;
    double factor = 1.0;
    EQV7CulvertCalcs copy = c;
    copy.ComputeBarrelLine(line, 0, factor, k.rise);
    c.ComputeSiteGeometry(out, 0, true);

    const double s = out.m_barrelSlope[0];
    const double kp = std::sqrt(1.0 + s * s);
    const double zi = out.m_inletInvertElev[0], zo = out.m_outletInvertElev[0];
    const double xi = out.m_barrelInletStation[0], xo = out.m_barrelOutletStation[0];
    EXPECT_NEAR(s, k.slope, k.tol) << k.name;
    EXPECT_NEAR(zi, line.m_inletInvertElev[0] - k.depression, 1e-12) << k.name;
    EXPECT_NEAR(zo, line.m_outletInvertElev[0], 1e-12) << k.name;
    EXPECT_NEAR(xo, k.outletEnd, 1e-4) << k.name;
    // The profiles' run: the length they read, at the slope they read, spans the ends
    // horizontally and falls from the lowered invert to the outlet invert.
    const double run = out.m_barrelLength[0] / kp;
    EXPECT_NEAR(run, xo - xi, 1e-9) << k.name;
    EXPECT_NEAR(s * run, zi - zo, 1e-9) << k.name;
    EXPECT_NEAR(out.m_effectiveBarrelLength[0], std::hypot(xo - xi, zi - zo), 1e-9) << k.name;
    // The lowered crown on the upstream face; a vertical face keeps the end at the toe.
    if (k.e1 > 0.0)
      EXPECT_NEAR(zi + k.rise * kp, k.zUs + (xi - k.xUs) / k.e1, 1e-9) << k.name;
    else
      EXPECT_NEAR(xi, k.xUs, 1e-9) << k.name;
  }
}

TEST(SiteGeometry, SideTaperLengthUsesEveryBarrelExceptForCircular) {
  struct Case {
    int shape, barrels;
    double taper;
  } cases[] = {{2, 3, (20.0 - 3 * 6.0) * 0.5 * 4.0},
               {2, 1, (20.0 - 6.0) * 0.5 * 4.0},
               {1, 3, (20.0 - 6.0) * 0.5 * 4.0}};
  for (const Case& k : cases) {
    EQV7Output out;
    EQV7CulvertCalcs c = InvertCulvert(0.0, 102.0, 100.0, 100.0);
    c.m_shapeCode = k.shape;
    c.m_span = 6.0;
    c.m_inletType = 2;
    c.m_faceWidth = 20.0;
    c.m_sideTaper = 4.0;
    c.m_siteData.m_numberOfBarrels = k.barrels;
    c.ComputeSiteGeometry(out, 0, true);
    EXPECT_DOUBLE_EQ(out.m_sideTaperLength, k.taper) << k.shape << "/" << k.barrels;
    EXPECT_NEAR(out.m_effectiveBarrelLength[0], out.m_barrelLength[0] - k.taper, 1e-9);
    EXPECT_NEAR(out.m_throatElev, 102.0 - 0.02 * k.taper, 1e-12);
  }
}

TEST(SiteGeometry, TaperLongerThanTheBarrelIsReported) {
  ECrossing crossing(false);
  EQV7CulvertCalcs shortOne = InvertCulvert(0.0, 101.0, 20.0, 100.0);
  shortOne.m_shapeCode = 2;
  shortOne.m_span = 4.0;
  shortOne.m_inletType = 2;
  shortOne.m_faceWidth = 16.0;
  shortOne.m_sideTaper = 6.0;  // Lt = 36 ft
  shortOne.m_name = "Short";
  EQV7CulvertCalcs fine = InvertCulvert(0.0, 101.0, 20.0, 100.0);
  fine.m_name = "Fine";
  crossing.m_culverts = {fine, shortOne};
  for (int i = 0; i < 2; ++i)
    crossing.m_culverts[i].ComputeSiteGeometry(crossing.m_output, i, true);
  std::vector<std::string> names;
  EXPECT_FALSE(crossing.GetNegativeLengthCulverts(names));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Short");
  EXPECT_GT(crossing.m_output.m_barrelLength[1], 0.0);
  EXPECT_NEAR(crossing.m_output.m_effectiveBarrelLength[1], std::hypot(20.0, 1.0) - 36.0, 1e-9);
}

TEST(SiteGeometry, SideTaperedDepressionOnToeData) {
  // Nearly flat barrel, zero throat depression: the iteration meets a zero slope
  // and the length comes from the barrel ends, 100 - (2 + 2) * 4 = 84, less the taper.
  EQV7Output out;
  EQV7CulvertCalcs c = ToeCulvert(0.0, 50.0, 2.0, 100.0, 50.0, 2.0, 4.0);
  c.m_inletType = 2;
  c.m_faceWidth = 10.0;
  c.m_sideTaper = 4.0;  // Lt = 8
  c.m_inletDepression = true;
  c.m_depression = 0.0;
  c.ComputeSiteGeometry(out, 0, true);
  EXPECT_NEAR(out.m_effectiveBarrelLength[0], 84.0 - 8.0, 1e-9);
  EXPECT_NEAR(out.m_barrelSlope[0], 0.0, 1e-9);
  EXPECT_TRUE(std::isfinite(out.m_crestElev));

  // A flat barrel with a real depression and a sloped one: the iteration ends with
  // finite values, the throat at the lowered inlet.
  for (double zDs : {50.0, 49.99, 48.0}) {
    EQV7Output o;
    EQV7CulvertCalcs t = ToeCulvert(0.0, 50.0, 2.0, 100.0, zDs, 2.0, 4.0);
    t.m_inletType = 2;
    t.m_faceWidth = 10.0;
    t.m_sideTaper = 4.0;
    t.m_inletDepression = true;
    t.m_depression = 1.0;
    t.m_depressionSlope = 3.0;
    EQV7Output line;
    double k = 1.0;
    EQV7CulvertCalcs copy = t;
    copy.ComputeBarrelLine(line, 0, k, 4.0);
    t.ComputeSiteGeometry(o, 0, true);
    EXPECT_DOUBLE_EQ(o.m_throatElev, line.m_inletInvertElev[0] - 1.0) << zDs;
    EXPECT_TRUE(std::isfinite(o.m_effectiveBarrelLength[0])) << zDs;
    EXPECT_TRUE(std::isfinite(o.m_barrelSlope[0])) << zDs;
    EXPECT_TRUE(std::isfinite(o.m_crestElev)) << zDs;
    EXPECT_NEAR(o.m_inletInvertElev[0], o.m_throatElev + 8.0 * o.m_barrelSlope[0], 1e-9) << zDs;
  }
}

TEST(SiteGeometry, SlopeTaperedInlet) {
  // Face not mitered: throat a = span / 2, fall (Bf - B) Ts / 2 - a.
  {
    EQV7Output out;
    EQV7CulvertCalcs c = InvertCulvert(0.0, 102.0, 100.0, 100.0);
    c.m_shapeCode = 2;
    c.m_span = 6.0;
    c.m_inletType = 3;
    c.m_faceWidth = 9.0;
    c.m_sideTaper = 4.0;
    c.m_depression = 1.5;
    c.ComputeSiteGeometry(out, 0, true);
    EXPECT_DOUBLE_EQ(out.m_throatLength, 3.0);
    EXPECT_DOUBLE_EQ(out.m_fallLength, 3.0 * 2.0 - 3.0);
    EXPECT_DOUBLE_EQ(out.m_miterLength, 0.0);
    EXPECT_DOUBLE_EQ(out.m_throatElev, 100.5);
    EXPECT_DOUBLE_EQ(out.m_crestElev, 102.0);
  }
  // Mitered face on toe data: E1 = 2, fall slope 2.5, rise 4, fall 1.5.
  {
    EQV7Output out;
    EQV7CulvertCalcs c = ToeCulvert(0.0, 100.0, 2.0, 100.0, 98.0, 2.0, 4.0);
    c.m_inletType = 3;
    c.m_miteredFace = true;
    c.m_faceWidth = 30.0;
    c.m_sideTaper = 4.0;
    c.m_faceDepressionSlope = 2.5;
    c.m_depression = 1.5;
    c.ComputeSiteGeometry(out, 0, true);
    const double e1 = 2.0, sf = 2.5, d = 4.0, dd = 1.5;
    const double root = std::sqrt(sf * sf + 1.0);
    const double miter = root * e1 * d / (e1 + sf);
    const double v = root * (e1 - sf - 1.0) * d / (e1 + sf);
    const double crest = 100.0, invert = 100.0 - v, throat = invert - dd;
    const double fall = (crest - throat) * sf - miter;
    EXPECT_NEAR(out.m_miterLength, miter, 1e-12);
    EXPECT_NEAR(out.m_crestElev, crest, 1e-12);
    EXPECT_NEAR(out.m_inletInvertElev[0], invert, 1e-12);
    EXPECT_NEAR(out.m_throatElev, throat, 1e-12);
    EXPECT_NEAR(out.m_fallLength, fall, 1e-12);
    const double m = (30.0 - 6.0) * 2.0;
    EXPECT_NEAR(out.m_throatLength, fall < m - 3.0 ? m - fall : 3.0, 1e-12);
    EXPECT_EQ(c.m_sideTaper, 4.0) << "the input side taper is never changed";

    // A fall that outruns the taper (E1 = 6, fall slope 2: fall 3 ft > m - a = 1 ft)
    // keeps the throat length; the side taper still does not change.
    EQV7Output narrow;
    c.m_faceWidth = 8.0;
    c.m_siteData.m_upstreamEmbankmentSlope = 6.0;
    c.m_faceDepressionSlope = 2.0;
    c.ComputeSiteGeometry(narrow, 0, true);
    const double r2 = std::sqrt(5.0);
    const double fall2 = (r2 * 3.0 * 4.0 / 8.0 + dd) * 2.0 - r2 * 6.0 * 4.0 / 8.0;
    EXPECT_NEAR(narrow.m_fallLength, fall2, 1e-12);
    EXPECT_GT(fall2, (8.0 - 6.0) * 2.0 - 3.0);
    EXPECT_NEAR(narrow.m_throatLength, 3.0, 1e-12);
    EXPECT_EQ(c.m_sideTaper, 4.0);
  }
}

}  // namespace

}  // namespace site_geometry_test_file
