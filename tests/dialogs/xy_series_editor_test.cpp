// The XY series editor, scripted: point counts, the increase check, units shown and stored,
// incremental data, the plot's points, and that only OK writes the caller's series.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "dialogs/points/xy_series_editor.h"
#include "foundation/settings/analysis_options.h"
#include "scripted_messages.h"
#include "ui/dialog/edit_controls.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"
#include "ui/scripted_dialogs.h"

namespace xy_series_editor_test_file {

namespace {

using XYSeries::CDlgXYSeries;
using XYSeries::EXYSeries;

// Plots opened by PlotXYSeries are still there when a test body ends, so TearDown closes them
// first and then resets the plot and chart state and the unit system.
class XYEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetCharts();
  }
  void TearDown() override {
    CloseSeriesPlots();
    ResetPlotState();
    ResetCharts();
    ResetAnalysisOptions();
  }
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
};

// The size is taken from x, so y must have the same length.
EXYSeries Stations(const std::vector<double>& x, const std::vector<double>& y) {
  EXYSeries s;
  s.m_seriesName = "Cross Section";
  s.m_xName = "Station";
  s.m_yName = "Elevation";
  s.SetSize(static_cast<int>(x.size()));
  s.SetXValues(x);
  s.SetYValues(y);
  return s;
}

// Turns a series into the bytes it writes to a project file, so that two states can be compared
// over everything saved and not just over the points. It works on a copy, which keeps the caller's
// series out of reach of the writing.
std::string Cards(EXYSeries series) {
  FILE* f = std::tmpfile();
  series.WriteToFile(f);
  // The same stream is written and then read, so it must go back to its start in between.
  std::rewind(f);
  std::string bytes;
  // The character is held in an int so that EOF stays distinct from a byte of 255.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(f);
  return bytes;
}

// Types a count and makes the dialog apply it. A failed ASSERT leaves this helper alone; the
// script that called it goes on.
void SetCount(DialogDriver& d, int n) {
  ASSERT_TRUE(d.setText(CDlgXYSeries::kCountId, std::to_string(n)));
  d.focus(CDlgXYSeries::kGridId);  // the count applies when the edit loses the focus
}

TEST_F(XYEditorTest, TheMaximumRefusesACountAndOkThenStaysOpen) {
  EXYSeries s = Stations({0, 1}, {5, 6});
  s.m_enableMax = true;
  s.m_max = 900;
  s.m_enableMin = true;
  s.m_min = 5;  // with the maximum on, the minimum is not checked
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = static_cast<CDlgXYSeries&>(d.dialog());
    // The maximum itself is allowed: 900 points and a heading make 901 rows.
    SetCount(d, 900);
    EXPECT_EQ(dialog.Series().GetNumPoints(), 900);
    EXPECT_EQ(d.dialog().Grid(CDlgXYSeries::kGridId)->GetRowCount(), 901);
    // The message is announced before the step that raises it, because it appears while that step
    // is still running.
    messages.Expect("Please enter 900 or less number of points");
    SetCount(d, 901);
    EXPECT_EQ(dialog.Series().GetNumPoints(), 900);
    // The refused 901 leaves the series at 900, yet OK checks the count again, so the same message
    // comes a second time and the dialog stays open.
    messages.Expect("Please enter 900 or less number of points");
    d.click(IDOK);
    EXPECT_FALSE(dialog.IsEnded());
    SetCount(d, 2);  // below the minimum of 5: taken
    EXPECT_EQ(dialog.Series().GetNumPoints(), 2);
    d.pressEscape();
  });
  const std::string before = Cards(s);
  EXPECT_FALSE(EditXYSeries(s));
  // The counts of 900 and 2 were taken by the dialog's series, and after Escape none of it may
  // show in the caller's.
  EXPECT_EQ(Cards(s), before);
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(XYEditorTest, TheMinimumAppliesWithoutAMaximum) {
  EXYSeries s = Stations({0, 1, 2}, {5, 6, 7});
  s.m_enableMin = true;
  s.m_min = 3;
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    messages.Expect("Please enter 3 or more number of points");
    SetCount(d, 2);
    // A refused count leaves the number of points as it was.
    EXPECT_EQ(static_cast<CDlgXYSeries&>(d.dialog()).Series().GetNumPoints(), 3);
    SetCount(d, 4);
    d.click(IDOK);
  });
  ASSERT_TRUE(EditXYSeries(s));
  EXPECT_EQ(s.GetNumPoints(), 4);
}

// Equal neighbours pass and a fall is refused: 1, 2, 2, 3 is accepted, while 1, 3, 2 fails at its
// third value.
TEST_F(XYEditorTest, YMustIncreaseStopsAtTheFirstDrop) {
  struct Case {
    std::vector<double> y;
    bool passes;
  };
  for (const Case& c : {Case{{1, 2, 2, 3}, true}, Case{{1, 3, 2}, false}}) {
    // The x values are all zero, so that the outcome depends on y alone.
    EXYSeries s = Stations(std::vector<double>(c.y.size(), 0.0), c.y);
    s.m_yMustIncrease = true;
    dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
      if (!c.passes) messages.Expect("Elevation must increase in value");
      d.click(IDOK);
      // OK ends the dialog only when the check passes; after a refusal the script must cancel it
      // itself, or it would stay open.
      EXPECT_EQ(d.dialog().IsEnded(), c.passes);
      if (!c.passes) d.pressEscape();
    });
    EXPECT_EQ(EditXYSeries(s), c.passes);
  }
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(XYEditorTest, SiShowsTheCounterpartUnitAndStoresBack) {
  SetUnitSystemFlag(1);
  EXYSeries s = Stations({10, 20}, {1, 2});
  // Just the unit is given. The counterpart, m for ft, is found by the editor and is in m_xConvert
  // after OK.
  s.m_xUnits = "ft";
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = static_cast<CDlgXYSeries&>(d.dialog());
    CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgXYSeries::kGridId);
    const int x = dialog.XColumn();
    EXPECT_EQ(grid.GetText(0, x), "Station (m)");
    EXPECT_EQ(grid.GetText(1, x), "3.048");  // 10 ft x 0.3048 m/ft
    // The second point was 20 ft; 3.048 typed in metres has to come back as 10 ft.
    d.grid(CDlgXYSeries::kGridId).edit(2, x, "3.048");
    d.click(IDOK);
  });
  ASSERT_TRUE(EditXYSeries(s));
  // The first point was not edited, so going through metres must not shift it.
  EXPECT_NEAR(s.m_xValues[0], 10.0, 1e-9);
  EXPECT_NEAR(s.m_xValues[1], 10.0, 1e-9);  // 3.048 m back in feet
  EXPECT_EQ(s.m_xConvert, "m");
}

TEST_F(XYEditorTest, AnEditGoesBackFromTheUnitItWasShownIn) {
  // Shown units on x only, conversion off: y shows in its counterpart unit and an edit of y
  // is stored from that unit, so what is shown and what is stored agree.
  EXYSeries s = Stations({1, 2}, {1, 2});
  s.m_xUnits = "ft";
  // Shown units replace the counterpart for x: 1 ft appears as 12.0 in, while y, which has none,
  // appears as 0.3048 m.
  s.m_showXUnits = "in";
  s.m_yUnits = "ft";
  s.m_yConvert = "m";
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = static_cast<CDlgXYSeries&>(d.dialog());
    CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgXYSeries::kGridId);
    EXPECT_EQ(grid.GetText(1, dialog.XColumn()), "12.0");
    EXPECT_EQ(grid.GetText(1, dialog.YColumn()), "0.3048");
    d.grid(CDlgXYSeries::kGridId).edit(2, dialog.YColumn(), "3.048");
    d.grid(CDlgXYSeries::kGridId).edit(2, dialog.XColumn(), "");  // an empty cell is 0
    d.click(IDOK);
  });
  ASSERT_TRUE(EditXYSeries(s));
  // 3.048 m / 0.3048 = 10 ft; stored without that conversion it would be 3.048.
  EXPECT_NEAR(s.m_yValues[1], 10.0, 1e-9);
  EXPECT_EQ(s.m_xValues[1], 0.0);
}

TEST_F(XYEditorTest, UserFlowsOfTheStandardCrossingInBothUnitSystems) {
  ECrossing crossing = qv7test::StandardTwoPipeCrossing();
  qv7test::SetUserFlows(crossing, {100, 200, 300});
  // A reference into the crossing, so both passes of the loop open the same series. Each is
  // cancelled, which leaves the 100 cfs for the second pass to show in SI.
  EXYSeries& flows = crossing.m_output.m_crossingFlow.m_userSeries;
  for (const bool si : {false, true}) {
    SetUnitSystemFlag(si ? 1 : 0);
    dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
      auto& dialog = static_cast<CDlgXYSeries&>(d.dialog());
      CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgXYSeries::kGridId);
      // The flows have no x values, so there is no x column and -1 is returned; column 0 holds the
      // row numbers.
      EXPECT_EQ(dialog.XColumn(), -1);
      EXPECT_EQ(grid.GetText(0, dialog.YColumn()), si ? "Flow (cms)" : "Flow (cfs)");
      // 100 ft^3/s x 0.3048^3 m^3/ft^3 = 2.8317 m^3/s
      EXPECT_EQ(grid.GetText(1, dialog.YColumn()), si ? "2.8317" : "100.0");
      EXPECT_EQ(grid.GetText(3, 0), "3");
      EXPECT_EQ(d.dialog().GetItemText(CDlgXYSeries::kCountLabelId), "Number of flows:");
      d.pressEscape();
    });
    EXPECT_FALSE(EditXYSeries(flows));
  }
}

TEST_F(XYEditorTest, OnlyOkWritesAndTheDirectFormWritesItsLinkedSeries) {
  EXYSeries s = Stations({0, 1}, {5, 6});
  const std::string before = Cards(s);
  // Changes the first y from 5 to 9. The three scripts share it and differ in the function that
  // opens the dialog and the button that ends it.
  auto editFirstY = [](DialogDriver& d) {
    auto& dialog = static_cast<CDlgXYSeries&>(d.dialog());
    d.grid(CDlgXYSeries::kGridId).edit(1, dialog.YColumn(), "9");
  };
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    editFirstY(d);
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(EditXYSeries(s));
  EXPECT_EQ(Cards(s), before);
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    editFirstY(d);
    // The direct form also edits a copy: the linked series keeps its 5 until OK, and Cancel leaves
    // it there.
    EXPECT_EQ(s.m_yValues[0], 5.0);  // nothing written while the dialog runs
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(EditXYSeriesDirect(s));
  EXPECT_EQ(Cards(s), before);
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    editFirstY(d);
    d.click(IDOK);
  });
  EXPECT_TRUE(EditXYSeriesDirect(s));
  EXPECT_EQ(s.m_yValues[0], 9.0);
}

// Nothing is typed here; OK alone turns the increments 1, 2, 3 into the running sums 1, 1 + 2 = 3
// and 3 + 3 = 6.
TEST_F(XYEditorTest, IncrementalDataTurnCumulativeOnOk) {
  EXYSeries s;
  s.m_enableX = false;
  s.m_yName = "Volume";
  s.m_incremental = true;
  s.m_autoFromIncremental = true;
  s.SetSize(3);
  s.SetYValues({1, 2, 3});
  dialogs.Expect(CDlgXYSeries::kTemplateId, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsButtonChecked(CDlgXYSeries::kIncrementalId));
    d.click(IDOK);
  });
  ASSERT_TRUE(EditXYSeries(s));
  EXPECT_EQ(s.m_yValues, (std::vector<double>{1, 3, 6}));
}

TEST_F(XYEditorTest, PlotPointsWithoutXValuesAndOfSteppedYY) {
  std::vector<std::vector<double>> xs, ys;
  EXYSeries numbered;
  numbered.m_enableX = false;
  numbered.SetSize(3);
  numbered.SetYValues({4, 5, 6});
  ASSERT_TRUE(PlotXYSeries(numbered, 0, 0));
  LastSeriesPlot()->GetPlotValues(xs, ys);
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_EQ(xs[0], (std::vector<double>{1, 2, 3}));  // the grid numbers the rows from 1
  EXPECT_EQ(ys[0], (std::vector<double>{4, 5, 6}));

  EXYSeries steps = Stations({0, 10, 20, 30}, {1, 2, 3, 4});
  steps.m_enableYY = true;
  steps.m_steppedYY = true;
  steps.SetYYValues({7, 8, 9, 10});
  ASSERT_TRUE(PlotXYSeries(steps, 0, 0));
  LastSeriesPlot()->GetPlotValues(xs, ys);
  ASSERT_EQ(ys.size(), 2u);
  // Each of the four points takes three places: the start of its step, the end of it and a gap
  // that keeps it apart from the next.
  ASSERT_EQ(ys[1].size(), 12u);
  std::vector<int> empty;
  for (int p = 0; p < 12; ++p)
    if (ys[1][static_cast<size_t>(p)] == PlotProp::kNoData) empty.push_back(p);
  // Places 2, 5, 8 and 11 are the gaps. Place 10 is empty as well, because the last point has no
  // next x for its step to run to.
  EXPECT_EQ(empty, (std::vector<int>{2, 5, 8, 10, 11}));
  EXPECT_EQ(xs[1][0], 0.0);
  EXPECT_EQ(xs[1][1], 10.0);  // the step of the first point runs to the next x
  EXPECT_EQ(ys[1][1], 7.0);
}

// Two of the three x values are zero, yet a single message is queued. The warning does not stop
// the plot, which still opens.
TEST_F(XYEditorTest, ALogPlotWarnsOnceAboutZeroX) {
  EXYSeries s = Stations({0, 0, 5}, {1, 2, 3});
  s.m_logX = true;
  messages.Expect(
      "Data contains an x value of zero.  The data can not be plotted on a log-linear scale.");
  ASSERT_TRUE(PlotXYSeries(s, 0, 0));
  EXPECT_TRUE(messages.AllConsumed());
  int logX = 0;
  ASSERT_TRUE(LastSeriesPlot()->GetIntProperty(PlotProp::kLogX, logX));
  EXPECT_EQ(logX, 2);
}

}  // namespace

}  // namespace xy_series_editor_test_file
