// Normal depths of low flows: below the first row of the normal-flow table the discharge
// grows as y^(5/3) or faster, so a straight line from the origin reads it far too shallow.
// Expected depths come from Manning by hand (k 1.489, the table's constant) in the exact
// section: Q = 1.489 / n A R^(2/3) S^(1/2).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/barrel/culvert_tables.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"

namespace shallow_normal_depth_test_file {

namespace {

// Flow area and wetted perimeter of a circle of diameter d at depth y (ft^2, ft).
void Circle(double d, double y, double& area, double& perimeter) {
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
  area = d * d / 8.0 * (theta - std::sin(theta));
  perimeter = d * theta / 2.0;
}

double Manning(double area, double perimeter, double n, double slope, double k = 1.489) {
  return k / n * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(slope);
}

double CircleFlow(double d, double y, double n, double slope, double k = 1.489) {
  double a = 0.0, p = 0.0;
  Circle(d, y, a, p);
  return Manning(a, p, n, slope, k);
}

double BoxFlow(double span, double y, double n, double slope) {
  return Manning(span * y, span + 2.0 * y, n, slope);
}

class ShallowNormalDepth : public testing::Test {
 protected:
  void SetUp() override {
    out_.m_crossingFlow.SetMethod(crossingFlow::kUserDefined);
    out_.m_crossingFlow.SetNumFlows(2);
    out_.m_crossingFlow.SetFlowAtRow(0, 1.0);
    out_.m_crossingFlow.SetFlowAtRow(1, 2.0);
  }
  void TearDown() override { ResetRiseNumDivisions(); }

  EQV7CulvertCalcs Prepared(int shape, double span, double rise, double n, double slope) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = shape;
    c.m_span = span;
    c.m_rise = rise;
    c.m_manningsN = n;
    c.m_siteGeometryDone = true;
    out_.m_barrelSlope[0] = slope;
    c.SetUpForAllFlows(out_, channel_, 0);
    c.PrepareTables(out_, 0.0);
    return c;
  }

  EQV7Output out_;
  TailwaterChannelData channel_;
};

// A 9.68 ft and a 10 ft pipe and a 10 ft box at depths of D/400 to D/39 (the first row): each
// discharge is Manning's at that depth, so the depth found must be that depth. The straight
// line read 0.03 ft for 0.086 ft and 0.10 for 0.164 ft in the 9.68 ft pipe.
TEST_F(ShallowNormalDepth, DepthsBelowTheFirstRowFollowManning) {
  const double n = 0.024, slope = 0.01;
  struct Barrel {
    const char* name;
    int shape;
    double span, rise;
  } barrels[] = {
      {"9.68 ft pipe", 1, 9.68, 9.68}, {"10 ft pipe", 1, 10.0, 10.0}, {"10 ft box", 2, 10.0, 8.0}};
  for (const Barrel& b : barrels) {
    EQV7CulvertCalcs c = Prepared(b.shape, b.span, b.rise, n, slope);
    const double firstRow = b.rise / 39.0;
    for (double y : {b.rise / 400.0, 0.086, 0.164, b.rise / 60.0, 0.8 * firstRow}) {
      SCOPED_TRACE(std::string(b.name) + " y " + std::to_string(y));
      ASSERT_LT(y, firstRow);
      c.m_barrelFlow =
          b.shape == 1 ? CircleFlow(b.rise, y, n, slope) : BoxFlow(b.span, y, n, slope);
      const double yn = c.ComputeNormalDepth();
      EXPECT_NEAR(yn, y, 1e-3 * y);
      EXPECT_DOUBLE_EQ(c.m_normalDepth, yn);
    }
  }
}

// The same against Manning with its usual constant 1.486: a depth of D/60 in a 10 ft pipe lies
// within 1 % of it; and the shallow solution meets the table at the first row.
TEST_F(ShallowNormalDepth, TenFootPipeAtASixtiethOfItsRiseAndTheFirstRow) {
  const double d = 10.0, n = 0.012, slope = 0.005;
  EQV7CulvertCalcs c = Prepared(1, d, d, n, slope);
  c.m_barrelFlow = CircleFlow(d, d / 60.0, n, slope, 1.486);
  EXPECT_NEAR(c.ComputeNormalDepth(), d / 60.0, 0.01 * d / 60.0);

  const double firstFlow = c.m_normalFlowTable[1][0];
  for (double f : {0.999999, 1.0, 1.000001}) {
    c.m_barrelFlow = f * firstFlow;
    EXPECT_NEAR(c.ComputeNormalDepth(), d / 39.0, 1e-5) << f;
  }
}

}  // namespace

}  // namespace shallow_normal_depth_test_file
