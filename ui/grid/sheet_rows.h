#pragma once
// The sheet row builders: every property-sheet screen is built row by row with these on a
// CSpreadSheetZOLT, which gives the screens their common look (the dark "Parameter", "Value",
// "Units", "Notes" header, blue-grey headings, grey read-only label, unit and note cells,
// typed value cells, green, red and yellow status rows, striping, row icons). Number rows
// take values stored in U.S. customary units and show them in the display system.
//
// Columns: 0 label, 1 value, 2 units, 3 note, from 4 on empty label cells. Appending builders
// advance the caller's row counter by one and fill the row it then names; the grid must
// already have that row. Builders make typed cells through column types and never notify.

#include <string>
#include <vector>

#include "ui/color_ref.h"
#include "ui/grid/spreadsheet.h"

// ---- the three process-wide settings (each dialog sets them right before it builds) ----
extern int g_sheetColumnCount;  // columns a row fills; 4 at start
extern bool g_sheetUnitsSI;     // number rows show SI units
extern bool
    g_culvertInputRows;  // mark the culvert-input labels with image 0 (never cleared by the program)
// Back to 4, false, false (test fixtures).
void ResetSheetGlobals();

// ---- the palette ----
constexpr ColorRef g_colorWhite = RgbColor(255, 255, 255);
constexpr ColorRef g_colorLightGrey = RgbColor(200, 200, 200);
constexpr ColorRef g_colorBeige = RgbColor(236, 233, 216);
constexpr ColorRef g_colorRed = RgbColor(255, 5, 5);
constexpr ColorRef g_colorMagenta = RgbColor(255, 0, 255);
constexpr ColorRef g_colorBlue = RgbColor(5, 5, 255);
constexpr ColorRef g_colorGreen = RgbColor(5, 255, 5);
constexpr ColorRef g_colorYellow = RgbColor(251, 231, 5);
constexpr ColorRef g_colorOrange = RgbColor(251, 132, 5);
constexpr ColorRef g_colorHeader = RgbColor(51, 63, 79);
constexpr ColorRef g_colorHeading = RgbColor(172, 185, 202);
constexpr ColorRef g_colorSubHeading = RgbColor(214, 220, 228);
constexpr ColorRef g_colorLabelCell = RgbColor(240, 240, 240);
constexpr ColorRef g_colorReadOnlyCell = RgbColor(240, 240, 240);
constexpr ColorRef g_colorStripeOdd = RgbColor(255, 255, 255);
constexpr ColorRef g_colorStripeEven = RgbColor(240, 240, 240);
constexpr ColorRef g_colorInputGroup = RgbColor(212, 212, 222);
constexpr ColorRef g_colorButtonText = RgbColor(93, 115, 145);
constexpr ColorRef g_colorNotAcceptable = RgbColor(200, 5, 5);
constexpr ColorRef g_colorPaleRed = RgbColor(254, 210, 210);
constexpr ColorRef g_colorNotice = RgbColor(248, 228, 152);
constexpr ColorRef g_colorPaleYellow = RgbColor(254, 254, 214);
constexpr ColorRef g_colorAcceptable = RgbColor(169, 220, 146);
constexpr ColorRef g_colorPaleGreen = RgbColor(198, 224, 180);
constexpr ColorRef g_colorPaleBlue = RgbColor(220, 228, 255);
constexpr ColorRef g_colorPalePeach = RgbColor(254, 234, 222);
constexpr ColorRef g_colorBlack =
    RgbColor(0, 0, 0);  // bold rows, button backgrounds, the default text

// The fewest columns each full-width row fills, whatever g_sheetColumnCount says.
constexpr int kHeadingRowMinColumns = 1;
constexpr int kSubHeadingRowMinColumns = 3;
constexpr int kStatusRowMinColumns = 2;  // acceptable, not acceptable and notice rows

// The culvert-input labels that have row help (exact texts: edit handlers and the help table
// find rows by them).
inline constexpr char kInletTypeLabel[] = "Inlet Type";
inline constexpr char kTaperedInletEdgeLabel[] = "Tapered Inlet Edge";
inline constexpr char kInletConfigurationLabel[] = "Inlet Configuration";
inline constexpr char kEmbedmentDepthLabel[] = "Embedment Depth";
inline constexpr char kCulvertTypeLabel[] = "Culvert Type";
inline constexpr char kMaterialLabel[] = "Material";
inline constexpr char kUpperSectionMaterialLabel[] = "Upper Section Material";
inline constexpr char kUpperMiddleSectionMaterialLabel[] = "Upper & Middle Section Material";
inline constexpr char kLowerSectionMaterialLabel[] = "Lower Section Material";
inline constexpr char kInletDepressionLabel[] = "Inlet Depression?";
// The labels marked while g_culvertInputRows is set.
extern const std::vector<std::string> kCulvertInputLabels;

// ---- cell builders (grid, row, column, ...) ----
// A plain text cell; read-only also greys it (g_colorReadOnlyCell).
void SetTextCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& text, bool readOnly);
// A plain read-only text cell on g_colorLabelCell.
void SetReadOnlyTextCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& text);
// A plain read-only text cell on the colour; marks a culvert-input label's row.
void SetSheetCellText(CSpreadSheetZOLT& grid, int row, int col, const std::string& text,
                      ColorRef back);
void SetCellBackColor(CSpreadSheetZOLT& grid, int row, int col, ColorRef color);
void SetCellTextColor(CSpreadSheetZOLT& grid, int row, int col, ColorRef color);
void SetCellTextStyle(CSpreadSheetZOLT& grid, int row, int col, ColorRef color, int weight);
// Read-only, and the grid's default text colour becomes black.
void SetCellReadOnly(CSpreadSheetZOLT& grid, int row, int col);
void SetCellReadOnlyColor(CSpreadSheetZOLT& grid, int row, int col, ColorRef back);
// A button cell: background black, caption bold in g_colorButtonText.
void SetButtonCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& caption);
// A drop-down list cell; an index past the last option selects nothing.
void SetComboCell(CSpreadSheetZOLT& grid, int row, int col, const std::vector<std::string>& options,
                  int selected);
// A number cell at the precision (-1 automatic) holding the value.
void SetFloatCell(CSpreadSheetZOLT& grid, int row, int col, double& value, int precision);
// A number cell in column col and its units cell in col + 1. The value (U.S. customary) is
// converted to the SI unit when g_sheetUnitsSI is set, or with the millimetre flag when the SI
// unit is exactly "mm" ("in/hr" converts as "in", "ft/s" as "ft", "mm/hr" as "mm", "m/s" as
// "m"); `value` receives what is shown. The units cell is empty for a U.S. unit ending in
// "weir" (weir coefficients).
void SetFloatCellWithUnits(CSpreadSheetZOLT& grid, int row, int col, double& value,
                           const std::string& usUnit, const std::string& siUnit, bool readOnly,
                           int precision, bool millimetre);
void SetIntCell(CSpreadSheetZOLT& grid, int row, int col, int value);
void SetToggleCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& caption,
                   int checked);
void SetToggleCellColored(CSpreadSheetZOLT& grid, int row, int col, const std::string& caption,
                          int checked, ColorRef back);

// ---- row builders (grid, row, ...) ----
// The image in the row's first cell; an icon size of 17 or more (the settings database's)
// raises a lower row to it.
void SetRowIcon(CSpreadSheetZOLT& grid, int row, int image);
void SetRowBold(CSpreadSheetZOLT& grid, int row);  // black, weight 700
// Columns 0 to g_sheetColumnCount - 1.
void SetRowTextStyle(CSpreadSheetZOLT& grid, int row, ColorRef color, int weight);
void SetRowBackColor(CSpreadSheetZOLT& grid, int row, ColorRef color);
// Odd rows g_colorStripeOdd, even rows g_colorStripeEven, first to last inclusive.
void StripeRows(CSpreadSheetZOLT& grid, int first, int last);
// A plot colour: red, green and blue of the source and 255 in the fourth byte; answers the
// target. (Not for cells: a cell colour keeps its fourth byte 0.)
ColorRef MakeOpaqueColor(ColorRef& target, ColorRef source);

// ---- appending builders (grid, row counter, ...) ----
void AddHeadingRow(CSpreadSheetZOLT& grid, int& row, const std::string& text);
void AddHeadingRowAlt(CSpreadSheetZOLT& grid, int& row, const std::string& text, int ignored);
void AddSubHeadingRow(CSpreadSheetZOLT& grid, int& row, const std::string& text);
void AddSubHeadingRowFromString(CSpreadSheetZOLT& grid, int& row, std::string text);
void AddAcceptableRow(CSpreadSheetZOLT& grid, int& row, const std::string& text);
void AddNotAcceptableRow(CSpreadSheetZOLT& grid, int& row, const std::string& text);  // white bold
void AddNoticeRow(CSpreadSheetZOLT& grid, int& row, const std::string& text);
// Parameter rows: label, value cell, units cell (when more than 2 columns), note (more than 3).
void AddButtonRow(CSpreadSheetZOLT& grid, int& row, const std::string& label,
                  const std::string& caption, const std::string& note, bool disabled);
void AddComboRow(CSpreadSheetZOLT& grid, int& row, const std::string& label,
                 const std::vector<std::string>& options, int selected, const std::string& note);
void AddFloatRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double& value,
                 const std::string& usUnit, const std::string& siUnit, const std::string& note,
                 bool readOnly, int precision);
// A grain size: the value in its own unit is shown in the settings database's gradation unit
// ("mm", "in" or "ft"), which is also its units text.
void AddConvertedFloatRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double& value,
                          const std::string& valueUnit, const std::string& note, bool readOnly,
                          int precision);
void AddIntRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, int value,
               const std::string& note, bool readOnly, const std::string& units);
void AddToggleRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, bool checked,
                  const std::string& note);
void AddTextRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, const std::string& text,
                const std::string& note, bool readOnly);
// Row 0: "Parameter", "Value", "Units", "Notes" and empty titles up to the column count,
// white at weight 400 on g_colorHeader; nothing on a grid without rows.
void AddParameterHeaderRow(CSpreadSheetZOLT& grid);
