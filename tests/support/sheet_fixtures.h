#pragma once
// The parameter sheet that the grid view tests and the picture gallery open: the sheet row
// builders on the first culvert of the standard circular crossing. Header-only.

#include <string>

#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace qv7test {

// One 3 ft concrete pipe, inverts 100 and 99 ft, 100 ft apart.
inline ECrossing StandardCircularCrossing() {
  ECrossing crossing(false);
  crossing.m_name = "Crossing 1";
  crossing.m_culverts.push_back(CircularCulvert("Pipe", 3.0, 100.0, 99.0, 100.0));
  return crossing;
}

constexpr int kParameterSheetRows = 14;
constexpr int kParameterSheetMaterialRow = 2;
constexpr int kParameterSheetToggleRow = 9;
constexpr int kParameterSheetButtonRow = 10;

// Header, heading, material, diameter, barrels, site data heading, the two inverts, the
// length, a toggle, a button, and a notice, an acceptable and a not-acceptable row. Leaves the
// sheet globals as it set them (the caller resets them).
inline void BuildParameterSheet(CSpreadSheetZOLT& grid, const ECrossing& crossing, bool si) {
  const EQV7CulvertCalcs& culvert = crossing.m_culverts.front();
  grid.DeleteAllItems();
  grid.SetColumnCount(4);
  grid.SetRowCount(kParameterSheetRows);
  ResetSheetGlobals();
  g_sheetColumnCount = 4;
  g_sheetUnitsSI = si;
  g_culvertInputRows = true;

  AddParameterHeaderRow(grid);
  int row = 0;
  AddHeadingRow(grid, row, "Culvert: " + culvert.m_name);
  AddComboRow(grid, row, "Material", {"Concrete", "Corrugated Steel", "Corrugated Aluminum"},
              culvert.m_material - 1, "");
  double diameter = culvert.m_rise;
  AddFloatRow(grid, row, "Diameter", diameter, "ft", "m", "inside diameter", false, 2);
  AddIntRow(grid, row, "Number of Barrels", culvert.m_siteData.m_numberOfBarrels, "", false, "");
  AddSubHeadingRow(grid, row, "Site Data");
  double inlet = culvert.m_siteData.m_inletElevation;
  AddFloatRow(grid, row, "Inlet Invert Elevation", inlet, "ft", "m", "", false, 2);
  double outlet = culvert.m_siteData.m_outletElevation;
  AddFloatRow(grid, row, "Outlet Invert Elevation", outlet, "ft", "m", "", false, 2);
  double length = culvert.m_siteData.m_outletStation - culvert.m_siteData.m_inletStation;
  AddFloatRow(grid, row, "Horizontal Length", length, "ft", "m", "", false, 2);
  AddToggleRow(grid, row, "Inlet Depression?", false, "");
  AddButtonRow(grid, row, "Roadway Profile", "Define...", "", false);
  AddNoticeRow(grid, row, "Enter the tailwater channel before the analysis");
  AddAcceptableRow(grid, row, "Headwater stays below the roadway crest");
  AddNotAcceptableRow(grid, row, "Outlet velocity exceeds 10 ft/s");
}

}  // namespace qv7test
