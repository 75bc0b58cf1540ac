// The export of the shown page: the real report program's workbook and document, unzipped.
#include <filesystem>

#include <zip.h>

#include "energy_dialog_fixture.h"
#include "foundation/files/files_folders.h"
#include "reports/report_writer.h"
#include "scripted_desktop.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "test_support.h"

namespace energy_dialog_test {
namespace energy_export_test_file {
namespace {

using namespace qv7test;

// The bytes of one entry of a zip file; false when the file or the entry cannot be read.
bool ReadZipEntry(const std::string& path, const std::string& name, std::string& bytes) {
  // Looks up the entry's size first, then reads the entry in one call. When the read itself fails,
  // the string has already been resized, so callers must go by the result.
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return false;
  zip_stat_t stat;
  zip_file_t* file = zip_stat(archive, name.c_str(), 0, &stat) == 0
                         ? zip_fopen(archive, name.c_str(), 0)
                         : nullptr;
  bool read = false;
  if (file) {
    bytes.assign(static_cast<size_t>(stat.size), '\0');
    // zip_fread gives -1 on error and may return fewer bytes than asked, so only a full read
    // counts.
    read = zip_fread(file, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    // The entry is closed before the archive it belongs to.
    zip_fclose(file);
  }
  zip_close(archive);
  return read;
}

// Exports twice from one dialog, the scour page as a workbook and then the external page as a
// document.
TEST_F(EnergyDialogTest, ExportWritesTheShownTable) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  // The export runs a separate program, so the test is skipped where that was not built.
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  SetProgramFolder(bin);
  ScopedTempDir dir;
  RecordingDocumentOpener opener;
  ScriptedMessages messages;
  ScriptedFileDialogs files;
  const std::string workbook = dir.path() + "scour.xlsx";
  const std::string document = dir.path() + "external.docx";
  // The answers are queued in the order of the two exports below.
  files.ExpectSave(workbook).ExpectSave(document);
  Open();
  Driver().choose(CDlgEnergyDissipation::kReportFormatId, 1);
  Driver().click(CDlgEnergyDissipation::kExportId);
  std::string xml;
  ASSERT_TRUE(ReadZipEntry(workbook, "xl/workbook.xml", xml));
  EXPECT_NE(xml.find("name=\"" + std::string(T::kReportHeading) + "\""), std::string::npos) << xml;
  // Workbooks keep cell texts in a shared table apart from the sheets, so the row labels are
  // looked for there.
  ASSERT_TRUE(ReadZipEntry(workbook, "xl/sharedStrings.xml", xml));
  EXPECT_NE(xml.find(T::kTableScour), std::string::npos);
  EXPECT_NE(xml.find(T::kScourData), std::string::npos);

  Driver().choose(CDlgEnergyDissipation::kReportFormatId, 0);
  // The mode changes between the exports, so the document must follow the page now showing.
  Driver().choose(kModes, 2);
  Driver().click(CDlgEnergyDissipation::kExportId);
  ASSERT_TRUE(ReadZipEntry(document, "word/document.xml", xml));
  EXPECT_NE(xml.find(T::kReportHeading), std::string::npos);
  EXPECT_NE(xml.find(T::kTableExternal), std::string::npos);
  EXPECT_NE(xml.find(T::kBoxDrop), std::string::npos);
  EXPECT_TRUE(messages.calls().empty());
  // Each file was opened once, in the order of export.
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{workbook, document}));
}

}  // namespace
}  // namespace energy_export_test_file
}  // namespace energy_dialog_test
