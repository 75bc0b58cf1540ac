// Display Options and Export/Print on a plot without a window: what they write into the chart,
// how they refuse bad numbers and sizes, and where the picture goes (a file through the save
// dialog and the registered renderer, the clipboard or the printer through the chart's host).
#include <gtest/gtest.h>

#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "ui/plot/chart_dialogs.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"
#include "ui/scripted_dialogs.h"

namespace chart_dialogs_test_file {

using namespace PlotProp;

namespace {

struct Saved {
  int width, height;
  std::string path;
};
// Global because the renderer is registered as a plain function and has no object to record into;
// SetUp empties it so that one test does not see another's pictures.
std::vector<Saved> g_saved;

// Stands in for drawing: it writes no file, only notes the size and path it was given, and returns
// true so that the dialog takes the picture as saved.
bool RecordingRenderer(const ChartModel&, int width, int height, const std::string& path,
                       std::string&) {
  g_saved.push_back({width, height, path});
  return true;
}

// Runs the dialogs as the chart view does, and records what goes to the clipboard and printer.
class RecordingHost : public ChartHost {
 public:
  // Runs the dialog inside the call, so a test has to queue its script before it asks the plot to
  // show the dialog.
  void Customize(ChartHandle chart) override { RunDisplayOptions(chart); }
  void Export(ChartHandle chart) override { RunExportPrint(chart); }
  void CopyImage(ChartHandle, int width, int height) override {
    copies.emplace_back(width, height);
  }
  void Print(ChartHandle) override { ++prints; }
  std::vector<std::pair<int, int>> copies;
  int prints = 0;
};

class ChartDialogsTest : public ::testing::Test {
 protected:
  // The resets come first so that the plot starts with nothing left by an earlier test; the host
  // is attached last because the chart is reached through the finished plot.
  void SetUp() override {
    ResetPlotState();
    ResetCharts();
    SetPlotHostFactory(nullptr);
    g_saved.clear();
    SetChartImageRenderer(&RecordingRenderer);
    plot = std::make_unique<EPlot>(kChartKind, "Rating", nullptr, false, false);
    EPlotData data;
    data.Init(1, 2, 0);
    // The x values end at 40, which the dialog later shows as the drawn high end, "40.0".
    data.SetPoint(0, 0, 0.0, 10.0);
    data.SetPoint(0, 1, 40.0, 20.0);
    data.SendToChart(plot->GetChart());
    plot->SetMainTitle("Rating Curve");
    // Location 1 is the bottom and 0 the top, as the first test reads back after choosing the top
    // button.
    plot->m_legend.Apply(true, 1);
    chart = plot->Chart();
    chart->SetHost(&host);
  }
  void TearDown() override {
    SetChartImageRenderer(nullptr);
    // Members are destroyed in reverse order, so host would go before plot while the chart still
    // points at it. Dropping the plot here, with host still alive, avoids that.
    plot.reset();
    ResetPlotState();
    ResetCharts();
  }
  std::unique_ptr<EPlot> plot;
  ChartModel* chart = nullptr;
  RecordingHost host;
};

TEST_F(ChartDialogsTest, DisplayOptionsShowsTheChartAndWritesWhatWasChanged) {
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
  messages.Expect("Enter a number.")
      .Expect("The low end of the x axis must be below its high end.");
  dialogs.Expect(CDlgDisplayOptions::kTemplateId, [](DialogDriver& d) {
    CDialogZOLT& dlg = d.dialog();
    EXPECT_EQ(dlg.GetItemText(CDlgDisplayOptions::kMainTitleId), "Rating Curve");
    EXPECT_TRUE(dlg.IsButtonChecked(CDlgDisplayOptions::kLegendBottomId));
    EXPECT_TRUE(dlg.IsButtonChecked(CDlgDisplayOptions::kGridLinesId));  // frame style 3
    // Unfixed ranges show the drawn one and cannot be typed into.
    EXPECT_EQ(dlg.GetItemText(CDlgDisplayOptions::kXHighId), "40.0");
    EXPECT_THROW(d.setText(CDlgDisplayOptions::kXLowId, "5"), DialogDriverError);
    d.setText(CDlgDisplayOptions::kMainTitleId, "Stage");
    d.click(CDlgDisplayOptions::kLegendTopId);
    d.check(CDlgDisplayOptions::kGridLinesId, false);
    // Fixing the x range opens its two fields, so the kind of setText that threw above now works.
    d.check(CDlgDisplayOptions::kFixedXId);
    d.setText(CDlgDisplayOptions::kXLowId, "ten");
    d.click(IDOK);  // refused: not a number
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetFocusId(), CDlgDisplayOptions::kXLowId);
    d.setText(CDlgDisplayOptions::kXLowId, "50");
    d.click(IDOK);  // refused: 50 is above 40
    EXPECT_FALSE(dlg.IsEnded());
    d.setText(CDlgDisplayOptions::kXLowId, "-5");
    d.setText(CDlgDisplayOptions::kXHighId, "45");
    d.click(IDOK);
  });
  // Taken before the dialog opens: two refused OKs and one accepted must add exactly one redraw.
  const int redraws = chart->m_reinitializeCount;
  plot->ShowDisplayOptions();
  EXPECT_EQ(chart->GetString(kMainTitle), "Stage");
  EXPECT_EQ(chart->GetInt(kLegendLocation), 0);
  // Moving the legend from bottom to top must not hide it.
  EXPECT_TRUE(plot->m_legend.m_shown);
  EXPECT_EQ(chart->GetInt(kFrameStyle), 0);
  EXPECT_DOUBLE_EQ(chart->GetDouble(kXAxisLow), -5.0);
  EXPECT_DOUBLE_EQ(chart->GetDouble(kXAxisHigh), 45.0);
  // The y range was never fixed, so the chart holds no low end of its own for that axis.
  EXPECT_FALSE(chart->HasDouble(kYAxisLow));
  EXPECT_EQ(chart->m_reinitializeCount, redraws + 1);
}

TEST_F(ChartDialogsTest, CancelledDisplayOptionsChangesNothing) {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(CDlgDisplayOptions::kTemplateId, [](DialogDriver& d) {
    d.setText(CDlgDisplayOptions::kMainTitleId, "Stage");
    d.closeBox();
  });
  // Opens the dialog straight on the chart handle, without going through the plot and its host.
  RunDisplayOptions(plot->GetChart());
  EXPECT_EQ(chart->GetString(kMainTitle), "Rating Curve");
}

TEST_F(ChartDialogsTest, ExportSavesAtTheChosenSizeCopiesAndPrints) {
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedFileDialogs files;
  qv7test::ScriptedMessages messages;
  messages.Expect("Enter a picture size from 16 to 6000 pixels.");
  // Answers for the two times a file dialog opens: a path without an extension, then a cancel.
  files.ExpectSave("/work/plots/rating").ExpectCancel();
  dialogs
      .Expect(CDlgExportPrint::kTemplateId,
              [](DialogDriver& d) {
                EXPECT_EQ(d.dialog().GetItemText(CDlgExportPrint::kWidthId), "900");
                EXPECT_EQ(d.dialog().GetItemText(CDlgExportPrint::kHeightId), "645");
                d.setText(CDlgExportPrint::kWidthId, "8");
                d.click(CDlgExportPrint::kSaveId);  // refused: too narrow
                d.setText(CDlgExportPrint::kWidthId, "1200");
                d.setText(CDlgExportPrint::kHeightId, "800");
                d.click(CDlgExportPrint::kPngId);
                d.click(CDlgExportPrint::kSaveId);
              })
      .Expect(CDlgExportPrint::kTemplateId,
              [](DialogDriver& d) {
                d.click(CDlgExportPrint::kSaveId);  // the file dialog is cancelled: still open
                EXPECT_FALSE(d.dialog().IsEnded());
                d.click(CDlgExportPrint::kCopyId);
              })
      .Expect(CDlgExportPrint::kTemplateId,
              [](DialogDriver& d) { d.click(CDlgExportPrint::kPrintId); });
  // Each opening uses up one script, in order: save, copy, print.
  for (int i = 0; i < 3; ++i) plot->ShowExportDialog();
  // Three Save clicks give one picture, as the refused width and the cancelled file dialog never
  // reach the renderer. ASSERT, because the lines below index the vector.
  ASSERT_EQ(g_saved.size(), 1u);
  EXPECT_EQ(g_saved[0].width, 1200);
  EXPECT_EQ(g_saved[0].height, 800);
  EXPECT_EQ(g_saved[0].path, "/work/plots/rating.png");
  // The width of 8 was refused before a file dialog opened, so call 0 is the 1200 x 800 save. The
  // PNG choice decides both this filter and the ".png" added to the path; call 1 comes from a new
  // dialog, which is back on bitmap.
  EXPECT_EQ(files.calls()[0].request.filter, "PNG Files (*.png)|*.png||");
  EXPECT_EQ(files.calls()[1].request.filter, "Bitmap Files (*.bmp)|*.bmp||");
  // The second opening starts from 900 x 645 again, not from the 1200 x 800 typed in the first.
  EXPECT_EQ(host.copies, (std::vector<std::pair<int, int>>{{900, 645}}));
  EXPECT_EQ(host.prints, 1);
}

}  // namespace

}  // namespace chart_dialogs_test_file
