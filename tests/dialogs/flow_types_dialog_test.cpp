// The flow-type reference window: its fixed table, read-only, and the one-window rule (Close
// destroys it, Esc only hides it), reached through the results dialog's "Flow Types..." button.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/results/flow_types_dialog.h"
#include "dialogs/results/results_dialog.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "support/crossing_sheet.h"
#include "test_support.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/modeless_dialogs.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/sheet_rows.h"
#include "ui/window_registry.h"
#include "crossing_fixtures.h"

namespace flow_types_dialog_test_file {

namespace {

using D = CDlgQV7AnalysisResults;
using F = CDlgFlowTypes;

// Counts through the registry, independently of g_flowTypesDlg, so a second window that the
// pointer does not show would be noticed.
size_t OpenWindows() { return GetWindowRegistry().FindAll(kWindowKindFlowTypes).size(); }

class FlowTypesDialogTest : public qv7test::SheetSettingsTest {
 protected:
  // The window belongs to no other dialog and would stay open into the next test, so it is closed
  // here before the project store and the base fixture go.
  void TearDown() override {
    CloseFlowTypesDialog();
    ResetProjectStore();
    SheetSettingsTest::TearDown();
  }
};

TEST_F(FlowTypesDialogTest, TheTableListsTwentyRowsReadOnlyAroundTheSeparator) {
  ShowFlowTypesDialog();
  ASSERT_NE(g_flowTypesDlg, nullptr);
  EXPECT_EQ(g_flowTypesDlg->GetTitle(), "USGS Flow Types");
  CSpreadSheetZOLT& grid = g_flowTypesDlg->Table();
  // 2 header rows, 20 numbered rows and 1 separator make 23.
  ASSERT_EQ(grid.GetRowCount(), 23);
  ASSERT_EQ(grid.GetColumnCount(), 9);
  EXPECT_EQ(grid.GetFixedRowCount(), 2);
  // The number printed in column 0 is tracked apart from r, because the separator shifts it: grid
  // row 6 holds number 5, but grid row 17 holds number 15.
  int expected = 1;
  for (int r = 2; r < 23; ++r) {
    if (r == F::kSeparatorRow) {
      for (int c = 0; c < 9; ++c) EXPECT_EQ(grid.GetText(r, c), "") << c;
      EXPECT_EQ(grid.GetRowHeight(r), grid.GetDefaultRowHeight() / 2);
      continue;
    }
    EXPECT_EQ(grid.GetText(r, 0), std::to_string(expected)) << r;
    // The stripe follows the grid row and not the printed number: number 5 in row 6 is white,
    // number 15 in row 17 has the stripe colour.
    EXPECT_EQ(grid.GetCell(r, 0)->GetBackColor(), r % 2 == 0 ? g_colorWhite : g_colorStripeEven)
        << r;
    ++expected;
  }
  // 21 means that exactly 20 rows were numbered, so the separator was met once in the loop.
  EXPECT_EQ(expected, 21);
  for (int r = 0; r < 23; ++r)
    for (int c = 0; c < 9; ++c) {
      EXPECT_TRUE(grid.IsCellReadOnly(r, c)) << r << "," << c;
      EXPECT_NE(grid.GetCell(r, c)->GetFormat() & kTextCenter, 0u);
      EXPECT_NE(grid.GetCell(r, c)->GetFormat() & kTextWordBreak, 0u);
    }
  // Spot checks of the reference: row 5's profiles, row 15 (full flow), row 20 (critical outlet).
  EXPECT_EQ(grid.GetText(6, 5), "M3, S3, H3, A3");
  EXPECT_EQ(grid.GetText(17, 4), "4");
  EXPECT_EQ(grid.GetText(17, 5), "FF");
  EXPECT_EQ(grid.GetText(22, 6), "c");
  EXPECT_EQ(grid.GetText(22, 8), "Critical");
  // The header: merged titles over two rows, and the two paired headings.
  EXPECT_EQ(grid.GetText(0, 1), "Flow\nControl");
  // Asked from the lower cell, the range starts at row 0, so the title spans down from above. The
  // next check does the same sideways: column 4 belongs to a heading that starts at column 3.
  EXPECT_EQ(grid.GetMergedRange(1, 1).minRow, 0);
  EXPECT_EQ(grid.GetMergedRange(0, 4).minCol, 3);
  EXPECT_EQ(grid.GetText(1, 3), "HW<D");
  EXPECT_EQ(grid.GetText(1, 7), "TW>D");
  EXPECT_EQ(grid.GetCell(0, 0)->GetBackColor(), g_colorHeader);
  const int widths[] = {35, 55, 50, 50, 45, 95, 45, 45, 95};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(grid.GetColumnWidth(c), widths[c]);
  // Typing into the table changes nothing.
  DialogDriver d(*g_flowTypesDlg);
  d.grid(F::kGridId).click(5, 5);
  d.grid(F::kGridId).type("x");
  // The text is read only after the typing, so it must still be the table's own entry.
  EXPECT_EQ(grid.GetText(5, 5), "JS1");
}

TEST_F(FlowTypesDialogTest, OneWindowThatEscHidesAndCloseDestroys) {
  ResetProjectStore();
  g_crossings.push_back(qv7test::StandardPlotCrossing());
  g_currentCrossing = 0;
  qv7test::EnsureShapeDatabase();
  qv7test::ScriptedDialogs dialogs;
  // The script is queued first and runs while ShowCrossingOutput below has the results dialog
  // open.
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    d.click(D::kFlowTypesId);
    // The second click must find the open window and not create another.
    d.click(D::kFlowTypesId);
    ASSERT_NE(g_flowTypesDlg, nullptr);
    EXPECT_EQ(OpenWindows(), 1u);
    F* first = g_flowTypesDlg;
    EXPECT_TRUE(first->IsWindowVisible());
    // Esc only hides, so the pointer in first stays good for the checks up to the click on Close.
    first->PressEscape();
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_EQ(g_flowTypesDlg, first);
    d.click(D::kFlowTypesId);
    EXPECT_EQ(g_flowTypesDlg, first);
    EXPECT_TRUE(first->IsWindowVisible());
    first->UserClick(F::kCloseId);
    // first is dangling now. The window opened next is therefore not compared with it, as a new
    // object may get the same address.
    EXPECT_EQ(g_flowTypesDlg, nullptr);
    EXPECT_EQ(OpenWindows(), 0u);
    d.click(D::kFlowTypesId);
    ASSERT_NE(g_flowTypesDlg, nullptr);
    EXPECT_EQ(OpenWindows(), 1u);
    // Closes the results dialog while the reference window is open, which sets up the checks after
    // ShowCrossingOutput returns.
    d.click(D::kCloseId);
  });
  ShowCrossingOutput(2);
  // The reference is not the results dialog's: it stays after that dialog closed.
  ASSERT_NE(g_flowTypesDlg, nullptr);
  EXPECT_EQ(g_flowTypesDlg->GetParent(), nullptr);
  EXPECT_TRUE(g_flowTypesDlg->IsWindowVisible());
}

}  // namespace

}  // namespace flow_types_dialog_test_file
