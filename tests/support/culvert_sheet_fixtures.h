// What the culvert sheet suites share: a culvert on the generated shape database, a row's
// summary as the grid shows it, and a fixture that loads the generated database. Header-only.
#pragma once
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "support/crossing_sheet.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace qv7test {

// A 4 ft concrete pipe with a square edge in a headwall, 100 ft long at 1 %, n initialised.
inline EQV7CulvertCalcs SheetCulvert() {
  EQV7CulvertCalcs c = CircularCulvert("Test", 4.0, 100.0, 99.0);
  c.m_originalSpan = c.m_originalRise = 4.0;
  c.m_manningsNSet = true;
  return c;
}

// "<kind>:<label>=<value>[<units>]", kind H heading, X not acceptable, C choice, F number,
// I integer, B button, T text; a '#' when the value cell of a value row is read-only.
inline std::string CulvertRowSummary(const CSpreadSheetZOLT& grid, int row) {
  const ColorRef back = grid.GetCell(row, 0)->GetBackColor();
  std::string kind;
  if (back == g_colorHeading) {
    kind = "H";
  } else if (back == g_colorNotAcceptable) {
    kind = "X";
  } else {
    switch (grid.GetCellKind(row, 1)) {
      case kCellKindCombo: kind = "C"; break;
      case kCellKindFloat: kind = "F"; break;
      case kCellKindInt: kind = "I"; break;
      case kCellKindButton: kind = "B"; break;
      default: kind = "T"; break;
    }
  }
  std::string s = kind + ":" + grid.GetText(row, 0) + "=" + grid.GetText(row, 1) + "[" +
                  grid.GetText(row, 2) + "]";
  if (kind != "H" && kind != "X" && kind != "B" && grid.IsCellReadOnly(row, 1)) s += "#";
  return s;
}

// Rows first..last of the grid, summarised.
inline std::vector<std::string> CulvertRows(const CSpreadSheetZOLT& grid, int first, int last) {
  std::vector<std::string> rows;
  for (int r = first; r <= last && r < grid.GetRowCount(); ++r)
    rows.push_back(CulvertRowSummary(grid, r));
  return rows;
}

// The options of a choice row's value cell.
inline std::vector<std::string> ChoiceOptions(const CSpreadSheetZOLT& grid, int row) {
  const auto* combo = dynamic_cast<const CGridCellCombo*>(grid.GetCell(row, 1));
  return combo ? combo->GetOptions() : std::vector<std::string>();
}

class CulvertSheetTest : public SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetShapeDatabase();
    EnsureShapeDatabase();
  }
  void TearDown() override {
    ResetShapeDatabase();
    SheetSettingsTest::TearDown();
  }
};

}  // namespace qv7test
