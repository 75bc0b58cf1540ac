// The culvert summary table of a crossing computed by the engine, checked against hand
// hydraulics: its tailwater depths are the rectangular channel's Manning normal depths.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/analyze_crossing.h"
#include "foundation/analysis_options.h"
#include "foundation/files_folders.h"
#include "reports/culvert_report.h"
#include "script_lines.h"
#include "support/crossing_fixtures.h"
#include "support/test_support.h"

namespace culvert_report_engine_test_file {

namespace {

// Normal depth of a rectangular channel by Manning (U.S. units), by bisection.
double RectangularNormalDepth(double q, double width, double slope, double n) {
  double low = 0.0, high = 50.0;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (low + high);
    const double area = width * y;
    const double radius = area / (width + 2.0 * y);
    const double flow = 1.486 / n * area * std::pow(radius, 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? low : high) = y;
  }
  return 0.5 * (low + high);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '\t');  // the keyword
  while (std::getline(in, cell, '\t')) cells.push_back(cell.substr(1, cell.size() - 2));
  return cells;
}

TEST(CulvertReportEngine, TailwaterDepthsAreTheChannelsNormalDepths) {
  ResetAnalysisOptions();
  ResetFilesFolders();
  qv7test::EnsureShapeDatabase();
  ECrossing x(false);
  x.m_name = "Crossing A";
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.m_dischargeMethod = crossingFlow::kMinDesignMax;
  f.m_minimumFlow = 50.0;
  f.m_designFlow = 100.0;
  f.m_maximumFlow = 150.0;
  const double width = 10.0, slope = 0.01, n = 0.03;
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, width, slope, n, 99.0);
  qv7test::SetPavedRoadway(x.m_roadway, 110.0);
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", 3.0, 100.0, 99.0));
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  ASSERT_TRUE(x.m_computed);

  qv7test::ScopedTempDir dir;
  ECulvertReport report;
  report.SetDocumentPath(dir.path() + "Engine.docx");
  ASSERT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
  report.SetCurrentCrossing(&x);
  report.SetCurrentCulvert(0);
  std::string title;
  report.WriteCulvertSummaryTable(false, 0, 2, false, title);
  report.CloseScript();

  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header;
  for (const std::string& line : reporttest::BodyLines(report.GetScriptPath())) {
    if (line.rfind("DATA", 0) == 0) rows.push_back(Cells(line));
    if (line.rfind("WRITE_TABLE", 0) == 0) header = Cells(line);
  }
  ASSERT_EQ(header.size(), 13u);
  ASSERT_EQ(header[10], "Tailwater Depth (ft)");
  ASSERT_EQ(static_cast<int>(rows.size()), f.GetNumFlows());
  int checked = 0;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const double q = std::stod(rows[i][0]);
    if (q <= 0.0) continue;
    EXPECT_NEAR(std::stod(rows[i][10]), RectangularNormalDepth(q, width, slope, n), 0.01) << "Q = " << q;
    ++checked;
  }
  EXPECT_GE(checked, 10);
  ResetAnalysisOptions();
}

}  // namespace

}  // namespace culvert_report_engine_test_file
