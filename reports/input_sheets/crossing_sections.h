#pragma once
// The crossing grid of the crossing input dialog and of the report: the DISCHARGE DATA,
// TAILWATER DATA and ROADWAY DATA sections of one crossing and their row counts (the read-back
// of an edited row is the dialogs' own, dialogs/input/crossing_readback.h). Values are stored in U.S.
// customary units and shown in the display system; the rows depend on the discharge method,
// the channel type, the roadway profile shape and the roadway surface.

#include <string>
#include <vector>

#include "reports/input_sheets/input_sheet.h"
#include "engine/crossing/crossing.h"

// ---- row labels (the fill and the read-back both use these) ----
inline constexpr char kDischargeMethodLabel[] = "Discharge Method";
inline constexpr char kMinimumFlowLabel[] = "Minimum Flow";
inline constexpr char kDesignFlowLabel[] = "Design Flow";
inline constexpr char kMaximumFlowLabel[] = "Maximum Flow";
inline constexpr char kDischargeListLabel[] = "Discharge List";
inline constexpr char kChannelTypeLabel[] = "Channel Type";
inline constexpr char kIrregularChannelLabel[] = "Irregular Channel";
inline constexpr char kBottomWidthLabel[] = "Bottom Width";
inline constexpr char kSideSlopeLabel[] = "Side Slope (H:V)";
inline constexpr char kChannelSlopeLabel[] = "Channel Slope";
inline constexpr char kChannelNLabel[] = "Manning's n (channel)";
inline constexpr char kChannelInvertLabel[] = "Channel Invert Elevation";
inline constexpr char kConstantTailwaterLabel[] = "Constant Tailwater Elevation";
inline constexpr char kRatingCurveLabel[] = "Rating Curve";
inline constexpr char kRoadwayShapeLabel[] = "Roadway Profile Shape";
inline constexpr char kFirstRoadwayStationLabel[] = "First Roadway Station";
inline constexpr char kCrestLengthLabel[] = "Crest Length";
inline constexpr char kCrestElevationLabel[] = "Crest Elevation";
inline constexpr char kIrregularShapeLabel[] = "Irregular Shape";
inline constexpr char kRoadwaySurfaceLabel[] = "Roadway Surface";
inline constexpr char kWeirCoefficientLabel[] = "Weir Coefficient";
inline constexpr char kTopWidthLabel[] = "Top Width";

// Button captions of the command rows ("Define..." is the sheets' own, in input_sheet.h).
inline constexpr char kViewCaption[] = "View...";
inline constexpr char kOptionalInfoCaption[] = "Optional Info...";
// The heading's value text of a section a host model supplies.
inline constexpr char kOptionalSectionText[] = "Optional--Model will determine values";

// Choice lists, in entry order.
extern const std::vector<std::string> kDischargeMethodOptions;
extern const std::vector<std::string> kChannelTypeOptions;
extern const std::vector<std::string> kRoadwayShapeOptions;
extern const std::vector<std::string> kRoadwaySurfaceOptions;

// Fills the grid with the three sections (optional mode per section) after setting its row
// count; with autoSize, finishes the grid and answers 0, else the index of the last row written.
int FillCrossingInputGrid(ECrossing& crossing, CSpreadSheetZOLT& grid, bool noFlow,
                          bool noTailwater, bool noOverTopping, bool autoSize);
// 1 (the header) + the three sections; each count is the number of rows its fill appends.
int CountCrossingRows(const ECrossing& crossing);
int CountDischargeRows(const ECrossing& crossing);
int CountTailwaterRows(const ECrossing& crossing);
int CountRoadwayRows(const ECrossing& crossing);
// Append one section after `row`; answer the index of the last row written.
int FillDischargeRows(ECrossing& crossing, CSpreadSheetZOLT& grid, int& row, bool optional);
int FillTailwaterRows(ECrossing& crossing, CSpreadSheetZOLT& grid, int& row, bool optional);
int FillRoadwayRows(ECrossing& crossing, CSpreadSheetZOLT& grid, int& row, bool optional);
