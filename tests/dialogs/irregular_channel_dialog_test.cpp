// The irregular channel editor, scripted: validation and its number lists, the count typed
// digit by digit without losing points, SI entry, Ignore and the n check, import, the plot's
// series, and that only OK writes the caller's channel (also the crossing's own).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialogs/data_validation.h"
#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/xy_series_editor.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_dialogs.h"
#include "ui/plot/plot_properties.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet.h"

namespace irregular_channel_dialog_test_file {

namespace {

using Tailwater::CDlgIrregTWChannel;
// Template id under which each editor script below is queued, so a script runs only for this
// dialog.
constexpr int kDlg = CDlgIrregTWChannel::kTemplateId;

// Units, the project store, plots and charts are process-wide state, so every test begins and ends
// by resetting them. The two scripted members stand in for the user: expectations must be queued
// before the call that opens the dialog or shows the message.
class ChannelDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    ResetPlotState();
    ResetCharts();
  }
  void TearDown() override {
    // The validation dialog and the series plots stay open after the editor has returned, so they
    // are closed here before the state they belong to is reset.
    CloseDataValidateDialog();
    CloseSeriesPlots();
    ResetPlotState();
    ResetCharts();
    ResetProjectStore();
    ResetAnalysisOptions();
  }
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
};

// Builds an irregular channel with one elevation and one n per station. The slope goes only to the
// channel itself; the cross section's own m_channelSlope keeps its default, which the crossing
// test relies on.
TailwaterChannelData Channel(const std::vector<double>& stations, double n = 0.035,
                             double slope = 0.01) {
  TailwaterChannelData ch;
  ch.m_channelType = kTailwaterIrregular;
  ch.m_channelSlope = slope;
  ChannelCrossSection& s = ch.m_crossSection;
  s.m_numPoints = static_cast<int>(stations.size());
  s.m_stations = stations;
  // Elevations repeat 100, 99, 98 by index, so five stations get 100, 99, 98, 100, 99.
  for (size_t i = 0; i < stations.size(); ++i)
    s.m_elevations.push_back(100.0 - static_cast<double>(i % 3));
  // The last point gets an n too, although it starts no segment.
  s.m_manningsN.assign(stations.size(), n);
  return ch;
}

// Point k lies at 10 * (k - 1), so a station read back identifies its point: Ramp(25) ends at 240.
std::vector<double> Ramp(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(10.0 * i);
  return v;
}

// The cast is unchecked and holds only inside scripts queued under kDlg.
CDlgIrregTWChannel& Dialog(DialogDriver& d) { return static_cast<CDlgIrregTWChannel&>(d.dialog()); }

// Calls the validation directly on an opened dialog instead of through OK, so that the exact
// messages can be compared.
TEST_F(ChannelDialogTest, ValidationListsEveryProblemWithItsNumbers) {
  struct Case {
    std::vector<double> stations;
    std::vector<double> n;
    double slope;
    std::vector<std::string> messages;
  };
  // In the first case 10 falls to 5 after point 2, and both points of the pair are named. Equal
  // stations, as in the second, are in order. The third expects the slope message first, then n
  // too small, then too large; its closing zero n is not reported because the last point has no
  // segment. In the fourth the falls start at points 2, 3 and 6, so the first two pairs merge into
  // 2-4 and the last reads 6 & 7.
  const Case cases[] = {
      {{0, 10, 5, 20},
       {0.03, 0.03, 0.03, 0},
       0.01,
       {"The stations must be in order (see No.: 2 & 3)"}},
      {{0, 10, 10, 20}, {0.03, 0.03, 0.03, 0}, 0.01, {}},
      {{0, 10, 20, 30, 40},
       {0.03, 0, 0, 2.5, 0},
       0.0,
       {"There must be a slope entered", "The Manning's n value is too small (see No.: 2 & 3)",
        "The Manning's n value is too large (see No.: 4)"}},
      {{0, 5, 3, 2, 9, 10, 8, 20},
       {0.03, 0.03, 0.03, 0.03, 0.03, 0.03, 0.03, 0},
       0.01,
       {"The stations must be in order (see No.: 2-4, 6 & 7)"}},
  };
  for (const Case& c : cases) {
    TailwaterChannelData ch = Channel(c.stations, 0.03, c.slope);
    // Replaces the uniform n of the helper with the case's own values.
    ch.m_crossSection.m_manningsN = c.n;
    CDlgIrregTWChannel dialog;
    dialog.SetChannel(ch);
    ASSERT_TRUE(dialog.BeginModal());
    std::vector<std::string> categories, found;
    // The result is true when problems were found, not when the section is valid.
    EXPECT_EQ(dialog.ValidateCrossSection(categories, found), !c.messages.empty());
    EXPECT_EQ(found, c.messages);
    // The two lists run in parallel: each message has its category at the same index.
    EXPECT_EQ(categories.size(), found.size());
  }
}

// Retyping a count passes through small counts; the points beyond them must come back.
TEST_F(ChannelDialogTest, CountTypedDigitByDigitKeepsHiddenPoints) {
  TailwaterChannelData ch = Channel(Ramp(25));
  const TailwaterChannelData before = ch;
  messages.Expect("Maximum allowable number of points exceeded");
  // Only queued here; the script runs while EditIrregularTailwaterChannel below holds the dialog
  // open, so captured locals must outlive that call.
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    CDlgIrregTWChannel& dlg = Dialog(d);
    CSpreadSheetZOLT& grid = *dlg.Grid(CDlgIrregTWChannel::kGridId);
    // Row 0 holds the titles, so 25 points take 26 rows and point k is row k.
    EXPECT_EQ(grid.GetRowCount(), 26);
    d.setText(CDlgIrregTWChannel::kCountId, "");
    EXPECT_EQ(dlg.PointCount(), 25) << "empty text changes nothing";
    d.typeText(CDlgIrregTWChannel::kCountId, "1");
    EXPECT_EQ(dlg.PointCount(), 25) << "below 3 changes nothing";
    d.setText(CDlgIrregTWChannel::kCountId, "");
    // typeText adds to the text already there. The 3 is taken as a count by itself before the 0
    // makes it 30, which is how a user reaches 30.
    d.typeText(CDlgIrregTWChannel::kCountId, "3");
    EXPECT_EQ(dlg.PointCount(), 3);
    // Points 4 to 25 leave the grid at this moment, but their values must be kept by the dialog.
    EXPECT_EQ(grid.GetRowCount(), 4);
    d.typeText(CDlgIrregTWChannel::kCountId, "0");
    EXPECT_EQ(dlg.PointCount(), 30);
    ASSERT_EQ(grid.GetRowCount(), 31);
    // Point 25 was at 10 * 24 = 240. The fallback of -1 makes an empty cell fail instead of
    // passing for a number.
    EXPECT_EQ(grid.GetData(25, 1).value_or(-1), 240.0) << "point 25 came back";
    // Point 26 never existed before, so it starts at zero.
    EXPECT_EQ(grid.GetData(26, 1).value_or(-1), 0.0);
    // Thirty points bound 29 segments, so row 30 has no n to enter.
    EXPECT_EQ(grid.GetText(30, 3), "") << "the last point's n belongs to no segment";
    EXPECT_TRUE(grid.IsCellDisabled(30, 3));
    d.setText(CDlgIrregTWChannel::kCountId, "");
    // The digits pass through 1, 10, 100 and 1000. Only the fifth digit exceeds the limit, so the
    // one expected message appears and the text falls back to 1000.
    d.typeText(CDlgIrregTWChannel::kCountId, "10000");
    EXPECT_EQ(dlg.GetItemText(CDlgIrregTWChannel::kCountId), "1000") << "the old count is back";
    EXPECT_EQ(dlg.PointCount(), 1000);
    d.pressEscape();
  });
  // Escape returns false, and the caller still has its 25 stations although the dialog had grown
  // to 1000 points.
  EXPECT_FALSE(EditIrregularTailwaterChannel(ch, true, true));
  EXPECT_EQ(ch.m_crossSection.m_stations, before.m_crossSection.m_stations);
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(ChannelDialogTest, SiStationsStoredInFeetAndNeverConvertsN) {
  // Set before the dialog opens, so that the titles, the slope unit and the cell values are all in
  // metres.
  g_siUnits = 1;
  TailwaterChannelData ch = Channel({0, 20, 40});
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgIrregTWChannel::kGridId);
    EXPECT_EQ(grid.GetText(0, 1), "Station (m)");
    EXPECT_EQ(grid.GetText(0, 2), "Elevation (m)");
    EXPECT_EQ(d.dialog().GetItemText(CDlgIrregTWChannel::kSlopeUnitId), "m/m");
    // Row 2 is the second point, stored at index 1. Its new place between 0 and 40 ft keeps the
    // stations in order, so OK is not stopped by validation.
    d.grid(CDlgIrregTWChannel::kGridId).edit(2, 1, "3.048");
    d.grid(CDlgIrregTWChannel::kGridId).edit(1, 3, "0.06");
    EXPECT_EQ(grid.GetText(2, 1), "3.048");
    d.click(IDOK);
  });
  ASSERT_TRUE(EditIrregularTailwaterChannel(ch, true, true));
  EXPECT_NEAR(ch.m_crossSection.m_stations[1], 10.0, 1e-9);  // 3.048 m / 0.3048 m/ft
  // n has no length unit in this program's data, so the typed 0.06 is stored as it is.
  EXPECT_DOUBLE_EQ(ch.m_crossSection.m_manningsN[0], 0.06);
}

// The third argument is false here, which turns n entry off. Every n is zero, so OK would be
// refused if the n values were still checked.
TEST_F(ChannelDialogTest, WithoutNEntryTheColumnIsHiddenAndUnchecked) {
  TailwaterChannelData ch = Channel({0, 10, 20}, 0.0);
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // The n column is hidden by a zero width and not removed, so the other columns keep their
    // numbers.
    EXPECT_EQ(d.dialog().Grid(CDlgIrregTWChannel::kGridId)->GetColumnWidth(3), 0);
    EXPECT_EQ(d.dialog().GetTitle(), "User-Defined Cross Section");
    d.click(IDOK);
  });
  EXPECT_TRUE(EditIrregularTailwaterChannel(ch, true, false));
  EXPECT_EQ(g_pDataValidateDlg, nullptr);
}

// Ignore accepts the stations out of order; the n check still stops OK. The copy entry
// leaves the caller's channel as it was after Cancel.
TEST_F(ChannelDialogTest, IgnoreSkipsValidationButNotTheNCheck) {
  // Two independent problems: the stations fall after point 2, and that same point has no n.
  TailwaterChannelData ch = Channel({0, 10, 5, 20});
  ch.m_crossSection.m_manningsN[1] = 0.0;
  const TailwaterChannelData before = ch;
  messages.Expect("Please enter a manning's n value for every segment!");
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // The first OK finds errors, opens the validation dialog and leaves the editor open.
    d.click(IDOK);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    EXPECT_FALSE(d.dialog().IsEnded());
    EXPECT_EQ(g_pDataValidateDlg->TitleText(), "Data Validation") << "no crossing is current";
    // Ignoring the errors carries the rejected OK on past the validation. It then meets the
    // separate n check, which shows the expected message and again keeps the editor open.
    g_pDataValidateDlg->OnCancel();  // "Ignore Errors and Continue"
    EXPECT_FALSE(d.dialog().IsEnded());
    d.pressEscape();
  });
  EXPECT_FALSE(EditIrregularTailwaterChannel(ch, true, true));
  EXPECT_EQ(ch.m_crossSection.m_stations, before.m_crossSection.m_stations);
  // Validation may mark only the working copy; after Escape the caller's flag must still be clear.
  EXPECT_FALSE(ch.m_crossSection.m_hasProblems);
}

// Uses the entry that takes the whole crossing, where a rejected OK could reach the project's own
// data.
TEST_F(ChannelDialogTest, RejectedOkThenCancelLeavesTheCrossingUnchanged) {
  ECrossing crossing(true);
  crossing.m_name = "New Crossing";
  crossing.m_tailwaterChannel = Channel({0, 10, 5, 20});
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // A recognisable slope is typed before OK, so anything written by the rejected attempt would
    // be seen below.
    d.setText(CDlgIrregTWChannel::kSlopeId, "0.5");
    d.click(IDOK);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    // With a crossing given, the title names it; the plain channel entry shows no name.
    EXPECT_EQ(g_pDataValidateDlg->TitleText(), "Data Validation for Crossing: New Crossing");
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(EditCrossingTailwaterChannel(crossing, true));
  // The helper never set this slope, so it is 0.0 from the start; 0.5 here would mean that the
  // cancelled edit leaked out.
  EXPECT_DOUBLE_EQ(crossing.m_tailwaterChannel.m_crossSection.m_channelSlope, 0.0);
  EXPECT_FALSE(crossing.m_tailwaterChannel.m_crossSection.m_hasProblems);
}

TEST_F(ChannelDialogTest, ReadOnlySectionDisablesImportAndEditing) {
  TailwaterChannelData ch = Channel({0, 10, 20});
  ch.m_crossSection.m_readOnly = true;
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().GetControl(CDlgIrregTWChannel::kImportId)->IsEnabled());
    EXPECT_FALSE(d.dialog().Grid(CDlgIrregTWChannel::kGridId)->IsEditable());
    // The driver throws when a script uses a control that the user could not, so the exception
    // itself proves that the count is locked.
    EXPECT_THROW(d.setText(CDlgIrregTWChannel::kCountId, "5"), DialogDriverError);
    EXPECT_THROW(d.click(CDlgIrregTWChannel::kImportId), DialogDriverError);
    d.pressEscape();
  });
  EXPECT_FALSE(EditIrregularTailwaterChannel(ch, true, true));
}

TEST_F(ChannelDialogTest, PlotSeriesShowsNOnlyWhenChecked) {
  TailwaterChannelData ch = Channel({0, 10, 20});
  // Starts from false so that the true expected after OK can only come from the check box.
  ch.m_flag = false;
  std::vector<size_t> subsets;
  std::vector<int> secondAxis;
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // Plots without n first and with n second, in one session, so the second plot must follow the
    // changed box.
    for (bool checked : {false, true}) {
      d.check(CDlgIrregTWChannel::kPlotNId, checked);
      d.click(CDlgIrregTWChannel::kPlotId);
      std::vector<std::vector<double>> xs, ys;
      // Each series is one entry of xs and ys: elevations alone give one, elevations with n give
      // two.
      LastSeriesPlot()->GetPlotValues(xs, ys);
      subsets.push_back(xs.size());
      int on = 0;
      // The second vertical axis is switched on only together with the n series.
      LastSeriesPlot()->GetIntProperty(PlotProp::kY2AxisOn, on);
      secondAxis.push_back(on);
    }
    d.click(IDOK);
  });
  ASSERT_TRUE(EditIrregularTailwaterChannel(ch, true, true));
  EXPECT_TRUE(ch.m_flag);
  EXPECT_EQ(subsets, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(secondAxis, (std::vector<int>{0, 1}));
  // The plot can still be read after the editor has closed.
  EXPECT_EQ(LastSeriesPlot()->GetTitle(), "Tailwater/Channel Cross Section");
}

// The plot and its View Values in the project's units, three decimals, and n as steps: each
// segment's n from its left station to the next, under its own column title.
TEST_F(ChannelDialogTest, PlotAndItsValuesInTheProjectUnitsWithNAsSteps) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    int si;
    std::string xTitle, yTitle;
    Rows values;
  };
  // Three points make two segments, and each contributes its two ends to the n columns: 0.035 from
  // 0 to 20 ft, 0.05 from 20 to 40 ft. A blank row separates the steps, so n needs five rows where
  // the elevations need three. In SI the 20 ft become 6.096 m and 99 ft become 30.175 m, while n
  // is the same in both systems.
  const std::vector<Case> cases = {
      {0,
       "Station (ft)",
       "Elevation (ft)",
       {{"", "Station (ft)", "Elevation (ft)", "Station (ft)", "Manning's n"},
        {"", "Tailwater/Channel Cross Section", "", "Tailwater/Channel Cross Section", ""},
        {"1", "0.000", "100.000", "0.000", "0.0350"},
        {"2", "20.000", "99.000", "20.000", "0.0350"},
        {"3", "40.000", "98.000", "", ""},
        {"4", "", "", "20.000", "0.0500"},
        {"5", "", "", "40.000", "0.0500"}}},
      {1,
       "Station (m)",
       "Elevation (m)",
       {{"", "Station (m)", "Elevation (m)", "Station (m)", "Manning's n"},
        {"", "Tailwater/Channel Cross Section", "", "Tailwater/Channel Cross Section", ""},
        {"1", "0.000", "30.480", "0.000", "0.0350"},  // 100 ft x 0.3048 m/ft
        {"2", "6.096", "30.175", "6.096", "0.0350"},
        {"3", "12.192", "29.870", "", ""},
        {"4", "", "", "6.096", "0.0500"},
        {"5", "", "", "12.192", "0.0500"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.si);
    g_siUnits = c.si;
    TailwaterChannelData ch = Channel({0, 20, 40});
    ch.m_crossSection.m_elevations = {100.0, 99.0, 98.0};
    ch.m_crossSection.m_manningsN = {0.035, 0.05, 0.09};  // the last point's n starts no segment
    // The stored flag presets the n check box, so the script can plot at once.
    ch.m_flag = true;
    Rows rows;
    std::string xTitle, yTitle, y2Title;
    dialogs.Expect(kDlg, [&](DialogDriver& d) {
      d.click(CDlgIrregTWChannel::kPlotId);
      EPlot& plot = *LastSeriesPlot();
      xTitle = plot.GetXAxisLabel();
      yTitle = plot.GetYAxisLabel();
      plot.GetStringProperty(PlotProp::kY2AxisTitle, y2Title);
      // A second script is queued from inside the first, because the values dialog opens while the
      // editor is still open.
      dialogs.Expect(CDlgPlotViewValues::kTemplateId, [&](DialogDriver& v) {
        const CSpreadSheetZOLT& grid = *v.dialog().Grid(CDlgPlotViewValues::kGridId);
        for (int r = 0; r < grid.GetRowCount(); ++r) {
          rows.emplace_back();
          for (int col = 0; col < grid.GetColumnCount(); ++col)
            rows.back().push_back(grid.GetText(r, col));
        }
        v.click(IDOK);
      });
      ShowPlotViewValues(plot);
      // Cancel is enough here: the plot is drawn from the dialog's values and needs no OK.
      d.click(IDCANCEL);
    });
    EditIrregularTailwaterChannel(ch, true, true);
    EXPECT_EQ(xTitle, c.xTitle);
    EXPECT_EQ(yTitle, c.yTitle);
    EXPECT_EQ(y2Title, "Manning's n");
    EXPECT_EQ(rows, c.values);
    // Closed for every case, so the next one cannot read a plot left in the other unit system.
    CloseSeriesPlots();
  }
}

// The bundled example's Mill Creek, its channel made irregular, takes the legacy file.
TEST_F(ChannelDialogTest, ImportFillsTheGridAndOkWritesTheCrossing) {
  ASSERT_TRUE(daReadQV7ProjectFile(
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
  ECrossing& mill = GetCrossing(0);
  ASSERT_EQ(mill.m_name, "Mill Creek");
  mill.m_tailwaterChannel.m_channelType = kTailwaterIrregular;
  qv7test::ScriptedFileDialogs files;
  // The answers are used in order: the first Import click is cancelled, the second receives the
  // file.
  files.ExpectCancel();
  files.ExpectOpen({std::string(QV7_SOURCE_DIR) + "/tests/project/data/legacy/chan.tw"});
  const std::vector<std::string> stations = {"0.000",  "10.000", "20.000", "30.000",
                                             "40.000", "50.000", "60.000", "70.000"};
  const std::vector<std::string> elevations = {"105.000", "102.000", "100.000", "99.000",
                                               "99.500",  "101.000", "103.000", "106.000"};
  // Eight points have seven segments, so the last n is blank.
  const std::vector<std::string> n = {"0.0500", "0.0500", "0.0350", "0.0350",
                                      "0.0350", "0.0450", "0.0450", ""};
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    d.click(CDlgIrregTWChannel::kImportId);  // cancelled: nothing changes
    d.click(CDlgIrregTWChannel::kImportId);
    CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgIrregTWChannel::kGridId);
    // Eight imported points plus the title row.
    ASSERT_EQ(grid.GetRowCount(), 9);
    for (int r = 1; r <= 8; ++r) {
      EXPECT_EQ(grid.GetText(r, 1), stations[r - 1]) << r;
      EXPECT_EQ(grid.GetText(r, 2), elevations[r - 1]) << r;
      EXPECT_EQ(grid.GetText(r, 3), n[r - 1]) << r;
    }
    EXPECT_EQ(d.dialog().GetItemText(CDlgIrregTWChannel::kSlopeId), "0.0050");
    EXPECT_EQ(d.dialog().GetItemText(CDlgIrregTWChannel::kCountId), "8");
    d.click(IDOK);
  });
  ASSERT_TRUE(EditCrossingTailwaterChannel(mill, true));
  const ChannelCrossSection& s = mill.m_tailwaterChannel.m_crossSection;
  EXPECT_EQ(s.m_numPoints, 8);
  EXPECT_EQ(s.m_stations, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70}));
  EXPECT_EQ(s.m_elevations, (std::vector<double>{105, 102, 100, 99, 99.5, 101, 103, 106}));
  EXPECT_DOUBLE_EQ(s.m_channelSlope, 0.005);
  // Both clicks asked for a file, and index 1 is the request that was answered.
  ASSERT_EQ(files.calls().size(), 2u);
  EXPECT_EQ(files.calls()[1].request.filter, "QV7 Tailwater File (*.TW)|*.TW||");
  EXPECT_TRUE(files.calls()[1].request.mustExist);
  // The filter is written in capitals but the file on disk is chan.tw, so the match must ignore
  // letter case.
  EXPECT_TRUE(files.calls()[1].request.anyLetterCase);
}

TEST_F(ChannelDialogTest, UnreadableImportWarnsAndChangesNothing) {
  TailwaterChannelData ch = Channel({0, 10, 20});
  // More points than a tailwater file may give: the reader refuses it.
  const std::string path = std::string(QV7_BINARY_DIR) + "/too_many_points.tw";
  {
    // The inner block closes the stream, so the file is completely written before the dialog reads
    // it.
    std::ofstream out(path);
    out << "a\nb\nc\nd\ne\n0.005\n2\n3\n6\n6000\n";
  }
  qv7test::ScriptedFileDialogs files;
  files.ExpectOpen({path});
  messages.Expect("The tailwater file could not be read.");
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    d.click(CDlgIrregTWChannel::kImportId);
    // The failed import must not leave a partly replaced section behind.
    EXPECT_EQ(Dialog(d).PointCount(), 3);
    // The editor remains usable after the warning: OK stores the three original points.
    d.click(IDOK);
  });
  ASSERT_TRUE(EditIrregularTailwaterChannel(ch, true, true));
  EXPECT_EQ(ch.m_crossSection.m_stations, (std::vector<double>{0, 10, 20}));
}

}  // namespace

}  // namespace irregular_channel_dialog_test_file
