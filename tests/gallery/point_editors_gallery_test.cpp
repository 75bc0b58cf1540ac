// Gallery pictures of the point editors: the barrel outline after a typed Y-Top and its plot
// window, the roadway crest after typing a count, and the channel section after an import,
// also with Manning's n entry off after a click into the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/data_validation.h"
#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/point_plot.h"
#include "dialogs/points/xy_series_editor.h"
#include "dialogs/points/roadway_shape_dialog.h"
#include "dialogs/points/user_shape_dialog.h"
#include "foundation/settings/analysis_options.h"
#include "gui/dialog_host.h"
#include "gui/plot_windows.h"
#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "scripted_file_dialogs.h"
#include "ui/grid/sheet_rows.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"

namespace point_editors_gallery_test_file {

namespace {

using InputDlgs::CDlgDefinedCulvertShape;
using InputDlgs::CDlgIrregularRoadwayShape;
using Tailwater::CDlgIrregTWChannel;

// Drives the point editors with simulated typing and clicks, checks what the dialog or plot then
// holds, and saves a picture. A test builds the dialog, wraps it in a DialogHost and starts the
// host before sending input, because the input goes to the host's widgets. Plot windows also need
// a QtPlotHostFactory registered before the Plot click, and are then found in
// g_plotHosts.topLevel. Options, plots, charts and plot hosts are globals, so the fixture resets
// them before and after a test.
class PointEditorsGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetCharts();
    ResetPlotHosts();
  }
  void TearDown() override {
    // Windows are closed first and the event loop is run once, so that work Qt has queued for them
    // is done before the globals are reset.
    CloseDataValidateDialog();
    ClosePointPlots();
    QApplication::processEvents();
    ResetPlotHosts();
    ResetPlotState();
    ResetCharts();
    ResetAnalysisOptions();
    ResetSheetGlobals();
  }
};

// The two height lists meet at 0.5 at both ends, which closes the outline; at x = 3 they are 0 and
// 3.5, the full height.
CDlgDefinedCulvertShape FivePointArch() {
  return CDlgDefinedCulvertShape(5, {0, 1.5, 3, 4.5, 6}, {0.5, 0, 0, 0, 0.5},
                                 {0.5, 3, 3.5, 3, 0.5});
}

TEST_F(PointEditorsGalleryTest, UserShapeAfterTypingATop) {
  CDlgDefinedCulvertShape dialog = FivePointArch();
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgDefinedCulvertShape::kGridId);
  ASSERT_NE(view, nullptr);
  // Row 0 is the header, so row 3 is the third point, index 2 in YTop().
  qv7test::TypeIntoCell(*view, 3, 2, "3.75");
  EXPECT_DOUBLE_EQ(dialog.YTop()[2], 3.75);
  qv7test::SaveGalleryPicture(host, "user-defined-culvert-shape-dialog");
}

// The dialog's Plot button clicked: the one plot window it opened, shown; null when none.
CPlotWindowTop* ClickForPlot(DialogHost& host, int plotId) {
  // The cast gives null for a missing widget as well as for one that is not a push button. This
  // helper returns a value, so it cannot use ASSERT; callers check for null instead.
  auto* plot = qobject_cast<QPushButton*>(host.widgetFor(plotId));
  if (!plot) return nullptr;
  QTest::mouseClick(plot, Qt::LeftButton);
  // Exactly one window is required so that front() can only be the one this click opened, not one
  // left from before.
  if (g_plotHosts.topLevel.size() != 1) return nullptr;
  auto* window = dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
  QApplication::processEvents();
  return window;
}

TEST_F(PointEditorsGalleryTest, CulvertShapePlotFromThePlotButton) {
  QtPlotHostFactory factory;
  SetPlotHostFactory(&factory);
  CDlgDefinedCulvertShape dialog = FivePointArch();
  DialogHost host(dialog);
  qv7test::StartActive(host);
  CPlotWindowTop* window = ClickForPlot(host, CDlgDefinedCulvertShape::kPlotId);
  ASSERT_NE(window, nullptr);
  qv7test::SaveGalleryPicture(*window, "culvert-shape-plot");
  // The factory is a local of this test, so the global pointer to it is cleared at the end.
  SetPlotHostFactory(nullptr);
}

TEST_F(PointEditorsGalleryTest, RoadwayAfterTypingACount) {
  RoadwayData road;
  road.SetNumPoints(4);
  const double stations[] = {0, 120, 260, 400};
  const double elevations[] = {112.4, 110.8, 110.9, 113.2};
  for (size_t i = 0; i < 4; ++i) {
    road.m_stations[i] = stations[i];
    road.m_elevations[i] = elevations[i];
  }
  CDlgIrregularRoadwayShape dialog(road);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  // The count goes from 4 to 6, two points more than the road was given.
  qv7test::RetypeEdit(host, CDlgIrregularRoadwayShape::kCountId, "6");
  EXPECT_EQ(dialog.PointCount(), 6);
  qv7test::SaveGalleryPicture(host, "irregular-roadway-shape-dialog");
}

TEST_F(PointEditorsGalleryTest, ChannelAfterAnImport) {
  TailwaterChannelData channel;
  channel.m_channelType = kTailwaterIrregular;
  qv7test::ScriptedFileDialogs files;
  // The answer is queued before the click on Import, which asks for a file. No points are set on
  // the channel here, so the 8 checked below come from chan.tw.
  files.ExpectOpen({std::string(QV7_SOURCE_DIR) + "/tests/project/data/legacy/chan.tw"});
  CDlgIrregTWChannel dialog;
  dialog.SetChannel(channel);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* import = qobject_cast<QPushButton*>(host.widgetFor(CDlgIrregTWChannel::kImportId));
  ASSERT_NE(import, nullptr);
  QTest::mouseClick(import, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(dialog.PointCount(), 8);
  qv7test::SaveGalleryPicture(host, "irregular-tailwater-channel-dialog");
}

// In SI the section is drawn in metres and n steps from one station to the next.
TEST_F(PointEditorsGalleryTest, ChannelPlotInSIWithManningsN) {
  QtPlotHostFactory factory;
  SetPlotHostFactory(&factory);
  g_siUnits = 1;
  TailwaterChannelData channel;
  ChannelCrossSection& s = channel.m_crossSection;
  s.m_numPoints = 5;
  s.m_stations = {0, 20, 30, 40, 65.6};
  s.m_elevations = {337.9, 329.0, 326.5, 329.2, 338.0};
  // A value holds from its own station to the next: 0.035 from 20 to 40, then 0.06 from 40 to
  // 65.6. Five stations make four steps, so the last value, 0.0, covers none.
  s.m_manningsN = {0.05, 0.035, 0.035, 0.06, 0.0};
  channel.m_channelSlope = 0.004;
  channel.m_flag = true;
  CDlgIrregTWChannel dialog;
  dialog.SetChannel(channel);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  CPlotWindowTop* window = ClickForPlot(host, CDlgIrregTWChannel::kPlotId);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(LastSeriesPlot()->GetXAxisLabel(), "Station (m)");
  qv7test::SaveGalleryPicture(*window, "irregular-channel-plot-si");
  // The plot is closed while SI is still on and its factory still registered; only then do both go
  // back.
  CloseSeriesPlots();
  g_siUnits = 0;
  SetPlotHostFactory(nullptr);
}

TEST_F(PointEditorsGalleryTest, ChannelWithoutManningsN) {
  TailwaterChannelData channel;
  ChannelCrossSection& s = channel.m_crossSection;
  s.m_numPoints = 5;
  s.m_stations = {0, 8, 15, 22, 30};
  s.m_elevations = {104, 100.5, 99.8, 100.4, 103.6};
  s.m_manningsN.assign(5, 0.0);
  channel.m_channelSlope = 0.004;
  CDlgIrregTWChannel dialog;
  dialog.SetChannel(channel);
  // Set before the host is built, so the grid has n entry off from its first display.
  dialog.SetManningsNEntry(false);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgIrregTWChannel::kGridId);
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->cellRect(3, 2).center());
  qv7test::SaveGalleryPicture(host, "irregular-tailwater-channel-dialog-no-n");
}

}  // namespace

}  // namespace point_editors_gallery_test_file
