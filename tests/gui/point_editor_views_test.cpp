// The point editors' grids under real Qt input: a channel count typed up to 9999 draws and
// scrolls to the last point, and the columns fill the grid's width with and without a scroll
// bar and after the dialog is resized; the roadway and barrel grids fill theirs at their
// largest counts.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "dialogs/data_validation.h"
#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/roadway_shape_dialog.h"
#include "dialogs/points/user_shape_dialog.h"
#include "foundation/settings/analysis_options.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "qt/host_input.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace point_editor_views_test_file {

namespace {

using Tailwater::CDlgIrregTWChannel;

class PointEditorViewsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAnalysisOptions(); }
  void TearDown() override {
    CloseDataValidateDialog();
    QApplication::processEvents();
    ResetAnalysisOptions();
    ResetSheetGlobals();
  }

  static TailwaterChannelData ThreePoints() {
    TailwaterChannelData channel;
    ChannelCrossSection& s = channel.m_crossSection;
    s.m_numPoints = 3;
    s.m_stations = {0, 10, 20};
    s.m_elevations = {104, 100, 103};
    s.m_manningsN = {0.035, 0.035, 0};
    channel.m_channelSlope = 0.004;
    return channel;
  }
};

// The shown columns end exactly at the viewport's right edge: nothing to scroll sideways.
void ExpectColumnsFill(SheetView& view) {
  QApplication::processEvents();
  EXPECT_EQ(view.model().GetTotalWidth(), view.viewport()->width());
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

TEST_F(PointEditorViewsTest, CountOf9999DrawsScrollsAndKeepsTheColumnsInTheGrid) {
  TailwaterChannelData channel = ThreePoints();
  CDlgIrregTWChannel dialog;
  dialog.SetChannel(channel);
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  SheetView* view = host.sheetFor(CDlgIrregTWChannel::kGridId);
  ASSERT_NE(view, nullptr);
  ExpectColumnsFill(*view);

  qv7test::RetypeEdit(host, CDlgIrregTWChannel::kCountId, "9999");
  ASSERT_EQ(dialog.PointCount(), 9999);
  EXPECT_EQ(view->model().GetRowCount(), 10000);
  ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
  ExpectColumnsFill(*view);

  // To the end: the last point's row is drawn inside the viewport, below the fixed title row.
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QApplication::processEvents();
  const QRect last = view->cellRect(9999, 1);
  EXPECT_TRUE(view->viewport()->rect().contains(last))
      << last.y() << " of " << view->viewport()->height();
  EXPECT_GT(last.top(), view->cellRect(0, 1).bottom());
  const QImage picture = view->viewport()->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  // A click there edits point 9999 itself.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->cellRect(9999, 1).center());
  QTest::keyClicks(view, "5");
  ASSERT_NE(view->lineEditor(), nullptr);
  QTest::keyClick(view->lineEditor(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(dialog.Stations()[9998], 5.0);

  // Wider and taller: the columns follow the grid.
  host.resize(host.width() + 120, host.height() + 80);
  QApplication::processEvents();
  ExpectColumnsFill(*view);

  // Back to a few points: the scroll bar goes and the columns take its room.
  qv7test::RetypeEdit(host, CDlgIrregTWChannel::kCountId, "8");
  EXPECT_EQ(dialog.PointCount(), 8);
  ExpectColumnsFill(*view);
}

TEST_F(PointEditorViewsTest, WithoutManningsNTheThreeShownColumnsFillTheGrid) {
  TailwaterChannelData channel = ThreePoints();
  CDlgIrregTWChannel dialog;
  dialog.SetChannel(channel);
  dialog.SetManningsNEntry(false);
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  SheetView* view = host.sheetFor(CDlgIrregTWChannel::kGridId);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model().GetColumnWidth(3), 0);
  ExpectColumnsFill(*view);
  qv7test::RetypeEdit(host, CDlgIrregTWChannel::kCountId, "400");
  host.resize(host.width() + 60, host.height());
  QApplication::processEvents();
  EXPECT_EQ(view->model().GetColumnWidth(3), 0);
  ExpectColumnsFill(*view);
}

// The fixed-size editors at their largest counts: 5000 roadway points bring the scroll bar and
// the columns make room for it; 19 barrel points fit.
TEST_F(PointEditorViewsTest, RoadwayAndBarrelColumnsFillTheirGridsAtTheLargestCounts) {
  RoadwayData road;
  InputDlgs::CDlgIrregularRoadwayShape roadway(road);
  InputDlgs::CDlgDefinedCulvertShape barrel(2, {0, 4}, {0, 0}, {3, 3});
  struct Case {
    CDialogZOLT* dialog;
    int countId;
    int gridId;
    const char* count;
    bool scrolls;
  } cases[] = {
      {&roadway, InputDlgs::CDlgIrregularRoadwayShape::kCountId,
       InputDlgs::CDlgIrregularRoadwayShape::kGridId, "5000", true},
      {&barrel, InputDlgs::CDlgDefinedCulvertShape::kCountId,
       InputDlgs::CDlgDefinedCulvertShape::kGridId, "19", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    DialogHost host(*c.dialog);
    ASSERT_TRUE(host.start());
    SheetView* view = host.sheetFor(c.gridId);
    ASSERT_NE(view, nullptr);
    qv7test::RetypeEdit(host, c.countId, c.count);
    EXPECT_EQ(view->model().GetRowCount(), std::atoi(c.count) + 1);
    EXPECT_EQ(view->verticalScrollBar()->maximum() > 0, c.scrolls);
    ExpectColumnsFill(*view);
  }
}

}  // namespace

}  // namespace point_editor_views_test_file
