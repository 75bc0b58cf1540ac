#pragma once
// The SITE DATA section of the culvert grid: the embankment toes or the culvert inverts, the
// break points of a broken-back barrel, the number of barrels and the barrel slopes that follow
// from those points. Stations and elevations are stored in ft and shown in m while SI is set.

#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "ui/grid/spreadsheet.h"

inline constexpr char kSiteDataOptionLabel[] = "Site Data Input Option";
inline constexpr char kUpstreamStationLabel[] = "Upstream Station";
inline constexpr char kUpstreamElevationLabel[] = "Upstream Elevation";
inline constexpr char kUpstreamEmbankmentSlopeLabel[] = "Upstream Embankment Slope (H:V)";
inline constexpr char kDownstreamStationLabel[] = "Downstream Station";
inline constexpr char kDownstreamElevationLabel[] = "Downstream Elevation";
inline constexpr char kDownstreamEmbankmentSlopeLabel[] = "Downstream Embankment Slope (H:V)";
inline constexpr char kInletStationLabel[] = "Inlet Station";
inline constexpr char kInletElevationLabel[] = "Inlet Elevation";
inline constexpr char kOutletStationLabel[] = "Outlet Station";
inline constexpr char kOutletElevationLabel[] = "Outlet Elevation";
inline constexpr char kBreakStationLabel[] = "Break Station";
inline constexpr char kBreakElevationLabel[] = "Break Elevation";
inline constexpr char kUpperBreakStationLabel[] = "Upper Break Station";
inline constexpr char kUpperBreakElevationLabel[] = "Upper Break Elevation";
inline constexpr char kLowerBreakStationLabel[] = "Lower Break Station";
inline constexpr char kLowerBreakElevationLabel[] = "Lower Break Elevation";
inline constexpr char kNumberOfBarrelsLabel[] = "Number of Barrels";
inline constexpr char kCulvertSlopeLabel[] = "Computed Culvert Slope";
inline constexpr char kUpperBarrelSlopeLabel[] = "Computed Upper Barrel Slope";
inline constexpr char kSteepBarrelSlopeLabel[] = "Computed Steep Barrel Slope";
inline constexpr char kRunoutBarrelSlopeLabel[] = "Computed Runout Barrel Slope";

// "Embankment Toe Data" (option 1), "Culvert Invert Data" (option 2).
extern const std::vector<std::string> kSiteDataOptions;

// Appends the SITE DATA rows after `row` and answers the index of the last row written. A
// broken-back culvert is stored with option 2 (its rows are always the inverts).
int FillSiteDataRows(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row);
// The rows FillSiteDataRows appends for the culvert.
int CountSiteDataRows(const EQV7CulvertCalcs& culvert);
// One read-only slope row (ft/ft, m/m, 6 decimals), coloured for an adverse, a horizontal or a
// falling barrel; nothing for an undefined slope (-9999.99).
void AddComputedSlopeRow(const EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                         const std::string& label, double slope);

bool IsBrokenBack(const EQV7CulvertCalcs& culvert);  // single or double
