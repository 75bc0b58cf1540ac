// The water-surface profile data dialog (template 187).
#include "dialogs/results/profile_data_dialog.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "dialogs/computed_values.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/units.h"
#include "ui/grid/sheet_rows.h"

namespace profileData {

namespace {

using D = CDlgQV7ProfileData;

// Lists the computed water-surface profile of one culvert, a row per point. OnInitDialog checks
// the indexes, analyses the crossing, computes the profile and then fills the parallel lists from
// one of three sources: the segments of a broken-back culvert, the engine's own plot data, or
// geometry worked out here from the plotted elevations. FillProfileDataGrid then turns the lists
// into rows. The lists stay in U.S. customary units, and NaN in them stands for a value that
// cannot be given.
constexpr int kEmbeddedShapeCode = 5;  // the shape database's embedded-culvert table
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

const DialogTemplate kTemplate{
    D::kTemplateId,
    "Water Surface Profile Data",
    501,
    285,
    true,
    {
        {ControlKind::kGrid, D::kGridId, "", 7, 7, 487, 252},
        {ControlKind::kButton, IDOK, "OK", 444, 265, 50, 14, kStyleDefault},
        {ControlKind::kSizeGrip, D::kSizeGripId, "", 491, 275, 10, 10},
    }};

// The unit pair is only what the conversion needs: velocity uses "ft" to "m" because the seconds
// are the same in both systems, and the slope has none because it is a ratio.
struct Column {
  const char* us;
  const char* si;
  int decimals;
  const char* from;  // nullptr: shown as stored
  const char* to;
};

const Column kColumnDefs[D::kColumns] = {
    {"Distance from Inlet (ft)", "Distance from Inlet (m)", 3, "ft", "m"},
    {"Depth (ft)", "Depth (m)", 3, "ft", "m"},
    {"Area (ft^2)", "Area (m^2)", 3, "ft^2", "m^2"},
    {"Velocity (ft/s)", "Velocity (m/s)", 3, "ft", "m"},
    {"Hydraulic Radius (ft)", "Hydraulic Radius (m)", 3, "ft", "m"},
    {"Manning's n", "Manning's n", 3, nullptr, nullptr},
    {"Energy Slope (ft/ft)", "Energy Slope (m/m)", 4, nullptr, nullptr},
    {"Boundary Shear Stress (psf)", "Boundary Shear Stress (Pa)", 3, "psf", "Pa"},
    {"Max Shear Stress (psf)", "Max Shear Stress (Pa)", 3, "psf", "Pa"},
};

constexpr int kWidths[][2] = {{0, 125}, {1, 65}, {2, 70}, {3, 80}, {6, 110}};  // column, px

// A list shorter than the stations yields NaN, which ends as an empty cell instead of a read past
// the end.
double At(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : kNoValue; }

}  // namespace

bool IsFullBarrelFlowType(const std::string& code) {
  // The length is tested first so that code[1] exists. The casts are needed because toupper is
  // undefined for negative char values. "ffc" passes; a code with "FF" further on does not.
  return code.size() >= 2 && std::toupper(static_cast<unsigned char>(code[0])) == 'F' &&
         std::toupper(static_cast<unsigned char>(code[1])) == 'F';
}

CDlgQV7ProfileData::CDlgQV7ProfileData() : CDialogZOLT(kTemplate, nullptr) {
  m_grid = Grid(kGridId);
  ClearLists();
}

void CDlgQV7ProfileData::ClearLists() {
  for (std::vector<double>* list :
       {&m_distances, &m_elevations, &m_depths, &m_areas, &m_velocities, &m_hydraulicRadii,
        &m_manningsN, &m_energySlopes, &m_boundaryShears, &m_maxShears})
    list->clear();
}

void CDlgQV7ProfileData::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  m_grid = Grid(kGridId);
}

// Distance and depth are kept even without a section, so the point still gets its row. A NaN area
// or radius also fails the test. The two shears differ only in radius against depth: at depth 2 ft
// and radius 1 ft the maximum is twice the boundary shear. Elevations are not added here; a caller
// that has them appends them itself.
void CDlgQV7ProfileData::AppendPoint(double distance, double depth, double area, double velocity,
                                     double radius, double n, double energySlope) {
  m_distances.push_back(distance);
  m_depths.push_back(depth);
  // Velocity and energy slope divide by the area and the radius: without a section they are not shown.
  const bool section = area > 0.0 && radius > 0.0 && std::isfinite(area) && std::isfinite(radius);
  m_areas.push_back(section ? area : kNoValue);
  m_velocities.push_back(section ? velocity : kNoValue);
  m_hydraulicRadii.push_back(section ? radius : kNoValue);
  m_manningsN.push_back(section ? n : kNoValue);
  m_energySlopes.push_back(section ? energySlope : kNoValue);
  m_boundaryShears.push_back(section ? kWaterUnitWeight * radius * energySlope : kNoValue);
  m_maxShears.push_back(section ? kWaterUnitWeight * depth * energySlope : kNoValue);
}

bool CDlgQV7ProfileData::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  SetMinWindowSize(150, 150);
  ClearLists();
  m_grid->DeleteAllItems();
  if (!m_crossing || m_flowIndex < 0 || m_culvertIndex < 0 ||
      m_culvertIndex >= static_cast<int>(m_crossing->m_culverts.size()))
    return false;
  ECrossing& crossing = *m_crossing;
  EQV7CulvertCalcs& culvert = crossing.m_culverts[static_cast<size_t>(m_culvertIndex)];
  const int barrels = culvert.m_siteData.m_numberOfBarrels;
  if (barrels < 1) return false;
  const ComputationKeepsProjectUnchanged computing;
  AnalyzeCrossing(crossing, false);
  // A reference, not a copy, so results that ComputeWaterSurfaceProfile stores in the crossing are
  // seen through it as well.
  const EQV7Output& out = crossing.m_output;
  // The flow count is known only after the analysis. With 12 flows the highest index accepted is
  // 10.
  if (m_flowIndex >= out.m_crossingFlow.GetNumFlows() - 1) return false;
  {
    // Several of these windows may be open at once: each says whose profile it lists.
    const bool si = IsSIUnits() != 0;
    const double total = out.m_crossingFlow.GetFlowFromIndex(m_flowIndex);
    char flow[64];
    std::snprintf(flow, sizeof flow, si ? "%.2f cms" : "%.1f cfs",
                  si ? ConvertUnitsCString("cfs", "cms", total) : total);
    SetTitle("Water Surface Profile Data - " + culvert.m_name + ", Total Discharge - " + flow);
  }
  ComputeWaterSurfaceProfile(culvert, m_flowIndex, m_culvertIndex, crossing);

  const size_t f = static_cast<size_t>(m_flowIndex);
  const size_t c = static_cast<size_t>(m_culvertIndex);
  const double flow = f < out.m_QP.size() ? At(out.m_QP[f], c) : kNoValue;
  // The table holds the flow of the whole culvert: 120 cfs in 3 barrels gives 40. A missing flow
  // counts as 0; the barrel count was checked above, so the division is defined.
  m_flowPerBarrel = std::isfinite(flow) ? flow / barrels : 0.0;
  std::string code;
  if (f < out.m_flowTypeTextTable.size() && c < out.m_flowTypeTextTable[f].size())
    code = out.m_flowTypeTextTable[f][c];

  const int brokenBack = culvert.m_brokenBackData.m_brokenBackType;
  if (brokenBack == 1 || brokenBack == 2) {
    const auto& data = culvert.m_brokenBackData;
    const SiteData& site = culvert.m_siteData;
    // Each segment counts stations from its own start, so the offset moves them to distances along
    // the whole culvert: with the upper break at 40 ft, station 10 of the middle barrel becomes
    // 50.
    auto appendSegment = [this](const brokenBack::BrokenBackCulvertData& s, double offset) {
      for (size_t i = 0; i < s.m_stationVec.size(); ++i)
        AppendPoint(s.m_stationVec[i] + offset, At(s.m_depthVec, i), At(s.m_areaVec, i),
                    At(s.m_velocityVec, i), At(s.m_hydraulicRadiusVec, i), At(s.m_manningsNVec, i),
                    At(s.m_frictionSlopeVec, i));
    };
    appendSegment(data.m_upperBarrel, 0.0);
    if (brokenBack == 2) appendSegment(data.m_middleBarrel, site.m_upperBreakStation);
    appendSegment(data.m_lowerBarrel,
                  brokenBack == 1 ? site.m_breakStation : site.m_lowerBreakStation);
  } else if (IsFullBarrelFlowType(code) || GetOutletControlOptionValue() == 1) {
    std::vector<double> topWidths;
    EQV7Output& output = crossing.m_output;
    culvert.BuildProfilePlotData(output, m_distances, m_depths, m_elevations, m_areas,
                                 m_hydraulicRadii, m_manningsN, m_energySlopes, m_boundaryShears,
                                 m_maxShears, m_velocities, topWidths, kWaterUnitWeight);
  } else {
    const std::vector<double>& stations = out.m_profilePlotDistances;
    const std::vector<double>& elevations = out.m_profilePlotElevations;
    const size_t points = std::min(stations.size(), elevations.size());
    const double z0 = At(out.m_inletInvertElev, c);
    const double s0 = At(out.m_barrelSlope, c);
    // The sign makes distances grow from the first point whichever way the stations run: for 200,
    // 150, ... 0 it is -1, and the second point gets -150 + 200 = 50.
    const double t = points > 0 && stations.front() > stations[points - 1] ? -1.0 : 1.0;
    const bool embedded = culvert.m_embedmentDepth > 0.0;
    for (size_t i = 0; i < points; ++i) {
      const double x = t * stations[i] - t * stations.front();
      // Depth is the water surface less the barrel bottom at x: with an inlet invert of 100, slope
      // 0.01 and x = 50 the bottom is 99.5, so elevation 102 gives depth 2.5.
      const double y = elevations[i] - (z0 - x * s0);
      m_elevations.push_back(elevations[i]);
      const int shape = culvert.m_shapeCode;
      // The shape code is switched for the geometry call alone and put back at once, so the
      // culvert keeps its own shape and the composite n is computed with that shape set.
      if (embedded) culvert.m_shapeCode = kEmbeddedShapeCode;
      culvert.ComputeGeometryAtDepth(y);
      culvert.m_shapeCode = shape;
      const double area = culvert.m_area;
      const double radius = culvert.m_hydraulicRadius;
      const double n = culvert.GetCompositeManningsN();
      double velocity = kNoValue, energySlope = kNoValue;
      if (area > 0.0 && radius > 0.0) {
        velocity = m_flowPerBarrel / area;
        // Manning's equation solved for the slope: the root is n V / (K R^(2/3)), squared below. A
        // radius of 8 ft gives 4 for the power, and twice the velocity gives four times the slope.
        const double root = n * velocity / (kManningK * std::pow(radius, 2.0 / 3.0));
        energySlope = root * root;
      }
      AppendPoint(x, y, area, velocity, radius, n, energySlope);
    }
  }
  m_grid->SetHandleTabKey(true);
  FillProfileDataGrid();
  return true;
}

void CDlgQV7ProfileData::FillProfileDataGrid() {
  const bool si = IsSIUnits() != 0;
  CSpreadSheetZOLT& grid = *m_grid;
  const size_t points = m_distances.size();
  grid.DeleteAllItems();
  grid.SetRowCount(static_cast<int>(points) + 1);
  grid.SetColumnCount(kColumns);
  grid.SetColumnResize(true);
  grid.SetFixedRowCount(1);
  g_sheetColumnCount = kColumns;
  for (const auto& [col, width] : kWidths) grid.SetColumnWidth(col, width);
  grid.ExpandLastColumn();
  AddParameterHeaderRow(grid);
  for (int col = 0; col < kColumns; ++col) {
    grid.SetText(0, col, si ? kColumnDefs[col].si : kColumnDefs[col].us);
    // Titles longer than their column wrap instead of being cut off.
    grid.SetFormat(0, col, kTextCenter | kTextVCenter | kTextWordBreak | kTextNoPrefix);
  }
  grid.AutoSizeRow(0);

  // Rows run from the smallest distance on even if the lists run the other way: with 5 points
  // reversed, row 1 shows entry 4 and row 5 entry 0. Testing points first avoids front() on an
  // empty list.
  const bool reverse = points > 0 && m_distances.front() > m_distances.back();
  // The order must match kColumnDefs, which supplies the title, decimals and units by the same
  // index.
  const std::vector<double>* lists[kColumns] = {&m_distances,    &m_depths,         &m_areas,
                                                &m_velocities,   &m_hydraulicRadii, &m_manningsN,
                                                &m_energySlopes, &m_boundaryShears, &m_maxShears};
  for (size_t k = 1; k <= points; ++k) {
    const size_t i = reverse ? points - k : k - 1;
    const int row = static_cast<int>(k);
    for (int col = 0; col < kColumns; ++col) {
      double value = At(*lists[col], i);
      if (!std::isfinite(value)) {
        SetReadOnlyTextCell(grid, row, col, "");
      } else {
        const Column& def = kColumnDefs[col];
        // Only the local copy is converted, so filling the grid again never converts a value
        // twice.
        if (si && def.from) value = ConvertUnitsCString(def.from, def.to, value);
        SetFloatCell(grid, row, col, value, def.decimals);
      }
      SetCellReadOnlyColor(grid, row, col, g_colorReadOnlyCell);
    }
  }
  if (points > 0) StripeRows(grid, 1, static_cast<int>(points));
  grid.Redraw();
}

// The grid takes all the gained size, while the button and the grip only move and so stay at the
// lower right corner.
void CDlgQV7ProfileData::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  MoveControl(IDOK, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
  m_grid->Redraw();
  NotifyChanged();
}

}  // namespace profileData
