// The button-row commands of the input grids and the rating curve dialogs, scripted: which
// dialog each label opens and with what, the discharge list's retry and full restore, the
// entered curve (its start, edits, counts, OK's order check and per-flow elevations) and the
// computed curve checked against Manning's equation worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "crossing_sheet.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "reports/input_sheets/crossing_sections.h"
#include "dialogs/data_validation.h"
#include "reports/input_sheets/input_sheet.h"
#include "dialogs/points/rating_curve_dialogs.h"
#include "dialogs/input/row_commands.h"
#include "dialogs/points/xy_series_editor.h"
#include "engine/crossing/crossing.h"
#include "engine/tailwater/tailwater.h"
#include "foundation/settings/analysis_options.h"
#include "hand_hydraulics.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "ui/plot/chart_model.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet.h"

namespace row_commands_test_file {

namespace {

using namespace qv7test;

using InputDlgs::CDlgDefineRatingCurve;
using InputDlgs::CDlgDisplayRatingCurve;
using XYSeries::CDlgXYSeries;
// The rating curve button leads to one of two dialogs: kDefine, where the curve is typed in, and
// kDisplay, where the computed curve is shown. Most tests below script one or the other by these
// template ids.
constexpr int kDefine = CDlgDefineRatingCurve::kTemplateId;
constexpr int kDisplay = CDlgDisplayRatingCurve::kTemplateId;
constexpr int kSeries = CDlgXYSeries::kTemplateId;
constexpr int kCount = CDlgDefineRatingCurve::kCountId;
constexpr int kGrid = CDlgDefineRatingCurve::kGridId;

// An empty template is enough, because the owner is never run as a dialog of its own here. It is
// handed to the command handler and its address is compared with the registered validation owner.
const DialogTemplate kOwnerTemplate{990, "Owner", 100, 100, false, {}};
class Owner : public CDialogZOLT, public ValidationOwnerLink {
 public:
  Owner() : CDialogZOLT(kOwnerTemplate, nullptr) {}
};

// The options, project store and dialog entries are global, so they are reset both before and
// after each test. A test that sets g_siUnits or fills g_crossings would otherwise change the
// results of the next one.
class RowCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    ResetDialogEntries();
  }
  // The validation window and the curve plots can outlive the dialog that opened them, so they are
  // closed here, ahead of the store and options being reset.
  void TearDown() override {
    CloseDataValidateDialog();
    CloseRatingCurvePlots();
    ResetDialogEntries();
    ResetProjectStore();
    ResetAnalysisOptions();
  }
  // Sends one button press through the same handler the input grids use. The culvert may be null,
  // as for the crossing's own rows, and the index is the culvert column, where -1 stands for the
  // store's current culvert.
  void Run(ECrossing& x, EQV7CulvertCalcs* culvert, const std::string& label, int index = 0) {
    HandleCrossingInputCommand(owner, x, culvert, scratch, label, index);
  }
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
  Owner owner;
  XYSeries::EXYSeries scratch;
};

// A 10 ft rectangular channel (slope 0.01, n 0.035, invert 99 ft), one 3 ft pipe, user flows.
ECrossing ChannelCrossing(const std::vector<double>& flows) {
  // The three discharges given by most tests become four in GetNumFlows, since the list keeps one
  // further entry. Tests that size or index the per-flow vectors must allow for it.
  ECrossing x(false);
  SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.01, 0.035, 99.0);
  SetPavedRoadway(x.m_roadway, 110.0);
  x.m_culverts.push_back(CircularCulvert("A", 3.0, 100.0, 99.0));
  SetUserFlows(x, flows);
  return x;
}

// Changes nothing but the channel type, so the invert stays at 99 ft. The entered curve's tests
// rely on that value as the floor for elevations.
ECrossing CurveCrossing(const std::vector<double>& flows) {
  ECrossing x = ChannelCrossing(flows);
  x.m_tailwaterChannel.m_channelType = kTailwaterRatingCurve;
  return x;
}

// An empty cell gives NAN, which fails both EXPECT_NEAR and EXPECT_DOUBLE_EQ. A missing value
// therefore cannot pass as zero.
double Cell(DialogDriver& d, int grid, int row, int col) {
  const auto v = d.dialog().Grid(grid)->GetData(row, col);
  return v ? *v : NAN;
}

// The computed curve of the 10 ft channel (slope 0.01, n 0.035, invert 99 ft) at 25, 75 and 150
// cfs: depth by Manning bisection here, elevation = invert + depth, V = Q / (b y), shear 62.4 y S.
void ExpectManningRows(DialogDriver& d) {
  // At 25 cfs the normal depth is about 0.77 ft, so the first row should read an elevation near
  // 99.77 ft, a velocity near 25 / 7.7 = 3.2 ft/s and a shear near 0.48 psf.
  const double flows[] = {25, 75, 150};
  // Grid row 0 holds the headings, so the discharge for row r is flows[r - 1].
  for (int r = 1; r <= 3; ++r) {
    const double q = flows[r - 1];
    const double y = qv7test::RectangularNormalDepth(q, 10.0, 0.035, 0.01);
    EXPECT_NEAR(Cell(d, 1014, r, 0), q, 1e-9);
    EXPECT_NEAR(Cell(d, 1014, r, 1), 99.0 + y, 0.002) << q;
    EXPECT_NEAR(Cell(d, 1014, r, 2), y, 0.002) << q;
    EXPECT_NEAR(Cell(d, 1014, r, 3), q / (10.0 * y), 0.002) << q;
    EXPECT_NEAR(Cell(d, 1014, r, 4), 62.4 * y * 0.01, 0.002) << q;
  }
}

TEST_F(RowCommandTest,
       EachLabelOpensItsDialogAndTheEditorsOfTheValidationWindowRegisterTheOwnerAgain) {
  struct Case {
    std::string label;
    int channelType;
    std::vector<int> shown;  // template ids
    bool ownerAgain;
  };
  // "Rating Curve" is listed twice because the channel type decides its dialog: an entered curve
  // opens the editor, a rectangular channel the computed table. An empty id list means that the
  // label must open nothing.
  const std::vector<Case> cases = {
      {"Discharge List", kTailwaterRectangular, {kSeries}, false},
      {"Coordinates", kTailwaterRectangular, {185}, true},
      {"Irregular Channel", kTailwaterIrregular, {191}, true},
      {"Rating Curve", kTailwaterRatingCurve, {kDefine}, false},
      {"Rating Curve", kTailwaterRectangular, {kDisplay}, false},
      {"Irregular Shape", kTailwaterRectangular, {184}, true},
      {"Culvert Name", kTailwaterRectangular, {}, false},
      {"Size", kTailwaterRectangular, {}, false},  // through the entry table (below)
  };
  // "Size" calls this table entry instead of opening a dialog itself. The stub does nothing, so
  // that row can expect an empty list of dialogs.
  GetDialogEntries().availableSizes = [](EQV7CulvertCalcs*, int) {};
  for (const Case& c : cases) {
    ECrossing x = ChannelCrossing({25, 75, 150});
    x.m_tailwaterChannel.m_channelType = c.channelType;
    // A new script for each case keeps shown() to the dialogs of that label alone, which lets it
    // be compared with the whole expected list.
    qv7test::ScriptedDialogs scripted;
    std::vector<std::string> titles;
    for (int id : c.shown)
      scripted.Expect(id, [&titles](DialogDriver& d) {
        titles.push_back(d.dialog().GetTitle());
        d.click(IDCANCEL);
      });
    // Clearing the owner first means that a match after Run can come from this command alone, not
    // from the case before it.
    SetValidationOwnerWnd(nullptr);
    Run(x, &x.m_culverts[0], c.label);
    EXPECT_EQ(scripted.shown(), c.shown) << c.label;
    EXPECT_EQ(g_validationOwnerWnd == &owner, c.ownerAgain) << c.label;
    // The series editor is titled by what it edits, never by its generic caption.
    if (c.label == "Discharge List") {
      EXPECT_EQ(titles, std::vector<std::string>{"Discharge List"});
    }
  }
}

TEST_F(RowCommandTest,
       SizeGoesToTheSizesEntryAtTheCulvertColumnAndANullCulvertIgnoresTheCulvertRows) {
  // Records each call with its culvert address and column, so the test can check which object was
  // passed on and not merely that something was.
  std::vector<std::pair<EQV7CulvertCalcs*, int>> calls;
  GetDialogEntries().availableSizes = [&](EQV7CulvertCalcs* c, int column) {
    calls.push_back({c, column});
  };
  ECrossing x = ChannelCrossing({25, 75});
  // The second culvert is a copy of the first, so the two cannot be told apart by their values.
  // The addresses compared at the end are what tell them apart.
  x.m_culverts.push_back(x.m_culverts[0]);
  // The store gets its own copy of x. The culvert expected in the calls is still the one inside x,
  // because that pointer is passed to Run, while the store supplies just the current index.
  g_crossings.push_back(x);
  g_currentCrossing = 0;
  // With index -1 the column is taken from here, so the second call must report column 1, the same
  // as the first.
  g_currentCulvert = 1;
  Run(x, &x.m_culverts[1], "Size", 1);
  Run(x, &x.m_culverts[1], "Size", -1);  // the store's current culvert
  Run(x, nullptr, "Size", 1);
  Run(x, nullptr, "Coordinates", 1);  // no dialog expected
  // Four commands were run but two calls are expected: both commands with a null culvert must
  // return without reaching the entry or opening a dialog.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(&x.m_culverts[1], 1));
  EXPECT_EQ(calls[1], std::make_pair(&x.m_culverts[1], 1));
}

TEST_F(RowCommandTest, TheOptionalSectionHeadingsShowTheLightBlueNote) {
  const std::string text =
      "The fields colored with light blue are optional and not required.  These fields will be determined by an "
      "external model.  However, they are available for design purposes.";
  ECrossing x = ChannelCrossing({25, 75});
  // The culvert is null for all three headings, so the note must not depend on having one. Each
  // message is scripted just before its command, which ties one note to one heading.
  for (const char* label : {"DISCHARGE DATA", "TAILWATER DATA", "ROADWAY DATA"}) {
    messages.Expect(text);
    Run(x, nullptr, label);
  }
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(RowCommandTest, TheInputDialogEntriesBindTheRowCommands) {
  // SetUp has reset the entry table, so the call below reaches the row commands through what this
  // registration puts there. The light blue note is the proof that it arrived.
  RegisterRowCommandEntries();
  ECrossing x = ChannelCrossing({25, 75});
  messages.ExpectContaining("light blue");
  DialogEntry::HandleCrossingInputCommand(owner, x, nullptr, scratch, "ROADWAY DATA", 0);
  EXPECT_TRUE(messages.AllConsumed());
}

// The user list's editor refuses fewer than two points itself; a recurrence list with one
// discharge above zero is the one that reaches the check.
TEST_F(RowCommandTest, OneDischargeAsksForTwoAndReopensAndCancelThenRestoresTheWholeDischargeData) {
  ECrossing x = ChannelCrossing({25, 75, 150});
  // A reference into x, so the checks after Run see what the command left in the crossing.
  // flowBefore below is a copy and keeps the starting state.
  crossingFlow::ECrossingFlow& flow = x.m_output.m_crossingFlow;
  flow.m_minimumFlow = 5;
  flow.m_designFlow = 7;
  flow.m_maximumFlow = 9;
  flow.SetMethod(crossingFlow::kRecurrence);
  // Indices 1 and 3 are the only discharges set above zero in the recurrence list. Clearing one of
  // them leaves a single value, which is one too few.
  flow.m_recurrenceSeries.SetYValue(1, 30.0);
  flow.m_recurrenceSeries.SetYValue(3, 60.0);
  const std::string before = qv7test::CrossingCards(x);
  const crossingFlow::ECrossingFlow flowBefore = flow;
  ASSERT_EQ(flowBefore.GetNumFlows(), 3);
  messages.Expect("Please Enter at least 2 values");
  dialogs.Expect(kSeries, [](DialogDriver& d) {
    auto& editor = static_cast<CDlgXYSeries&>(d.dialog());
    // Row 4 of the grid is index 3 of the series, because row 0 is the heading. Setting it to 0
    // removes the 60 and leaves just the 30.
    d.grid(CDlgXYSeries::kGridId).edit(4, editor.YColumn(), "0");
    d.click(IDOK);
  });
  // The second scripted dialog is the reopened editor. It must still show the rejected edit, so
  // the restore may not happen until the user cancels.
  dialogs.Expect(kSeries, [](DialogDriver& d) {
    auto& editor = static_cast<CDlgXYSeries&>(d.dialog());
    EXPECT_EQ(editor.Series().m_yValues.at(3), 0.0) << "the editor opens again on the list as left";
    d.click(IDCANCEL);
  });
  Run(x, nullptr, "Discharge List");
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_EQ(dialogs.shown(), (std::vector<int>{kSeries, kSeries}));
  // Cancelling must undo the edit that the first OK had already accepted. The comparisons that
  // follow cover the user, recurrence and design lists, not just the list that was being edited.
  EXPECT_EQ(qv7test::CrossingCards(x), before);
  EXPECT_EQ(flow.m_dischargeMethod, crossingFlow::kRecurrence);
  EXPECT_EQ(flow.m_userSeries.m_yValues, flowBefore.m_userSeries.m_yValues);
  EXPECT_EQ(flow.m_recurrenceSeries.m_yValues, flowBefore.m_recurrenceSeries.m_yValues);
  EXPECT_EQ(flow.m_designSeries.m_yValues, flowBefore.m_designSeries.m_yValues);
  EXPECT_EQ(flow.m_recurrenceRowCount, flowBefore.m_recurrenceRowCount);
}

TEST_F(RowCommandTest, TwoDischargesAreKeptAndTheListMustIncreaseExceptForRecurrence) {
  for (int method :
       {crossingFlow::kMinDesignMax, crossingFlow::kUserDefined, crossingFlow::kRecurrence}) {
    ECrossing x = ChannelCrossing({25, 75, 150});
    x.m_output.m_crossingFlow.m_minimumFlow = 10;
    x.m_output.m_crossingFlow.m_designFlow = 20;
    x.m_output.m_crossingFlow.m_maximumFlow = 30;
    x.m_output.m_crossingFlow.SetMethod(method);
    bool mustIncrease = false;
    qv7test::ScriptedDialogs scripted;
    scripted.Expect(kSeries, [&](DialogDriver& d) {
      // The flag is read while the editor is open and copied out, since the dialog is gone by the
      // time Run returns.
      mustIncrease = static_cast<CDlgXYSeries&>(d.dialog()).Series().m_yMustIncrease;
      d.click(IDCANCEL);
    });
    Run(x, nullptr, "Discharge List");
    EXPECT_EQ(mustIncrease, method != crossingFlow::kRecurrence) << method;
  }
  ECrossing x = ChannelCrossing({25, 75, 150});
  dialogs.Expect(kSeries, [](DialogDriver& d) {
    auto& editor = static_cast<CDlgXYSeries&>(d.dialog());
    ASSERT_TRUE(d.setText(CDlgXYSeries::kCountId, "3"));
    // Moving the focus to the grid leaves the count field, so the new count is in force before the
    // rows are edited.
    d.focus(CDlgXYSeries::kGridId);
    d.grid(CDlgXYSeries::kGridId).edit(1, editor.YColumn(), "30");
    d.grid(CDlgXYSeries::kGridId).edit(2, editor.YColumn(), "60");
    d.grid(CDlgXYSeries::kGridId).edit(3, editor.YColumn(), "90");
    d.click(IDOK);
  });
  Run(x, nullptr, "Discharge List");
  const crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  // Three typed discharges count as four, because the list's extra entry is included. Index 2 is
  // therefore the last typed value, 90.
  ASSERT_EQ(f.GetNumFlows(), 4);
  EXPECT_EQ(f.GetFlowFromIndex(0), 30);
  EXPECT_EQ(f.GetFlowFromIndex(2), 90);
}

// The discharge list keeps one row beyond its flows (the overtopping entry): the plot shows the
// three flows at the numbers the grid gives their rows, 1 to 3, and nothing more.
TEST_F(RowCommandTest, TheDischargeListPlotShowsEachFlowAtItsRowNumberAndNoMore) {
  ECrossing x = ChannelCrossing({25, 80, 150});
  ASSERT_EQ(x.m_output.m_crossingFlow.GetNumFlows(), 4);
  // Declared outside the script because the plot is read while the editor is open but compared
  // after it has closed.
  std::vector<std::vector<double>> xs, ys;
  std::string xTitle;
  dialogs.Expect(kSeries, [&](DialogDriver& d) {
    d.click(CDlgXYSeries::kPlotId);
    EPlot* plot = LastSeriesPlot();
    ASSERT_NE(plot, nullptr);
    plot->GetPlotValues(xs, ys);
    plot->GetStringProperty(PlotProp::kXAxisTitle, xTitle);
    d.click(IDCANCEL);
  });
  Run(x, nullptr, "Discharge List");
  // The values have been copied out by now, so the plot can be closed before the checks without
  // leaving a pointer in use.
  CloseSeriesPlots();
  ASSERT_EQ(xs.size(), 1u);
  ASSERT_EQ(ys.size(), 1u);
  EXPECT_EQ(xs[0], (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ys[0], (std::vector<double>{25, 80, 150}));
  EXPECT_EQ(xTitle, "Number");
}

TEST_F(RowCommandTest, AnUnfilledCurveOpensWithTheGivenCrossingsDischargesAtOrAboveTheInvert) {
  // The store's current crossing has other flows and another invert: they must not be used.
  ECrossing other = CurveCrossing({1, 2, 3, 4, 5});
  other.m_tailwaterChannel.m_invertElevation = 50.0;
  g_crossings.push_back(other);
  g_currentCrossing = 0;
  ECrossing x = CurveCrossing({25, 75, 150});
  // The fourth value belongs to the list's extra entry. The grid must have four rows, the heading
  // and three flows, so the 0.0 is not shown.
  x.m_output.m_TWELEV = {98.0, 100.5, 101.0, 0.0};  // the first below the invert
  dialogs.Expect(kDefine, [](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(kGrid);
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetText(0, 0), "Flow (cfs)");
    EXPECT_EQ(grid.GetText(0, 1), "Elevation (ft)");
    EXPECT_EQ(grid.GetText(0, 2), "Velocity (ft/s)");
    const double flows[] = {25, 75, 150}, elevations[] = {99.0, 100.5, 101.0};
    for (int r = 1; r <= 3; ++r) {
      EXPECT_DOUBLE_EQ(Cell(d, kGrid, r, 0), flows[r - 1]);
      EXPECT_DOUBLE_EQ(Cell(d, kGrid, r, 1), elevations[r - 1]);
      EXPECT_DOUBLE_EQ(Cell(d, kGrid, r, 2), 0.0);
    }
    EXPECT_EQ(grid.GetText(1, 1), "99.000");
    d.click(IDCANCEL);
  });
  const TailwaterRatingCurve stored = x.m_output.m_tailwaterRatingCurve;
  EXPECT_FALSE(DefineTailwaterRatingCurve(x));
  EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_filled, stored.m_filled) << "Cancel writes nothing";
}

TEST_F(RowCommandTest,
       EditsStoreAsShownAnElevationBelowTheInvertShowsTheInvertAndHiddenRowsComeBack) {
  ECrossing x = CurveCrossing({25, 75, 150});
  dialogs.Expect(kDefine, [](DialogDriver& d) {
    auto& dialog = static_cast<CDlgDefineRatingCurve&>(d.dialog());
    // Row 2, column 1 is index 1 of the elevations. The typed 95 lies below the invert, so both
    // the record and the cell must become 99.
    d.grid(kGrid).edit(2, 1, "95");
    EXPECT_DOUBLE_EQ(dialog.Curve().m_elevations[1], 99.0);
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetText(2, 1), "99.000")
        << "the cell is refilled from the record";
    // This velocity marks the third row. Lowering the count to 2 hides the row and raising it to 3
    // must bring back 150 cfs and 4.5 ft/s, so a smaller count may not erase the data behind it.
    d.grid(kGrid).edit(3, 2, "4.5");
    ASSERT_TRUE(d.setText(kCount, "2"));
    d.focus(kGrid);
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetRowCount(), 3);
    ASSERT_TRUE(d.setText(kCount, "3"));
    d.focus(kGrid);
    ASSERT_EQ(d.dialog().Grid(kGrid)->GetRowCount(), 4);
    EXPECT_DOUBLE_EQ(Cell(d, kGrid, 3, 0), 150.0);
    EXPECT_DOUBLE_EQ(Cell(d, kGrid, 3, 2), 4.5);
    ASSERT_TRUE(d.setText(kCount, "5"));
    d.focus(kGrid);
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetText(5, 1), "99.000")
        << "a row from the spare length, at the invert";
    ASSERT_TRUE(d.setText(kCount, "250"));
    d.focus(kGrid);
    EXPECT_EQ(dialog.Curve().m_numRows, 100) << "clamped to 100";
    // Index 99 is the last row allowed by the limit of 100, so this checks the far end of the
    // newly added rows.
    EXPECT_DOUBLE_EQ(dialog.Curve().m_elevations[99], 99.0) << "new rows start at the invert";
    d.click(IDCANCEL);
  });
  DefineTailwaterRatingCurve(x);
}

TEST_F(RowCommandTest, FallingDischargesAreRefusedEqualOnesPassAndACountTypedBeforeOkIsApplied) {
  ECrossing x = CurveCrossing({25, 75, 150});
  const std::vector<double> before = x.m_output.m_TWELEV;
  messages.Expect("Flow must increase in value");
  dialogs.Expect(kDefine, [](DialogDriver& d) {
    // The flows become 25, 20, 150, which fall at the second row, so OK must give the message and
    // stay open. Setting the row to 25 makes it equal to the first, which is allowed.
    d.grid(kGrid).edit(2, 0, "20");
    d.click(IDOK);  // refused: stays open
    d.grid(kGrid).edit(2, 0, "25");
    // The focus is not moved before OK is clicked, so OK itself must take up the pending count.
    // The saved curve then has two rows instead of three.
    ASSERT_TRUE(d.setText(kCount, "2"));
    d.click(IDOK);
  });
  EXPECT_TRUE(DefineTailwaterRatingCurve(x));
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_numRows, 2);
}

// Per-flow elevations after OK: the curve read by hand, linear between its points.
TEST_F(RowCommandTest, OkWritesEveryPerFlowElevationAsTheCurvesInterpolation) {
  // Two list lengths are tried, so that the result does not hang on one particular number of
  // flows.
  for (int n : {3, 20}) {
    std::vector<double> flows;
    for (int i = 0; i < n; ++i) flows.push_back(10.0 + 10.0 * i);  // 10 .. 10n cfs
    ECrossing x = CurveCrossing(flows);
    // Emptying these vectors forces OK to size them itself. Leftover values of the right length
    // would otherwise hide a missing resize.
    x.m_output.m_TWELEV.clear();
    x.m_output.m_TWCRITELEV.clear();
    x.m_output.m_TWDEPTH.clear();
    qv7test::ScriptedDialogs scripted;
    scripted.Expect(kDefine, [&](DialogDriver& d) {
      // Two points: (0 cfs, 100 ft) and (10n cfs, 105 ft).
      ASSERT_TRUE(d.setText(kCount, "2"));
      d.focus(kGrid);
      d.grid(kGrid).edit(1, 0, "0");
      d.grid(kGrid).edit(1, 1, "100");
      // The curve ends exactly at the largest flow, so every discharge checked falls between its
      // two points and none depends on what happens beyond the ends.
      d.grid(kGrid).edit(2, 0, std::to_string(10 * n));
      d.grid(kGrid).edit(2, 1, "105");
      d.click(IDOK);
    });
    ASSERT_TRUE(DefineTailwaterRatingCurve(x));
    const EQV7Output& o = x.m_output;
    // Includes the list's extra entry, so the vectors must be longer than the n flows whose
    // elevations are compared below.
    const size_t count = static_cast<size_t>(o.m_crossingFlow.GetNumFlows());
    for (const std::vector<double>* v :
         {&o.m_TWELEV, &o.m_TWCRITELEV, &o.m_TWDEPTH, &o.m_VEL, &o.m_TWSHEAR, &o.m_TWFROUDE})
      EXPECT_GE(v->size(), count);
    EXPECT_DOUBLE_EQ(o.m_TWCRITELEV[0], -9999.99);
    for (int i = 0; i < n; ++i) {
      const double q = 10.0 + 10.0 * i;
      // With 3 flows, 20 cfs gives 100 + 5 * 20 / 30 = 103.333 ft. With 20 flows the curve ends at
      // 200 cfs, so 10 cfs gives 100.25 ft.
      EXPECT_NEAR(o.m_TWELEV[static_cast<size_t>(i)], 100.0 + 5.0 * q / (10.0 * n), 1e-9)
          << n << " flows, " << q;
    }
  }
}

// Eleven rows cut to five and entered anew: the crossing's tailwater at every flow comes from
// those five rows, by straight lines between them and the end rows beyond.
TEST_F(RowCommandTest, ACurveCutToFewerRowsGivesTheTailwaterOfItsRowsOnly) {
  const std::vector<double> flows = {20, 35, 50, 65, 80, 100, 120, 140, 160, 170, 180};
  ECrossing x = CurveCrossing(flows);
  // One velocity for each of the eleven flows and one for the list's extra entry.
  x.m_output.m_VEL.assign(flows.size() + 1, 2.0);
  struct Point {
    double q, elevation, velocity;
  };
  const Point table[] = {
      {20, 99.6, 2.0}, {50, 100.3, 2.8}, {80, 100.8, 3.3}, {120, 101.3, 3.7}, {160, 101.7, 4.0}};
  dialogs.Expect(kDefine, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().Grid(kGrid)->GetRowCount(), 12);
    // The six rows above this count are hidden, not necessarily erased, so the lookup must stop at
    // m_numRows and not at the length of the vectors.
    ASSERT_TRUE(d.setText(kCount, "5"));
    d.focus(kGrid);
    for (int r = 1; r <= 5; ++r) {
      const Point& p = table[r - 1];
      // std::to_string writes six decimals, which holds these one-decimal values in full and so
      // leaves the 1e-9 tolerance below usable.
      d.grid(kGrid).edit(r, 0, std::to_string(p.q));
      d.grid(kGrid).edit(r, 1, std::to_string(p.elevation));
      d.grid(kGrid).edit(r, 2, std::to_string(p.velocity));
    }
    d.click(IDOK);
  });
  ASSERT_TRUE(DefineTailwaterRatingCurve(x));
  // Takes a pointer to member so that one interpolation serves both elevation and velocity. At 35
  // cfs, halfway from 20 to 50, it gives 99.95 ft and 2.4 ft/s; at 170 cfs, past the last row, it
  // gives that row's 101.7 ft and 4.0 ft/s.
  auto byHand = [&](double q, double Point::*value) {
    if (q <= table[0].q) return table[0].*value;
    for (int k = 1; k < 5; ++k)
      if (q <= table[k].q)
        return table[k - 1].*value + (q - table[k - 1].q) / (table[k].q - table[k - 1].q) *
                                         (table[k].*value - table[k - 1].*value);
    return table[4].*value;
  };
  EQV7Output& out = x.m_output;
  ASSERT_EQ(out.m_tailwaterRatingCurve.m_numRows, 5);
  for (size_t i = 0; i < flows.size(); ++i) {
    // Each call computes one flow and leaves its results at index i of the output, where the next
    // two checks read them.
    EXPECT_TRUE(
        ComputeTailwater(static_cast<int>(i), x.m_tailwaterChannel, out, 0.0, nullptr, nullptr));
    EXPECT_NEAR(out.m_TWELEV[i], byHand(flows[i], &Point::elevation), 1e-9) << flows[i];
    EXPECT_NEAR(out.m_VEL[i], byHand(flows[i], &Point::velocity), 1e-9) << flows[i];
  }
}

TEST_F(RowCommandTest, TheEnteredCurvesPlotIsInTheDisplayUnits) {
  g_siUnits = 1;
  ECrossing x = CurveCrossing({35.3147, 70.6293});  // 1 and 2 cms
  // The usual invert of 99 ft is about 30 m, and the elevations of 1 m and 2 m typed below would
  // be raised to it. At zero they stay as typed.
  x.m_tailwaterChannel.m_invertElevation = 0.0;
  dialogs.Expect(kDefine, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetText(0, 0), "Flow (cms)");
    d.grid(kGrid).edit(1, 1, "1");  // m
    d.grid(kGrid).edit(2, 1, "2");
    d.grid(kGrid).edit(2, 2, "1.5");  // m/s
    d.click(CDlgDefineRatingCurve::kPlotId);
    d.click(IDCANCEL);
  });
  DefineTailwaterRatingCurve(x);
  // The plot is still there after its dialog was cancelled, so it can be examined here. TearDown
  // closes it.
  EPlot* plot = LastRatingCurvePlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetTitle(), "Downstream Channel Rating Curve");
  EXPECT_EQ(plot->GetXAxisLabel(), "Discharge (cms)");
  EXPECT_EQ(plot->GetYAxisLabel(), "Water Surface Elevation (m)");
  std::string y2;
  ASSERT_TRUE(plot->GetStringProperty(PlotProp::kY2AxisTitle, y2));
  EXPECT_EQ(y2, "Velocity (m/s)");
  int value = -1;
  for (auto [id, expected] :
       {std::pair{PlotProp::kBorderStyle, 0}, {PlotProp::kShading, 0}, {PlotProp::kY2AxisOn, 1}}) {
    ASSERT_TRUE(plot->GetIntProperty(id, value)) << id;
    EXPECT_EQ(value, expected) << id;
  }
  EXPECT_EQ(plot->m_menuId, kMenuPlotResults);
  const ChartModel* chart = FindChart(plot->GetChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->IntArray(PlotProp::kSubsetColors), (std::vector<int>{0xFF0000, 0x0000FF}));
  EXPECT_EQ(chart->IntArray(PlotProp::kSubsetStyle), (std::vector<int>{9, 9}));
  std::vector<std::vector<double>> xs, ys;
  plot->GetPlotValues(xs, ys);
  // The first set holds the elevations and the second the velocities, both over the same
  // discharges.
  ASSERT_EQ(xs.size(), 2u);
  // The discharges were given in cfs, rounded to four decimals, so they need a wider tolerance
  // than the elevations and velocities, which were typed in metric units.
  EXPECT_NEAR(xs[0][0], 1.0, 1e-4);
  EXPECT_NEAR(xs[0][1], 2.0, 1e-4);
  EXPECT_NEAR(ys[0][0], 1.0, 1e-9);
  EXPECT_NEAR(ys[0][1], 2.0, 1e-9);
  EXPECT_NEAR(ys[1][1], 1.5, 1e-9);
}

TEST_F(RowCommandTest, TheComputedCurveListsManningNormalDepthsOfEveryDischarge) {
  ECrossing x = ChannelCrossing({25, 75, 150});
  dialogs.Expect(kDisplay, [](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgDisplayRatingCurve::kGridId);
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetText(0, 4), "Shear (psf)");
    EXPECT_FALSE(grid.GetScrollBarsShown());
    // The curve is computed from the channel, so its cells are not open to editing.
    EXPECT_TRUE(grid.IsCellDisabled(2, 1));
    ExpectManningRows(d);
    d.click(CDlgDisplayRatingCurve::kPlotId);
    d.click(IDOK);
  });
  Run(x, nullptr, "Rating Curve");
  EXPECT_EQ(dialogs.shown(), (std::vector<int>{kDisplay}));
  ASSERT_NE(LastRatingCurvePlot(), nullptr);
  EXPECT_EQ(LastRatingCurvePlot()->GetTitle(), "Downstream Channel Rating Curve");
}

// A V-shaped section 10 ft wide and 2 ft deep (n 0.035, S 0.01) carries at most
// 1.486 / 0.035 * 10 * (10 / 10.77)^(2/3) * 0.1 = 40.4 cfs: 5 cfs passes, 100 cfs does not.
TEST_F(RowCommandTest, TheFirstDischargeTheChannelCannotCarryStopsTheComputationWithTheMessage) {
  ECrossing x = ChannelCrossing({5, 100, 200});
  TailwaterChannelData& ch = x.m_tailwaterChannel;
  ch.m_channelType = kTailwaterIrregular;
  ch.m_crossSection.SetNumPoints(3);
  ch.m_crossSection.m_numPoints = 3;
  ch.m_crossSection.m_stations = {0, 5, 10};
  ch.m_crossSection.m_elevations = {102, 100, 102};
  ch.m_crossSection.m_manningsN = {0.035, 0.035, 0.035};
  ch.m_crossSection.m_channelSlope = 0.01;
  // Matches the lowest point of the section. The sides end at 102 ft, which is why the depth
  // computed for 5 cfs must lie between 100 and 102.
  ch.m_invertElevation = 100;
  // No real elevation here is -1, so an entry that still holds it was not written. This tells the
  // flow that was computed from the two that were not.
  x.m_output.m_TWELEV.assign(4, -1.0);
  messages.Expect(
      "The channel is not capable of carrying the specified flow...\n"
      "  Decrease the flow range or increase the channel size.");
  ShowTailwaterRatingCurve(x);
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_GT(x.m_output.m_TWELEV[0], 100.0) << "5 cfs computed";
  EXPECT_LT(x.m_output.m_TWELEV[0], 102.0);
  EXPECT_EQ(x.m_output.m_TWELEV[1], -1.0) << "100 cfs not stored";
  EXPECT_EQ(x.m_output.m_TWELEV[2], -1.0) << "200 cfs not computed";
}

TEST_F(RowCommandTest, NoCulvertsShowsNothingAndAShortVectorLeavesItsCellEmpty) {
  ECrossing x = ChannelCrossing({25, 75});
  // Without a culvert the command must return before it shows anything, even though the channel
  // and flows are complete.
  x.m_culverts.clear();
  ShowTailwaterRatingCurve(x);  // no dialog, no message expected
  EXPECT_TRUE(dialogs.shown().empty());
  EQV7Output output = ChannelCrossing({25, 75, 150}).m_output;
  output.m_crossingFlow.UpdateFlowLists();
  // One elevation for three flows: row 1 has a value to show, while row 2 lies past the end of the
  // vector and must stay blank. The 100.000 also shows that the table prints the vectors as given,
  // since Manning's depth would make it about 99.77.
  output.m_TWELEV = {100.0};
  output.m_TWDEPTH.clear();
  dialogs.Expect(kDisplay, [](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgDisplayRatingCurve::kGridId);
    EXPECT_EQ(grid.GetText(1, 1), "100.000");
    EXPECT_EQ(grid.GetText(2, 1), "");
    EXPECT_EQ(grid.GetText(1, 2), "");
    d.click(IDCANCEL);
  });
  ShowTailwaterRatingTable(output);
}

// Finds a row by its label, so the test does not depend on the grid's layout. Gives the first
// match, or -1 when the label is absent.
int RowOf(DialogDriver& d, const std::string& label) {
  const CSpreadSheetZOLT& grid = *d.dialog().Grid(::CDlgCulvertInput::kCrossingGridId);
  for (int r = 0; r < grid.GetRowCount(); ++r)
    if (SheetRowLabel(grid, r) == label) return r;
  return -1;
}

// The real input dialog on the bundled example, Mill Creek current: its 10 ft rectangular
// channel (slope 0.01, n 0.035, invert 99 ft) at the user discharges 25, 75 and 150 cfs.
TEST_F(RowCommandTest,
       InTheInputDialogTheButtonsViewTheCurveChangeTheFlowsAndDefineTheCurveOnThem) {
  RegisterInputDialogEntries();
  ASSERT_TRUE(daReadQV7ProjectFile(
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
  g_currentCrossing = 0;
  ASSERT_EQ(g_crossings[0].GetCrossingName(), "Mill Creek");
  // The expectations are listed in the order in which the dialogs open. This one's script runs
  // first, and its button clicks open the three scripted further down while the input dialog is
  // still up.
  dialogs.Expect(CDlgCulvertInput::kTemplateId, [](DialogDriver& d) {
    SheetDriver& grid = d.grid(CDlgCulvertInput::kCrossingGridId);
    ASSERT_GT(RowOf(d, kRatingCurveLabel), 0);
    EXPECT_TRUE(grid.clickButton(RowOf(d, kRatingCurveLabel), 1));
    EXPECT_TRUE(grid.clickButton(RowOf(d, kDischargeListLabel), 1));
    // Changing the channel type changes what the same button does. Before this line it opened the
    // computed curve; the next click must open the curve editor.
    grid.choose(RowOf(d, kChannelTypeLabel), 1, "Enter Rating Curve");
    EXPECT_TRUE(grid.clickButton(RowOf(d, kRatingCurveLabel), 1));
    d.click(IDCANCEL);  // the edits discarded on the question's Yes
  });
  messages.Expect("Do you want to discard the changes to this crossing?", kAnswerYes);
  dialogs.Expect(kDisplay, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().Grid(1014)->GetRowCount(), 4);
    ExpectManningRows(d);
    d.click(IDOK);
  });
  dialogs.Expect(kSeries, [](DialogDriver& d) {
    auto& editor = static_cast<CDlgXYSeries&>(d.dialog());
    for (int r = 1; r <= 3; ++r)
      d.grid(CDlgXYSeries::kGridId).edit(r, editor.YColumn(), std::to_string(30 * r));
    d.click(IDOK);
  });
  dialogs.Expect(kDefine, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().Grid(kGrid)->GetRowCount(), 4);
    // The flows of 30, 60 and 90 come from the discharge list edited a moment earlier, not from
    // the 25, 75 and 150 in the file. The buttons must therefore all work on the same crossing
    // being edited.
    for (int r = 1; r <= 3; ++r) EXPECT_DOUBLE_EQ(Cell(d, kGrid, r, 0), 30.0 * r);
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, -1, false);
  EXPECT_EQ(dialogs.shown(),
            (std::vector<int>{CDlgCulvertInput::kTemplateId, kDisplay, kSeries, kDefine}));
}

}  // namespace

}  // namespace row_commands_test_file
