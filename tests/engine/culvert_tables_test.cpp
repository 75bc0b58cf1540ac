// Per-culvert depth and normal-flow tables, the normal-depth lookup and the
// table path, checked against hand Manning (k = 1.489, the table's constant).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "aop_data/aop_data.h"
#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/records/qv7_output.h"

namespace culvert_tables_test_file {

namespace {

struct Section {
  double area, radius, top;
};

Section CircleAt(double d, double y) {
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
  const double area = d * d / 8.0 * (theta - std::sin(theta));
  return {area, area / (d * theta / 2.0), d * std::sin(theta / 2.0)};
}

Section BoxAt(double span, double y) { return {span * y, span * y / (span + 2.0 * y), span}; }

// Depth at which Manning (k = 1.489) carries q, by bisection over [0, top].
template <class SectionAt>
double ManningDepth(SectionAt at, double n, double slope, double q, double top) {
  double lo = 1e-9, hi = top;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    const Section s = at(mid);
    const double flow = 1.489 / n * s.area * std::pow(s.radius, 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

class CulvertTablesTest : public testing::Test {
 protected:
  void TearDown() override { ResetRiseNumDivisions(); }

  // count flows in all, the overtopping row included.
  static void SetFlows(EQV7Output& out, int count, double step) {
    out.m_crossingFlow.SetMethod(crossingFlow::kUserDefined);
    out.m_crossingFlow.SetNumFlows(count - 1);
    for (int i = 0; i < count - 1; ++i) out.m_crossingFlow.SetFlowAtRow(i, (i + 1) * step);
    ASSERT_EQ(out.m_crossingFlow.GetNumFlows(), count);
  }

  void Prepare(EQV7CulvertCalcs& c, double slope, int column = 0) {
    out_.m_barrelSlope[column] = slope;
    c.SetUpForAllFlows(out_, channel_, column);
    c.PrepareTables(out_, 0.0);
  }

  static EQV7CulvertCalcs Culvert(int shape, double span, double rise, double n = 0.012) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = shape;
    c.m_span = span;
    c.m_rise = rise;
    c.m_manningsN = n;
    // Slopes and inverts are given by hand, not from site data.
    c.m_siteGeometryDone = true;
    return c;
  }

  EQV7Output out_;
  TailwaterChannelData channel_;
};

}  // namespace

// The rows follow the rise divisions (at least 40 under an AOP iteration), never the number of
// flows: a finer table for a longer flow list would move the culvert's rating with the list.
TEST_F(CulvertTablesTest, RowCountFollowsDivisionsAndAopNotFlows) {
  struct Row {
    int flows, divisions;
    bool aop;
    std::size_t rows;
  };
  for (const Row& r : {Row{12, 40, false, 40}, Row{40, 40, false, 40}, Row{50, 40, false, 40},
                       Row{3000, 40, false, 40}, Row{12, 60, false, 60}, Row{12, 10, true, 40},
                       Row{12, 10, false, 10}, Row{50, 10, true, 40}}) {
    SCOPED_TRACE(std::to_string(r.flows) + " flows, " + std::to_string(r.divisions));
    out_ = EQV7Output();
    SetFlows(out_, r.flows, 10.0);
    SetRiseNumDivisions(r.divisions);
    if (r.aop) {
      out_.m_reachData = std::make_shared<AOP::ReachData>();
      out_.m_reachData->SetBedRoughnessIteration(true);
    }
    EQV7CulvertCalcs c = Culvert(1, 4.0, 4.0);
    Prepare(c, 0.01);
    ASSERT_EQ(c.m_areaTable.size(), r.rows);
    ASSERT_EQ(c.m_manningsNTable.size(), r.rows);
    const double step = 4.0 / double(r.rows - 1);
    for (std::size_t k = 0; k < r.rows; ++k) {
      EXPECT_NEAR(c.m_depthTable[k][0], k * step, 1e-9) << k;
      EXPECT_NEAR(c.m_areaTable[k][0], k == 0 ? 0.0 : CircleAt(4.0, k * step).area, 1e-5) << k;
      EXPECT_DOUBLE_EQ(c.m_manningsNTable[k], 0.012) << k;
    }
    EXPECT_DOUBLE_EQ(c.m_normalFlowTable[r.rows - 1][0], c.m_normalFlowTable[r.rows - 2][0] + 0.01);
  }
}

TEST_F(CulvertTablesTest, NormalDepthMatchesManning) {
  struct Barrel {
    std::string name;
    int shape;
    double span, rise, slope;
    std::vector<double> flows;
  };
  const std::vector<Barrel> barrels = {
      {"circular", 1, 4.0, 4.0, 0.01, {2.0, 20.0, 60.0, 100.0, 140.0}},
      {"box", 2, 6.0, 4.0, 0.005, {10.0, 120.0, 200.0, 250.0}},
  };
  for (const Barrel& b : barrels) {
    EQV7CulvertCalcs c = Culvert(b.shape, b.span, b.rise);
    Prepare(c, b.slope, 1);
    for (double q : b.flows) {
      const double expected =
          b.shape == 1
              ? ManningDepth([](double y) { return CircleAt(4.0, y); }, 0.012, b.slope, q, 3.6)
              : ManningDepth([&b](double y) { return BoxAt(b.span, y); }, 0.012, b.slope, q,
                             b.rise);
      c.m_barrelFlow = q;
      const double yn = c.ComputeNormalDepth();
      EXPECT_NEAR(yn, expected, 0.005) << b.name << " Q=" << q;
      EXPECT_DOUBLE_EQ(c.m_normalDepth, yn);
      EXPECT_DOUBLE_EQ(c.m_depth, yn) << "section left at the normal depth";
    }
    c.m_barrelFlow = 10000.0;
    EXPECT_DOUBLE_EQ(c.ComputeNormalDepth(), b.rise) << b.name;
    c.m_barrelFlow = 0.0;
    EXPECT_DOUBLE_EQ(c.ComputeNormalDepth(), 0.0) << b.name;
  }
}

TEST_F(CulvertTablesTest, AdverseAndHorizontalBarrels) {
  EQV7CulvertCalcs adverse = Culvert(1, 4.0, 4.0);
  Prepare(adverse, -0.01);
  EXPECT_TRUE(std::isnan(adverse.m_normalFlowTable[5][0]));
  EXPECT_TRUE(std::isnan(adverse.m_normalFlowTable.back()[0]));
  adverse.m_barrelFlow = 20.0;
  EXPECT_DOUBLE_EQ(adverse.ComputeNormalDepth(), 4.0);

  EQV7CulvertCalcs flat = Culvert(1, 4.0, 4.0);
  Prepare(flat, 0.0);
  for (std::size_t k = 0; k + 1 < flat.m_normalFlowTable.size(); ++k)
    EXPECT_DOUBLE_EQ(flat.m_normalFlowTable[k][0], 0.0);
  EXPECT_DOUBLE_EQ(flat.m_normalFlowTable.back()[0], 0.01);
  flat.m_barrelFlow = 20.0;
  EXPECT_DOUBLE_EQ(flat.ComputeNormalDepth(), 4.0);
}

TEST_F(CulvertTablesTest, LookupWithoutARisingIntervalIsCappedAtTheRise) {
  // A row whose discharge is not a number leaves no rising interval before the
  // next row: d(i-1) + 1 would stand above the rise.
  EQV7CulvertCalcs c = Culvert(1, 1.5, 1.5);
  c.SizeDepthTables(4);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double depths[] = {0.0, 0.5, 1.0, 1.5};
  const double flows[] = {0.0, 10.0, nan, 20.0};
  for (int k = 0; k < 4; ++k) {
    c.m_depthTable[k][0] = depths[k];
    c.m_normalFlowTable[k][0] = flows[k];
  }
  c.m_barrelFlow = 15.0;
  EXPECT_DOUBLE_EQ(c.ComputeNormalDepth(), 1.5);
  // Below the first row the depth is Manning's in the section, scaled to that row: half its
  // discharge where the conveyance A R^(2/3) of the 1.5 ft circle is half that at 0.5 ft.
  const auto conveyance = [](double y) {
    const Section s = CircleAt(1.5, y);
    return s.area * std::pow(s.radius, 2.0 / 3.0);
  };
  double lo = 0.0, hi = 0.5;
  for (int i = 0; i < 100; ++i)
    (conveyance(0.5 * (lo + hi)) < 0.5 * conveyance(0.5) ? lo : hi) = 0.5 * (lo + hi);
  c.m_barrelFlow = 5.0;
  EXPECT_NEAR(c.ComputeNormalDepth(), 0.5 * (lo + hi), 1e-9);
}

// The lookup takes the first row whose discharge reaches the flow, also where later rows carry
// less (a circle's discharge falls near its crown), and reads the table as the last
// preparation filled it.
TEST_F(CulvertTablesTest, LookupTakesTheFirstRowReachingTheFlowInTheTableAsLastFilled) {
  EQV7CulvertCalcs c = Culvert(1, 2.5, 2.5);
  c.SizeDepthTables(6);
  const double flows[] = {0.0, 10.0, 30.0, 25.0, 29.0, 40.0};
  for (int k = 0; k < 6; ++k) {
    c.m_depthTable[k][0] = 0.5 * k;
    c.m_normalFlowTable[k][0] = flows[k];
  }
  struct Case {
    double q, depth;
  };
  // 28 cfs is first reached at row 2, though rows 3 and 4 lie below it; 35 cfs at row 5.
  for (const Case& k : {Case{28.0, 0.5 + 0.5 * 18.0 / 20.0}, Case{35.0, 2.0 + 0.5 * 6.0 / 11.0},
                        Case{29.5, 0.5 + 0.5 * 19.5 / 20.0}}) {
    c.m_barrelFlow = k.q;
    EXPECT_NEAR(c.ComputeNormalDepth(), k.depth, 1e-12) << k.q;
  }

  // Prepared again at four times the slope, the same rows carry twice the discharge.
  EQV7CulvertCalcs pipe = Culvert(1, 4.0, 4.0);
  Prepare(pipe, 0.01);
  pipe.m_barrelFlow = 60.0;
  const double mild = pipe.ComputeNormalDepth();
  Prepare(pipe, 0.04);
  pipe.m_barrelFlow = 60.0;
  const double steep = pipe.ComputeNormalDepth();
  const auto circle = [](double y) { return CircleAt(4.0, y); };
  EXPECT_NEAR(mild, ManningDepth(circle, 0.012, 0.01, 60.0, 3.6), 0.005);
  EXPECT_NEAR(steep, ManningDepth(circle, 0.012, 0.04, 60.0, 3.6), 0.005);
}

TEST_F(CulvertTablesTest, NotANumberDepthIsReported) {
  EQV7CulvertCalcs c = Culvert(1, 4.0, 4.0);
  Prepare(c, 0.01);
  c.m_depth = std::numeric_limits<double>::quiet_NaN();
  c.m_barrelFlow = 20.0;
  testing::internal::CaptureStdout();
  const double yn = c.ComputeNormalDepth();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Target depth is not a number"),
            std::string::npos);
  EXPECT_TRUE(std::isfinite(yn));
}

TEST_F(CulvertTablesTest, TablePath) {
  // Point outline: a 4 x 3 box given by its corners.
  EQV7CulvertCalcs box = Culvert(7, 4.0, 3.0);
  box.m_bottomManningsN = 0.03;
  box.m_culvertIndex = 3;
  const double pts[][3] = {{0, 3, 0}, {4, 3, 0}};
  for (int i = 0; i < 2; ++i) {
    box.m_shapeStations[i + 1][3] = pts[i][0];
    box.m_shapeCrowns[i + 1][3] = pts[i][1];
    box.m_shapeInverts[i + 1][3] = pts[i][2];
  }
  box.m_workingPointCount = 2;
  Prepare(box, 0.01, 3);
  const std::size_t rows = box.m_areaTable.size();
  const double step = 3.0 / double(rows - 1);

  // Manning's n per row: the bottom n at row 0, composite above.
  EXPECT_DOUBLE_EQ(box.m_manningsNTable[0], 0.03);
  for (std::size_t k = 1; k < rows; ++k) {
    const double s = box.m_bottomShareTable[k][3];
    EXPECT_NEAR(box.m_manningsNTable[k],
                std::pow(s * std::pow(0.03, 1.5) + (1 - s) * std::pow(0.012, 1.5), 2.0 / 3.0),
                1e-12);
  }

  box.m_depth = 0.0;
  box.ComputeTableGeometry();
  EXPECT_DOUBLE_EQ(box.m_area, 0.0);
  EXPECT_DOUBLE_EQ(box.m_topWidth, 4.0);
  EXPECT_DOUBLE_EQ(box.m_bottomShare, 1.0);

  // Between rows: linear in depth, so exact for this outline (A = 4y, P = 4 + 0).
  box.m_depth = 1.3;
  box.ComputeTableGeometry();
  EXPECT_NEAR(box.m_area, 4.0 * 1.3, 1e-9);
  EXPECT_EQ(box.m_tableRowIndex, int(1.3 / step));
  EXPECT_NEAR(box.m_bottomShare, 1.0, 1e-12);

  // Within min(step, 0.05) of the rise: the last row. The outlet depth is a result of the
  // run, reported beside the velocity of its own depth: a section lookup leaves it alone.
  for (double y : {3.0 - 0.049, 3.0, 3.4}) {
    box.m_outletDepth = -1.0;
    box.m_depth = y;
    box.ComputeTableGeometry();
    EXPECT_DOUBLE_EQ(box.m_area, box.m_areaTable[rows - 1][3]) << y;
    EXPECT_DOUBLE_EQ(box.m_outletDepth, -1.0) << y;
  }
  // Just below the band: between rows again.
  box.m_outletDepth = -1.0;
  box.m_depth = 3.0 - 0.051;
  box.ComputeTableGeometry();
  EXPECT_NEAR(box.m_area, 4.0 * (3.0 - 0.051), 1e-9);
  EXPECT_DOUBLE_EQ(box.m_outletDepth, -1.0);

  // Circular and arc barrels keep the bottom share they had.
  struct Shape {
    int code;
    double span, rise;
  };
  for (const Shape& s : {Shape{1, 4.0, 4.0}, Shape{3, 11.0, 8.0}, Shape{4, 13.083, 8.333}}) {
    EQV7CulvertCalcs c = Culvert(s.code, s.span, s.rise);
    c.m_bottomRadius = s.code == 3 ? 6.833 : 25.067;
    c.m_topRadius = s.code == 3 ? 6.833 : 6.808;
    c.m_cornerRadius = s.code == 3 ? 3.166 : 2.646;
    c.m_cornerCentreHeight = s.code == 3 ? 4.0 : 2.987;
    Prepare(c, 0.01);
    c.m_bottomShare = 0.42;
    c.m_depth = s.rise * 0.37;
    c.ComputeTableGeometry();
    EXPECT_DOUBLE_EQ(c.m_bottomShare, 0.42) << s.code;
    c.ComputeGeometryAtDepth(s.rise * 0.37);
    const double exact = c.m_area;
    c.m_depth = s.rise * 0.37;
    c.ComputeTableGeometry();
    EXPECT_NEAR(c.m_area / exact, 1.0, 0.005) << s.code;
  }
}

TEST_F(CulvertTablesTest, TablePreparationRefreshesArcConstants) {
  EQV7CulvertCalcs c = Culvert(3, 11.0, 8.0);
  c.m_bottomRadius = c.m_topRadius = 6.833;
  c.m_cornerRadius = 3.166;
  c.m_cornerCentreHeight = 4.0;
  c.ComputeGeometryAtDepth(4.0);
  const double elliptical = c.m_arcFullArea;
  // A change of size is seen only after the tables are prepared again.
  c.m_span = 12.0;
  c.ComputeGeometryAtDepth(4.0);
  EXPECT_DOUBLE_EQ(c.m_arcFullArea, elliptical);
  Prepare(c, 0.01);
  EQV7CulvertCalcs fresh = c;
  fresh.m_arcFullArea = 0.0;
  fresh.ComputeGeometryAtDepth(4.0);
  EXPECT_NE(c.m_arcFullArea, elliptical);
  EXPECT_DOUBLE_EQ(c.m_arcFullArea, fresh.m_arcFullArea);
}

TEST_F(CulvertTablesTest, TailwaterOfEveryFlow) {
  channel_.m_channelType = kTailwaterRectangular;
  channel_.m_bottomWidth = 10.0;
  channel_.m_manningsN = 0.03;
  channel_.m_channelSlope = 0.001;
  channel_.m_invertElevation = 100.0;
  SetFlows(out_, 6, 50.0);
  EQV7CulvertCalcs c = Culvert(1, 4.0, 4.0);
  Prepare(c, 0.01);
  for (int f = 0; f < 5; ++f) {
    const double q = (f + 1) * 50.0;
    const double y = out_.m_TWDEPTH[f];
    const double a = 10.0 * y;
    const double manning =
        1.486 / 0.03 * a * std::pow(a / (10.0 + 2.0 * y), 2.0 / 3.0) * std::sqrt(0.001);
    EXPECT_NEAR(manning / q, 1.0, 1e-4) << f;
    EXPECT_DOUBLE_EQ(out_.m_TWELEV[f], 100.0 + y);
  }
  // The column flows of the culvert are the crossing's flows.
  EXPECT_DOUBLE_EQ(out_.m_columnFlows[2][0], 150.0);
  // Outlet crown above the channel invert.
  out_.m_outletInvertElev[0] = 101.5;
  EXPECT_DOUBLE_EQ(c.SetUpForAllFlows(out_, channel_, 0), 4.0 + 101.5 - 100.0);
  EXPECT_DOUBLE_EQ(c.m_outletCrownDepth, 5.5);
  EXPECT_EQ(c.m_channel, &channel_);
}

}  // namespace culvert_tables_test_file
