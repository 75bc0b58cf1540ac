// The grid model headless: row fit, drag-fill, fill-down, the context menu, the Tab walk,
// edits and pastes with their vetoes, and the notifications user input sends (and code never).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scripted_menus.h"
#include "ui/grid/column_types.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/spreadsheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace spreadsheet_test_file {

namespace {

// A grid with one heading row over `rows` data rows, three columns, plain editable cells.
class GridTest : public ::testing::Test {
 protected:
  // Data rows are numbered 1 to `rows`, because row 0 holds the headings "H0", "H1" and so on.
  // Data cells get no text here, so a test sees an empty string wherever it set none.
  void Build(int rows, int cols = 3) {
    grid.SetRowCount(rows + 1);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetClientSize(600, 400);
    for (int c = 0; c < cols; ++c) grid.SetText(0, c, "H" + std::to_string(c));
  }
  // Texts of rows first..last in a column.
  std::vector<std::string> Column(int col, int first, int last) const {
    // Both ends are included, so rows 1 to 5 give five texts, and a first row past the last gives
    // an empty list.
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(grid.GetText(r, col));
    return out;
  }

  // The grid must stay declared before the driver: members are built in declaration order, and the
  // driver is handed a reference to the grid.
  CSpreadSheetZOLT grid;
  SheetDriver driver{grid};
};

using Texts = std::vector<std::string>;

// The row height may shift slightly from the requested one so that whole rows fill the client
// area; what still remains is cut off the client height. With 205 and 21, height 20 leaves 5, the
// least of the five candidates, so the client shrinks to 200.
TEST(GridRowFitTest, RowHeightLeavesTheSmallestRemainder) {
  struct Case {
    int client, height, chosen, cut;
  };
  // Remainders by hand, for h, h-1, h+1, h+2, h+3 in that order.
  const Case cases[] = {
      {200, 21, 20, 0},  // 11, 0, 2, 16, 8
      {205, 21, 20, 5},  // 16, 5, 7, 21, 13
      {210, 21, 21, 0},  // 0 first: a tie keeps h
      {44, 21, 22, 0},   // 2, 4, 0, 21, 20
  };
  for (const Case& c : cases) {
    // Each case needs its own grid, since the call under test changes both the default row height
    // and the client height.
    CSpreadSheetZOLT grid;
    grid.SetClientSize(300, c.client);
    grid.SetDefaultRowHeight(c.height);
    // The client size and the wished height have to be set first, as the fit is worked out from
    // them. The return value is the number of pixels cut.
    EXPECT_EQ(grid.PreSubclassWindow(), c.cut) << c.client;
    EXPECT_EQ(grid.GetDefaultRowHeight(), c.chosen) << c.client;
    EXPECT_EQ(grid.GetClientHeight(), c.client - c.cut);
    // Rows created after the fit take the chosen height, not the requested one.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.GetRowHeight(2), c.chosen);
  }
}

TEST_F(GridTest, DragFillContinuesNumbersAndRepeatsTexts) {
  struct Case {
    Texts start;  // rows 1.. of column 1, all selected
    int target;   // row released on
    Texts after;  // rows 1..5
  };
  // One number is repeated with one decimal, two numbers continue by their difference (1, 2, then
  // 3.0, 4.0), and texts cycle. For 5 and -5 the plain difference would give -15, but the sign
  // rule gives -5.0.
  const Case cases[] = {
      {{"3"}, 4, {"3", "3.0", "3.0", "3.0", ""}},
      {{"abc"}, 4, {"abc", "abc", "abc", "abc", ""}},
      {{"1", "2"}, 4, {"1", "2", "3.0", "4.0", ""}},
      {{"5", "-5"}, 3, {"5", "-5", "-5.0", "", ""}},  // a < 0 < b gives -b
      {{"A", "B"}, 5, {"A", "B", "A", "B", "A"}},
      {{"3"}, 0, {"3", "", "", "", ""}},  // onto the headings: nothing
  };
  for (const Case& c : cases) {
    // The cases share the fixture's grid, so it is emptied and rebuilt to keep texts of one case
    // out of the next.
    grid.DeleteAllItems();
    Build(6);
    for (size_t i = 0; i < c.start.size(); ++i)
      grid.SetText(1 + static_cast<int>(i), 1, c.start[i]);
    // The start texts begin at row 1, so their count is also the row of the last one. With a
    // single text both clicks below land on the same cell.
    const int last = static_cast<int>(c.start.size());
    driver.click(1, 1);
    driver.click(last, 1, kModShift);  // the focus ends on the last selected cell
    driver.dragFill(c.target, 1);
    EXPECT_EQ(Column(1, 1, 5), c.after) << c.start.front() << " to row " << c.target;
    // A release on row 0 must leave the heading as it was.
    EXPECT_EQ(grid.GetText(0, 1), "H1");
  }
}

// The fill runs over rows 2 to 4 with one start value. Row 2 already holds the "3.0" that the fill
// writes, which shows that the notification does not depend on a changed text.
TEST_F(GridTest, DragFillSkipsReadOnlyAndDisabledCellsAndAlwaysNotifies) {
  Build(5);
  grid.SetText(1, 1, "3");
  grid.SetText(2, 1, "3.0");
  grid.SetText(3, 1, "ro");
  grid.SetReadOnly(3, 1, true);
  grid.SetText(4, 1, "dis");
  grid.EnableCell(4, 1, false);
  driver.click(1, 1);
  // The click sends notifications of its own, so they are dropped before the exact sequence is
  // compared.
  driver.clearNotifications();
  driver.dragFill(4, 1);
  EXPECT_EQ(Column(1, 1, 4), (Texts{"3", "3.0", "ro", "dis"}));
  // Only row 2 is filled, and -106 goes out though its text did not change.
  EXPECT_EQ(driver.codes(), (std::vector<int>{GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT, GVN_SELCHANGED,
                                              NM_CLICK, kGridReleaseCommand}));
  EXPECT_EQ(driver.notifications()[1].row, 2);
  // The focus follows the release point even though that cell is disabled and was not filled.
  EXPECT_EQ(grid.GetFocusCell(), (CellId{4, 1}));
}

// The series rule works along a row as it does down a column: 10 and 20 differ by 10, so 30.0 and
// 40.0 follow. The selection grows to the cell released on.
TEST_F(GridTest, DragFillAcrossFillsTheRow) {
  Build(2, 5);
  grid.SetText(1, 1, "10");
  grid.SetText(1, 2, "20");
  driver.click(1, 1);
  driver.click(1, 2, kModShift);
  driver.dragFill(1, 4);
  EXPECT_EQ(grid.GetText(1, 3), "30.0");
  EXPECT_EQ(grid.GetText(1, 4), "40.0");
  EXPECT_TRUE(grid.IsCellSelected(1, 4));
}

// The empty row 3 is passed over without ending the fill, so row 4 is still reached. The text is
// copied as it stands, "7" and not the "7.0" style that a drag would give.
TEST_F(GridTest, DoubleClickOnTheFillHandleCopiesIntoFilledCellsOnly) {
  Build(4);
  grid.SetText(1, 1, "7");
  grid.SetText(2, 1, "1");
  grid.SetText(4, 1, "2");
  driver.click(1, 1);
  driver.doubleClickFillHandle(1, 1);
  EXPECT_EQ(Column(1, 1, 4), (Texts{"7", "7", "", "7"}));
  EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridTest, ContextMenuOfAReadOnlyCellOffersOnlyCopy) {
  Build(2);
  grid.SetText(1, 1, "4.5");
  grid.SetReadOnly(1, 1, true);
  qv7test::ScriptedClipboard clipboard;
  qv7test::ScriptedMenus menus;
  // The choice is scripted before the right click, because the menu is shown and answered inside
  // that call.
  menus.Choose("Copy");
  driver.rightClick(1, 1);
  ASSERT_EQ(menus.shown().size(), 1u);
  const auto& items = menus.shown()[0];
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Cut");
  EXPECT_FALSE(items[0].enabled);
  EXPECT_EQ(items[1].text, "Copy");
  EXPECT_TRUE(items[1].enabled);
  EXPECT_EQ(items[2].text, "Paste");
  EXPECT_FALSE(items[2].enabled);
  // Even a single copied cell ends with a line break.
  EXPECT_EQ(clipboard.GetText(), "4.5\r\n");
  EXPECT_EQ(driver.codes().back(), NM_RCLICK);
}

// Going forward from (1,1), column 2 and row 2 are hidden, (3,0) is a button and (3,1) is
// read-only, so (3,0) is the one stop before the grid is left. Going back, (1,0) is read-only, so
// the walk leaves from (1,1).
TEST_F(GridTest, TabWalksEditableCellsAndButtonsThenLeavesTheGrid) {
  Build(3);
  grid.SetReadOnly(1, 0, true);
  grid.SetColumnWidth(2, 0);  // hidden column
  grid.SetRowHeight(2, 0);    // hidden row
  // The first argument is the row, and the column comes from the type object, so this makes cell
  // (3,0) a button.
  grid.ApplyColumnType(
      3, std::make_shared<ColTypeBTN>(0, kCellKindButton, "Go"));  // read-only, but a stop
  grid.SetReadOnly(3, 1, true);
  driver.click(1, 1);
  std::vector<CellId> stops;
  KeyResult result = KeyResult::kHandled;
  // The bound of five ends the loop even if Tab should keep circling inside the grid.
  for (int i = 0; i < 5 && result == KeyResult::kHandled; ++i) {
    result = driver.key(kKeyTab);
    if (result == KeyResult::kHandled) stops.push_back(grid.GetFocusCell());
  }
  EXPECT_EQ(stops, (std::vector<CellId>{CellId{3, 0}}));
  EXPECT_EQ(result, KeyResult::kFocusNext);
  EXPECT_EQ(driver.key(kKeyTab, kModShift), KeyResult::kHandled);
  EXPECT_EQ(grid.GetFocusCell(), (CellId{1, 1}));
  EXPECT_EQ(driver.key(kKeyTab, kModShift), KeyResult::kFocusPrevious);

  CSpreadSheetZOLT oneRow;
  oneRow.SetRowCount(1);
  oneRow.SetColumnCount(3);
  // With a single row there is nowhere to walk, and even Shift+Tab answers kFocusNext rather than
  // kFocusPrevious.
  EXPECT_EQ(oneRow.OnKeyDown(kKeyTab, kModShift), KeyResult::kFocusNext);
}

TEST_F(GridTest, NegativeReplyToEndOfEditRestoresTheOldText) {
  Build(2);
  grid.SetText(1, 1, "old");
  // The handler's return value is the reply to the edit: -1 refuses it, 0 lets it pass.
  grid.SetNotifyHandler([](int code, int, int) { return code == GVN_ENDLABELEDIT ? -1 : 0; });
  const SheetDriver::EditOutcome vetoed = driver.edit(1, 1, "new");
  EXPECT_EQ(vetoed.reply, -1);
  EXPECT_EQ(vetoed.text, "old");

  // The veto has to be removed here, or the last edit of this test would be refused as well.
  grid.SetNotifyHandler(nullptr);
  const SheetDriver::EditOutcome unchanged = driver.edit(1, 1, "old");
  EXPECT_FALSE(unchanged.reply.has_value());  // no -106 for an unchanged text
  EXPECT_EQ(driver.edit(1, 1, "new").text, "new");
}

TEST_F(GridTest, PasteFillsABlockFromTheFocusCellAndHonoursVetoes) {
  Build(4, 4);
  grid.SetReadOnly(2, 2, true);
  grid.SetText(2, 2, "ro");
  qv7test::ScriptedClipboard clipboard("a\tb\tc\r\nd\te\tf\r\n");
  // The veto hits the start of the edit at (1,3) alone, so "c" is lost while "f", one row below in
  // the same column, is still pasted.
  grid.SetNotifyHandler([](int code, int row, int col) {
    return code == GVN_BEGINLABELEDIT && row == 1 && col == 3 ? -1 : 0;
  });
  driver.click(1, 1);
  driver.clearNotifications();
  driver.key(kKeyV, kModCtrl);
  EXPECT_EQ(Column(1, 1, 2), (Texts{"a", "d"}));
  EXPECT_EQ(Column(2, 1, 2), (Texts{"b", "ro"}));  // read-only: skipped
  EXPECT_EQ(Column(3, 1, 2), (Texts{"", "f"}));    // vetoed: kept out of that cell only
  // The text has two lines, each closed by a line break; the last break does not carry the paste
  // into row 3.
  EXPECT_EQ(grid.GetText(3, 1), "");
  const std::vector<int> codes = driver.codes();
  EXPECT_EQ(codes.front(), GN_BEGINMULTIEDIT);
  EXPECT_EQ(codes.back(), GN_ENDMULTIEDIT);

  // This second clipboard takes over while the first still exists. The veto handler is also still
  // set, but it does not concern column 1.
  qv7test::ScriptedClipboard lf("x\ny\n");  // LF alone as well
  driver.click(3, 1);
  driver.key(kKeyV, kModCtrl);
  EXPECT_EQ(Column(1, 3, 4), (Texts{"x", "y"}));
}

TEST_F(GridTest, CopyAndCutWriteTabSeparatedRows) {
  Build(3);
  grid.SetText(1, 0, "1");
  grid.SetText(1, 1, "2");
  grid.SetText(2, 0, "3");
  grid.SetText(2, 1, "4");
  grid.SetReadOnly(2, 1, true);
  qv7test::ScriptedClipboard clipboard;
  driver.click(1, 0);
  driver.click(2, 1, kModShift);
  // The whole block goes to the clipboard, the read-only "4" included, before the writable cells
  // are cleared.
  driver.key(kKeyX, kModCtrl);
  EXPECT_EQ(clipboard.GetText(), "1\t2\r\n3\t4\r\n");
  EXPECT_EQ(grid.GetText(1, 0), "");
  EXPECT_EQ(grid.GetText(2, 1), "4");  // read-only cells are not cleared
}

// Three pixels from the left edge lies outside the button's inset and merely selects the cell; ten
// pixels lies inside it and presses the button.
TEST_F(GridTest, ButtonPressCountsOnlyInsideItsInset) {
  Build(2);
  grid.ApplyColumnType(1, std::make_shared<ColTypeBTN>(1, kCellKindButton, "Edit..."));
  GridRect rect;
  grid.GetCellRect(1, 1, rect);
  grid.OnLButtonDown(GridPoint{rect.left + 3, rect.top + 5}, 0);
  grid.OnLButtonUp(GridPoint{rect.left + 3, rect.top + 5}, 0);
  EXPECT_EQ(driver.codes(),
            (std::vector<int>{GVN_SELCHANGING, GVN_SELCHANGED, NM_CLICK, kGridReleaseCommand}));
  EXPECT_EQ(grid.GetFocusCell(), (CellId{1, 1}));

  driver.clearNotifications();
  grid.OnLButtonDown(GridPoint{rect.left + 10, rect.top + 5}, 0);
  ASSERT_TRUE(grid.GetPressedButton().has_value());
  grid.OnLButtonUp(GridPoint{rect.left + 10, rect.top + 5}, 0);
  // The cell already has the focus, so no GVN_SELCHANGING comes this time. The button click is
  // sent on release, ahead of the selection codes.
  EXPECT_EQ(driver.codes(),
            (std::vector<int>{GN_CELLBUTTONCLICK, GVN_SELCHANGED, NM_CLICK, kGridReleaseCommand}));
  EXPECT_FALSE(grid.GetPressedButton().has_value());

  // Released off the button: no click.
  driver.clearNotifications();
  grid.OnLButtonDown(GridPoint{rect.left + 10, rect.top + 5}, 0);
  grid.OnLButtonUp(GridPoint{rect.right + 30, rect.top + 5}, 0);
  EXPECT_EQ(driver.codes().front(), GVN_SELCHANGED);
}

TEST_F(GridTest, CheckBoxTogglesByMouseAndSpaceUnlessDisabled) {
  Build(3);
  grid.ApplyColumnType(1, std::make_shared<ColTypeTOG>(1, kCellKindCheckbox, 0, "Use"));
  grid.ApplyColumnType(2, std::make_shared<ColTypeTOG>(1, kCellKindCheckbox, 0, "Off"));
  grid.EnableCell(2, 1, false);
  EXPECT_TRUE(driver.clickButton(1, 1));
  EXPECT_EQ(grid.GetData(1, 1), 1.0);
  // The mouse click left the focus on this cell, so the space goes to it and turns 1.0 back to
  // 0.0.
  driver.type(" ");
  EXPECT_EQ(grid.GetData(1, 1), 0.0);

  driver.clearNotifications();
  EXPECT_FALSE(driver.clickButton(2, 1));  // only selects
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 1}));
  driver.type(" ");
  EXPECT_EQ(grid.GetData(2, 1), 0.0);
  // Neither the mouse nor the space may report a click for the disabled box.
  for (int code : driver.codes()) EXPECT_NE(code, GN_CELLBUTTONCLICK);
}

TEST_F(GridTest, DropDownOpensFromItsArrowAKeyOrADoubleClickButNotAPlainClick) {
  Build(2);
  grid.ApplyColumnType(
      1, std::make_shared<ColTypeCBX>(1, kCellKindCombo, Texts{"Alpha", "Beta"}, true, true));
  driver.click(1, 1);
  driver.click(1, 1);  // the focus cell again: still no list
  EXPECT_FALSE(grid.IsEditing());
  driver.doubleClick(1, 1);
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_EQ(grid.GetInPlaceEdit().editor, InPlaceEditor::kList);
  EXPECT_EQ(driver.key(kKeyEscape), KeyResult::kHandled);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.GetText(1, 1), "");

  const SheetDriver::EditOutcome chosen = driver.choose(1, 1, "Beta");
  EXPECT_EQ(chosen.reply, 0);
  EXPECT_EQ(chosen.text, "Beta");

  driver.type("a");  // a typed key opens the list; the key itself is not taken
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_EQ(grid.GetInPlaceEdit().selected, 1);  // the option the cell's text begins
  // The list opened on Beta, index 1, so one step up reaches Alpha, and Return commits it.
  driver.key(kKeyUp);
  driver.key(kKeyReturn);
  EXPECT_EQ(grid.GetText(1, 1), "Alpha");
}

// While a line editor is open, Tab does more than walk: it stores the text, moves the focus and
// opens an editor in the next cell, so a row can be typed without the mouse.
TEST_F(GridTest, TabAfterALineEditCommitsAndEditsTheNextCell) {
  Build(2);
  grid.ApplyColumnType(1, std::make_shared<ColTypeFLT>(1, kCellKindFloat, -1, -1, false));
  driver.click(1, 1);
  driver.type("2.5");
  EXPECT_EQ(grid.GetInPlaceEdit().text, "2.5");
  EXPECT_EQ(driver.key(kKeyTab), KeyResult::kHandled);
  EXPECT_EQ(grid.GetText(1, 1), "2.5");
  EXPECT_EQ(grid.GetFocusCell(), (CellId{1, 2}));
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_EQ(grid.GetInPlaceEdit().cell, (CellId{1, 2}));
  driver.key(kKeyEscape);
  EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridTest, ClickNotifiesInOrderAndCodeChangesNotifyNothing) {
  Build(2);
  driver.click(2, 1);
  EXPECT_EQ(driver.codes(),
            (std::vector<int>{GVN_SELCHANGING, GVN_SELCHANGED, NM_CLICK, kGridReleaseCommand}));
  EXPECT_EQ(driver.notifications()[0].row, 2);

  // The calls below change text, data, type, focus, selection and merging from code. The list must
  // be empty beforehand for the final check to mean anything.
  driver.clearNotifications();
  grid.SetText(1, 1, "x");
  grid.SetData(1, 1, 3.0);
  grid.ApplyColumnType(2, std::make_shared<ColTypeINT>(1, kCellKindInt));
  grid.SetData(2, 1, 4.0);
  grid.SetFocusCell(1, 2);
  grid.SetSelectedRange(1, 0, 2, 2);
  grid.MergeCells(1, 0, 1, 1);
  EXPECT_TRUE(driver.notifications().empty());
}

TEST_F(GridTest, MergedRangeActsAsItsFirstCell) {
  Build(2, 4);
  grid.MergeCells(1, 1, 2, 2);
  GridRect merged;
  // The merged rectangle is asked for through its last cell, yet it spans from the left of (1,1)
  // to the bottom of (2,2).
  ASSERT_TRUE(grid.GetMergedRect(2, 2, merged));
  GridRect first, last;
  grid.GetCellRect(1, 1, first);
  grid.GetCellRect(2, 2, last);
  EXPECT_EQ(merged.left, first.left);
  EXPECT_EQ(merged.bottom, last.bottom);
  // A point inside the last cell is reported as the first one, so mouse input there acts on (1,1).
  EXPECT_EQ(grid.HitTest(GridPoint{last.left + 3, last.top + 3}), (CellId{1, 1}));
  EXPECT_FALSE(grid.GetCell(2, 1)->IsShown());
}

}  // namespace

}  // namespace spreadsheet_test_file
