// The culvert summary's overtopping row against the crossing summary of the same run: its
// flows and headwater are the crossing summary's overtopping column, and its control depths
// are the culvert's own at that headwater (the governing one reaches it from the inlet
// invert, HW/D is that depth over the rise).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/files/files_folders.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/culvert_report.h"
#include "script_lines.h"
#include "support/crossing_fixtures.h"
#include "support/test_support.h"

namespace overtopping_row_test_file {

namespace {

using Row = std::vector<std::string>;

Row Cells(const std::string& line) {
  Row cells;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '\t');  // the keyword
  while (std::getline(in, cell, '\t')) cells.push_back(cell.substr(1, cell.size() - 2));
  return cells;
}

// The tables of a script in order, each as its data rows.
std::vector<std::vector<Row>> Tables(const std::string& script) {
  std::vector<std::vector<Row>> tables(1);
  for (const std::string& line : reporttest::BodyLines(script)) {
    if (line.rfind("DATA", 0) == 0) tables.back().push_back(Cells(line));
    if (line.rfind("WRITE_TABLE", 0) == 0) tables.emplace_back();
  }
  tables.pop_back();
  return tables;
}

// A control depth as printed: "*" marks one below the invert, which governs nothing.
double Depth(const std::string& text) {
  return text.find('*') != std::string::npos ? 0.0 : std::stod(text);
}

class OvertoppingRow : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetAnalysisOptions();
    ResetFilesFolders();
    ResetProjectStore();
    ResetProjectCards();
  }

  // Every culvert's overtopping row of one computed crossing; si shows the report in SI.
  void CheckCrossing(ECrossing& x, bool si) {
    SCOPED_TRACE(x.m_name + (si ? " (SI)" : " (U.S.)"));
    SetUnitSystemFlag(si ? 1 : 0);
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    qv7test::ScopedTempDir dir;
    ECulvertReport report;
    report.SetDocumentPath(dir.path() + "Overtopping.docx");
    ASSERT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
    report.SetCurrentCrossing(&x);
    report.WriteCrossingSummaryTable(si);
    const int culverts = static_cast<int>(x.m_culverts.size());
    std::string title;
    for (int c = 0; c < culverts; ++c) {
      report.SetCurrentCulvert(c);
      report.WriteCulvertSummaryTable(si, c, 2, false, title);
    }
    report.CloseScript();

    const std::vector<std::vector<Row>> tables = Tables(report.GetScriptPath());
    ASSERT_EQ(static_cast<int>(tables.size()), 1 + culverts);
    // HW, total, each culvert, roadway, and no iteration count: its header names the row.
    const Row& column = tables[0].back();
    ASSERT_EQ(column.back(), "");
    const int flows = x.m_output.m_crossingFlow.GetNumFlows() - 1;
    const double toFeet = si ? 1.0 / 0.3048 : 1.0;
    for (int c = 0; c < culverts; ++c) {
      SCOPED_TRACE(x.m_culverts[static_cast<size_t>(c)].m_name);
      const std::vector<Row>& table = tables[static_cast<size_t>(1 + c)];
      ASSERT_EQ(static_cast<int>(table.size()), flows + 1)
          << "every flow, then the overtopping row";
      const Row& row = table.back();  // total, culvert, HW, inlet, outlet, HW/D, flow type, ...
      EXPECT_EQ(row[0], column[1]);
      EXPECT_EQ(row[1], column[static_cast<size_t>(2 + c)]);
      EXPECT_EQ(row[2], column[0]);
      const EQV7CulvertCalcs& culvert = x.m_culverts[static_cast<size_t>(c)];
      // Depths of an embedded barrel count from its bed.
      const double bed = culvert.m_embedmentDepth / 12.0;               // ft
      const double invert = culvert.m_siteData.m_inletElevation + bed;  // ft
      const double head = std::stod(column[0]) * toFeet - invert;       // ft
      const double governing = std::max(Depth(row[3]), Depth(row[4])) * toFeet;
      // The balance's headwater tolerance, and half a printed unit on each of two values.
      const double tolerance = 0.02 + 0.01 * toFeet;
      EXPECT_NEAR(governing, head, tolerance) << "the control depth reaches the headwater";
      EXPECT_NEAR(std::stod(row[5]), governing / (culvert.m_rise - bed), 0.01);
      EXPECT_NE(row[6].rfind("0-", 0), 0u) << "a flow type of a running barrel: " << row[6];
    }
  }
};

TEST_F(OvertoppingRow, BundledExamplesShowEachCulvertAtTheCrossingsOvertoppingPoint) {
  qv7test::EnsureShapeDatabase();
  for (const char* example :
       {"/examples/open_run_save/two_crossings.qv7", "/examples/aop/aop_crossings.qv7"}) {
    ResetProjectStore();
    ResetProjectCards();
    ASSERT_TRUE(ReadProjectFile(std::string(QV7_SOURCE_DIR) + example, true).Complete()) << example;
    for (ECrossing& x : g_crossings) CheckCrossing(x, false);
  }
}

// Pipes under a road at 106 ft, every flow but the last below it.
ECrossing PipesUnderARoad(const std::string& name, const std::vector<EQV7CulvertCalcs>& pipes) {
  ECrossing x(false);
  x.m_name = name;
  qv7test::SetUserFlows(x, {20.0, 60.0, 120.0, 300.0});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 20.0, 0.005, 0.03, 99.0);
  qv7test::SetPavedRoadway(x.m_roadway, 106.0);
  x.m_culverts = pipes;
  return x;
}

// Two pipes reported in SI.
TEST_F(OvertoppingRow, SiReportOfTwoPipesShowsTheOvertoppingPoint) {
  qv7test::EnsureShapeDatabase();
  ECrossing x = PipesUnderARoad("Two Pipes", {qv7test::CircularCulvert("Left", 3.0, 100.0, 99.5),
                                              qv7test::CircularCulvert("Right", 2.0, 100.5, 99.8)});
  CheckCrossing(x, true);
}

// The crossing analysed at its overtopping discharge is the same for each of its culverts: one
// report analyses it once for all their tables, and each table's overtopping row is the one a
// report of that culvert alone shows.
TEST_F(OvertoppingRow, ACrossingIsAnalysedAtItsOvertoppingDischargeOnceForAllItsCulverts) {
  qv7test::EnsureShapeDatabase();
  ECrossing x =
      PipesUnderARoad("Three Pipes", {qv7test::CircularCulvert("Left", 3.0, 100.0, 99.5),
                                      qv7test::CircularCulvert("Middle", 2.5, 100.2, 99.6),
                                      qv7test::CircularCulvert("Right", 2.0, 100.5, 99.8)});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  ASSERT_GT(x.m_overtoppingDischarge, 0.0);
  const int culverts = static_cast<int>(x.m_culverts.size());
  // Each analysis prepares every culvert once.
  int analyses = 0;
  SetCulvertRunHook([&](ECrossing& crossing, const CulvertRunRequest& run) {
    if (run.mode == kRunPrepare && run.culvert == 0) ++analyses;
    return crossing.RunCulvert(run);
  });
  const auto lastRows = [&](const std::vector<int>& shown) {
    qv7test::ScopedTempDir dir;
    ECulvertReport report;
    report.SetDocumentPath(dir.path() + "Overtopping.docx");
    EXPECT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
    report.SetCurrentCrossing(&x);
    std::string title;
    for (int c : shown) {
      report.SetCurrentCulvert(c);
      report.WriteCulvertSummaryTable(false, c, 2, false, title);
    }
    report.CloseScript();
    std::vector<Row> rows;
    for (const std::vector<Row>& table : Tables(report.GetScriptPath()))
      rows.push_back(table.empty() ? Row() : table.back());
    return rows;
  };
  const std::vector<Row> together = lastRows({0, 1, 2});
  EXPECT_EQ(analyses, 1);
  ASSERT_EQ(static_cast<int>(together.size()), culverts);
  for (int c = 0; c < culverts; ++c) {
    const std::vector<Row> alone = lastRows({c});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0], together[static_cast<size_t>(c)]) << "culvert " << c;
  }
  EXPECT_EQ(analyses, 1 + culverts);
  SetCulvertRunHook(nullptr);
}

// Without an overtopping point the row and the plot are left out, never copied from a flow.
TEST_F(OvertoppingRow, PlotAtOvertoppingIsLabelledOrLeftOut) {
  qv7test::EnsureShapeDatabase();
  ECrossing x(false);
  x.m_name = "One Pipe";
  qv7test::SetUserFlows(x, {20.0, 60.0, 120.0});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 20.0, 0.005, 0.03, 99.0);
  qv7test::SetPavedRoadway(x.m_roadway, 106.0);
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", 3.0, 100.0, 99.5));
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  for (bool overtops : {true, false}) {
    if (!overtops) x.m_overtoppingDischarge = 0.0;
    qv7test::ScopedTempDir dir;
    ECulvertReport report;
    report.SetDocumentPath(dir.path() + "Plot.docx");
    ASSERT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
    report.SetCurrentCrossing(&x);
    report.SetCurrentCulvert(0);
    std::string title;
    report.WriteCulvertSummaryTable(false, 0, 2, false, title);
    report.WriteOvertoppingProfilePlot(false, 3);
    report.CloseScript();
    const std::vector<std::string> lines = reporttest::BodyLines(report.GetScriptPath());
    const auto has = [&](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(has("\"Water Surface Profile Plot at Overtopping for Culvert: Pipe\""), overtops);
    EXPECT_EQ(has("ADD_PICTURE"), overtops);
    EXPECT_FALSE(has("\"Water Surface Profile Plot for Culvert: Pipe\""));
    EXPECT_EQ(Tables(report.GetScriptPath()).at(0).size(), overtops ? 4u : 3u);
  }
}

}  // namespace

}  // namespace overtopping_row_test_file
