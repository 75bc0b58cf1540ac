// Result tables built from an output block filled by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/settings/analysis_options.h"
#include "report_fixture.h"
#include "reports/output_table_vector.h"

namespace output_table_test_file {

using reporttest::MakeCrossing;

namespace {

constexpr double kFtToM = 0.3048;

class OutputTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAnalysisOptions(); }
  void TearDown() override { ResetAnalysisOptions(); }

  EOutputTableVector Build(ECrossing& x, int kind, int culvert = 0, int section = 0) {
    EOutputTableVector t;
    t.m_crossing = &x;
    t.m_tableType = kind;
    t.m_culvertIndex = culvert;
    t.m_sectionIndex = section;
    t.SetColumnsForTableType();
    t.BuildTable();
    t.FormatCells();
    return t;
  }
};

int Column(const EOutputTableVector& t, const std::string& header) {
  for (size_t i = 0; i < t.m_headers.size(); ++i)
    if (t.m_headers[i] == header) return static_cast<int>(i);
  return -1;
}

TEST_F(OutputTableTest, DataRowsLeaveOutTheOvertoppingEntryAndTheSummaryAddsItsOwnRow) {
  ECrossing x = MakeCrossing({10, 20, 30, 40}, 1);  // 5 entries with the overtopping row
  ASSERT_EQ(x.m_output.m_crossingFlow.GetNumFlows(), 5);
  x.m_balanceIterations = {3, 4, 5, 6, 0};
  x.m_output.m_inletInvertElev[1] = 104.5;  // lowest crest, the roadway column
  x.m_overtoppingDischarge = 77.0;
  x.m_output.m_QOVERTOP[0] = 77.0;
  EOutputTableVector culvert = Build(x, kTableCulvertSummary);
  EXPECT_EQ(culvert.m_rows.size(), 4u);
  EXPECT_EQ(culvert.m_gridRowCount, 5);
  EXPECT_EQ(culvert.m_columnWidth, 63);
  EOutputTableVector summary = Build(x, kTableCrossingSummary);
  ASSERT_EQ(summary.m_rows.size(), 5u);
  EXPECT_EQ(summary.m_columnWidth, 73);
  const auto& last = summary.m_cells.back();
  EXPECT_EQ(last.back(), "Overtopping");
  EXPECT_EQ(last[0], "104.50");
  EXPECT_EQ(last[1], "77.00");
  EXPECT_EQ(last[2], "77.00");
  EXPECT_EQ(last[3], "0.00");
  EXPECT_EQ(summary.m_cells[1].back(), "4");
  EXPECT_EQ(summary.m_columnCount, 5);
}

TEST_F(OutputTableTest, CrossingSummaryHeadsEveryCulvertByName) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> headers;
  } cases[] = {
      {{},
       {"Headwater Elevation\n(ft)", "Total Discharge\n(cfs)", "Culvert 1 Discharge\n(cfs)",
        "Culvert 2 Discharge\n(cfs)", "Culvert 3 Discharge\n(cfs)", "Roadway Discharge\n(cfs)",
        "Iterations"}},
      {{"Low", "Mid", ""},
       {"Headwater Elevation\n(ft)", "Discharge\nNames", "Total Discharge\n(cfs)",
        "Culvert 1 Discharge\n(cfs)", "Culvert 2 Discharge\n(cfs)", "Culvert 3 Discharge\n(cfs)",
        "Roadway Discharge\n(cfs)", "Iterations"}},
  };
  for (const auto& k : cases) {
    ECrossing x = MakeCrossing({10, 20, 30}, 3, k.names);
    x.m_output.m_QP[1] = {5, 6, 7, 2, 0, 0, 0};
    EOutputTableVector t = Build(x, kTableCrossingSummary);
    EXPECT_EQ(t.m_headers, k.headers);
    EXPECT_EQ(t.m_title, "Summary of Flows at Crossing - Main St");
    if (!k.names.empty()) {
      EXPECT_EQ(t.m_dischargeNamesColumn, 1);
      EXPECT_EQ(t.m_cells[1][1], "Mid");
      EXPECT_EQ(t.m_cells[1][5], "7.00");
      EXPECT_EQ(t.m_cells[1][6], "2.00");  // roadway: the column after the culverts
    }
  }
}

TEST_F(OutputTableTest, BrokenBackCulvertsChangeTheColumnSet) {
  struct Case {
    int bbType;
    int kind;
    int section;
    bool normal;     // Normal Depth column present
    bool tailwater;  // flags 10 and 12
  } cases[] = {
      {0, kTableCulvertSummary, 0, true, true},  {1, kTableCulvertSummary, 0, false, true},
      {2, kTableCulvertSummary, 0, false, true}, {1, kTableTaperedInlet, 0, true, false},
      {1, kTableTaperedInlet, 1, true, true},   // runout of a single broken-back
      {2, kTableTaperedInlet, 1, true, false},  // steep section of a double
      {2, kTableTaperedInlet, 2, true, true},
  };
  for (const auto& k : cases) {
    ECrossing x = MakeCrossing({10, 20}, 1);
    x.m_culverts[0].m_brokenBackData.SetBrokenBackType(k.bbType);
    EOutputTableVector t = Build(x, k.kind, 0, k.section);
    SCOPED_TRACE(testing::Message()
                 << "type " << k.bbType << " kind " << k.kind << " section " << k.section);
    EXPECT_EQ(Column(t, "Normal Depth\n(ft)") >= 0, k.normal);
    EXPECT_EQ(Column(t, "Critical Depth\n(ft)") >= 0, k.normal);
    EXPECT_EQ(t.m_columnFlags[10] != 0, k.tailwater);
    EXPECT_EQ(t.m_columnFlags[12] != 0, k.tailwater);
  }
}

TEST_F(OutputTableTest, BrokenBackValuesComeFromTheSectionsSegment) {
  ECrossing x = MakeCrossing({10, 20}, 1);
  auto& bb = x.m_culverts[0].m_brokenBackData;
  bb.SetBrokenBackType(2);
  bb.m_middleBarrel.m_normalDepthVec = {1.25, 0};
  bb.m_middleBarrel.m_dsDepthVec = {0.75, 0};
  bb.m_middleBarrel.m_flowTypeVec = {4, 0};
  bb.m_middleBarrel.m_flowTypeNameVec = {"S2", ""};
  EOutputTableVector t = Build(x, kTableTaperedInlet, 0, 1);
  EXPECT_EQ(t.m_title, "Broken-Back Section Table - Steep Section");
  EXPECT_EQ(t.m_cells[0][Column(t, "Normal Depth\n(ft)")], "1.25");
  EXPECT_EQ(t.m_cells[0][Column(t, "Downstream Depth (ft)")], "0.75");
  EXPECT_EQ(t.m_cells[0][Column(t, "Flow\nType")], "4-S2");
  EXPECT_EQ(t.m_downstreamDepthColumn, Column(t, "Downstream Depth (ft)"));
}

TEST_F(OutputTableTest, SiConvertsLengthsAndFlowsButNotRatiosOrSlopes) {
  SetUnitSystemFlag(1);
  ECrossing x = MakeCrossing({100, 200}, 1);
  auto& o = x.m_output;
  o.m_lengthFreeTable[0][0] = 10.0;
  o.m_headwaterRatioTable[0][0] = 1.5;
  o.m_meanSlopeTable[0][0] = 0.0125;
  int flags[kTableColumnFlags] = {};
  flags[0] = flags[5] = flags[14] = flags[16] = 1;
  EOutputTableVector t;
  t.m_crossing = &x;
  t.m_tableType = kTableCustom;
  t.m_culvertIndex = 0;
  t.SetCustomColumns(flags);
  t.SetColumnsForTableType();
  t.BuildTable();
  t.FormatCells();
  EXPECT_EQ(t.m_headers, (std::vector<std::string>{"Total Discharge\n(cms)", "HW / D",
                                                   "Length\nFree\n(m) ", "Mean\nSlope\n(%)"}));
  EXPECT_NEAR(t.m_rows[0][0], 100 * kFtToM * kFtToM * kFtToM, 1e-9);
  EXPECT_DOUBLE_EQ(t.m_rows[0][1], 1.5);
  EXPECT_NEAR(t.m_rows[0][2], 10 * kFtToM, 1e-9);
  EXPECT_DOUBLE_EQ(t.m_rows[0][3], 1.25);
  EXPECT_EQ(t.m_cells[0][2], "3.05");
}

TEST_F(OutputTableTest, CellMarksFollowTheOutputFlags) {
  ECrossing x = MakeCrossing({10, 20, 30, 40, 50}, 1);
  auto& o = x.m_output;
  o.m_TOCH[0][0] = 0.0;
  o.m_QP[0][0] = 0.002;  // zero outlet depth with flow
  o.m_TOCH[1][0] = 0.0;
  o.m_QP[1][0] = 0.0005;  // zero outlet depth, no flow to speak of
  o.m_TICH[2][0] = 2.5;
  o.m_TOCH[2][0] = 1.0;
  o.m_steepInletControlFlags[2][0] = true;
  o.m_TICH[3][0] = 2.5;
  o.m_TOCH[3][0] = 1.0;
  o.m_mildInletControlFlags[3][0] = true;
  o.m_TDNO[3][0] = -1.0;
  o.m_flowTypeCodeTable[2][0] = 1;
  o.m_flowTypeTextTable[2][0] = "S2n";
  EOutputTableVector t = Build(x, kTableCulvertSummary);
  const int ic = t.m_inletControlColumn, oc = t.m_outletControlColumn;
  EXPECT_EQ(t.m_headers[ic], "Inlet Control Depth(ft)");
  EXPECT_EQ(t.m_headers[oc], "Outlet Control Depth(ft)");
  EXPECT_EQ(t.m_cells[0][oc], "0.0*");
  EXPECT_EQ(t.m_cells[1][oc], "0.0");
  EXPECT_EQ(t.m_cells[2][ic], "2.50**");
  EXPECT_EQ(t.m_cells[3][ic], "2.50~");
  EXPECT_EQ(t.m_cells[3][t.m_normalDepthColumn], "NA");
  EXPECT_EQ(t.m_cells[2][t.m_flowTypeColumn], "1-S2n");
  EXPECT_TRUE(t.m_zeroOutletDepthMarked);
  EXPECT_TRUE(t.m_jumpMarked);
  EXPECT_TRUE(t.m_fullFlowMarked);
  EXPECT_TRUE(t.IsZeroOutletControlDepth(1, oc));
  EXPECT_FALSE(t.IsZeroOutletControlDepth(2, oc));
  EXPECT_FALSE(t.IsZeroOutletControlDepth(1, ic));
}

TEST_F(OutputTableTest, ControllingDepthIsTheStrictlyGreaterOfTheTwo) {
  struct Case {
    double ic, oc;
    bool inlet, outlet;
  } cases[] = {{2.0, 2.0, false, false}, {2.5, 2.0, true, false}, {1.0, 3.0, false, true}};
  for (const auto& k : cases) {
    ECrossing x = MakeCrossing({10, 20}, 1);
    x.m_output.m_TICH[0][0] = k.ic;
    x.m_output.m_TOCH[0][0] = k.oc;
    for (int kind : {kTableCulvertSummary, kTableWaterSurfaceProfiles, kTableTaperedInlet}) {
      EOutputTableVector t = Build(x, kind);
      EXPECT_EQ(t.IsControllingDepth(0, t.m_inletControlColumn), k.inlet);
      EXPECT_EQ(t.IsControllingDepth(0, t.m_outletControlColumn), k.outlet);
    }
    EOutputTableVector summary = Build(x, kTableCrossingSummary);
    EXPECT_FALSE(summary.IsControllingDepth(0, 3));
  }
}

TEST_F(OutputTableTest, CustomTableWithoutFlowTypeShowsPlainNumbersAndKeepsItsFlags) {
  for (bool named : {false, true}) {
    ECrossing x = named ? MakeCrossing({10, 20}, 1, {"Q10", ""}) : MakeCrossing({10, 20}, 1);
    x.m_output.m_TOCH[0][0] = 0.0;
    x.m_output.m_QP[0][0] = 5.0;
    x.m_output.m_TICH[0][0] = 1.0;
    x.m_output.m_steepInletControlFlags[0][0] = true;
    int flags[kTableColumnFlags] = {};
    flags[3] = flags[4] = flags[28] = 1;
    EOutputTableVector t;
    t.m_crossing = &x;
    t.m_tableType = kTableCustom;
    t.m_culvertIndex = 0;
    t.SetCustomColumns(flags);
    t.SetColumnsForTableType();
    t.BuildTable();
    t.FormatCells();
    int back[kTableColumnFlags] = {};
    t.GetCustomColumns(back);
    EXPECT_EQ(back[28], named ? 1 : 0);
    EXPECT_EQ(back[3], 1);
    EXPECT_EQ(back[4], 1);
    const size_t offset = named ? 1 : 0;
    EXPECT_EQ(t.m_cells[0][offset], "1.00");
    EXPECT_EQ(t.m_cells[0][offset + 1], "0.00");
    if (named) {
      EXPECT_EQ(t.m_cells[0][0], "Q10");
    }
    EXPECT_FALSE(t.m_jumpMarked);
    EXPECT_FALSE(t.m_zeroOutletDepthMarked);
    EXPECT_TRUE(t.m_flowTypeNotes.empty());
    EXPECT_EQ(t.m_title, "Custom Table - Culvert 1");
  }
}

TEST_F(OutputTableTest, StraightCulvertSegmentColumnsReadNotAvailable) {
  ECrossing x = MakeCrossing({10, 20}, 1);
  EOutputTableVector t = Build(x, kTableTaperedInlet, 0, 2);  // runout section of a straight barrel
  for (const char* h : {"Upstream Depth (ft)", "Downstream Depth (ft)", "Upstream Velocity (ft/s)",
                        "Downstream Velocity (ft/s)"}) {
    int c = Column(t, h);
    ASSERT_GE(c, 0) << h;
    EXPECT_EQ(t.m_cells[0][c], "NA") << h;
  }
}

TEST_F(OutputTableTest, TitlesNameTheCrossingTheCulvertOrTheSection) {
  ECrossing x = MakeCrossing({10, 20}, 1);
  const std::pair<int, const char*> cases[] = {
      {kTableCrossingSummary, "Summary of Flows at Crossing - Main St"},
      {kTableCulvertSummary, "Culvert Summary Table - Culvert 1"},
      {kTableWaterSurfaceProfiles, "Water Surface Profile Table - Culvert 1"},
      {kTableTaperedInlet, "Tapered Inlet Table - Culvert 1"},
      {kTableCustom, "Custom Table - Culvert 1"},
      {7, ""}};
  for (const auto& k : cases) EXPECT_EQ(Build(x, k.first).m_title, k.second);
  x.m_culverts[0].m_brokenBackData.SetBrokenBackType(1);
  EXPECT_EQ(Build(x, kTableTaperedInlet, 0, 0).m_title,
            "Broken-Back Section Table - Upper Section");
  EXPECT_EQ(Build(x, kTableTaperedInlet, 0, 1).m_title,
            "Broken-Back Section Table - Runout Section");
  EOutputTableVector none;
  none.m_tableType = kTableCulvertSummary;
  none.BuildTable();
  EXPECT_TRUE(none.m_rows.empty());
  EXPECT_TRUE(none.m_headers.empty());
}

}  // namespace

}  // namespace output_table_test_file
