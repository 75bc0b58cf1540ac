// Gallery pictures of the culvert grid: East Pipe of the bundled example after a click on its
// diameter, the refilled grid after choosing a single broken-back barrel, and a circular
// slope-tapered inlet after turning its mitered face on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <memory>
#include <string>

#include "crossing_fixtures.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/site_data_rows.h"
#include "gui/help_marks.h"
#include "gui/views/sheet_view.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "support/crossing_sheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace culvert_sheets_gallery_test_file {

namespace {

class CulvertSheetsGalleryTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetProjectStore();
    qv7test::EnsureShapeDatabase();
  }
  void TearDown() override {
    view.reset();
    ResetProjectStore();
    SheetSettingsTest::TearDown();
  }

  // The culvert's grid in a view of the dialog's grid size, with the owner's protocol wired.
  void Show(EQV7CulvertCalcs& c) {
    FillCulvertInputGrid(c, grid, reload, false);
    qv7test::OwnCulvertGrid(grid, c, reload);
    view = std::make_unique<SheetView>(grid);
    view->setImages(HelpMarkImages(grid.GetImageWidth()));
    const int frame = 2 * view->frameWidth();
    view->resize(kWidth + frame, kHeight + frame);
    view->show();
    grid.SetClientSize(kWidth, kHeight);
    FinishInputGrid(grid);
    QApplication::processEvents();
  }

  int Row(const std::string& label) const { return FindSheetRow(grid, label); }

  // Opens the row's option list on its arrow and clicks the option.
  void Choose(const std::string& label, const std::string& option) {
    const QRect cell = view->cellRect(Row(label), 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.right() - 3, cell.top() + 3));
    QListWidget* list = view->optionList();
    ASSERT_NE(list, nullptr) << label;
    const QList<QListWidgetItem*> items =
        list->findItems(QString::fromStdString(option), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << option;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(items[0]).center());
    QApplication::processEvents();
  }

  static constexpr int kWidth = 500;
  static constexpr int kHeight = 520;
  CSpreadSheetZOLT grid;
  bool reload = false;
  std::unique_ptr<SheetView> view;
};

TEST_F(CulvertSheetsGalleryTest, CulvertSheet) {
  const std::string path =
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  EQV7CulvertCalcs& east = g_crossings.at(0).m_culverts.at(0);
  ASSERT_EQ(east.m_name, "East Pipe");
  Show(east);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->cellRect(Row(kDiameterLabel), 1).center());
  QApplication::processEvents();
  EXPECT_EQ(grid.GetText(Row(kDiameterLabel), 1), "4.000");
  qv7test::SaveGalleryPicture(*view, "culvert-sheet");
}

// A concrete box's inlet names carry the degree sign as the report prints them.
TEST_F(CulvertSheetsGalleryTest, CulvertSheetBoxInletWithDegrees) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert("Box Culvert", 4.0, 100.0, 99.0);
  Show(c);
  Choose(kShapeLabel, "Concrete Box");
  const std::string inlet = grid.GetText(Row(kInletConfigurationLabel), 1);
  EXPECT_NE(inlet.find("\xC2\xB0"), std::string::npos) << inlet;
  EXPECT_EQ(inlet.find("\xC2\xBA"), std::string::npos) << inlet;
  qv7test::SaveGalleryPicture(*view, "culvert-sheet-box-inlet");
}

TEST_F(CulvertSheetsGalleryTest, CulvertSheetBrokenBack) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert("Hillside Pipe", 4.0, 120.0, 99.5, 150.0);
  c.m_siteData.m_breakStation = 60;
  c.m_siteData.m_breakElevation = 100;
  Show(c);
  Choose(kCulvertTypeLabel, kSingleBrokenBackOption);
  EXPECT_EQ(c.m_brokenBackData.m_brokenBackType, 1);
  EXPECT_GT(Row(kLowerSectionMaterialLabel), 0);
  EXPECT_EQ(grid.GetText(Row(kRunoutBarrelSlopeLabel), 1), "0.005556");
  qv7test::SaveGalleryPicture(*view, "culvert-sheet-broken-back");
}

TEST_F(CulvertSheetsGalleryTest, CulvertSheetTapered) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert("Tapered Inlet", 4.0, 100.0, 99.0);
  c.m_inletType = 4;  // slope tapered, rectangular face
  c.m_faceWidth = 6;
  c.m_sideTaper = 4;
  c.m_faceDepressionSlope = 2;
  c.m_depression = 1;
  Show(c);
  Choose(kMiteredFaceLabel, "True");
  EXPECT_TRUE(c.m_miteredFace);
  EXPECT_GT(Row(kMiteredCrestLengthLabel), 0);
  qv7test::SaveGalleryPicture(*view, "culvert-sheet-tapered");
}

}  // namespace

}  // namespace culvert_sheets_gallery_test_file
