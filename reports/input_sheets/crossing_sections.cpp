// The crossing sections of the input grid: one row plan per section, from which both the fill
// and the row count come.
#include "reports/input_sheets/crossing_sections.h"

#include "engine/records/crossing_flow.h"
#include "foundation/settings/analysis_options.h"
#include "platform/desktop/text_metrics.h"

// Turns a crossing's discharge, tailwater and roadway input into grid rows in two steps: a plan
// function reads the crossing and decides which rows apply, then FillSection writes that plan to
// the grid. The counts are the sizes of the same plans, so the row count set before filling holds
// only while the crossing stays unchanged until the fills end. The three fills share one row index
// by reference, each going on from where the one before stopped.
const std::vector<std::string> kDischargeMethodOptions = {"Minimum, Design, and Maximum",
                                                          "User-Defined", "Recurrence"};
// The plan passes the stored channel type minus one as the selection, so reordering these entries
// would show another text for the same stored type.
const std::vector<std::string> kChannelTypeOptions = {
    "Rectangular Channel", "Trapezoidal Channel", "Triangular Channel",
    "Irregular Channel",   "Enter Rating Curve",  "Enter Constant Tailwater Elevation"};
const std::vector<std::string> kRoadwayShapeOptions = {"Constant Roadway Elevation", "Irregular"};
// Surface 3 gives selection 2, the last entry, and is also the value that adds the weir
// coefficient row.
const std::vector<std::string> kRoadwaySurfaceOptions = {"Paved", "Gravel",
                                                         "Input Discharge Coefficient"};

namespace {

constexpr int kLengthPrecision = 3;   // decimals of lengths, elevations, flows, n and ratios
constexpr int kSlopePrecision = 4;    // decimals of the channel slope
constexpr int kGivenWeirSurface = 3;  // the roadway surface whose weir coefficient is entered
// The weir coefficient's range as its units text in both systems (never converted).
constexpr char kWeirRangeUnits[] = "(2.5 - 3.095)";

// One row a section will write.
struct RowPlan {
  // The kind decides which of the later fields FillSection reads; the others keep their defaults.
  enum Kind { kHeading, kChoice, kNumber, kButton } kind;
  const char* label;
  double value = 0.0;  // number: the stored U.S. customary value
  const char* usUnit = "";
  const char* siUnit = "";
  int precision = kLengthPrecision;
  const std::vector<std::string>* options = nullptr;  // choice
  int selected = -1;                                  // choice
  const char* caption = "";                           // button
  bool optionalColour = false;  // the value cell takes the optional colour in optional mode
};
using SectionPlan = std::vector<RowPlan>;

RowPlan Heading(const char* label) { return {RowPlan::kHeading, label}; }
// Keeps the address of the list, not a copy, so the list must outlive the plan; a temporary vector
// here would leave a dangling pointer.
RowPlan Choice(const char* label, const std::vector<std::string>& options, int selected) {
  RowPlan r{RowPlan::kChoice, label};
  r.options = &options;
  r.selected = selected;
  r.optionalColour = true;  // the choice row right after the heading, in every section
  return r;
}
RowPlan Number(const char* label, double value, const char* usUnit, const char* siUnit,
               int precision = kLengthPrecision) {
  // The braces fill the members in declaration order, so moving a field of RowPlan would put these
  // values in the wrong places.
  RowPlan r{RowPlan::kNumber, label, value, usUnit, siUnit, precision};
  r.optionalColour = true;
  return r;
}
RowPlan Button(const char* label, const char* caption, bool optionalColour) {
  RowPlan r{RowPlan::kButton, label};
  r.caption = caption;
  r.optionalColour = optionalColour;
  return r;
}

// front() on an empty vector is undefined behaviour, so a crossing without stations or tailwater
// elevations shows 0 instead.
double FirstOr0(const std::vector<double>& values) { return values.empty() ? 0.0 : values.front(); }

// Minimum, design and maximum gives 5 rows: heading, method and three flows. Any other method
// gives 3, with one button in place of the flows.
SectionPlan DischargePlan(const ECrossing& crossing) {
  const crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  SectionPlan plan{Heading(kDischargeDataHeading),
                   Choice(kDischargeMethodLabel, kDischargeMethodOptions, flow.m_dischargeMethod)};
  if (flow.m_dischargeMethod == crossingFlow::kMinDesignMax) {
    plan.push_back(Number(kMinimumFlowLabel, flow.m_minimumFlow, "cfs", "cms"));
    plan.push_back(Number(kDesignFlowLabel, flow.m_designFlow, "cfs", "cms"));
    plan.push_back(Number(kMaximumFlowLabel, flow.m_maximumFlow, "cfs", "cms"));
  } else {
    plan.push_back(Button(kDischargeListLabel, kDefineCaption, false));
  }
  return plan;
}

SectionPlan TailwaterPlan(const ECrossing& crossing) {
  const TailwaterChannelData& channel = crossing.m_tailwaterChannel;
  const int type = channel.m_channelType;
  SectionPlan plan{Heading(kTailwaterDataHeading),
                   Choice(kChannelTypeLabel, kChannelTypeOptions, type - 1)};
  // Built once because its position varies: it leads for a rating curve or constant elevation,
  // comes last among the channel's numbers in the default case, and is left out for an irregular
  // channel.
  const RowPlan invert = Number(kChannelInvertLabel, channel.m_invertElevation, "ft", "m");
  switch (type) {
    case kTailwaterIrregular:
      plan.push_back(Button(kIrregularChannelLabel, kDefineCaption, true));
      break;
    case kTailwaterRatingCurve:
      plan.push_back(invert);
      plan.push_back(Button(kRatingCurveLabel, kDefineCaption, true));
      break;
    case kTailwaterConstantElevation:
      plan.push_back(invert);
      plan.push_back(
          Number(kConstantTailwaterLabel, FirstOr0(crossing.m_output.m_TWELEV), "ft", "m"));
      break;
    // A rectangular channel drops the side slope and a triangular one the bottom width, giving 7
    // rows each with the closing button. A trapezoidal or unknown type keeps both and has 8.
    default:  // rectangular, trapezoidal, triangular and any other value
      if (type != kTailwaterTriangular)
        plan.push_back(Number(kBottomWidthLabel, channel.m_bottomWidth, "ft", "m"));
      if (type != kTailwaterRectangular)
        plan.push_back(Number(kSideSlopeLabel, channel.m_sideSlope, "_:1", "_:1"));
      // The fourth decimal matters for flat channels: a slope of 0.0004 would show as 0.000 with
      // three.
      plan.push_back(
          Number(kChannelSlopeLabel, channel.m_channelSlope, "ft/ft", "m/m", kSlopePrecision));
      plan.push_back(Number(kChannelNLabel, channel.m_manningsN, "", ""));
      plan.push_back(invert);
      break;
  }
  // The rating curve type already has its row under this label, with the define caption, so the
  // label occurs once in every plan.
  if (type != kTailwaterRatingCurve) plan.push_back(Button(kRatingCurveLabel, kViewCaption, true));
  return plan;
}

SectionPlan RoadwayPlan(const ECrossing& crossing) {
  const RoadwayData& road = crossing.m_roadway;
  SectionPlan plan{Heading(kRoadwayDataHeading),
                   Choice(kRoadwayShapeLabel, kRoadwayShapeOptions, road.m_roadwayType - 1)};
  // A constant profile adds three numbers and an irregular one a single button. Any other type
  // adds no shape rows, but the surface and top width still follow.
  if (road.m_roadwayType == 1) {
    plan.push_back(Number(kFirstRoadwayStationLabel, FirstOr0(road.m_stations), "ft", "m"));
    plan.push_back(Number(kCrestLengthLabel, road.m_crestLength, "ft", "m"));
    plan.push_back(Number(kCrestElevationLabel, road.m_crestElevation, "ft", "m"));
  } else if (road.m_roadwayType == 2) {
    plan.push_back(Button(kIrregularShapeLabel, kDefineCaption, true));
  }
  RowPlan surface = Choice(kRoadwaySurfaceLabel, kRoadwaySurfaceOptions, road.m_surface - 1);
  plan.push_back(surface);
  if (road.m_surface == kGivenWeirSurface)
    plan.push_back(
        Number(kWeirCoefficientLabel, road.m_weirCoefficient, kWeirRangeUnits, kWeirRangeUnits));
  plan.push_back(Number(kTopWidthLabel, road.m_topWidth, "ft", "m"));
  return plan;
}

// Sets the sheet globals itself, so a section filled on its own gets the same settings as in the
// full grid. They are not restored afterwards.
int FillSection(const SectionPlan& plan, CSpreadSheetZOLT& grid, int& row, bool optional) {
  g_sheetColumnCount = kInputSheetColumns;
  g_culvertInputRows = true;
  g_sheetUnitsSI = IsSIUnits() != 0;
  for (const RowPlan& r : plan) {
    switch (r.kind) {
      case RowPlan::kHeading:
        AddHeadingRow(grid, row, r.label);
        // The icon and the optional cells go in after the heading is added, when row is the
        // heading's own index.
        SetRowIcon(grid, row, kHelpMarkHeadingImage);
        if (optional) {
          SetSheetCellText(grid, row, kValueColumn, kOptionalSectionText, g_colorHeading);
          SetCellTextStyle(grid, row, kValueColumn, g_colorBlack, kFontWeightBold);
          SetButtonCell(grid, row, kUnitsColumn, kOptionalInfoCaption);
        }
        continue;  // the heading has no value cell to colour
      case RowPlan::kChoice: AddComboRow(grid, row, r.label, *r.options, r.selected, ""); break;
      case RowPlan::kNumber: {
        double shown = r.value;
        AddFloatRow(grid, row, r.label, shown, r.usUnit, r.siUnit, "", false, r.precision);
        break;
      }
      case RowPlan::kButton: AddButtonRow(grid, row, r.label, r.caption, "", false); break;
    }
    // Runs after the row is added, so row points at the new row. The discharge list button is
    // planned without the colour and stays plain even in optional mode.
    if (optional && r.optionalColour) SetCellBackColor(grid, row, kValueColumn, g_colorInputGroup);
  }
  return row;
}

int CountOf(const SectionPlan& plan) { return static_cast<int>(plan.size()); }

}  // namespace

int CountDischargeRows(const ECrossing& crossing) { return CountOf(DischargePlan(crossing)); }
int CountTailwaterRows(const ECrossing& crossing) { return CountOf(TailwaterPlan(crossing)); }
int CountRoadwayRows(const ECrossing& crossing) { return CountOf(RoadwayPlan(crossing)); }

int CountCrossingRows(const ECrossing& crossing) {
  // The 1 is the header row. With three flows, a rectangular channel and a constant paved roadway
  // this is 1 + 5 + 7 + 7 = 20, so the last row index is 19.
  return 1 + CountDischargeRows(crossing) + CountTailwaterRows(crossing) +
         CountRoadwayRows(crossing);
}

int FillDischargeRows(ECrossing& crossing, CSpreadSheetZOLT& grid, int& row, bool optional) {
  return FillSection(DischargePlan(crossing), grid, row, optional);
}
int FillTailwaterRows(ECrossing& crossing, CSpreadSheetZOLT& grid, int& row, bool optional) {
  return FillSection(TailwaterPlan(crossing), grid, row, optional);
}
int FillRoadwayRows(ECrossing& crossing, CSpreadSheetZOLT& grid, int& row, bool optional) {
  return FillSection(RoadwayPlan(crossing), grid, row, optional);
}

int FillCrossingInputGrid(ECrossing& crossing, CSpreadSheetZOLT& grid, bool noFlow,
                          bool noTailwater, bool noOverTopping, bool autoSize) {
  grid.SetRowCount(CountCrossingRows(crossing));
  InitInputGrid(grid);
  // Starting on the header puts the first section heading in row 1.
  int row = 0;  // the header row
  FillDischargeRows(crossing, grid, row, noFlow);
  FillTailwaterRows(crossing, grid, row, noTailwater);
  FillRoadwayRows(crossing, grid, row, noOverTopping);
  // Without autoSize the grid is left unfinished and the caller gets the last row index; the 0
  // returned below is no row position.
  if (!autoSize) return row;
  FinishInputGrid(grid);
  return 0;
}
