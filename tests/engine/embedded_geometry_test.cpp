// Outlines of embedded culverts cut at the bed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "shape_db_test_tree.h"

namespace embedded_geometry_test_file {

namespace {

const double kPi = 3.14159265358979;

class EmbeddedGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    g_shapeDatabase = shapetest::BuildTree();
  }
  void TearDown() override { ResetShapeDatabase(); }

  static EQV7CulvertCalcs Circular(double d, double embedmentIn) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = 1;
    c.m_span = c.m_rise = d;
    c.m_embedmentDepth = embedmentIn;
    return c;
  }
  static EQV7CulvertCalcs Box(double span, double rise, double embedmentIn) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = 2;
    c.m_span = span;
    c.m_rise = rise;
    c.m_embedmentDepth = embedmentIn;
    return c;
  }
};

TEST_F(EmbeddedGeometryTest, CircularShallowEmbedmentKeepsEveryPoint) {
  ECrossing crossing(false);
  crossing.m_culverts.push_back(Circular(4.0, 12.0));
  std::vector<DoubleTriple> points;
  EXPECT_TRUE(crossing.ComputeEmbeddedCulvertGeometry(points, false));
  const EQV7CulvertCalcs& c = crossing.m_culverts[0];
  ASSERT_EQ(points.size(), 19u);
  EXPECT_EQ(c.m_workingPointCount, 19);
  EXPECT_EQ(c.m_plotPointCount, 19);
  EXPECT_NEAR(c.m_rise, 3.0, 1e-5);
  EXPECT_NEAR(c.m_span, 4.0, 1e-5);
  EXPECT_NEAR(c.m_originalRise, 4.0, 1e-5);
  EXPECT_NEAR(c.m_originalSpan, 4.0, 1e-5);
  for (int i = 0; i < 19; ++i) {
    const double theta = (180.0 - 10.0 * i) * kPi / 180.0;
    const double x = 2.0 * (1.0 + std::cos(theta));
    const double top = 2.0 * (1.0 + std::sin(theta));
    const double bottom = std::max(2.0 * (1.0 - std::sin(theta)), 1.0);
    EXPECT_NEAR(c.m_shapeStations[i + 1][0], x, 1e-5) << i;
    EXPECT_NEAR(c.m_shapeCrowns[i + 1][0], top, 1e-5) << i;
    EXPECT_NEAR(c.m_shapeInverts[i + 1][0], bottom, 1e-5) << i;
    EXPECT_NEAR(points[i].bottom, bottom, 1e-5) << i;
  }
}

TEST_F(EmbeddedGeometryTest, CircularDeepEmbedmentKeepsTheDiameterAsSpan) {
  ECrossing crossing(false);
  crossing.m_culverts.push_back(Circular(4.0, 36.0));
  std::vector<DoubleTriple> points;
  EXPECT_TRUE(crossing.ComputeEmbeddedCulvertGeometry(points, false));
  const EQV7CulvertCalcs& c = crossing.m_culverts[0];
  // Bed at 3 ft: theta from 30 to 150 degrees (13 points) have their top above 2.999.
  EXPECT_EQ(c.m_workingPointCount, 13);
  EXPECT_NEAR(c.m_rise, 1.0, 1e-5);
  EXPECT_NEAR(c.m_span, 4.0 * std::cos(30.0 * kPi / 180.0), 1e-5);
  EXPECT_NEAR(c.m_originalRise, 4.0, 1e-5);
  EXPECT_NEAR(c.m_originalSpan, 4.0, 1e-9);
  EXPECT_NEAR(c.m_shapeStations[1][0], 2.0 - 2.0 * std::cos(30.0 * kPi / 180.0), 1e-5);
  for (int k = 1; k <= 13; ++k) EXPECT_NEAR(c.m_shapeInverts[k][0], 3.0, 1e-9) << k;
}

TEST_F(EmbeddedGeometryTest, BoxIsCutToFourPoints) {
  ECrossing crossing(false);
  crossing.m_culverts.push_back(Box(6.0, 4.0, 6.0));
  std::vector<DoubleTriple> points;
  EXPECT_TRUE(crossing.ComputeEmbeddedCulvertGeometry(points, false));
  const EQV7CulvertCalcs& c = crossing.m_culverts[0];
  const double expected[4][3] = {{0, 0.5, 0.5}, {0, 4, 0.5}, {6, 4, 0.5}, {6, 0.5, 0.5}};
  ASSERT_EQ(points.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(points[k].x, expected[k][0]);
    EXPECT_DOUBLE_EQ(points[k].top, expected[k][1]);
    EXPECT_DOUBLE_EQ(points[k].bottom, expected[k][2]);
    EXPECT_DOUBLE_EQ(c.m_shapeStations[k + 1][0], expected[k][0]);
    EXPECT_DOUBLE_EQ(c.m_shapeCrowns[k + 1][0], expected[k][1]);
    EXPECT_DOUBLE_EQ(c.m_shapeInverts[k + 1][0], expected[k][2]);
  }
  EXPECT_DOUBLE_EQ(c.m_rise, 3.5);
  EXPECT_DOUBLE_EQ(c.m_span, 6.0);
  EXPECT_DOUBLE_EQ(c.m_originalRise, 4.0);
  EXPECT_EQ(c.m_workingPointCount, 4);
}

TEST_F(EmbeddedGeometryTest, WalkGoesOnAfterACulvertWithoutOutlineAndAfterAnEmptyCut) {
  // Culvert 1: a material the shape does not hold (no outline): it keeps its values, and
  // culvert 2 is still cut (a walk that stopped there left it at its full rise, so that its
  // results depended on its place in the list). The points are the last outline built.
  ECrossing stop(false);
  EQV7CulvertCalcs none = Circular(4.0, 12.0);
  none.m_material = 7;
  stop.m_culverts = {none, Box(6.0, 4.0, 6.0)};
  std::vector<DoubleTriple> points = {DoubleTriple(9, 9, 9)};
  EXPECT_FALSE(stop.ComputeEmbeddedCulvertGeometry(points, false));
  EXPECT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(stop.m_culverts[0].m_rise, 4.0);
  EXPECT_DOUBLE_EQ(stop.m_culverts[1].m_rise, 3.5);

  // Culvert 1: a user outline lying wholly below its bed; culvert 2 is still cut.
  ECrossing goOn(false);
  EQV7CulvertCalcs flat;
  flat.m_shapeCode = 5;
  flat.m_embedmentDepth = 24.0;
  flat.m_rise = 1.0;
  flat.m_numShapeCoords = 3;
  flat.AddEmbedCoordinate(0, 0.5, 0);
  flat.AddEmbedCoordinate(1, 1.0, 0);
  flat.AddEmbedCoordinate(2, 0.5, 0);
  goOn.m_culverts = {flat, Box(6.0, 4.0, 6.0)};
  EXPECT_FALSE(goOn.ComputeEmbeddedCulvertGeometry(points, false));
  EXPECT_DOUBLE_EQ(goOn.m_culverts[0].m_rise, 1.0);
  EXPECT_DOUBLE_EQ(goOn.m_culverts[1].m_rise, 3.5);
}

TEST_F(EmbeddedGeometryTest, UserOutlinesFromEitherSourceAndNeverPastTheTables) {
  // m_numShapeCoords larger than the list: the list is read to its end.
  ECrossing crossing(false);
  EQV7CulvertCalcs user;
  user.m_shapeCode = 5;
  user.m_embedmentDepth = 6.0;
  user.m_numShapeCoords = 30;
  for (int k = 0; k < 25; ++k) user.AddEmbedCoordinate(0.2 * k, 3.0, k == 0 || k == 24 ? 3.0 : 0.0);
  crossing.m_culverts.push_back(user);
  std::vector<DoubleTriple> points;
  EXPECT_TRUE(crossing.ComputeEmbeddedCulvertGeometry(points, false));
  const EQV7CulvertCalcs& c = crossing.m_culverts[0];
  EXPECT_EQ(points.size(), 25u);
  EXPECT_EQ(c.m_shapeStations.size(), static_cast<size_t>(kOutlineRows));
  EXPECT_EQ(c.m_workingPointCount, 20);
  EXPECT_DOUBLE_EQ(c.m_shapeStations[20][0], 0.2 * 19);
  EXPECT_DOUBLE_EQ(c.m_span, 0.2 * 24);
  EXPECT_DOUBLE_EQ(c.m_rise, 2.5);

  // Without a point count the coordinate tables are the outline; outline-only
  // appends them to the embedded list and leaves crowns and inverts alone.
  ECrossing tables(false);
  EQV7CulvertCalcs t;
  t.m_shapeCode = 5;
  t.m_embedmentDepth = 12.0;
  t.m_numShapeCoords = 0;
  t.m_workingPointCount = 3;
  const double pts[3][3] = {{0, 2, 2}, {1, 3, 0}, {2, 2, 2}};
  for (int k = 0; k < 3; ++k) {
    t.m_shapeStations[k + 1][0] = pts[k][0];
    t.m_shapeCrowns[k + 1][0] = pts[k][1];
    t.m_shapeInverts[k + 1][0] = pts[k][2];
  }
  tables.m_culverts.push_back(t);
  EXPECT_TRUE(tables.ComputeEmbeddedCulvertGeometry(points, true));
  const EQV7CulvertCalcs& u = tables.m_culverts[0];
  EXPECT_EQ(u.GetNumEmbedCoordinates(), 3);
  EXPECT_DOUBLE_EQ(u.m_shapeInverts[2][0], 0.0) << "outline only";
  EXPECT_DOUBLE_EQ(points[1].bottom, 1.0);
  EXPECT_DOUBLE_EQ(u.m_rise, 2.0);
}

TEST_F(EmbeddedGeometryTest, LowFlowChannelOnlyForTheOutlineWithReachData) {
  // Box 6 x 4 embedded 12 in, points at every foot across the bed.
  auto makeCrossing = [](bool withReach) {
    ECrossing crossing(false);
    EQV7CulvertCalcs user;
    user.m_shapeCode = 5;
    user.m_embedmentDepth = 12.0;
    user.m_numShapeCoords = 7;
    for (int k = 0; k <= 6; ++k) user.AddEmbedCoordinate(k, 4.0, 0.0);
    crossing.m_culverts.push_back(user);
    if (withReach) {
      crossing.m_output.m_reachData = std::make_shared<AOP::ReachData>();
      crossing.m_output.m_reachData->m_lowFlowChannel = true;
      crossing.m_output.m_reachData->m_lowFlowChannelDepth = 0.4;
      crossing.m_output.m_reachData->m_lowFlowChannelSideSlope = 5.0;
    }
    return crossing;
  };
  std::vector<DoubleTriple> points;
  ECrossing reach = makeCrossing(true);
  EXPECT_TRUE(reach.ComputeEmbeddedCulvertGeometry(points, true));
  // Half top width 2 ft about x = 3: the bed drops d / 5 below 1 ft, d from the edge.
  const double expected[7] = {1.0, 1.0, 0.8, 0.6, 0.8, 1.0, 1.0};
  for (int k = 0; k <= 6; ++k) EXPECT_NEAR(points[k].bottom, expected[k], 1e-12) << k;

  // Computed for the barrel (not outline-only), or without reach data: a flat bed.
  for (bool outlineOnly : {false, true}) {
    ECrossing c = makeCrossing(!outlineOnly);
    EXPECT_TRUE(c.ComputeEmbeddedCulvertGeometry(points, outlineOnly));
    for (int k = 0; k <= 6; ++k) EXPECT_DOUBLE_EQ(points[k].bottom, 1.0) << k;
  }
}

TEST_F(EmbeddedGeometryTest, TabulatedOutlineAndCulvertsThatAreNotEmbedded) {
  ECrossing crossing(false);
  EQV7CulvertCalcs plain = Box(3.0, 2.0, 0.0);
  EQV7CulvertCalcs arch;
  arch.m_shapeCode = 4;
  arch.m_embedmentDepth = 6.0;
  arch.m_sizeIndex = 0;
  crossing.m_culverts = {plain, arch};
  std::vector<DoubleTriple> points;
  EXPECT_TRUE(crossing.ComputeEmbeddedCulvertGeometry(points, false));
  EXPECT_DOUBLE_EQ(crossing.m_culverts[0].m_rise, 2.0);
  const EQV7CulvertCalcs& a = crossing.m_culverts[1];
  // Bed at 0.5 ft; the lowest arch top is 1 ft at the walls, so every point stays.
  int kept = 0;
  for (const DoubleTriple& p : shapetest::ArchOutline(1.0)) kept += p.top > 0.499 ? 1 : 0;
  EXPECT_EQ(a.m_workingPointCount, kept);
  EXPECT_NEAR(a.m_rise, 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(a.m_shapeStations[1][1], 0.0);
  EXPECT_NEAR(a.m_shapeInverts[1][1], 0.5, 1e-12);
}

}  // namespace

}  // namespace embedded_geometry_test_file
