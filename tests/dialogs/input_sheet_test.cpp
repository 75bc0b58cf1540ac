// The parameter sheet's grid preparation, help marks and row help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/profile_database.h"
#include "reports/input_sheets/crossing_sections.h"
#include "reports/input_sheets/input_sheet.h"
#include "support/crossing_sheet.h"
#include "support/ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet_driver.h"

namespace input_sheet_test_file {

namespace {

class InputSheetTest : public qv7test::SheetSettingsTest {};

TEST_F(InputSheetTest, PreparedGridWalksByTabSelectsNoColumnAndKeepsItsRows) {
  CSpreadSheetZOLT grid;
  grid.SetRowCount(3);
  g_sheetColumnCount = 4;
  InitInputGrid(grid);
  EXPECT_EQ(g_sheetColumnCount, 3);
  EXPECT_EQ(grid.GetColumnCount(), 3);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);
  EXPECT_FALSE(grid.GetTrackFocusCell());
  EXPECT_EQ(grid.GetText(0, 2), "Units");
  for (int r = 1; r < 3; ++r) {
    grid.SetText(r, 1, "v");
    grid.SetText(r, 2, "u");
  }
  grid.SetClientSize(300, 200);
  FinishInputGrid(grid);
  int total = 0;
  for (int c = 0; c < 3; ++c) total += grid.GetColumnWidth(c);
  EXPECT_EQ(total, 300);  // the columns fill the width, the fixed one included

  SheetDriver driver(grid);
  // A click on the fixed header row selects no column.
  driver.click(0, 1);
  EXPECT_FALSE(grid.IsCellSelected(1, 1));
  EXPECT_FALSE(grid.IsCellSelected(2, 1));
  // Tab from cell to cell, and out of the grid after the last.
  grid.SetFocusCell(2, 1);
  EXPECT_EQ(driver.key(kKeyTab), KeyResult::kHandled);
  EXPECT_EQ(grid.GetFocusCell().row, 2);
  EXPECT_EQ(grid.GetFocusCell().col, 2);
  EXPECT_EQ(driver.key(kKeyTab), KeyResult::kFocusNext);
  // Rows keep their height: the divider does not size them.
  const int height = grid.GetRowHeight(1);
  GridRect cell;
  grid.GetCellRect(1, 1, cell);
  grid.OnLButtonDown(GridPoint{cell.left + 5, cell.bottom - 1}, 0);
  grid.OnMouseMove(GridPoint{cell.left + 5, cell.bottom + 20}, 0);
  grid.OnLButtonUp(GridPoint{cell.left + 5, cell.bottom + 20}, 0);
  EXPECT_EQ(grid.GetRowHeight(1), height);
}

TEST_F(InputSheetTest, HelpMarksAreSixteenPixelsUpToIconSizeSixteenElseThirtyTwo) {
  EProfileDatabase settings;
  const int before = settings.GetIconSizePreference();
  struct Case {
    int preference;  // 1 small (16 px), 2 large (32 px)
    int mark;
  };
  for (const Case c : {Case{1, 16}, Case{2, 32}}) {
    settings.SetIconSizePreference(c.preference);
    CSpreadSheetZOLT grid;
    grid.SetRowCount(1);
    InitInputGrid(grid);
    EXPECT_EQ(grid.GetImageWidth(), c.mark);
    EXPECT_EQ(grid.GetImageHeight(), c.mark);
  }
  settings.SetIconSizePreference(before);
}

TEST_F(InputSheetTest, RowHelpOpensTheTopicOfEveryLabelInTheTable) {
  struct Row {
    const char* label;
    int helpId;
  };
  // Typed from the manual's table, independently of the code's.
  const Row rows[] = {
      {"CULVERT DATA", 16},
      {"SITE DATA", 17},
      {"DISCHARGE DATA", 35},
      {"TAILWATER DATA", 13},
      {"ROADWAY DATA", 12},
      {"Inlet Type", 135},  // beyond the topic table: the id is passed as it is
      {"Inlet Configuration", 38},
      {"Tapered Inlet Edge", 38},
      {"Inlet Depression?", 39},
      {"Embedment Depth", 37},
      {"Material", 40},
      {"Upper Section Material", 40},
      {"Upper & Middle Section Material", 40},
      {"Lower Section Material", 40},
      {"Culvert Type", 41},
      {"Reach Data", 44},
      {"Gradation", 45},
      {"Manning's n Method for Reach Cross-Section", 49},
      {"  Culvert Bed Manning's n Method", 49},
      {"Align & Size", 46},
      {"Results", 47},
      {"Reach Stability (Steps 3 & 4)", 48},
      {"  Optimize Culvert Barrel Size for Velocity", 50},
      {"Culvert Depths (Step 11)", 51},
      {"Culvert Depths", 51},
      {"Low Flow Data", 53},
      {"Low Flow Gradation", 54},
      {"Low Flow Align & Size", 55},
      {"Low Flow Results", 56},
  };
  for (const Row& r : rows) {
    qv7test::RecordingHelp help;
    ShowInputRowHelp(r.label);
    EXPECT_EQ(help.topics(), std::vector<int>{r.helpId}) << r.label;
  }
  // Labels outside the table, the same texts without their blanks or in another case among them.
  for (const char* label :
       {"Culvert Bed Manning's n Method", "Optimize Culvert Barrel Size for Velocity",
        "discharge data", "Design Flow", ""}) {
    qv7test::RecordingHelp help;
    EXPECT_FALSE(ShowInputRowHelp(label)) << label;
    EXPECT_TRUE(help.topics().empty()) << label;
  }
}

// The owner's selection-changing handler asks for help on column 0 only.
TEST_F(InputSheetTest, ClickingAHeadingsLabelOpensItsTopicAndItsValueCellNothing) {
  ECrossing x(false);
  CSpreadSheetZOLT grid;
  FillCrossingInputGrid(x, grid, false, false, false, true);
  grid.SetNotifyHandler([&grid](int code, int row, int col) {
    if (code == GVN_SELCHANGING && col == kLabelColumn) ShowInputRowHelp(SheetRowLabel(grid, row));
    return 0;
  });
  SheetDriver driver(grid);
  qv7test::RecordingHelp help;
  driver.click(driver.findRow(kDischargeDataHeading), 0);
  EXPECT_EQ(help.topics(), std::vector<int>{35});
  driver.click(driver.findRow(kTailwaterDataHeading), 1);
  EXPECT_EQ(help.topics(), std::vector<int>{35});
  driver.click(driver.findRow(kDesignFlowLabel), 0);  // a label without help
  EXPECT_EQ(help.topics(), std::vector<int>{35});
  driver.click(driver.findRow(kRoadwayDataHeading), 0);
  EXPECT_EQ(help.topics(), (std::vector<int>{35, 12}));
}

}  // namespace

}  // namespace input_sheet_test_file
