// The available sizes dialog, scripted: the four list modes (from group texts set in fixture
// records), the titles and values of both unit systems, the row of the culvert's size, category
// changes, the odd-pixel resize rule, and what OK writes (nothing without a row).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "crossing_sheet.h"
#include "dialogs/sizes_dialog.h"
#include "engine/barrel/culvert_calcs.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "support/sheet_shape_db.h"
#include "ui/grid/spreadsheet.h"
#include "ui/scripted_dialogs.h"

namespace sizes_dialog_test_file {

namespace {

using InputDlgs::CDlgIrregularSizes;
using D = CDlgIrregularSizes;
constexpr int kDlg = D::kTemplateId;

// Analysis options are reset before and after each test, so none starts with options left behind
// by another. Tests that loop over cases use a local ScriptedDialogs for each pass instead of the
// member.
class SizesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAnalysisOptions(); }
  void TearDown() override { ResetAnalysisOptions(); }
  qv7test::ScriptedDialogs dialogs;
};

// Takes a ready circular culvert and overwrites only the five selection fields, so its dimensions
// do not match the selection until the dialog writes them. Shape and material count from 1;
// category, table and size count from 0, and size -1 means no size is chosen.
EQV7CulvertCalcs Culvert(int shape, int material, int category = 0, int table = 0, int size = 0) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert("A", 3.0, 100.0, 99.0);
  c.m_shapeCode = shape;
  c.m_material = material;
  c.m_sizeCategory = category;
  c.m_sizeTable = table;
  c.m_sizeIndex = size;
  return c;
}

// The cast holds only inside scripts registered for kDlg, where the open dialog is a
// CDlgIrregularSizes.
D& Dialog(DialogDriver& d) { return static_cast<D&>(d.dialog()); }
bool Shown(DialogDriver& d, int id) { return d.dialog().Control<DialogControl>(id)->IsVisible(); }

// Returns a reference into the global database, so edits made through it are what the dialog then
// reads. Call it only once the wanted database is in place; it reaches the first material of the
// shape and no other.
std::vector<ShapeDbCategory>& Categories(int shape) {
  return g_shapeDatabase.at(static_cast<size_t>(shape - 1)).m_materials.at(0).m_categories;
}

TEST_F(SizesDialogTest, TheGroupTextsOfTheFirstCategoryChooseTheMode) {
  // One database edit and the look expected from it. The grid field names the one of the two grids
  // that must be visible; the other must be hidden.
  struct Case {
    const char* name;
    std::function<void(std::vector<ShapeDbCategory>&)> edit;
    int mode;
    std::vector<std::string> firstList;
    bool secondList;
    int grid;
    std::string categoryFrame;
  };
  // The mode follows from two texts, the group name of the first category and that of its first
  // table: both give 1, category only 0, table only 2, neither 3. "Large" has no group name of its
  // own, yet the first case is still mode 1, so later categories do not count. In mode 2 the first
  // list holds table names, hence "Common" instead of the categories.
  const std::vector<Case> cases = {
      {"both groups",
       [](auto&) {},
       1,
       {"Standard", "Large"},
       true,
       D::kGridBelowId,
       "Diameter Classes"},
      {"category group only",
       [](auto& c) { c[0].m_englishTables[0].m_groupName.clear(); },
       0,
       {"Standard", "Large"},
       false,
       D::kGridBelowId,
       "Diameter Classes"},
      {"table group only",
       [](auto& c) { c[0].m_groupName.clear(); },
       2,
       {"Common"},
       false,
       D::kGridBelowId,
       "Nominal Diameter"},
      {"no group",
       [](auto& c) { c[0].m_groupName.clear(), c[0].m_englishTables[0].m_groupName.clear(); },
       3,
       {},
       false,
       D::kGridFullId,
       ""},
  };
  for (const Case& c : cases) {
    // A new database for each case, built before the edit, keeps the cleared names of one case out
    // of the next.
    qv7test::SheetShapeDatabase db;
    c.edit(Categories(qv7test::kSheetCircular));
    EQV7CulvertCalcs culvert = Culvert(qv7test::kSheetCircular, 1);
    qv7test::ScriptedDialogs scripted;
    scripted.Expect(kDlg, [&](DialogDriver& d) {
      EXPECT_EQ(Dialog(d).Mode(), c.mode) << c.name;
      EXPECT_EQ(Shown(d, D::kFirstListId), c.mode != 3) << c.name;
      // Mode 3 has no visible list, so its items and frame text are left unchecked.
      if (c.mode != 3) {
        EXPECT_EQ(d.dialog().List(D::kFirstListId)->Items(), c.firstList) << c.name;
        EXPECT_EQ(d.dialog().GetItemText(D::kCategoryFrameId), c.categoryFrame) << c.name;
      }
      EXPECT_EQ(Shown(d, D::kSecondListId), c.secondList) << c.name;
      EXPECT_EQ(Shown(d, D::kTableFrameId), c.secondList) << c.name;
      EXPECT_TRUE(Shown(d, c.grid)) << c.name;
      EXPECT_FALSE(Shown(d, c.grid == D::kGridFullId ? D::kGridBelowId : D::kGridFullId)) << c.name;
      CSpreadSheetZOLT& grid = *d.dialog().Grid(c.grid);
      EXPECT_EQ(grid.GetText(0, 0), "No.");
      EXPECT_EQ(grid.GetText(0, 1), "Diameter (in)");
      EXPECT_EQ(grid.GetText(0, 2), "Notes");
      // Row 0 holds the titles, so row 2 is the second size and row 3 the third.
      EXPECT_EQ(grid.GetText(2, 1), "18.000");
      EXPECT_EQ(grid.GetText(3, 2), "24 in");
      d.click(IDCANCEL);
    });
    ShowAvailableSizes(culvert, 0);
  }
}

TEST_F(SizesDialogTest, ACategoryChangeClearsTheRowOnlyBeyondTheNewTableAndRefillsTheSecondList) {
  qv7test::SheetShapeDatabase db;
  // "Standard" has 3 sizes, "Large" 2.
  for (int size : {1, 2}) {
    EQV7CulvertCalcs culvert = Culvert(qv7test::kSheetCircular, 1, 0, 0, size);
    qv7test::ScriptedDialogs scripted;
    scripted.Expect(kDlg, [&](DialogDriver& d) {
      // Size indices start at 0 below one title row, so size 1 sits in row 2 and size 2 in row 3.
      EXPECT_EQ(Dialog(d).SelectedRow(), size + 1);
      EXPECT_EQ(d.dialog().List(D::kSecondListId)->Items(), std::vector<std::string>{"Common"});
      d.choose(D::kFirstListId, 1);
      EXPECT_EQ(Dialog(d).CategoryIndex(), 1);
      EXPECT_EQ(d.dialog().List(D::kSecondListId)->Items(), std::vector<std::string>{"Large"});
      // "Large" has rows 1 and 2 only. Row 2 still exists there and stays selected; row 3 lies
      // past the end, so the selection is cleared.
      EXPECT_EQ(Dialog(d).SelectedRow() > 0, size == 1) << size;
      EXPECT_EQ(d.dialog().Grid(D::kGridBelowId)->GetText(2, 1), "84.000");
      d.click(IDOK);
    });
    ShowAvailableSizes(culvert, 0);
    // With row 2 kept, OK writes the new category and size index 1. With no row, the category
    // change is dropped as well.
    if (size == 1) {
      EXPECT_EQ(culvert.m_sizeCategory, 1);
      EXPECT_EQ(culvert.m_sizeIndex, 1);
    } else {
      EXPECT_EQ(culvert.m_sizeCategory, 0) << "no row: nothing written";
    }
  }
  // A table index beyond the new category's tables comes back to its first table.
  Categories(qv7test::kSheetCircular)[0].m_englishTables.push_back(
      Categories(qv7test::kSheetCircular)[0].m_englishTables[0]);
  // The copy gets its own name, and "Standard" now has two tables while "Large" still has one.
  // Table index 1 is therefore valid only before the category changes.
  Categories(qv7test::kSheetCircular)[0].m_englishTables[1].m_name = "Second";
  EQV7CulvertCalcs culvert = Culvert(qv7test::kSheetCircular, 1, 0, 1, 0);
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().List(D::kSecondListId)->GetCurSel(), 1);
    d.choose(D::kFirstListId, 1);
    EXPECT_EQ(Dialog(d).SizeTableIndex(), 0);
    EXPECT_EQ(d.dialog().List(D::kSecondListId)->GetCurSel(), 0);
    d.click(IDCANCEL);
  });
  ShowAvailableSizes(culvert, 0);
}

TEST_F(SizesDialogTest, TwoPartValuesShowAsFeetAndInchesInUsUnitsAndAsOneMetricLengthInSi) {
  qv7test::SheetShapeDatabase db;
  // Parameters 0 and 1 are the two parts of Span and share grid column 1, so parameter 2, Rise,
  // appears in column 2.
  Categories(qv7test::kSheetBox)[0].m_englishTables[0].m_parameters[2].m_englishUnits =
      "";  // Rise, no unit
  Categories(qv7test::kSheetBox)[0].m_englishTables[0].m_parameters[2].m_secondPart = false;
  for (int si : {0, 1}) {
    // Set before the dialog opens, because titles and values are checked as they stand on opening.
    g_siUnits = static_cast<unsigned char>(si);
    EQV7CulvertCalcs culvert = Culvert(qv7test::kSheetBox, 1);
    qv7test::ScriptedDialogs scripted;
    scripted.Expect(kDlg, [&](DialogDriver& d) {
      ASSERT_EQ(Dialog(d).Mode(), 3);
      CSpreadSheetZOLT& grid = *d.dialog().Grid(D::kGridFullId);
      EXPECT_EQ(grid.GetText(0, 1), si ? "Span (m)" : "Span (ft-in)");
      // The third size is 5 ft 6 in, or 5.5 ft. U.S. units keep the two parts apart, while SI
      // joins them into one length: 5.5 x 0.3048 = 1.6764, shown as 1.676.
      EXPECT_EQ(grid.GetText(3, 1), si ? "1.676" : "5.0 - 6.000") << "5 ft 6 in";
      if (!si) {
        EXPECT_EQ(grid.GetText(0, 2), "Rise") << "an empty unit: no parentheses";
      }
      d.click(IDCANCEL);
    });
    ShowAvailableSizes(culvert, 0);
  }
}

TEST_F(SizesDialogTest, AMaterialWithoutCategoriesShowsOnlyTheNumberColumn) {
  qv7test::SheetShapeDatabase db;
  Categories(qv7test::kSheetCircular).clear();
  // Category 2, table 3 and size 4 point at nothing once the categories are gone. The dialog must
  // open without following them, and OK must leave them as they are.
  EQV7CulvertCalcs culvert = Culvert(qv7test::kSheetCircular, 1, 2, 3, 4);
  const std::string before = qv7test::CulvertRecordText(culvert);
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(D::kGridFullId);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    // The title row is the only row, so there is no size to select.
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetText(0, 0), "No.");
    d.click(IDOK);
  });
  ShowAvailableSizes(culvert, 0);
  EXPECT_EQ(qv7test::CulvertRecordText(culvert), before);
}

// The generated database: the corrugated-steel pipe arch's first table, 12 sizes with notes and outlines.
TEST_F(SizesDialogTest, TheCulvertsSizeIsSelectedAndOkWritesTheChosenSizeAndItsOutline) {
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  constexpr int kPipeArch = 4;
  // The figures below belong to this one shape, so the test stops here if position 4 holds
  // something else. Positions count from 1, hence the subtraction.
  ASSERT_EQ(g_shapeDatabase.at(kPipeArch - 1).m_materials.at(0).m_name, "Corrugated Steel");
  // A reference into the global database, used again after the last dialog, so the database must
  // not be reloaded in between.
  const ShapeDbSizeTable& table = Categories(kPipeArch)[0].m_englishTables[0];
  // No size of its own: nothing selected, and OK leaves the culvert as it was.
  EQV7CulvertCalcs culvert = Culvert(kPipeArch, 1, 0, 0, -1);
  const std::string before = qv7test::CulvertRecordText(culvert);
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    EXPECT_EQ(Dialog(d).SelectedRow(), 0);
    d.click(IDOK);
  });
  ShowAvailableSizes(culvert, 2);
  EXPECT_EQ(qv7test::CulvertRecordText(culvert), before);

  culvert.m_sizeIndex = 4;
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(D::kGridFullId);
    EXPECT_EQ(Dialog(d).SelectedRow(), 5);
    EXPECT_TRUE(grid.IsCellSelected(5, 1));
    // Selecting the row is not enough: the grid must also have it in view when the dialog opens.
    const CellRange visible = grid.GetVisibleNonFixedRange();
    EXPECT_TRUE(visible.minRow <= 5 && 5 <= visible.maxRow);
    EXPECT_EQ(grid.GetText(1, grid.GetColumnCount() - 1), "17 x 13 in");
    EXPECT_EQ(grid.GetText(1, 1), "17.000");
    d.click(IDOK);
  });
  ShowAvailableSizes(culvert, 2);
  // The table gives inches and the culvert stores feet: 35 / 12 is about 2.917 and 24 / 12 is 2.
  // OK writes these even though the selection was not changed.
  EXPECT_NEAR(culvert.m_span, 35.0 / 12.0, 1e-9) << "size 4: 35 x 24 in";
  EXPECT_NEAR(culvert.m_rise, 24.0 / 12.0, 1e-9);

  dialogs.Expect(kDlg, [](DialogDriver& d) {
    // Row 9 is size index 8, again because of the title row. The expected span is 64 / 12, about
    // 5.333 ft, and the rise 43 / 12, about 3.583 ft.
    d.grid(D::kGridFullId).click(9, 1);  // size 8: 64 x 43 in
    d.click(IDOK);
  });
  ShowAvailableSizes(culvert, 2);
  EXPECT_EQ(culvert.m_sizeIndex, 8);
  EXPECT_NEAR(culvert.m_span, 64.0 / 12.0, 1e-9);
  EXPECT_NEAR(culvert.m_rise, 43.0 / 12.0, 1e-9);
  const std::vector<DoubleTriple>& outline = table.m_pointSets.at(8);
  EXPECT_EQ(culvert.m_workingPointCount, table.m_pointCount);
  // The culvert's point arrays are filled from index 1, so outline point 0 lands in element 1. The
  // second index is the column passed to ShowAvailableSizes, here 2.
  for (size_t k = 0; k < static_cast<size_t>(table.m_pointCount); ++k) {
    EXPECT_DOUBLE_EQ(culvert.m_shapeStations[k + 1][2], outline[k].x) << k;
    EXPECT_DOUBLE_EQ(culvert.m_shapeCrowns[k + 1][2], outline[k].top) << k;
    EXPECT_DOUBLE_EQ(culvert.m_shapeInverts[k + 1][2], outline[k].bottom) << k;
  }
  EXPECT_EQ(culvert.m_shapeStations[1][0], 0.0) << "only the given column";
}

TEST_F(SizesDialogTest, OddResizesGiveTheListHalvesTheExtraPixelOnce) {
  qv7test::SheetShapeDatabase db;
  EQV7CulvertCalcs culvert = Culvert(qv7test::kSheetCircular, 1);
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    auto width = [&](int id) { return d.dialog().Control<DialogControl>(id)->Rect().width; };
    const int first = width(D::kFirstListId), grid = width(D::kGridBelowId);
    // The list takes half of the total growth, rounded down: after 1, 2 and 3 extra pixels it has
    // gained 0, 1 and 1. Halving each step on its own would give 0 every time and the list would
    // never grow, so the odd pixel has to be carried over to the next resize.
    d.resizeBy(1, 0);
    EXPECT_EQ(width(D::kFirstListId), first);
    d.resizeBy(1, 0);
    EXPECT_EQ(width(D::kFirstListId), first + 1);
    d.resizeBy(1, 0);
    EXPECT_EQ(width(D::kFirstListId), first + 1);
    // The grid below takes the full growth, so three steps of one pixel add exactly 3.
    EXPECT_EQ(width(D::kGridBelowId), grid + 3);
    d.click(IDCANCEL);
  });
  ShowAvailableSizes(culvert, 0);
}

}  // namespace

}  // namespace sizes_dialog_test_file
