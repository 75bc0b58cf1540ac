#pragma once
// The culvert grid of the crossing input dialog, the report and the AOP pages: its CULVERT DATA
// section (name, shape, materials, size, dimensions, Manning's n, culvert type, inlet rows),
// built from the shape database, and the whole grid with the SITE DATA section below it.
//
// The fill changes the culvert: an out-of-range material or entrance type is reset, Manning's n
// is initialised from the database, an embedded culvert without bottom n gets 0.035, the lower
// section's n defaults are filled, and the inlet-type and inlet-configuration names become the
// texts shown. The counts make the same resets, so a count always equals the rows written.

#include <string>
#include <vector>

#include "reports/input_sheets/input_sheet.h"
#include "engine/barrel/culvert_calcs.h"
#include "foundation/shape_db/shape_db.h"

// ---- row labels (the fill and the read-back both use these) ----
inline constexpr char kNameLabel[] = "Name";
inline constexpr char kShapeLabel[] = "Shape";
inline constexpr char kSizeLabel[] = "Size";
inline constexpr char kCoordinatesLabel[] = "Coordinates";
inline constexpr char kDiameterLabel[] = "Diameter";
inline constexpr char kSpanLabel[] = "Span";
inline constexpr char kMaxSpanLabel[] = "Max Span";
inline constexpr char kRiseLabel[] = "Rise";
inline constexpr char kManningsNLabel[] = "Manning's n";
inline constexpr char kManningsNTopLabel[] = "Manning's n (Top/Sides)";
inline constexpr char kManningsNBottomLabel[] = "Manning's n (Bottom)";
inline constexpr char kLowFlowBottomNLabel[] = "Manning's n at Low Flow (Bottom)";
inline constexpr char kHighFlowBottomNLabel[] = "Manning's n at High Flow (Bottom)";
inline constexpr char kPeakFlowBottomNLabel[] = "Manning's n at Peak Flow (Bottom)";
inline constexpr char kUpperNLabel[] = "Upper Section Manning's n";
inline constexpr char kUpperNTopLabel[] = "Upper Section Manning's n (Top/Sides)";
inline constexpr char kUpperNBottomLabel[] = "Upper Section Manning's n (Bottom)";
inline constexpr char kUpperMiddleNLabel[] = "Upper & Middle Section Manning's n";
inline constexpr char kUpperMiddleNTopLabel[] = "Upper & Middle Section Manning's n (Top/Sides)";
inline constexpr char kUpperMiddleNBottomLabel[] = "Upper & Middle Section Manning's n (Bottom)";
inline constexpr char kLowerNLabel[] = "Lower Section Manning's n";
inline constexpr char kLowerNTopLabel[] = "Lower Section Manning's n (Top/Sides)";
inline constexpr char kLowerNBottomLabel[] = "Lower Section Manning's n (Bottom)";
inline constexpr char kFaceWidthLabel[] = "Face Width";
inline constexpr char kSideTaperLabel[] = "Side Taper (4:1 to 6:1)";
inline constexpr char kFaceHeightLabel[] = "Face Height";
inline constexpr char kTaperedDepressionSlopeLabel[] = "Depression Slope (2:1 to 3:1)";
inline constexpr char kThroatDepressionLabel[] = "Throat Depression";
inline constexpr char kMiteredFaceLabel[] = "Mitered Face";
inline constexpr char kMiteredCrestLengthLabel[] = "Mitered Crest Length";
inline constexpr char kDepressionLabel[] = "Depression";
inline constexpr char kDepressionSlopeLabel[] = "Depression Slope (2-3)";
inline constexpr char kCrestWidthLabel[] = "Crest Width";

// The two culvert types after the entrance types of the "Culvert Type" list.
inline constexpr char kSingleBrokenBackOption[] = "Single Broken-back";
inline constexpr char kDoubleBrokenBackOption[] = "Double Broken-back";
extern const std::vector<std::string> kYesNoOptions;      // "No", "Yes"
extern const std::vector<std::string> kTrueFalseOptions;  // "False", "True"
// The texts of the rows the AOP pages show for a bottom n that did not converge; the high-flow
// text breaks into two lines.
extern const char* const kLowFlowNotConvergedText;
extern const char* const kHighFlowNotConvergedText;
extern const char* const kPeakFlowNotConvergedText;
// The value cell of a Manning's n that has no result (its computation did not converge).
inline constexpr char kNotComputedText[] = "not computed";
// Shown in place of the shape's rows when the shape database does not hold the culvert's shape.
inline constexpr char kShapeNotInDatabaseText[] =
    "This culvert's shape is not in the shape database.";

// What the AOP pages pass for the bottom n of their three design flows; the crossing dialog and
// the report pass CulvertRowOptions() (no flow values, all converged).
struct CulvertRowOptions {
  double lowFlowBottomN = -1.0;  // -1: not given; not finite: no result, shown as kNotComputedText
  double highFlowBottomN = -1.0;
  double peakFlowBottomN = -1.0;
  bool hideFlowValues = false;
  bool lowFlowConverged = true;
  bool highFlowConverged = true;
  bool peakFlowConverged = true;
};

// The whole culvert grid: sets the row count, prepares the grid, appends CULVERT DATA and SITE
// DATA. With finish, sizes the grid and answers 0; else the index of the last row written.
// `reloadGeometry` is set (never cleared) when the shape has an "Embedment Depth" dimension
// that the database fills (code -2 or -3): the owner then calls LoadCulvertShapeGeometry once.
int FillCulvertInputGrid(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, bool& reloadGeometry,
                         bool finish);
// 1 (the header) + CountCulvertRows + CountSiteDataRows, for the crossing dialog's arguments.
int CountCulvertGridRows(EQV7CulvertCalcs& culvert);

// Appends the CULVERT DATA rows after `row`, leaves `row` on the last row written and answers it.
int FillCulvertDataRows(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                        bool& reloadGeometry, double lowFlowBottomN, double highFlowBottomN,
                        double peakFlowBottomN, bool hideFlowValues, bool lowFlowConverged,
                        bool highFlowConverged, bool peakFlowConverged);
int FillCulvertDataRows(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                        bool& reloadGeometry, const CulvertRowOptions& options);
// The rows FillCulvertDataRows appends for the same culvert and arguments, after the same
// material and entrance-type resets (a material 0 becomes 1 as well).
int CountCulvertRows(EQV7CulvertCalcs& culvert, double lowFlowBottomN, double highFlowBottomN,
                     double peakFlowBottomN, bool hideFlowValues, bool lowFlowConverged,
                     bool highFlowConverged, bool peakFlowConverged);
int CountCulvertRows(EQV7CulvertCalcs& culvert, const CulvertRowOptions& options);

// ---- the culvert's entries in the shape database (null where the database has none) ----
// The culvert's shape, when the database holds it.
const ShapeDbShape* CulvertShape(const EQV7CulvertCalcs& culvert);
// The culvert's own material of its shape (1-based number given; the record's by default).
const ShapeDbMaterial* CulvertMaterial(const EQV7CulvertCalcs& culvert, int material);
const ShapeDbMaterial* CulvertMaterial(const EQV7CulvertCalcs& culvert);
// The embedded-culvert table's material for this culvert.
const ShapeDbMaterial* EmbeddedCulvertMaterial(const EQV7CulvertCalcs& culvert);
