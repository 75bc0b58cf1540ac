// The culvert report's sections against golden fragments written by hand from the fixtures'
// numbers, and the rules around them: rows, columns, margins, table numbers, the forced
// analysis of the headwater table, the input grids' texts and the picture lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "aop_data/reach_data.h"
#include "culvert_report_fixture.h"
#include "reports/input_sheets/crossing_sections.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "project/project_file.h"
#include "reports/crossing_analysis.h"
#include "reports/culvert_report.h"
#include "support/crossing_fixtures.h"
#include "support/test_support.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"
#include "ui/grid/spreadsheet.h"

namespace culvert_report_sections_test_file {

namespace {

using namespace reporttest;

const char* const kTitle = "QV-7 Culvert Analysis Report";

// The engine steps as a double: results stay as the fixture wrote them; calls are counted.
class CountingAnalysis : public CrossingAnalysis {
 public:
  int ValidateCrossingData(ECrossing&, bool, bool) override { return 0; }
  void AnalyzeCrossing(ECrossing& crossing, bool aop) override {
    analysed.push_back(crossing.m_name);
    aopFlags += aop ? 1 : 0;
  }
  void ComputeWaterSurfaceProfile(EQV7CulvertCalcs&, int flowIndex, int, ECrossing&) override {
    profileFlows.push_back(flowIndex);
  }
  std::vector<std::string> analysed;
  std::vector<int> profileFlows;
  int aopFlags = 0;
};

// What the chart held when its picture was saved: the plots are gone after the call.
struct SavedChart {
  std::string path, title, subtitle, xTitle, yTitle;
  int width = 0, height = 0, subsets = 0, points = 0;
  std::vector<double> xs, ys;
};
std::vector<SavedChart> g_saved;

bool RecordChart(const ChartModel& chart, int width, int height, const std::string& path,
                 std::string&) {
  SavedChart s;
  s.path = path;
  s.width = width;
  s.height = height;
  s.title = chart.GetString(PlotProp::kMainTitle);
  s.subtitle = chart.GetString(PlotProp::kSubTitle);
  s.xTitle = chart.GetString(PlotProp::kXAxisTitle);
  s.yTitle = chart.GetString(PlotProp::kYAxisTitle);
  s.subsets = chart.GetInt(PlotProp::kSubsetCount);
  s.points = chart.GetInt(PlotProp::kPointCount);
  s.xs = chart.DoubleArray(PlotProp::kXData);
  s.ys = chart.DoubleArray(PlotProp::kYData);
  g_saved.push_back(s);
  qv7test::WriteFileBytes(path, "BM");
  return true;
}

// A windowed program's plot windows: none may open for a report picture.
struct CountingHostFactory : PlotHostFactory {
  PlotHostWindow* CreateHost(int, const std::string&, int, const ChartRect*, bool) override {
    ++hosts;
    return nullptr;
  }
  int hosts = 0;
};

class CulvertReportSections : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qv7test::EnsureShapeDatabase(); }
  void SetUp() override {
    Reset();
    SetCrossingAnalysis(&analysis);
    SetChartImageRenderer(&RecordChart);
    g_saved.clear();
  }
  void TearDown() override {
    SetChartImageRenderer(nullptr);
    SetCrossingAnalysis(nullptr);
    Reset();
  }
  static void Reset() {
    ResetAnalysisOptions();
    ResetFilesFolders();
    ResetCharts();
    ResetPlotState();
    g_projectNotes.clear();
  }

  // One report: the unit system set, the sections written, the script closed; the script's
  // body (between BEGIN_REPORT and END_REPORT) with the images folder shown as "@IMAGES@/".
  std::string Write(bool si, const std::function<void(ECulvertReport&)>& write,
                    bool collect = false, int precisionOffset = 0) {
    SetUnitSystemFlag(si ? 1 : 0);
    ECulvertReport report;
    report.m_collectRows = collect;
    report.m_precisionOffset = precisionOffset;
    report.SetDocumentPath(dir.path() + "Report" + std::to_string(++reports) + ".docx");
    EXPECT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
    write(report);
    const std::string images = report.GetImagesFolder();
    report.CloseScript();
    header = qv7test::ReadFileBytes(report.GetScriptPath());
    std::string body = header;
    const std::size_t begin = body.find("BEGIN_REPORT\r\n");
    const std::size_t end = body.rfind("END_REPORT\r\n");
    if (begin == std::string::npos || end == std::string::npos) return "(no body)";
    header = body.substr(0, begin);
    body = body.substr(begin + 14, end - begin - 14);
    for (std::size_t p = 0; !images.empty() && (p = body.find(images, p)) != std::string::npos;)
      body.replace(p, images.size(), "@IMAGES@/");
    return body;
  }

  // Writes one section of one crossing (made current, with its culvert when index >= 0).
  std::string Section(bool si, ECrossing& x, int culvert,
                      const std::function<void(ECulvertReport&)>& write, bool collect = false) {
    return Write(
        si,
        [&](ECulvertReport& r) {
          r.m_crossings = {&x};
          r.SetCurrentCrossing(&x);
          if (culvert >= 0) r.SetCurrentCulvert(culvert);
          write(r);
        },
        collect);
  }

  static std::string Golden(const std::string& name) {
    return qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/reports/golden/sections/" +
                                  name + ".rpt");
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
  }

  qv7test::ScopedTempDir dir;
  CountingAnalysis analysis;
  std::string header;
  int reports = 0;
};

TEST_F(CulvertReportSections, TheRecordStartsAsAWordReportWithItsThreeDefaults) {
  ECulvertReport report;
  EXPECT_EQ(report.GetDocumentPath(), "QV7Report");
  EXPECT_EQ(report.m_reportType, kReportWord);
  EXPECT_EQ(report.m_tableCounter, 0);
  EXPECT_FALSE(report.m_culvertSectionsWritten);
  EXPECT_EQ(report.m_currentCrossing, nullptr);
  EXPECT_EQ(report.m_currentCulvert, nullptr);
  Write(false, [](ECulvertReport&) {});
  EXPECT_NE(
      header.find(
          "DEFAULT_LINESPACING\t1\r\n\r\nDEFAULT_SPACE_BEFORE\t0\r\n\r\nDEFAULT_SPACE_AFTER\t0\r\n"),
      std::string::npos)
      << header;
}

TEST_F(CulvertReportSections, HelpersFollowTheUnitSystemAndTheHeadwaterTableFlag) {
  EXPECT_DOUBLE_EQ(ECulvertReport::ConvertToReportUnits(10.0, "ft", "m"), 10.0);
  SetUnitSystemFlag(1);
  EXPECT_DOUBLE_EQ(ECulvertReport::ConvertToReportUnits(10.0, "ft", "m"), 3.048);
  EXPECT_DOUBLE_EQ(ECulvertReport::ConvertToReportUnits(1.0, "in", "mm"), 25.4);
  EXPECT_NEAR(ECulvertReport::ConvertToReportUnits(100.0, "cfs", "cms"), 2.8316846592, 1e-9);

  struct Case {
    const char* name;
    bool written;
    bool table;
  };
  for (const Case& c :
       {Case{"Culvert Summary Tables", false, true}, Case{"Culvert Summary Tables", true, true},
        Case{"Project Headwater Summary Table", false, true},
        Case{"Project Headwater Summary Table", true, false},
        Case{"Crossing Summary Table", false, false},
        Case{"culvert summary tables", false, false}}) {
    EXPECT_EQ(ECulvertReport::IsTableSection(c.name, c.written), c.table)
        << c.name << " " << c.written;
  }
  ECrossing x = FixtureA();
  EXPECT_EQ(ECulvertReport::GetCulvertCount(x), 2);
}

// Every golden fragment: the section written alone into a fresh report.
TEST_F(CulvertReportSections, SectionsMatchTheirGoldenFragments) {
  struct Case {
    const char* golden;
    char fixture;
    bool si;
    bool collect;
    int culvert;
    std::function<void(ECrossing&)> prepare;
    std::function<void(ECulvertReport&)> write;
  };
  auto none = [](ECrossing&) {};
  auto channel = [](int type) {
    return [type](ECrossing& x) { x.m_tailwaterChannel.m_channelType = type; };
  };
  auto crossingSummary = [](ECulvertReport& r) { r.WriteCrossingSummaryTable(r.m_siUnits); };
  auto culvertSummary = [](ECulvertReport& r) {
    std::string title;
    r.WriteCulvertSummaryTable(r.m_siUnits, 0, 2, false, title);
  };
  auto culvertData = [](int level) {
    return [level](ECulvertReport& r) {
      r.WriteCulvertData(r.m_siUnits, r.m_currentCulvert->m_culvertIndex, level);
    };
  };
  auto siteData = [](ECulvertReport& r) {
    r.WriteSiteData(r.m_siUnits, r.m_currentCulvert->m_culvertIndex, 2);
  };
  auto barrelData = [](ECulvertReport& r) {
    r.WriteCulvertBarrelData(r.m_siUnits, r.m_currentCulvert->m_culvertIndex, 2);
  };
  auto tailwaterData = [](ECulvertReport& r) {
    r.WriteTailwaterData(r.m_siUnits, TailwaterChannelTypeNames());
  };
  auto rating = [](ECulvertReport& r) { r.WriteTailwaterRatingCurve(r.m_siUnits); };
  auto roadway = [](ECulvertReport& r) { r.WriteRoadwayData(r.m_siUnits); };
  auto tapered = [](ECrossing& x) {
    x.m_output.m_throatElev = 100.5;
    x.m_output.m_crestElev = 101.0;
    x.m_output.m_throatElevSet = x.m_output.m_crestElevSet = true;
  };

  const std::vector<Case> cases = {
      {"crossing_summary_a_us", 'A', false, false, -1, none, crossingSummary},
      {"crossing_summary_a_si", 'A', true, false, -1, none, crossingSummary},
      {"crossing_summary_a_table_mode_us", 'A', false, true, -1, none, crossingSummary},
      {"crossing_summary_b_us", 'B', false, false, -1, none, crossingSummary},
      {"culvert_summary_a_us", 'A', false, false, 0, none, culvertSummary},
      {"culvert_summary_a_si", 'A', true, false, 0, none, culvertSummary},
      {"culvert_data_a_pipe_us", 'A', false, false, 0, none, culvertData(2)},
      {"culvert_data_a_pipe_si", 'A', true, false, 0, none, culvertData(2)},
      {"culvert_data_a_box_us", 'A', false, false, 1, none, culvertData(2)},
      {"culvert_data_b_embedded_us", 'B', false, false, 0, none, culvertData(3)},
      {"culvert_data_b_embedded_si", 'B', true, false, 0, none, culvertData(3)},
      {"culvert_data_b_ellipse_us", 'B', false, false, 1, none, culvertData(3)},
      {"culvert_data_b_ellipse_si", 'B', true, false, 1, none, culvertData(3)},
      {"site_data_a_box_us", 'A', false, false, 1, none, siteData},
      {"site_data_a_box_si", 'A', true, false, 1, none, siteData},
      {"site_data_a_box_table_mode_us", 'A', false, true, 1, none, siteData},
      {"site_data_b_toe_us", 'B', false, false, 0, none, siteData},
      {"barrel_data_a_box_us", 'A', false, false, 1, none, barrelData},
      {"barrel_data_a_pipe_tapered_si", 'A', true, false, 0, tapered, barrelData},
      {"tailwater_data_a_us", 'A', false, false, -1, none, tailwaterData},
      {"tailwater_data_a_si", 'A', true, false, -1, none, tailwaterData},
      {"tailwater_data_b_us", 'B', false, false, -1, none, tailwaterData},
      {"tailwater_data_b_table_mode_si", 'B', true, true, -1, none, tailwaterData},
      {"tailwater_data_c_constant_si", 'C', true, false, -1, none, tailwaterData},
      {"tailwater_data_c_curve_us", 'C', false, false, -1, channel(kTailwaterRatingCurve),
       tailwaterData},
      {"tailwater_data_c_irregular_us", 'C', false, false, -1, channel(kTailwaterIrregular),
       tailwaterData},
      {"tailwater_data_c_irregular_si", 'C', true, false, -1, channel(kTailwaterIrregular),
       tailwaterData},
      {"tailwater_rating_a_us", 'A', false, false, -1, none, rating},
      {"tailwater_rating_a_si", 'A', true, false, -1, none, rating},
      {"tailwater_rating_c_constant_us", 'C', false, false, -1, none, rating},
      {"tailwater_rating_c_curve_us", 'C', false, false, -1, channel(kTailwaterRatingCurve),
       rating},
      {"roadway_a_us", 'A', false, false, -1, none, roadway},
      {"roadway_a_si", 'A', true, false, -1, none, roadway},
      {"roadway_c_us", 'C', false, false, -1, none, roadway},
      {"roadway_c_si", 'C', true, false, -1, none, roadway},
      {"roadway_c_table_mode_us", 'C', false, true, -1, none, roadway},
  };
  for (const Case& c : cases) {
    ECrossing x = c.fixture == 'A' ? FixtureA() : c.fixture == 'B' ? FixtureB() : FixtureC();
    c.prepare(x);
    const std::string expected = Golden(c.golden);
    ASSERT_FALSE(expected.empty()) << c.golden;
    EXPECT_EQ(Section(c.si, x, c.culvert, c.write, c.collect), expected) << c.golden;
  }
}

// The barrel data list an inlet's throat and crest where its geometry placed them, at any
// datum: at 0 and below as above.
TEST_F(CulvertReportSections, BarrelDataListAPlacedThroatAndCrestAtAnyDatum) {
  auto barrelData = [](ECulvertReport& r) {
    r.WriteCulvertBarrelData(r.m_siUnits, r.m_currentCulvert->m_culvertIndex, 2);
  };
  struct Case {
    double throat, crest;
    bool placed;
    const char* throatRow;
    const char* crestRow;
  };
  for (const Case& c :
       {Case{-0.5, 0.0, true, "Inlet Throat Elevation: -0.50 ft", "Inlet Crest Elevation: 0.00 ft"},
        Case{-150.25, -149.5, true, "Inlet Throat Elevation: -150.25 ft",
             "Inlet Crest Elevation: -149.50 ft"},
        Case{100.5, 101.0, false, "", ""}}) {
    ECrossing x = FixtureA();
    x.m_output.m_throatElev = c.throat;
    x.m_output.m_crestElev = c.crest;
    x.m_output.m_throatElevSet = x.m_output.m_crestElevSet = c.placed;
    const std::string text = Section(false, x, 0, barrelData, false);
    EXPECT_EQ(text.find("Inlet Throat") != std::string::npos, c.placed) << c.throat;
    if (c.placed) {
      EXPECT_NE(text.find(c.throatRow), std::string::npos) << text;
      EXPECT_NE(text.find(c.crestRow), std::string::npos) << text;
    }
  }
}

TEST_F(CulvertReportSections, TheProjectHeadwaterTableAnalysesEveryCrossingOnceAndTakesItsRow) {
  ECrossing a = FixtureA();
  ECrossing b = FixtureB();
  std::string title = kTitle;
  const std::string body = Write(false, [&](ECulvertReport& r) {
    r.m_crossings = {&a, &b};
    r.SetCurrentCrossing(&a);
    r.WriteProjectHeadwaterTable(false, false, title);
  });
  EXPECT_EQ(body, Golden("project_headwater_ab_us"));
  EXPECT_TRUE(title.empty());
  EXPECT_EQ(analysis.analysed, (std::vector<std::string>{"Crossing A", "Crossing B"}));
  EXPECT_EQ(analysis.aopFlags, 0);

  // Without names anywhere: no names column and the wider margins; the next table keeps
  // the landscape page; a design flow missing from the list takes the entry before overtopping.
  ECrossing c = FixtureA();
  c.m_output.m_crossingFlow.m_designFlow = 125.0;
  ECrossing single = FixtureC();
  title.clear();
  analysis.analysed.clear();
  const std::string plain = Write(false, [&](ECulvertReport& r) {
    r.m_crossings = {&c, &single};
    r.WriteProjectHeadwaterTable(false, true, title);
  });
  EXPECT_EQ(analysis.analysed, (std::vector<std::string>{"Crossing A", "Crossing C"}));
  const std::size_t pipe = plain.find("DATA\t\"Crossing A\"\t\"Pipe\"");
  const std::size_t box = plain.find("DATA_NEXT_ROW\t\"Crossing A\"\t\"Box\"");
  const std::size_t third = plain.find("DATA_NEXT_ROW\t\"Crossing C\"\t\"Pipe C\"");
  EXPECT_TRUE(pipe < box && box < third && third != std::string::npos) << plain;
  EXPECT_EQ(Count(plain, "DATA"), 3);
  EXPECT_NE(plain.find("CHANGE_MARGIN 1.25 1.25 0.90 0.90\r\n"), std::string::npos) << plain;
  EXPECT_EQ(Count(plain, "CHANGE_ORIENTATION"), 1) << plain;
  EXPECT_EQ(plain.find("Discharge Names"), std::string::npos);
  EXPECT_NE(plain.find("DATA\t\"Crossing A\"\t\"Pipe\"\t\"150.00\"\t\"60.00\"\t\"104.30\""),
            std::string::npos)
      << plain;
  EXPECT_EQ(Count(plain, "WRITE_PARAGRAPH"), 0) << "no negative depth at that row, no footnote";
}

TEST_F(CulvertReportSections, CrossingSummaryRowsColumnsAndNumbers) {
  // One entry (the overtopping entry alone): only the overtopping row.
  ECrossing one = MakeCrossing({}, 1);
  one.m_output.m_headwaterElev = {104.0};
  one.m_output.m_inletInvertElev = {100.0, 104.0};
  one.m_overtoppingDischarge = 12.0;
  one.m_output.m_QOVERTOP = {12.0};
  ASSERT_EQ(one.m_output.m_crossingFlow.GetNumFlows(), 1);
  const std::string single =
      Section(false, one, -1, [](ECulvertReport& r) { r.WriteCrossingSummaryTable(false); });
  EXPECT_EQ(Count(single, "DATA"), 1) << single;
  // Its iteration count left empty, the header naming the row: the column holds counts only.
  EXPECT_NE(single.find("DATA\t\"104.00\"\t\"12.00\"\t\"12.00\"\t\"0.00\"\t\"\"\t\"\"\r\n"),
            std::string::npos)
      << single;
  EXPECT_NE(single.find("\t\"Iterations (last row: Overtopping)\"\r\n"), std::string::npos)
      << single;

  // A precision offset leaves this table at two decimals (but not the flows above it).
  ECrossing a = FixtureA();
  SetUnitSystemFlag(0);
  const std::string wide = Write(
      false,
      [&](ECulvertReport& r) {
        r.SetCurrentCrossing(&a);
        r.WriteCrossingSummaryTable(false);
      },
      false, 1);
  EXPECT_NE(wide.find("Minimum Flow: 50.000 cfs"), std::string::npos) << wide;
  EXPECT_NE(wide.find("DATA\t\"102.10\"\t\"50.00\"\t\"20.00\"\t\"30.00\"\t\"0.00\"\t\"\"\t\"3\""),
            std::string::npos)
      << wide;

  // Two culverts: seven columns without names, eight with.
  ECrossing b = FixtureB();
  const std::string named =
      Section(false, b, -1, [](ECulvertReport& r) { r.WriteCrossingSummaryTable(false); });
  const std::string plain =
      Section(false, a, -1, [](ECulvertReport& r) { r.WriteCrossingSummaryTable(false); });
  auto columns = [](const std::string& body) {
    const std::size_t p = body.find("WRITE_TABLE");
    return Count(body.substr(p, body.find("\r\n", p) - p), "\t");
  };
  EXPECT_EQ(columns(plain), 7);
  EXPECT_EQ(columns(named), 8);

  // A row whose balance did not converge shows so in place of its iteration count; the rows
  // beside it keep theirs.
  ECrossing marked = FixtureA();
  marked.m_balanceConverged[0] = false;
  const std::string notConverged =
      Section(false, marked, -1, [](ECulvertReport& r) { r.WriteCrossingSummaryTable(false); });
  EXPECT_NE(notConverged.find("DATA\t\"102.10\"\t\"50.00\"\t\"20.00\"\t\"30.00\"\t\"0.00\"\t\"\"\t"
                              "\"Iterations_never_converged\""),
            std::string::npos)
      << notConverged;
  EXPECT_EQ(Count(notConverged, "Iterations_never_converged"), 1) << notConverged;
}

TEST_F(CulvertReportSections, CulvertSummaryLayoutTitleAndFootnote) {
  ECrossing b = FixtureB();
  b.m_output.m_TOCH[0][0] = -1.0;
  b.m_output.m_TOCH[2][0] = -0.2;
  std::string title = kTitle;
  const std::string body = Section(false, b, 0, [&](ECulvertReport& r) {
    r.WriteCulvertSummaryTable(false, 0, 3, true, title);
    r.WriteCulvertSummaryTable(false, 0, 3, false, title);
  });
  // Names: narrow side margins; the title once, after the page commands, before the heading.
  EXPECT_EQ(
      body.find(
          "CHANGE_ORIENTATION\r\nCHANGE_MARGIN 1.25 1.25 0.40 0.40\r\nWRITE_HEADING\t\"" +
          std::string(kTitle) +
          "\"\t0\r\nWRITE_HEADING\t\"Table 1 - Culvert Summary Table: Embedded Pipe\"\t3\r\n"),
      0u)
      << body;
  EXPECT_TRUE(title.empty());
  EXPECT_EQ(Count(body, kTitle), 1);
  EXPECT_NE(body.find("Table 2 - Culvert Summary Table: Embedded Pipe"), std::string::npos);
  // Two negative cells, one footnote per table; the first table keeps the landscape page.
  EXPECT_EQ(Count(body, "\"0.0*\""), 4);
  EXPECT_EQ(Count(body, kBelowInvertFootnote), 2);
  EXPECT_EQ(Count(body, "CHANGE_ORIENTATION"), 3);
  const std::string portrait = "CHANGE_ORIENTATION\r\nCHANGE_MARGIN 1.00 1.00 1.25 1.25\r\n";
  EXPECT_EQ(body.substr(body.size() - portrait.size()), portrait);
  EXPECT_EQ(Count(body, portrait), 1) << "the first table leaves the page landscape";
  EXPECT_NE(body.find("DATA\t\"Q2\"\t\"25.00\"\t\"15.00\""), std::string::npos);
  EXPECT_NE(body.find("DATA_NEXT_ROW\t\"Overtopping\"\t\"90.00\"\t\"60.00\""), std::string::npos)
      << "the overtopping entry is an ordinary row here";
}

// A barrel without a normal depth (horizontal or adverse: the engine's -1) reads NA in the culvert
// summary and the project headwater table, as in the result tables, in either unit system; the
// mark converted as a depth would read -1.00 ft or -0.30 m.
TEST_F(CulvertReportSections, NoNormalDepthReadsNaAsInTheResultTables) {
  for (const bool si : {false, true}) {
    ECrossing b = FixtureB();
    for (auto& row : b.m_output.m_TDNO) row[0] = -1.0;
    std::string title;
    const std::string body = Section(si, b, 0, [&](ECulvertReport& r) {
      r.WriteCulvertSummaryTable(si, 0, 3, true, title);
      r.WriteProjectHeadwaterTable(si, false, title);
    });
    const std::string mark = si ? "\"-0.30\"" : "\"-1.00\"";
    EXPECT_EQ(Count(body, mark), 0) << (si ? "SI" : "US") << "\n" << body;
    EXPECT_GE(Count(body, "\"NA\""), 4) << (si ? "SI" : "US") << "\n" << body;
  }
}

TEST_F(CulvertReportSections, TableNumbersRunOnAcrossSectionsAndCrossings) {
  ECrossing a = FixtureA();
  ECrossing c = FixtureC();
  const std::string body = Write(false, [&](ECulvertReport& r) {
    std::string title;
    r.SetCurrentCrossing(&a);
    r.WriteCrossingSummaryTable(false);
    r.SetCurrentCulvert(1);
    r.WriteCulvertSummaryTable(false, 1, 2, false, title);
    r.SetCurrentCrossing(&c);
    r.WriteTailwaterRatingCurve(false);
  });
  EXPECT_NE(body.find("Table 1 - Summary of Culvert Flows at crossing: Crossing A"),
            std::string::npos);
  EXPECT_NE(body.find("Table 2 - Culvert Summary Table: Box"), std::string::npos);
  EXPECT_NE(body.find("Table 3 - Downstream Channel Rating Curve (crossing: Crossing C)"),
            std::string::npos);
}

TEST_F(CulvertReportSections, NotesUnitsAndOutletOptionInBothModes) {
  ECrossing a = FixtureA();
  g_projectNotes = "Design review copy.";
  SetOutletControlOptionValue(1);
  SetExitLossOptionValue(1);
  auto write = [&](ECulvertReport& r) {
    r.WriteProjectNotes();
    r.WriteProjectUnits(r.m_siUnits);
    r.WriteOutletControlOption(r.m_siUnits);
    r.WriteCrossingNotes();
    r.WriteCulvertNotes(3);
  };
  EXPECT_EQ(
      Section(true, a, 0, write),
      "WRITE_HEADING\t\"Project Notes\"\t2\r\nWRITE_PARAGRAPH\t\"Design review copy.\"\r\n"
      "WRITE_PARAGRAPH\t\"Project Units: SI Units (Metric)\"\r\n"
      "WRITE_PARAGRAPH\t\"Outlet Control Option: Full Flow\"\r\nWRITE_PARAGRAPH\t\"Exit Loss Option: USU Method\"\r\n"
      "WRITE_HEADING\t\"Crossing Notes\"\t2\r\nWRITE_PARAGRAPH\t\"County road over Mill Creek.\"\r\n"
      "WRITE_HEADING\t\"Culvert Notes\"\t3\r\nWRITE_PARAGRAPH\t\"Existing pipe.\"\r\n");
  SetOutletControlOptionValue(2);
  SetExitLossOptionValue(0);
  a.m_notes.clear();
  EXPECT_EQ(
      Section(false, a, 0, write, true),
      "WRITE_HEADING\t\"Project Notes\"\t2\r\nWRITE_PARAGRAPH\t\"Design review copy.\"\r\n"
      "WRITE_PARAGRAPH\t\"\"\r\nDATA\t\"Project Units\"\t\"U.S. Customary Units\"\t\"\"\r\n"
      "WRITE_TABLE\t\"Parameter\"\t\"Value\"\r\n"
      "WRITE_PARAGRAPH\t\"\"\r\nDATA\t\"Outlet Control Option\"\t\"Profiles\"\t\"\"\r\n"
      "DATA_NEXT_ROW\t\"Exit Loss Option\"\t\"Standard Method\"\t\"\"\r\nWRITE_TABLE\t\"Parameter\"\t\"Value\"\r\n"
      // Empty crossing notes: no bare heading.

      "WRITE_HEADING\t\"Culvert Notes\"\t3\r\nWRITE_PARAGRAPH\t\"Existing pipe.\"\r\n");
}

TEST_F(CulvertReportSections, CulvertDataEdgeRows) {
  ECrossing a = FixtureA();
  auto data = [](ECulvertReport& r) { r.WriteCulvertData(false, 1, 2); };
  // A shape code the database does not hold shows its number.
  a.m_culverts[1].m_shapeCode = 42;
  EXPECT_NE(Section(false, a, 1, data).find("WRITE_PARAGRAPH\t\"Barrel Shape: 42\"\r\n"),
            std::string::npos);
  // Double broken-back with a separate bottom (shape 5 or more): each section's n twice.
  a.m_culverts[1].m_shapeCode = 5;
  a.m_culverts[1].m_brokenBackData.m_brokenBackType = 2;
  a.m_culverts[1].m_bottomManningsN = 0.02;
  a.m_culverts[1].m_brokenBackData.m_runoutBottomManningsN = 0.03;
  const std::string body = Section(false, a, 1, data);
  for (
      const char* line :
      {"\"Upper & Middle Section Material: Concrete\"", "\"Lower Section Material: Steel\"",
       "\"Upper & Middle Section Manning's n: 0.0120 (top and sides)\"\r\nWRITE_PARAGRAPH\t\"Upper & Middle Section "
       "Manning's n: 0.0200 (bottom)\"\r\nWRITE_PARAGRAPH\t\"Lower Section Manning's n: 0.0240 (top and sides)\"\r\n"
       "WRITE_PARAGRAPH\t\"Lower Section Manning's n: 0.0300 (bottom)\"",
       "\"Culvert Type: Double Broken-back\""}) {
    EXPECT_NE(body.find(line), std::string::npos) << line << "\n" << body;
  }
  // Table mode: one three-column table with an empty units column but for the embedment.
  const std::string table = Section(
      true, a, 0, [](ECulvertReport& r) { r.WriteCulvertData(true, 0, 2); }, true);
  EXPECT_NE(table.find("DATA\t\"Barrel Shape\"\t\"Circular\"\t\"\"\r\n"), std::string::npos)
      << table;
  EXPECT_NE(table.find("DATA_NEXT_ROW\t\"Barrel Diameter\"\t\"914 mm\"\t\"\"\r\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("DATA_NEXT_ROW\t\"Embedment\"\t\"0\"\t\"mm\"\r\n"), std::string::npos)
      << table;
  EXPECT_NE(table.find("WRITE_TABLE\t\"Parameter\"\t\"Value\"\t\"Units\"\r\n"), std::string::npos)
      << table;
}

TEST_F(CulvertReportSections, BrokenBackSlopesFollowTheBreakPoints) {
  ECrossing a = FixtureA();
  SiteData& s = a.m_culverts[1].m_siteData;
  s.m_breakStation = 17.0;
  s.m_breakElevation = 99.2;
  s.m_outletStation = 131.0;
  s.m_outletElevation = 94.1;
  const double upper =
      (s.m_inletElevation - s.m_breakElevation) / (s.m_breakStation - s.m_inletStation);
  const double runout =
      (s.m_breakElevation - s.m_outletElevation) / (s.m_outletStation - s.m_breakStation);
  SetUnitSystemFlag(0);
  const std::string body = Write(
      false,
      [&](ECulvertReport& r) {
        r.SetCurrentCrossing(&a);
        r.WriteCulvertBarrelData(false, 1, 2);
      },
      false, 4);
  char expected[200];
  // Four slope decimals and the precision offset's four more.
  std::snprintf(expected, sizeof expected, "\"Upper Culvert Section Slope: %.8f ft/ft\"", upper);
  EXPECT_NE(body.find(expected), std::string::npos) << expected << "\n" << body;
  std::snprintf(expected, sizeof expected, "\"Runout Culvert Section Slope: %.8f ft/ft\"", runout);
  EXPECT_NE(body.find(expected), std::string::npos) << expected << "\n" << body;

  // Toe data: the ends are the toe points, and no break rows are listed as site data.
  s.m_siteDataOption = 1;
  s.m_upstreamStation = -3.0;
  s.m_upstreamElevation = 100.6;
  s.m_downstreamStation = 140.0;
  s.m_downstreamElevation = 93.5;
  const std::string toe = Section(false, a, 1, [](ECulvertReport& r) {
    r.WriteCulvertBarrelData(false, 1, 2);
    r.WriteSiteData(false, 1, 2);
  });
  std::snprintf(expected, sizeof expected, "\"Upper Culvert Section Slope: %.4f ft/ft\"",
                (100.6 - 99.2) / (17.0 + 3.0));
  EXPECT_NE(toe.find(expected), std::string::npos) << toe;
  std::snprintf(expected, sizeof expected, "\"Runout Culvert Section Slope: %.4f ft/ft\"",
                (99.2 - 93.5) / (140.0 - 17.0));
  EXPECT_NE(toe.find(expected), std::string::npos) << toe;
  EXPECT_EQ(toe.find("Break Station"), std::string::npos);
}

// A broken-back barrel is as long as its sections and each section slope is named by its
// section. By hand: a 42 in pipe from (0, 100) over the break (40, 85) to (140, 84) is
// sqrt(40^2 + 15^2) + sqrt(100^2 + 1^2) = 142.73 ft long (the chord is 140.91 ft); with a
// second break, (0, 100), (20, 98), (50, 86), (150, 85): 20.10 + 32.31 + 100.00 = 152.42 ft.
TEST_F(CulvertReportSections, BrokenBackLengthIsAlongTheSections) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::pair<double, double>> points;  // (station, invert), inlet first
    std::vector<std::pair<const char*, double>> slopes;
  } cases[] = {
      {"single",
       1,
       {{0, 100}, {40, 85}, {140, 84}},
       {{"Upper Culvert Section Slope", 15.0 / 40.0},
        {"Runout Culvert Section Slope", 1.0 / 100.0}}},
      {"double",
       2,
       {{0, 100}, {20, 98}, {50, 86}, {150, 85}},
       {{"Upper Culvert Section Slope", 2.0 / 20.0},
        {"Steep Culvert Section Slope", 12.0 / 30.0},
        {"Runout Culvert Section Slope", 1.0 / 100.0}}},
  };
  for (const Case& k : cases) {
    ECrossing a = FixtureA();
    EQV7CulvertCalcs& c = a.m_culverts[1];
    c.m_shapeCode = 1;
    c.m_rise = c.m_span = 3.5;
    c.m_brokenBackData.m_brokenBackType = k.type;
    SiteData& s = c.m_siteData;
    const auto& p = k.points;
    s.m_inletStation = p.front().first;
    s.m_inletElevation = p.front().second;
    s.m_outletStation = p.back().first;
    s.m_outletElevation = p.back().second;
    if (k.type == 1) {
      s.m_breakStation = p[1].first;
      s.m_breakElevation = p[1].second;
    } else {
      s.m_upperBreakStation = p[1].first;
      s.m_upperBreakElevation = p[1].second;
      s.m_lowerBreakStation = p[2].first;
      s.m_lowerBreakElevation = p[2].second;
    }
    a.m_output.m_inletInvertElev[1] = p.front().second;
    a.m_output.m_outletInvertElev[1] = p.back().second;
    const double chord =
        std::hypot(p.back().first - p.front().first, p.back().second - p.front().second);
    a.m_output.m_barrelLength[1] = chord;
    double along = 0.0;
    for (size_t i = 1; i < p.size(); ++i)
      along += std::hypot(p[i].first - p[i - 1].first, p[i].second - p[i - 1].second);
    SetUnitSystemFlag(0);
    const std::string body =
        Section(false, a, 1, [](ECulvertReport& r) { r.WriteCulvertBarrelData(false, 1, 2); });
    char expected[200];
    std::snprintf(expected, sizeof expected, "\"Culvert Length: %.2f ft\"", along);
    EXPECT_NE(body.find(expected), std::string::npos) << k.name << " " << expected << "\n" << body;
    std::snprintf(expected, sizeof expected, "Culvert Length: %.2f ft", chord);
    EXPECT_EQ(body.find(expected), std::string::npos) << k.name << "\n" << body;
    for (const auto& [label, slope] : k.slopes) {
      std::snprintf(expected, sizeof expected, "\"%s: %.4f ft/ft\"", label, slope);
      EXPECT_NE(body.find(expected), std::string::npos) << k.name << " " << expected << "\n"
                                                        << body;
    }
  }
  EXPECT_NEAR(std::hypot(40.0, 15.0) + std::hypot(100.0, 1.0), 142.73, 0.005);
}

// Slopes a reviewer would misread with two decimals: 0.005 would print as 0.01, twice itself.
TEST_F(CulvertReportSections, EverySlopePrintsWithFourDecimals) {
  struct Case {
    const char* what;
    bool si;
    std::function<void(ECrossing&)> prepare;
    std::function<void(ECulvertReport&)> write;
    const char* expected;
  };
  auto tailwater = [](ECulvertReport& r) {
    r.WriteTailwaterData(r.m_siUnits, TailwaterChannelTypeNames());
  };
  auto barrel = [](int culvert) {
    return [culvert](ECulvertReport& r) {
      r.SetCurrentCulvert(culvert);
      r.WriteCulvertBarrelData(r.m_siUnits, culvert, 2);
    };
  };
  auto channel = [](int type, double slope) {
    return [type, slope](ECrossing& x) {
      x.m_tailwaterChannel.m_channelType = type;
      x.m_tailwaterChannel.m_channelSlope = slope;
    };
  };
  // A double broken-back barrel: inlet (0, 100), upper break (10, 99), lower break
  // (40, 96.5), outlet (130, 96): slopes 1/10, 2.5/30 and 0.5/90 = 0.00556.
  auto doubleBrokenBack = [](ECrossing& x) {
    EQV7CulvertCalcs& c = x.m_culverts[1];
    c.m_brokenBackData.m_brokenBackType = 2;
    SiteData& s = c.m_siteData;
    s.m_siteDataOption = 2;
    s.m_inletStation = 0.0;
    s.m_inletElevation = 100.0;
    s.m_upperBreakStation = 10.0;
    s.m_upperBreakElevation = 99.0;
    s.m_lowerBreakStation = 40.0;
    s.m_lowerBreakElevation = 96.5;
    s.m_outletStation = 130.0;
    s.m_outletElevation = 96.0;
  };
  auto straight = [](double slope) {
    return [slope](ECrossing& x) { x.m_output.m_barrelSlope[0] = slope; };
  };
  const std::vector<Case> cases = {
      {"rectangular channel", false, channel(kTailwaterRectangular, 0.005), tailwater,
       "\"Channel Slope: 0.0050 ft/ft\""},
      {"trapezoidal channel, SI", true, channel(kTailwaterTrapezoidal, 0.005), tailwater,
       "\"Channel Slope: 0.0050 m/m\""},
      {"irregular channel", false, channel(kTailwaterIrregular, 0.0004), tailwater,
       "\"Channel Slope: 0.0004 ft/ft\""},
      {"straight barrel", false, straight(0.0056), barrel(0), "\"Culvert Slope: 0.0056 ft/ft\""},
      {"double broken-back, upper", false, doubleBrokenBack, barrel(1),
       "\"Upper Culvert Section Slope: 0.1000 ft/ft\""},
      {"double broken-back, steep", false, doubleBrokenBack, barrel(1),
       "\"Steep Culvert Section Slope: 0.0833 ft/ft\""},
      {"double broken-back, runout", false, doubleBrokenBack, barrel(1),
       "\"Runout Culvert Section Slope: 0.0056 ft/ft\""},
  };
  for (const Case& c : cases) {
    ECrossing x = FixtureA();
    c.prepare(x);
    const std::string body = Section(c.si, x, -1, c.write);
    EXPECT_NE(body.find(c.expected), std::string::npos) << c.what << "\n" << body;
  }
}

// A broken-back culvert whose project file stores the runout's material by number only prints
// the material's name; a bed n left at 0 under a stream-simulation record names its source.
TEST_F(CulvertReportSections, CulvertDataNamesEveryMaterialAndNoBedNIsZero) {
  ECrossing a = FixtureA();
  EQV7CulvertCalcs& box = a.m_culverts[1];
  box.m_brokenBackData.m_runoutMaterialName.clear();
  box.m_brokenBackData.m_runoutMaterial = 1;  // the concrete box's first material
  const std::string data =
      Section(false, a, 1, [](ECulvertReport& r) { r.WriteCulvertData(false, 1, 3); });
  EXPECT_NE(data.find("\"Lower Section Material: Concrete\""), std::string::npos) << data;

  ECrossing b = FixtureA();
  EQV7CulvertCalcs& pipe = b.m_culverts[0];
  pipe.m_embedmentDepth = 6.0;  // in
  pipe.m_bottomManningsN = 0.0;
  b.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  const std::string bed =
      Section(false, b, 0, [](ECulvertReport& r) { r.WriteCulvertData(false, 0, 3); });
  EXPECT_EQ(bed.find("0.0000 (bottom)"), std::string::npos) << bed;
  EXPECT_NE(bed.find("\"Manning's n: from the streambed (bottom)\""), std::string::npos) << bed;
}

// A bottom n left at 0 prints the n the analysis computes the bed with: an embedded bed's own
// 0.035, a bare bottom the barrel's n, a runout with none of its own the barrel's bed.
TEST_F(CulvertReportSections, BottomNLeftAtZeroPrintsTheAnalysisN) {
  struct Case {
    const char* name;
    int culvert;
    int shape;
    double embedment;  // in
    const char* line;
  };
  const Case cases[] = {
      {"embedded pipe", 0, 1, 6.0, "\"Manning's n: 0.0350 (bottom)\""},
      {"bare box bottom", 0, 5, 0.0, "\"Manning's n: 0.0120 (bottom)\""},
      {"embedded broken-back runout", 1, 2, 6.0, "\"Lower Section Manning's n: 0.0350 (bottom)\""},
  };
  for (const Case& c : cases) {
    ECrossing a = FixtureA();
    EQV7CulvertCalcs& culvert = a.m_culverts[static_cast<size_t>(c.culvert)];
    culvert.m_shapeCode = c.shape;
    culvert.m_embedmentDepth = c.embedment;
    culvert.m_bottomManningsN = 0.0;
    culvert.m_brokenBackData.m_runoutBottomManningsN = 0.0;
    const int index = c.culvert;
    const std::string data = Section(
        false, a, index, [index](ECulvertReport& r) { r.WriteCulvertData(false, index, 3); });
    EXPECT_EQ(data.find("0.0000 (bottom)"), std::string::npos) << c.name << "\n" << data;
    EXPECT_NE(data.find(c.line), std::string::npos) << c.name << "\n" << data;
  }
}

// Barrel sizes and embedments: whole millimetres in SI, 2 decimals in feet and inches.
TEST_F(CulvertReportSections, BarrelSizesInWholeMillimetres) {
  struct Case {
    bool si;
    int culvert;
    std::vector<const char*> lines;
  };
  // FixtureB: a 5 ft pipe embedded 6 in, a 2.5 ft x 1.5 ft ellipse.
  const Case cases[] = {
      {true, 0, {"\"Barrel Diameter: 1524 mm\"", "\"Embedment: 152 mm\""}},
      {true, 1, {"\"Barrel Span: 762 mm\"", "\"Barrel Rise: 457 mm\"", "\"Embedment: 0 mm\""}},
      {false, 0, {"\"Barrel Diameter: 5.00 ft\"", "\"Embedment: 6.00 in\""}},
      {false, 1, {"\"Barrel Span: 30.00 in\"", "\"Barrel Rise: 18.00 in\""}},
  };
  for (const Case& c : cases) {
    ECrossing b = FixtureB();
    const Case& k = c;
    const std::string data = Section(
        c.si, b, c.culvert, [&k](ECulvertReport& r) { r.WriteCulvertData(k.si, k.culvert, 3); });
    for (const char* line : c.lines)
      EXPECT_NE(data.find(line), std::string::npos) << line << "\n" << data;
  }
}

TEST_F(CulvertReportSections, TailwaterAndRoadwayEdgeCases) {
  ECrossing c = FixtureC();
  // A type without a name: its number and no type rows.
  c.m_tailwaterChannel.m_channelType = 9;
  EXPECT_EQ(
      Section(false, c, -1,
              [](ECulvertReport& r) { r.WriteTailwaterData(false, TailwaterChannelTypeNames()); }),
      "WRITE_HEADING\t\"Tailwater Channel Data for Crossing: Crossing C\"\t2\r\n"
      "WRITE_PARAGRAPH\t\"Tailwater Channel Option: 9\"\r\n");
  // Triangular: a side slope and no bottom width.
  ECrossing a = FixtureA();
  a.m_tailwaterChannel.m_channelType = kTailwaterTriangular;
  a.m_tailwaterChannel.m_sideSlope = 3.0;
  const std::string triangle = Section(false, a, -1, [](ECulvertReport& r) {
    r.WriteTailwaterData(false, TailwaterChannelTypeNames());
  });
  EXPECT_EQ(triangle.find("Bottom Width"), std::string::npos);
  EXPECT_NE(triangle.find("\"Side Slope (H:V): 3.00\""), std::string::npos);
  // SI: the weir coefficient unchanged, lengths in m.
  c = FixtureC();
  c.m_roadway.m_roadwayType = 1;
  c.m_roadway.m_crestLength = 50.0;
  EXPECT_NE(Section(true, c, -1, [](ECulvertReport& r) { r.WriteRoadwayData(true); })
                .find("\"Crest Length: 15.24 m\""),
            std::string::npos);
  // Constant tailwater: no plot; the others: their picture kind under the heading.
  c = FixtureC();
  EXPECT_EQ(
      Section(false, c, -1, [](ECulvertReport& r) { r.WriteTailwaterRatingCurvePlot(false); }), "");
  c.m_tailwaterChannel.m_channelType = kTailwaterRatingCurve;
  EXPECT_EQ(
      Section(false, c, -1, [](ECulvertReport& r) { r.WriteTailwaterRatingCurvePlot(false); }),
      "WRITE_HEADING\t\"Tailwater Rating Curve Plot for crossing: Crossing C\"\t3\r\n"
      "ADD_PICTURE\t\"@IMAGES@/0.bmp\"\tINCHES\t6\r\n");
  ASSERT_EQ(g_saved.size(), 1u);
  EXPECT_EQ(g_saved[0].title, "Downstream Channel Rating Curve");
}

// Fixture C's irregular channel and roadway: their button rows name the tables below, which
// list the points as the tailwater and roadway sections do.
TEST_F(CulvertReportSections, TheCrossingInputListsThePointsItsButtonsHold) {
  ECrossing x = FixtureC();
  x.m_tailwaterChannel.m_channelType = kTailwaterIrregular;
  ASSERT_NE(x.m_roadway.m_roadwayType, 1);
  const std::string input =
      Section(false, x, -1, [](ECulvertReport& r) { r.WriteCrossingInput(false); });
  const std::string sections = Section(false, x, -1, [](ECulvertReport& r) {
    r.WriteTailwaterData(false, kChannelTypeOptions);
    r.WriteRoadwayData(false);
  });
  for (const char* label : {"Irregular Channel", "Irregular Shape"})
    EXPECT_NE(input.find(std::string("\"") + label + "\"\t\"the points below\""), std::string::npos)
        << label << "\n"
        << input;
  for (const char* heading :
       {"User Defined Channel Cross-Section", "Irregular Roadway Cross-Section"}) {
    const std::string h = std::string("WRITE_HEADING\t\"") + heading + "\"\t3\r\n";
    const std::size_t in = input.find(h), there = sections.find(h);
    ASSERT_NE(in, std::string::npos) << heading << "\n" << input;
    ASSERT_NE(there, std::string::npos) << heading;
    const std::size_t inEnd = input.find("WRITE_TABLE", in),
                      thereEnd = sections.find("WRITE_TABLE", there);
    EXPECT_EQ(input.substr(in, input.find("\r\n", inEnd) - in),
              sections.substr(there, sections.find("\r\n", thereEnd) - there));
  }
}

// A script table's cells by its header: the table whose WRITE_TABLE line holds `column`, its
// data rows' cells in that column.
std::vector<std::string> ScriptColumn(const std::string& body, const std::string& column) {
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t p = line.find('"'); p != std::string::npos; p = line.find('"', p)) {
      const std::size_t end = line.find('"', p + 1);
      out.push_back(line.substr(p + 1, end - p - 1));
      p = end + 1;
    }
    return out;
  };
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = body.substr(start, end - start);
    if (line.rfind("DATA", 0) == 0) rows.push_back(cells(line));
    if (line.rfind("WRITE_TABLE", 0) != 0) continue;
    const std::vector<std::string> header = cells(line);
    const auto at = std::find(header.begin(), header.end(), column);
    if (at == header.end()) {
      rows.clear();
      continue;
    }
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row[static_cast<std::size_t>(at - header.begin())]);
    return out;
  }
  return {};
}

// The coefficient a reviewer checks the roadway flow with (Q = C L H^1.5), in the flow summary's
// rows where the road carries flow. Expected: the discharge-coefficient chart for roadway
// overtopping of the highway culvert design manual (2001) read by hand at the row's head over the
// crest, or its ratio to the top width, and the tailwater's submergence (kt); an entered
// coefficient takes the gravel kt curve. SI: the U.S. value times sqrt(0.3048) = 0.55209.
TEST_F(CulvertReportSections, TheFlowSummaryPrintsTheRoadwayWeirCoefficientOfEachRow) {
  struct Case {
    const char* what;
    int surface;         // 1 paved, 2 gravel, 3 entered
    double topWidth;     // ft
    double head;         // ft over the crest at the row's headwater
    double submergence;  // (TW - crest) / H; negative: the tailwater stays below the crest
    bool irregular;      // a V of two segments at one head instead of the constant crest
    bool si;
    double chart;    // the coefficient read off the chart, in the report's units
    double reading;  // how closely the chart reads
  };
  const Case cases[] = {
      {"paved, H 1 ft", 1, 40.0, 1.0, -1.0, false, false, 3.03, 0.005},
      {"gravel, H 1 ft", 2, 40.0, 1.0, -1.0, false, false, 2.82, 0.005},
      {"paved, H/L 0.2", 1, 40.0, 8.0, -1.0, false, false, 3.075, 0.005},
      {"gravel, H/L 0.2", 2, 40.0, 8.0, -1.0, false, false, 3.00, 0.005},
      {"paved, H 1 ft, submergence 0.9 (kt 0.92)", 1, 40.0, 1.0, 0.9, false, false, 3.03 * 0.92,
       0.015},
      {"entered 2.90", 3, 40.0, 1.0, -1.0, false, false, 2.90, 0.0005},
      {"entered 2.90, submergence 0.9 (kt 0.86)", 3, 40.0, 1.0, 0.9, false, false, 2.90 * 0.86,
       0.015},
      {"irregular paved, H 1 ft on both segments", 1, 40.0, 1.0, -1.0, true, false, 3.03, 0.005},
      {"SI paved, H 0.3048 m", 1, 40.0, 1.0, -1.0, false, true, 3.03 * 0.55209, 0.003},
      {"SI gravel, H 0.3048 m", 2, 40.0, 1.0, -1.0, false, true, 2.82 * 0.55209, 0.003},
      {"SI entered 2.90", 3, 40.0, 1.0, -1.0, false, true, 2.90 * 0.55209, 0.0005},
  };
  for (const Case& c : cases) {
    ECrossing x = FixtureA();
    RoadwayData& road = x.m_roadway;
    road.m_surface = c.surface;
    road.m_weirCoefficient = c.surface == 3 ? 2.90 : 0.0;
    road.m_topWidth = c.topWidth;
    const double crest = c.irregular ? 110.5 : road.m_crestElevation;  // the segments' middle
    if (c.irregular) {
      road.m_roadwayType = 2;
      road.SetNumPoints(3);
      for (int k = 0; k < 3; ++k) {
        road.m_stations[static_cast<size_t>(k)] = 50.0 * k;
        road.m_elevations[static_cast<size_t>(k)] = k == 1 ? 110.0 : 111.0;
      }
    }
    EQV7Output& out = x.m_output;
    out.m_headwaterElev[2] = crest + c.head;
    if (c.submergence >= 0.0) out.m_TWELEV[2] = crest + c.submergence * c.head;
    out.m_QP[2][2] = 25.0;  // the road carries flow in the last flow row only
    const std::string body =
        Section(c.si, x, -1, [](ECulvertReport& r) { r.WriteCrossingSummaryTable(r.m_siUnits); });
    const std::vector<std::string> column = ScriptColumn(
        body, c.si ? "Roadway Weir Coefficient (m^0.5/s)" : "Roadway Weir Coefficient (ft^0.5/s)");
    ASSERT_EQ(column.size(), 4u) << c.what << "\n" << body;
    // No roadway flow, no coefficient; the overtopping row is the crest itself.
    EXPECT_EQ(column[0], "") << c.what;
    EXPECT_EQ(column[1], "") << c.what;
    EXPECT_EQ(column[3], "") << c.what;
    ASSERT_FALSE(column[2].empty()) << c.what;
    EXPECT_NEAR(std::stod(column[2]), c.chart, c.reading) << c.what << ": " << column[2];
  }
}

// A paved or gravel road's input echo and roadway section say how its coefficient is taken and
// from what; an entered one prints its value as the input grid shows it, and no source.
TEST_F(CulvertReportSections, TheCrossingInputSaysHowTheRoadwayWeirCoefficientIsTaken) {
  for (const bool si : {false, true}) {
    for (const int surface : {1, 2, 3}) {
      ECrossing x = FixtureA();
      x.m_roadway.m_surface = surface;
      x.m_roadway.m_weirCoefficient = surface == 3 ? 2.90 : 0.0;
      const std::string body =
          Section(si, x, -1, [si](ECulvertReport& r) { r.WriteCrossingInput(si); });
      const std::string unit = si ? "m^0.5/s" : "ft^0.5/s";
      const std::string what = "surface " + std::to_string(surface) + (si ? ", SI" : ", U.S.");
      if (surface == 3) {
        EXPECT_NE(body.find("\t\"Weir Coefficient\"\t\"2.90\""), std::string::npos) << what << "\n"
                                                                                    << body;
        EXPECT_EQ(body.find("Weir Coefficient Source"), std::string::npos) << what;
        EXPECT_EQ(body.find("Weir Coefficient ("), std::string::npos) << what;
        continue;
      }
      const std::string surfaceName = surface == 1 ? "Paved" : "Gravel";
      // Each row on the lines after the surface's, in this order.
      const std::vector<std::pair<std::string, std::string>> expected = {
          {"Roadway Surface", surfaceName},
          {"Weir Coefficient (" + unit + ")", "At each flow, in the flow summary"},
          {"Weir Coefficient Curve", surfaceName + ", by the head over the crest"},
          {"Weir Coefficient Reduced for", "The tailwater's submergence"},
          {"Weir Coefficient Chart", "Roadway overtopping coefficients"},
          {"Weir Coefficient Source", "Highway culvert manual, 2nd ed. (2001)"}};
      // The roadway section, which the full report prints, says the same.
      const std::string roadway =
          Section(si, x, -1, [si](ECulvertReport& r) { r.WriteRoadwayData(si); });
      std::size_t inInput = 0, inRoadway = 0;
      for (const auto& [label, value] : expected) {
        const std::size_t row = body.find("\t\"" + label + "\"\t\"" + value + "\"", inInput);
        ASSERT_NE(row, std::string::npos) << what << ": " << label << "\n" << body;
        EXPECT_GT(row, inInput) << what << ": " << label;
        inInput = row;
        const std::size_t paragraph =
            roadway.find("WRITE_PARAGRAPH\t\"" + label + ": " + value + "\"\r\n", inRoadway);
        ASSERT_NE(paragraph, std::string::npos) << what << ": " << label << "\n" << roadway;
        inRoadway = paragraph;
      }
    }
  }
}

TEST_F(CulvertReportSections, InputDataCopiesTheInputGridsTexts) {
  ECrossing x = FixtureA();
  x.m_culverts.push_back(x.m_culverts[0]);
  x.m_culverts[2].m_name = "Third";
  x.m_culverts[2].m_culvertIndex = 2;
  const std::string body = Section(false, x, -1, [](ECulvertReport& r) {
    r.WriteCrossingInput(false);
    for (int i = 0; i < ECulvertReport::GetCulvertCount(*r.m_currentCrossing); ++i) {
      r.SetCurrentCulvert(i);
      r.WriteCulvertInput(false, i);
    }
  });
  // The expected texts: the same grids filled here.
  auto table = [](const CSpreadSheetZOLT& grid) {
    std::string text;
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      text += r == 1 ? "DATA" : "DATA_NEXT_ROW";
      for (int c = 0; c < grid.GetColumnCount(); ++c) {
        std::string cell = grid.GetText(r, c);
        std::replace(cell.begin(), cell.end(), '\n', ' ');
        // A button caption or the editor's slope hint is no value on paper; a button's row
        // names where its points are (the computed rating curve: what it comes from).
        if (cell == "View...") cell = "computed from the channel";
        if (cell == "Define..." || cell == "_:1" || cell == "(_:1)") cell.clear();
        // The shape database's ordinal sign prints as the degree sign it stands for.
        for (std::size_t at; (at = cell.find("\xC2\xBA")) != std::string::npos;)
          cell.replace(at, 2, "\xC2\xB0");
        // A value the grid shows with 3 to 6 decimals: slopes and Manning's n at 4, the rest at 2.
        if (c == 1 && cell.find('.') != std::string::npos &&
            cell.find_first_not_of("-0123456789.") == std::string::npos) {
          const std::string units = grid.GetText(r, 2);
          const bool fine =
              units == "ft/ft" || grid.GetText(r, 0).find("Manning") != std::string::npos;
          char buffer[64];
          std::snprintf(buffer, sizeof buffer, "%.*f", fine ? 4 : 2, std::stod(cell));
          cell = buffer;
        }
        text += "\t\"" + cell + "\"";
      }
      text += "\r\n";
      // A paved road has no coefficient of its own: its rows say how the analysis takes it.
      if (grid.GetText(r, 0) == "Roadway Surface" && grid.GetText(r, 1) == "Paved")
        text +=
            "DATA_NEXT_ROW\t\"Weir Coefficient (ft^0.5/s)\"\t\"At each flow, in the flow "
            "summary\"\t\"\"\r\n"
            "DATA_NEXT_ROW\t\"Weir Coefficient Curve\"\t\"Paved, by the head over the crest\"\t\"\"\r\n"
            "DATA_NEXT_ROW\t\"Weir Coefficient Reduced for\"\t\"The tailwater's submergence\"\t\"\"\r\n"
            "DATA_NEXT_ROW\t\"Weir Coefficient Chart\"\t\"Roadway overtopping coefficients\"\t\"\"\r\n"
            "DATA_NEXT_ROW\t\"Weir Coefficient Source\"\t\"Highway culvert manual, 2nd ed. "
            "(2001)\"\t\"\"\r\n";
    }
    return text + "WRITE_TABLE\t\"Parameter\"\t\"Value\"\t\"Units\"\r\n";
  };
  ECrossing copy = FixtureA();
  copy.m_culverts.push_back(copy.m_culverts[0]);
  copy.m_culverts[2].m_name = "Third";
  std::string expected;
  {
    CSpreadSheetZOLT grid;
    FillCrossingInputGrid(copy, grid, false, false, false, false);
    ASSERT_GT(grid.GetRowCount(), 1);
    expected += "WRITE_HEADING\t\"Crossing Input: Crossing A\"\t2\r\n" + table(grid);
  }
  for (int i = 0; i < 3; ++i) {
    CSpreadSheetZOLT grid;
    bool reload = true;
    FillCulvertInputGrid(copy.m_culverts[static_cast<size_t>(i)], grid, reload, false);
    ASSERT_GT(grid.GetRowCount(), 1);
    expected +=
        "WRITE_HEADING\t\"Culvert Input: " + copy.m_culverts[static_cast<size_t>(i)].m_name +
        "\"\t2\r\n" + table(grid);
  }
  EXPECT_EQ(body, expected);
  EXPECT_EQ(Count(body, "WRITE_TABLE"), 4);
}

// The input grids' button rows: the discharge list prints its flows (SI converted), and no
// caption of a window's button is printed as a value.
TEST_F(CulvertReportSections, InputDataPrintsTheDischargeListInsteadOfItsButton) {
  for (const bool si : {false, true}) {
    ECrossing x = FixtureA();
    crossingFlow::ECrossingFlow& flow = x.m_output.m_crossingFlow;
    flow.SetMethod(crossingFlow::kUserDefined);
    flow.SetNumFlows(3);
    for (int i = 0; i < 3; ++i) flow.SetFlowAtRow(i, 35.3147 * (i + 1));  // cfs: 1, 2, 3 cms
    x.m_tailwaterChannel.m_channelType = kTailwaterTriangular;
    const std::string body = Section(si, x, -1, [si](ECulvertReport& r) {
      r.WriteCrossingInput(si);
      r.SetCurrentCulvert(0);
      r.WriteCulvertInput(si, 0);
    });
    EXPECT_NE(body.find(si ? "\"Discharge List\"\t\"1.00, 2.00, 3.00 m\u00B3/s\""
                           : "\"Discharge List\"\t\"35.31, 70.63, 105.94 cfs\""),
              std::string::npos)
        << body;
    for (const char* glitch : {"Define...", "View...", "_:1"})
      EXPECT_EQ(body.find(glitch), std::string::npos) << glitch;
  }
}

// A design flow the list does not hold: the text above the profile says which flow it shows
// instead; a listed one needs no word.
TEST_F(CulvertReportSections, TheProfileSaysWhichFlowStandsInForAMissingDesignFlow) {
  ECrossing a = FixtureA();
  auto& cf = a.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.m_userSeries = cf.m_designSeries;
  cf.m_designFlow = 75.0;  // between the listed 50, 100 and 150
  auto profile = [](ECulvertReport& r) { r.WriteWaterSurfaceProfilePlot(false, 3); };
  std::string body = Section(false, a, 0, profile);
  EXPECT_NE(body.find("WRITE_PARAGRAPH\t\"No design flow is given: the profile is drawn for the "
                      "last flow listed (Discharge, 150.00 cfs)\""),
            std::string::npos)
      << body;
  cf.m_designFlow = 100.0;
  body = Section(false, a, 0, profile);
  EXPECT_EQ(body.find("No design flow"), std::string::npos) << body;
}

// An embedded barrel has two inlet elevations, its invert and the bed 6 in above it that the
// analysis computes from: each is printed under its own name, never both as "Inlet Elevation".
TEST_F(CulvertReportSections, AnEmbeddedBarrelNamesItsBedAndItsInvert) {
  ECrossing b = FixtureB();
  SiteData& site = b.m_culverts[0].m_siteData;
  site.m_siteDataOption = 2;
  site.m_inletStation = 0.0;
  site.m_inletElevation = 100.50;
  site.m_outletStation = 100.0;
  site.m_outletElevation = 99.50;
  b.m_output.m_inletInvertElev[0] = 101.00;  // 100.50 + 6 in
  b.m_output.m_outletInvertElev[0] = 100.00;
  const std::string body = Section(false, b, 0, [](ECulvertReport& r) {
    r.WriteCulvertBarrelData(false, 0, 2);
    r.WriteSiteData(false, 0, 2);
  });
  for (const char* line :
       {"Inlet Elevation (embedded bed): 101.00 ft", "Outlet Elevation (embedded bed): 100.00 ft",
        "Inlet Elevation (barrel invert): 100.50 ft", "Outlet Elevation (barrel invert): 99.50 ft"})
    EXPECT_NE(body.find(std::string("WRITE_PARAGRAPH\t\"") + line + "\""), std::string::npos)
        << line << "\n"
        << body;
  EXPECT_EQ(body.find("\"Inlet Elevation:"), std::string::npos) << body;
}

TEST_F(CulvertReportSections, PlotSectionsAddOnePictureEach) {
  ECrossing a = FixtureA();
  a.m_culverts[1].m_name = "Pipe";  // two culverts of the current culvert's name
  CountingHostFactory windows;
  SetPlotHostFactory(&windows);
  const std::string body = Section(false, a, 0, [](ECulvertReport& r) {
    r.WriteCrossingRatingCurvePlot(false);
    r.WriteCrossingFrontViewPlot(false);
    r.ChangeMargin(1.0, 1.0, 1.25, 1.25);
    r.WriteCulvertPerformancePlot(false, 2);
    r.WriteWaterSurfaceProfilePlot(false, 3);
    r.WriteOvertoppingProfilePlot(false, 3);
  });
  EXPECT_EQ(body,
            "WRITE_HEADING\t\"Rating Curve Plot for crossing: Crossing A\"\t3\r\n"
            "ADD_PICTURE\t\"@IMAGES@/0.bmp\"\tINCHES\t6\r\n"
            "WRITE_HEADING\t\"Crossing Front View (Roadway Profile): Crossing A\"\t3\r\n"
            "ADD_PICTURE\t\"@IMAGES@/1.bmp\"\tINCHES\t6\r\n"
            "CHANGE_MARGIN 1.00 1.00 1.25 1.25\r\n"
            "WRITE_HEADING\t\"Culvert Performance Curve Plot: Pipe\"\t2\r\n"
            "ADD_PICTURE\t\"@IMAGES@/2.bmp\"\tINCHES\t6.00\r\n"
            "WRITE_HEADING\t\"Water Surface Profile Plot for Culvert: Pipe\"\t3\r\n"
            "ADD_PICTURE\t\"@IMAGES@/3.bmp\"\tINCHES\t6.00\r\n"
            "WRITE_HEADING\t\"Water Surface Profile Plot at Overtopping for Culvert: Pipe\"\t3\r\n"
            "ADD_PICTURE\t\"@IMAGES@/4.bmp\"\tINCHES\t6.00\r\n");
  EXPECT_EQ(windows.hosts, 0);
  EXPECT_EQ(GetPlotHostFactory(), &windows);
  SetPlotHostFactory(nullptr);
  ASSERT_EQ(g_saved.size(), 5u);
  for (const SavedChart& s : g_saved) {
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, 645);
  }
  // The total rating curve: every entry, the overtopping one included.
  const SavedChart& rating = g_saved[0];
  EXPECT_EQ(rating.title, "Total Rating Curve");
  EXPECT_EQ(rating.subtitle, "Crossing: Crossing A");
  EXPECT_EQ(rating.xTitle, "Total Discharge (cfs)");
  EXPECT_EQ(rating.yTitle, "Headwater Elevation (ft)");
  EXPECT_EQ(rating.points, 4);
  EXPECT_EQ(rating.xs, (std::vector<double>{50, 100, 150, 180}));
  EXPECT_EQ(rating.ys, (std::vector<double>{102.10, 103.20, 104.30, 110.00}));
  // Both culverts named "Pipe" are profiled; the overtopping plot asks for the last entry.
  EXPECT_EQ(analysis.profileFlows, (std::vector<int>{1, 1, 3, 3}));
  EXPECT_NE(g_saved[4].title.find("180.0 cfs"), std::string::npos) << g_saved[4].title;
  // No plot is left alive.
  EXPECT_TRUE(g_plotList.empty());
}

TEST_F(CulvertReportSections, TheSiRatingCurvePictureIsConvertedOnce) {
  ECrossing a = FixtureA();
  Section(true, a, -1, [](ECulvertReport& r) { r.WriteCrossingRatingCurvePlot(true); });
  ASSERT_EQ(g_saved.size(), 1u);
  EXPECT_EQ(g_saved[0].xTitle, "Total Discharge (m\u00B3/s)");
  EXPECT_EQ(g_saved[0].yTitle, "Headwater Elevation (m)");
  ASSERT_EQ(g_saved[0].xs.size(), 4u);
  EXPECT_NEAR(g_saved[0].xs[3], 180.0 * 0.3048 * 0.3048 * 0.3048, 1e-9);
  EXPECT_NEAR(g_saved[0].ys[3], 110.0 * 0.3048, 1e-9);
}

TEST_F(CulvertReportSections, PicturesAreAddedForEmptyDataAndUnmatchedNames) {
  ECrossing empty = MakeCrossing({}, 1);
  empty.m_output.m_headwaterElev.clear();
  empty.m_culverts[0].m_name = "Other";
  ECrossing a = FixtureA();
  const std::string body = Write(false, [&](ECulvertReport& r) {
    r.SetCurrentCrossing(&empty);
    r.WriteCrossingRatingCurvePlot(false);
    r.SetCurrentCrossing(&a);
    r.SetCurrentCulvert(0);
    r.m_currentCrossing = &empty;  // the current culvert's name matches none of this crossing's
    r.WriteCulvertPerformancePlot(false, 2);
    r.WriteCrossingFrontViewPlot(false);  // stations never confirmed: said so, no picture
  });
  EXPECT_EQ(Count(body, "ADD_PICTURE"), 2) << body;
  EXPECT_NE(body.find("WRITE_PARAGRAPH\t\"Front view not drawn: the culverts' roadway stations "
                      "are not given\""),
            std::string::npos)
      << body;
  ASSERT_EQ(g_saved.size(), 2u);
  EXPECT_EQ(g_saved[0].points, 0);
}

}  // namespace

}  // namespace culvert_report_sections_test_file
