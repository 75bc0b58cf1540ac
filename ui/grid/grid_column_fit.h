#pragma once
// The column layout of a grid shown in a dialog: columns as wide as their texts where the room
// allows, and the value column taking what the window gains or loses. Every rule works on the
// grid's own widths and its text metrics; the view calls them after a fill and after a resize.

#include <vector>

class CSpreadSheetZOLT;

// The column that takes the width the window gains: the first shown column after the fixed ones
// (a parameter sheet's value column), or the last shown column of a grid without fixed columns;
// -1 for a grid without shown columns.
int GridStretchColumn(const CSpreadSheetZOLT& grid);
// The widest one-line text of a shown column, margins, arrows and images included; of a text
// that wraps, its widest word; ranges merged across columns leave it alone.
int GridColumnTextWidth(const CSpreadSheetZOLT& grid, int col);
// The width the shown columns take with every text the fit wrapped back on one line (other
// columns as they are, the stretch column as wide as its texts); a long table's total width.
int GridUnwrappedWidth(const CSpreadSheetZOLT& grid);
// For columns that are to fill the client width: the stretch column takes the difference
// between the client width and the columns' total, never narrower than its texts. False when
// nothing changed.
bool GridFillClientWidth(CSpreadSheetZOLT& grid);
// A column narrower than its texts widens into the room right of the last column, then into
// what the stretch column has beyond its own texts; a text still wider shows its tip. False
// when nothing changed.
bool GridFitColumnsToText(CSpreadSheetZOLT& grid);
// The format bit of a text the rule below wrapped: its row's height is then the rule's.
constexpr unsigned kTextWrappedToFit = 0x01000000;
// A label, note or check-box caption (a fixed or read-only text cell with a blank in it) cut in the room it gets
// wraps at its blanks instead, and its row grows to hold every line; the room is the cell's, and
// in the value column less what the grid overhangs the client width by (its one-line texts are
// what holds it wide). A row that holds such a text takes the height of
// its tallest cell whenever the rule runs, so it shrinks again when its column widens. False when
// nothing changed.
bool GridWrapCutTexts(CSpreadSheetZOLT& grid);
// A grid wider than its client, when wrapping labels can make every column whole within it: the
// columns holding labels give up what the others lack, never below their labels' widest words, and
// the rule above then wraps those labels. A grid too wide even so keeps its widths. False when
// nothing changed.
bool GridNarrowLabelColumns(CSpreadSheetZOLT& grid);
// The whole fit of a dialog's grid after a fill or a resize: the value column to the client
// width (when the owner filled it), the columns to their texts, then the cut labels wrapped,
// again until nothing changes.
void GridFitToClient(CSpreadSheetZOLT& grid, bool fillClient);

// The widths of a grid's last fit and the client size it was made for.
struct GridColumnFit {
  int clientWidth = 0;
  int clientHeight = 0;
  std::vector<int> widths;
};
GridColumnFit GridFitOf(const CSpreadSheetZOLT& grid);
// A refill (a committed edit) while the window keeps its size: the columns take back the last
// fit's widths, so that nothing the user just saw moves; only the cut labels re-wrap. False,
// changing nothing, when the client size, the column count or the shown columns differ.
bool GridKeepFit(CSpreadSheetZOLT& grid, const GridColumnFit& last);
