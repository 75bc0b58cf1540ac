// The SITE DATA section: one row plan, from which both the fill and the row count come.
#include "reports/input_sheets/site_data_rows.h"

#include <optional>

#include "reports/input_sheets/input_sheet.h"
#include "reports/input_sheets/sheet_plan.h"
#include "foundation/settings/analysis_options.h"
#include "ui/grid/sheet_rows.h"

// The order is tied to the stored option: the choice row selects option minus 1, so option 2 shows
// the second text.
const std::vector<std::string> kSiteDataOptions = {"Embankment Toe Data", "Culvert Invert Data"};

namespace {

constexpr int kToeDataOption = 1;
constexpr int kInvertDataOption = 2;
constexpr int kSlopePrecision = 6;            // decimals of a computed slope
constexpr double kAdverseSlopeLimit = -1e-7;  // ft/ft: a slope at or below this rises downstream

// A computed slope row, or none for an undefined slope.
std::optional<SheetRowPlan> SlopeRow(const std::string& label, double slope) {
  // The undefined marker must be caught before the colour is chosen, because -9999.99 lies below
  // the adverse limit and would be painted as an adverse slope.
  if (slope == kUndefinedValue) return std::nullopt;
  // A slope of -0.01 turns peach, exactly 0 turns yellow and 0.02 turns blue.
  SheetRowPlan r = PlanNumber(label, slope, "ft/ft", "m/m", true, kSlopePrecision);
  // Adverse and horizontal barrels are computed too; the colours tell them apart.
  r.valueColor = slope <= kAdverseSlopeLimit ? g_colorPalePeach
                 : slope == 0.0              ? g_colorPaleYellow
                                             : g_colorPaleBlue;
  return r;
}

SheetRowPlan Length(const char* label, double value) { return PlanNumber(label, value, "ft", "m"); }
// A horizontal-to-vertical ratio has no dimension, so both unit systems get the same unit text.
SheetRowPlan EmbankmentSlope(const char* label, double value) {
  return PlanNumber(label, value, "_:1", "_:1");
}

// The section's rows; a broken-back culvert's option becomes 2 in the record.
SheetPlan SiteDataPlan(EQV7CulvertCalcs& culvert) {
  // A reference into the caller's record, not a copy: the option set below for a broken-back
  // culvert is written through it.
  SiteData& site = culvert.m_siteData;
  const int brokenBack = culvert.m_brokenBackData.m_brokenBackType;
  SheetPlan plan{PlanHeading(kSiteDataHeading)};
  // The option has to be settled before the branches below read it. A broken-back culvert gets no
  // choice row, because its option is fixed to the inverts.
  if (IsBrokenBack(culvert))
    site.m_siteDataOption = kInvertDataOption;
  else
    plan.push_back(PlanChoice(kSiteDataOptionLabel, kSiteDataOptions, site.m_siteDataOption - 1));

  // An option other than 1 or 2 adds no point rows, and its index, for example -1 for option 0,
  // lies outside the choice list.
  if (site.m_siteDataOption == kToeDataOption) {
    plan.push_back(Length(kUpstreamStationLabel, site.m_upstreamStation));
    plan.push_back(Length(kUpstreamElevationLabel, site.m_upstreamElevation));
    plan.push_back(EmbankmentSlope(kUpstreamEmbankmentSlopeLabel, site.m_upstreamEmbankmentSlope));
    plan.push_back(Length(kDownstreamStationLabel, site.m_downstreamStation));
    plan.push_back(Length(kDownstreamElevationLabel, site.m_downstreamElevation));
    plan.push_back(
        EmbankmentSlope(kDownstreamEmbankmentSlopeLabel, site.m_downstreamEmbankmentSlope));
  } else if (site.m_siteDataOption == kInvertDataOption) {
    plan.push_back(Length(kInletStationLabel, site.m_inletStation));
    plan.push_back(Length(kInletElevationLabel, site.m_inletElevation));
    // The break points sit between inlet and outlet, so the rows run downstream: two rows for a
    // single break, four for a double one.
    if (brokenBack == 1) {
      plan.push_back(Length(kBreakStationLabel, site.m_breakStation));
      plan.push_back(Length(kBreakElevationLabel, site.m_breakElevation));
    } else if (brokenBack == 2) {
      plan.push_back(Length(kUpperBreakStationLabel, site.m_upperBreakStation));
      plan.push_back(Length(kUpperBreakElevationLabel, site.m_upperBreakElevation));
      plan.push_back(Length(kLowerBreakStationLabel, site.m_lowerBreakStation));
      plan.push_back(Length(kLowerBreakElevationLabel, site.m_lowerBreakElevation));
    }
    plan.push_back(Length(kOutletStationLabel, site.m_outletStation));
    plan.push_back(Length(kOutletElevationLabel, site.m_outletElevation));
  }
  plan.push_back(PlanInteger(kNumberOfBarrelsLabel, site.m_numberOfBarrels));

  // Undefined slopes come back empty and are dropped below, so the row count depends on the data
  // as well as on the type. A single broken-back culvert with both slopes defined gives 1 heading,
  // 6 point rows, 1 barrel row and 2 slopes: 10 rows.
  std::vector<std::optional<SheetRowPlan>> slopes;
  if (brokenBack == 1) {
    // The flag passed to the upper and runout slope getters is false for a single break and true
    // for a double one.
    slopes = {SlopeRow(kUpperBarrelSlopeLabel, site.GetUpperBarrelSlope(false)),
              SlopeRow(kRunoutBarrelSlopeLabel, site.GetRunoutBarrelSlope(false))};
  } else if (brokenBack == 2) {
    slopes = {SlopeRow(kUpperBarrelSlopeLabel, site.GetUpperBarrelSlope(true)),
              SlopeRow(kSteepBarrelSlopeLabel, site.GetSteepBarrelSlope()),
              SlopeRow(kRunoutBarrelSlopeLabel, site.GetRunoutBarrelSlope(true))};
  } else {
    slopes = {SlopeRow(kCulvertSlopeLabel, site.GetCulvertSlope())};
  }
  for (const std::optional<SheetRowPlan>& s : slopes)
    if (s) plan.push_back(*s);
  return plan;
}

// Sets shared globals that keep their values after the section is written. CountSiteDataRows and
// AddComputedSlopeRow do not touch them, so the latter writes its row under whatever settings are
// current.
void StartSection() {
  g_sheetColumnCount = kInputSheetColumns;
  g_culvertInputRows = true;
  g_sheetUnitsSI = IsSIUnits() != 0;
}

}  // namespace

// The settings come first, then the plan is built in full before its first row reaches the grid.
int FillSiteDataRows(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row) {
  StartSection();
  return WriteSheetPlan(SiteDataPlan(culvert), grid, row);
}

// Counts by building the same plan as the fill, so a slope that is left out there is left out here
// too.
int CountSiteDataRows(const EQV7CulvertCalcs& culvert) {
  EQV7CulvertCalcs copy = culvert;  // the plan's option change stays in the copy
  return PlanRowCount(SiteDataPlan(copy));
}

// An undefined slope leaves both the grid and `row` as they were; otherwise a plan of one entry
// goes through the common writer and gets its colour there.
void AddComputedSlopeRow(const EQV7CulvertCalcs&, CSpreadSheetZOLT& grid, int& row,
                         const std::string& label, double slope) {
  if (std::optional<SheetRowPlan> r = SlopeRow(label, slope)) WriteSheetPlan({*r}, grid, row);
}

bool IsBrokenBack(const EQV7CulvertCalcs& culvert) {
  const int type = culvert.m_brokenBackData.m_brokenBackType;
  return type == 1 || type == 2;
}
