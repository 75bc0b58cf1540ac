// The AOP base data on a crossing: copies, the input-error window, the design flows
// taken from the discharge list, and the culvert geometry the designs read.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "aop_data/aop_data.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "scripted_aop_editors.h"

namespace crossing_data_test_file {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// Copies own their gradations and profiles; the crossing is shared, never copied.
TEST(AopCrossingData, CopiesAreDeepButShareTheCrossing) {
  ECrossing crossing(true);
  AOP::LowFlowData source;
  source.m_crossing = &crossing;
  source.m_upperBedGradation.m_d50 = 1.5;
  source.m_upperBedGradation.m_gradationTable.SetXValue(2, 1.5);
  source.m_peakShearProfile = {0.4, 0.6};
  source.m_bedManningsN[1].m_limerinosN = 0.041;

  AOP::LowFlowData copy(source);
  AOP::LowFlowData assigned;
  assigned = source;
  for (AOP::LowFlowData* c : {&copy, &assigned}) {
    EXPECT_EQ(c->m_crossing, &crossing);
    EXPECT_DOUBLE_EQ(c->m_upperBedGradation.m_d50, 1.5);
    EXPECT_DOUBLE_EQ(c->m_upperBedGradation.m_gradationTable.m_xValues[2], 1.5);
    EXPECT_EQ(c->m_peakShearProfile, (std::vector<double>{0.4, 0.6}));
    EXPECT_DOUBLE_EQ(c->m_bedManningsN[1].m_limerinosN, 0.041);
    c->m_upperBedGradation.m_gradationTable.SetXValue(2, 9.0);
    c->m_peakShearProfile[0] = 9.0;
  }
  EXPECT_DOUBLE_EQ(source.m_upperBedGradation.m_gradationTable.m_xValues[2], 1.5);
  EXPECT_DOUBLE_EQ(source.m_peakShearProfile[0], 0.4);
}

TEST(AopCrossingData, InputErrorsBeepAndShowTheWindowWithoutIgnore) {
  qv7test::ScriptedAopEditors editors;
  ECrossing crossing(true);
  AOP::LowFlowData record;
  record.m_crossing = &crossing;
  EXPECT_FALSE(record.ShowInputErrors());
  ASSERT_EQ(editors.events(), (std::vector<std::string>{"beep", "show"}));
  const AOP::EDataErrorList& list = editors.validationShown().front();
  EXPECT_EQ(list.m_owner, &crossing);
  EXPECT_EQ(list.m_hideIgnore, 1);
  // The low-flow record's own check: three equal flows, then both thresholds.
  EXPECT_EQ(list.m_sections.size(), 5u);
  EXPECT_EQ(list.m_messages.size(), 5u);

  record.m_flowHigh = 2.0;
  record.m_flowPeak = 3.0;
  record.m_maxThresholdVelocity = 2.0;
  record.m_minThresholdDepth = 0.5;
  EXPECT_TRUE(record.ShowInputErrors());
  EXPECT_EQ(editors.events(), (std::vector<std::string>{"beep", "show", "close"}));
}

TEST(AopCrossingData, FlowsFromIndicesStayWithinTheDischargeList) {
  ECrossing crossing(false);
  qv7test::SetUserFlows(crossing, {10.0, 20.0, 30.0, 40.0, 50.0});
  AOP::ReachData record;
  record.m_crossing = &crossing;
  record.m_flowLow = 1.5;
  record.m_flowLowIndex = 0;
  record.m_flowHighIndex = 2;
  record.m_flowPeakIndex = 9;
  record.SetFlowsFromIndices();
  EXPECT_DOUBLE_EQ(record.m_flowLow, 1.5);
  EXPECT_DOUBLE_EQ(record.m_flowHigh, 20.0);
  EXPECT_EQ(record.m_flowPeakIndex, 5);
  EXPECT_DOUBLE_EQ(record.m_flowPeak, 50.0);

  // No points: every flow keeps its value.
  qv7test::SetUserFlows(crossing, {});
  record.m_flowHigh = 7.0;
  record.m_flowPeak = 8.0;
  record.SetFlowsFromIndices();
  EXPECT_DOUBLE_EQ(record.m_flowHigh, 7.0);
  EXPECT_DOUBLE_EQ(record.m_flowPeak, 8.0);
}

// Beds are inverts plus embedment (in to ft) of the culvert giving the lowest invert;
// toe site data give the toe elevations and stations.
TEST(AopCrossingData, GeometryOfTheCulverts) {
  AOP::LowFlowData record;
  EXPECT_EQ(record.GetCulvertInletBedElevation(), kLargest);
  EXPECT_EQ(record.GetCulvertInletStation(), kLargest);
  EXPECT_EQ(record.GetCulvertOutletStation(), 0.0);

  ECrossing crossing(false);
  record.m_crossing = &crossing;
  EXPECT_EQ(record.GetCulvertOutletBedElevation(), kLargest);

  // The first culvert lies lowest; the last one visited has another embedment.
  EQV7CulvertCalcs first = qv7test::CircularCulvert("A", 6.0, 99.5, 98.4);
  first.m_siteData.m_inletStation = 10.0;
  first.m_siteData.m_outletStation = 110.0;
  first.m_embedmentDepth = 6.0;
  first.m_span = 7.0;
  EQV7CulvertCalcs second = qv7test::CircularCulvert("B", 5.0, 100.0, 99.0);
  second.m_siteData.m_inletStation = 5.0;
  second.m_siteData.m_outletStation = 120.0;
  second.m_embedmentDepth = 24.0;
  crossing.AppendCulvert(first);
  crossing.AppendCulvert(second);

  EXPECT_DOUBLE_EQ(record.GetCulvertRise(), 6.0);
  EXPECT_DOUBLE_EQ(record.GetCulvertSpan(), 7.0);
  EXPECT_DOUBLE_EQ(record.GetCulvertInletBedElevation(), 99.5 + 0.5);
  EXPECT_DOUBLE_EQ(record.GetCulvertOutletBedElevation(), 98.4 + 0.5);
  EXPECT_DOUBLE_EQ(record.GetCulvertInletStation(), 5.0);
  EXPECT_DOUBLE_EQ(record.GetCulvertOutletStation(), 120.0);

  // The second culvert lowest: its own embedment.
  crossing.m_culverts[1].m_siteData.m_inletElevation = 99.0;
  crossing.m_culverts[1].m_siteData.m_outletElevation = 98.0;
  EXPECT_DOUBLE_EQ(record.GetCulvertInletBedElevation(), 99.0 + 2.0);
  EXPECT_DOUBLE_EQ(record.GetCulvertOutletBedElevation(), 98.0 + 2.0);
  crossing.m_culverts.resize(1);

  // A culvert with its inverts at the default 0 counts for neither end.
  crossing.AppendCulvert(qv7test::CircularCulvert("C", 4.0, 0.0, 0.0));
  crossing.m_culverts[1].m_embedmentDepth = 48.0;
  EXPECT_DOUBLE_EQ(record.GetCulvertInletBedElevation(), 100.0);
  EXPECT_DOUBLE_EQ(record.GetCulvertOutletBedElevation(), 98.9);

  // Toe data: the toe values.
  EQV7CulvertCalcs& a = crossing.m_culverts[0];
  crossing.m_culverts.resize(1);
  a.m_siteData.m_siteDataOption = 1;
  a.m_siteData.m_upstreamElevation = 101.0;
  a.m_siteData.m_downstreamElevation = 100.2;
  a.m_siteData.m_upstreamStation = 3.0;
  a.m_siteData.m_downstreamStation = -4.0;
  EXPECT_DOUBLE_EQ(record.GetCulvertInletBedElevation(), 101.5);
  EXPECT_DOUBLE_EQ(record.GetCulvertOutletBedElevation(), 100.7);
  EXPECT_DOUBLE_EQ(record.GetCulvertInletStation(), 3.0);
  EXPECT_DOUBLE_EQ(record.GetCulvertOutletStation(), 0.0);  // at least 0 for toe data

  crossing.m_output.m_barrelLength = {50.0, 80.0};
  EXPECT_DOUBLE_EQ(record.GetProjectExtensionLength(), 240.0);
  crossing.m_output.m_barrelLength = {50.0};
  EXPECT_DOUBLE_EQ(record.GetProjectExtensionLength(), 200.0);
}

}  // namespace

}  // namespace crossing_data_test_file
