// Gallery pictures of the report generator on the example project: after choosing "Standard
// Report" with the keyboard, and after a click on "Include All >>".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dialogs/report_generator_dialog.h"
#include "foundation/files/files_folders.h"
#include "gui/dialog_host.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"

namespace report_generator_gallery_test_file {

namespace {

using D = ReportGenerator::CDlgReportGenerator;

// Opens the report generator on the bundled two-crossing project, picks report contents by
// keyboard or mouse, checks how many entries end up in the included list and saves a picture. The
// fixture loads the project into the global store and queues the answer to the file chooser, both
// of which must be done before a test starts its DialogHost.
class ReportGeneratorGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProjectStore();
    ResetFilesFolders();
    ASSERT_TRUE(daReadQV7ProjectFile(
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
    // The project is read from the source tree but then named inside the temporary folder, so
    // paths built from the project's name point there and not at the bundled example.
    SetProjectFileName(dir.path() + "two_crossings.qv7");
    files.ExpectCancel();  // the chooser that opens with the dialog
  }
  void TearDown() override {
    QApplication::processEvents();
    ResetProjectStore();
    ResetFilesFolders();
  }
  qv7test::ScopedTempDir dir;
  // Declared after dir because its initializer uses dir.path(); members are destroyed in reverse,
  // so HOME is restored before the folder goes.
  qv7test::ScopedEnv home{"HOME", dir.path().c_str()};
  qv7test::ScriptedFileDialogs files;
};

TEST_F(ReportGeneratorGalleryTest, StandardReportChosenWithTheKeyboard) {
  D dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* types = qobject_cast<QComboBox*>(host.widgetFor(D::kReportTypeId));
  ASSERT_NE(types, nullptr);
  types->setFocus();
  // Down on a closed combo box selects the next entry without opening the list, so one key press
  // moves the index from 0 to 1.
  QTest::keyClick(types, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(dialog.ReportTypeIndex(), 1);
  auto* included = qobject_cast<QListWidget*>(host.widgetFor(D::kIncludedId));
  ASSERT_NE(included, nullptr);
  EXPECT_EQ(included->count(), 12);
  qv7test::SaveGalleryPicture(host, "report-generator-standard");
}

TEST_F(ReportGeneratorGalleryTest, IncludeAllClicked) {
  D dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* button = qobject_cast<QPushButton*>(host.widgetFor(D::kIncludeAllId));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  auto* included = qobject_cast<QListWidget*>(host.widgetFor(D::kIncludedId));
  ASSERT_NE(included, nullptr);
  // All entries make 28, against 12 for the standard report above.
  EXPECT_EQ(included->count(), 28);
  qv7test::SaveGalleryPicture(host, "report-generator-all");
}

}  // namespace

}  // namespace report_generator_gallery_test_file
