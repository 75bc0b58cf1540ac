/*
 * Turns culvert site geometry into barrel slopes and manages the tables and settings that a
 * culvert calculation works from. The slope methods pick a pair of points from the site data and
 * pass drop and distance to one shared helper, so flat and zero-length cases are handled in one
 * place. The constructor sizes the outline, limit and arc storage, while depth and profile tables
 * get their rows from separate sizing calls that must come before any indexing into them.
 * Embedment feeds the open rise, which in turn scales headwater.
 */
#include "engine/barrel/culvert_calcs.h"

#include <cmath>

#include "foundation/shape_db/shape_db.h"

namespace {

EQV7CulvertCalcs::Table MakeTable(int rows, int columns) {
  return EQV7CulvertCalcs::Table(static_cast<size_t>(rows),
                                 std::vector<double>(static_cast<size_t>(columns), 0.0));
}

// Existing rows keep their values and width; only added rows are zero-filled, so this doesn't
// clear a table for reuse.
void ResizeTable(EQV7CulvertCalcs::Table& table, int rows, int columns) {
  table.resize(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(columns), 0.0));
}

// Slope over a distance; a drop below minDrop counts as flat (an adverse drop too,
// when adverseIsFlat).
double SlopeOf(double drop, double distance, bool adverseIsFlat, double minDrop) {
  // Tested before the drop, so coincident points give the undefined marker even when the drop is
  // also zero.
  if (distance == 0.0) {
    return kUndefinedValue;
  }
  // With adverseIsFlat false, an adverse drop of -0.5 over 100 stays -0.005; with it true, the
  // result is 0.
  if (adverseIsFlat ? drop < minDrop : std::fabs(drop) < minDrop) {
    return 0.0;
  }
  return drop / distance;
}

const double kCulvertFlatDrop = 1e-4;
const double kSegmentFlatDrop = 0.01;

}  // namespace

// Distance is absolute, so stations may run either way, while the drop keeps its sign and an
// adverse culvert yields a negative slope.
double SiteData::GetCulvertSlope() const {
  double drop;
  double distance;
  if (m_siteDataOption == 1) {
    drop = m_upstreamElevation - m_downstreamElevation;
    distance = std::fabs(m_downstreamStation - m_upstreamStation);
  } else {
    drop = m_inletElevation - m_outletElevation;
    distance = std::fabs(m_outletStation - m_inletStation);
  }
  return SlopeOf(drop, distance, false, kCulvertFlatDrop);
}

// A single break serves as the lower end of this segment unless doubleBrokenBack selects the upper
// one. A drop of 0.005 over 50 returns 0, not 0.0001, because it is under the segment limit.
double SiteData::GetUpperBarrelSlope(bool doubleBrokenBack) const {
  const double breakStation = doubleBrokenBack ? m_upperBreakStation : m_breakStation;
  const double breakElevation = doubleBrokenBack ? m_upperBreakElevation : m_breakElevation;
  return SlopeOf(m_inletElevation - breakElevation, std::fabs(breakStation - m_inletStation), true,
                 kSegmentFlatDrop);
}

double SiteData::GetSteepBarrelSlope() const {
  return SlopeOf(m_upperBreakElevation - m_lowerBreakElevation,
                 std::fabs(m_upperBreakStation - m_lowerBreakStation), true, kSegmentFlatDrop);
}

// Moving both breaks by the same dz leaves the steep slope between them unchanged, while the upper
// and runout slopes shift. Types other than 1 and 2 change nothing.
void SiteData::ShiftBreakElevations(int brokenBackType, double dz) {
  if (brokenBackType == 1) {
    m_breakElevation += dz;
  } else if (brokenBackType == 2) {
    m_upperBreakElevation += dz;
    m_lowerBreakElevation += dz;
  }
}

double SiteData::GetRunoutBarrelSlope(bool doubleBrokenBack) const {
  const double breakStation = doubleBrokenBack ? m_lowerBreakStation : m_breakStation;
  const double breakElevation = doubleBrokenBack ? m_lowerBreakElevation : m_breakElevation;
  return SlopeOf(breakElevation - m_outletElevation, std::fabs(m_outletStation - breakStation),
                 true, kSegmentFlatDrop);
}

EQV7CulvertCalcs::EQV7CulvertCalcs() {
  m_shapeStations = MakeTable(kOutlineRows, kCulvertColumns);
  m_shapeCrowns = MakeTable(kOutlineRows, kCulvertColumns);
  m_shapeInverts = MakeTable(kOutlineRows, kCulvertColumns);
  m_lowFlowLimits.assign(kCulvertColumns, 0.0);
  m_orificeFlowLimits.assign(kCulvertColumns, 0.0);
  m_orificeFactors.assign(kCulvertColumns, 0.0);
  m_lowFlowLossFactors.assign(kCulvertColumns, 0.0);
  m_inletControlTable.assign(kInletControlTableSize, 0.0);
  m_arcRadii.assign(2, 0.0);
  m_arcJunctionHeights.assign(2, 0.0);
  m_arcRadiusSquares.assign(3, 0.0);
  m_arcHalfAngles.assign(2, 0.0);
  m_arcCornerAngles.assign(2, 0.0);
  m_name = "Culvert";
}

void EQV7CulvertCalcs::SizeDepthTables(int rows) {
  // A negative count would become a huge size_t in the casts below.
  if (rows < 0) {
    rows = 0;
  }
  ResizeTable(m_hydraulicRadiusTable, rows, kCulvertColumns);
  ResizeTable(m_normalFlowTable, rows, kCulvertColumns);
  ResizeTable(m_depthTable, rows, kCulvertColumns);
  ResizeTable(m_areaTable, rows, kCulvertColumns);
  ResizeTable(m_topWidthTable, rows, kCulvertColumns);
  ResizeTable(m_bottomShareTable, rows, kCulvertColumns);
  m_manningsNTable.resize(static_cast<size_t>(rows), 0.0);
  // Maxima belong to the previous table contents, so they are dropped whenever the rows are
  // resized.
  m_normalFlowMaxima.clear();
}

// Only grows tables that are too short, so repeated calls keep the profile values already stored.
void EQV7CulvertCalcs::EnsureProfileTables() {
  for (Table* table : {&m_profileStations, &m_profileWaterSurface}) {
    if (table->size() < static_cast<size_t>(kProfileRows)) {
      ResizeTable(*table, kProfileRows, kProfileColumns);
    }
  }
}

void EQV7CulvertCalcs::ReleaseProfileTables() {
  // Swapping with an empty temporary gives up the memory, whereas clear() would keep the capacity.
  // EnsureProfileTables must run again before the tables are indexed.
  Table().swap(m_profileStations);
  Table().swap(m_profileWaterSurface);
  m_brokenBackCalc.reset();
}

bool EQV7CulvertCalcs::IsEmbedded() const { return m_embedmentDepth - 0.0 > 1e-6; }

// Embedment is held in twelfths of the rise's unit: a rise of 6 with a depth of 18 leaves 4.5.
// Nothing clamps the result, so deep embedment can make it zero or negative.
double EQV7CulvertCalcs::OpenRise() const { return m_rise - m_embedmentDepth / 12.0; }

double EQV7CulvertCalcs::HeadwaterToRise(double headwater, double bed) const {
  const double open = OpenRise();
  // Guards the division when embedment fills the barrel. With 4.5 open, headwater 109 over bed 100
  // gives 2.
  return open > 0.0 ? (headwater - bed) / open : 0.0;
}

void EQV7CulvertCalcs::SetMaterial(int number, const std::string& name) {
  m_material = number;
  m_materialName = name;
}

void EQV7CulvertCalcs::SetInletType(int number, const std::string& name) {
  m_inletType = number;
  m_inletTypeName = name;
}

void EQV7CulvertCalcs::SetInletConfiguration(int number, const std::string& name) {
  // Negative numbers are stored as 0, but the name is kept as passed.
  m_inletConfiguration = number < 0 ? 0 : number;
  m_inletConfigurationName = name;
}

void EQV7CulvertCalcs::AddEmbedCoordinate(double x, double y, double z) {
  m_embedCoordinates.push_back(EmbedCoordinate{x, y, z});
}

void EQV7CulvertCalcs::ClearEmbedCoordinates() { m_embedCoordinates.clear(); }

int EQV7CulvertCalcs::GetNumEmbedCoordinates() const {
  return static_cast<int>(m_embedCoordinates.size());
}

double EQV7CulvertCalcs::GetEmbedCoordinateX(int i) const {
  // An index outside the list throws std::out_of_range; a negative one does too, since the cast
  // makes it very large.
  return m_embedCoordinates.at(static_cast<size_t>(i)).m_x;
}

double EQV7CulvertCalcs::GetEmbedCoordinateY(int i) const {
  return m_embedCoordinates.at(static_cast<size_t>(i)).m_y;
}

double EQV7CulvertCalcs::GetEmbedCoordinateZ(int i) const {
  return m_embedCoordinates.at(static_cast<size_t>(i)).m_z;
}

void EQV7CulvertCalcs::ClearSetUpDone() { m_setUpDone = false; }

// Builds a fresh selection from the current settings, so one obtained earlier doesn't follow later
// setter calls.
ShapeDbSelection EQV7CulvertCalcs::GetShapeDbSelection() const {
  ShapeDbSelection selection;
  selection.m_shape = m_shapeCode;
  selection.m_material = m_material;
  selection.m_category = m_sizeCategory;
  selection.m_sizeTable = m_sizeTable;
  selection.m_size = m_sizeIndex;
  return selection;
}
