#pragma once
// Reading an edited row of the crossing grid (reports/input_sheets/crossing_sections.h) back
// into the crossing.

#include "engine/crossing/crossing.h"
#include "ui/grid/spreadsheet.h"

// True when a value was stored (the owner then refills and keeps the edit), false when the row
// is unknown or the value is refused (the crossing is unchanged and the owner answers
// kEditRefused).
bool ReadCrossingInputGrid(ECrossing& crossing, CSpreadSheetZOLT& grid, int row);
