/*
 * Checks a piecewise linear lookup table: which points it keeps on loading, and what it answers
 * between, at and beyond them. Tables are filled through the constructor or SetData, then read
 * back through the value getters or queried with Interpolate, which reports success and writes its
 * answer to the second argument. Points have to be loaded before a query can succeed, since a
 * table with no points returns false and sets the answer to 0.
 */
#include "foundation/numbers/xy_interpolate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace xy_interpolate_test_file {

namespace {

using InterpolateXYQV::EXYInterpolate;

std::vector<double> Range0To10() {
  std::vector<double> v;
  for (int i = 0; i <= 10; ++i) v.push_back(i);
  return v;
}

struct LineCase {
  double x;
  bool extrapolate;
  double want;
};

// With extrapolation the end segment carries on, so -1 gives -1 and 11 gives 11. Without it the
// answer stays at the nearer end value, 0 or 10.
const std::vector<LineCase> kIdentityLine = {
    {-1, true, -1},    {-1, false, 0},   {0, true, 0},    {0, false, 0},
    {3.5, false, 3.5}, {3.5, true, 3.5}, {4, false, 4},   {9, false, 9},
    {10, false, 10},   {11, true, 11},   {11, false, 10},
};

TEST(XYInterpolate, IdentityLineAscendingAndDescending) {
  const std::vector<double> up = Range0To10();
  const std::vector<double> down(up.rbegin(), up.rend());
  // The same list serves as x and y, so the line stays y = x in both directions and one set of
  // expected values fits both.
  for (const auto* points : {&up, &down}) {
    EXYInterpolate table(*points, *points);
    ASSERT_EQ(table.GetXValues().front(), 0.0) << "descending input is reversed on loading";
    for (const auto& c : kIdentityLine) {
      // No case expects -123, so a call that returned true without writing y would be caught.
      double y = -123;
      EXPECT_TRUE(table.Interpolate(c.x, y, c.extrapolate));
      EXPECT_DOUBLE_EQ(y, c.want) << "x " << c.x << " extrapolate " << c.extrapolate;
    }
  }
}

TEST(XYInterpolate, SegmentFormula) {
  // (0,0), (2,4), (4,4): first segment slope 2, second flat.
  EXYInterpolate table({0, 2, 4}, {0, 4, 4});
  struct Case {
    double x;
    bool extrapolate;
    double want;
  };
  // At -1 the first slope carries on to 2 * -1 = -2. At 5 the flat last segment still gives 4.
  for (const auto& c : std::vector<Case>{{1, false, 2},
                                         {3, false, 4},
                                         {2, false, 4},
                                         {-1, true, -2},
                                         {5, true, 4},
                                         {0.5, true, 1}}) {
    double y = 0;
    EXPECT_TRUE(table.Interpolate(c.x, y, c.extrapolate));
    EXPECT_DOUBLE_EQ(y, c.want) << c.x;
  }
}

TEST(XYInterpolate, NoDataMarksDropped) {
  // Interior points carry the marks; the kept ones lie on y = 2x, the dropped ones do not.
  const std::vector<double> marks = {-999, -999.00005, -9999, -9998.99995};
  // The dropped values lie at most 0.00005 from -999 or -9999. The near misses kept further down
  // start at 0.0002 away, so the tolerance lies between the two.
  for (const double m : marks) {
    for (const bool inX : {true, false}) {
      // A mark in either coordinate removes the whole point, leaving (0,0) and (2,4) so that x and
      // y stay paired.
      std::vector<double> x = {0, 1, 2}, y = {0, 2, 4};
      (inX ? x : y)[1] = m;
      if (!inX) x[1] = 1;
      EXYInterpolate table;
      EXPECT_TRUE(table.SetData(x, y));
      EXPECT_EQ(table.GetXValues(), (std::vector<double>{0, 2})) << m;
      EXPECT_EQ(table.GetYValues(), (std::vector<double>{0, 4})) << m;
    }
  }
  for (const double kept : {-9999.99, -998.9, -999.0002, -9998.9998}) {
    EXYInterpolate table({0, 1}, {kept, 5});
    EXPECT_EQ(table.GetYValues().size(), 2u) << kept;
    double y = 0;
    EXPECT_TRUE(table.Interpolate(0, y, false));
    EXPECT_DOUBLE_EQ(y, kept);
  }
}

TEST(XYInterpolate, RejectedInputKeepsTheOldTable) {
  EXYInterpolate table({0, 10}, {0, 100});
  EXPECT_FALSE(table.SetData({1, 2, 3}, {1, 2}));
  EXPECT_FALSE(table.SetData({}, {}));
  double y = 0;
  // The midpoint of the old table, 100 * 5 / 10 = 50, shows that neither refused call cleared or
  // replaced it.
  EXPECT_TRUE(table.Interpolate(5, y, false));
  EXPECT_DOUBLE_EQ(y, 50);
}

TEST(XYInterpolate, EmptyAndSinglePointTables) {
  double y = 7;
  EXPECT_FALSE(EXYInterpolate().Interpolate(1, y, true));
  EXPECT_EQ(y, 0);

  EXYInterpolate allDropped;
  // Both points carry a mark in one coordinate, so nothing is left. Loading still succeeds, unlike
  // with empty lists, and the failure shows at the query.
  EXPECT_TRUE(allDropped.SetData({-999, 1}, {3, -9999}));
  y = 7;
  EXPECT_FALSE(allDropped.Interpolate(1, y, false));
  EXPECT_EQ(y, 0);

  // One point has no slope, so its y is the answer everywhere, with or without extrapolation.
  EXYInterpolate one({2}, {5});
  for (const double x : {-100.0, 2.0, 100.0}) {
    for (const bool extrapolate : {true, false}) {
      EXPECT_TRUE(one.Interpolate(x, y, extrapolate));
      EXPECT_EQ(y, 5);
    }
  }
}

TEST(XYInterpolate, CheckOrderReversesButNeverSorts) {
  EXYInterpolate table;
  // The list is turned round as a whole, y along with x, and 2 stays ahead of 1. A list such as
  // {1, 3, 2} is left as given, and CheckOrder still returns true for it.
  table.SetData({3, 1, 2, 0}, {30, 10, 20, 0});
  EXPECT_EQ(table.GetXValues(), (std::vector<double>{0, 2, 1, 3}));
  EXPECT_EQ(table.GetYValues(), (std::vector<double>{0, 20, 10, 30}));
  EXYInterpolate unordered({1, 3, 2}, {10, 30, 20});
  EXPECT_EQ(unordered.GetXValues(), (std::vector<double>{1, 3, 2}));
  EXYInterpolate single({1}, {1});
  EXPECT_FALSE(single.CheckOrder());
  EXPECT_TRUE(unordered.CheckOrder());
}

TEST(XYInterpolate, EqualXSegmentGivesAFiniteEndValue) {
  // x0 == x1: at x0 and before it the left end, beyond it the right end.
  EXYInterpolate startStep({1, 1, 3}, {2, 6, 10});
  // Extrapolating past an end whose last two x agree.
  EXYInterpolate endStep({0, 2, 2}, {0, 4, 8});
  struct Case {
    const EXYInterpolate* table;
    double x;
    bool extrapolate;
    double want;
  };
  // In endStep, x = 2 stops at the first point there and gives 4, while 3 uses the zero-width last
  // segment and takes its right end, 8. At 1 the ordinary first segment gives 4 * 1 / 2 = 2.
  const std::vector<Case> cases = {
      {&startStep, 1, true, 2}, {&startStep, 0, true, 2}, {&startStep, 1, false, 2},
      {&endStep, 3, true, 8},   {&endStep, 2, true, 4},   {&endStep, 1, true, 2},
  };
  for (const auto& c : cases) {
    double y = NAN;
    EXPECT_TRUE(c.table->Interpolate(c.x, y, c.extrapolate));
    EXPECT_TRUE(std::isfinite(y)) << c.x;
    EXPECT_DOUBLE_EQ(y, c.want) << c.x;
  }
  double y = 1;
  EXPECT_FALSE(startStep.Interpolate(NAN, y, true));
  EXPECT_EQ(y, 0);
}

// The segment read is the one ending at the first point from the second on at or above x, in
// any table (an ascending one finds it by bisection): ties in x take the first of them, and a
// point of no number is walked past.
TEST(XYInterpolate, SegmentEndsAtTheFirstPointAtOrAboveX) {
  struct Case {
    std::vector<double> x, y;
    double at;
    double want;
  };
  // In the tied table, 1.0 stops at the first 1 and gives 10, while 1.5 runs from the last 1 to 2:
  // 30 + 0.5 * 10 = 35. In the unsorted one, 1.5 already stops at x = 2, so it uses (0,0) to
  // (2,20) and gives 15. With no point at or above 4.0, the last segment is extended.
  const std::vector<Case> cases = {
      {{0, 1, 1, 1, 2}, {0, 10, 20, 30, 40}, 1.0, 10},
      {{0, 1, 1, 1, 2}, {0, 10, 20, 30, 40}, 1.5, 35},
      {{0, 1, 1, 1, 2, 3, 4, 5}, {0, 10, 20, 30, 40, 50, 60, 70}, 4.5, 65},
      {{0, 2, 1, 3}, {0, 20, 10, 30}, 1.5, 15},
      {{0, 2, 1, 3}, {0, 20, 10, 30}, 2.5, 25},
      {{0, NAN, 2, 3}, {0, 5, 20, 30}, 2.5, 25},
      {{0, 1, 2, 3}, {0, 10, 20, 30}, -1.0, -10},
      {{0, 1, 2, 3}, {0, 10, 20, 30}, 4.0, 40},
  };
  for (const Case& c : cases) {
    const EXYInterpolate table(c.x, c.y);
    double y = NAN;
    EXPECT_TRUE(table.Interpolate(c.at, y, true));
    EXPECT_DOUBLE_EQ(y, c.want) << c.at;
  }
}

TEST(XYInterpolate, CopiesAreIndependent) {
  EXYInterpolate a({0, 1}, {0, 1});
  EXYInterpolate b = a;
  // Only a is reloaded, so b must still answer 1 at x = 1 and not 5.
  a.SetData({0, 1}, {0, 5});
  double y = 0;
  b.Interpolate(1, y, false);
  EXPECT_EQ(y, 1);
}

}  // namespace

}  // namespace xy_interpolate_test_file
