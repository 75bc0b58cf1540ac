// The culvert summary table of a crossing computed by the engine, checked against hand
// hydraulics: its tailwater depths are the rectangular channel's Manning normal depths.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/crossing/analyze_crossing.h"
#include "project/project_store.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "reports/culvert_report.h"
#include "script_lines.h"
#include "support/crossing_fixtures.h"
#include "support/example_project.h"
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
  report.WriteCulvertData(false, 0, 2);
  report.CloseScript();

  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header;
  for (const std::string& line : reporttest::BodyLines(report.GetScriptPath())) {
    if (line.rfind("DATA", 0) == 0) rows.push_back(Cells(line));
    if (line.rfind("WRITE_TABLE", 0) == 0) header = Cells(line);
  }
  ASSERT_EQ(header.size(), 14u);
  ASSERT_EQ(header[10], "Tailwater Depth (ft)");
  ASSERT_EQ(header[11], "Tailwater Elevation (ft)");
  ASSERT_EQ(static_cast<int>(rows.size()), f.GetNumFlows());
  int checked = 0;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const double q = std::stod(rows[i][0]);
    if (q <= 0.0) continue;
    EXPECT_NEAR(std::stod(rows[i][10]), RectangularNormalDepth(q, width, slope, n), 0.01)
        << "Q = " << q;
    // The level beside it: the channel invert (99.00 ft) plus that depth, within the rounding.
    EXPECT_NEAR(std::stod(rows[i][11]), 99.0 + std::stod(rows[i][10]), 0.0101) << "Q = " << q;
    ++checked;
  }
  EXPECT_GE(checked, 10);
  // The inlet-control curve the analysis took for a concrete pipe with a square edge in a
  // headwall: the published polynomial (equation 9 of the shape-database figures, 1.3).
  const std::string script = qv7test::ReadFileBytes(report.GetScriptPath());
  EXPECT_NE(script.find("U.S. customary units): 0.087483, 0.706578, -0.253295, 0.0667001, "
                        "-0.00661651, 0.000250619\"\r\n"),
            std::string::npos)
      << script;
  ResetAnalysisOptions();
}

// Flow area, wetted perimeter and top width of a circular barrel of diameter d at depth y (ft).
void CircleSection(double d, double y, double& area, double& perimeter, double& top) {
  const double r = 0.5 * d;
  const double theta = 2.0 * std::acos((r - y) / r);
  area = 0.5 * r * r * (theta - std::sin(theta));
  perimeter = r * theta;
  top = 2.0 * std::sqrt(y * (d - y));
}

// Depth at which a rising discharge function of depth reaches q, by bisection below the crown.
template <class F>
double DepthFor(double q, double d, F discharge) {
  double low = 1e-9, high = 0.999 * d;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (low + high);
    (discharge(y) < q ? low : high) = y;
  }
  return 0.5 * (low + high);
}

// Manning normal depth (U.S. units) and critical depth (Q^2 / g = A^3 / T) of a circular pipe.
double CircularNormalDepth(double q, double d, double n, double slope) {
  return DepthFor(q, d, [&](double y) {
    double a, p, t;
    CircleSection(d, y, a, p, t);
    return 1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(slope);
  });
}

double CircularCriticalDepth(double q, double d) {
  return DepthFor(q, d, [&](double y) {
    double a, p, t;
    CircleSection(d, y, a, p, t);
    return std::sqrt(32.174 * a * a * a / t);
  });
}

// The bundled "Drop Pipe" is a single broken-back 4 ft concrete pipe (n 0.012): inlet 120 ft at
// station 0, break 100 ft at station 60, outlet 99.5 ft at station 150. Every row of its summary
// table shows the runout's normal and critical depths at that row's own culvert discharge, and
// the table says which section they are of.
TEST(CulvertReportEngine, ABrokenBackCulvertShowsItsRunoutDepthsPerFlow) {
  ResetAnalysisOptions();
  ResetFilesFolders();
  ASSERT_TRUE(qv7test::LoadBundledExample());
  ECrossing& x = g_crossings[1];
  ASSERT_EQ(x.m_name, "Hillside Drop");
  ASSERT_EQ(x.m_culverts.at(0).m_brokenBackData.m_brokenBackType, 1);
  ASSERT_TRUE(AnalyzeCrossing(x, false));

  qv7test::ScopedTempDir dir;
  ECulvertReport report;
  report.SetDocumentPath(dir.path() + "Drop.docx");
  ASSERT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
  report.SetCurrentCrossing(&x);
  report.SetCurrentCulvert(0);
  std::string title;
  report.WriteCulvertSummaryTable(false, 0, 2, false, title);
  report.CloseScript();

  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header;
  bool noted = false;
  for (const std::string& line : reporttest::BodyLines(report.GetScriptPath())) {
    if (line.rfind("DATA", 0) == 0) rows.push_back(Cells(line));
    if (line.rfind("WRITE_TABLE", 0) == 0) header = Cells(line);
    if (line.find("Normal and critical depths are those of the runout section.") !=
        std::string::npos)
      noted = true;
  }
  EXPECT_TRUE(noted);
  ASSERT_EQ(header.size(), 14u);
  ASSERT_EQ(header[7], "Normal Depth (ft)");
  ASSERT_EQ(header[8], "Critical Depth (ft)");
  ASSERT_EQ(static_cast<int>(rows.size()), x.m_output.m_crossingFlow.GetNumFlows());
  const double d = 4.0, n = 0.012;
  const double runoutSlope = (100.0 - 99.5) / (150.0 - 60.0);
  int checked = 0;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const double q = std::stod(rows[i][1]);  // the culvert's own discharge
    if (q <= 0.0) continue;
    SCOPED_TRACE("Q = " + rows[i][1]);
    EXPECT_NEAR(std::stod(rows[i][7]), CircularNormalDepth(q, d, n, runoutSlope), 0.015);
    EXPECT_NEAR(std::stod(rows[i][8]), CircularCriticalDepth(q, d), 0.015);
    ++checked;
  }
  EXPECT_GE(checked, 3);
  ResetProjectStore();
  ResetAnalysisOptions();
}

// A constant roadway is one broad-crested weir, Q = C L H^1.5: each overtopping row's printed
// coefficient, the crest length and the row's head over the crest give back the roadway flow
// the analysis found, in either unit system, for each surface the coefficient is taken for.
TEST(CulvertReportEngine, TheRoadwayWeirCoefficientGivesBackEachRowsRoadwayFlow) {
  for (const bool si : {false, true}) {
    for (const int surface : {1, 2, 3}) {
      ResetAnalysisOptions();
      ResetFilesFolders();
      qv7test::EnsureShapeDatabase();
      ECrossing x = qv7test::StandardTwoPipeCrossing();
      x.m_name = "Two Pipes";
      x.m_roadway.m_surface = surface;
      x.m_roadway.m_weirCoefficient = 2.9;
      ASSERT_TRUE(AnalyzeCrossing(x, false));
      ASSERT_TRUE(x.m_computed);

      SetUnitSystemFlag(si ? 1 : 0);
      qv7test::ScopedTempDir dir;
      ECulvertReport report;
      report.SetDocumentPath(dir.path() + "Weir.docx");
      ASSERT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
      report.SetCurrentCrossing(&x);
      report.WriteCrossingSummaryTable(si);
      report.CloseScript();
      std::vector<std::vector<std::string>> rows, table;
      std::vector<std::string> header;
      for (const std::string& line : reporttest::BodyLines(report.GetScriptPath())) {
        if (line.rfind("DATA", 0) == 0) rows.push_back(Cells(line));
        if (line.rfind("WRITE_TABLE", 0) != 0) continue;
        header = Cells(line);
        table.swap(rows);
        rows.clear();
      }
      // Headwater, total, two culverts, roadway flow, its coefficient, iterations.
      ASSERT_EQ(header.size(), 7u);
      ASSERT_EQ(header[5],
                si ? "Roadway Weir Coefficient (m^0.5/s)" : "Roadway Weir Coefficient (ft^0.5/s)");
      const double foot = si ? 0.3048 : 1.0;
      const double length = 100.0 * foot, crest = 106.0 * foot;
      int overtopping = 0;
      for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const double road = std::stod(table[i][4]);
        if (road <= 0.0) {
          EXPECT_EQ(table[i][5], "") << "row " << i;
          continue;
        }
        const double head = x.m_output.m_headwaterElev[i] * foot - crest;
        const double c = std::stod(table[i][5]);
        // The printed flow to 0.005 and coefficient to 0.0005.
        EXPECT_NEAR(c * length * std::pow(head, 1.5), road,
                    0.005 + 0.0005 * length * std::pow(head, 1.5))
            << "surface " << surface << (si ? " SI" : " U.S.") << " row " << i;
        ++overtopping;
      }
      EXPECT_GE(overtopping, 3) << "surface " << surface;
    }
  }
  SetUnitSystemFlag(0);
  ResetAnalysisOptions();
}

}  // namespace

}  // namespace culvert_report_engine_test_file
