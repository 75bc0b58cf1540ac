// End to end: a report written through the script writer, with a plot drawn off screen,
// turned into a .docx and an .xlsx by the report program, and both converted to PDF by
// LibreOffice, whose text and page sizes are then read back; and the culvert report sections
// of the example project the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "gui/plot_renderer.h"
#include "ooxml_reader.h"
#include "pdf_text.h"
#include "engine/crossing/analyze_crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/culvert_report.h"
#include "reports/report_writer.h"
#include "support/crossing_fixtures.h"
#include "support/scripted_desktop.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"
#include "ui/grid/spreadsheet.h"

namespace report_documents_test_file {

namespace {

using qv7test::ReadFileBytes;

// Both tests share this fixture: WriteReport builds a document, Convert turns documents into PDFs,
// and everything they write lands in one temporary folder. Settings, folders, plots and projects
// are global state, so they are reset before and after each test.
class ReportDocumentsTest : public ::testing::Test {
 protected:
  // The renderer and the program folder are set last, after the resets of the plot state and the
  // folders, so no reset follows them.
  void SetUp() override {
    ResetAnalysisOptions();
    ResetFilesFolders();
    ResetPlotState();
    ResetProjectStore();
    RegisterQtPlotRenderer();
    SetProgramFolder(std::string(QV7_BINARY_DIR) + "/bin/");
  }
  void TearDown() override {
    SetChartImageRenderer(nullptr);
    ResetPlotState();
    ResetCharts();
    ResetFilesFolders();
    ResetProjectStore();
    ResetAnalysisOptions();
  }

  // A report with every kind of content, ended (the report program runs on it).
  void WriteReport(const std::string& document, int type) {
    // One body serves both kinds; type decides between a Word document and a workbook, and
    // document must carry the matching extension.
    EReportWriter w(document, type);
    w.m_lineSpacing = 1.0;
    w.m_spaceBefore = 0;
    w.m_spaceAfter = 0;
    // A fatal assertion in this helper returns from the helper only. The calling test runs on, and
    // fails again where it looks for the document.
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    w.WriteHeading("Culvert Crossing: Main St", 0);
    w.WriteHeading("Design Values", 1);
    w.WriteFlow("Design Flow", 250.0, 2);
    // The value is given in cfs whichever units are shown: 1000 cfs x 0.0283168 is written as
    // 28.32 m³/s. The flag is turned back at once, since the writer keeps it for later calls.
    w.m_siUnits = true;
    w.WriteFlow("Design Flow", 1000.0, 2);
    w.m_siUnits = false;
    w.WriteTable({"Parameter", "Value", "Units"},
                 {{"Span", "6.00", "ft"}, {"Inlet", "Square edge with 36\" headwall", ""}}, "");
    // Only the workbook gets this table, so the test looks for "Station" and "98.75" in the second
    // PDF alone.
    if (type == kReportExcel) {
      w.WriteSheet({"Station", "Elevation"}, {{"0.00", "100.00"}, {"25.00", "98.75"}}, 12, 1, "");
    }

    EPlot plot(PlotProp::kChartKind, "", nullptr, false, false);
    plot.SetMainTitle("Water Surface Profile");
    EPlotData data;
    // One series of three points; the calls below give series, point, x and y, and the data
    // reaches the chart only with SendToChart.
    data.Init(1, 3, 0);
    data.SetPoint(0, 0, 0, 100);
    data.SetPoint(0, 1, 50, 99);
    data.SetPoint(0, 2, 100, 97);
    data.SendToChart(plot.GetChart());
    // AddPicture puts the picture into the script and returns the path where its file is expected.
    // The image has to be saved there before EndReport, when the report program reads the script.
    const std::string picture = w.AddPicture("", 6.0, false);
    ASSERT_TRUE(plot.SaveImageFile(picture, 900, 645));

    // Each turn begins a new section. With the second turn below, the document has three:
    // portrait, landscape for the grid, and portrait again.
    w.ChangeOrientation();
    w.ChangeMargin(1.25, 1.25, 0.4, 0.4);
    CSpreadSheetZOLT grid;
    // The grid is sized before any text is set; its row 0 holds the column headings.
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    const char* cells[3][3] = {{"Flow (cfs)", "Headwater (ft)", "Profile"},
                               {"100.00", "4.52", "1-S2n"},
                               {"250.00", "7.18", "5-S2n"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) grid.SetText(r, c, cells[r][c]);
    w.WriteGrid(grid, "Culvert Crossing: Main St", "Crossing Summary Table");
    w.ChangeOrientation();
    w.ChangeMargin(1.0, 1.0, 1.25, 1.25);
    w.WriteParagraph("End of report", "", "");
    ASSERT_TRUE(w.EndReport());
  }

  // Returns false when LibreOffice or poppler's tools are absent. Otherwise texts and infos each
  // gain one entry per document, in the order given.
  bool Convert(const std::vector<std::string>& documents, std::vector<std::string>& texts,
               std::vector<std::string>& infos) {
    return pdftext::ConvertToPdf(documents, dir.path(), texts, infos);
  }

  // File names are appended straight to its path, which therefore has to end in '/'.
  qv7test::ScopedTempDir dir;
};

// The packages are read back first, so the checks of sections, sheets and cells run even on a
// machine that cannot make PDFs.
TEST_F(ReportDocumentsTest, WordAndExcelReportsBecomePdfsWithTheirTextAndPages) {
  qv7test::ScriptedMessages messages;
  qv7test::RecordingDocumentOpener opener;
  const std::string word = dir.path() + "Report.docx";
  // The stems must differ: a PDF is named after its document's stem, so Report.docx and
  // Report.xlsx would both become Report.pdf.
  const std::string excel = dir.path() + "Workbook.xlsx";
  WriteReport(word, kReportWord);
  WriteReport(excel, kReportExcel);
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{word, excel}));

  const ooxml::DocxDocument doc = ooxml::ReadDocx(word);
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  ASSERT_EQ(doc.sections.size(), 3u);
  EXPECT_TRUE(doc.sections[1].landscape);
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(excel);
  ASSERT_TRUE(book.error.empty()) << book.error;
  // The top heading names the first sheet and the grid gets the second; WriteSheet adds no third.
  ASSERT_EQ(book.sheets.size(), 2u);
  // The heading keeps its colon, which a sheet name cannot hold; the grid export's has none.
  EXPECT_EQ(book.sheets[0].name, "Culvert Crossing- Main St");
  EXPECT_EQ(book.sheets[1].name, "Culvert Crossing - Main St");
  EXPECT_FALSE(book.sheets[0].landscape);
  EXPECT_TRUE(book.sheets[1].landscape);
  EXPECT_EQ(book.sheets[0].pictureRows.size(), 1u);
  // Two rows stand above the grid, so its row r is sheet row r + 3: the headings are in row 3, and
  // B4 is the first headwater, 4.52, stored as a number.
  EXPECT_EQ(book.sheets[1].cells.at("A3").text, "Flow (cfs)");
  EXPECT_TRUE(book.sheets[1].cells.at("B4").number);

  std::vector<std::string> texts, infos;
  if (!Convert({word, excel}, texts, infos)) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_EQ(texts.size(), 2u);
  // Entry d belongs to texts[d], so the order here follows the documents passed to Convert. The
  // phrases are short because a table cell may wrap in the PDF.
  const std::vector<std::vector<const char*>> shown = {
      {"Culvert Crossing: Main St", "Design Values", "Design Flow: 250.00 cfs",
       "Design Flow: 28.32 m\u00B3/s", "Parameter", "Square edge with 36\"",
       "Crossing Summary Table", "Headwater (ft)", "5-S2n", "End of report"},
      {"Design Values", "Design Flow: 250.00 cfs", "Design Flow: 28.32 m\u00B3/s", "Parameter",
       "Station", "98.75", "Crossing Summary Table", "Headwater (ft)", "1-S2n"}};
  for (std::size_t d = 0; d < 2; ++d) {
    for (const char* text : shown[d]) {
      EXPECT_NE(texts[d].find(text), std::string::npos) << text << "\n" << texts[d];
    }
    // Letter pages, portrait and landscape (pt).
    EXPECT_NE(infos[d].find("612 x 792 pts"), std::string::npos) << infos[d];
    // 8.5 x 11 in at 72 pt per inch is 612 x 792. Both sizes can be found because pdfinfo is given
    // a page range and so lists the size of each page, not just the first.
    EXPECT_NE(infos[d].find("792 x 612 pts"), std::string::npos) << infos[d];
  }
}

// Every culvert report section for both crossings of the example project, in the order
// the report frame writes them, ended and turned into a .docx; the pictures are real
// images drawn with no display.
TEST_F(ReportDocumentsTest, CulvertReportSectionsOfTheExampleBecomeADocument) {
  qv7test::ScriptedMessages messages;
  qv7test::RecordingDocumentOpener opener;
  qv7test::EnsureShapeDatabase();
  ASSERT_TRUE(ReadProjectFile(
                  std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true)
                  .Complete());
  ASSERT_EQ(GetCrossingCount(), 2);
  std::vector<std::string> names;
  const std::string word = dir.path() + "Culverts.docx";
  ECulvertReport report;
  report.SetDocumentPath(word);
  // The pictures have to outlast EndReport, because they are opened one by one further down.
  report.m_deleteTemporaryFiles = false;
  for (int i = 0; i < GetCrossingCount(); ++i) {
    ECrossing& x = GetCrossing(i);
    x.m_roadway.m_culvertStationsSet = true;
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    // The report holds pointers into the project store, so no crossing may be added or removed
    // until the test is done with them.
    report.m_crossings.push_back(&x);
    names.push_back(x.m_name);
  }
  ASSERT_TRUE(report.BeginReport(ScriptPlace::BesideDocument));
  const bool si = false;
  std::string title = "QV-7 Culvert Analysis Report";
  report.WriteProjectHeadwaterTable(si, false, title);
  report.WriteProjectUnits(si);
  report.WriteOutletControlOption(si);
  for (ECrossing* x : report.m_crossings) {
    // The calls below take no crossing; they write about the one selected here.
    report.SetCurrentCrossing(x);
    report.WriteCrossingNotes();
    report.WriteCrossingInput(si);
    for (int c = 0; c < ECulvertReport::GetCulvertCount(*x); ++c) report.WriteCulvertInput(si, c);
    report.WriteCrossingSummaryTable(si);
    report.WriteCrossingRatingCurvePlot(si);
    report.WriteCrossingFrontViewPlot(si);
    for (int c = 0; c < ECulvertReport::GetCulvertCount(*x); ++c) {
      // Notes and plots take no culvert index, so the culvert is selected first; the tables are
      // passed c as well.
      report.SetCurrentCulvert(c);
      report.WriteCulvertNotes(3);
      report.WriteCulvertSummaryTable(si, c, 3, false, title);
      report.WriteCulvertBarrelData(si, c, 3);
      report.WriteCulvertPerformancePlot(si, 3);
      report.WriteWaterSurfaceProfilePlot(si, 3);
      report.WriteOvertoppingProfilePlot(si, 3);
      report.WriteSiteData(si, c, 3);
      report.WriteCulvertData(si, c, 3);
    }
    report.WriteTailwaterData(si, TailwaterChannelTypeNames());
    report.WriteTailwaterRatingCurve(si);
    report.WriteTailwaterRatingCurvePlot(si);
    report.WriteRoadwayData(si);
  }
  const std::string images = report.GetImagesFolder();
  ASSERT_TRUE(report.EndReport()) << "messages: " << messages.calls().size();
  EXPECT_EQ(opener.opened(), std::vector<std::string>{word});

  // Each picture a 900 x 645 BMP.
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(images)) {
    // The writer's mark of a folder it made is no picture.
    if (entry.path().filename().string().front() == '.') continue;
    const std::string bmp = ReadFileBytes(entry.path().string());
    // Width is at byte 18 and height at byte 22 of a BMP, four bytes each, so 26 bytes must be
    // there before le32 may read them.
    ASSERT_GE(bmp.size(), 26u) << entry.path();
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Reads a little-endian 32-bit number. The bytes go through unsigned char so that none is
    // sign-extended: 84 03 00 00 (hex) gives 132 + 3 x 256 = 900.
    auto le32 = [&bmp](std::size_t at) {
      return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                              static_cast<unsigned char>(bmp[at + 1]) << 8 |
                              static_cast<unsigned char>(bmp[at + 2]) << 16 |
                              static_cast<unsigned char>(bmp[at + 3]) << 24);
    };
    EXPECT_EQ(le32(18), 900) << entry.path();
    // A BMP stored top row first has a negative height, so -645 is accepted too.
    EXPECT_EQ(std::abs(le32(22)), 645) << entry.path();
    ++pictures;
  }
  // A lower bound: two crossings with three plots of their own make 6 before any culvert's plots
  // are counted.
  EXPECT_GE(pictures, 6);

  const ooxml::DocxDocument doc = ooxml::ReadDocx(word);
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  bool landscape = false;
  for (const auto& section : doc.sections) landscape = landscape || section.landscape;
  EXPECT_TRUE(landscape);

  std::vector<std::string> texts, infos;
  if (!Convert({word}, texts, infos)) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_EQ(texts.size(), 1u);
  // pdftotext may break a long heading; compare with the blanks squeezed out.
  std::string text;
  for (char ch : texts[0])
    if (!std::isspace(static_cast<unsigned char>(ch))) text += ch;
  // Expected phrases lose their blanks just as the PDF text did, or nothing would match: "Roadway
  // Data" becomes "RoadwayData".
  auto squeezed = [](std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char ch) { return std::isspace(ch); }),
            s.end());
    return s;
  };
  for (const std::string& name : names) {
    for (const std::string& shown :
         {"Summary of Culvert Flows at crossing: " + name,
          "Tailwater Channel Data for Crossing: " + name, "Roadway Data for crossing: " + name}) {
      EXPECT_NE(text.find(squeezed(shown)), std::string::npos) << shown << "\n" << texts[0];
    }
  }
  // The headwater table is written before the others, hence number 1.
  EXPECT_NE(text.find(squeezed("Table 1 - Project Headwater Table")), std::string::npos);
  for (ECrossing* x : report.m_crossings)
    for (const EQV7CulvertCalcs& c : x->m_culverts)
      EXPECT_NE(text.find(squeezed("Culvert Data Summary - " + c.m_name)), std::string::npos)
          << c.m_name;
  EXPECT_NE(infos[0].find("792 x 612 pts"), std::string::npos) << infos[0];
  EXPECT_NE(infos[0].find("612 x 792 pts"), std::string::npos) << infos[0];
}

}  // namespace

}  // namespace report_documents_test_file
