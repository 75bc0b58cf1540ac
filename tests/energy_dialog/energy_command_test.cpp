// The command on a real project (analysis, then the dialog on the design flow with the
// analysis results in rows 8 to 12) and the export of the shown page by the real report program.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <zip.h>

#include "crossing_fixtures.h"
#include "energy_dialog_fixture.h"
#include "foundation/files_folders.h"
#include "project/project_file.h"
#include "reports/report_writer.h"
#include "scripted_desktop.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/control_codes.h"
#include "ui/scripted_dialogs.h"

namespace energy_dialog_test {
namespace {

using namespace qv7test;

// The bytes of one entry of a zip file; false when the file or the entry cannot be read.
bool ReadZipEntry(const std::string& path, const std::string& name, std::string& bytes) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return false;
  zip_stat_t stat;
  zip_file_t* file = zip_stat(archive, name.c_str(), 0, &stat) == 0 ? zip_fopen(archive, name.c_str(), 0) : nullptr;
  bool read = false;
  if (file) {
    bytes.assign(static_cast<size_t>(stat.size), '\0');
    read = zip_fread(file, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    zip_fclose(file);
  }
  zip_close(archive);
  return read;
}

std::string TwoDecimals(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

TEST_F(EnergyDialogTest, CommandAnalysesTheCrossingAndOpensOnItsDesignFlow) {
  EnsureShapeDatabase();
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
  g_currentCrossing = 0;
  g_currentCulvert = 0;
  RegisterEnergyDissipationEntry();
  ScriptedDialogs dialogs;
  dialogs.Expect(CDlgEnergyDissipation::kTemplateId, [](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgEnergyDissipation&>(d.dialog());
    const ECrossing& x = g_crossings[0];
    const crossingFlow::ECrossingFlow& flows = x.m_output.m_crossingFlow;
    const int f = dialog.FlowIndex();
    ASSERT_GE(f, 0);
    EXPECT_NEAR(flows.GetFlowFromIndex(f), flows.m_designFlow, 1e-4);
    const CSpreadSheetZOLT& grid = dialog.Sheet();
    const auto row = static_cast<size_t>(f);
    const double depth = x.m_output.m_TDOUT[row][0];
    const double velocity = x.m_output.m_TVEL[row][0];
    const double hydraulicDepth = x.m_output.m_outletHydraulicDepthTable[row][0];
    ASSERT_GT(depth, 0.0);
    EXPECT_EQ(grid.GetText(8, 1), TwoDecimals(depth));
    EXPECT_EQ(grid.GetText(9, 1), TwoDecimals(velocity));
    EXPECT_EQ(grid.GetText(10, 1), TwoDecimals(velocity / std::sqrt(32.2 * hydraulicDepth)));
    EXPECT_EQ(grid.GetText(11, 1), TwoDecimals(x.m_output.m_TWDEPTH[row]));
    EXPECT_EQ(grid.GetText(12, 1), TwoDecimals(x.m_output.m_VEL[row]));
    d.click(IDCANCEL);
  });
  EXPECT_EQ(DialogEntry::OpenEnergyDissipationDialog(), IDCANCEL);
  EXPECT_TRUE(g_crossings[0].m_computed);
}

TEST_F(EnergyDialogTest, ExportWritesTheShownTable) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  SetProgramFolder(bin);
  ScopedTempDir dir;
  RecordingDocumentOpener opener;
  ScriptedMessages messages;
  ScriptedFileDialogs files;
  const std::string workbook = dir.path() + "scour.xlsx";
  const std::string document = dir.path() + "external.docx";
  files.ExpectSave(workbook).ExpectSave(document);
  Open();
  Driver().choose(CDlgEnergyDissipation::kReportFormatId, 1);
  Driver().click(CDlgEnergyDissipation::kExportId);
  std::string xml;
  ASSERT_TRUE(ReadZipEntry(workbook, "xl/workbook.xml", xml));
  EXPECT_NE(xml.find("name=\"" + std::string(T::kReportHeading) + "\""), std::string::npos) << xml;
  ASSERT_TRUE(ReadZipEntry(workbook, "xl/sharedStrings.xml", xml));
  EXPECT_NE(xml.find(T::kTableScour), std::string::npos);
  EXPECT_NE(xml.find(T::kScourData), std::string::npos);

  Driver().choose(CDlgEnergyDissipation::kReportFormatId, 0);
  Driver().choose(kModes, 2);
  Driver().click(CDlgEnergyDissipation::kExportId);
  ASSERT_TRUE(ReadZipEntry(document, "word/document.xml", xml));
  EXPECT_NE(xml.find(T::kReportHeading), std::string::npos);
  EXPECT_NE(xml.find(T::kTableExternal), std::string::npos);
  EXPECT_NE(xml.find(T::kBoxDrop), std::string::npos);
  EXPECT_TRUE(messages.calls().empty());
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{workbook, document}));
}

}  // namespace
}  // namespace energy_dialog_test
