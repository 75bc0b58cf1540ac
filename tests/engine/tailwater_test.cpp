// Tailwater of every channel type, checked against hand Manning (k = 1.486),
// critical-flow and section geometry computed here.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/tailwater/tailwater.h"

namespace tailwater_test_file {

namespace {

double Bisect(const std::function<double(double)>& f, double target, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < target ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

double Manning(double n, double area, double perimeter, double slope) {
  return 1.486 / n * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(slope);
}

class TailwaterTest : public testing::Test {
 protected:
  // Flows in all: the given ones plus the overtopping row.
  void SetFlows(const std::vector<double>& q) {
    out_.m_crossingFlow.SetMethod(crossingFlow::kUserDefined);
    out_.m_crossingFlow.SetNumFlows(static_cast<int>(q.size()));
    for (std::size_t i = 0; i < q.size(); ++i) out_.m_crossingFlow.SetFlowAtRow(int(i), q[i]);
    out_.SizeForFlows(out_.m_crossingFlow.GetNumFlows());
  }

  void SetPoints(const std::vector<double>& x, const std::vector<double>& z,
                 const std::vector<double>& n, double slope) {
    ch_.m_channelType = kTailwaterIrregular;
    ch_.m_crossSection.SetNumPoints(static_cast<int>(x.size()));
    ch_.m_crossSection.m_numPoints = static_cast<int>(x.size());
    ch_.m_crossSection.m_stations = x;
    ch_.m_crossSection.m_elevations = z;
    ch_.m_crossSection.m_manningsN = n;
    ch_.m_crossSection.m_channelSlope = slope;
    ch_.m_channelSlope = slope;
    ch_.UpdateIrregularInvert();
  }

  EQV7Output out_;
  TailwaterChannelData ch_;
};

}  // namespace

TEST_F(TailwaterTest, Rectangle) {
  ch_.m_channelType = kTailwaterRectangular;
  ch_.m_bottomWidth = 10.0;
  ch_.m_manningsN = 0.03;
  ch_.m_channelSlope = 0.001;
  ch_.m_invertElevation = 90.0;
  SetFlows({500.0});
  const double q = 500.0, b = 10.0;
  const double y =
      Bisect([&](double d) { return Manning(0.03, b * d, b + 2 * d, 0.001); }, q, 0.0, 100.0);
  const double yc = std::pow((q / b) * (q / b) / 32.2, 1.0 / 3.0);
  const double v = q / (b * y);

  EXPECT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr));
  EXPECT_NEAR(out_.m_TWDEPTH[0], y, 1e-4);
  EXPECT_NEAR(out_.m_TWDEPTH[0], 13.4733, 1e-4);
  EXPECT_NEAR(out_.m_TWELEV[0], 90.0 + out_.m_TWDEPTH[0], 1e-12);
  EXPECT_NEAR(out_.m_TWCRITELEV[0] - 90.0, yc, 1e-9);
  EXPECT_NEAR(yc, 4.2661, 1e-4);
  EXPECT_NEAR(out_.m_VEL[0], v, 1e-4);
  EXPECT_NEAR(out_.m_VEL[0], 3.711, 5e-4);
  EXPECT_NEAR(out_.m_TWFROUDE[0], v / std::sqrt(32.2 * y), 1e-4);
  EXPECT_NEAR(out_.m_TWFROUDE[0], 0.178, 5e-4);
  EXPECT_NEAR(out_.m_TWSHEAR[0], 62.4 * y * 0.001, 1e-5);
  EXPECT_NEAR(out_.m_TWSHEAR[0], 0.8407, 1e-4);

  // Given discharge: depth and velocity handed back, nothing stored.
  const EQV7Output before = out_;
  double depth = -1.0, velocity = -1.0;
  EXPECT_TRUE(ComputeTailwater(-1, ch_, out_, 250.0, &velocity, &depth));
  const double y250 =
      Bisect([&](double d) { return Manning(0.03, b * d, b + 2 * d, 0.001); }, 250.0, 0.0, 100.0);
  EXPECT_NEAR(depth, y250, 1e-4);
  EXPECT_NEAR(velocity, 250.0 / (b * depth), 1e-12);
  EXPECT_EQ(out_.m_TWELEV, before.m_TWELEV);
  EXPECT_EQ(out_.m_TWDEPTH, before.m_TWDEPTH);
  EXPECT_EQ(out_.m_VEL, before.m_VEL);
  EXPECT_EQ(out_.m_TWCRITELEV, before.m_TWCRITELEV);
}

TEST_F(TailwaterTest, Trapezoid) {
  ch_.m_channelType = kTailwaterTrapezoidal;
  ch_.m_bottomWidth = 5.0;
  ch_.m_sideSlope = 2.0;
  ch_.m_manningsN = 0.025;
  ch_.m_channelSlope = 0.002;
  for (double q : {3.0, 300.0, 4000.0}) {
    SetFlows({q});
    ASSERT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr));
    auto area = [](double d) { return 5.0 * d + 2.0 * d * d; };
    const double y = Bisect(
        [&](double d) { return Manning(0.025, area(d), 5.0 + 2.0 * d * std::sqrt(5.0), 0.002); }, q,
        0.0, 100.0);
    EXPECT_NEAR(out_.m_TWDEPTH[0], y, 1e-4) << q;
    const double yc = out_.m_TWCRITELEV[0];
    const double a = area(yc), t = 5.0 + 4.0 * yc;
    EXPECT_NEAR(q * q * t / (32.2 * a * a * a), 1.0, 0.002) << q;
  }
}

TEST_F(TailwaterTest, Triangle) {
  ch_.m_channelType = kTailwaterTriangular;
  ch_.m_sideSlope = 2.0;
  ch_.m_manningsN = 0.03;
  ch_.m_channelSlope = 0.001;
  SetFlows({100.0});
  ASSERT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr));
  const double y = out_.m_TWDEPTH[0];
  EXPECT_NEAR(y, 4.4812, 1e-4);
  EXPECT_NEAR(Manning(0.03, 2.0 * y * y, 2.0 * y * std::sqrt(5.0), 0.001), 100.0, 5e-4);
  const double yc = out_.m_TWCRITELEV[0];
  EXPECT_NEAR(yc, 2.7430, 1e-4);
  EXPECT_NEAR(100.0 * 100.0 * 4.0 * yc / (32.2 * std::pow(2.0 * yc * yc, 3.0)), 1.0, 1e-9);
}

TEST_F(TailwaterTest, IrregularSectionProperties) {
  std::vector<double> a, t, p, n;
  // Two separate low areas: two triangles 1 ft wide at the top and 1 ft deep.
  ComputeIrregularSectionProperties({0, 1, 2, 3, 4}, {10, 8, 10, 8, 10},
                                    {0.03, 0.03, 0.03, 0.03, 0.03}, {9.0, 7.0}, a, t, p, n);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_NEAR(a[0], 2 * 0.5 * 1.0 * 1.0, 1e-12);
  EXPECT_NEAR(t[0], 2.0, 1e-12);
  EXPECT_NEAR(p[0], 4 * std::hypot(0.5, 1.0), 1e-12);
  EXPECT_NEAR(n[0], 0.03, 1e-12);
  EXPECT_DOUBLE_EQ(a[1], 0.0);
  EXPECT_DOUBLE_EQ(n[1], 0.0);

  // Two roughnesses: banks 0.04, bed 0.02; n_c = (A/P)^(5/3) P / sum (Ai/Pi)^(5/3) Pi/ni.
  ComputeIrregularSectionProperties({0, 4, 8, 12}, {4, 0, 0, 4}, {0.04, 0.02, 0.04, 0.04}, {2.0}, a,
                                    t, p, n);
  const double bankA = 2.0, bankP = std::hypot(2.0, 2.0), bedA = 8.0, bedP = 4.0;
  const double area = 2 * bankA + bedA, perim = 2 * bankP + bedP;
  const double conveyance = 2 * std::pow(bankA / bankP, 5.0 / 3.0) * bankP / 0.04 +
                            std::pow(bedA / bedP, 5.0 / 3.0) * bedP / 0.02;
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NEAR(a[0], area, 1e-12);
  EXPECT_NEAR(p[0], perim, 1e-12);
  EXPECT_NEAR(t[0], 8.0, 1e-12);
  EXPECT_NEAR(n[0], std::pow(area / perim, 5.0 / 3.0) * perim / conveyance, 1e-12);

  // Above the lower (right) end point the section is closed by a wetted wall there.
  ComputeIrregularSectionProperties({0, 5, 10, 15}, {5, 0, 0, 3}, {0.03, 0.03, 0.03, 0.05}, {4.0},
                                    a, t, p, n);
  EXPECT_NEAR(a[0], 4.0 * 4.0 / 2 + 4.0 * 5 + (4.0 + 1.0) / 2 * 5, 1e-12);
  EXPECT_NEAR(t[0], 15.0 - 1.0, 1e-12);
  const double wall = 1.0;
  EXPECT_NEAR(p[0], std::hypot(4.0, 4.0) + 5.0 + std::hypot(3.0, 5.0) + wall, 1e-12);
}

TEST_F(TailwaterTest, IrregularNormalAndCriticalDepth) {
  // A trapezoid by points: bottom 5 ft at 100, banks 1:1 up to 110.
  SetPoints({0, 10, 15, 25}, {110, 100, 100, 110}, {0.03, 0.03, 0.03, 0.03}, 0.001);
  EXPECT_DOUBLE_EQ(ch_.m_invertElevation, 100.0);
  SetFlows({200.0});
  ASSERT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr));
  auto area = [](double d) { return 5.0 * d + d * d; };
  auto perimeter = [](double d) { return 5.0 + 2.0 * d * std::sqrt(2.0); };
  const double y = Bisect([&](double d) { return Manning(0.03, area(d), perimeter(d), 0.001); },
                          200.0, 0.0, 10.0);
  EXPECT_NEAR(out_.m_TWDEPTH[0], y, 0.001);
  EXPECT_NEAR(out_.m_TWELEV[0], 100.0 + out_.m_TWDEPTH[0], 1e-12);
  EXPECT_NEAR(out_.m_VEL[0], 200.0 / area(out_.m_TWDEPTH[0]), 1e-3);
  const double yc = out_.m_TWCRITELEV[0] - 100.0;
  EXPECT_NEAR(200.0 * 200.0 * (5.0 + 2 * yc) / (32.2 * std::pow(area(yc), 3.0)), 1.0, 1e-4);
}

TEST_F(TailwaterTest, IrregularCriticalSurfaceAboveTheLowerEnd) {
  // Steep channel: the critical surface lies above the right end point (3 ft),
  // where the section is closed by a wall at the last station.
  SetPoints({0, 5, 10, 15}, {5, 0, 0, 3}, {0.03, 0.03, 0.03, 0.03}, 0.05);
  const double q = 400.0;
  SetFlows({q});
  ASSERT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr));
  const double w = out_.m_TWCRITELEV[0];
  ASSERT_GT(w, 3.0);
  ASSERT_LT(w, 5.0);
  const double a = w * w / 2 + 5 * w + (w + (w - 3)) / 2 * 5;
  const double t = 10.0 + w;
  EXPECT_NEAR(std::sqrt(a * a * a / t * 32.2) / q, 1.0, 1e-4);
}

TEST_F(TailwaterTest, IrregularChannelThatCannotCarryTheFlow) {
  SetPoints({0, 10, 15, 25}, {110, 100, 100, 110}, {0.03, 0.03, 0.03, 0.03}, 0.001);
  // Full to the lower end point (110): A = 150, P = 5 + 2 sqrt(200).
  const double full = Manning(0.03, 150.0, 5.0 + 2.0 * std::sqrt(200.0), 0.001);
  EXPECT_NEAR(GetIrregularChannelMaxFlow(ch_) / full, 1.0, 1e-12);

  struct Row {
    std::string name;
    double q;
  };
  // The exact capacity leaves no bracketing interval: the search ends after
  // its pass limit and fails.
  for (const Row& r :
       {Row{"above", 1.01 * full}, Row{"capacity", GetIrregularChannelMaxFlow(ch_)}}) {
    SetFlows({r.q});
    out_.m_TWDEPTH[0] = 7.0;
    EXPECT_FALSE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr)) << r.name;
    EXPECT_DOUBLE_EQ(out_.m_TWDEPTH[0], 0.0) << r.name;
    EXPECT_DOUBLE_EQ(out_.m_TWCRITELEV[0], kUndefinedValue) << r.name;
    EXPECT_DOUBLE_EQ(out_.m_TWELEV[0], 100.0) << r.name;
  }

  // Without points: a failure, at the invert; and no limit for other types.
  TailwaterChannelData empty;
  empty.m_channelType = kTailwaterIrregular;
  empty.m_crossSection.SetNumPoints(0);
  empty.m_crossSection.m_numPoints = 0;
  empty.m_channelSlope = 0.001;
  empty.m_invertElevation = 50.0;
  SetFlows({100.0});
  double depth = -1.0;
  EXPECT_FALSE(ComputeTailwater(0, empty, out_, 0.0, nullptr, nullptr));
  EXPECT_DOUBLE_EQ(out_.m_TWELEV[0], 50.0);
  EXPECT_DOUBLE_EQ(out_.m_TWDEPTH[0], 0.0);
  EXPECT_DOUBLE_EQ(out_.m_TWCRITELEV[0], kUndefinedValue);
  EXPECT_FALSE(ComputeTailwater(-1, empty, out_, 100.0, nullptr, &depth));
  EXPECT_DOUBLE_EQ(depth, 0.0);
  EXPECT_DOUBLE_EQ(GetIrregularChannelMaxFlow(empty), 0.0);
  EXPECT_GT(GetIrregularChannelMaxFlow(TailwaterChannelData()), 1e300);
}

TEST_F(TailwaterTest, NoFlowLeavesTheInvert) {
  struct Row {
    int type;
    double expectedElevation;
  };
  for (const Row& r : {Row{kTailwaterRectangular, 100.0}, Row{kTailwaterTrapezoidal, 100.0},
                       Row{kTailwaterTriangular, 100.0}, Row{kTailwaterIrregular, 98.5}}) {
    ch_ = TailwaterChannelData();
    SetPoints({0, 5, 10}, {104, 98.5, 104}, {0.03, 0.03, 0.03}, 0.001);
    ch_.m_channelType = r.type;
    ch_.m_invertElevation = 100.0;
    ch_.m_bottomWidth = 10.0;
    ch_.m_sideSlope = 2.0;
    ch_.m_manningsN = 0.03;
    SetFlows({1e-14, 5.0});
    out_.m_TWCRITELEV[0] = 77.0;
    out_.m_TWDEPTH[0] = out_.m_VEL[0] = out_.m_TWFROUDE[0] = out_.m_TWSHEAR[0] = 3.0;
    EXPECT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr)) << r.type;
    EXPECT_DOUBLE_EQ(out_.m_TWELEV[0], r.expectedElevation) << r.type;
    EXPECT_DOUBLE_EQ(out_.m_TWCRITELEV[0], 77.0) << r.type;
    EXPECT_DOUBLE_EQ(out_.m_TWDEPTH[0], 0.0) << r.type;
    EXPECT_DOUBLE_EQ(out_.m_VEL[0], 0.0) << r.type;
    EXPECT_DOUBLE_EQ(out_.m_TWFROUDE[0], 0.0) << r.type;
    EXPECT_DOUBLE_EQ(out_.m_TWSHEAR[0], 0.0) << r.type;
  }
}

// The stored tailwater of a flow row and the one handed back for the same discharge stand at
// one elevation (each caller adds the channel's invert to the depth handed back), an irregular
// section whose entered invert misses its lowest point (as a record filled without the points'
// invert update holds) included: the culverts' ratings and their full runs stand on one pool.
TEST_F(TailwaterTest, StoredAndGivenDischargeTailwatersStandAtOneElevation) {
  struct Row {
    int type;
    double invert;
  };
  for (const Row& r : {Row{kTailwaterRectangular, 90.0}, Row{kTailwaterTrapezoidal, 90.0},
                       Row{kTailwaterIrregular, 100.0}, Row{kTailwaterIrregular, 0.0},
                       Row{kTailwaterIrregular, 104.0}}) {
    SCOPED_TRACE(std::to_string(r.type) + " over " + std::to_string(r.invert));
    ch_ = TailwaterChannelData();
    SetPoints({0, 10, 15, 25}, {110, 100, 100, 110}, {0.03, 0.03, 0.03, 0.03}, 0.001);
    ch_.m_channelType = r.type;
    ch_.m_bottomWidth = 10.0;
    ch_.m_sideSlope = 2.0;
    ch_.m_manningsN = 0.03;
    ch_.m_channelSlope = 0.001;
    ch_.m_invertElevation = r.invert;
    SetFlows({250.0});
    ASSERT_TRUE(ComputeTailwater(0, ch_, out_, 0.0, nullptr, nullptr));
    double depth = -1.0, velocity = -1.0;
    ASSERT_TRUE(ComputeTailwater(-1, ch_, out_, 250.0, &velocity, &depth));
    EXPECT_NEAR(r.invert + depth, out_.m_TWELEV[0], 1e-9);
    EXPECT_NEAR(velocity, out_.m_VEL[0], 1e-9);
    // The irregular section's water stands over its lowest point, 100 ft, whatever the invert.
    if (r.type == kTailwaterIrregular) {
      EXPECT_NEAR(out_.m_TWELEV[0], 100.0 + out_.m_TWDEPTH[0], 1e-9);
    }
  }
}

TEST_F(TailwaterTest, RatingCurveAndConstantElevation) {
  ch_.m_channelType = kTailwaterRatingCurve;
  ch_.m_invertElevation = 100.0;
  TailwaterRatingCurve& curve = out_.m_tailwaterRatingCurve;
  curve.m_flows = {100.0, 200.0, 300.0};
  curve.m_elevations = {101.0, 102.0, 102.5};
  curve.m_velocities = {2.0, 3.0, 3.5};
  curve.m_numRows = 3;
  struct Row {
    double q, elevation, velocity;
  };
  SetFlows({50.0, 150.0, 400.0});
  for (int i = 0; i < 3; ++i) ComputeTailwater(i, ch_, out_, 0.0, nullptr, nullptr);
  const Row rows[] = {{50.0, 101.0, 2.0}, {150.0, 101.5, 2.5}, {400.0, 102.5, 3.5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(out_.m_TWELEV[i], rows[i].elevation) << rows[i].q;
    EXPECT_DOUBLE_EQ(out_.m_TWDEPTH[i], rows[i].elevation - 100.0) << rows[i].q;
    EXPECT_DOUBLE_EQ(out_.m_VEL[i], rows[i].velocity) << rows[i].q;
  }
  // Given discharge, over the rows in use: above the second row its values.
  curve.m_numRows = 2;
  double depth = 0.0, velocity = 0.0;
  EXPECT_TRUE(ComputeTailwater(-1, ch_, out_, 400.0, &velocity, &depth));
  EXPECT_DOUBLE_EQ(depth, 2.0);
  EXPECT_DOUBLE_EQ(velocity, 3.0);
  curve.m_numRows = 0;
  EXPECT_DOUBLE_EQ(curve.GetElevation(150.0), 0.0);

  ch_.m_channelType = kTailwaterConstantElevation;
  SetFlows({10.0, 20.0, 30.0});
  out_.m_TWELEV[0] = 105.5;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ComputeTailwater(i, ch_, out_, 0.0, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(out_.m_TWELEV[i], 105.5) << i;
    EXPECT_DOUBLE_EQ(out_.m_TWDEPTH[i], 5.5) << i;
  }
  EXPECT_TRUE(ComputeTailwater(-1, ch_, out_, 10.0, nullptr, &depth));
  EXPECT_DOUBLE_EQ(depth, 5.5);
}

// A curve cut from eleven rows to five keeps the old rows beyond its count (its editor shows
// them again when the count is raised); no lookup may read them.
TEST_F(TailwaterTest, RatingCurveLookupsReadTheCountedRowsOnly) {
  ch_.m_channelType = kTailwaterRatingCurve;
  ch_.m_invertElevation = 99.0;
  TailwaterRatingCurve& curve = out_.m_tailwaterRatingCurve;
  curve.m_flows = {20, 50, 80, 120, 160, 30, 60, 90, 0, 0, 0};
  curve.m_elevations = {99.6, 100.3, 100.8, 101.3, 101.7, 99, 99, 99, 99, 99, 99};
  curve.m_velocities = {2.0, 2.8, 3.3, 3.7, 4.0, 0, 0, 0, 0, 0, 0};
  curve.m_numRows = 5;
  struct Row {
    double q, elevation, velocity;  // the table itself, and halfway between two rows
  };
  const std::vector<Row> rows = {{10, 99.6, 2.0},   {20, 99.6, 2.0},    {50, 100.3, 2.8},
                                 {80, 100.8, 3.3},  {100, 101.05, 3.5}, {120, 101.3, 3.7},
                                 {160, 101.7, 4.0}, {400, 101.7, 4.0}};
  std::vector<double> flows;
  for (const Row& r : rows) flows.push_back(r.q);
  SetFlows(flows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_NEAR(curve.GetElevation(r.q), r.elevation, 1e-12) << r.q;
    EXPECT_NEAR(curve.GetVelocity(r.q), r.velocity, 1e-12) << r.q;
    EXPECT_TRUE(ComputeTailwater(static_cast<int>(i), ch_, out_, 0.0, nullptr, nullptr));
    EXPECT_NEAR(out_.m_TWELEV[i], r.elevation, 1e-12) << r.q;
    EXPECT_NEAR(out_.m_VEL[i], r.velocity, 1e-12) << r.q;
    double depth = 0.0, velocity = 0.0;
    EXPECT_TRUE(ComputeTailwater(-1, ch_, out_, r.q, &velocity, &depth));
    EXPECT_NEAR(depth, r.elevation - 99.0, 1e-12) << r.q;
    EXPECT_NEAR(velocity, r.velocity, 1e-12) << r.q;
  }
}

// The capacity that words the input check's message is the flow at which the normal-depth
// search stops finding a water surface: both use the channel's slope, whatever the section's
// own copy of it holds (a read project leaves that copy 0).
TEST_F(TailwaterTest, CapacityAgreesWithTheNormalDepthSearch) {
  for (double sectionSlope : {0.0, 0.0005, 0.05}) {
    SetPoints({0, 10, 15, 25}, {110, 100, 100, 110}, {0.03, 0.03, 0.03, 0.03}, 0.001);
    ch_.m_crossSection.m_channelSlope = sectionSlope;
    // Full to the lower end point (110): A = 150, P = 5 + 2 sqrt(200).
    const double full = Manning(0.03, 150.0, 5.0 + 2.0 * std::sqrt(200.0), 0.001);
    EXPECT_NEAR(GetIrregularChannelMaxFlow(ch_), full, 1e-9 * full) << sectionSlope;
    double depth = 0.0;
    EXPECT_TRUE(ComputeTailwater(-1, ch_, out_, 0.99 * full, nullptr, &depth)) << sectionSlope;
    EXPECT_GT(depth, 9.0) << sectionSlope;
    EXPECT_FALSE(ComputeTailwater(-1, ch_, out_, 1.01 * full, nullptr, &depth)) << sectionSlope;
  }
}

TEST(FindDepthForFlow, WidensByTheFlowAtTheHighEnd) {
  struct Row {
    std::string name;
    std::function<double(double)> flow;
    double target, root;
  };
  const std::vector<Row> rows = {
      {"bracketed", [](double y) { return y * y; }, 49.0, 7.0},
      // No flow at the low end and the root above the high end.
      {"zero at low end", [](double y) { return 1000.0 * std::max(0.0, y - 1.0); }, 1e9, 1e6 + 1.0},
      // Both ends above the target.
      {"root below low end", [](double y) { return 1e4 * y; }, 10.0, 0.001},
  };
  for (const Row& r : rows) {
    const double y = FindDepthForFlow(
        [&r](double d, double& f, double& df) {
          f = r.flow(d);
          df = (r.flow(d * (1 + 1e-7) + 1e-12) - f) / (d * 1e-7 + 1e-12);
        },
        0.01, 500000.0, 0.0001, r.target);
    EXPECT_NEAR(y, r.root, 1e-3 * std::max(1.0, r.root * 1e-6)) << r.name;
  }
  // A flow that is 0 everywhere: no division by it, a finite depth.
  const double y = FindDepthForFlow(
      [](double, double& f, double& df) {
        f = 0.0;
        df = 0.0;
      },
      0.01, 500000.0, 0.0001, 5.0);
  EXPECT_TRUE(std::isfinite(y));
}

TEST_F(TailwaterTest, DischargeThatIsNoNumberFailsAtOnce) {
  const double nan = std::nan("");
  // Every channel type: the failure, with the depth left at 0 and the surface at the invert
  // (the lowest point of the irregular section).
  struct Row {
    int type;
    double invertOrLowest;
  };
  for (const Row& r : {Row{kTailwaterRectangular, 90.0}, Row{kTailwaterTrapezoidal, 90.0},
                       Row{kTailwaterTriangular, 90.0}, Row{kTailwaterIrregular, 100.0}}) {
    SCOPED_TRACE(r.type);
    if (r.type == kTailwaterIrregular) {
      SetPoints({0, 10, 15, 25}, {110, 100, 100, 110}, {0.03, 0.03, 0.03, 0.03}, 0.001);
    } else {
      ch_.m_channelType = r.type;
      ch_.m_bottomWidth = 10.0;
      ch_.m_sideSlope = 2.0;
      ch_.m_manningsN = 0.03;
      ch_.m_channelSlope = 0.001;
      ch_.m_invertElevation = 90.0;
    }
    SetFlows({100.0});
    out_.m_TWDEPTH[0] = 7.0;
    double depth = -1.0;
    EXPECT_FALSE(ComputeTailwater(-1, ch_, out_, nan, nullptr, &depth));
    EXPECT_EQ(depth,
              r.type == kTailwaterIrregular ? r.invertOrLowest - ch_.m_invertElevation : 0.0);
  }

  // The searches themselves: no evaluation of the flow function, no pass over the section.
  int evaluations = 0;
  const double y = FindDepthForFlow(
      [&evaluations](double d, double& f, double& df) {
        ++evaluations;
        f = d;
        df = 1.0;
      },
      0.01, 500000.0, 0.0001, nan);
  EXPECT_TRUE(std::isnan(y));
  EXPECT_EQ(evaluations, 0);
  TailwaterWorkState state;
  state.m_discharge = nan;
  state.m_slope = 0.001;
  double surface = 0.0;
  EXPECT_FALSE(FindIrregularNormalElevation(state, {0, 10, 15, 25}, {110, 100, 100, 110},
                                            {0.03, 0.03, 0.03, 0.03}, 100.0, 110.0, surface));
  EXPECT_EQ(state.m_area, 0.0) << "no section was computed";
}

}  // namespace tailwater_test_file
