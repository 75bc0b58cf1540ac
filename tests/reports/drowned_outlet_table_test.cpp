// The culvert summary of a computed crossing in both unit systems: a 1200 mm pipe whose
// outlet lies 0.15 m under the tailwater, computed with the full-flow outlet-control option
// on a steep barrel where inlet control governs. By hand the outlet is full: depth 1.20 m
// and velocity Q / (pi 1.2^2 / 4).
#include <gtest/gtest.h>

#include <string>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "reports/output_table_vector.h"

namespace drowned_outlet_table_test_file {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFt = 0.3048;        // m
constexpr double kDiameter = 1.2;     // m
constexpr double kAboveCrown = 0.15;  // m
constexpr double kFlow = 1.74;        // m^3/s

int Column(const EOutputTableVector& t, const std::string& header) {
  for (size_t i = 0; i < t.m_headers.size(); ++i)
    if (t.m_headers[i] == header) return static_cast<int>(i);
  return -1;
}

TEST(DrownedOutletTable, OutletDepthAndVelocityAreTheFullPipesInBothUnitSystems) {
  ResetComputationSettings();
  ResetQBalanceCounters();
  ResetAnalysisOptions();
  qv7test::EnsureShapeDatabase();
  ASSERT_FALSE(g_shapeDatabase.empty());
  SetOutletControlOptionValue(1);

  const double d = kDiameter / kFt;
  const double outletInvert = 85.0;  // ft: 15 ft of fall over 100 ft
  ECrossing x(false);
  qv7test::SetUserFlows(x, {kFlow / (kFt * kFt * kFt), 1.5 * kFlow / (kFt * kFt * kFt)});
  x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  x.m_tailwaterChannel.m_invertElevation = outletInvert - 1.0;
  x.m_output.m_TWELEV = {outletInvert + d + kAboveCrown / kFt};
  qv7test::SetPavedRoadway(x.m_roadway, 130.0);
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", d, 100.0, outletInvert));
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  ASSERT_GE(x.m_output.m_TICH[0][0], x.m_output.m_TOCH[0][0]);

  struct Units {
    unsigned char flag;
    std::string depthHeader, velocityHeader;
    double length;  // display units per m
  } units[] = {{1, "Outlet Depth\n(m)", "Outlet Velocity (m/s)", 1.0},
               {0, "Outlet Depth\n(ft)", "Outlet Velocity (ft/s)", 1.0 / kFt}};
  for (const Units& u : units) {
    SetUnitSystemFlag(u.flag);
    EOutputTableVector t;
    t.m_crossing = &x;
    t.m_tableType = kTableCulvertSummary;
    t.m_culvertIndex = 0;
    t.SetColumnsForTableType();
    t.BuildTable();
    const int depth = Column(t, u.depthHeader);
    const int velocity = Column(t, u.velocityHeader);
    ASSERT_GE(depth, 0) << u.depthHeader;
    ASSERT_GE(velocity, 0) << u.velocityHeader;
    ASSERT_EQ(t.m_rows.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
      const double q = (r == 0 ? 1.0 : 1.5) * kFlow;
      const double v = q / (kPi * kDiameter * kDiameter / 4.0);  // m/s
      EXPECT_NEAR(t.m_rows[r][depth], kDiameter * u.length, 1e-6) << int(u.flag);
      EXPECT_NEAR(t.m_rows[r][velocity], v * u.length, 0.002 * v * u.length) << int(u.flag);
    }
  }
  ResetAnalysisOptions();
}

}  // namespace

}  // namespace drowned_outlet_table_test_file
