// Typed cells and the cell factory: what integer, number and drop-down cells make of the
// texts and values set into them, and what each column type record makes of a cell.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ui/grid/column_types.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/spreadsheet.h"

namespace grid_cells_test_file {

namespace {

TEST(GridCellsTest, IntegerCellNormalisesClampsAndKeepsUnreadableText) {
  struct Case {
    const char* set;
    const char* text;  // starting from "7"
  };
  const Case cases[] = {
      {"abc", "7"},   {"", ""},    {"   ", ""},    {"1e12", "2147483647"}, {"-1e12", "-2147483648"},
      {"12.7", "12"}, {"+5", "5"}, {"  42", "42"}, {"-3", "-3"},
  };
  for (const Case& c : cases) {
    CGridCellIntCtrl cell;
    cell.SetText("7");
    cell.SetText(c.set);
    EXPECT_EQ(cell.GetText(), c.text) << '"' << c.set << '"';
  }
  CGridCellIntCtrl cell;
  EXPECT_FALSE(cell.GetData().has_value());
  cell.SetData(-12.0);
  EXPECT_EQ(cell.GetText(), "-12");
  EXPECT_EQ(cell.GetData(), -12.0);
  cell.SetData(std::nullopt);
  EXPECT_EQ(cell.GetText(), "");
}

TEST(GridCellsTest, NumberCellShowsThroughNumberTextAndEmptiesOnUnreadableText) {
  struct Case {
    int precision;
    int maxDecimals;
    bool single;
    const char* set;
    const char* text;
  };
  const Case cases[] = {
      {-1, -1, false, "abc", ""},
      {-1, -1, false, "3", "3.0"},
      {2, -1, false, "3", "3.00"},
      {-1, 2, false, "3.14159", "3.14"},
      {-1, 2, false, "2.5", "2.5"},
      {-1, -1, false, "", ""},
      {-1, -1, true, "3.14159265", "3.141593"},
      {0, -1, false, "12.5", "12"},
  };
  for (const Case& c : cases) {
    CGridCellFltCtrl cell;
    cell.SetPrecision(c.precision);
    cell.SetMaxDecimals(c.maxDecimals);
    cell.SetSinglePrecision(c.single);
    cell.SetText("9");
    cell.SetText(c.set);
    EXPECT_EQ(cell.GetText(), c.text) << '"' << c.set << "\" precision " << c.precision;
  }
  CGridCellFltCtrl cell;
  cell.SetData(0.25);
  EXPECT_EQ(cell.GetData(), 0.25);
  cell.SetText("");
  EXPECT_FALSE(cell.GetData().has_value());
}

TEST(GridCellsTest, DropDownTakesOnlyItsOptions) {
  CGridCellCombo cell;
  cell.SetOptions({"A", "B"});
  EXPECT_EQ(cell.GetData(), -1.0);  // empty
  cell.SetText("A");
  cell.SetText("C");
  EXPECT_EQ(cell.GetText(), "A");
  cell.SetText("a");  // exact comparison
  EXPECT_EQ(cell.GetText(), "A");
  cell.SetData(1.0);
  EXPECT_EQ(cell.GetText(), "B");
  EXPECT_EQ(cell.GetData(), 1.0);
  cell.SetData(5.0);
  EXPECT_EQ(cell.GetText(), "B");
  cell.SetData(-1.0);
  EXPECT_EQ(cell.GetText(), "");
}

class ColumnTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
  }
  CSpreadSheetZOLT grid;
};

TEST_F(ColumnTypeTest, ButtonReplacesTheCellWithDefaultsAndIsReadOnly) {
  grid.SetText(1, 1, "old");
  grid.SetBackColor(1, 1, RgbColor(255, 0, 0));
  ColTypePtr button = std::make_shared<ColTypeBTN>(1, kCellKindButton, "Edit...");
  grid.ApplyColumnType(1, button);
  const CGridCellBase* cell = grid.GetCell(1, 1);
  ASSERT_NE(dynamic_cast<const CGridCellButton*>(cell), nullptr);
  EXPECT_EQ(cell->GetText(), "Edit...");
  EXPECT_EQ(cell->GetBackColor(), kColorDefault);
  EXPECT_EQ(cell->GetTextColor(), kColorDefault);
  EXPECT_TRUE(grid.IsCellReadOnly(1, 1));
  EXPECT_EQ(grid.GetCellKind(1, 1), kCellKindButton);
  EXPECT_EQ(button.use_count(), 1);  // the grid keeps no reference
}

TEST_F(ColumnTypeTest, FixedCellsAndUnknownKindsStayPlainWithTheRecordsKind) {
  struct Case {
    int row, col, kind;
  };
  const Case cases[] = {
      {0, 1, kCellKindFloat}, {1, 0, kCellKindCombo}, {2, 2, kCellKindRowName}, {2, 1, 9}};
  for (const Case& c : cases) {
    grid.ApplyColumnType(c.row, std::make_shared<ColTypeFLT>(c.col, c.kind, 2, -1, false));
    const CGridCellBase* cell = grid.GetCell(c.row, c.col);
    EXPECT_NE(dynamic_cast<const CGridCell*>(cell), nullptr) << c.row << "," << c.col;
    EXPECT_EQ(cell->GetKind(), c.kind);
  }
}

TEST_F(ColumnTypeTest, ToggleAndNumberRecordsCarryTheirOptions) {
  grid.ApplyColumnType(1, std::make_shared<ColTypeTOG>(1, kCellKindCheckbox, 1, "Use"));
  const auto* box = dynamic_cast<const CGridCellCheckbox*>(grid.GetCell(1, 1));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(grid.GetData(1, 1), 1.0);
  EXPECT_EQ(grid.GetText(1, 1), "Use");
  EXPECT_TRUE(grid.IsCellReadOnly(1, 1));

  grid.ApplyColumnType(2, std::make_shared<ColTypeFLT>(1, kCellKindFloat, 3, -1, false));
  grid.SetText(2, 1, "2");
  EXPECT_EQ(grid.GetText(2, 1), "2.000");

  grid.ApplyColumnType(2, std::make_shared<ColTypeCBX>(
                              2, kCellKindCombo, std::vector<std::string>{"X", "Y"}, true, false));
  const auto* combo = dynamic_cast<const CGridCellCombo*>(grid.GetCell(2, 2));
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->IsArrowShown());
  EXPECT_EQ(combo->GetOptions().size(), 2u);
}

}  // namespace

}  // namespace grid_cells_test_file
