// The analysis results dialog on the bundled example (Mill Creek: East Pipe and West Pipe;
// Hillside Drop: the single broken-back Drop Pipe): opening, the table types and their enable
// table, the geometry box, the notes, the table options, the plots, the export names and the
// roads on to the other dialogs, scripted on the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "example_project.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "dialogs/data_validation.h"
#include "dialogs/results/flow_types_dialog.h"
#include "dialogs/results/results_dialog.h"
#include "dialogs/results/table_options_dialog.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "support/crossing_sheet.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "test_support.h"
#include "ui/dialog/dialog_entries.h"
#include "project/project_file_commands.h"
#include "ui/plot/plot.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/sheet_rows.h"
#include "foundation/files/files_folders.h"
#include "support/scripted_desktop.h"
#ifdef QV7_HAVE_LIBZIP
#include <zip.h>
#endif

namespace results_dialog_test_file {

namespace {

using D = CDlgQV7AnalysisResults;
using O = CDlgTableOptions;

// The column whose header is the title; -1 when none.
int ColumnOf(const CSpreadSheetZOLT& grid, const std::string& title) {
  // Row 0 holds the headers. The match is exact, line breaks included, so a wrapped title must be
  // given as "Total Discharge\n(cfs)". The first match wins.
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetText(0, c) == title) return c;
  // Callers assert the result is 0 or more before they read cells with it, since -1 is no column.
  return -1;
}

// The titles come in column order, so comparing two results checks the number and order of columns
// as well as their text.
std::vector<std::string> HeaderRow(const CSpreadSheetZOLT& grid) {
  std::vector<std::string> titles;
  for (int c = 0; c < grid.GetColumnCount(); ++c) titles.push_back(grid.GetText(0, c));
  return titles;
}

// Counting starts at row 1, so the weight of the header row never enters the result. Weight 700 is
// what the tests take as bold.
int CountBold(const CSpreadSheetZOLT& grid) {
  int bold = 0;
  for (int r = 1; r < grid.GetRowCount(); ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      if (grid.GetCell(r, c)->GetFontWeight() == 700) ++bold;
  return bold;
}

// Each test starts from the bundled example with fresh dialog entries and table options. These,
// like the project store, are globals shared by all tests, so what one test changes must be undone
// before the next.
class ResultsDialogTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    // The entries are emptied before the results dialog registers its own at the end, so nothing
    // from an earlier test can answer a call.
    ResetDialogEntries();
    ResetTableColumnOptions();
    // A failed load is fatal here: the registration below is left out and googletest skips the
    // test body, though TearDown still runs.
    ASSERT_TRUE(qv7test::LoadBundledExample());
    RegisterResultsDialogEntries();
  }
  void TearDown() override {
    // A test may leave plots open after its results dialog has closed, so these windows are closed
    // before the project store is reset.
    CloseFlowTypesDialog();
    CloseResultsPlots();
    ResetTableColumnOptions();
    ResetDialogEntries();
    ResetProjectStore();
    ResetProjectCards();
    // The base class set its state up first, so it is taken down last.
    SheetSettingsTest::TearDown();
  }
  // The results of the crossing at the index through the launcher, with the script.
  void Show(int crossing, int culvert, qv7test::ScriptedDialogs::Script script) {
    // Both indices are globals the launcher starts from, so they are set before it is called. A
    // culvert index out of range is allowed; one test passes 7 on purpose.
    g_currentCrossing = crossing;
    g_currentCulvert = culvert;
    // The script must be queued before the launcher runs, because it is played while the dialog is
    // up. It has to end with a click that closes the dialog.
    dialogs.Expect(D::kTemplateId, std::move(script));
    ShowCrossingOutput(2);
  }
  // The cast is unchecked: it holds only for a driver handed to a script that was queued for the
  // results template.
  static D& Results(DialogDriver& d) { return static_cast<D&>(d.dialog()); }
  // This is a reference to the live grid, not a copy. Scripts keep it across clicks and read the
  // rebuilt table through it.
  static const CSpreadSheetZOLT& Table(DialogDriver& d) { return *d.dialog().Grid(D::kGridId); }

  // As a member it outlasts each call of Show, so a script can queue a further dialog while its
  // own is still running.
  qv7test::ScriptedDialogs dialogs;
};

TEST_F(ResultsDialogTest, OpensOnTheCrossingSummaryOfTheAnalysedCurrentCrossing) {
  // The expectations inside the script count for nothing if the dialog never opens, so this flag
  // proves that the script ran.
  bool shown = false;
  Show(0, 0, [&](DialogDriver& d) {
    shown = true;
    const CSpreadSheetZOLT& grid = Table(d);
    EXPECT_EQ(d.dialog().GetTitle(), "Summary of Flows at Crossing - Mill Creek");
    EXPECT_TRUE(d.dialog().IsButtonChecked(D::kCrossingSummaryId));
    const int total = ColumnOf(grid, "Total Discharge\n(cfs)");
    ASSERT_GE(total, 0) << DumpSheet(grid);
    std::vector<std::string> flows;
    // The bounds leave out the header row and the last row, which is the overtopping row checked
    // further down.
    for (int r = 1; r + 1 < grid.GetRowCount(); ++r) flows.push_back(grid.GetText(r, total));
    // The flows need only be present; the table may hold others between them.
    for (const char* q : {"25.00", "75.00", "150.00"})
      EXPECT_NE(std::find(flows.begin(), flows.end(), q), flows.end()) << q << "\n"
                                                                       << DumpSheet(grid);
    // The closing row is marked in two ways: the word in the iterations column and the heading
    // colour across all its cells. Row 1 is checked afterwards to show that ordinary rows lack
    // that colour.
    const int last = grid.GetRowCount() - 1;
    EXPECT_EQ(grid.GetText(last, ColumnOf(grid, "Iterations")), "Overtopping");
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      EXPECT_EQ(grid.GetCell(last, c)->GetBackColor(), g_colorHeading);
    EXPECT_NE(grid.GetCell(1, 0)->GetBackColor(), g_colorHeading);
    EXPECT_EQ(grid.GetRowHeight(0), D::kHeaderHeight);
    EXPECT_EQ(grid.GetColumnWidth(0), 73);
    EXPECT_EQ(CountBold(grid), 0);
    EXPECT_TRUE(grid.IsCellReadOnly(1, 0));
    // The summary's enable table: no culvert choice, no geometry, no options, only its rating curve.
    for (int id : {D::kCulvertSelectorId, D::kOptionsId, D::kGeometryGroupId, D::kInletElevationId,
                   D::kSpanLabelId, D::kPerformanceCurveId, D::kWaterProfileId, D::kProfileDataId,
                   D::kSectionSelectorId})
      EXPECT_FALSE(d.dialog().GetControl(id)->IsEnabled()) << id;
    EXPECT_TRUE(d.dialog().GetControl(D::kRatingCurveId)->IsEnabled());
    d.click(D::kCloseId);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(g_crossings[0].m_computed);  // the results stay in the store's crossing
}

// The bundled file holds a flow list and results older than the program's: the analysis rewrites
// them, which is no change of the user's.
TEST_F(ResultsDialogTest, AnalysingAnUnchangedProjectLeavesItUnchanged) {
  // The content as loaded becomes the unmodified baseline, so a later modified state could only
  // come from the analysis.
  ResetProjectFileCommands();
  MarkProjectUnmodified();
  const std::string before = ProjectContentText();
  Show(0, 0, [](DialogDriver& d) { d.click(D::kCloseId); });
  EXPECT_TRUE(g_crossings[0].m_computed);
  // Without this check the next one could pass merely because the analysis had changed nothing.
  EXPECT_NE(ProjectContentText(), before) << "the analysis rewrote values the file keeps";
  EXPECT_FALSE(IsProjectModified());
  ResetProjectFileCommands();
}

TEST_F(ResultsDialogTest, TheInputDialogsAnalyzeButtonLeadsHere) {
  // The registration made in SetUp is dropped, so the results dialog has to be reachable with the
  // input dialog's registration alone.
  ResetDialogEntries();
  RegisterInputDialogEntries();
  g_currentCrossing = 0;
  // Both scripts are queued before the input dialog opens. The click on Analyze leads to the
  // second dialog without any further call from the test.
  dialogs.Expect(CDlgCulvertInput::kTemplateId,
                 [](DialogDriver& d) { d.click(CDlgCulvertInput::kAnalyzeId); });
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetTitle(), "Summary of Flows at Crossing - Mill Creek");
    d.click(D::kCloseId);
  });
  EXPECT_TRUE(ShowCrossingInputDialog(0, 0, false));
  CloseDataValidateDialog();
  // The list gives the order of opening too: input first, then results, and nothing else.
  EXPECT_EQ(dialogs.shown(), (std::vector<int>{CDlgCulvertInput::kTemplateId, D::kTemplateId}));
}

TEST_F(ResultsDialogTest, WithoutACrossingNothingOpens) {
  // An index of -1 stands for no current crossing. No script is queued, as no dialog is expected.
  g_currentCrossing = -1;
  ShowCrossingOutput(2);
  EXPECT_TRUE(dialogs.shown().empty());
  // A null crossing is turned away in the same manner, with 0 as the result.
  EXPECT_EQ(ShowAnalysisResults(nullptr), 0);
  EXPECT_TRUE(dialogs.shown().empty());
}

// Circular barrels with slope-tapered inlets: their results have a tapered inlet table.
void TaperPipes() {
  // All barrels of the crossing are changed, so the tapered inlet table stays on offer whichever
  // culvert is chosen.
  for (EQV7CulvertCalcs& culvert : g_crossings[0].m_culverts) {
    culvert.m_shapeCode = 1;
    culvert.m_inletType = 4;
  }
}

TEST_F(ResultsDialogTest, TheEnableTableFollowsTheTableType) {
  TaperPipes();
  // A radio button and the expected state of each group of controls while its table is shown.
  struct Case {
    int radio;
    bool options, culvert, geometry, performance, profile, rating;
  };
  // The crossing summary comes last although the dialog opens on it. By then the other tables have
  // enabled their controls, so the click has to disable them again.
  const Case cases[] = {
      {D::kCulvertSummaryId, false, true, true, true, false, false},
      {D::kProfilesId, false, true, true, false, true, false},
      {D::kTaperedInletId, false, true, true, true, false, false},
      {D::kCustomId, true, true, true, true, false, false},
      {D::kCrossingSummaryId, false, false, false, false, false, true},
  };
  Show(0, 0, [&](DialogDriver& d) {
    for (const Case& c : cases) {
      d.click(c.radio);
      const CDialogZOLT& w = d.dialog();
      EXPECT_EQ(w.GetControl(D::kOptionsId)->IsEnabled(), c.options) << c.radio;
      EXPECT_EQ(w.GetControl(D::kCulvertSelectorId)->IsEnabled(), c.culvert) << c.radio;
      // The section selector has no column in the case table because it goes with a single table
      // type.
      EXPECT_EQ(w.GetControl(D::kSectionSelectorId)->IsEnabled(), c.radio == D::kTaperedInletId)
          << c.radio;
      // One flag stands for the whole geometry box: the frame, two labels and two values are
      // tested as a sample.
      for (int id : {D::kGeometryGroupId, D::kInletElevationLabelId, D::kRiseLabelId,
                     D::kInletElevationId, D::kSpanId})
        EXPECT_EQ(w.GetControl(id)->IsEnabled(), c.geometry) << c.radio << " " << id;
      EXPECT_EQ(w.GetControl(D::kPerformanceCurveId)->IsEnabled(), c.performance) << c.radio;
      EXPECT_EQ(w.GetControl(D::kWaterProfileId)->IsEnabled(), c.profile) << c.radio;
      EXPECT_EQ(w.GetControl(D::kProfileDataId)->IsEnabled(), c.profile) << c.radio;
      EXPECT_EQ(w.GetControl(D::kRatingCurveId)->IsEnabled(), c.rating) << c.radio;
      // List mode, which selects whole rows, belongs to the profile table alone; the other tables
      // select by cell.
      EXPECT_EQ(Table(d).GetListMode(), c.radio == D::kProfilesId) << c.radio;
    }
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, OpensOnTheCurrentCulvertOrTheFirstWhenTheIndexIsStale) {
  // A third pipe, 3 ft, inverts 101 and 100 ft.
  ECrossing& mill = g_crossings[0];
  // The inlet invert of 101 ft differs from East Pipe's 100 ft, so the geometry box shows which
  // culvert was really picked.
  EQV7CulvertCalcs third = qv7test::CircularCulvert("North Pipe", 3.0, 101.0, 100.0);
  third.m_roadwayStation = 120.0;
  mill.m_culverts.push_back(third);
  struct Case {
    int current, selected;
    const char* name;
    const char* inlet;
  };
  // With three culverts index 2 is valid and kept, while 7 is past the end and falls back to 0,
  // which is East Pipe.
  for (const Case& c :
       {Case{2, 2, "North Pipe", "101.00 ft"}, Case{7, 0, "East Pipe", "100.00 ft"}}) {
    Show(0, c.current, [&](DialogDriver& d) {
      // The dialog's own index and the selector's must agree, since the title and geometry are
      // read for that culvert.
      EXPECT_EQ(Results(d).CulvertIndex(), c.selected);
      EXPECT_EQ(d.dialog().List(D::kCulvertSelectorId)->GetCurSel(), c.selected);
      EXPECT_EQ(d.dialog().List(D::kCulvertSelectorId)->GetCount(), 3);
      EXPECT_EQ(d.dialog().GetItemText(D::kInletElevationId), c.inlet);
      d.click(D::kCulvertSummaryId);
      EXPECT_EQ(d.dialog().GetTitle(), std::string("Culvert Summary Table - ") + c.name);
      d.click(D::kCloseId);
    });
  }
}

TEST_F(ResultsDialogTest, TheGeometryBoxInBothUnitSystems) {
  // East Pipe: 4 ft, inverts 100 and 99 ft over 100 ft, so the barrel is sqrt(100^2 + 1^2) long.
  struct Case {
    unsigned char si;
    int outletOption;
    const char* inlet;
    const char* outlet;
    const char* length;
    const char* rise;
    const char* control;
  };
  // The length is 100.005 ft before rounding, shown as 100.00 ft, or 30.48 m. The outlet at 99 ft
  // is 30.1752 m, shown as 30.18, and the 4 ft rise is 1.2192 m, shown as 1.22.
  const Case cases[] = {
      {0, 2, "100.00 ft", "99.00 ft", "100.00 ft", "4.00 ft", "Profiles"},
      {1, 1, "30.48 m", "30.18 m", "30.48 m", "1.22 m", "Full Flow"},
  };
  for (const Case& c : cases) {
    // Units and outlet control option are globals read by the dialog, so they are set before it
    // opens.
    g_siUnits = c.si;
    g_outletControlOption = c.outletOption;
    Show(0, 0, [&](DialogDriver& d) {
      d.click(D::kCulvertSummaryId);
      EXPECT_EQ(d.dialog().GetItemText(D::kInletElevationId), c.inlet);
      EXPECT_EQ(d.dialog().GetItemText(D::kOutletElevationId), c.outlet);
      EXPECT_EQ(d.dialog().GetItemText(D::kLengthId), c.length);
      // The slope is a ratio, 1 ft over 100 ft, so the same text is expected in both unit systems.
      EXPECT_EQ(d.dialog().GetItemText(D::kSlopeId), "0.0100");
      EXPECT_EQ(d.dialog().GetItemText(D::kRiseId), c.rise);
      // The barrel is circular, so its span equals its rise.
      EXPECT_EQ(d.dialog().GetItemText(D::kSpanId), c.rise);
      EXPECT_EQ(d.dialog().GetItemText(D::kOutletControlId), c.control);
      EXPECT_EQ(d.dialog().GetItemText(D::kRiseLabelId), "Culvert Rise:");
      EXPECT_EQ(d.dialog().GetItemText(D::kSpanLabelId), "Culvert Span:");
      d.click(D::kCloseId);
    });
  }
}

// An embedded barrel runs on its bed: the box names the elevations it shows the bed's, 3.6 in
// (0.30 ft) above the inverts of 100 and 99 ft that were typed.
TEST_F(ResultsDialogTest, TheGeometryBoxNamesAnEmbeddedBarrelsBed) {
  g_crossings[0].m_culverts[0].m_embedmentDepth = 3.6;
  // The barrel has changed, so the crossing is marked as not computed and earlier results cannot
  // stand for it.
  g_crossings[0].m_computed = false;
  Show(0, 0, [&](DialogDriver& d) {
    d.click(D::kCulvertSummaryId);
    EXPECT_EQ(d.dialog().GetItemText(D::kInletElevationLabelId), "Bed at Inlet:");
    EXPECT_EQ(d.dialog().GetItemText(D::kOutletElevationLabelId), "Bed at Outlet:");
    EXPECT_EQ(d.dialog().GetItemText(D::kInletElevationId), "100.30 ft");
    EXPECT_EQ(d.dialog().GetItemText(D::kOutletElevationId), "99.30 ft");
    d.click(D::kCloseId);
  });
  // The bed elevation is for display and calculation only; the typed invert must come through the
  // analysis unchanged.
  EXPECT_DOUBLE_EQ(g_crossings[0].m_culverts[0].m_siteData.m_inletElevation, 100.0);
  // Not embedded, the labels are the elevations' again.
  g_crossings[0].m_culverts[0].m_embedmentDepth = 0.0;
  // The results now belong to the embedded barrel, so they are marked out of date once more before
  // the second opening.
  g_crossings[0].m_computed = false;
  Show(0, 0, [&](DialogDriver& d) {
    d.click(D::kCulvertSummaryId);
    EXPECT_EQ(d.dialog().GetItemText(D::kInletElevationLabelId), "Inlet Elevation:");
    EXPECT_EQ(d.dialog().GetItemText(D::kInletElevationId), "100.00 ft");
    d.click(D::kCloseId);
  });
}

// A tapered inlet's throat and crest replace the span and rise where the run placed them, at
// any datum: an elevation at or below 0 is as placed as one above it, and a value left in the
// output block by no placement is not shown.
TEST_F(ResultsDialogTest, TheGeometryBoxShowsAPlacedThroatAndCrestAtAnyDatum) {
  // Each elevation is paired with the flag that says it was placed. The flag decides what is
  // shown, never the value.
  struct Case {
    double throat;
    bool throatSet;
    double crest;
    bool crestSet;
    const char* spanLabel;
    const char* span;
    const char* riseLabel;
    const char* rise;
  };
  // Throat and crest are judged apart: the second case shows a throat of -150.25 ft beside the
  // ordinary rise. The third shows a crest of exactly 0.00 ft because it is set, and the fourth
  // ignores 96 and 97 because neither is.
  const Case cases[] = {
      {97.25, true, 98.5, true, "Inlet Throat:", "97.25 ft", "Inlet Crest:", "98.50 ft"},
      {-150.25, true, 0.0, false, "Inlet Throat:", "-150.25 ft", "Culvert Rise:", "4.00 ft"},
      {-0.5, true, 0.0, true, "Inlet Throat:", "-0.50 ft", "Inlet Crest:", "0.00 ft"},
      {96.0, false, 97.0, false, "Culvert Span:", "4.00 ft", "Culvert Rise:", "4.00 ft"},
  };
  g_siUnits = 0;
  // The first opening analyses the bundled crossing, whose stored results are older.
  Show(0, 0, [](DialogDriver& d) { d.click(D::kCloseId); });
  for (const Case& c : cases) {
    // The output is written by hand after the analysing run. The crossing then counts as computed,
    // so these values are still there when the dialog opens again.
    EQV7Output& out = g_crossings[0].m_output;
    out.m_throatElev = c.throat;
    out.m_throatElevSet = c.throatSet;
    out.m_crestElev = c.crest;
    out.m_crestElevSet = c.crestSet;
    Show(0, 0, [&](DialogDriver& d) {
      d.click(D::kCulvertSummaryId);
      EXPECT_EQ(d.dialog().GetItemText(D::kSpanLabelId), c.spanLabel) << c.throat;
      EXPECT_EQ(d.dialog().GetItemText(D::kSpanId), c.span) << c.throat;
      EXPECT_EQ(d.dialog().GetItemText(D::kRiseLabelId), c.riseLabel) << c.crest;
      EXPECT_EQ(d.dialog().GetItemText(D::kRiseId), c.rise) << c.crest;
      d.click(D::kCloseId);
    });
  }
}

TEST_F(ResultsDialogTest, ABrokenBackBarrelShowsItsLengthAlongTheSectionsAndEachSectionSlope) {
  // Drop Pipe: inlet (0, 120), break (60, 100), outlet (150, 99.5); by hand the barrel is
  // sqrt(60^2 + 20^2) + sqrt(90^2 + 0.5^2) = 153.25 ft long (the chord is 151.39 ft) and its
  // sections slope 20 / 60 and 0.5 / 90; the box shows the slope of the section chosen.
  const double along = std::hypot(60.0, 20.0) + std::hypot(90.0, 0.5);
  // Slopes are formatted to four decimals as in the box: 20 / 60 gives 0.3333 and 0.5 / 90 gives
  // 0.0056.
  auto fixed = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return std::string(text);
  };
  // The length is converted, 153.25 ft or 46.71 m, while the section slopes are ratios and must
  // read the same in both systems.
  for (unsigned char si : {0, 1}) {
    g_siUnits = si;
    char length[32];
    std::snprintf(length, sizeof length, si ? "%.2f m" : "%.2f ft", si ? along * 0.3048 : along);
    Show(1, 0, [&](DialogDriver& d) {
      d.click(D::kCulvertSummaryId);
      EXPECT_EQ(d.dialog().GetItemText(D::kLengthId), length);
      // For a broken-back barrel this button shows the section table, and the section selector can
      // be used only while it is on.
      d.click(D::kTaperedInletId);
      d.choose(D::kSectionSelectorId, 0);
      EXPECT_EQ(d.dialog().GetItemText(D::kSlopeLabelId), "Upper Slope:");
      EXPECT_EQ(d.dialog().GetItemText(D::kSlopeId), fixed(20.0 / 60.0));
      d.choose(D::kSectionSelectorId, 1);
      EXPECT_EQ(d.dialog().GetItemText(D::kSlopeLabelId), "Runout Slope:");
      EXPECT_EQ(d.dialog().GetItemText(D::kSlopeId), fixed(0.5 / 90.0));
      // The length stays that of the whole barrel, even with a single section chosen.
      EXPECT_EQ(d.dialog().GetItemText(D::kLengthId), length);
      d.click(D::kCloseId);
    });
  }
  // A straight barrel keeps its one slope under its own label.
  g_siUnits = 0;
  // Mill Creek's first pipe has no break, so its slope is checked in the summary without any
  // section.
  Show(0, 0, [&](DialogDriver& d) {
    d.click(D::kCulvertSummaryId);
    EXPECT_EQ(d.dialog().GetItemText(D::kSlopeLabelId), "Culvert Slope:");
    EXPECT_EQ(d.dialog().GetItemText(D::kSlopeId), "0.0100");
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, TheSectionSelectorFollowsTheBrokenBackType) {
  // Drop Pipe (single), a double copy of it and a straight one.
  ECrossing& hill = g_crossings[1];
  // This is a copy and not a reference, so the push_back below cannot invalidate it. It keeps the
  // Drop Pipe's other data.
  EQV7CulvertCalcs twice = hill.m_culverts[0];
  twice.m_name = "Double Pipe";
  // Type 2 has two breaks, here at (40, 110) and (80, 100), which cut the barrel into three
  // sections where the single type has two.
  twice.m_brokenBackData.SetBrokenBackType(2);
  twice.m_siteData.m_upperBreakStation = 40.0;
  twice.m_siteData.m_upperBreakElevation = 110.0;
  twice.m_siteData.m_lowerBreakStation = 80.0;
  twice.m_siteData.m_lowerBreakElevation = 100.0;
  hill.m_culverts.push_back(twice);
  EQV7CulvertCalcs straight = qv7test::CircularCulvert("Straight Pipe", 4.0, 120.0, 99.5, 150.0);
  hill.m_culverts.push_back(straight);
  // The selector then lists the single, the double and the straight pipe at indices 0, 1 and 2.
  Show(1, 0, [&](DialogDriver& d) {
    using Items = std::vector<std::string>;
    const CDialogZOLT& w = d.dialog();
    d.click(D::kTaperedInletId);
    // One button serves both tables, and its text changes with the type of the chosen barrel.
    EXPECT_EQ(w.GetItemText(D::kTaperedInletId), "Broken-Back Section");
    EXPECT_TRUE(w.GetControl(D::kSectionSelectorId)->IsVisible());
    EXPECT_EQ(d.dialog().List(D::kSectionSelectorId)->Items(), (Items{"upper", "runout"}));
    // Choosing another culvert refills the section list: two breaks add "steep" between "upper"
    // and "runout".
    d.choose(D::kCulvertSelectorId, 1);
    EXPECT_EQ(d.dialog().List(D::kSectionSelectorId)->Items(), (Items{"upper", "steep", "runout"}));
    d.choose(D::kCulvertSelectorId, 2);
    EXPECT_EQ(w.GetItemText(D::kTaperedInletId), "Tapered Inlet Table");
    // Without sections the selector is hidden altogether, not merely disabled.
    EXPECT_FALSE(w.GetControl(D::kSectionSelectorId)->IsVisible());
    d.click(D::kCloseId);
  });
}

// The tapered inlet table only for a barrel that has one (or broken-back sections, which take
// its place); choosing a barrel without one while it is shown goes to the culvert summary.
TEST_F(ResultsDialogTest, TheTaperedInletTableOnlyForATaperedInlet) {
  struct Case {
    int shape, inlet;
    bool offered;
  };
  // The inlet code alone does not decide: inlet 2 is offered for shapes 1 and 2 but not for shape
  // 3. Inlet 1 is never offered.
  const Case cases[] = {
      {1, 1, false}, {1, 2, true}, {1, 3, true}, {1, 4, true},  // circular
      {2, 1, false}, {2, 2, true}, {2, 3, true},                // box
      {3, 2, false},                                            // no tapered inlet for other shapes
  };
  ECrossing& mill = g_crossings[0];
  // Both of the first two barrels are written to below, so a shorter list has to stop the test
  // here.
  ASSERT_GE(mill.m_culverts.size(), 2u);
  for (const Case& c : cases) {
    mill.m_culverts[0].m_shapeCode = c.shape;
    mill.m_culverts[0].m_inletType = c.inlet;
    // The second barrel is kept without taper and without breaks, so only the first can bring the
    // table on offer. The last part of the test also relies on it as the barrel without one.
    mill.m_culverts[1].m_inletType = 1;
    mill.m_culverts[1].m_brokenBackData.SetBrokenBackType(0);
    Show(0, 0, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetControl(D::kTaperedInletId)->IsEnabled(), c.offered)
          << c.shape << " " << c.inlet;
      d.click(D::kCloseId);
    });
  }
  // The loop leaves shape 3 behind, so the first barrel is given a taper again before the choice
  // of culvert is tested.
  mill.m_culverts[0].m_shapeCode = 1;
  mill.m_culverts[0].m_inletType = 4;
  Show(0, 0, [&](DialogDriver& d) {
    d.click(D::kTaperedInletId);
    // The table on show does not exist for this barrel, so the dialog has to change table and
    // disable the button in the same step.
    d.choose(D::kCulvertSelectorId, 1);
    EXPECT_FALSE(d.dialog().GetControl(D::kTaperedInletId)->IsEnabled());
    EXPECT_TRUE(d.dialog().IsButtonChecked(D::kCulvertSummaryId));
    // A result of 0 from rfind at position 0 means the name starts with this text; the culvert's
    // name after it is left open.
    EXPECT_EQ(Results(d).ReportTableName().rfind("Culvert Summary Table - ", 0), 0u);
    EXPECT_FALSE(d.dialog().GetControl(D::kSectionSelectorId)->IsEnabled());
    // Going back makes the table available again. Which table is then shown is not tested.
    d.choose(D::kCulvertSelectorId, 0);
    EXPECT_TRUE(d.dialog().GetControl(D::kTaperedInletId)->IsEnabled());
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, ABrokenBackSectionTableWidensItsDownstreamColumns) {
  // The crossing at index 1 is Hillside Drop, whose pipe has the sections this table needs.
  Show(1, 0, [&](DialogDriver& d) {
    d.click(D::kTaperedInletId);
    d.choose(D::kSectionSelectorId, "runout");
    EXPECT_EQ(d.dialog().GetTitle(), "Broken-Back Section Table - Runout Section");
    const CSpreadSheetZOLT& grid = Table(d);
    const int depth = ColumnOf(grid, "Downstream Depth (ft)");
    const int velocity = ColumnOf(grid, "Downstream Velocity (ft/s)");
    ASSERT_GE(depth, 0) << DumpSheet(grid);
    ASSERT_GE(velocity, 0);
    // The condition groups as (depth or velocity) ? 69 : 63, so the two downstream columns get 69
    // and all the others 63.
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      EXPECT_EQ(grid.GetColumnWidth(c), c == depth || c == velocity ? 69 : 63)
          << grid.GetText(0, c);
    // Since a missing column gives -1, greater than 0 means that the column exists and is not the
    // first.
    EXPECT_GT(ColumnOf(grid, "Tailwater Depth\n(ft)"), 0);  // the runout section only
    // The window title speaks of the broken-back section, but the report keeps the tapered inlet
    // name for both uses of this table.
    EXPECT_EQ(Results(d).ReportTableName(), "Tapered Inlet Table");
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, TheControllingDepthIsBoldOnlyInTablesWithFlowTypes) {
  Show(0, 0, [&](DialogDriver& d) {
    d.click(D::kCulvertSummaryId);
    const CSpreadSheetZOLT& grid = Table(d);
    const int inlet = ColumnOf(grid, "Inlet Control Depth(ft)");
    const int outlet = ColumnOf(grid, "Outlet Control Depth(ft)");
    ASSERT_GE(inlet, 0) << DumpSheet(grid);
    // The two depths are expected side by side, inlet first.
    ASSERT_EQ(outlet, inlet + 1);
    int bold = 0;
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      // atof reads the leading number and stops at the first character that does not belong to it,
      // so a mark after the depth does no harm.
      const double hi = std::atof(grid.GetText(r, inlet).c_str());
      const double ho = std::atof(grid.GetText(r, outlet).c_str());
      // The larger depth is bold, with a margin against rounding in the shown texts: 2.41 against
      // 2.40 makes the first bold, while 2.40 against 2.40 makes neither.
      EXPECT_EQ(grid.GetCell(r, inlet)->GetFontWeight() == 700, hi > ho + 0.005) << r;
      EXPECT_EQ(grid.GetCell(r, outlet)->GetFontWeight() == 700, ho > hi + 0.005) << r;
      bold += grid.GetCell(r, inlet)->GetFontWeight() == 700 ||
              grid.GetCell(r, outlet)->GetFontWeight() == 700;
    }
    // If the depths were equal in each row, the loop would pass with nothing bold, so at least one
    // bold row is required.
    EXPECT_GT(bold, 0);
    // The last row of a table with flow types is a discharge like the others.
    EXPECT_NE(grid.GetCell(grid.GetRowCount() - 1, 0)->GetBackColor(), g_colorHeading);
    // A customised table without the flow-type column: nothing bold, last row in the heading colour.
    g_tableColumnOptions.m_columns[kOptFlowType] = 0;
    // The customised table takes its columns from the culvert summary just shown, flow type
    // included, so that column is then switched off through the options dialog.
    d.click(D::kCustomId);
    // The options dialog opens on top of the running results dialog, so its script is queued from
    // within this one, before the click that opens it.
    dialogs.Expect(O::kTemplateId, [](DialogDriver& o) {
      o.check(1045, false);
      o.click(IDOK);
    });
    d.click(D::kOptionsId);
    // The grid has been rebuilt behind the same reference. The depth columns are still there, so
    // the missing bold is due to the missing flow type.
    EXPECT_EQ(ColumnOf(grid, "Flow\nType"), -1);
    EXPECT_GE(ColumnOf(grid, "Inlet Control Depth(ft)"), 0);
    EXPECT_EQ(CountBold(grid), 0);
    EXPECT_EQ(grid.GetCell(grid.GetRowCount() - 1, 0)->GetBackColor(), g_colorHeading);
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, TheCustomisedTableStartsFromTheTableBuiltLast) {
  Show(0, 0, [&](DialogDriver& d) {
    // Straight from the summary: every option column off, and the flows have no names.
    d.click(D::kCustomId);
    const CSpreadSheetZOLT& grid = Table(d);
    EXPECT_EQ(HeaderRow(grid), std::vector<std::string>{"Parameter"});
    // With no flow names there are no result rows either, only the header.
    EXPECT_EQ(grid.GetRowCount(), 1);
    for (int flag : g_tableColumnOptions.m_columns) EXPECT_EQ(flag, 0);
    d.click(D::kCulvertSummaryId);
    // The headers are copied out because the grid itself changes with the next click.
    const std::vector<std::string> summary = HeaderRow(grid);
    EXPECT_GT(summary.size(), 10u);
    d.click(D::kCustomId);
    // This time the table built last was the culvert summary, so its columns are taken over in the
    // same order.
    EXPECT_EQ(HeaderRow(grid), summary);
    EXPECT_EQ(d.dialog().GetTitle(), "Custom Table - East Pipe");
    // The flags follow the columns: the summary shows the headwater elevation but not the
    // full-flow length.
    EXPECT_EQ(g_tableColumnOptions.m_columns[kOptHeadwaterElevation], 1);
    EXPECT_EQ(g_tableColumnOptions.m_columns[kOptLengthFull], 0);
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, TheNotesTakeTheirPlacesWithoutAGap) {
  // Marks as the engine leaves them: "**" on a steep inlet control, "~" on a mild one.
  ECrossing& mill = g_crossings[0];
  // The analysis is run first so that there are results to mark; the marks below are then set by
  // hand.
  ASSERT_TRUE(AnalyzeCrossing(mill, false));
  const int flows = mill.m_output.m_crossingFlow.GetNumFlows() - 1;
  // Marks go to flow indices 1 and 2, so at least three flows are needed.
  ASSERT_GE(flows, 3);
  struct Case {
    bool jump, fullFlow;
    bool show1114;
    const char* text1114;
    bool show1115;
  };
  // A lone full-flow note moves up into the first place; with both notes each has its own. In the
  // first case the text is not looked at, as the note is hidden.
  const Case cases[] = {
      {false, false, false, kJumpNoteText, false},
      {true, false, true, kJumpNoteText, false},
      {false, true, true, kFullFlowNoteText, false},
      {true, true, true, kJumpNoteText, true},
  };
  for (const Case& c : cases) {
    auto& steep = mill.m_output.m_steepInletControlFlags;
    auto& mild = mill.m_output.m_mildInletControlFlags;
    // Both tables are indexed by flow, then by culvert. They are rebuilt for each case, so no mark
    // remains from the case before.
    steep.assign(static_cast<size_t>(flows), std::vector<bool>(2, false));
    mild.assign(static_cast<size_t>(flows), std::vector<bool>(2, false));
    if (c.jump) steep[1][0] = true;
    if (c.fullFlow) mild[2][0] = true;
    // The dialog is made directly on crossing 0 and not through the launcher, so it shows the
    // results as marked here.
    D dialog(0);
    dialogs.Expect(D::kTemplateId, [&](DialogDriver& d) {
      d.click(D::kCulvertSummaryId);
      const CDialogZOLT& w = d.dialog();
      EXPECT_EQ(w.GetControl(D::kJumpNoteId)->IsVisible(), c.show1114) << c.jump << c.fullFlow;
      if (c.show1114) {
        EXPECT_EQ(w.GetItemText(D::kJumpNoteId), c.text1114);
      }
      EXPECT_EQ(w.GetControl(D::kFullFlowNoteId)->IsVisible(), c.show1115) << c.jump << c.fullFlow;
      if (c.show1115) {
        EXPECT_EQ(w.GetItemText(D::kFullFlowNoteId), kFullFlowNoteText);
      }
      const CSpreadSheetZOLT& grid = Table(d);
      const int inlet = ColumnOf(grid, "Inlet Control Depth(ft)");
      if (c.jump) {
        // Grid row 0 is the header, so the mark at flow index 1 appears in row 2 and the one at
        // index 2 in row 3.
        EXPECT_NE(grid.GetText(2, inlet).find("**"), std::string::npos);
      }
      if (c.fullFlow) {
        EXPECT_NE(grid.GetText(3, inlet).find("~"), std::string::npos);
      }
      d.click(D::kCloseId);
    });
    RunModal(dialog);
  }
}

TEST_F(ResultsDialogTest, ProfilesSelectTheWholeRowOfTheLastClickedResult) {
  Show(0, 0, [&](DialogDriver& d) {
    const CSpreadSheetZOLT& grid = Table(d);
    d.click(D::kProfilesId);
    EXPECT_EQ(d.dialog().GetTitle(), "Water Surface Profile Table - East Pipe");
    // Nothing clicked yet: the first result row.
    CellRange first = grid.GetSelectedRange();
    // The row starts at 1 below the header, and the range runs from column 0 to the last, so the
    // whole row is selected.
    EXPECT_EQ(first.minRow, 1);
    EXPECT_EQ(first.maxRow, 1);
    EXPECT_EQ(first.minCol, 0);
    EXPECT_EQ(first.maxCol, grid.GetColumnCount() - 1);
    ASSERT_EQ(grid.GetRowCount(), 4) << DumpSheet(grid);  // 25, 75 and 150 cfs
    d.grid(D::kGridId).click(2, 2);
    // The profile index is the grid row less the header: row 2 is profile 1.
    EXPECT_EQ(Results(d).SelectedProfile(), 1);
    d.click(D::kCulvertSummaryId);
    d.grid(D::kGridId).click(3, 1);  // cell mode: the profile follows the row here as well
    EXPECT_EQ(Results(d).SelectedProfile(), 2);
    d.click(D::kProfilesId);
    // The range is read anew after the change of table. The click on row 3 in the summary must
    // have carried over.
    const CellRange range = grid.GetSelectedRange();
    EXPECT_EQ(range.minRow, 3);
    EXPECT_EQ(range.maxRow, 3);
    EXPECT_EQ(range.minCol, 0);
    EXPECT_EQ(range.maxCol, grid.GetColumnCount() - 1);
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, PlotsOpenWithTheirTitlesAndAHeaderClickAsksForAProfile) {
  qv7test::ScriptedMessages messages;
  Show(0, 0, [&](DialogDriver& d) {
    // Each plot button is enabled only with its own table, so the script changes table before each
    // kind of plot.
    d.click(D::kRatingCurveId);
    d.click(D::kCulvertSummaryId);
    d.click(D::kPerformanceCurveId);
    d.click(D::kProfilesId);
    d.grid(D::kGridId).click(2, 1);
    d.click(D::kWaterProfileId);
    // The header row: no profile any more, no plot and no data dialog.
    d.grid(D::kGridId).click(0, 1);
    // A click on row 0 clears the profile chosen by the click on row 2, and does not keep the old
    // one.
    EXPECT_EQ(Results(d).SelectedProfile(), -1);
    // The message is queued before the click that brings it up, once for the plot and once for the
    // profile data.
    messages.Expect(kSelectProfileText);
    d.click(D::kWaterProfileId);
    messages.Expect(kSelectProfileText);
    d.click(D::kProfileDataId);
    d.click(D::kCloseId);
  });
  // Both queued messages must have appeared, which shows that each of the two buttons asked for a
  // profile.
  EXPECT_TRUE(messages.AllConsumed());
  std::vector<std::string> titles;
  for (const auto& plot : ResultsPlots()) titles.push_back(plot->GetTitle());
  // Three titles in the order of opening: the second click on the profile button, made without a
  // profile, added no plot.
  EXPECT_EQ(titles, (std::vector<std::string>{"Total Rating Curve (Performance)",
                                              "Performance Curve", "Water Surface Profile"}));
}

TEST_F(ResultsDialogTest, GrowingTheDialogMovesTheNotesAndStretchesTheGrid) {
  Show(0, 0, [&](DialogDriver& d) {
    const CDialogZOLT& w = d.dialog();
    // The rectangles are copied before the resize, so they can be compared with the new ones.
    const ControlRect grid = w.GetControl(D::kGridId)->Rect();
    const ControlRect close = w.GetControl(D::kCloseId)->Rect();
    std::vector<ControlRect> notes;
    for (int id : {D::kBelowInvertNoteId, D::kJumpNoteId, D::kFullFlowNoteId})
      notes.push_back(w.GetControl(id)->Rect());
    const ControlRect radio = w.GetControl(D::kCustomId)->Rect();
    // 30 is added to the width and 50 to the height; the checks below expect exactly these shifts.
    d.resizeBy(30, 50);
    EXPECT_EQ(w.GetControl(D::kGridId)->Rect().height, grid.height + 50);
    EXPECT_EQ(w.GetControl(D::kGridId)->Rect().width, grid.width + 30);
    // This pairs each note with its old rectangle, so both lists of ids must stay in the same
    // order.
    int k = 0;
    for (int id : {D::kBelowInvertNoteId, D::kJumpNoteId, D::kFullFlowNoteId}) {
      EXPECT_EQ(w.GetControl(id)->Rect().top, notes[static_cast<size_t>(k)].top + 50) << id;
      EXPECT_EQ(w.GetControl(id)->Rect().left, notes[static_cast<size_t>(k)].left) << id;
      ++k;
    }
    // The radio buttons keep to the bottom edge, while the Close button keeps to both the bottom
    // and the right edge.
    EXPECT_EQ(w.GetControl(D::kCustomId)->Rect().top, radio.top + 50);
    EXPECT_EQ(w.GetControl(D::kCloseId)->Rect().left, close.left + 30);
    EXPECT_EQ(w.GetControl(D::kCloseId)->Rect().top, close.top + 50);
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, ACrossingWithoutCulvertsShowsOnlyItsSummary) {
  g_crossings[0].m_culverts.clear();
  // The dialog is made directly, so this covers how it copes with an empty culvert list and not
  // what the launcher does with one.
  D dialog(0);
  dialogs.Expect(D::kTemplateId, [&](DialogDriver& d) {
    const CDialogZOLT& w = d.dialog();
    EXPECT_EQ(d.dialog().List(D::kCulvertSelectorId)->GetCount(), 0);
    EXPECT_FALSE(w.GetControl(D::kCulvertSelectorId)->IsEnabled());
    for (int id : {D::kCulvertSummaryId, D::kProfilesId, D::kTaperedInletId, D::kCustomId})
      EXPECT_FALSE(w.GetControl(id)->IsEnabled()) << id;
    // There is no barrel to describe, so the geometry texts are empty and not zero.
    EXPECT_EQ(w.GetItemText(D::kInletElevationId), "");
    EXPECT_EQ(w.GetItemText(D::kRiseId), "");
    // The crossing summary still has rows below its header.
    EXPECT_GT(Table(d).GetRowCount(), 1);
    d.click(D::kCloseId);
  });
  EXPECT_EQ(RunModal(dialog), IDOK);
}

// ---- table options ----

TEST_F(ResultsDialogTest, TableOptionsOpenOnTheFlagsWithTheMastersClearAndTheFourBoxesHidden) {
  // The flags are set directly, one with a visible box and one with a hidden box, to show that
  // both boxes take their state from them.
  g_tableColumnOptions.m_columns[kOptHeadwaterElevation] = 1;
  g_tableColumnOptions.m_columns[kOptLastStep] = 1;
  CDlgTableOptions options;
  dialogs.Expect(O::kTemplateId, [](DialogDriver& o) {
    const CDialogZOLT& w = o.dialog();
    EXPECT_TRUE(w.IsButtonChecked(1043));
    EXPECT_TRUE(w.IsButtonChecked(O::kLastStepId));
    EXPECT_FALSE(w.IsButtonChecked(1041));
    // The master boxes give commands and do not report the flags, so they open clear although
    // options are on.
    for (int master : {O::kCulvertSummaryMasterId, O::kProfileMasterId, O::kTaperedInletMasterId})
      EXPECT_FALSE(w.IsButtonChecked(master));
    // The four boxes are hidden but still hold a state, as the check of the last step box above
    // shows.
    for (int hidden : {O::kLastStepId, O::kMeanSlopeId, O::kFirstDepthId, O::kLastDepthId})
      EXPECT_FALSE(w.GetControl(hidden)->IsVisible());
    o.click(IDCANCEL);
  });
  EXPECT_EQ(RunModal(options), IDCANCEL);
}

TEST_F(ResultsDialogTest, TheOptionCommandsSetTheFlagsAndTheRebuiltTable) {
  // The six profile flags in the builder's order, and the titles of the four hidden ones.
  const int profileFlags[] = {kOptLengthFull, kOptLengthFree, kOptLastStep,
                              kOptMeanSlope,  kOptFirstDepth, kOptLastDepth};
  const char* const hiddenTitles[] = {"Last\nStep\n(ft)", "Mean\nSlope\n(%)", "First\nDepth\n(ft)",
                                      "Last\nDepth\n(ft)"};
  // The boxes to click, the button that closes the options and the flags expected afterwards.
  struct Case {
    const char* name;
    std::vector<int> clicks;
    int button;
    std::vector<int> on;  // the flags on afterwards (every other off), unless unchanged
    bool unchanged;
  };
  std::vector<int> allButFour;
  // The flags of the four hidden boxes lie together from the last step to the last depth, so one
  // range test leaves them out.
  for (int f = 0; f < kTableColumnOptionCount; ++f)
    if (f < kOptLastStep || f > kOptLastDepth) allButFour.push_back(f);
  // All On does not reach the four hidden flags; only the profile master does. All Off must
  // therefore clear them too, which the third case tests by setting them first. The fourth makes
  // changes and cancels them.
  const Case cases[] = {
      {"All On", {O::kAllOnId}, IDOK, allButFour, false},
      {"PROFILE TABLE",
       {O::kAllOffId, O::kProfileMasterId},
       IDOK,
       std::vector<int>(std::begin(profileFlags), std::end(profileFlags)),
       false},
      {"All Off", {O::kAllOnId, O::kProfileMasterId, O::kAllOffId}, IDOK, {}, false},
      {"Cancel", {O::kAllOnId, O::kProfileMasterId}, IDCANCEL, {}, true},
  };
  for (const Case& c : cases) {
    Show(0, 0, [&](DialogDriver& d) {
      // Going through the culvert summary gives the customised table a known, non-empty set of
      // columns to start from.
      d.click(D::kCulvertSummaryId);
      d.click(D::kCustomId);
      const CSpreadSheetZOLT& grid = Table(d);
      const std::vector<std::string> before = HeaderRow(grid);
      // A copy of the whole set, needed to show that Cancel restores each flag.
      TableColumnOptions flagsBefore = g_tableColumnOptions;
      dialogs.Expect(O::kTemplateId, [&](DialogDriver& o) {
        for (int id : c.clicks) o.click(id);
        o.click(c.button);
      });
      d.click(D::kOptionsId);
      if (c.unchanged) {
        EXPECT_EQ(HeaderRow(grid), before) << c.name;
        for (int f = 0; f < kTableColumnOptionCount; ++f)
          EXPECT_EQ(g_tableColumnOptions.m_columns[f], flagsBefore.m_columns[f])
              << c.name << " " << f;
      } else {
        for (int f = 0; f < kTableColumnOptionCount; ++f) {
          const bool on = std::find(c.on.begin(), c.on.end(), f) != c.on.end();
          EXPECT_EQ(g_tableColumnOptions.m_columns[f], on ? 1 : 0) << c.name << " " << f;
        }
        // The options' columns, and exactly those: the flows have no names.
        EXPECT_EQ(static_cast<size_t>(grid.GetColumnCount()), std::max<size_t>(c.on.size(), 1))
            << c.name;
        // Six flags identify the profile case, the only one in which the hidden titles may appear.
        const bool profiles = c.on.size() == 6;
        for (const char* title : hiddenTitles)
          EXPECT_EQ(ColumnOf(grid, title) >= 0, profiles) << c.name << title;
      }
      if (c.on.empty() && !c.unchanged) {
        EXPECT_EQ(HeaderRow(grid), std::vector<std::string>{"Parameter"});
      }
      d.click(D::kCloseId);
    });
    // The flags are cleared so that no case starts from the result of the one before.
    ResetTableColumnOptions();
  }
}

// ---- commands ----

TEST_F(ResultsDialogTest, EachRoadOnClosesTheDialogFirstThenOpensItsTargetOnce) {
  std::vector<std::string> calls;
  // This points to the dialog of the current round, so the recorders can ask for its state at the
  // moment they are called.
  D* open = nullptr;
  // The dialog must have ended, and with OK, before its target opens; otherwise the recorded text
  // says "while open" and the comparison fails.
  auto ended = [&] {
    return open && open->IsEnded() && open->GetResult() == IDOK ? "after OK" : "while open";
  };
  // The real targets are replaced by recorders, so no other dialog opens. TearDown resets the
  // entries.
  DialogEntries& e = GetDialogEntries();
  e.crossingInput = [&](int crossing, int culvert, int mode) {
    calls.push_back("input " + std::to_string(crossing) + " " + std::to_string(culvert) + " " +
                    std::to_string(mode) + " " + ended());
    return IDOK;
  };
  e.energyDissipation = [&] {
    calls.push_back(std::string("energy ") + ended());
    return IDOK;
  };
  e.aop = [&] { calls.push_back(std::string("aop ") + ended()); };
  e.lowFlow = [&] { calls.push_back(std::string("low flow ") + ended()); };
  // With crossing 0 and culvert 1 current, the input dialog is called with 0, 1 and mode 0, which
  // is recorded as "input 0 1 0 after OK".
  const std::pair<int, const char*> buttons[] = {
      {D::kEditInputId, "input 0 1 0 after OK"},
      {D::kEnergyId, "energy after OK"},
      {D::kAopId, "aop after OK"},
      {D::kLowFlowId, "low flow after OK"},
  };
  for (const auto& [button, expected] : buttons) {
    calls.clear();
    g_currentCrossing = 0;
    g_currentCulvert = 1;
    D dialog(0);
    open = &dialog;
    // The button is captured through an initialiser, because a structured binding cannot be
    // captured directly before C++20.
    dialogs.Expect(D::kTemplateId, [&, button = button](DialogDriver& d) { d.click(button); });
    EXPECT_EQ(RunModal(dialog), IDOK);
    // Comparing the whole list shows that the target was called once and that no other target was
    // called.
    EXPECT_EQ(calls, std::vector<std::string>{expected});
  }
}

TEST_F(ResultsDialogTest, ReportTableNamesFollowTheShownTableAndTheSelectorsCulvert) {
  // Without tapered inlets the tapered inlet button would be disabled and its name could not be
  // reached.
  TaperPipes();
  Show(0, 0, [&](DialogDriver& d) {
    D& results = Results(d);
    EXPECT_EQ(results.ReportTableName(), "Crossing Summary Table");
    d.click(D::kCulvertSummaryId);
    d.choose(D::kCulvertSelectorId, "West Pipe");
    // The choice in the selector leaves the current culvert at 0, yet the name below is West
    // Pipe's, so the name comes from the selector.
    EXPECT_EQ(g_currentCulvert, 0);
    EXPECT_EQ(results.ReportTableName(), "Culvert Summary Table - West Pipe");
    d.click(D::kProfilesId);
    // From here on the names carry no culvert.
    EXPECT_EQ(results.ReportTableName(), "Water Surface Profiles");
    d.click(D::kTaperedInletId);
    EXPECT_EQ(results.ReportTableName(), "Tapered Inlet Table");
    d.click(D::kCustomId);
    EXPECT_EQ(results.ReportTableName(), "Customized Table");
    d.choose(D::kReportTypeId, "MS Excel (*.xlsx)");
    // The choice in the list of report types sets the type the export works with.
    EXPECT_EQ(results.ReportType(), kReportExcel);
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialogTest, ACancelledFileChoiceWritesNothing) {
  qv7test::ScopedTempDir dir;
  // The project is placed in the temporary folder, so a report written beside it would show up in
  // the final check.
  SetProjectFileName(dir.path() + "two_crossings.qv7");
  qv7test::ScriptedFileDialogs files;
  files.ExpectCancel();
  Show(0, 0, [&](DialogDriver& d) {
    d.click(D::kExportId);
    // After a cancelled choice the writer must not have begun: no script is open and no path is
    // set.
    EXPECT_FALSE(Results(d).ReportWriter().IsScriptOpen());
    EXPECT_TRUE(Results(d).ReportWriter().GetScriptPath().empty());
    d.click(D::kCloseId);
  });
  // This is fatal because the next line reads the first call.
  ASSERT_EQ(files.calls().size(), 1u);
  EXPECT_EQ(files.calls()[0].request.title, "QV-7 Report Filename and Directory");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

#ifdef QV7_HAVE_LIBZIP
// One entry of a zip archive; empty when it is not there.
std::string ZipEntry(const std::string& archive, const char* name) {
  int error = 0;
  // The archive is opened for reading only. A missing or unreadable file gives an empty string,
  // which callers treat as a failure.
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (!z) return {};
  std::string bytes;
  zip_stat_t st;
  if (zip_stat(z, name, 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
      // The size from zip_stat is the uncompressed one, so the buffer can take the whole entry.
      bytes.resize(static_cast<size_t>(st.size));
      const zip_int64_t read = zip_fread(f, bytes.data(), st.size);
      // zip_fread returns -1 on an error, which makes the text empty; a short read cuts it to the
      // bytes received.
      bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
      zip_fclose(f);
    }
  }
  // The archive is closed whether or not the entry was found.
  zip_close(z);
  return bytes;
}

TEST_F(ResultsDialogTest, AWordExportHoldsTheCrossingHeadingAndTheShownTable) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  // The export needs the separate report program. Where that is not built the test is skipped and
  // does not fail.
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  // The program folder is global, so it is set back after the dialog has closed.
  SetProgramFolder(bin);
  qv7test::ScopedTempDir dir;
  const std::string document = dir.path() + "Mill Creek results.docx";
  qv7test::ScriptedFileDialogs files;
  files.ExpectSave(document);
  // It records the documents to be opened, so the test can check the request after the export.
  qv7test::RecordingDocumentOpener opener;
  std::string firstHeadwater;
  Show(0, 0, [&](DialogDriver& d) {
    const CSpreadSheetZOLT& grid = Table(d);
    // A failed ASSERT leaves only this lambda and not the test, so the headwater text is checked
    // again below.
    ASSERT_EQ(grid.GetText(0, 0), "Headwater Elevation\n(ft)");
    // The text is kept from the grid itself, so the document is compared with what was shown and
    // not with a fixed number.
    firstHeadwater = grid.GetText(1, 0);
    d.click(D::kExportId);
    d.click(D::kCloseId);
  });
  ResetFilesFolders();
  const std::string xml = ZipEntry(document, "word/document.xml");
  ASSERT_FALSE(xml.empty()) << document;
  EXPECT_NE(xml.find("Culvert Crossing: Mill Creek"), std::string::npos);
  EXPECT_NE(xml.find("Crossing Summary Table"), std::string::npos);
  // An empty string is found in any text, so without this check the search below would pass
  // without proving anything.
  ASSERT_FALSE(firstHeadwater.empty());
  EXPECT_NE(xml.find(firstHeadwater), std::string::npos) << firstHeadwater;
  // The finished document is passed on to be opened exactly once, under the chosen path.
  EXPECT_EQ(opener.opened(), std::vector<std::string>{document});
}
#endif

}  // namespace

}  // namespace results_dialog_test_file
