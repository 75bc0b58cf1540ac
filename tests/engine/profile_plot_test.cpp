// Profile plot points of one culvert: which computed profile points are plotted, and
// where along the crossing.
#include <gtest/gtest.h>

#include <vector>

#include "balance_fixtures.h"
#include "engine/crossing/analyze_crossing.h"

namespace profile_plot_test_file {

namespace {

using balance_test::SyntheticBalanceTest;
using balance_test::SyntheticCulvert;

class ProfilePlot : public SyntheticBalanceTest {
 protected:
  void SetUp() override {
    SyntheticBalanceTest::SetUp();
    SetCulvertRunHook([this](ECrossing& x, const CulvertRunRequest& run) {
      const CulvertRunAnswer answer = Run(x, run);
      EQV7CulvertCalcs& culvert = x.m_culverts[static_cast<size_t>(run.culvert)];
      if (run.mode == 4 && !run.forProfilePlot)
        m_crossingRunsAllFlows = m_crossingRunsAllFlows && culvert.m_runAllFlows;
      if (run.mode != 4 || !run.forProfilePlot) return answer;
      m_runAllFlowsDuringRun = culvert.m_runAllFlows;
      m_flowIndexDuringRun = culvert.m_flowIndex;
      for (size_t k = 0; k < m_stations.size(); ++k) {
        culvert.m_profileStations[k][0] = m_stations[k];
        culvert.m_profileWaterSurface[k][0] = 100.0 + static_cast<double>(k);
      }
      culvert.m_profilePointCount = static_cast<int>(m_stations.size());
      return answer;
    });
  }

  std::vector<double> Plot(double inletStation, double outletStation, bool runAllFlows = true,
                           int brokenBackType = 0) {
    m_culverts = {SyntheticCulvert{}};
    ECrossing x = MakeCrossing({10, 20}, 110.0);
    EQV7CulvertCalcs& culvert = x.m_culverts[0];
    culvert.m_siteData.m_siteDataOption = 2;
    culvert.m_siteData.m_inletStation = inletStation;
    culvert.m_siteData.m_outletStation = outletStation;
    culvert.m_runAllFlows = runAllFlows;
    culvert.m_brokenBackData.m_brokenBackType = brokenBackType;
    ComputeWaterSurfaceProfile(culvert, 1, 0, x);
    EXPECT_EQ(culvert.m_runAllFlows, runAllFlows);
    EXPECT_FALSE(m_runAllFlowsDuringRun);
    EXPECT_EQ(m_flowIndexDuringRun, 1);
    // The crossing, not computed before, was computed with the culvert's own setting.
    EXPECT_TRUE(x.m_computed);
    EXPECT_EQ(m_crossingRunsAllFlows, runAllFlows);
    m_elevations = x.m_output.m_profilePlotElevations;
    return x.m_output.m_profilePlotDistances;
  }

  std::vector<double> m_stations;
  std::vector<double> m_elevations;
  bool m_runAllFlowsDuringRun = true;
  int m_flowIndexDuringRun = -1;
  bool m_crossingRunsAllFlows = true;
};

TEST_F(ProfilePlot, ForwardProfileDropsPointsGoingBackMoreThanATenth) {
  m_stations = {0, 10, 20, 15, 19.95, 30, 40};
  const std::vector<double> expected = {0, 10, 20, 19.95, 30, 40};
  EXPECT_EQ(Plot(0.0, 50.0), expected);
  // Each plotted point keeps its own water surface.
  const std::vector<double> surfaces = {100, 101, 102, 104, 105, 106};
  EXPECT_EQ(m_elevations, surfaces);
}

TEST_F(ProfilePlot, ReversedStationsPlotTowardsSmallerStations) {
  m_stations = {0, 10, 25, 50};
  const std::vector<double> expected = {200, 190, 175, 150};
  EXPECT_EQ(Plot(200.0, 150.0, false), expected);
}

TEST_F(ProfilePlot, BackwardProfileKeepsPointsGoingBack) {
  // Computed from the outlet towards the inlet; a point that goes forward is dropped.
  m_stations = {40, 30, 35, 20, 10, 0};
  const std::vector<double> expected = {40, 30, 20, 10, 0};
  EXPECT_EQ(Plot(0.0, 40.0), expected);
}

TEST_F(ProfilePlot, BrokenBackCulvertAddsNoPoints) {
  m_stations = {0, 10, 20};
  for (int type : {1, 2}) {
    EXPECT_TRUE(Plot(0.0, 20.0, true, type).empty()) << type;
    EXPECT_TRUE(m_elevations.empty());
  }
}

}  // namespace

}  // namespace profile_plot_test_file
