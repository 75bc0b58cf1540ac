// The plot builders on a crossing the real engine computes: one circular culvert,
// a rectangular tailwater channel and a constant roadway. Values are checked against
// hand hydraulics where the plot shows one (critical depth, Manning tailwater).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plots.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace crossing_plots_engine_test_file {

using namespace PlotProp;

namespace {

const double kG = 32.174;  // ft/s^2

// Critical depth of a circular barrel by bisection on Q^2 T = g A^3.
double CircleCriticalDepth(double q, double d) {
  auto f = [&](double y) {
    double theta = 2 * std::acos(1 - 2 * y / d);
    double area = d * d / 8 * (theta - std::sin(theta));
    double top = d * std::sin(theta / 2);
    return q * q * top - kG * area * area * area;
  };
  double lo = 1e-6 * d, hi = d * 0.999;
  for (int i = 0; i < 200; ++i) {
    double mid = (lo + hi) / 2;
    (f(mid) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Normal depth of a rectangular channel by Manning (U.S. units).
double RectangularNormalDepth(double q, double b, double n, double s) {
  auto flow = [&](double y) {
    double a = b * y, r = a / (b + 2 * y);
    return 1.486 / n * a * std::pow(r, 2.0 / 3.0) * std::sqrt(s);
  };
  double lo = 1e-6, hi = 50;
  for (int i = 0; i < 200; ++i) {
    double mid = (lo + hi) / 2;
    (flow(mid) < q ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

class CrossingPlotsEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetProjectStore();
    SetCrossingAnalysis(nullptr);
    qv7test::EnsureShapeDatabase();
    ASSERT_FALSE(g_shapeDatabase.empty());

    x = qv7test::StandardPlotCrossing();
  }
  void TearDown() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetCharts();
    ResetProjectStore();
  }
  ECrossing x{false};
};

TEST_F(CrossingPlotsEngineTest, TheCrossingPassesTheInputCheck) {
  std::vector<std::string> titles, messages;
  EXPECT_FALSE(ValidateCrossingData(x, titles, messages, true, false));
  for (size_t i = 0; i < messages.size(); ++i) ADD_FAILURE() << titles[i] << ": " << messages[i];
}

TEST_F(CrossingPlotsEngineTest, ProfilePlotShowsTheComputedCrossing) {
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  ECrossingPlots b(&x, 0, nullptr, nullptr);
  b.m_useFlowIndex = true;
  b.m_flowIndex = 1;
  b.BuildProfilePlot(names, xs, ys);
  std::unique_ptr<EPlot> plot(b.m_plot);
  ASSERT_TRUE(plot) << "the crossing was refused or not computed";
  ASSERT_TRUE(x.m_computed);
  ASSERT_EQ(names.size(), 9u);
  const double q = x.m_output.m_QP[1][0];
  EXPECT_NEAR(q, 30.0, 0.01);  // the road is not overtopped at this flow
  // Critical line at the inlet: the hand critical depth above the inlet invert.
  ASSERT_EQ(xs[2].size(), 4u);
  EXPECT_NEAR(ys[2][0] - 100.0, CircleCriticalDepth(q, 3.0), 0.02);
  // Then the channel's critical depth, (q^2 / g b^2)^(1/3), a quarter length downstream.
  EXPECT_DOUBLE_EQ(xs[2][2], 125.0);
  EXPECT_NEAR(ys[2][2] - 98.5, std::cbrt(30.0 * 30.0 / (kG * 100.0)), 0.01);
  // Tailwater: normal depth in the channel above its invert.
  ASSERT_EQ(ys[5].size(), 2u);
  EXPECT_NEAR(ys[5][0] - 98.5, RectangularNormalDepth(30.0, 10.0, 0.035, 0.002), 0.01);
  // A computed water surface inside the barrel, from inlet to outlet.
  ASSERT_FALSE(xs[4].empty());
  for (double y : ys[4]) {
    EXPECT_GE(y, 99.0 - 1e-6);
    EXPECT_LE(y, 103.0 + 1e-6);
  }
  EXPECT_GE(ys[6][0], 100.0);  // headwater above the inlet invert
}

// A plot of a chosen row names that row: only the design flow's (without one in a user list,
// the last listed) is the design discharge.
TEST_F(CrossingPlotsEngineTest, ARowsProfileIsTitledByItsOwnFlow) {
  const std::string prefix = "Crossing - " + x.m_name + ", ";
  const std::pair<int, std::string> rows[] = {
      {0, "Discharge - 10.0 cfs"}, {1, "Discharge - 30.0 cfs"}, {2, "Design Discharge - 50.0 cfs"}};
  for (const auto& [row, title] : rows) {
    std::vector<std::string> names;
    std::vector<std::vector<double>> xs, ys;
    ECrossingPlots b(&x, 0, nullptr, nullptr);
    b.m_useFlowIndex = true;
    b.m_flowIndex = row;
    b.BuildProfilePlot(names, xs, ys);
    std::unique_ptr<EPlot> plot(b.m_plot);
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->GetTitle(), prefix + title);
  }
}

TEST_F(CrossingPlotsEngineTest, TailwaterRatingCurveIsTheChannelsManningCurve) {
  ECrossingPlots b(&x, 0, nullptr, nullptr);
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  b.BuildProfilePlot(names, xs, ys);  // analyses the crossing
  std::unique_ptr<EPlot> first(b.m_plot);
  ECrossingPlots rating(&x, nullptr, nullptr);
  rating.PlotTailwaterRatingCurve();
  std::unique_ptr<EPlot> plot(rating.m_plot);
  ChartModel* c = plot->Chart();
  ASSERT_EQ(c->GetInt(kPointCount), 3);
  const double flows[] = {10, 30, 50};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(c->XValue(0, i), flows[i]);
    EXPECT_NEAR(c->YValue(0, i) - 98.5, RectangularNormalDepth(flows[i], 10.0, 0.035, 0.002), 0.01);
  }
  ECrossingPlots perf(&x, 0, nullptr, nullptr);
  perf.PlotPerformanceCurve();
  std::unique_ptr<EPlot> pp(perf.m_plot);
  ChartModel* pc = pp->Chart();
  // Inlet-control headwater rises with the flow and stands above the inlet invert.
  for (int i = 1; i < 3; ++i) EXPECT_GT(pc->YValue(0, i), pc->YValue(0, i - 1));
  EXPECT_GT(pc->YValue(0, 0), 100.0);
}

TEST_F(CrossingPlotsEngineTest, FrontViewOfTheComputedCrossing) {
  ECrossingPlots b(&x, 0, nullptr, nullptr);
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  b.BuildProfilePlot(names, xs, ys);
  std::unique_ptr<EPlot> first(b.m_plot);
  EPlot plot(kChartKind, "", nullptr, true, false);
  x.m_output.m_crossingFlow.m_designFlow = 30;
  PlotCrossingFrontView(x, &plot, "Crossing Front View", "", -1);
  ChartModel* c = plot.Chart();
  ASSERT_EQ(c->GetInt(kSubsetCount), 3);
  // The circle spans the barrel's diameter above the inlet invert, centred on its station.
  double lo = 1e9, hi = -1e9, left = 1e9, right = -1e9;
  for (int p = 0; p < 361; ++p) {
    lo = std::min(lo, c->YValue(2, p));
    hi = std::max(hi, c->YValue(2, p));
    left = std::min(left, c->XValue(2, p));
    right = std::max(right, c->XValue(2, p));
  }
  EXPECT_NEAR(lo, 100.0, 1e-3);
  EXPECT_NEAR(hi, 103.0, 1e-3);
  EXPECT_NEAR((left + right) / 2, 50.0, 1e-9);
  EXPECT_NEAR(c->YValue(1, 1), x.m_output.m_headwaterElev[1], 1e-12);
}

}  // namespace

}  // namespace crossing_plots_engine_test_file
