// Gallery pictures of the parameter sheets and the validation window: Mill Creek's crossing
// sheet after typing a bottom width, and the validation window of a crossing with two problems
// (after a click on the second), with and without "Ignore Errors and Continue".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "reports/input_sheets/crossing_sections.h"
#include "dialogs/data_validation.h"
#include "gui/dialog_host.h"
#include "gui/help_marks.h"
#include "gui/modeless_dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "qt/gallery.h"
#include "crossing_fixtures.h"
#include "support/crossing_sheet.h"
#include "ui/dialog/modeless_dialogs.h"
#include "ui/grid/spreadsheet_driver.h"

namespace input_sheets_gallery_test_file {

namespace {

class InputSheetsGalleryTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetProjectStore();
    SetModelessDialogPresenter(&presenter);
  }
  void TearDown() override {
    CloseDataValidateDialog();
    QApplication::processEvents();
    SetModelessDialogPresenter(nullptr);
    ResetProjectStore();
    SheetSettingsTest::TearDown();
  }

  // Two problems, the bottom width and the top width, on the standard circular crossing of
  // the plot suites (otherwise valid).
  void ShowTwoProblems(bool hideIgnore) {
    crossing = qv7test::StandardPlotCrossing();
    crossing.m_name = "Mill Creek";
    crossing.m_tailwaterChannel.m_bottomWidth = 0;
    crossing.m_roadway.m_topWidth = 0;
    std::vector<std::string> categories, messages;
    ValidateCrossingData(crossing, categories, messages, true, false);
    ShowCrossingDataErrors(&crossing, categories, messages, hideIgnore);
  }

  // The window of the open list, after a click on the second problem.
  DialogHost& Window() {
    DialogHost* host = presenter.HostOf(*g_pDataValidateDlg);
    EXPECT_NE(host, nullptr);
    SheetView* sheet = host->sheetFor(DataErrors::CDlgDataValidate::kGridId);
    EXPECT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier,
                      sheet->cellRect(2, 1).center());
    QApplication::processEvents();
    return *host;
  }

  QtModelessPresenter presenter;
  ECrossing crossing{false};
};

TEST_F(InputSheetsGalleryTest, CrossingSheet) {
  const std::string path =
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  ECrossing& mill = g_crossings.at(0);
  ASSERT_EQ(mill.m_name, "Mill Creek");
  CSpreadSheetZOLT grid;
  FillCrossingInputGrid(mill, grid, false, false, false, false);
  qv7test::OwnCrossingGrid(grid, mill);
  SheetView view(grid);
  view.setImages(HelpMarkImages(grid.GetImageWidth()));
  const int frame = 2 * view.frameWidth();
  view.resize(460 + frame, 420 + frame);
  view.show();
  grid.SetClientSize(460, 420);
  FinishInputGrid(grid);
  SheetDriver finder(grid);
  const int row = finder.findRow(kBottomWidthLabel);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                    view.cellRect(row, 1).center());
  QTest::keyClicks(&view, "1");
  QLineEdit* editor = view.lineEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "2");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.GetText(finder.findRow(kBottomWidthLabel), 1), "12.000");
  EXPECT_DOUBLE_EQ(mill.m_tailwaterChannel.m_bottomWidth, 12.0);
  qv7test::SaveGalleryPicture(view, "crossing-sheet");
}

TEST_F(InputSheetsGalleryTest, DataValidationWindow) {
  ShowTwoProblems(false);
  ASSERT_NE(g_pDataValidateDlg, nullptr);
  EXPECT_EQ(g_pDataValidateDlg->ErrorGrid().GetRowCount(), 3);
  DialogHost& host = Window();
  EXPECT_TRUE(host.widgetFor(DataErrors::CDlgDataValidate::kIgnoreId)->isVisible());
  qv7test::SaveGalleryPicture(host, "data-validation-window");
}

TEST_F(InputSheetsGalleryTest, DataValidationWindowNoIgnore) {
  ShowTwoProblems(true);
  ASSERT_NE(g_pDataValidateDlg, nullptr);
  DialogHost& host = Window();
  EXPECT_FALSE(host.widgetFor(DataErrors::CDlgDataValidate::kIgnoreId)->isVisible());
  qv7test::SaveGalleryPicture(host, "data-validation-window-no-ignore");
}

}  // namespace

}  // namespace input_sheets_gallery_test_file
