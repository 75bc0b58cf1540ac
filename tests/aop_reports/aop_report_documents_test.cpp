// End to end: the six AOP and low-flow sections of the example project's two crossings,
// computed and written as the report frame does, turned into a .docx by the report
// program with the slice plots drawn off screen, then converted to PDF by LibreOffice.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "aop_data/reach_data.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "gui/plot_renderer.h"
#include "platform/system/process.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "report_program/ooxml_reader.h"
#include "reports/aop/aop_sections.h"
#include "reports/report_writer.h"
#include "support/crossing_fixtures.h"
#include "support/scripted_desktop.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"

namespace aop_report_documents_test_file {

namespace {

using qv7test::ReadFileBytes;

constexpr int kConvertSeconds = 120;  // LibreOffice's first start builds its profile

// Walks PATH entry by entry and succeeds at the first directory where the program passes the
// execute check. An unset PATH reads as an empty string, so the loop never runs and the answer is
// false; empty entries are skipped.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    if (!d.empty() && ::access((d + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The lambda takes an unsigned char because isspace is undefined for negative values, which plain
// char can give for UTF-8 bytes. "Low AOP Flow" becomes "LowAOPFlow".
std::string Squeezed(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char ch) { return std::isspace(ch); }),
          s.end());
  return s;
}

// Reads four bytes, lowest first. The unsigned casts stop a byte of 0x80 or more from spreading
// its sign: 84 03 00 00 (hex) gives 132 + 3 * 256 = 900. The caller must make sure that at + 3
// lies inside the string.
int Le32(const std::string& bytes, std::size_t at) {
  return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                          static_cast<unsigned char>(bytes[at + 1]) << 8 |
                          static_cast<unsigned char>(bytes[at + 2]) << 16 |
                          static_cast<unsigned char>(bytes[at + 3]) << 24);
}

// The settings, folders, plots, charts and project store are global, so they are reset on both
// sides of a test. The temporary folder is a member and outlives TearDown.
class AopReportDocuments : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    SetChartImageRenderer(nullptr);
    Reset();
  }
  static void Reset() {
    ResetAnalysisOptions();
    ResetFilesFolders();
    ResetPlotState();
    ResetCharts();
    ResetProjectStore();
  }
  qv7test::ScopedTempDir dir;
};

TEST_F(AopReportDocuments, TheExamplesSectionsBecomeADocumentWithTheFourSlicePlots) {
  // Must come before the sections are written, as their plots are drawn through the registered
  // renderer; TearDown takes it off again.
  RegisterQtPlotRenderer();
  SetProgramFolder(std::string(QV7_BINARY_DIR) + "/bin/");
  qv7test::ScriptedMessages messages;
  // Records which documents would be opened; the test later expects exactly one, the finished
  // report.
  qv7test::RecordingDocumentOpener opener;
  qv7test::EnsureShapeDatabase();
  ASSERT_TRUE(ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", true)
                  .Complete());
  ASSERT_EQ(GetCrossingCount(), 2);

  const std::string word = dir.path() + "Passage.docx";
  EReportWriter writer(word, kReportWord);
  // The bitmaps are read from the images folder after EndReport, so the temporary files have to
  // stay.
  writer.m_deleteTemporaryFiles = false;
  writer.m_collectRows = true;
  ASSERT_TRUE(writer.BeginReport(ScriptPlace::BesideDocument));
  for (int i = 0; i < GetCrossingCount(); ++i) {
    ECrossing& x = GetCrossing(i);
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    writer.WriteHeading("Crossing: " + x.m_name, 0);
    if (x.m_output.m_reachData) {
      // The record needs its way back to the crossing before Compute, which takes no arguments. x
      // is a reference, so the pointer is to the stored crossing, not to a copy local to the loop.
      x.m_output.m_reachData->m_crossing = &x;
      ASSERT_TRUE(x.m_output.m_reachData->Compute());
      for (const char* name : {"AOP: Cross-Sections", "AOP: Gradations", "AOP: Stream Simulation"})
        WriteReachSection(*x.m_output.m_reachData, writer, name);
    }
    // Tested apart from the reach data: a crossing may hold either record, both or neither, and
    // with neither it adds only its heading.
    if (x.m_output.m_lowFlowData) {
      x.m_output.m_lowFlowData->m_crossing = &x;
      ASSERT_TRUE(x.m_output.m_lowFlowData->Compute());
      for (const char* name :
           {"Low Flow Hydraulics", "Low Flow Hydraulics: Gradations", "Low Flow Hydraulics: Plots"})
        WriteLowFlowSection(*x.m_output.m_lowFlowData, writer, name);
    }
  }
  const std::string images = writer.GetImagesFolder();
  ASSERT_TRUE(writer.EndReport()) << "messages: " << messages.calls().size();
  EXPECT_TRUE(messages.calls().empty());
  EXPECT_EQ(opener.opened(), std::vector<std::string>{word});

  // The four slice plots: real bitmaps of 900 x 645.
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(images)) {
    // The writer's mark of a folder it made is no picture.
    if (entry.path().filename().string().front() == '.') continue;
    const std::string bmp = ReadFileBytes(entry.path().string());
    // The height field fills bytes 22 to 25, so 26 bytes are the least that both Le32 reads below
    // can work on.
    ASSERT_GE(bmp.size(), 26u) << entry.path();
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bmp, 18), 900) << entry.path();
    // A bitmap stored top row first has a negative height, hence the absolute value.
    EXPECT_EQ(std::abs(Le32(bmp, 22)), 645) << entry.path();
    ++pictures;
  }
  EXPECT_EQ(pictures, 4);
  int media = 0;
  // rfind with position 0 matches only at the start of the name, so this counts the entries under
  // word/media/.
  for (const std::string& entry : ooxml::ZipEntries(word))
    media += entry.rfind("word/media/", 0) == 0 ? 1 : 0;
  EXPECT_EQ(media, 4);

  std::string xml;
  ASSERT_TRUE(ooxml::ReadZipEntry(word, "word/document.xml", xml));
  // These are looked up in the raw XML, so an ampersand appears escaped and each text must sit
  // unbroken by tags.
  for (const char* shown :
       {"AOP Reach Cross Sections", "Cross Section at Station 567", "AOP Reach Data",
        "Low Flow Hydraulic Computations", "Curve 1: Culvert Embedment is greater than 20%",
        "Threshold Met", "Too Fast &amp; Shallow", "Low Flow Hydraulic Plots"}) {
    EXPECT_NE(xml.find(shown), std::string::npos) << shown;
  }
  const ooxml::DocxDocument doc = ooxml::ReadDocx(word);
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  bool landscape = false;
  for (const auto& section : doc.sections) landscape = landscape || section.landscape;
  EXPECT_TRUE(landscape) << "the slice tables stand on a landscape page";

  // Placed after the .docx checks, so those run even where the converters are absent. Under CI the
  // failure is recorded before the skip and still decides the result.
  if (!OnPath("soffice") || !OnPath("pdftotext")) {
    if (qv7test::RunningUnderCI())
      ADD_FAILURE() << "LibreOffice (soffice) and poppler-utils are required under CI";
    GTEST_SKIP() << "LibreOffice is not installed";
  }
  const std::string out = dir.path() + "pdf/";
  int status = -1;
  // A run past the limit is ended by timeout, which then returns a nonzero status and fails the
  // check below. The profile inside the temporary folder keeps the conversion apart from the
  // user's own settings and from an instance already running.
  ASSERT_TRUE(
      LaunchProcess({"timeout", std::to_string(kConvertSeconds), "soffice", "--headless",
                     "--norestore", "-env:UserInstallation=file://" + dir.path() + "profile",
                     "--convert-to", "pdf", "--outdir", out, word},
                    "", false, false, &status));
  EXPECT_EQ(status, 0);
  const std::string pdf = out + "Passage.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // The layout option keeps the cells of a table row side by side, which lets a header row such as
  // "Parameter Value Units" be found as one text.
  ASSERT_TRUE(LaunchProcess({"pdftotext", "-layout", pdf, dir.path() + "Passage.txt"}, "", false,
                            false, &status));
  EXPECT_EQ(status, 0);
  // pdftotext may break a long heading or a cell; compare with the blanks squeezed out. The
  // slice tables' narrow cells wrap letter groups across lines: their texts were read in the
  // document's XML above.
  const std::string text = Squeezed(ReadFileBytes(dir.path() + "Passage.txt"));
  for (const char* shown : {"AOP Reach Cross Sections", "AOP Reach Gradations", "AOP Reach Data",
                            "Embedment Depth Check", "Low Flow Hydraulic Computations",
                            "Low Flow Threshold Results", "Low Flow Results", "High Flow Results",
                            "Low Flow Hydraulic Plots", "Parameter Value Units", "Low AOP Flow"}) {
    EXPECT_NE(text.find(Squeezed(shown)), std::string::npos) << shown;
  }
}

}  // namespace

}  // namespace aop_report_documents_test_file
