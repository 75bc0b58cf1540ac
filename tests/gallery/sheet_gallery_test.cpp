// Gallery pictures of the grid view: the parameter sheet of the standard crossing in U.S.
// customary and SI units after choosing an option, and a disabled grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <QTest>

#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "sheet_fixtures.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/sheet_rows.h"

namespace sheet_gallery_test_file {

namespace {

class SheetGalleryTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetSheetGlobals(); }

  // The sheet in a view sized to show it whole, its columns fitted to the text.
  std::unique_ptr<SheetView> Open(CSpreadSheetZOLT& grid, bool si) {
    qv7test::BuildParameterSheet(grid, qv7test::StandardCircularCrossing(), si);
    auto view = std::make_unique<SheetView>(grid);
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize);
    view->setImages(
        {view->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(icon, icon)});
    grid.AutoSizeColumns();
    // The value column takes the longest option, as the crossing dialogs size theirs.
    const int widest = grid.GetTextMetrics().TextWidth("Corrugated Aluminum", kFontWeightNormal);
    grid.SetColumnWidth(1, widest + kGridScrollBarWidth + 2 * kGridCellMargin);
    grid.SetColumnWidth(2, std::max(grid.GetColumnWidth(2), 50));
    const int frame = 2 * view->frameWidth();
    view->resize(grid.GetTotalWidth() + 40 + frame, grid.GetTotalHeight() + frame);
    grid.SetClientSize(view->width() - frame, view->height() - frame);
    grid.ExpandLastColumn();
    view->show();
    return view;
  }

  // Opens the material list by its arrow and chooses the option with a mouse click.
  void ChooseMaterial(SheetView& view, int option) {
    const QRect cell = view.cellRect(qv7test::kParameterSheetMaterialRow, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.right() - 3, cell.top() + 3));
    QListWidget* list = view.optionList();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(option)).center());
    ASSERT_EQ(view.optionList(), nullptr);
  }
};

TEST_F(SheetGalleryTest, ParameterRows) {
  CSpreadSheetZOLT grid;
  auto view = Open(grid, false);
  ChooseMaterial(*view, 1);
  EXPECT_EQ(grid.GetText(qv7test::kParameterSheetMaterialRow, 1), "Corrugated Steel");
  qv7test::SaveGalleryPicture(*view, "sheet-parameter-rows");
}

TEST_F(SheetGalleryTest, ParameterRowsSI) {
  CSpreadSheetZOLT grid;
  auto view = Open(grid, true);
  ChooseMaterial(*view, 2);
  EXPECT_EQ(grid.GetText(3, 1), "0.91");  // 3 ft = 0.9144 m
  EXPECT_EQ(grid.GetText(3, 2), "m");
  qv7test::SaveGalleryPicture(*view, "sheet-parameter-rows-si");
}

TEST_F(SheetGalleryTest, Disabled) {
  CSpreadSheetZOLT grid;
  auto view = Open(grid, false);
  grid.EnableCell(qv7test::kParameterSheetButtonRow, 1, false);
  const QRect box = view->cellRect(qv7test::kParameterSheetToggleRow, 1);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.topLeft() + QPoint(7, 7));
  EXPECT_EQ(grid.GetData(qv7test::kParameterSheetToggleRow, 1), 1.0);
  view->setEnabled(false);
  EXPECT_FALSE(grid.IsGridEnabled());
  qv7test::SaveGalleryPicture(*view, "sheet-disabled");
}

}  // namespace

}  // namespace sheet_gallery_test_file
