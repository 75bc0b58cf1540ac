// The sheet row builders, read back from the grid: unit conversion of number rows, the cells
// and colours of each row kind, and that building sends no notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/channel_test_support.h"
#include "channel/profile_database.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace sheet_rows_test_file {

namespace {

// Builds rows in a grid of 12 by 10 cells and reads back their texts, kinds, colours and flags.
// The row builders take the row index by reference and move it on before they write, so starting
// from 0 the first row lands in row 1, below the header in row 0. Units, column count and the
// culvert flag are globals read while a row is built, so a test has to set them before the call.
// The fixture resets them on both sides of each test so that no setting leaks into the next.
class SheetRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSheetGlobals();
    grid.SetRowCount(12);
    grid.SetColumnCount(10);
  }
  void TearDown() override { ResetSheetGlobals(); }
  ColorRef Back(int r, int c) const { return grid.GetCell(r, c)->GetBackColor(); }
  ColorRef Fore(int r, int c) const { return grid.GetCell(r, c)->GetTextColor(); }
  int Weight(int r, int c) const { return grid.GetCell(r, c)->GetFontWeight(); }

  CSpreadSheetZOLT grid;
};

TEST_F(SheetRowsTest, FloatRowsShowTheValueInTheDisplayUnits) {
  struct Case {
    double value;
    const char* us;
    const char* si;
    bool siShown;
    int precision;
    const char* text;
    const char* units;
    double shown;
  };
  // 1 ft = 0.3048 m and 1 in = 25.4 mm by definition.
  const Case cases[] = {
      {10.0, "ft", "m", false, -1, "10.0", "ft", 10.0},
      {10.0, "ft", "m", true, 3, "3.048", "m", 3.048},
      {2.0, "in/hr", "mm/hr", true, -1, "50.8", "mm/hr", 50.8},
      {2.0, "ft/s", "m/s", true, 2, "0.61", "m/s", 0.6096},
      {3.0, "englishWeir", "metricWeir", false, 2, "3.00", "", 3.0},
  };
  for (const Case& c : cases) {
    // Decides between the two unit names of the case, so it must be set before the row is built.
    g_sheetUnitsSI = c.siShown;
    int row = 0;
    // A copy, because AddFloatRow converts the variable it is given: 10.0 ft comes back as 3.048.
    double value = c.value;
    AddFloatRow(grid, row, "Length", value, c.us, c.si, "note", false, c.precision);
    EXPECT_EQ(row, 1);
    // Precision -1 leaves the decimals to the builder, as in "10.0" and "50.8".
    EXPECT_EQ(grid.GetText(1, 1), c.text) << c.us;
    // The weir names choose a conversion but are not shown, so that units cell is empty.
    EXPECT_EQ(grid.GetText(1, 2), c.units) << c.us;
    // Only the text is rounded: 2 ft/s shows as "0.61" while the variable holds 0.6096.
    EXPECT_NEAR(value, c.shown, 1e-12) << c.us;
    EXPECT_EQ(grid.GetCellKind(1, 1), kCellKindFloat);
    EXPECT_TRUE(grid.IsCellEditable(1, 1));
  }
  // Counting on from 2 puts this row at 3. The true argument makes it read-only, which takes away
  // editing and changes the colour.
  int row = 2;
  double v = 1.0;
  AddFloatRow(grid, row, "Slope", v, "ft/ft", "m/m", "", true, 4);
  EXPECT_FALSE(grid.IsCellEditable(3, 1));
  EXPECT_EQ(Back(3, 1), g_colorReadOnlyCell);
}

TEST_F(SheetRowsTest, ParameterRowsFillLabelUnitsNoteAndFillers) {
  // Five columns: label, value, units, note and one filler in column 4.
  g_sheetColumnCount = 5;
  int row = 0;
  AddIntRow(grid, row, "Barrels", 2, "per culvert", false, "ea");
  // Column 1 is left out because it holds the value.
  for (int c : {0, 2, 3, 4}) {
    EXPECT_TRUE(grid.IsCellReadOnly(1, c)) << c;
    EXPECT_EQ(Back(1, c), g_colorLabelCell) << c;
  }
  EXPECT_EQ(grid.GetText(1, 0), "Barrels");
  EXPECT_EQ(grid.GetText(1, 1), "2");
  EXPECT_EQ(grid.GetText(1, 2), "ea");
  EXPECT_EQ(grid.GetText(1, 3), "per culvert");
  EXPECT_EQ(grid.GetCellKind(1, 5), kCellKindPlain);
  EXPECT_FALSE(grid.IsCellReadOnly(1, 5));  // beyond the column count: untouched
  EXPECT_EQ(grid.GetDefaultTextColor(), g_colorBlack);

  // row stands at 1 here, so the button goes to row 2; with the toggle and the text row it ends at
  // 4.
  AddButtonRow(grid, row, "Shape", "Edit...", "", true);
  EXPECT_EQ(grid.GetCellKind(2, 1), kCellKindButton);
  EXPECT_TRUE(grid.IsCellDisabled(2, 1));
  EXPECT_EQ(Back(2, 1), g_colorBlack);
  EXPECT_EQ(Fore(2, 1), g_colorButtonText);
  EXPECT_EQ(Weight(2, 1), 700);

  AddToggleRow(grid, row, "Depressed", true, "");
  // The state of a toggle is kept as the cell's number, 1.0 for on.
  EXPECT_EQ(grid.GetData(3, 1), 1.0);
  AddTextRow(grid, row, "Name", "Culvert 1", "", true);
  EXPECT_EQ(grid.GetText(4, 1), "Culvert 1");
  EXPECT_FALSE(grid.IsCellEditable(4, 1));
  EXPECT_EQ(row, 4);
}

TEST_F(SheetRowsTest, ComboCellSelectsNothingPastItsLastOption) {
  const std::vector<std::string> options{"Concrete", "Steel", "Plastic"};
  // Index 3 is one past the last of three options, so the text stays empty and the data is -1;
  // index 2 below is the last valid one.
  SetComboCell(grid, 1, 1, options, 3);
  EXPECT_EQ(grid.GetText(1, 1), "");
  EXPECT_EQ(grid.GetData(1, 1), -1.0);
  SetComboCell(grid, 2, 1, options, 2);
  EXPECT_EQ(grid.GetText(2, 1), "Plastic");
  int row = 2;
  AddComboRow(grid, row, "Material", options, 1, "");
  EXPECT_EQ(grid.GetText(3, 1), "Steel");
  EXPECT_EQ(grid.GetText(3, 2), "");
}

TEST_F(SheetRowsTest, FullWidthRowsColourAtLeastTheirMinimumColumns) {
  struct Case {
    int columnCount;
    // The builders share this signature, so a function pointer lets one loop run them all.
    void (*add)(CSpreadSheetZOLT&, int&, const std::string&);
    // The larger of the sheet's column count and the row kind's minimum: a subheading colours 3
    // cells with a count of 2, a heading all 9 with a count of 9.
    int cellsColoured;
    ColorRef back;
    ColorRef fore;
    int weight;
  };
  const Case cases[] = {
      {9, AddHeadingRow, 9, g_colorHeading, g_colorBlack, 700},
      {2, AddSubHeadingRow, 3, g_colorSubHeading, g_colorBlack, 700},
      {1, AddAcceptableRow, 2, g_colorAcceptable, kColorDefault, 400},
      {4, AddNotAcceptableRow, 4, g_colorNotAcceptable, g_colorWhite, 700},
      {1, AddNoticeRow, 2, g_colorNotice, kColorDefault, 400},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so colours from the one before cannot be mistaken for new ones.
    grid.DeleteAllItems();
    grid.SetRowCount(3);
    grid.SetColumnCount(10);
    g_sheetColumnCount = c.columnCount;
    int row = 0;
    c.add(grid, row, "Text");
    EXPECT_EQ(grid.GetText(1, 0), "Text");
    for (int col = 0; col < 10; ++col) {
      const bool coloured = col < c.cellsColoured;
      EXPECT_EQ(Back(1, col), coloured ? c.back : kColorDefault) << c.columnCount << " col " << col;
    }
    EXPECT_EQ(Fore(1, 0), c.fore);
    EXPECT_EQ(Weight(1, 0), c.weight);
  }
}

TEST_F(SheetRowsTest, ParameterHeaderIsWhiteNormalOnTheHeaderColour) {
  // The header is written into row 0 but never adds it, so a grid without rows stays empty.
  CSpreadSheetZOLT empty;
  AddParameterHeaderRow(empty);
  EXPECT_EQ(empty.GetRowCount(), 0);

  grid.SetColumnCount(5);
  g_sheetColumnCount = 5;
  AddParameterHeaderRow(grid);
  // The fifth column has no title but still takes the header's colours.
  const std::vector<std::string> titles{"Parameter", "Value", "Units", "Notes", ""};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(grid.GetText(0, c), titles[static_cast<size_t>(c)]);
    EXPECT_EQ(Back(0, c), RgbColor(51, 63, 79));
    EXPECT_EQ(Fore(0, c), RgbColor(255, 255, 255));
    EXPECT_EQ(Weight(0, c), 400);
  }
}

TEST_F(SheetRowsTest, StripesAlternateByRowNumber) {
  // Both end rows are included, and the row number decides the colour: odd rows white, even rows
  // grey. The column count is the one left by the reset, so column 3 is striped and column 4 is
  // not.
  StripeRows(grid, 3, 6);
  EXPECT_EQ(Back(3, 0), g_colorWhite);
  EXPECT_EQ(Back(4, 3), RgbColor(240, 240, 240));
  EXPECT_EQ(Back(5, 0), g_colorWhite);
  EXPECT_EQ(Back(6, 0), RgbColor(240, 240, 240));
  EXPECT_EQ(Back(4, 4), kColorDefault);  // beyond the column count
  EXPECT_EQ(Back(2, 0), kColorDefault);
}

TEST_F(SheetRowsTest, CulvertInputLabelsAreMarkedOnlyWhileTheFlagIsSet) {
  // The flag is still off, so even a known label gets no image.
  SetSheetCellText(grid, 1, 0, "Inlet Type", g_colorLabelCell);
  EXPECT_EQ(grid.GetCell(1, 0)->GetImage(), -1);
  g_culvertInputRows = true;
  SetSheetCellText(grid, 2, 0, "Inlet Type", g_colorLabelCell);
  SetSheetCellText(grid, 3, 2, "Material", g_colorLabelCell);  // any column marks the first cell
  // Labels must match in case as well, so this one stays without an image.
  SetSheetCellText(grid, 4, 0, "inlet type", g_colorLabelCell);
  EXPECT_EQ(grid.GetCell(2, 0)->GetImage(), 0);
  EXPECT_EQ(grid.GetCell(3, 0)->GetImage(), 0);
  EXPECT_EQ(grid.GetCell(4, 0)->GetImage(), -1);
}

TEST_F(SheetRowsTest, BuildingNotifiesNothing) {
  // Attached before the first row is built, so that nothing sent on the way is missed.
  SheetDriver driver(grid);
  int row = 0;
  double d = 3.0;
  AddParameterHeaderRow(grid);
  AddHeadingRow(grid, row, "Culvert");
  AddFloatRow(grid, row, "Diameter", d, "ft", "m", "", false, 2);
  AddComboRow(grid, row, "Material", {"Concrete"}, 0, "");
  AddToggleRow(grid, row, "Depressed", false, "");
  AddButtonRow(grid, row, "Shape", "Edit...", "", false);
  StripeRows(grid, 1, row);
  EXPECT_TRUE(driver.notifications().empty());
}

TEST_F(SheetRowsTest, RowIconRaisesTheRowOnlyForLargeIcons) {
  // The icon preference is kept in the profile database, so the test works in a database home of
  // its own.
  channeltest::DatabaseHome home;
  struct Case {
    int preference;  // 1 small (16 px), 2 large (32 px)
    int height;
    int after;
  };
  // The row only ever grows: a large icon raises 20 to 32 but leaves 40 alone, and a small one
  // fits in 20.
  const Case cases[] = {{1, 20, 20}, {2, 20, 32}, {2, 40, 40}};
  for (const Case& c : cases) {
    EProfileDatabase().SetIconSizePreference(c.preference);
    grid.SetRowHeight(1, c.height);
    SetRowIcon(grid, 1, 3);
    EXPECT_EQ(grid.GetCell(1, 0)->GetImage(), 3);
    EXPECT_EQ(grid.GetRowHeight(1), c.after) << c.preference << " " << c.height;
  }
}

TEST_F(SheetRowsTest, GrainSizeRowsShowTheSettingsGradationUnit) {
  // The unit shown comes from the database: 0.5 in is 12.7 mm, 25.4 mm is 1 in, and 6 in is 0.5
  // ft.
  struct Case {
    const char* database;  // nullptr: first start ("mm")
    double value;
    const char* unit;
    const char* text;
    const char* shown;
  };
  // 1 in = 25.4 mm by definition.
  const Case cases[] = {
      {nullptr, 0.5, "in", "12.7", "mm"},
      {"DATABASE\nGRADATIONUNITS 1\nENDDATABASE\n", 25.4, "mm", "1.0", "in"},
      {"DATABASE\nGRADATIONUNITS 2\nENDDATABASE\n", 6.0, "in", "0.5", "ft"},
  };
  for (const Case& c : cases) {
    // A new home for each case, so that the file written by one does not decide the unit of the
    // next.
    channeltest::DatabaseHome home;
    if (c.database != nullptr) home.Put("DatabaseQV.qdb", c.database);
    // Both settings must give the same row, because grain sizes follow the gradation unit and not
    // the sheet's unit system.
    for (bool si : {false, true}) {
      g_sheetUnitsSI = si;
      int row = 0;
      double value = c.value;
      AddConvertedFloatRow(grid, row, "D50", value, c.unit, "median", false, -1);
      EXPECT_EQ(grid.GetText(1, 1), c.text) << c.unit << (si ? " SI" : "");
      EXPECT_EQ(grid.GetText(1, 2), c.shown);
      EXPECT_EQ(grid.GetText(1, 3), "median");
    }
  }
}

TEST(MakeOpaqueColorTest, KeepsTheColourAndSetsTheFourthByte) {
  ColorRef target = 0;
  // Red sits in the lowest byte, so (1, 2, 3) is 0x030201, and 0xFF goes into the fourth byte
  // above it. The result is both returned and stored in target.
  EXPECT_EQ(MakeOpaqueColor(target, RgbColor(1, 2, 3)), 0xFF030201u);
  EXPECT_EQ(target, 0xFF030201u);
}

}  // namespace

}  // namespace sheet_rows_test_file
