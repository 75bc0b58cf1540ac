// The crossing grid's read-back rules by label: the accepted range of each number in U.S.
// customary units, and the store of each chosen entry.
#include "dialogs/input/crossing_readback.h"

#include <cmath>
#include <optional>
#include <string>

#include "reports/input_sheets/crossing_sections.h"

namespace {

// Accepted weir coefficients (ft^0.5/s). The units text shows 3.095, the limit of the input
// checks; the grid has always accepted up to 3.1.
constexpr double kWeirCoefficientMin = 2.5;
constexpr double kWeirCoefficientMax = 3.1;
constexpr double kChannelNMax = 0.2;  // largest accepted channel Manning's n

enum class Accept { kAnyNumber, kNonNegative, kChannelN, kWeirCoefficient };

// Both ends of a range are accepted: a Manning's n of 0.2 passes and 0.21 is refused. The two
// rules with an upper limit belong to rows without units, so their limits hold for the same number
// in both unit systems.
bool Accepts(Accept rule, double value) {
  if (!std::isfinite(value)) return false;  // "inf" and "nan" read as numbers but are no input
  switch (rule) {
    case Accept::kAnyNumber: return true;
    case Accept::kNonNegative: return value >= 0.0;
    case Accept::kChannelN: return value >= 0.0 && value <= kChannelNMax;
    case Accept::kWeirCoefficient:
      return value >= kWeirCoefficientMin && value <= kWeirCoefficientMax;
  }
  return false;
}

// Gives an empty list its first entry so that there is something to refer to; later entries stay
// as they are. The reference is good only until the vector grows, so it is used at once.
double& FirstEntry(std::vector<double>& values) {
  if (values.empty()) values.push_back(0.0);
  return values.front();
}

struct NumberRule {
  const char* label;
  Accept accept;
  const char* usUnit;
  const char* siUnit;  // "": stored as typed in both systems
  // Finds the field in the crossing being edited. It is called only after the number was accepted,
  // because FirstEntry may add an entry and a refused number must leave the crossing unchanged.
  double& (*target)(ECrossing&);
};

// Rows are matched by label, and the first match decides, so a label may stand here only once and
// not among the choice rules, which are searched earlier.
const NumberRule kNumberRules[] = {
    {kMinimumFlowLabel, Accept::kNonNegative, "cfs", "cms",
     [](ECrossing& x) -> double& { return x.m_output.m_crossingFlow.m_minimumFlow; }},
    {kDesignFlowLabel, Accept::kNonNegative, "cfs", "cms",
     [](ECrossing& x) -> double& { return x.m_output.m_crossingFlow.m_designFlow; }},
    {kMaximumFlowLabel, Accept::kNonNegative, "cfs", "cms",
     [](ECrossing& x) -> double& { return x.m_output.m_crossingFlow.m_maximumFlow; }},
    {kConstantTailwaterLabel, Accept::kAnyNumber, "ft", "m",
     [](ECrossing& x) -> double& { return FirstEntry(x.m_output.m_TWELEV); }},
    {kBottomWidthLabel, Accept::kNonNegative, "ft", "m",
     [](ECrossing& x) -> double& { return x.m_tailwaterChannel.m_bottomWidth; }},
    {kSideSlopeLabel, Accept::kNonNegative, "", "",
     [](ECrossing& x) -> double& { return x.m_tailwaterChannel.m_sideSlope; }},
    {kChannelSlopeLabel, Accept::kNonNegative, "", "",
     [](ECrossing& x) -> double& { return x.m_tailwaterChannel.m_channelSlope; }},
    {kChannelNLabel, Accept::kChannelN, "", "",
     [](ECrossing& x) -> double& { return x.m_tailwaterChannel.m_manningsN; }},
    {kChannelInvertLabel, Accept::kAnyNumber, "ft", "m",
     [](ECrossing& x) -> double& { return x.m_tailwaterChannel.m_invertElevation; }},
    {kFirstRoadwayStationLabel, Accept::kNonNegative, "ft", "m",
     [](ECrossing& x) -> double& { return FirstEntry(x.m_roadway.m_stations); }},
    {kCrestLengthLabel, Accept::kNonNegative, "ft", "m",
     [](ECrossing& x) -> double& { return x.m_roadway.m_crestLength; }},
    {kCrestElevationLabel, Accept::kAnyNumber, "ft", "m",
     [](ECrossing& x) -> double& { return x.m_roadway.m_crestElevation; }},
    {kWeirCoefficientLabel, Accept::kWeirCoefficient, "", "",
     [](ECrossing& x) -> double& { return x.m_roadway.m_weirCoefficient; }},
    {kTopWidthLabel, Accept::kNonNegative, "ft", "m",
     [](ECrossing& x) -> double& { return x.m_roadway.m_topWidth; }},
};

// A chosen entry index into the crossing.
struct ChoiceRule {
  const char* label;
  // Gets the zero-based position of the chosen entry; each rule turns it into the value its field
  // uses.
  void (*store)(ECrossing&, int index);
};

const ChoiceRule kChoiceRules[] = {
    {kDischargeMethodLabel, [](ECrossing& x, int i) { x.m_output.m_crossingFlow.SetMethod(i); }},
    {kChannelTypeLabel,
     [](ECrossing& x, int i) {
       // The stored types count from 1, so the first entry, index 0, becomes 1. The type is set
       // before the invert update, which then runs on the new type.
       x.m_tailwaterChannel.m_channelType = i + 1;
       x.m_tailwaterChannel.UpdateIrregularInvert();
     }},
    {kRoadwayShapeLabel, [](ECrossing& x, int i) { x.m_roadway.m_roadwayType = i + 1; }},
    {kRoadwaySurfaceLabel, [](ECrossing& x, int i) { x.m_roadway.m_surface = i + 1; }},
};

}  // namespace

// Stores the edited row in the crossing, trying the choices first and then the numbers. False
// means that nothing was stored: the label is unknown, no entry is chosen, or the number is
// missing or out of range. GridEdit passes this on to the grid as a refusal.
bool ReadCrossingInputGrid(ECrossing& crossing, CSpreadSheetZOLT& grid, int row) {
  const std::string label = SheetRowLabel(grid, row);
  for (const ChoiceRule& rule : kChoiceRules) {
    if (label != rule.label) continue;
    const int index = SheetRowChoice(grid, row);
    if (index < 0) return false;
    rule.store(crossing, index);
    return true;
  }
  for (const NumberRule& rule : kNumberRules) {
    if (label != rule.label) continue;
    const std::optional<double> typed = SheetRowNumber(grid, row);
    // The range is checked on the number as typed, before conversion. For lengths and flows the
    // only limit is zero, which is the same in feet and metres, so the order does no harm there.
    if (!typed || !Accepts(rule.accept, *typed)) return false;
    rule.target(crossing) = TypedToStoredUnits(*typed, rule.usUnit, rule.siUnit);
    return true;
  }
  return false;
}
