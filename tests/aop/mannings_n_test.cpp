// Bed Manning's n by the four grain-roughness relations: the stored cases, the bounds of
// every range, missing grain sizes, the method switch, and the relations written here
// from their published ft-unit forms compared over a grid of inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "aop_data/mannings_n_data.h"

namespace mannings_n_test_file {

namespace {

struct Expected {
  bool limerinos, jarrett, blodgett, mussetter;  // applicable
  double nL, nJ, nB, nM;                         // negative: not checked
};

struct Case {
  const char* name;
  double r, s, y, d50, d84;  // ft, ft/ft, ft, in, in
  Expected e;
};

// Published relations, grain sizes in ft.
double Limerinos(double r, double d84) {
  return 0.0926 * std::pow(r, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(r / d84));
}
double Jarrett(double r, double s) { return 0.39 * std::pow(s, 0.38) / std::pow(r, 0.16); }
double Blodgett(double y, double d50) {
  return 0.262 * std::pow(y, 1.0 / 6.0) / (2.25 + 5.23 * std::log10(y / d50));
}
double Mussetter(double y, double s, double d50, double d84) {
  return 0.24 * std::pow(d84 / y, 0.46) * std::pow(d84 / d50, 0.85) * std::pow(s, 0.39);
}

void ExpectClose(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

TEST(ManningsN, StoredCasesBoundsAndMissingSizes) {
  const double skip = -1.0;
  const Case cases[] = {
      {"stored 1",
       2,
       0.005,
       2,
       0.5,
       1.0,
       {true, false, true, false, 0.0265, 0.0466, 0.0266, 0.0127}},
      {"stored 2",
       0.21,
       0.01,
       0.253,
       1.92,
       6.72,
       {false, false, true, true, 0.2317, 0.0870, 0.0633, 0.1665}},
      {"stored 3",
       2.53,
       0.01,
       6.0,
       1.92,
       6.72,
       {true, true, true, false, 0.0438, 0.0584, 0.0337, 0.0388}},
      // d84 = 1 ft: R/d84 = R. Limerinos keeps its bounds, Jarrett and Mussetter do not.
      {"R/d84 0.9", 0.9, 0.01, 2, 6, 12, {true, true, true, true, skip, skip, skip, skip}},
      {"R/d84 68.5", 68.5, 0.01, 2, 6, 12, {true, false, true, false, skip, skip, skip, skip}},
      {"R/d84 just below 0.9",
       0.8999,
       0.01,
       2,
       6,
       12,
       {false, true, true, true, skip, skip, skip, skip}},
      {"R/d84 just above 68.5",
       68.5001,
       0.01,
       2,
       6,
       12,
       {false, false, true, false, skip, skip, skip, skip}},
      {"S 0.002", 2, 0.002, 2, 6, 12, {true, false, true, true, skip, skip, skip, skip}},
      {"S 0.04", 2, 0.04, 2, 6, 12, {true, false, true, true, skip, skip, skip, skip}},
      {"S just inside", 2, 0.0021, 2, 6, 12, {true, true, true, true, skip, skip, skip, skip}},
      {"R 0.5", 0.5, 0.01, 2, 6, 12, {false, false, true, true, skip, skip, skip, skip}},
      {"R 7", 7, 0.01, 2, 6, 12, {true, false, true, false, skip, skip, skip, skip}},
      {"R/d84 0.25", 0.25, 0.01, 2, 6, 12, {false, false, true, false, skip, skip, skip, skip}},
      {"R/d84 3.72", 3.72, 0.01, 2, 6, 12, {true, true, true, false, skip, skip, skip, skip}},
      // d50 = 1 ft: y/d50 = y; Blodgett's bounds are excluded.
      {"y/d50 1.5", 2, 0.01, 1.5, 12, 24, {true, true, false, true, skip, skip, skip, skip}},
      {"y/d50 185", 2, 0.01, 185, 12, 24, {true, true, false, true, skip, skip, skip, skip}},
      {"y/d50 just inside",
       2,
       0.01,
       1.5001,
       12,
       24,
       {true, true, true, true, skip, skip, skip, skip}},
      // No D84: Limerinos and Mussetter have no n, Jarrett's n needs only R and S.
      {"D84 0",
       2,
       0.005,
       2,
       0.5,
       0,
       {false, false, true, false, 0.0, Jarrett(2, 0.005), Blodgett(2, 0.5 / 12), 0.0}},
      {"D50 0",
       2,
       0.005,
       2,
       0,
       1.0,
       {true, false, false, false, Limerinos(2, 1.0 / 12), Jarrett(2, 0.005), 0.0, 0.0}},
      {"no flow", 0, 0.005, 0, 0.5, 1.0, {false, false, false, false, 0.0, 0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AOP::ManningsNData record;
    EXPECT_TRUE(record.Compute(c.r, c.s, c.y, c.d50, c.d84));
    EXPECT_EQ(record.GetAcceptableLimerinos(), c.e.limerinos);
    EXPECT_EQ(record.GetAcceptableJarrett(), c.e.jarrett);
    EXPECT_EQ(record.GetAcceptableBlodgett(), c.e.blodgett);
    EXPECT_EQ(record.GetAcceptableMussetter(), c.e.mussetter);
    if (c.e.nL >= 0) {
      EXPECT_NEAR(record.GetLimerinosN(), c.e.nL, 5e-5);
    }
    if (c.e.nJ >= 0) {
      EXPECT_NEAR(record.GetJarrettN(), c.e.nJ, 5e-5);
    }
    if (c.e.nB >= 0) {
      EXPECT_NEAR(record.GetBlodgettN(), c.e.nB, 5e-5);
    }
    if (c.e.nM >= 0) {
      EXPECT_NEAR(record.GetMussetterN(), c.e.nM, 5e-5);
    }
    // Method 0 governs a new record.
    EXPECT_DOUBLE_EQ(record.m_manningsN, record.GetLimerinosN());
    EXPECT_EQ(record.m_acceptable, record.GetAcceptableLimerinos());
  }
}

// Every relation over a grid spanning inside and outside the ranges: the n is given
// whether the relation applies or not.
TEST(ManningsN, RelationsAgreeWithTheirPublishedFormsOverAGrid) {
  const double radii[] = {0.3, 0.8, 1.7, 3.2, 6.0, 12.0};
  const double slopes[] = {0.001, 0.006, 0.02, 0.05};
  const double depthRatios[] = {1.0, 1.25};     // y / R
  const double d50s[] = {0.08, 0.6, 2.5, 9.0};  // in
  const double spreads[] = {1.5, 3.0};          // D84 / D50
  int evaluated = 0;
  for (double r : radii)
    for (double s : slopes)
      for (double k : depthRatios)
        for (double d50 : d50s)
          for (double spread : spreads) {
            const double y = k * r;
            const double d84 = spread * d50;
            AOP::ManningsNData record;
            record.Compute(r, s, y, d50, d84);
            const double d50ft = d50 / 12.0, d84ft = d84 / 12.0;
            SCOPED_TRACE(testing::Message() << r << " " << s << " " << y << " " << d50);
            ExpectClose(record.GetLimerinosN(), Limerinos(r, d84ft));
            ExpectClose(record.GetJarrettN(), Jarrett(r, s));
            ExpectClose(record.GetBlodgettN(), Blodgett(y, d50ft));
            ExpectClose(record.GetMussetterN(), Mussetter(y, s, d50ft, d84ft));
            EXPECT_EQ(record.GetAcceptableMussetter(), r / d84ft > 0.25 && r / d84ft < 3.72);
            ++evaluated;
          }
  EXPECT_EQ(evaluated, 6 * 4 * 2 * 4 * 2);
}

// Mussetter's range is tested on R/d84 while its relation takes y/d84: a deep flow over
// a small radius applies although y/d84 lies far outside.
TEST(ManningsN, MussetterRangeUsesTheHydraulicRadius) {
  AOP::ManningsNData record;
  record.Compute(1.0, 0.01, 20.0, 6.0, 12.0);  // R/d84 = 1, y/d84 = 20
  EXPECT_TRUE(record.GetAcceptableMussetter());
  EXPECT_NEAR(record.GetMussetterN(), Mussetter(20.0, 0.01, 0.5, 1.0), 1e-12);
  record.Compute(5.0, 0.01, 1.0, 6.0, 12.0);  // R/d84 = 5, y/d84 = 1
  EXPECT_FALSE(record.GetAcceptableMussetter());
}

TEST(ManningsN, MethodSelectsThePairAndAnUnknownMethodLeavesIt) {
  AOP::ManningsNData record;
  record.Compute(2, 0.005, 2, 0.5, 1.0);
  struct Case {
    int method;
    double n;
    bool acceptable;
  };
  const Case cases[] = {
      {0, record.GetLimerinosN(), true},  {1, record.GetJarrettN(), false},
      {2, record.GetBlodgettN(), true},   {3, record.GetMussetterN(), false},
      {7, record.GetMussetterN(), false}, {-1, record.GetMussetterN(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    record.SetMethod(c.method);
    EXPECT_EQ(record.m_method, c.method);
    EXPECT_DOUBLE_EQ(record.m_manningsN, c.n);
    EXPECT_EQ(record.m_acceptable, c.acceptable);
  }

  // Method 7 selected Mussetter above; a new evaluation keeps the stored pair.
  record.m_manningsN = 0.5;
  record.m_acceptable = true;
  record.Compute(2.53, 0.01, 6.0, 1.92, 6.72);
  EXPECT_DOUBLE_EQ(record.m_manningsN, 0.5);
  EXPECT_TRUE(record.m_acceptable);
  record.SetMethod(1);
  record.Compute(2.53, 0.01, 6.0, 1.92, 6.72);
  EXPECT_DOUBLE_EQ(record.m_manningsN, Jarrett(2.53, 0.01));
  EXPECT_TRUE(record.m_acceptable);
}

}  // namespace

}  // namespace mannings_n_test_file
