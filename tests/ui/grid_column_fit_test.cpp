// Column widths that follow the texts and the window, with the headless metrics: every
// character 7 px, a text's cell 3 px of margin on either side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/text_metrics.h"
#include "ui/grid/column_types.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/grid_column_fit.h"
#include "ui/grid/spreadsheet.h"

namespace grid_column_fit_test_file {

namespace {

constexpr int kChar = FixedTextMetrics::kCharacterWidth;
constexpr int kMargins = 2 * kGridCellMargin;

// Px a one-line text takes in its cell.
int CellWidth(const std::string& text) { return static_cast<int>(text.size()) * kChar + kMargins; }

// A parameter sheet: a fixed label column, the value column, a units column.
struct Sheet {
  explicit Sheet(std::vector<int> widths, int client) {
    grid.SetRowCount(3);
    grid.SetColumnCount(static_cast<int>(widths.size()));
    grid.SetFixedColumnCount(1);
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      grid.SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    grid.SetClientSize(client, 300);
  }
  std::vector<int> Widths() const {
    std::vector<int> out;
    for (int c = 0; c < grid.GetColumnCount(); ++c) out.push_back(grid.GetColumnWidth(c));
    return out;
  }
  CSpreadSheetZOLT grid;
};

TEST(GridColumnFitTest, TheValueColumnStretchesAndOtherwiseTheLastShownColumn) {
  Sheet sheet({50, 60, 70}, 180);
  EXPECT_EQ(GridStretchColumn(sheet.grid), 1);
  sheet.grid.SetColumnWidth(1, 0);  // hidden: the next one
  EXPECT_EQ(GridStretchColumn(sheet.grid), 2);
  sheet.grid.SetFixedColumnCount(0);
  sheet.grid.SetColumnWidth(2, 0);
  EXPECT_EQ(GridStretchColumn(sheet.grid), 0);
  sheet.grid.SetColumnWidth(0, 0);
  EXPECT_EQ(GridStretchColumn(sheet.grid), -1);
}

TEST(GridColumnFitTest, ACutLabelTakesTheRoomTheValueColumnHasBeyondItsText) {
  struct Case {
    std::string label, value;
    std::vector<int> widths;
    int client;
    std::vector<int> expected;
  };
  const std::string label = "Culvert Invert Elevation";  // 24 characters: 174 px
  const Case cases[] = {
      // The value needs 4 * 7 + 6 = 34 px of its 200: the label's 174 - 100 = 74 px come from it.
      {label, "12.5", {100, 200, 40}, 340, {174, 126, 40}},
      // Only 60 - 34 = 26 px to spare: the label widens by that and shows its tip for the rest.
      {label, "12.5", {100, 60, 40}, 200, {126, 34, 40}},
      // Room right of the columns comes first, then the value column's.
      {label, "12.5", {100, 100, 40}, 280, {174, 66, 40}},
      // Nothing cut: nothing moves.
      {"Span", "12.5", {100, 100, 40}, 240, {100, 100, 40}},
  };
  ASSERT_EQ(CellWidth(label), 174);
  ASSERT_EQ(CellWidth("12.5"), 34);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    Sheet sheet(c.widths, c.client);
    sheet.grid.SetText(1, 0, c.label);
    sheet.grid.SetText(1, 1, c.value);
    GridFitColumnsToText(sheet.grid);
    EXPECT_EQ(sheet.Widths(), c.expected);
  }
}

TEST(GridColumnFitTest, AWrappedTextAsksForItsWidestWordAndAMergedRangeForNothing) {
  Sheet sheet({60, 100, 40}, 200);
  sheet.grid.SetText(1, 0, "A long note that wraps inside its column");  // "column": 42 + 6 px
  sheet.grid.SetFormat(1, 0, kTextWordBreak);
  sheet.grid.SetText(1, 2, "Velocity (ft/s)");  // "Velocity": 56 + 6 = 62 px, not 40
  sheet.grid.SetFormat(1, 2, kTextWordBreak);
  sheet.grid.SetText(2, 0, "A heading across all three columns");
  sheet.grid.MergeCells(2, 0, 2, 2);
  EXPECT_TRUE(GridFitColumnsToText(sheet.grid));
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 78, 62}));
}

TEST(GridColumnFitTest, TheValueColumnTakesWhatTheWindowGainsOrLoses) {
  struct Case {
    int client;
    std::vector<int> widths;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {300, {60, 100, 40}, {60, 200, 40}},  // 100 px more
      {250, {60, 200, 40}, {60, 150, 40}},  // 50 px less
      {100, {60, 100, 40}, {60, 34, 40}},   // not below its text ("12.5": 34 px): the grid scrolls
      {200, {60, 100, 40}, {60, 100, 40}},  // filled already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    Sheet sheet(c.widths, c.client);
    sheet.grid.SetText(1, 1, "12.5");
    GridFillClientWidth(sheet.grid);
    EXPECT_EQ(sheet.Widths(), c.expected);
  }
  // Narrowed to its text and widened again: it fills once more.
  Sheet sheet({60, 100, 40}, 100);
  sheet.grid.SetText(1, 1, "12.5");
  GridFillClientWidth(sheet.grid);
  sheet.grid.SetClientSize(260, 300);
  GridFillClientWidth(sheet.grid);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 160, 40}));
}

TEST(GridColumnFitTest, ACutNoteWrapsAtItsBlanksAndItsRowFollowsTheColumnsWidth) {
  // 49 characters, 343 px on one line; in 94 px of room (13 characters) it breaks after
  // "Culvert must", "be either a", "Concrete Box": four lines of 15 px and the margins.
  const std::string note = "Culvert must be either a Concrete Box or Circular";
  const int oneLine = 15 + kMargins;
  Sheet sheet({60, 100, 40}, 200);
  ASSERT_EQ(sheet.grid.GetDefaultRowHeight(), oneLine);
  sheet.grid.SetText(1, 1, note);
  sheet.grid.SetReadOnly(1, 1, true);
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 100, 40}));
  EXPECT_NE(sheet.grid.GetCell(1, 1)->GetFormat() & kTextWordBreak, 0u);
  EXPECT_EQ(sheet.grid.GetRowHeight(1), 4 * 15 + kMargins);
  EXPECT_FALSE(sheet.grid.IsTextClipped(1, 1));

  // A wider window: the value column takes 300 px more and the note one line again.
  sheet.grid.SetClientSize(500, 300);
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 400, 40}));
  EXPECT_EQ(sheet.grid.GetRowHeight(1), oneLine);
  // Narrowed again: the lines come back.
  sheet.grid.SetClientSize(200, 300);
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.grid.GetRowHeight(1), 4 * 15 + kMargins);

  // The same text in a cell one types into keeps its line.
  Sheet editable({60, 100, 40}, 200);
  editable.grid.SetText(1, 1, note);
  GridFitToClient(editable.grid, true);
  EXPECT_EQ(editable.grid.GetCell(1, 1)->GetFormat() & kTextWordBreak, 0u);
  EXPECT_EQ(editable.grid.GetRowHeight(1), oneLine);
}

TEST(GridColumnFitTest, AValueColumnHeldWiderThanTheClientByANoteNarrowsOnceTheNoteWraps) {
  // The note's 349 px hold the value column at 349 of the 200 the client leaves it; wrapped, the
  // column asks only for its widest word and fills the client: 194 px of room, two lines.
  const std::string note = "Culvert must be either a Concrete Box or Circular";
  Sheet sheet({60, 400, 40}, 300);
  sheet.grid.SetText(1, 1, note);
  sheet.grid.SetReadOnly(1, 1, true);
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 200, 40}));
  EXPECT_EQ(sheet.grid.GetRowHeight(1), 2 * 15 + kMargins);
  // A label of one word has nowhere to break: it stays on its line and shows its tip.
  Sheet label({60, 100, 40}, 200);
  label.grid.SetText(1, 0, "Supercalifragilistic");
  label.grid.SetText(1, 1, "Supercalifragilistic and more");
  label.grid.SetReadOnly(1, 1, true);
  label.grid.SetText(1, 2, "Supercalifragilistic");
  label.grid.SetReadOnly(1, 2, true);
  GridFitToClient(label.grid, true);
  EXPECT_EQ(label.grid.GetCell(1, 2)->GetFormat() & kTextWordBreak, 0u);
  EXPECT_TRUE(label.grid.IsTextClipped(1, 2));
}

TEST(GridColumnFitTest,
     ALabelColumnGivesWhatTheOthersLackWhenWrappingItsLabelsMakesEveryColumnWhole) {
  const std::string label = "Culvert Invert Elevation";  // 174 px; its widest word 69
  const std::string choice = "Groove End Projecting";    // 153 px in the value column
  // 350 px in 300: 50 too wide, the value lacks 93 and "ft/ft" 1, so the labels give 144 of
  // their 250 - 69 and wrap in the 106 - 6 px left ("Culvert Invert" is 98), two lines; the room
  // they free goes to the others.
  Sheet sheet({250, 60, 40}, 300);
  sheet.grid.SetText(1, 0, label);
  sheet.grid.SetText(1, 1, choice);
  sheet.grid.SetText(2, 2, "ft/ft");
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{106, 153, 41}));
  EXPECT_EQ(sheet.grid.GetRowHeight(1), 2 * 15 + kMargins);
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(sheet.grid.IsTextClipped(1, c)) << c;
  EXPECT_FALSE(sheet.grid.IsTextClipped(2, 2));

  // 250 px: 50 + 93 + 1 lacking, 131 to give; the grid scrolls sideways as it did, labels whole.
  Sheet wide({200, 60, 40}, 250);
  wide.grid.SetText(1, 0, label);
  wide.grid.SetText(1, 1, choice);
  wide.grid.SetText(2, 2, "ft/ft");
  GridFitToClient(wide.grid, true);
  EXPECT_EQ(wide.Widths(), (std::vector<int>{200, 60, 40}));
  EXPECT_EQ(wide.grid.GetCell(1, 0)->GetFormat() & kTextWordBreak, 0u);
}

TEST(GridColumnFitTest, ACheckBoxCaptionWrapsRightOfItsSquare) {
  // "Specify the value", 119 px, in 100 - (1 + 14 + 4) - 3 = 78 px right of the square: "Specify
  // the" (77) and "value", two lines; one line in a cell of 141 px.
  Sheet sheet({60, 100, 40}, 200);
  sheet.grid.ApplyColumnType(
      1, std::make_shared<ColTypeTOG>(1, kCellKindCheckbox, 0, "Specify the value"));
  ASSERT_EQ(sheet.grid.GetCell(1, 1)->GetLook(), CellLook::kCheckBox);
  EXPECT_EQ(GridColumnTextWidth(sheet.grid, 1), 141);
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 100, 40}));
  EXPECT_NE(sheet.grid.GetCell(1, 1)->GetFormat() & kTextWordBreak, 0u);
  EXPECT_EQ(sheet.grid.GetRowHeight(1), 2 * 15 + kMargins);
  EXPECT_FALSE(sheet.grid.IsTextClipped(1, 1));
  sheet.grid.SetClientSize(241, 300);
  GridFitToClient(sheet.grid, true);
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 141, 40}));
  EXPECT_EQ(sheet.grid.GetRowHeight(1), 15 + kMargins);
}

// A culvert's inlet choice longer than the window: the refill sized the value column to it.
TEST(GridColumnFitTest, ALongChoiceShortensInItsCellAndKeepsTheUnitsInTheWindow) {
  const std::string inlet = "Square Edge; 90 Degree Headwall or 90 and 15 Degree Wingwalls";
  for (const bool choice : {true, false}) {
    SCOPED_TRACE(choice ? "choice" : "plain text");
    Sheet sheet({60, 100, 40}, 200);
    if (choice) {
      sheet.grid.ApplyColumnType(
          1, std::make_shared<ColTypeCBX>(1, kCellKindCombo, std::vector<std::string>{inlet}, true,
                                          true));
      ASSERT_EQ(sheet.grid.GetCell(1, 1)->GetLook(), CellLook::kCombo);
    }
    sheet.grid.SetText(1, 1, inlet);
    sheet.grid.SetColumnWidth(1, GridColumnTextWidth(sheet.grid, 1));
    GridFitToClient(sheet.grid, true);
    if (choice) {
      EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 100, 40}));
      EXPECT_EQ(sheet.grid.GetTitleTip(GridPoint{60 + 10, sheet.grid.GetRowHeight(0) + 2}), inlet);
    } else {
      EXPECT_GT(sheet.grid.GetTotalWidth(), 200) << "a value the user typed is shown whole";
    }
  }
}

TEST(GridColumnFitTest, ARefillAtTheSameSizeTakesBackTheLastFit) {
  Sheet sheet({60, 100, 40}, 200);
  const GridColumnFit fit = GridFitOf(sheet.grid);
  // A committed edit refills the grid, which sizes its columns to the new texts.
  sheet.grid.SetColumnWidth(0, 90);
  sheet.grid.SetColumnWidth(1, 70);
  EXPECT_TRUE(GridKeepFit(sheet.grid, fit));
  EXPECT_EQ(sheet.Widths(), (std::vector<int>{60, 100, 40}));
  // Another size, or another set of shown columns, is fitted afresh.
  sheet.grid.SetClientSize(260, 300);
  sheet.grid.SetColumnWidth(0, 90);
  EXPECT_FALSE(GridKeepFit(sheet.grid, fit));
  EXPECT_EQ(sheet.grid.GetColumnWidth(0), 90);
  sheet.grid.SetClientSize(200, 300);
  sheet.grid.SetColumnWidth(2, 0);
  EXPECT_FALSE(GridKeepFit(sheet.grid, fit));
  EXPECT_FALSE(GridKeepFit(sheet.grid, GridColumnFit{}));
}

}  // namespace

}  // namespace grid_column_fit_test_file
