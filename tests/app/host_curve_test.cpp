// The flow-headwater curves of the host link's cache: which points they take, their
// saturation, and the flow they read off a headwater.
#include <gtest/gtest.h>

#include <vector>

#include "app/flow_headwater_curve.h"

namespace host_curve_test_file {

namespace {

// One step of a running sequence: a point is offered and the whole curve is compared afterwards.
// flows and headwaters are parallel, so entry i of each makes one point.
struct AddCase {
  double q, h;                // the point offered (cfs, ft)
  std::vector<double> flows;  // the curve afterwards
  std::vector<double> headwaters;
  // Stays true once set: 30 cfs at 100.7 ft sets it, since the curve already holds 10 cfs at the
  // higher 101 ft. That point is not stored, and later points do not clear the mark.
  bool saturated;
  const char* why;
};

TEST(FlowHeadwaterCurve, AddPointKeepsHeadwatersAscendingAndRejectsNearPoints) {
  const AddCase cases[] = {
      {0.0, 100.0, {0}, {100}, false, "first point"},
      {10.0, 101.0, {0, 10}, {100, 101}, false, "appended above"},
      {10.0005, 102.0, {0, 10}, {100, 101}, false, "flow within 0.001 of the last"},
      {20.0, 101.0005, {0, 10}, {100, 101}, false, "headwater within 0.001 of the last"},
      {5.0, 100.5, {0, 5, 10}, {100, 100.5, 101}, false, "inserted in headwater order"},
      {4.0,
       100.9995,
       {0, 5, 10},
       {100, 100.5, 101},
       false,
       "headwater within 0.001 of the point above"},
      {4.9995, 100.3, {0, 5, 10}, {100, 100.5, 101}, false, "flow within 0.001 of the point above"},
      {30.0, 100.7, {0, 5, 10}, {100, 100.5, 101}, true, "more flow, lower headwater: saturated"},
      {30.0, 103.0, {0, 5, 10, 30}, {100, 100.5, 101, 103}, true, "a higher point still joins"},
      {7.0,
       100.5005,
       {0, 5, 7, 10, 30},
       {100, 100.5, 100.5005, 101, 103},
       true,
       "only the point above is compared"},
  };
  // One curve is carried through all the rows, so each expectation includes the points accepted
  // before it; reordering or removing a row changes those that follow.
  FlowHeadwaterCurve curve;
  for (const AddCase& c : cases) {
    curve.AddPoint(c.q, c.h);
    EXPECT_EQ(curve.flows, c.flows) << c.why;
    EXPECT_EQ(curve.headwaters, c.headwaters) << c.why;
    EXPECT_EQ(curve.saturated, c.saturated) << c.why;
  }
  // 30 cfs was offered twice, at 100.7 ft and at 103 ft; the headwater kept with it is that of the
  // point that joined.
  EXPECT_EQ(curve.maxFlow, 30.0);
  EXPECT_EQ(curve.headwaterAtMaxFlow, 103.0);

  // Both coordinates must match: (7, 100.5005) is 0.0004 away in each and goes, while (5, 100.5)
  // is as near in headwater but 2 cfs off and stays.
  curve.RemovePoint(7.0004, 100.5001);
  EXPECT_EQ(curve.flows, (std::vector<double>{0, 5, 10, 30}));
  curve.RemovePoint(10.0, 102.0);  // no point within 0.001 of both
  EXPECT_EQ(curve.flows, (std::vector<double>{0, 5, 10, 30}));
}

TEST(FlowHeadwaterCurve, InterpolatesAndExtrapolatesAlongItsEndSegments) {
  FlowHeadwaterCurve curve;
  for (const auto& p : {std::pair<double, double>{0, 100}, {10, 101}, {30, 103}})
    curve.AddPoint(p.first, p.second);
  const struct {
    double h, q;
  } cases[] = {
      {100.0, 0.0}, {100.5, 5.0}, {102.0, 20.0}, {104.0, 40.0},  // beyond the top: 10 cfs per ft
      {99.5, -5.0},                                              // below the bottom: 10 cfs per ft
  };
  // 102 ft lies halfway between 101 and 103 ft, so the flow is 10 + 0.5 * 20 = 20 cfs. Below the
  // bottom point the line runs on into negative flow instead of stopping at zero.
  for (const auto& c : cases) EXPECT_NEAR(curve.InterpolateFlow(c.h), c.q, 1e-9) << c.h;

  // A single point has no slope, so its flow is the answer at every headwater asked; an empty
  // curve answers -999.99.
  FlowHeadwaterCurve one;
  one.AddPoint(7.0, 100.0);
  EXPECT_EQ(one.InterpolateFlow(95.0), 7.0);
  EXPECT_EQ(one.InterpolateFlow(120.0), 7.0);
  EXPECT_EQ(FlowHeadwaterCurve().InterpolateFlow(100.0), -999.99);
}

TEST(FlowHeadwaterCurve, MaxHeadwaterPointIsTheLastOfEqualOnes) {
  FlowHeadwaterCurve curve;
  // Filled directly because AddPoint would refuse the second 101 ft as too near the last
  // headwater.
  curve.flows = {1, 2, 3};
  curve.headwaters = {100, 101, 101};
  EXPECT_EQ(curve.GetMaxHeadwaterPoint(), (std::pair<double, double>{3, 101}));
  // With no points the headwater is the lowest finite double, below any real one.
  EXPECT_EQ(FlowHeadwaterCurve().GetMaxHeadwaterPoint(),
            (std::pair<double, double>{0, -1.7976931348623157e308}));
}

TEST(CurveTableSet, TailwatersKeyTheirCurvesToTheHundredth) {
  CurveTableSet set;
  // The tailwater selects a curve only while this is false, and AddPoint files its point under the
  // tailwater set at that moment.
  set.noTailwater = false;
  set.tailwater = 101.204;
  set.AddPoint(1, 101.5);
  set.tailwater = 101.195;
  EXPECT_EQ(set.CurveFor().Size(), 1u) << "101.195 and 101.204 share the curve of 101.20";
  set.tailwater = 101.206;
  EXPECT_TRUE(set.CurveFor().Empty());
  set.noTailwater = true;
  EXPECT_TRUE(set.CurveFor().Empty()) << "the crossing's own channel has a curve of its own";
  EXPECT_EQ(set.curvesByTailwater.size(), 2u);
}

}  // namespace

}  // namespace host_curve_test_file
