// Roadway weir: Q = C L H^1.5 per wetted segment, C = kf kt from the surface tables.
// Expected coefficients are read off the tables by hand at table points or by a
// straight line between two printed points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"

namespace roadway_weir_test_file {

namespace {

ECrossing ConstantRoadway(int surface, double coefficient = 0.0) {
  ECrossing crossing(false);
  RoadwayData& road = crossing.m_roadway;
  road.m_roadwayType = 1;
  road.m_crestElevation = 10.0;
  road.m_crestLength = 100.0;
  road.m_topWidth = 30.0;
  road.m_surface = surface;
  road.m_weirCoefficient = coefficient;
  road.m_numPoints = 0;
  road.EnsureProfilePoints();
  return crossing;
}

TEST(RoadwayProfile, ConstantRoadwayBecomesTwoPoints) {
  ECrossing crossing(false);
  RoadwayData& road = crossing.m_roadway;
  road.m_roadwayType = 1;
  road.m_stations[0] = 5.0;
  road.m_crestElevation = 12.0;
  road.m_crestLength = 80.0;
  road.EnsureProfilePoints();
  EXPECT_EQ(road.m_numPoints, 2);
  EXPECT_DOUBLE_EQ(road.m_stations[1], 85.0);
  EXPECT_DOUBLE_EQ(road.m_elevations[0], 12.0);
  EXPECT_DOUBLE_EQ(road.m_elevations[1], 12.0);

  // A point profile with points is left alone.
  RoadwayData points;
  points.m_roadwayType = 2;
  points.SetNumPoints(3);
  points.m_elevations = {3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  points.EnsureProfilePoints();
  EXPECT_EQ(points.m_numPoints, 3);
  EXPECT_DOUBLE_EQ(points.m_elevations[1], 1.0);
}

TEST(RoadwayProfile, LowestPointIsTheFirstOfEqualsAndTheCountIsCut) {
  struct Case {
    std::vector<double> elevations;
    int expectedIndex;
    double expectedLowest;
  };
  const Case cases[] = {
      {{1.0, 2.0, 3.0}, 0, 1.0},
      {{5.0, 2.0, 4.0, 2.0}, 1, 2.0},
      {{5.0, 5.0, 5.0}, 0, 5.0},
  };
  for (const Case& c : cases) {
    RoadwayData road;
    road.m_roadwayType = 2;
    road.SetNumPoints(static_cast<int>(c.elevations.size()));
    for (size_t i = 0; i < c.elevations.size(); ++i) road.m_elevations[i] = c.elevations[i];
    double lowest = 0.0;
    road.FindCrestExtremes(&lowest);
    EXPECT_EQ(road.m_lowestPointIndex, c.expectedIndex);
    EXPECT_DOUBLE_EQ(lowest, c.expectedLowest);
  }

  RoadwayData road;
  road.m_roadwayType = 2;
  road.m_stations.assign(6000, 0.0);
  road.m_elevations.assign(6000, 10.0);
  road.m_elevations[5500] = 1.0;  // beyond the points kept
  road.m_numPoints = 6000;
  double lowest = 0.0;
  road.FindCrestExtremes(&lowest);
  EXPECT_EQ(road.m_numPoints, 5000);
  EXPECT_EQ(road.m_lowestPointIndex, 0);
  EXPECT_DOUBLE_EQ(lowest, 10.0);

  // A constant roadway reports its crest, whatever the points hold.
  RoadwayData constant;
  constant.m_roadwayType = 1;
  constant.m_crestElevation = 7.5;
  constant.FindCrestExtremes(&lowest);
  EXPECT_DOUBLE_EQ(lowest, 7.5);
}

TEST(RoadwayWeir, ConstantPavedRoadway) {
  ECrossing crossing = ConstantRoadway(1);
  // H = 1: kf 3.031 (table point), kt 1.
  EXPECT_NEAR(crossing.ComputeRoadwayFlow(11.0, 5.0), 3.031 * 100.0 * 1.0, 1e-9);
  EXPECT_NEAR(crossing.ComputeRoadwayFlow(11.0, 5.0), 303.1, 1e-9);
  // H = 6, H/L = 0.2: kf 3.075 from the width-ratio table.
  EXPECT_NEAR(crossing.ComputeRoadwayWeirCoefficient(16.0, 5.0, 10.0), 3.075, 1e-9);
  EXPECT_NEAR(crossing.ComputeRoadwayFlow(16.0, 5.0), 3.075 * 100.0 * std::pow(6.0, 1.5), 1e-6);
  // Headwater at or below the crest: nothing.
  EXPECT_DOUBLE_EQ(crossing.ComputeRoadwayFlow(10.0, 5.0), 0.0);
  EXPECT_DOUBLE_EQ(crossing.ComputeRoadwayFlow(9.0, 5.0), 0.0);
}

TEST(RoadwayWeir, FreeFlowCoefficientTables) {
  struct Case {
    int surface;
    double head;
    double expectedKf;
  };
  const Case cases[] = {
      {1, 4.5, 3.05},  // H/L exactly 0.15: the width-ratio table
      {2, 4.5, 2.95},
      {1, 4.0, 3.04},                // last head-table point
      {1, 0.5, 3.02 + 0.25 * 0.01},  // between 0.45 and 0.65
      {2, 1.0, 2.8 + (0.1 / 0.55) * 0.1},
      {2, 6.6, 3.025},   // H/L 0.22
      {1, 12.0, 3.095},  // H/L 0.4: extrapolated past the table, capped
      {1, 4.4, 3.04},    // head table extrapolated past 4 ft, capped
  };
  for (const Case& c : cases) {
    ECrossing crossing = ConstantRoadway(c.surface);
    EXPECT_NEAR(crossing.ComputeRoadwayWeirCoefficient(10.0 + c.head, 0.0, 10.0), c.expectedKf,
                1e-9)
        << "surface " << c.surface << " head " << c.head;
  }
}

TEST(RoadwayWeir, SubmergenceFactor) {
  struct Case {
    int surface;
    double ratio;  // (TW - m) / H
    double expectedKt;
  };
  const Case cases[] = {
      {1, 0.5, 1.0},                    // below the first point: limited to 1
      {2, 0.5, 1.0},  {1, 0.915, 0.9},  // table points
      {2, 0.88, 0.9}, {3, 0.84, 0.965}, {1, 0.83, 1.0 - 0.5 * 0.015},
      {1, 1.2, 0.0},  // past full submergence: limited to 0
      {2, 1.5, 0.0},
  };
  for (const Case& c : cases) {
    ECrossing crossing = ConstantRoadway(c.surface, 2.6);
    const double head = 1.0;
    const double tailwater = 10.0 + c.ratio * (head + 0.000001);
    // Free-flow kf at H = 1 ft.
    const double kf = c.surface == 3 ? 2.6 : c.surface == 1 ? 3.031 : 2.8 + (0.1 / 0.55) * 0.1;
    EXPECT_NEAR(crossing.ComputeRoadwayWeirCoefficient(11.0, tailwater, 10.0), kf * c.expectedKt,
                1e-9)
        << "surface " << c.surface << " ratio " << c.ratio;
  }
  // A fully submerged roadway carries nothing.
  ECrossing crossing = ConstantRoadway(1);
  EXPECT_DOUBLE_EQ(crossing.ComputeRoadwayFlow(11.0, 11.5), 0.0);
}

TEST(RoadwayWeir, PartlyWetSegmentCountsItsWetLengthAlongTheSlope) {
  // From (0, 10) to (20, 12); headwater 11 wets stations 0 to 10 (rise 1 ft).
  const double wetLength = std::sqrt(10.0 * 10.0 + 1.0 * 1.0);
  const double head = 11.0 - 10.5;
  const double kf = 3.02 + 0.25 * 0.01;  // paved, H = 0.5
  const double expected = kf * wetLength * std::pow(head, 1.5);
  for (bool dryFirst : {false, true}) {
    ECrossing crossing(false);
    RoadwayData& road = crossing.m_roadway;
    road.m_roadwayType = 2;
    road.m_topWidth = 30.0;
    road.m_surface = 1;
    road.SetNumPoints(2);
    if (dryFirst) {
      road.m_stations[0] = 0.0;
      road.m_elevations[0] = 12.0;
      road.m_stations[1] = 20.0;
      road.m_elevations[1] = 10.0;
    } else {
      road.m_stations[0] = 0.0;
      road.m_elevations[0] = 10.0;
      road.m_stations[1] = 20.0;
      road.m_elevations[1] = 12.0;
    }
    EXPECT_NEAR(crossing.ComputeRoadwayFlow(11.0, 0.0), expected, 1e-9) << dryFirst;
  }
}

TEST(RoadwayWeir, ProfileSegmentsAddUp) {
  // A sag: (0, 12) (50, 10) (100, 10) (150, 12); headwater 11.
  ECrossing crossing(false);
  RoadwayData& road = crossing.m_roadway;
  road.m_roadwayType = 2;
  road.m_topWidth = 30.0;
  road.m_surface = 2;
  road.SetNumPoints(4);
  const double st[] = {0, 50, 100, 150};
  const double el[] = {12, 10, 10, 12};
  for (int i = 0; i < 4; ++i) {
    road.m_stations[static_cast<size_t>(i)] = st[i];
    road.m_elevations[static_cast<size_t>(i)] = el[i];
  }
  const double kfHalf = 2.6 + (0.5 - 0.2) / (0.52 - 0.2) * 0.1;  // gravel, 0.2 <= H < 0.52
  const double kfOne = 2.8 + (1.0 - 0.9) / (1.45 - 0.9) * 0.1;
  const double side = std::sqrt(25.0 * 25.0 + 1.0);
  const double expected =
      2.0 * kfHalf * side * std::pow(0.5, 1.5) + kfOne * 50.0 * std::pow(1.0, 1.5);
  EXPECT_NEAR(crossing.ComputeRoadwayFlow(11.0, 0.0), expected, 1e-9);
}

TEST(RoadwayWeir, TableInterpolationExtrapolatesFromTheEndSegments) {
  const double xs[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const double ys[9] = {0, 10, 20, 30, 40, 50, 60, 70, 100};
  EXPECT_DOUBLE_EQ(InterpolateWeirTable(-1.0, xs, ys), -10.0);
  EXPECT_DOUBLE_EQ(InterpolateWeirTable(2.5, xs, ys), 25.0);
  EXPECT_DOUBLE_EQ(InterpolateWeirTable(7.0, xs, ys), 70.0);
  EXPECT_DOUBLE_EQ(InterpolateWeirTable(9.0, xs, ys), 130.0);
}

}  // namespace

}  // namespace roadway_weir_test_file
