// Particle counts (size classes, percent finer, D-values) and riprap gradations taken from
// the selected settings profile; every expected size is worked out by hand below.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "channel/particle_count.h"
#include "channel/profile_database.h"
#include "channel_test_support.h"

namespace particle_count_test_file {

using WolmanCountCalcs::ParticleCountCalcs::EParticleCountCalcs;
using WolmanCountCalcs::ParticleCountCalcs::kD100;
using WolmanCountCalcs::ParticleCountCalcs::kD15;
using WolmanCountCalcs::ParticleCountCalcs::kD5;
using WolmanCountCalcs::ParticleCountCalcs::kD50;
using WolmanCountCalcs::ParticleCountCalcs::kD85;

namespace {

const std::vector<double> kFixedBounds = {3, 4.25, 6, 8.5, 12, 17, 24, 34, 48, 68, 96, 10000000};

// A particle count of one transect per list of sizes (in).
EParticleCountCalcs Count(int a_countType, const std::vector<std::vector<double>>& a_transects) {
  EParticleCountCalcs c;
  c.m_countType = a_countType;
  for (const auto& sizes : a_transects) {
    c.AddTransect();
    c.m_transects.back().SetYValues(sizes);
  }
  bool flag = false;
  EXPECT_TRUE(c.Compute(flag));
  return c;
}

EParticleCountCalcs Riprap(int a_index) {
  EParticleCountCalcs c;
  c.m_gradationType = 1;
  c.ApplyRiprapIndex(a_index);
  return c;
}

// y at x on the line through (x0, y0) and (x1, y1).
double Line(double x0, double y0, double x1, double y1, double x) {
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

class ParticleCount : public ::testing::Test {
 protected:
  channeltest::DatabaseHome m_home;
};

}  // namespace

TEST_F(ParticleCount, FixedClassesCountAndInterpolate) {
  const EParticleCountCalcs c = Count(0, {{5, 10}, {50}});
  EXPECT_EQ(c.m_classUpperBounds, kFixedBounds);
  EXPECT_EQ(c.m_classCounts, (std::vector<int>{0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(c.m_cumulativeCounts, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3}));
  const double third = 1.0 / 3, twoThirds = 2.0 / 3;
  const std::vector<double> fractions = {
      0, 0, third, third, twoThirds, twoThirds, twoThirds, twoThirds, twoThirds, 1, 1, 1};
  ASSERT_EQ(c.m_cumulativeFractions.size(), fractions.size());
  for (std::size_t i = 0; i < fractions.size(); ++i) {
    EXPECT_DOUBLE_EQ(c.m_cumulativeFractions[i], fractions[i]) << i;
  }
  // Size against fraction finer, with the leading (0, 0): the points (0, 4.25), (1/3, 6) hold
  // D5 and D15; (1/3, 8.5), (2/3, 12) D50; (2/3, 48), (1, 68) D85; D100 is 68.
  EXPECT_DOUBLE_EQ(c.m_dValues[kD5], Line(0, 4.25, third, 6, 0.05));          // 4.5125
  EXPECT_DOUBLE_EQ(c.m_dValues[kD15], Line(0, 4.25, third, 6, 0.15));         // 5.0375
  EXPECT_DOUBLE_EQ(c.m_dValues[kD50], Line(third, 8.5, twoThirds, 12, 0.5));  // 10.25
  EXPECT_DOUBLE_EQ(c.m_dValues[kD85], Line(twoThirds, 48, 1, 68, 0.85));      // 59
  EXPECT_DOUBLE_EQ(c.m_dValues[kD100], 68);
}

TEST_F(ParticleCount, AParticleCountsInTheClassThatEndsAtOrAboveIt) {
  const struct {
    double size;
    int classIndex;  // -1: in no class
  } cases[] = {
      {6, 2},   {6.0000001, 3}, {3, 0},
      {0.5, 0}, {10000000, 11}, {0, -1},
      {-2, -1}, {20000000, -1}, {std::numeric_limits<double>::quiet_NaN(), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const EParticleCountCalcs count = Count(0, {{c.size, 1}});
    std::vector<int> want(12, 0);
    want[0] = 1;  // the particle of 1
    if (c.classIndex >= 0) ++want[static_cast<std::size_t>(c.classIndex)];
    EXPECT_EQ(count.m_classCounts, want);
    // Both particles make the total, counted or not.
    EXPECT_DOUBLE_EQ(count.m_cumulativeFractions.back(), c.classIndex >= 0 ? 1.0 : 0.5);
  }
}

TEST_F(ParticleCount, SmallFixedD5AndD15ReadAsZero) {
  // Both particles in the first class: the fractions rise from 0 at 0 in to 1 at 3 in.
  const EParticleCountCalcs c = Count(0, {{1, 2}});
  EXPECT_EQ(c.m_dValues[kD5], 0);   // 0.15 in
  EXPECT_EQ(c.m_dValues[kD15], 0);  // 0.45 in
  EXPECT_DOUBLE_EQ(c.m_dValues[kD50], 1.5);
  EXPECT_DOUBLE_EQ(c.m_dValues[kD85], 2.55);
  EXPECT_DOUBLE_EQ(c.m_dValues[kD100], 3);
  // The sqrt-2 classes keep small sizes: classes (0, 1.414], (1.414, 2] hold one each.
  const EParticleCountCalcs s = Count(1, {{1, 2}});
  EXPECT_DOUBLE_EQ(s.m_dValues[kD5], Line(0, 0, 0.5, std::sqrt(2.0), 0.05));
}

TEST_F(ParticleCount, Sqrt2ClassesFromTheSmallestToPastTheLargest) {
  std::vector<double> sizes;
  for (int d = 2; d <= 20; ++d) sizes.push_back(d);
  const double r = std::sqrt(2.0);
  const std::vector<double> bounds = {2 * r, 4, 4 * r, 8, 8 * r, 16, 16 * r};
  // Sizes that are not finite take no part in the smallest and largest, and count nowhere.
  const std::vector<double> odd = {std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(), 0};
  for (const bool withOdd : {false, true}) {
    SCOPED_TRACE(withOdd);
    const EParticleCountCalcs c = withOdd ? Count(1, {sizes, odd}) : Count(1, {sizes});
    ASSERT_EQ(c.m_classUpperBounds.size(), bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      EXPECT_DOUBLE_EQ(c.m_classUpperBounds[i], bounds[i]) << i;
    }
    // (0, 2.83]: 2; (2.83, 4]: 3, 4; (4, 5.66]: 5; (5.66, 8]: 6-8; (8, 11.31]: 9-11;
    // (11.31, 16]: 12-16; (16, 22.63]: 17-20.
    EXPECT_EQ(c.m_classCounts, (std::vector<int>{1, 2, 1, 3, 3, 5, 4}));
    EXPECT_DOUBLE_EQ(c.m_cumulativeFractions.back(), withOdd ? 19.0 / 22 : 1.0);
  }
}

TEST_F(ParticleCount, NoTransectsGiveZeroFractions) {
  const EParticleCountCalcs c = Count(0, {});
  EXPECT_FALSE(c.HasTransects());
  EXPECT_EQ(c.m_classUpperBounds, kFixedBounds);
  EXPECT_EQ(c.m_cumulativeFractions, std::vector<double>(12, 0.0));
  // Weighting an empty count has nothing to spread: no division by a zero weight.
  EParticleCountCalcs w;
  w.m_weightBySize = true;
  bool flag = false;
  EXPECT_TRUE(w.Compute(flag));
  EXPECT_EQ(w.m_classCounts, std::vector<int>(12, 0));
  EXPECT_EQ(w.m_cumulativeFractions, std::vector<double>(12, 0.0));
}

TEST_F(ParticleCount, WeightingBySizeApportionsTheParticles) {
  // Weight of class k: count k x (geometric mean of bounds k and k+1 in mm)^2, the last class
  // using its own bound twice; the particles are then shared in proportion with a running
  // remainder. With mm = 25.4 in the weights are multiples of 25.4^2:
  //  A: bounds 0, 3, 6 in, counts 0, 2, 1: weights 0, 2*18, 1*36: shares 0, 1.5, 1.5 of 3
  //     particles: 0; 1 (remainder .5); 1 + 1 (remainder reaches 1).
  //  B: bounds 0, 1, 2, 4 in, counts 0, 3, 2, 1: weights 0, 3*2, 2*8, 1*16 (total 38): shares
  //     of 6: 0.947, 2.526, 2.526: 0 (r .947); 2 + 1 (r 1.474 -> .474); 2 + 1 (r 1.0 -> 0).
  //  C: no particles at all: the counts stay.
  const struct {
    const char* what;
    std::vector<double> bounds;
    std::vector<int> counts;
    std::vector<int> want;
  } cases[] = {
      {"A", {0, 3, 6}, {0, 2, 1}, {0, 1, 2}},
      {"B", {0, 1, 2, 4}, {0, 3, 2, 1}, {0, 0, 3, 3}},
      {"C", {0, 3, 6}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EParticleCountCalcs count;
    count.m_classUpperBounds = c.bounds;
    count.m_classCounts = c.counts;
    int sum = 0;
    for (int n : c.counts) count.m_cumulativeCounts.push_back(sum += n);
    bool flag = false;
    EXPECT_TRUE(count.WeightCountsBySize(flag));
    EXPECT_EQ(count.m_classCounts, c.want);
    std::vector<int> cumulative;
    sum = 0;
    for (int n : c.want) cumulative.push_back(sum += n);
    EXPECT_EQ(count.m_cumulativeCounts, cumulative);
  }
}

TEST_F(ParticleCount, RiprapClassCurvesAndDValues) {
  const EParticleCountCalcs c = Riprap(6);
  EXPECT_EQ(c.m_riprapIndex, 6);
  EXPECT_EQ(c.m_upperCurve.m_xValues, (std::vector<double>{20, 28, 38, 54}));
  EXPECT_EQ(c.m_lowerCurve.m_xValues, (std::vector<double>{15, 23, 32, 45}));
  EXPECT_EQ(c.m_upperCurve.m_yValues, (std::vector<double>{15, 50, 85, 100}));
  EXPECT_TRUE(c.m_upperCurve.m_viewOnly);
  EXPECT_TRUE(c.m_lowerCurve.m_viewOnly);
  EXPECT_EQ(c.m_upperCurve.m_seriesName, "Riprap: Class VII Upper Range");
  EXPECT_EQ(c.m_lowerCurve.m_seriesName, "Riprap: Class VII Lower Range");
  // Size against percent: D5 extrapolates the 15-50 % segment; the others are table points.
  const double upper[] = {Line(15, 20, 50, 28, 5), 20, 28, 38, 54};  // 17.714286 ...
  const double lower[] = {Line(15, 15, 50, 23, 5), 15, 23, 32, 45};  // 12.714286 ...
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(c.m_dValues[static_cast<std::size_t>(i)], upper[i], 1e-12) << i;
    EXPECT_NEAR(c.m_lowerDValues[static_cast<std::size_t>(i)], lower[i], 1e-12) << i;
  }
  EXPECT_NEAR(c.m_dValues[kD5], 17.714286, 1e-6);
  EXPECT_NEAR(c.m_lowerDValues[kD5], 12.714286, 1e-6);
  // The count itself holds one empty transect.
  ASSERT_EQ(c.m_transects.size(), 1u);
  EXPECT_EQ(c.m_transects[0].m_seriesName, "Transect 1");
}

TEST_F(ParticleCount, RiprapLabelNamesTheClassUsed) {
  const struct {
    int index;
    int stored;
    const char* label;
    double upperD100;  // in, of the class taken
  } cases[] = {
      {0, 0, "Riprap: Class I", 15}, {1, 1, "Riprap: Class II", 21}, {3, 3, "Riprap: Class IV", 33},
      {9, 9, "Riprap: Class X", 90}, {12, 9, "Riprap: Class X", 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const EParticleCountCalcs count = Riprap(c.index);
    EXPECT_EQ(count.m_riprapIndex, c.stored);
    EXPECT_EQ(count.m_upperCurve.m_seriesName, std::string(c.label) + " Upper Range");
    EXPECT_DOUBLE_EQ(count.m_dValues[kD100], c.upperD100);
  }
}

TEST_F(ParticleCount, UserDefinedRiprapKeepsTheEnteredCurves) {
  for (const int index : {-1, -3}) {
    SCOPED_TRACE(index);
    EParticleCountCalcs c;
    c.m_gradationType = 1;
    c.m_upperCurve.m_viewOnly = true;  // as a class had left it
    c.m_upperCurve.AddPoint(10, 0, "");
    c.m_upperCurve.AddPoint(30, 100, "");
    c.m_lowerCurve.AddPoint(4, 0, "");
    c.m_lowerCurve.AddPoint(8, 50, "");
    c.m_lowerCurve.AddPoint(16, 100, "");
    c.ApplyRiprapIndex(index);
    EXPECT_EQ(c.m_riprapIndex, -1);
    EXPECT_EQ(c.m_upperCurve.m_xValues, (std::vector<double>{10, 30}));
    EXPECT_EQ(c.m_upperCurve.m_seriesName, "Riprap: User-Defined Upper Range");
    EXPECT_EQ(c.m_lowerCurve.m_seriesName, "Riprap: User-Defined Lower Range");
    EXPECT_FALSE(c.m_upperCurve.m_viewOnly);
    EXPECT_FALSE(c.m_lowerCurve.m_viewOnly);
    EXPECT_DOUBLE_EQ(c.m_dValues[kD5], 11);          // 10 + 20 x 0.05
    EXPECT_DOUBLE_EQ(c.m_dValues[kD85], 27);         // 10 + 20 x 0.85
    EXPECT_DOUBLE_EQ(c.m_lowerDValues[kD15], 5.2);   // 4 + 4 x 0.3
    EXPECT_DOUBLE_EQ(c.m_lowerDValues[kD85], 13.6);  // 8 + 8 x 0.7

    // A curve whose lists differ in length leaves its sizes as they were.
    c.m_upperCurve.m_yValues.pop_back();
    bool flag = false;
    c.m_dValues[kD50] = -7;
    c.Compute(flag);
    EXPECT_EQ(c.m_dValues[kD50], -7);
    EXPECT_DOUBLE_EQ(c.m_lowerDValues[kD50], 8);
  }
}

}  // namespace particle_count_test_file
