// The alternatives results table on rows written here: the titles and units, the cells and
// their conversions (against hand factors), the ticks and the two action buttons, toggle-all,
// Enter, and the export read back with the project reader.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/alternatives/alternatives_results_dialog.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "support/test_support.h"
#include "trial_fixtures.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/scripted_dialogs.h"

namespace results_dialog_test_file {

namespace {

using namespace Alternatives;
using D = CDlgAlternativesResultsCalc;

// Shape and material codes count from 1 and inlet codes from 0, as the cell test shows: 2, 3, 1
// reads Box, Aluminum, Mitered. Category and size table keep their defaults, so a test that needs
// them sets them afterwards.
AlternativesResultsCalc Row(int shape, int material, int inlet, int barrels, double rise,
                            double span) {
  AlternativesResultsCalc r;
  r.m_shape = shape;
  r.m_material = material;
  r.m_inletConfig = inlet;
  r.m_numBarrels = barrels;
  r.m_rise = rise;
  r.m_span = span;
  // 35.3147 cfs is 1 cubic metre per second, so the same row reads 35.31 in US units and 1.00 in
  // SI.
  r.m_culvertFlow = 35.3147;
  r.m_roadwayFlow = 0.0;
  r.m_hwElevation = 104.5;
  r.m_inletControlDepth = 4.5;
  r.m_outletControlDepth = 3.25;
  r.m_flowType = "1-S2n";
  r.m_outletDepth = 1.5;
  r.m_outletVelocity = 10.0;
  // Deliberately unrelated to the elevation and rise above, so the expected 1.23 can only come
  // from this stored value rounded to two decimals, not from a ratio worked out by the table.
  r.m_hwOverD = 1.234;
  return r;
}

// Every test drives a real dialog over calc.m_results through Run, then checks the returned code
// and the copy left in chosen.
class ResultsDialog : public ::testing::Test {
 protected:
  ResultsDialog() : crossing(qv7test::TrialCrossing()), calc(crossing) {}
  // Tests switch the unit flag without putting it back, so the reset belongs here, where it also
  // runs after a failed ASSERT.
  ~ResultsDialog() override {
    ResetAnalysisOptions();
    ResetSheetGlobals();
  }
  // Rise and span are both 2 + i, which makes a row recognisable by its rise. Grid row 0 holds the
  // titles, so list row 1 is grid row 2 and has a rise of 3.0.
  void SetRows(int n) {
    calc.m_results.clear();
    for (int i = 0; i < n; ++i) calc.m_results.push_back(Row(1, 1, 0, 1, 2.0 + i, 2.0 + i));
  }
  // Runs the dialog with the script; answers its result.
  int Run(const std::function<void(DialogDriver&, D&)>& script) {
    // The expectation has to be in place before RunModal, which hands control to the script. The
    // reference cast throws if another dialog type turns up under this template id.
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(D::kTemplateId,
                   [&](DialogDriver& d) { script(d, dynamic_cast<D&>(d.dialog())); });
    D dialog(calc);
    const int result = RunModal(dialog);
    // Read while the dialog still exists, and whatever the result was, so each Run overwrites the
    // choice of the one before.
    chosen = dialog.GetChosenAlternative();
    return result;
  }

  // Declared first so that the shape tables are loaded before the crossing and the calculation are
  // built, and outlive both.
  qv7test::TrialShapeDatabase db;
  ECrossing crossing;
  AlternativesCalc calc;
  AlternativesResultsCalc chosen;
};

bool Enabled(D& dialog, int id) { return dialog.GetControl(id)->IsEnabled(); }

TEST_F(ResultsDialog, TitlesInEitherUnitSystem) {
  // Indexed by grid column. The two blank entries are the zero-width column 0 and the column 1
  // that holds the tick buttons.
  const std::vector<std::string> us = {"",
                                       "",
                                       "Shape",
                                       "Material",
                                       "Inlet\nConfiguration",
                                       "Group",
                                       "Subgroup",
                                       "Span\n(ft)",
                                       "D\n(ft)",
                                       "#\nBarrels",
                                       "Culvert\nFlow\n(cfs)",
                                       "Roadway\nFlow\n(cfs)",
                                       "HW\nElevation\n(ft)",
                                       "Inlet\nControl\nDepth (ft)",
                                       "Outlet\nControl\nDepth (ft)",
                                       "Flow\nType",
                                       "Outlet\nDepth\n(ft)",
                                       "Outlet\nVelocity\n(ft/s)",
                                       "HW/D"};
  // Same columns as the US list; only the bracketed units differ. Barrels, flow type and HW/D
  // carry no unit and stay the same.
  const std::vector<std::string> si = {"",
                                       "",
                                       "Shape",
                                       "Material",
                                       "Inlet\nConfiguration",
                                       "Group",
                                       "Subgroup",
                                       "Span\n(m)",
                                       "D\n(m)",
                                       "#\nBarrels",
                                       "Culvert\nFlow\n(cms)",
                                       "Roadway\nFlow\n(cms)",
                                       "HW\nElevation\n(m)",
                                       "Inlet\nControl\nDepth (m)",
                                       "Outlet\nControl\nDepth (m)",
                                       "Flow\nType",
                                       "Outlet\nDepth\n(m)",
                                       "Outlet\nVelocity\n(m/s)",
                                       "HW/D"};
  // Flag 0 selects US units and 1 selects SI. The dialog is built anew for each, after the flag is
  // set.
  for (int flag : {0, 1}) {
    SetUnitSystemFlag(static_cast<unsigned char>(flag));
    SetRows(1);
    Run([&](DialogDriver& d, D& dialog) {
      EXPECT_EQ(dialog.GetTitle(), "Alternative Designs");
      CSpreadSheetZOLT& grid = *dialog.Grid(D::kGridId);
      // An assertion rather than an expectation, because the loop below indexes title lists of
      // exactly 19 entries.
      ASSERT_EQ(grid.GetColumnCount(), 19);
      EXPECT_EQ(grid.GetFixedRowCount(), 1);
      EXPECT_EQ(grid.GetRowHeight(0), 55);
      for (int c = 0; c < 19; ++c)
        EXPECT_EQ(grid.GetText(0, c), (flag ? si : us)[static_cast<size_t>(c)]) << c;
      EXPECT_EQ(grid.GetColumnWidth(0), 0);
      EXPECT_EQ(grid.GetColumnWidth(3), 150);
      d.click(D::kCloseId);
    });
  }
}

TEST_F(ResultsDialog, CellsShowTheRowInTheDisplayUnits) {
  // Only clears the list, so the two rows pushed next become grid rows 1 and 2.
  SetRows(0);
  calc.m_results.push_back(Row(2, 3, 1, 2, 3.0, 4.0));  // box, aluminium, mitered
  calc.m_results.push_back(Row(3, 1, 0, 1, 2.0, 3.0));  // ellipse, concrete, horizontal / large
  // Category 0 and size table 1 pick Horizontal and Large from the fixture's ellipse. The cells
  // put the group names in front, giving "Orientation: Horizontal" and "Class: Large".
  calc.m_results[1].m_category = 0;
  calc.m_results[1].m_sizeTable = 1;
  calc.m_results[1].m_outletControlDepth = -0.5;
  // Exactly zero is the boundary case: it prints as a plain 0.00, while the -0.5 of the other row
  // prints as 0.0 with a star.
  calc.m_results[0].m_outletControlDepth = 0.0;
  Run([](DialogDriver& d, D& dialog) {
    CSpreadSheetZOLT& grid = *dialog.Grid(D::kGridId);
    ASSERT_EQ(grid.GetRowCount(), 3);
    // Starts at grid column 2, hence the c - 2 below. Span comes before rise here, the reverse of
    // Row's arguments, so rise 3 and span 4 read 4.00, 3.00. The box has no group names and leaves
    // both group cells blank.
    const std::vector<std::string> box = {"Box",  "Aluminum", "Mitered", "",      "",       "4.00",
                                          "3.00", "2",        "35.31",   "0.00",  "104.50", "4.50",
                                          "0.00", "1-S2n",    "1.50",    "10.00", "1.23"};
    for (int c = 2; c < 19; ++c)
      EXPECT_EQ(grid.GetText(1, c), box[static_cast<size_t>(c - 2)]) << c;
    EXPECT_EQ(grid.GetText(2, 5), "Orientation: Horizontal");
    EXPECT_EQ(grid.GetText(2, 6), "Class: Large");
    EXPECT_EQ(grid.GetText(2, 14), "0.0*");  // a negative outlet-control depth
    for (int c = 2; c < 19; ++c) EXPECT_FALSE(grid.IsCellEditable(1, c)) << c;
    EXPECT_EQ(grid.GetCellKind(1, 1), grid.GetCellKind(2, 1));
    d.click(D::kCloseId);
  });

  // The rows are left as they were, in feet and cfs; only the display changes. For example 104.5
  // ft x 0.3048 = 31.8516, shown as 31.85.
  SetUnitSystemFlag(1);
  Run([](DialogDriver& d, D& dialog) {
    CSpreadSheetZOLT& grid = *dialog.Grid(D::kGridId);
    // Hand factors: 1 ft = 0.3048 m, 1 cfs = 0.028316847 cms.
    EXPECT_EQ(grid.GetText(1, 7), "1.22");    // 4 ft
    EXPECT_EQ(grid.GetText(1, 8), "0.91");    // 3 ft
    EXPECT_EQ(grid.GetText(1, 10), "1.00");   // 35.3147 cfs
    EXPECT_EQ(grid.GetText(1, 12), "31.85");  // 104.5 ft
    EXPECT_EQ(grid.GetText(1, 13), "1.37");   // 4.5 ft
    EXPECT_EQ(grid.GetText(1, 16), "0.46");   // 1.5 ft
    EXPECT_EQ(grid.GetText(1, 17), "3.05");   // 10 ft/s
    EXPECT_EQ(grid.GetText(1, 18), "1.23");   // HW/D has no unit
    EXPECT_EQ(grid.GetText(1, 9), "2");
    EXPECT_EQ(grid.GetText(0, 10), "Culvert\nFlow\n(cms)");
    d.click(D::kCloseId);
  });
}

TEST_F(ResultsDialog, EmptyListHasTheTitleRowOnlyAndNothingToDo) {
  SetRows(0);
  const int result = Run([](DialogDriver& d, D& dialog) {
    EXPECT_EQ(dialog.Grid(D::kGridId)->GetRowCount(), 1);
    EXPECT_FALSE(Enabled(dialog, D::kExportId));
    EXPECT_FALSE(Enabled(dialog, D::kUpdateId));
    // Toggle-all on an empty list must neither add a row nor enable a button.
    d.click(D::kToggleAllId);
    EXPECT_EQ(dialog.Grid(D::kGridId)->GetRowCount(), 1);
    EXPECT_FALSE(Enabled(dialog, D::kExportId));
    d.blur();
    d.pressEnter();  // OK with nothing ticked
  });
  EXPECT_EQ(result, IDOK);
  // IDOK alone does not prove that a row was picked: with no tick the choice is a default row. Its
  // shape 0 matches no real shape, since those count from 1.
  EXPECT_EQ(chosen.m_shape, 0);
  EXPECT_EQ(chosen.m_numBarrels, 0);
  EXPECT_DOUBLE_EQ(chosen.m_rise, 0.0);
}

TEST_F(ResultsDialog, TicksEnableTheButtonsAndToggleAllTicksOnlyBelowHalf) {
  struct Case {
    int rows;
    std::vector<int> ticked;  // grid rows ticked first
    bool allAfter;            // every row ticked after toggle-all, else none
  };
  // The outcomes fit ticked < rows / 2 in whole numbers. With 3 rows the half is 1, so one tick
  // clears all and none ticks all; with 4 rows one tick is below 2 and ticks all, two ticks clear.
  // A single row has half 0, so toggle-all leaves it unticked.
  const Case cases[] = {
      {1, {}, false}, {1, {1}, false}, {3, {2}, false},
      {3, {}, true},  {4, {1}, true},  {4, {1, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.ticked.size()) + " ticked");
    SetRows(c.rows);
    Run([&](DialogDriver& d, D& dialog) {
      for (int r : c.ticked) ASSERT_TRUE(d.grid(D::kGridId).clickButton(r, 1));
      d.click(D::kToggleAllId);
      // IsRowTicked counts list rows from 0, while clickButton and the dump count grid rows, where
      // the first data row is 1.
      for (int r = 0; r < c.rows; ++r) {
        EXPECT_EQ(dialog.IsRowTicked(r), c.allAfter) << r;
        EXPECT_NE(d.grid(D::kGridId).dump().find("r" + std::to_string(r + 1) + "c1 kind="),
                  std::string::npos);
      }
      EXPECT_EQ(Enabled(dialog, D::kExportId), c.allAfter);
      // Update needs exactly one ticked row, Export at least one. The listed cases all expect
      // Update disabled; the run below covers it enabled.
      EXPECT_EQ(Enabled(dialog, D::kUpdateId), c.allAfter && c.rows == 1);
      d.click(D::kCloseId);
    });
  }

  SetRows(3);
  const int result = Run([](DialogDriver& d, D& dialog) {
    SheetDriver& grid = d.grid(D::kGridId);
    ASSERT_TRUE(grid.clickButton(3, 1));
    EXPECT_TRUE(Enabled(dialog, D::kExportId));
    EXPECT_TRUE(Enabled(dialog, D::kUpdateId));
    // Ticked after row 3 but standing before it in the list. A second tick disables Update, yet
    // Enter still ends with OK and takes row 2 (rise 3.0), not the row ticked first (rise 4.0).
    ASSERT_TRUE(grid.clickButton(2, 1));
    EXPECT_TRUE(Enabled(dialog, D::kExportId));
    EXPECT_FALSE(Enabled(dialog, D::kUpdateId));
    EXPECT_NE(grid.dump().find("r2c1 kind="), std::string::npos);
    d.pressEnter();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_DOUBLE_EQ(chosen.m_rise, 3.0);  // the first ticked in list order: row 2 of the grid
}

TEST_F(ResultsDialog, UpdateEndsWithOKAndCloseEscapeAndCloseBoxWithCancel) {
  SetRows(2);
  // The choice is checked straight after this run, because the cancelled runs that follow
  // overwrite it.
  EXPECT_EQ(Run([](DialogDriver& d, D&) {
              d.grid(D::kGridId).clickButton(2, 1);
              d.click(D::kUpdateId);
            }),
            IDOK);
  EXPECT_DOUBLE_EQ(chosen.m_rise, 3.0);
  EXPECT_EQ(Run([](DialogDriver& d, D&) { d.click(D::kCloseId); }), IDCANCEL);
  EXPECT_EQ(Run([](DialogDriver& d, D&) { d.pressEscape(); }), IDCANCEL);
  EXPECT_EQ(Run([](DialogDriver& d, D&) { d.closeBox(); }), IDCANCEL);
}

// Adds a project with a name and an identity of its own, so the tests can tell what an export
// copies from the crossing and what it must leave alone.
class ResultsExport : public ResultsDialog {
 protected:
  ResultsExport() {
    // The store is reset before the file name is set, so the name the tests later expect to
    // survive is not lost to the reset.
    ResetProjectStore();
    SetProjectFileName("/home/engineer/own.qv7");
    crossing.m_name = "Mill Creek";
    GuidValue guid;
    StringToGuid(guid, "0f1e2d3c-4b5a-4697-8877-665544332211");
    crossing.SetCrossGuid(guid);
    // Built again because the base fixture made its calculation before the crossing had this name
    // and identity.
    calc = AlternativesCalc(crossing);
    calc.m_results = {Row(1, 1, 1, 1, 2.0, 2.0), Row(2, 3, 1, 2, 3.0, 4.0),
                      Row(1, 2, 0, 3, 2.5, 2.5)};
  }
  ~ResultsExport() override { ResetProjectStore(); }
  qv7test::ScopedTempDir dir;
};

TEST_F(ResultsExport, WritesOneCrossingPerTickedRowEachWithItsOwnIdentity) {
  const std::string path = dir.path() + "alternatives.qv7";
  qv7test::ScriptedFileDialogs files;
  files.ExpectSave(path);
  Run([](DialogDriver& d, D& dialog) {
    for (int r = 1; r <= 3; ++r) d.grid(D::kGridId).clickButton(r, 1);
    d.click(D::kExportId);
    // Exporting is not a way out of the dialog; it stays open until Close.
    EXPECT_FALSE(dialog.IsEnded());
    d.click(D::kCloseId);
  });
  ASSERT_EQ(files.calls().size(), 1u);
  EXPECT_EQ(files.calls()[0].request.filter, "QV-7 Project File (*.qv7)| *.qv7||");
  EXPECT_EQ(files.calls()[0].request.defaultExtension, "qv7");
  EXPECT_TRUE(files.calls()[0].request.confirmOverwrite);
  // Checked before the read back, so that it speaks for the export alone: saving alternatives must
  // not rename the open project.
  EXPECT_EQ(GetProjectFileName(), "/home/engineer/own.qv7");

  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  ASSERT_EQ(g_crossings.size(), 3u);
  // A set drops duplicates, so a size of 3 at the end means that the three identities differ. The
  // last check adds that none of them is the source crossing's.
  std::set<std::string> guids;
  for (size_t i = 0; i < 3; ++i) {
    const ECrossing& x = g_crossings[i];
    const AlternativesResultsCalc& row = calc.m_results[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(x.m_name, "Mill Creek");
    guids.insert(GuidToString(x.GetCrossGuid()));
    ASSERT_EQ(x.m_culverts.size(), 1u);
    const EQV7CulvertCalcs& c = x.m_culverts[0];
    EXPECT_EQ(c.m_shapeCode, row.m_shape);
    EXPECT_EQ(c.m_material, row.m_material);
    EXPECT_EQ(c.m_inletConfiguration, row.m_inletConfig);
    EXPECT_EQ(c.m_siteData.m_numberOfBarrels, row.m_numBarrels);
    EXPECT_DOUBLE_EQ(c.m_rise, row.m_rise);
    EXPECT_DOUBLE_EQ(c.m_span, row.m_span);
  }
  EXPECT_EQ(guids.size(), 3u);
  EXPECT_EQ(guids.count("0f1e2d3c-4b5a-4697-8877-665544332211"), 0u);
}

TEST_F(ResultsExport, OnlyTheTickedRowsAndAFailedWriteKeepsTheDialogOpen) {
  const std::string path = dir.path() + "two.qv7";
  // The folder "missing" is not created, so opening the file for writing fails.
  const std::string bad = dir.path() + "missing/folder.qv7";
  qv7test::ScriptedFileDialogs files;
  // Answers are used up in order, one for each Export click: cancel, the unwritable path, then the
  // good one.
  files.ExpectCancel().ExpectSave(bad).ExpectSave(path);
  qv7test::ScriptedMessages messages;
  messages.Expect("Could not open the file " + bad + " for writing: No such file or directory");
  Run([](DialogDriver& d, D& dialog) {
    // Ticked in the order 3, 1, but the file follows the list: the first crossing read back has
    // row 1's inlet 1, the second row 3's three barrels.
    d.grid(D::kGridId).clickButton(3, 1);
    d.grid(D::kGridId).clickButton(1, 1);
    d.click(D::kExportId);  // cancelled: nothing
    d.click(D::kExportId);  // the writer's message
    EXPECT_FALSE(dialog.IsEnded());
    d.click(D::kExportId);
    d.click(D::kCloseId);
  });
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_EQ(GetProjectFileName(), "/home/engineer/own.qv7");
  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  ASSERT_EQ(g_crossings.size(), 2u);
  EXPECT_EQ(g_crossings[0].m_culverts.at(0).m_inletConfiguration, 1);
  EXPECT_EQ(g_crossings[1].m_culverts.at(0).m_siteData.m_numberOfBarrels, 3);
}

}  // namespace

}  // namespace results_dialog_test_file
