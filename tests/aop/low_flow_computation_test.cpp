// The low-flow computation. Slice depths are worked by hand here on the barrel outline as
// a polyline (a circle drawn every 10 degrees, a box, the stored embedded circle cut at
// its bed): the water's left edge where the surface meets the bed line of the left half,
// the slice centres from there, each depth the surface less the bed line at the centre.
// The stored crossing's flow at the station of highest velocity is critical flow in the
// cut barrel, Q^2 T = g A^3, solved by bisection on that polyline. The analysis itself is
// an analysis double where only the flow of records is under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "adjustment_curves.h"
#include "aop_data/low_flow_data.h"
#include "aop/reach_computation.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "platform/desktop/busy_hook.h"
#include "stored_aop_case.h"

namespace low_flow_computation_test_file {

namespace {

using AOP::LowFlowData;

constexpr double kG = 32.2;  // ft/s2

const auto& kCurves = qv7test::kAdjustmentCurves;

// ---- The outline by hand --------------------------------------------------------------

struct Polyline {
  std::vector<double> x;       // ft across, left to right
  std::vector<double> bottom;  // ft
};

// A circle of diameter d drawn every 10 degrees from 180 to 0, its bottom points below
// cut lifted to the cut (ft above the invert).
Polyline Circle(double d, double cut) {
  Polyline p;
  const double r = d / 2.0;
  for (int i = 0; i <= 18; ++i) {
    const double a = (180.0 - 10.0 * i) * std::acos(-1.0) / 180.0;
    p.x.push_back(r + r * std::cos(a));
    p.bottom.push_back(std::max(r - r * std::sin(a), cut));
  }
  return p;
}

double BedAt(const Polyline& p, double x) {
  if (x <= p.x.front()) return p.bottom.front();
  for (std::size_t i = 1; i < p.x.size(); ++i) {
    if (x <= p.x[i])
      return p.bottom[i - 1] +
             (x - p.x[i - 1]) / (p.x[i] - p.x[i - 1]) * (p.bottom[i] - p.bottom[i - 1]);
  }
  return p.bottom.back();
}

// Where a surface at z meets the falling bed of the left half.
double LeftEdge(const Polyline& p, double z) {
  for (std::size_t i = 1; i < p.x.size(); ++i) {
    const double b0 = p.bottom[i - 1], b1 = p.bottom[i];
    if (b0 >= z && z >= b1 && b0 > b1)
      return p.x[i - 1] + (b0 - z) / (b0 - b1) * (p.x[i] - p.x[i - 1]);
  }
  return p.x.front();
}

// Slice depths of half of n slices across a surface of width t at depth y over invert.
std::vector<double> SliceDepths(const Polyline& p, double invert, double y, double t, int n) {
  const double z = invert + y;
  const double w = t / n;
  const double left = LeftEdge(p, z);
  std::vector<double> depths;
  for (int i = 0; i < n / 2; ++i) depths.push_back(z - BedAt(p, left + w / 2.0 + i * w));
  return depths;
}

// ---- Records and the analysis double ---------------------------------------------------

// A crossing with one barrel and a low-flow record of its own; the record under test
// points at it.
struct Fixture {
  ECrossing crossing{false};
  LowFlowData record;

  Fixture(int shape, double span, double rise, double embedmentInches) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = shape;
    c.m_span = span;
    c.m_rise = rise;
    c.m_embedmentDepth = embedmentInches;
    crossing.AppendCulvert(c);
    record.m_crossing = &crossing;
    record.m_flowLow = 1.0;
    record.m_flowHigh = 8.0;
    record.m_flowPeak = 100.0;
    crossing.m_output.m_lowFlowData = std::make_shared<LowFlowData>(record);
  }
  LowFlowData& own() { return *crossing.m_output.m_lowFlowData; }
};

struct Profile {
  std::vector<double> velocity, topWidth, depth;  // ft/s, ft, ft per station
};
struct Scripted {
  Profile low, high;
  int calls = 0;
  bool sawIterationOn = true;
  std::vector<double> thresholdsSeen;    // the crossing's record's maximum velocity per call
  std::vector<double> highVelocitySeen;  // its first high-flow velocity per call, before writing
};
Scripted g_script;

// Writes the scripted profiles into the crossing's low-flow record, the high flow's
// velocities raised by 1 ft/s per call so that the pass the results came from shows.
bool ScriptedAnalysis(ECrossing& crossing, bool aopRun) {
  EXPECT_TRUE(aopRun);
  LowFlowData& r = *crossing.m_output.m_lowFlowData;
  ++g_script.calls;
  g_script.sawIterationOn = g_script.sawIterationOn && r.m_bedRoughnessIteration;
  g_script.thresholdsSeen.push_back(r.m_maxThresholdVelocity);
  g_script.highVelocitySeen.push_back(r.m_highVelocityProfile.empty() ? -1.0
                                                                      : r.m_highVelocityProfile[0]);
  std::vector<double> high = g_script.high.velocity;
  for (double& v : high) v += g_script.calls - 1;
  r.SetLowVelocityProfile(g_script.low.velocity);
  r.SetLowTopWidthProfile(g_script.low.topWidth);
  r.SetLowDepthProfile(g_script.low.depth);
  r.SetHighVelocityProfile(high);
  r.SetHighTopWidthProfile(g_script.high.topWidth);
  r.SetHighDepthProfile(g_script.high.depth);
  r.SetBedRoughnessIteration(false);
  crossing.m_computed = false;
  return true;
}

class ScopedScript {
 public:
  explicit ScopedScript(const Scripted& script) {
    g_script = script;
    AOP::SetReachCrossingAnalysis(&ScriptedAnalysis);
  }
  ~ScopedScript() { AOP::SetReachCrossingAnalysis(nullptr); }
  ScopedScript(const ScopedScript&) = delete;
  ScopedScript& operator=(const ScopedScript&) = delete;
};

class CountingBusyHook : public BusyHook {
 public:
  CountingBusyHook() { SetBusyHook(this); }
  ~CountingBusyHook() override { SetBusyHook(nullptr); }
  void Begin() override { ++begins; }
  int begins = 0;
};

// Low flow 2.0 ft/s at 1.0 ft deep under 2 sqrt(3) ft of surface, high flow 1.0 ft/s.
Scripted CircleScript() {
  Scripted s;
  s.low = {{1.5, 2.0, 1.9}, {3.0, 2.0 * std::sqrt(3.0), 3.2}, {0.9, 1.0, 1.1}};
  s.high = {{1.0}, {3.6}, {1.5}};
  return s;
}

// ---- Tests --------------------------------------------------------------------------------

TEST(LowFlowComputation, TwoAnalysesThroughTheCrossingsRecordAndResultsFromTheSecond) {
  Fixture f(1, 4.0, 4.0, 0.0);
  f.record.m_maxThresholdVelocity = 2.5;
  f.record.m_minThresholdDepth = 0.01;
  ScopedScript script(CircleScript());
  CountingBusyHook busy;
  ASSERT_TRUE(f.record.Compute());
  EXPECT_EQ(g_script.calls, 2);
  EXPECT_TRUE(g_script.sawIterationOn);
  EXPECT_EQ(g_script.thresholdsSeen, (std::vector<double>{2.5, 2.5}))
      << "copied in before each trip";
  EXPECT_DOUBLE_EQ(g_script.highVelocitySeen[1], 1.0)
      << "the first trip's profile went back in for the second";
  EXPECT_DOUBLE_EQ(f.record.GetHighestAveVelocityQh(), 2.0) << "the results of the second trip";
  EXPECT_DOUBLE_EQ(f.record.GetMaxCulvertVelocity(), 2.0);
  EXPECT_DOUBLE_EQ(f.record.GetMinDepthInCulvert(), 0.9);
  EXPECT_EQ(f.record.m_highVelocityStationQl, 1);
  EXPECT_TRUE(f.record.m_computed);
  EXPECT_TRUE(f.own().m_computed);
  EXPECT_FALSE(f.record.m_bedRoughnessIteration);
  EXPECT_FALSE(f.own().m_bedRoughnessIteration);
  EXPECT_EQ(f.own().m_highVelocityProfile, f.record.m_highVelocityProfile);

  // Not embedded, each flow on its own curve: T/D 0.866 takes curve 1 at the low flow,
  // 0.9 also curve 1 at the high flow.
  EXPECT_EQ(f.record.GetSelectedCurveQl(), 1);
  ASSERT_EQ(f.record.m_sliceVelocityQl.size(), 20u);
  EXPECT_NEAR(f.record.m_sliceVelocityQl[0], 0.048 * 2.0, 1e-12);
  EXPECT_NEAR(f.record.m_sliceVelocityQl[19], 1.287 * 2.0, 1e-12);
  EXPECT_TRUE(f.record.GetThresholdMetQl());
  EXPECT_EQ(f.record.GetSliceStateTextQl(0), "Threshod Met");
  EXPECT_EQ(f.record.GetSliceStateTextQl(19), "Too Fast") << "2.574 ft/s";
  EXPECT_EQ(f.record.GetSliceStateTextQl(25), "");

  // Once computed, a call (and a copy's call) analyses nothing and changes nothing.
  const int begins = busy.begins;
  const std::vector<double> slices = f.record.m_sliceDepthQl;
  EXPECT_TRUE(f.record.Compute());
  LowFlowData copy(f.record);
  EXPECT_TRUE(copy.Compute());
  EXPECT_EQ(g_script.calls, 2);
  EXPECT_EQ(busy.begins - begins, 2) << "one wait cursor per call, none for an analysis";
  EXPECT_EQ(copy.m_sliceDepthQl, slices);
  EXPECT_EQ(f.record.m_sliceDepthQl, slices);
}

TEST(LowFlowComputation, WithoutACrossingOrItsLowFlowRecordNothingIsComputed) {
  ScopedScript script(CircleScript());
  LowFlowData alone;
  EXPECT_FALSE(alone.Compute());
  Fixture f(1, 4.0, 4.0, 0.0);
  f.crossing.m_output.m_lowFlowData.reset();
  EXPECT_FALSE(f.record.Compute());
  EXPECT_FALSE(f.record.m_computed);
  EXPECT_EQ(g_script.calls, 0);
}

TEST(LowFlowComputation, EqualFlowsSkipTheAnalysisAndKeepEarlierResults) {
  Fixture f(1, 4.0, 4.0, 0.0);
  f.record.m_flowHigh = f.record.m_flowLow;
  f.record.m_sliceDepthQl = {0.7, 0.8};
  f.record.m_thresholdMetQl = true;
  f.record.m_thresholdMetBothFlows = true;
  ScopedScript script(CircleScript());
  EXPECT_TRUE(f.record.Compute());
  EXPECT_EQ(g_script.calls, 0);
  EXPECT_FALSE(f.record.m_thresholdMetQl || f.record.m_thresholdMetQh ||
               f.record.m_thresholdMetBothFlows);
  EXPECT_EQ(f.record.m_sliceDepthQl, (std::vector<double>{0.7, 0.8}));
  EXPECT_FALSE(f.record.m_bedRoughnessIteration);
  EXPECT_FALSE(f.own().m_bedRoughnessIteration);
}

TEST(LowFlowComputation, SliceVelocitiesFollowTheCurveOfEachFlow) {
  // Bare circle of 4 ft: 1.0 ft of surface is T/D 0.25 (curve 0) at the low flow, 3.6 ft
  // is 0.9 (curve 1) at the high flow.
  Fixture f(1, 4.0, 4.0, 0.0);
  Scripted s;
  s.low = {{2.0}, {1.0}, {0.07}};
  s.high = {{1.0}, {3.6}, {1.5}};
  ScopedScript script(s);
  ASSERT_TRUE(f.record.Compute());
  EXPECT_EQ(f.record.GetSelectedCurveQl(), 0);
  EXPECT_EQ(f.record.GetSelectedCurveQh(), 1);
  ASSERT_EQ(f.record.m_sliceVelocityQl.size(), 20u);
  EXPECT_NEAR(f.record.m_sliceVelocityQl.front(), 0.072, 1e-12);
  EXPECT_NEAR(f.record.m_sliceVelocityQl.back(), 2.976, 1e-12);
  const double high = 2.0;  // the second trip's 1.0 + 1
  for (int i = 0; i < 20; ++i)
    EXPECT_NEAR(f.record.m_sliceVelocityQh[i], kCurves[1][i] * high, 1e-12) << i;
}

TEST(LowFlowComputation, CurvesByEmbedmentAndTopWidthOverRise) {
  struct Case {
    double embedmentInches, rise, topWidthQl, topWidthQh;  // in, ft, ft, ft
    int curveQl, curveQh;
  };
  const Case cases[] = {
      {0.0, 5.0, 4.0, 3.99, 1, 0},  // 0.8 exactly takes curve 1
      {0.0, 5.0, 1.0, 4.5, 0, 1},   // each flow on its own
      {0.0, 0.0, 0.0, 0.0, 1, 1},   // not a number
      {12.0, 5.0, 1.0, 4.5, 3, 3},  // 0.2 exactly takes curve 3 at both flows
      {11.99, 5.0, 4.5, 1.0, 2, 2}, {12.0, 0.0, 0.0, 0.0, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.embedmentInches + c.rise + c.topWidthQh);
    Fixture f(1, 5.0, c.rise, c.embedmentInches);
    f.record.m_topWidthForHighVelocityQl = c.topWidthQl;
    f.record.m_topWidthForHighVelocityQh = c.topWidthQh;
    f.record.SelectAdjustmentCurves();
    EXPECT_EQ(f.record.GetSelectedCurveQl(), c.curveQl);
    EXPECT_EQ(f.record.GetSelectedCurveQh(), c.curveQh);
    ASSERT_EQ(f.record.m_sliceFactorsQh.size(), 20u);
    EXPECT_EQ(f.record.m_sliceFactorsQl[3], kCurves[c.curveQl][3]);
    EXPECT_EQ(f.record.m_sliceFactorsQh[19], kCurves[c.curveQh][19]);
  }
}

TEST(LowFlowComputation, CurvesAreResampledLinearlyToTheSlices) {
  struct Case {
    int numSlices;
    std::vector<double> expected;  // curve 3 at 0, 20 / n, 40 / n, ... (n = half the slices)
  };
  const std::vector<double> c3(kCurves[3], kCurves[3] + 20);
  std::vector<double> everySecond;
  for (int i = 0; i < 20; i += 2) everySecond.push_back(kCurves[3][i]);
  // 60 slices: positions 0, 2/3, 4/3, 2, ... , 17 1/3 ... 19 1/3 (held at the last entry).
  std::vector<double> thirds(30, 0.0);
  thirds[0] = 0.064;
  thirds[1] = 0.064 + (0.225 - 0.064) * 2.0 / 3.0;
  thirds[2] = 0.225 + (0.537 - 0.225) / 3.0;
  thirds[3] = 0.537;  // position 2
  thirds[26] = 1.27 + (1.274 - 1.27) / 3.0;
  thirds[27] = 1.274;
  thirds[28] = 1.274;
  thirds[29] = 1.274;
  const Case cases[] = {{40, c3}, {41, c3}, {20, everySecond}, {60, thirds}, {2, {0.064}},
                        {1, {}},  {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numSlices);
    LowFlowData d;
    d.m_numSlices = c.numSlices;
    std::vector<double> factors(35, 9.0);
    d.ResampleAdjustmentCurve(factors, 3);
    ASSERT_EQ(factors.size(), c.expected.size());
    for (std::size_t j = 0; j < factors.size(); ++j) {
      if (c.numSlices == 60 && c.expected[j] == 0.0) continue;  // only the hand-worked positions
      EXPECT_NEAR(factors[j], c.expected[j], 1e-12) << j;
    }
  }
}

TEST(LowFlowComputation, HighestVelocityStrictlyGreaterWhereWidthAndDepthAreKnown) {
  struct Case {
    Profile profile;
    int station;
    double velocity, topWidth, depth;
  };
  const Case cases[] = {
      {{{1.0, 3.0, 3.0, 2.0}, {4.0, 5.0, 6.0, 7.0}, {0.1, 0.2, 0.3, 0.4}},
       1,
       3.0,
       5.0,
       0.2},                                                      // first of equals
      {{{1.0, 5.0}, {4.0}, {0.1, 0.2}}, 0, 1.0, 4.0, 0.1},        // station 1 has no top width
      {{{0.0, -1.0}, {4.0, 5.0}, {0.1, 0.2}}, 7, 0.0, 9.0, 9.5},  // none positive: kept
  };
  for (const Case& c : cases) {
    LowFlowData d;
    d.m_numSlices = 41;
    d.m_highVelocityStationQl = 7;
    d.m_topWidthForHighVelocityQl = 9.0;
    d.m_depthForHighVelocityQl = 9.5;
    d.m_lowVelocityProfile = c.profile.velocity;
    d.m_lowTopWidthProfile = c.profile.topWidth;
    d.m_lowDepthProfile = c.profile.depth;
    EXPECT_TRUE(d.FindHighestVelocities());
    EXPECT_EQ(d.m_highVelocityStationQl, c.station);
    EXPECT_DOUBLE_EQ(d.GetHighestAveVelocityQl(), c.velocity);
    EXPECT_DOUBLE_EQ(d.GetTopWidthForHighVelocityQl(), c.topWidth);
    EXPECT_DOUBLE_EQ(d.GetDepthForHighVelocityQl(), c.depth);
    EXPECT_DOUBLE_EQ(d.GetSliceWidthQl(), c.topWidth / 41.0);
    EXPECT_DOUBLE_EQ(d.GetHighestAveVelocityQh(), 0.0);
  }
}

TEST(LowFlowComputation, PassableWidthIsTheWidestBandTheCentreBandTwice) {
  // Velocity and depth that give each state against 2 ft/s and 0.5 ft.
  const double v[4] = {1.0, 2.0, 1.0, 3.0};
  const double d[4] = {1.0, 1.0, 0.5, 0.2};
  struct Case {
    std::vector<int> states;
    double sliceWidth, minWidth;  // ft
    double passable;              // ft
    bool met;
  };
  const Case cases[] = {
      {std::vector<int>(20, 0), 0.5, 0.0, 20.0, true},
      {{0, 0, 0, 1, 0, 0}, 1.0, 0.0, 4.0, true},
      {{0, 0, 0, 0, 0, 1}, 1.0, 0.0, 5.0, true},
      {{2, 0, 0, 3, 0}, 1.0, 0.0, 2.0, true},
      {{1, 2, 3}, 1.0, -1.0, 0.0, true},   // nothing passes, a negative minimum still holds
      {{0, 0, 1}, 0.25, 0.5, 0.5, false},  // the band must be wider than the minimum
      {{}, 0.25, -1.0, 0.0, false},        // no slices meet nothing
  };
  for (const Case& c : cases) {
    LowFlowData data;
    data.m_maxThresholdVelocity = 2.0;
    data.m_minThresholdDepth = 0.5;
    data.m_minThresholdWidth = c.minWidth;
    std::vector<double> velocities, depths;
    for (int s : c.states) {
      velocities.push_back(v[s]);
      depths.push_back(d[s]);
    }
    std::vector<int> states = {9};
    double passable = -1.0;
    EXPECT_EQ(data.EvaluateThreshold(velocities, depths, c.sliceWidth, states, passable), c.met);
    EXPECT_EQ(states, c.states);
    EXPECT_DOUBLE_EQ(passable, c.passable);
  }

  // Both flows met sets the both-flows flag; a later miss does not clear it.
  LowFlowData data;
  data.m_maxThresholdVelocity = 2.0;
  data.m_sliceVelocityQl = data.m_sliceVelocityQh = {1.0};
  data.m_sliceDepthQl = data.m_sliceDepthQh = {1.0};
  data.m_sliceWidthQl = data.m_sliceWidthQh = 0.1;
  EXPECT_TRUE(data.EvaluateThresholds());
  EXPECT_DOUBLE_EQ(data.m_passableWidthQh, 0.2);
  data.m_sliceVelocityQh = {3.0};
  EXPECT_TRUE(data.EvaluateThresholds());
  EXPECT_FALSE(data.GetThresholdMetQh());
}

TEST(LowFlowComputation, SliceDepthsOfABareCircleOnItsPolyline) {
  // Span 4 ft at 1.0 ft deep: the surface meets the 150-degree point, x = 2 - 2 cos 30.
  const double t = 2.0 * std::sqrt(3.0);
  const std::vector<double> worked = {0.0618, 0.1855, 0.3021, 0.3887, 0.4753, 0.5530, 0.6136,
                                      0.6743, 0.7339, 0.7743, 0.8147, 0.8551, 0.8886, 0.9118,
                                      0.9350, 0.9583, 0.9735, 0.9811, 0.9886, 0.9962};
  const Polyline p = Circle(4.0, 0.0);
  const double deep = 1.5;  // ft, below the 170-degree point
  const double deepWidth = 4.0 - 2.0 * LeftEdge(p, deep);
  for (int numSlices : {40, 41}) {
    SCOPED_TRACE(numSlices);
    Fixture f(1, 4.0, 4.0, 0.0);
    f.record.m_numSlices = numSlices;
    f.record.m_depthForHighVelocityQl = 1.0;
    f.record.m_topWidthForHighVelocityQl = t;
    f.record.m_depthForHighVelocityQh = deep;
    f.record.m_topWidthForHighVelocityQh = deepWidth;
    f.record.ComputeSliceDepths();
    EXPECT_EQ(f.record.m_outlineX.size(), 19u);
    EXPECT_EQ(f.record.m_crownIndex, 9);
    EXPECT_NEAR(f.record.m_invertElevation, 0.0, 1e-9);
    // The wall: crown to the 170-degree point, that point's bottom twice, down to 100 degrees.
    EXPECT_EQ(f.record.m_wallX.size(), 18u);
    EXPECT_EQ(f.record.m_wallX[9], f.record.m_wallX[10]);
    EXPECT_NEAR(f.record.m_wallElevationAscending.front(),
                2.0 - 2.0 * std::sin(100.0 * std::acos(-1.0) / 180.0), 1e-5);
    double left = 0.0;
    f.record.m_wallInterpolator.Interpolate(1.0, left, false);
    EXPECT_NEAR(left, 0.267950, 1e-5);
    // The drawing's degree differs from the exact one in the seventh digit.
    const std::vector<double> hand = SliceDepths(p, 0.0, 1.0, t, numSlices);
    const std::vector<double> handDeep = SliceDepths(p, 0.0, deep, deepWidth, numSlices);
    ASSERT_EQ(f.record.m_sliceDepthQl.size(), 20u);
    ASSERT_EQ(f.record.m_sliceDepthQh.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
      EXPECT_NEAR(f.record.m_sliceDepthQl[i], hand[i], 2e-5) << i;
      if (numSlices == 40) {
        EXPECT_NEAR(f.record.m_sliceDepthQl[i], worked[i], 1e-4) << i;
      }
      EXPECT_NEAR(f.record.m_sliceDepthQh[i], handDeep[i], 2e-5) << i;
    }
  }
}

TEST(LowFlowComputation, ABareBoxGivesTheFlowDepthInEverySlice) {
  Fixture f(2, 6.0, 4.0, 0.0);
  f.record.m_depthForHighVelocityQl = 1.0;
  f.record.m_topWidthForHighVelocityQl = 6.0;
  f.record.m_depthForHighVelocityQh = 2.5;
  f.record.m_topWidthForHighVelocityQh = 6.0;
  f.record.ComputeSliceDepths();
  EXPECT_EQ(f.record.m_outlineX.size(), 4u) << "the mid-height point of the left wall stays";
  double left = -1.0;
  f.record.m_wallInterpolator.Interpolate(1.0, left, false);
  EXPECT_DOUBLE_EQ(left, 0.0);
  ASSERT_EQ(f.record.m_sliceDepthQl.size(), 20u);
  for (double d : f.record.m_sliceDepthQl) EXPECT_DOUBLE_EQ(d, 1.0);
  for (double d : f.record.m_sliceDepthQh) EXPECT_DOUBLE_EQ(d, 2.5);
}

TEST(LowFlowComputation, ThePointSetIsClosedByItsEndPointsTurnedOver) {
  // An embedded barrel takes the outline the analysis left in its first column.
  Fixture f(1, 4.0, 4.0, 12.0);
  EQV7CulvertCalcs& c = f.crossing.m_culverts[0];
  const double x[3] = {0.0, 2.0, 4.0}, top[3] = {2.0, 4.0, 2.0}, bottom[3] = {1.5, 1.0, 1.5};
  c.m_workingPointCount = 3;
  for (int k = 0; k < 3; ++k) {
    c.m_shapeStations[k + 1][0] = x[k];
    c.m_shapeCrowns[k + 1][0] = top[k];
    c.m_shapeInverts[k + 1][0] = bottom[k];
    c.m_shapeStations[k + 1][1] = 99.0;  // another culvert's column
  }
  std::vector<double> ox, ot, ob;
  f.record.BuildBarrelOutline(ox, ot, ob);
  EXPECT_EQ(ox, (std::vector<double>{0.0, 0.0, 2.0, 4.0, 4.0}));
  EXPECT_EQ(ot, (std::vector<double>{1.5, 2.0, 4.0, 2.0, 1.5}));
  EXPECT_EQ(ob, (std::vector<double>{2.0, 1.5, 1.0, 1.5, 2.0}));

  // A barrel cut flat at 1.0 ft: its first point shares its position with the second and
  // is dropped; the surface 0.1 ft above the bed meets the chord at x 1.0.
  const double px[6] = {0.0, 0.5, 1.5, 2.5, 3.5, 4.0}, ptop[6] = {2.0, 3.0, 3.8, 3.8, 3.0, 2.0},
               pbottom[6] = {2.0, 1.2, 1.0, 1.0, 1.2, 2.0};
  c.m_workingPointCount = 6;
  for (int k = 0; k < 6; ++k) {
    c.m_shapeStations[k + 1][0] = px[k];
    c.m_shapeCrowns[k + 1][0] = ptop[k];
    c.m_shapeInverts[k + 1][0] = pbottom[k];
  }
  f.record.m_depthForHighVelocityQl = 0.1;
  f.record.m_topWidthForHighVelocityQl = 2.0;
  f.record.m_numSlices = 4;
  f.record.ComputeSliceDepths();
  EXPECT_EQ(f.record.m_outlineX.size(), 7u);
  EXPECT_DOUBLE_EQ(f.record.m_invertElevation, 1.0);
  EXPECT_EQ(f.record.m_crownIndex, 2) << "the first of the two highest points";
  const Polyline p{{0.0, 0.5, 1.5, 2.5, 3.5, 4.0}, {2.0, 1.2, 1.0, 1.0, 1.2, 2.0}};
  EXPECT_NEAR(LeftEdge(p, 1.1), 1.0, 1e-12);
  const std::vector<double> hand = SliceDepths(p, 1.0, 0.1, 2.0, 4);
  ASSERT_EQ(f.record.m_sliceDepthQl.size(), 2u);
  EXPECT_NEAR(f.record.m_sliceDepthQl[0], hand[0], 1e-12);
  EXPECT_NEAR(f.record.m_sliceDepthQl[1], hand[1], 1e-12);
  EXPECT_NEAR(hand[0], 0.05, 1e-12);
  EXPECT_NEAR(hand[1], 0.1, 1e-12);
}

TEST(LowFlowComputation, NoSlicesWithoutAHalfToComputeOrWithoutAnOutline) {
  struct Case {
    int shape;
    int numSlices;
  };
  // 0, -4 and 1 slices on a bare circle; a bare arch without a point set has no outline.
  const Case cases[] = {{1, 0}, {1, -4}, {1, 1}, {3, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape * 100 + c.numSlices);
    Fixture f(c.shape, 4.0, 4.0, 0.0);
    f.crossing.m_culverts[0].m_workingPointCount = 0;
    f.record.m_numSlices = c.numSlices;
    f.record.m_maxThresholdVelocity = 100.0;
    f.record.m_minThresholdWidth = -1.0;  // would hold for any band at all
    ScopedScript script(CircleScript());
    ASSERT_TRUE(f.record.Compute());
    EXPECT_EQ(f.record.m_numSlices, c.numSlices) << "stored as it was";
    for (const std::vector<double>* v : {&f.record.m_sliceVelocityQl, &f.record.m_sliceVelocityQh,
                                         &f.record.m_sliceDepthQl, &f.record.m_sliceDepthQh}) {
      EXPECT_TRUE(v->empty());
    }
    EXPECT_TRUE(f.record.m_sliceStatesQh.empty());
    EXPECT_FALSE(f.record.GetThresholdMetQl() || f.record.GetThresholdMetQh());
    for (double w : {f.record.GetSliceWidthQl(), f.record.GetSliceWidthQh(),
                     f.record.m_passableWidthQl, f.record.m_passableWidthQh}) {
      EXPECT_TRUE(std::isfinite(w));
      if (c.shape == 1) {
        EXPECT_DOUBLE_EQ(w, 0.0);
      }
    }
  }
}

// The stored crossing with the real culvert computation: critical flow in the barrel cut
// 2 ft above its invert, by hand on the 19-point outline, and the slices from there.
TEST(StoredLowFlowComputation, CriticalFlowInTheCutBarrelAndItsSlices) {
  qv7test::StoredAopCase c;
  ASSERT_TRUE(AnalyzeCrossing(c.crossing, false));
  c.crossing.m_output.m_lowFlowData = std::make_shared<LowFlowData>(c.lowFlow);
  LowFlowData& r = c.lowFlow;
  ASSERT_TRUE(r.Compute());

  const double cut = 2.0;  // ft, 24 in
  const Polyline p = Circle(6.0, cut);
  auto topWidth = [&](double y) { return 6.0 - 2.0 * LeftEdge(p, cut + y); };
  auto area = [&](double y) {
    double a = 0.0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) a += topWidth((i + 0.5) * y / n) * y / n;
    return a;
  };
  auto critical = [&](double q) {
    double lo = 1e-6, hi = 0.47;  // below the 170-degree point
    for (int i = 0; i < 100; ++i) {
      const double m = 0.5 * (lo + hi);
      (q * q * topWidth(m) > kG * std::pow(area(m), 3.0) ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
  };
  struct Flow {
    double q;  // cfs
    double velocity, depth, width, sliceWidth;
    int curve;
    const std::vector<double>& slices;
    const std::vector<double>& sliceDepths;
  };
  const Flow flows[2] = {
      {1.0, r.GetHighestAveVelocityQl(), r.GetDepthForHighVelocityQl(),
       r.GetTopWidthForHighVelocityQl(), r.GetSliceWidthQl(), r.GetSelectedCurveQl(),
       r.m_sliceVelocityQl, r.m_sliceDepthQl},
      {8.08, r.GetHighestAveVelocityQh(), r.GetDepthForHighVelocityQh(),
       r.GetTopWidthForHighVelocityQh(), r.GetSliceWidthQh(), r.GetSelectedCurveQh(),
       r.m_sliceVelocityQh, r.m_sliceDepthQh},
  };
  for (const Flow& f : flows) {
    SCOPED_TRACE(f.q);
    const double yc = critical(f.q);
    const double vc = f.q / area(yc);
    EXPECT_NEAR(f.depth, yc, 1e-3);
    EXPECT_NEAR(f.velocity, vc, 2e-3);
    EXPECT_NEAR(f.width, topWidth(yc), 1e-3);
    EXPECT_DOUBLE_EQ(f.sliceWidth, f.width / 40.0);
    EXPECT_EQ(f.curve, 3) << "embedded 2 ft of 6";
    ASSERT_EQ(f.slices.size(), 20u);
    ASSERT_EQ(f.sliceDepths.size(), 20u);
    const std::vector<double> hand = SliceDepths(p, cut, yc, topWidth(yc), 40);
    for (int i = 0; i < 20; ++i) {
      EXPECT_NEAR(f.slices[i], kCurves[3][i] * vc, 5e-3) << i;
      EXPECT_NEAR(f.sliceDepths[i], hand[i], 2e-3) << i;
    }
  }
  // At 1 cfs the surface stays above the flat bed; at 8.08 cfs the wall slice reaches the chord.
  EXPECT_NEAR(r.m_sliceDepthQl[0], r.GetDepthForHighVelocityQl(), 1e-9);
  EXPECT_LT(r.m_sliceDepthQh[0], r.m_sliceDepthQh[1] - 0.1);

  // First threshold set: every slice is shallower than 0.5 ft.
  EXPECT_FALSE(r.GetThresholdMetQl());
  EXPECT_FALSE(r.GetThresholdMetQh());
  // Second set: at 8.08 cfs the first three slices are slower than 2 ft/s and deeper than
  // 1/6 ft, 3 x 0.146 ft wide; at 1 cfs 0.099 ft is too shallow everywhere.
  crossingCases::SetAopStoredLowFlowThresholds(r, 2);
  r.EvaluateThresholds();
  EXPECT_FALSE(r.GetThresholdMetQl());
  EXPECT_TRUE(r.GetThresholdMetQh());
  EXPECT_NEAR(r.m_passableWidthQh, 3.0 * r.GetSliceWidthQh(), 1e-12);
  EXPECT_EQ(r.m_sliceStatesQh[3], AOP::kSliceTooFast);
  EXPECT_EQ(r.m_sliceStatesQl[0], AOP::kSliceTooShallow);

  // The results came through the crossing's own record, which the analysis filled.
  const LowFlowData& own = *c.crossing.m_output.m_lowFlowData;
  EXPECT_EQ(own.m_lowVelocityProfile, r.m_lowVelocityProfile);
  EXPECT_FALSE(own.m_bedRoughnessIteration);
  EXPECT_DOUBLE_EQ(c.crossing.m_culverts[0].m_embedmentDepth, 24.0);
  EXPECT_DOUBLE_EQ(c.crossing.m_culverts[0].m_rise, 6.0);
}

}  // namespace

}  // namespace low_flow_computation_test_file
