// Gallery pictures of the dialogs behind the input grids' buttons: the entered rating curve
// after a typed count, the computed curve of Mill Creek after a click on a row, the sizes of a
// pipe arch after a click on a size and of a fixture material after choosing its second
// category, and Mill Creek's culvert stations after a typed station.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "crossing_fixtures.h"
#include "dialogs/points/rating_curve_dialogs.h"
#include "dialogs/sizes_dialog.h"
#include "dialogs/points/stations_dialog.h"
#include "engine/tailwater/tailwater.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "support/sheet_shape_db.h"
#include "ui/grid/sheet_rows.h"

namespace row_command_dialogs_gallery_test_file {

namespace {

using InputDlgs::CDlgDefineRatingCurve;
using InputDlgs::CDlgDisplayRatingCurve;
using InputDlgs::CDlgIrregularSizes;
using InputDlgs::CDlgRoadCulvStation;

// Exercises the dialogs opened from the input grids' buttons: rating curves, available sizes and
// culvert stations. A test prepares a crossing or culvert, hands it to the dialog, starts a
// DialogHost, then types or clicks and saves a picture. Mill Creek comes from the bundled project
// through the global store, while other tests build their data in place. The fixture clears the
// store and the analysis options around a test so that units and crossings do not carry over.
class RowCommandGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
  }
  void TearDown() override {
    QApplication::processEvents();
    ResetProjectStore();
    ResetAnalysisOptions();
    ResetSheetGlobals();
  }
};

void LoadMillCreek() {
  ASSERT_TRUE(daReadQV7ProjectFile(
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
  // The stations dialog is built without a crossing argument, so the current crossing has to be
  // chosen here, before the dialog is made.
  g_currentCrossing = 0;
}

void ClickCell(DialogHost& host, int grid, int row, int col) {
  SheetView* view = host.sheetFor(grid);
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->cellRect(row, col).center());
  QApplication::processEvents();
}

TEST_F(RowCommandGalleryTest, DefineRatingCurveAfterTypingACount) {
  ECrossing x(false);
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.01, 0.035, 99.0);
  // The type is switched after the rectangular channel has been filled in, so that the rating
  // curve is what holds when the dialog opens.
  x.m_tailwaterChannel.m_channelType = kTailwaterRatingCurve;
  qv7test::SetUserFlows(x, {25, 75, 150});
  CDlgDefineRatingCurve dialog(x);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  qv7test::RetypeEdit(host, CDlgDefineRatingCurve::kCountId, "5");
  // Tab takes the focus out of the count field, which finishes the edit, before the number of rows
  // is checked. The curve grows from the three flows above to 5 rows.
  QTest::keyClick(host.widgetFor(CDlgDefineRatingCurve::kCountId), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(dialog.Curve().m_numRows, 5);
  qv7test::SaveGalleryPicture(host, "define-rating-curve-dialog");
}

TEST_F(RowCommandGalleryTest, DisplayRatingCurveOfMillCreek) {
  LoadMillCreek();
  ECrossing& x = g_crossings[0];
  // The flow lists are brought up to date first, because the count and the loop below depend on
  // them.
  x.m_output.m_crossingFlow.UpdateFlowLists();
  const int n = x.m_output.m_crossingFlow.GetNumFlows();
  // Tailwater is computed straight into m_output, which the dialog shows, so no full crossing
  // analysis is needed. The last index is left out: with n = 4 the loop runs for 0, 1 and 2.
  for (int i = 0; i + 1 < n; ++i)
    ComputeTailwater(i, x.m_tailwaterChannel, x.m_output, 0.0, nullptr, nullptr);
  CDlgDisplayRatingCurve dialog(x.m_output);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  ClickCell(host, CDlgDisplayRatingCurve::kGridId, 2, 1);
  qv7test::SaveGalleryPicture(host, "display-rating-curve-dialog");
}

TEST_F(RowCommandGalleryTest, AvailableSizesOfAPipeArch) {
  // Resetting first makes sure that the sizes come from a freshly loaded database and not from one
  // an earlier test put in place.
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  EQV7CulvertCalcs culvert = qv7test::CircularCulvert("A", 3.0, 100.0, 99.0);
  // The helper makes a circular culvert; shape and material are replaced before InitFromCulvert(),
  // which chooses the list of sizes from them.
  culvert.m_shapeCode = 4;  // pipe arch, corrugated steel
  culvert.m_material = 1;
  CDlgIrregularSizes dialog;
  dialog.InitFromCulvert(culvert, 0);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  ClickCell(host, CDlgIrregularSizes::kGridFullId, 3, 1);
  EXPECT_EQ(dialog.SelectedRow(), 3);
  qv7test::SaveGalleryPicture(host, "available-sizes-dialog");
}

TEST_F(RowCommandGalleryTest, AvailableSizesWithBothLists) {
  // Declared first so that it outlives the dialog and the host, which are destroyed before it.
  qv7test::SheetShapeDatabase db;
  EQV7CulvertCalcs culvert = qv7test::CircularCulvert("A", 3.0, 100.0, 99.0);
  culvert.m_shapeCode = qv7test::kSheetCircular;
  culvert.m_material = 1;
  CDlgIrregularSizes dialog;
  dialog.InitFromCulvert(culvert, 0);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* list = qobject_cast<QListWidget*>(host.widgetFor(CDlgIrregularSizes::kFirstListId));
  ASSERT_NE(list, nullptr);
  // Item rectangles are in viewport coordinates, so the click is sent there. Item 1 is the second
  // category, counted from 0.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  QApplication::processEvents();
  EXPECT_EQ(dialog.CategoryIndex(), 1);
  qv7test::SaveGalleryPicture(host, "available-sizes-dialog-lists");
}

TEST_F(RowCommandGalleryTest, CulvertStationsOfMillCreek) {
  LoadMillCreek();
  CDlgRoadCulvStation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgRoadCulvStation::kGridId);
  ASSERT_NE(view, nullptr);
  int row = 1;
  // Looks for the row that holds West Pipe instead of relying on the order of the rows. The search
  // begins below the header and ends at row 10 or at a row without a culvert. The test for a
  // negative index has to come before the cast to size_t, which would turn -1 into a huge index.
  while (
      row < 10 && dialog.GetStationRowCulvert(row) >= 0 &&
      dialog.Crossing().m_culverts[static_cast<size_t>(dialog.GetStationRowCulvert(row))].m_name !=
          "West Pipe")
    ++row;
  qv7test::TypeIntoCell(*view, row, 1, "150");
  qv7test::SaveGalleryPicture(host, "culvert-stations-dialog");
}

}  // namespace

}  // namespace row_command_dialogs_gallery_test_file
