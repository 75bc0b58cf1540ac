// Gallery pictures of the plot dialogs in their real windows, each reached as a person would and
// pictured after an interaction: View Values after a cell click, Axis Titles after typing a
// title, Display Options after fixing the x range, Export/Print after choosing PNG.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "qt/hosted_dialogs.h"
#include "ui/menu_resources.h"
#include "ui/plot/chart_dialogs.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_dialogs.h"
#include "ui/plot/plot_hosts.h"
#include "ui/plot/plot_properties.h"
#include "ui/plot_frame_link.h"

namespace plot_dialogs_gallery_test_file {

using namespace PlotProp;

namespace {

// Opens each plot dialog on one small profile plot and plays the user's part from a callback
// queued beforehand. The callback receives the live host, clicks or types, saves a picture and
// ends the dialog with OK, Enter or Cancel. View Values and Axis Titles are reached by selecting
// the plot and running a frame command, while Display Options and Export/Print are started
// directly on the plot's chart. Click presses a control near its left edge, where a radio button's
// indicator sits.
void Click(DialogHost& host, int id) {
  QWidget* w = host.widgetFor(id);
  ASSERT_NE(w, nullptr) << "control " << id;
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
}

// Builds the plot afresh for each test, after clearing the global plot, chart and host state, so a
// change made in one dialog cannot reach the next test.
class PlotDialogsGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlotState();
    ResetCharts();
    ResetPlotHosts();
    plot = std::make_unique<EPlot>(kChartKind, "Profile", nullptr, false, false);
    // A water surface and a culvert invert along a 100 ft barrel.
    EPlotData data;
    data.Init(2, 11, 0);
    // Runs through 10 inclusive to fill all 11 points announced to Init. With 10 ft between points
    // x goes from 0 to 100, and the invert falls from 100.0 to 100.0 - 0.01 * 100 = 99.0.
    for (int p = 0; p <= 10; ++p) {
      const double x = 10.0 * p;
      data.SetPoint(0, p, x, 102.35 - 0.0815 * x);
      data.SetPoint(1, p, x, 100.0 - 0.01 * x);
    }
    data.SetSubsetLabel(0, "Water Surface");
    data.SetSubsetLabel(1, "Culvert Invert");
    // The data object is local to SetUp, so points and labels have to be complete when they are
    // handed to the chart here.
    data.SendToChart(plot->GetChart());
    plot->SetXAxisLabel("Station (ft)");
    plot->SetYAxisLabel("Elevation (ft)");
    plot->SetMainTitle("Crossing - Creek");
    plot->m_legend.Apply(true, 1);
  }
  void TearDown() override {
    // The plot is destroyed before the global state is reset, so its destructor still finds that
    // state in place.
    plot.reset();
    ResetPlotState();
    ResetCharts();
  }
  qv7test::PlotFrameLink frame;
  std::unique_ptr<EPlot> plot;
};

TEST_F(PlotDialogsGalleryTest, ViewValuesAfterACellClick) {
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgPlotViewValues::kTemplateId, [](DialogHost& host) {
    SheetView* view = host.sheetFor(CDlgPlotViewValues::kGridId);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->cellRect(4, 2).center());
    // The focus is read from the grid model and not from the view, which shows that the click got
    // through to the data side.
    EXPECT_EQ(view->model().GetFocusCell().row, 4);
    qv7test::SaveGalleryPicture(host, "view-values");
    Click(host, IDOK);
  });
  // The command carries no plot of its own, so the plot has to be made current before the command
  // is run.
  SelectCurrentPlot(plot.get());
  ASSERT_TRUE(frame.dispatcher.RunCommand(ID_PLOT_VIEW_VALUES));
}

TEST_F(PlotDialogsGalleryTest, AxisTitlesAfterTypingATitle) {
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgAxisTitles::kTemplateId, [](DialogHost& host) {
    auto* edit = qobject_cast<QLineEdit*>(host.widgetFor(CDlgAxisTitles::kYTitleId));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting the old title first makes the typed text replace it; otherwise the new words would
    // be mixed with "Elevation (ft)".
    edit->selectAll();
    QTest::keyClicks(edit, "Water Surface Elevation (ft)");
    qv7test::SaveGalleryPicture(host, "axis-titles");
    QTest::keyClick(edit, Qt::Key_Return);  // the default button
  });
  SelectCurrentPlot(plot.get());
  ASSERT_TRUE(frame.dispatcher.RunCommand(ID_PLOT_AXIS_TITLES));
  // Read from the plot after the dialog has ended, so it proves that Enter accepted the title and
  // did not merely close the window.
  EXPECT_EQ(plot->GetYAxisLabel(), "Water Surface Elevation (ft)");
}

TEST_F(PlotDialogsGalleryTest, DisplayOptionsAfterFixingTheXRange) {
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgDisplayOptions::kTemplateId, [](DialogHost& host) {
    Click(host, CDlgDisplayOptions::kFixedXId);
    // The low limit can be edited once the fixed range is chosen, which is the state the picture
    // is meant to show.
    EXPECT_TRUE(host.widgetFor(CDlgDisplayOptions::kXLowId)->isEnabled());
    qv7test::SaveGalleryPicture(host, "display-options");
    // Leaves by Cancel, since only the picture is wanted and no new range is to be applied.
    Click(host, IDCANCEL);
  });
  RunDisplayOptions(plot->GetChart());
}

TEST_F(PlotDialogsGalleryTest, ExportPrintAfterChoosingPng) {
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgExportPrint::kTemplateId, [](DialogHost& host) {
    Click(host, CDlgExportPrint::kPngId);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(host.widgetFor(CDlgExportPrint::kPngId))->isChecked());
    qv7test::SaveGalleryPicture(host, "export-print");
    Click(host, IDCANCEL);
  });
  RunExportPrint(plot->GetChart());
}

}  // namespace

}  // namespace plot_dialogs_gallery_test_file
