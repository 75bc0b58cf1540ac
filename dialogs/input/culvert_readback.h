#pragma once
#include <string>
// Reading an edited row of the culvert grid back into the culvert: the rule of its label (exact
// text, first match wins), the range check on the value in U.S. units, the SI conversion, and
// the follow-ups of a new shape, material or culvert type; and the two shape-database updates
// the dialog needs besides (the size values and the outline points of the chosen size).

#include "engine/barrel/culvert_calcs.h"
#include "ui/grid/spreadsheet.h"

// True when the edited row's value was stored (the owner then refills the grid), false when the
// label has no rule or the value is refused (the culvert is unchanged). `position` is the
// culvert's place in its crossing (negative: the current culvert); outlines are never rescaled
// on a shape change, so no rule needs it now. While the database lacks the culvert's shape,
// only "Name" and "Shape" are read.
bool ReadCulvertInputGrid(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                          int position);
// Why the number row with the label refuses a value, as one sentence for the user; empty for a
// label without a number rule.
std::string CulvertInputRefusalReason(const std::string& label);

// Clamps the shape, material, category and size table to the last entry of the database and a
// size past the table to 0, then copies the size's values (span, rise, area, n, box radii) into
// the culvert. Stops at the first level the database leaves empty; nothing on an empty database.
void RefreshCulvertSizeFromShapeDb(EQV7CulvertCalcs& culvert);
// Manning's n of the upper section (and its bottom n when the database gives one; the n counts
// as initialised then) or of the lower section, from the section's material.
void ApplyMaterialManningsN(EQV7CulvertCalcs& culvert, bool lowerSection);
// Brings the entrance type and the inlet back within the embedded-culvert table.
void ClampEmbeddedInletSelection(EQV7CulvertCalcs& culvert);
// Copies the 19 outline points of the chosen size into rows 1 to 19 of the culvert's column
// `position` (negative: the current culvert, 0 when there is none) and sets its point counts;
// nothing when the selection names no outline or the tables cannot take one.
void LoadCulvertShapeGeometry(EQV7CulvertCalcs& culvert, int position);
