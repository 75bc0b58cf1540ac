#pragma once
// The three-column parameter sheet (label, value, units) of the crossing input dialog, the
// report and the AOP and low-flow pages: preparing and finishing its grid, the help-mark image
// list, reading an edited row back, and the row help. Rows are known only by the exact text of
// their label; every label with help is named here once.

#include <optional>
#include <string>

#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

// ---- section headings ----
inline constexpr char kCulvertDataHeading[] = "CULVERT DATA";
inline constexpr char kSiteDataHeading[] = "SITE DATA";
inline constexpr char kDischargeDataHeading[] = "DISCHARGE DATA";
inline constexpr char kTailwaterDataHeading[] = "TAILWATER DATA";
inline constexpr char kRoadwayDataHeading[] = "ROADWAY DATA";

// ---- labels of the AOP and low-flow pages that have help ----
inline constexpr char kReachDataLabel[] = "Reach Data";
inline constexpr char kGradationLabel[] = "Gradation";
inline constexpr char kReachNMethodLabel[] = "Manning's n Method for Reach Cross-Section";
inline constexpr char kCulvertBedNMethodLabel[] =
    "  Culvert Bed Manning's n Method";  // two leading blanks
inline constexpr char kAlignAndSizeLabel[] = "Align & Size";
inline constexpr char kResultsLabel[] = "Results";
inline constexpr char kReachStabilityLabel[] = "Reach Stability (Steps 3 & 4)";
inline constexpr char kOptimizeForVelocityLabel[] =
    "  Optimize Culvert Barrel Size for Velocity";  // two blanks
inline constexpr char kCulvertDepthsStepLabel[] = "Culvert Depths (Step 11)";
inline constexpr char kCulvertDepthsLabel[] = "Culvert Depths";
inline constexpr char kLowFlowDataLabel[] = "Low Flow Data";
inline constexpr char kLowFlowGradationLabel[] = "Low Flow Gradation";
inline constexpr char kLowFlowAlignAndSizeLabel[] = "Low Flow Align & Size";
inline constexpr char kLowFlowResultsLabel[] = "Low Flow Results";

// The caption of the buttons that open an editor behind a row.
inline constexpr char kDefineCaption[] = "Define...";

// ---- the grid ----
inline constexpr int kInputSheetColumns = 3;  // label, value, units
inline constexpr int kLabelColumn = 0;
inline constexpr int kValueColumn = 1;
inline constexpr int kUnitsColumn = 2;

// The help marks of the image list, by index.
enum HelpMarkImage : int {
  kHelpMarkImage = 0,  // on a white ground
  kHelpMarkFadedImage = 1,
  kHelpMarkHeadingImage = 2,  // on the heading ground; the image of every section heading
  kHelpMarkHeadingFadedImage = 3,
};
inline constexpr int kHelpMarkImageCount = 4;
// px: the help marks' side, 16 when the settings' icon size is 16 or less, else 32.
int HelpMarkImageSize();

// Prepares a grid whose row count is already set: 3 columns, one fixed row and column, Tab from
// cell to cell and out after the last, no highlight of the focus cell's fixed cells, no column
// selection from the fixed row, rows the user cannot resize, the help-mark image list, and the
// header row.
void InitInputGrid(CSpreadSheetZOLT& grid);
// After the sections: columns and rows sized to their cells, the columns widened to fill the
// grid's width, and a redraw.
void FinishInputGrid(CSpreadSheetZOLT& grid);

// ---- reading an edited row back ----
// The owner's replies to the grid's end of edit: a stored value (after the refill) keeps the
// edit, a refused one makes the grid put the previous text back.
inline constexpr int kEditKept = 0;
inline constexpr int kEditRefused = -1;

// The row's label (column 0), exactly as shown.
std::string SheetRowLabel(const CSpreadSheetZOLT& grid, int row);
// The value cell's number; none when the cell is empty, not a number cell, or holds no number.
std::optional<double> SheetRowNumber(const CSpreadSheetZOLT& grid, int row);
// The value cell's option index among its options, -1 when it shows none.
int SheetRowChoice(const CSpreadSheetZOLT& grid, int row);
// A typed number to the stored U.S. customary unit: converted from the SI unit when the SI
// option is set, as typed otherwise or when no SI unit is named.
double TypedToStoredUnits(double typed, const std::string& usUnit, const std::string& siUnit);

// ---- row help ----
// The help id of a row label (the first entry of the help table that matches); none when the
// label has no help.
std::optional<int> InputRowHelpId(const std::string& label);
// Opens the label's help topic through the help launcher; false, opening nothing, for a label
// without help.
bool ShowInputRowHelp(const std::string& label);
