// "qv7 -buildfullreport" end to end on a copy of the bundled example, without a display: the
// document the real report program makes (read back, and through LibreOffice), the script and
// pictures it leaves without GENERATE, the workbook of REPORTTYPE 1, and the failing runs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ooxml_reader.h"
#include "pdf_text.h"
#include "support/test_support.h"

namespace full_report_documents_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

const std::string kExample = std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
const std::string kBin = std::string(QV7_BINARY_DIR) + "/bin/";
const char* const kTitle = "QV-7 Culvert Analysis Report";

// What the example's two crossings give under the full report's 25 names, in that order: the
// project sections once, then per crossing its sections, its culverts' block, tailwater and
// roadway (the AOP and low-flow names find no data; "Project Data" writes nothing).
std::vector<std::string> ExpectedHeadings() {
  return {kTitle,
          "Project Notes",
          "Crossing Notes",
          "Crossing Discharge Data",
          "Table 1 - Summary of Culvert Flows at crossing: Mill Creek",
          "Rating Curve Plot for crossing: Mill Creek",
          "crossing Front View (Roadway Profile): Mill Creek",
          "Culvert Notes",
          "Table 2 - Culvert Summary Table: East Pipe",
          "Culvert Barrel Data",
          "Culvert Performance Curve Plot: East Pipe",
          "Water Surface Profile Plot for Culvert: East Pipe",
          "Site Data - East Pipe",
          "Culvert Data Summary - East Pipe",
          "Culvert Notes",
          "Table 3 - Culvert Summary Table: West Pipe",
          "Culvert Barrel Data",
          "Culvert Performance Curve Plot: West Pipe",
          "Water Surface Profile Plot for Culvert: West Pipe",
          "Site Data - West Pipe",
          "Culvert Data Summary - West Pipe",
          "Tailwater Channel Data for Crossing: Mill Creek",
          "Tailwater Rating Curve Plot for crossing: Mill Creek",
          "Table 4 - Downstream Channel Rating Curve (crossing: Mill Creek)",
          "Roadway Data for crossing: Mill Creek",
          "Crossing Notes",
          "Crossing Discharge Data",
          "Table 5 - Summary of Culvert Flows at crossing: Hillside Drop",
          "Rating Curve Plot for crossing: Hillside Drop",
          "crossing Front View (Roadway Profile): Hillside Drop",
          "Culvert Notes",
          "Table 6 - Culvert Summary Table: Drop Pipe",
          "Culvert Barrel Data",
          "Culvert Performance Curve Plot: Drop Pipe",
          "Water Surface Profile Plot for Culvert: Drop Pipe",
          "Site Data - Drop Pipe",
          "Culvert Data Summary - Drop Pipe",
          "Tailwater Channel Data for Crossing: Hillside Drop",
          "Tailwater Rating Curve Plot for crossing: Hillside Drop",
          "Table 7 - Downstream Channel Rating Curve (crossing: Hillside Drop)",
          "Roadway Data for crossing: Hillside Drop"};
}

bool IsPlotHeading(const std::string& text) {
  return text.find("Plot") != std::string::npos || text.find("Front View") != std::string::npos;
}

std::string Squeezed(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char ch) { return std::isspace(ch); }), s.end());
  return s;
}

class FullReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(jobs);
    WriteFileBytes(project, ReadFileBytes(kExample));
  }

  qv7test::ProgramRun Run(std::vector<std::string> args, const std::string& program = kBin + "qv7") {
    args.push_back(project);
    return qv7test::RunProgram(program, args, home);
  }

  qv7test::ScopedTempDir dir;
  const std::string home = dir.path() + "home/";
  const std::string jobs = dir.path() + "Jobs dir/";  // a blank in the path
  const std::string project = jobs + "two_crossings.qv7";
  const std::string folder = jobs + "two_crossings/";
};

TEST_F(FullReportRun, GenerateWritesTheDocumentRemovesTheScriptAndOpensNothing) {
  const qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string document = jobs + "two_crossings.docx";
  ASSERT_TRUE(std::filesystem::exists(document)) << run.out << run.err;
  EXPECT_NE(run.out.find("The document was written: " + document), std::string::npos) << run.out;
  // The script and its pictures are gone, their folder stays; the project is not saved.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(ReadFileBytes(project), ReadFileBytes(kExample));

  const ooxml::DocxDocument doc = ooxml::ReadDocx(document);
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  std::vector<std::string> headings;
  int pictures = 0, plotsPictured = 0;
  for (size_t i = 0; i < doc.blocks.size(); ++i) {
    const ooxml::DocxBlock& b = doc.blocks[i];
    if (b.kind == ooxml::DocxBlock::kPicture) ++pictures;
    if (b.kind != ooxml::DocxBlock::kParagraph || (b.style != "Title" && b.style.rfind("Heading", 0) != 0)) continue;
    headings.push_back(b.text);
    if (IsPlotHeading(b.text) && i + 1 < doc.blocks.size() && doc.blocks[i + 1].kind == ooxml::DocxBlock::kPicture)
      ++plotsPictured;
  }
  EXPECT_EQ(headings, ExpectedHeadings());
  EXPECT_EQ(doc.blocks.front().style, "Title");
  // Rating curve, front view and tailwater plot per crossing, two plots per culvert.
  EXPECT_EQ(plotsPictured, 2 * 3 + 3 * 2);
  EXPECT_EQ(pictures, plotsPictured);

  std::vector<std::string> texts, infos;
  if (!pdftext::ConvertToPdf({document}, dir.path(), texts, infos)) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_EQ(texts.size(), 1u);
  const std::string text = Squeezed(texts[0]);
  for (const std::string shown :
       {"Project Units: U.S. Customary Units", "Crossing Discharge Data",
        "Summary of Culvert Flows at crossing: Mill Creek", "Summary of Culvert Flows at crossing: Hillside Drop"})
    EXPECT_NE(text.find(Squeezed(shown)), std::string::npos) << shown << "\n" << texts[0];
}

TEST_F(FullReportRun, WithoutGenerateTheEndedScriptAndItsPicturesStay) {
  const qv7test::ProgramRun run = Run({"-buildfullreport"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string script = ReadFileBytes(folder + "two_crossings.rpt");
  ASSERT_GE(script.size(), 12u);
  EXPECT_EQ(script.substr(script.size() - 12), "END_REPORT\r\n");
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  int bitmaps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "images")) {
    EXPECT_EQ(ReadFileBytes(entry.path().string()).substr(0, 2), "BM") << entry.path();
    ++bitmaps;
  }
  EXPECT_EQ(bitmaps, 12);
  EXPECT_EQ(run.out.find("The document was written"), std::string::npos);
}

TEST_F(FullReportRun, ReportTypeOneMakesAWorkbookWithEveryTableUnderItsHeaderRow) {
  const qv7test::ProgramRun run = Run({"-buildfullreport", "REPORTTYPE", "1", "GENERATE"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(jobs + "two_crossings.xlsx");
  ASSERT_TRUE(book.error.empty()) << book.error;
  ASSERT_FALSE(book.sheets.empty());
  std::vector<std::string> tables;
  std::vector<std::string> headings = ExpectedHeadings();
  for (const ooxml::XlsxSheet& sheet : book.sheets) {
    for (const auto& [ref, cell] : sheet.cells) {
      headings.erase(std::remove(headings.begin(), headings.end(), cell.text), headings.end());
      if (ref[0] != 'A' || cell.text.rfind("Table ", 0) != 0) continue;
      tables.push_back(cell.text);
      const int row = std::stoi(ref.substr(1));
      const auto header = sheet.cells.find("A" + std::to_string(row + 1));
      const auto data = sheet.cells.find("A" + std::to_string(row + 2));
      ASSERT_NE(header, sheet.cells.end()) << cell.text;
      EXPECT_FALSE(header->second.number) << cell.text;
      EXPECT_TRUE(header->second.bold) << cell.text;
      ASSERT_NE(data, sheet.cells.end()) << cell.text;
      EXPECT_TRUE(data->second.number) << cell.text << ": " << data->second.text;
    }
  }
  EXPECT_EQ(tables.size(), 7u);
  // The title names the sheet rather than a cell.
  EXPECT_EQ(headings, std::vector<std::string>{kTitle});
  EXPECT_EQ(book.sheets.front().name, kTitle);
}

TEST_F(FullReportRun, InputErrorsInTheSecondCrossingWriteNothing) {
  std::string text = ReadFileBytes(kExample);
  // The second crossing by minimum, design and maximum flow, its design flow above the maximum.
  const std::string range = "DISCHARGERANGE       20.000000  60.000000  100.000000";
  const std::string method = "DISCHARGEMETHOD      1";
  const std::size_t at = text.find(range);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, range.size(), "DISCHARGERANGE       20.000000  120.000000  100.000000");
  const std::size_t m = text.find(method, at);
  ASSERT_NE(m, std::string::npos);
  text.replace(m, method.size(), "DISCHARGEMETHOD      0");
  WriteFileBytes(project, text);

  const qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Discharge Data: Design flow must be between minimum and maximum flow"), std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  EXPECT_EQ(ReadFileBytes(project), text);
}

TEST_F(FullReportRun, AMissingProjectIsStatusTwoAndAFailedScriptOrReportProgramStatusThree) {
  std::filesystem::remove(project);
  qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(jobs));

  // A file where the script's folder goes.
  WriteFileBytes(project, ReadFileBytes(kExample));
  WriteFileBytes(jobs + "two_crossings", "not a folder");
  run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("Could not create the folder"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  std::filesystem::remove(jobs + "two_crossings");

  // The program beside a copy of qv7 is a stub that fails.
  const std::string bin = dir.path() + "bin/";
  std::filesystem::create_directories(bin);
  for (const char* file : {"qv7", "ShapeDB.dat"}) std::filesystem::copy_file(kBin + file, bin + file);
  WriteFileBytes(bin + "ZoVozoda", "#!/bin/sh\nexit 1\n");
  ASSERT_EQ(::chmod((bin + "ZoVozoda").c_str(), 0755), 0);
  run = Run({"-buildfullreport", "GENERATE"}, bin + "qv7");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("There was an error in generating the report."), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  EXPECT_TRUE(std::filesystem::exists(folder + "two_crossings.rpt")) << "a failed run keeps its script";
}

}  // namespace

}  // namespace full_report_documents_test_file
