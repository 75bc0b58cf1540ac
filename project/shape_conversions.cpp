// Inlet file codes and the shape-database conversions of older culvert records.

#include "project/shape_conversions.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"

namespace {

// Translates a culvert's inlet choice to and from the number stored in a file, and ties a culvert
// to one size in the global shape database. The inlet functions are pure mappings; the two
// conversions read the database and write into the culvert. The size search turns span and rise
// into category, table and size indices, and the outline loader follows those indices to the
// points, so the search must run first for a culvert whose selection is not yet set. The search
// finds nothing while the database is empty, whereas the loader fills it on demand. Shape and
// material numbers are 1-based, database positions 0-based.
template <class T>
bool InRange(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

// Returns a pointer into the global database, so it must not be kept across a reload; null when
// either 1-based number is out of range.
const ShapeDbMaterial* FindMaterial(int shapeCode, int material) {
  if (!InRange(g_shapeDatabase, shapeCode - 1)) return nullptr;
  const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(shapeCode - 1)];
  if (!InRange(shape.m_materials, material - 1)) return nullptr;
  return &shape.m_materials[static_cast<std::size_t>(material - 1)];
}

double SizeValue(const ShapeDbParameter& p, std::size_t size) {
  return size < p.m_values.size() ? p.m_values[size] : 0.0;
}

// Gives the index of the first matching column, or -1 when the table has none.
int FindParameter(const std::vector<ShapeDbParameter>& params, bool span) {
  for (std::size_t n = 0; n < params.size(); ++n) {
    const std::string& name = params[n].m_name;
    if (span ? (name == "Span" || name == "Max Span") : name == "Rise") return static_cast<int>(n);
  }
  return -1;
}

}  // namespace

// The caller must pass a valid n, since only the size and the second part are bounds-checked.
double JoinedSizeValue(const std::vector<ShapeDbParameter>& params, std::size_t n, std::size_t size,
                       std::string& unit) {
  const ShapeDbParameter& p = params[n];
  unit = p.m_englishUnits;
  double value = SizeValue(p, size);
  if (p.m_secondPart && n + 1 < params.size()) {
    const ShapeDbParameter& next = params[n + 1];
    // The first part is converted before adding: 5 in feet followed by 6 in inches gives 66, in
    // inches.
    value = ConvertUnitsCString(unit, next.m_englishUnits, value) + SizeValue(next, size);
    unit = next.m_englishUnits;
  }
  return value;
}

// 0 means that no code exists for the combination.
int InletTypeToFileCode(int shape, int material, int entranceType, int inletIndex) {
  if (shape == 1) {
    if (material == 1 && entranceType == 1) {
      // Indices 0 to 4 become codes 3 to 7.
      return (inletIndex >= 0 && inletIndex <= 4) ? inletIndex + 3 : 0;
    }
    if (material == 1 && entranceType >= 2 && entranceType <= 4) return inletIndex == 0 ? 3 : 0;
    if ((material == 2 || material == 3) && entranceType == 1) {
      // The codes skip 4 and 5, so index 3 gives 6; the switch in InletTypeFromFileCode must
      // mirror this list.
      static const int kCodes[] = {1, 2, 3, 6, 7};
      return (inletIndex >= 0 && inletIndex <= 4) ? kCodes[inletIndex] : 0;
    }
    return 0;
  }
  if (shape >= 2 && shape <= 11) return inletIndex + 1;
  return 0;
}

// Unknown codes fall back to index 0, so a result of 0 can mean either the first inlet or an
// unrecognised code.
int InletTypeFromFileCode(int shape, int material, int entranceType, int code) {
  if (shape == 1) {
    if (material == 1 && entranceType == 1) return (code >= 3 && code <= 7) ? code - 3 : 0;
    if ((material == 2 || material == 3) && entranceType == 1) {
      switch (code) {
        case 2: return 1;
        case 3: return 2;
        case 6: return 3;
        case 7: return 4;
        default: return 0;
      }
    }
    return 0;
  }
  if (shape >= 2 && shape <= 11) return code < 1 ? 0 : code - 1;
  return 0;
}

void FindShapeSpanRiseColumns(EQV7CulvertCalcs& culvert) {
  if (!InRange(g_shapeDatabase, culvert.m_shapeCode - 1)) return;
  const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(culvert.m_shapeCode - 1)];
  const ShapeDbMaterial* material = FindMaterial(culvert.m_shapeCode, culvert.m_material);
  if (!material) return;

  // Position 0 stands in when no dimension carries the expected name.
  std::size_t riseDim = 0;
  std::size_t spanDim = 0;
  for (std::size_t d = 0; d < shape.m_dimensions.size(); ++d) {
    const std::string& name = shape.m_dimensions[d].m_name;
    if (name == "Rise") riseDim = d;
    if (name == "Span" || name == "Max Span") spanDim = d;
  }
  const std::string spanUnit =
      spanDim < shape.m_dimensions.size() ? shape.m_dimensions[spanDim].m_englishUnits : "";
  const std::string riseUnit =
      riseDim < shape.m_dimensions.size() ? shape.m_dimensions[riseDim].m_englishUnits : "";

  bool remembered = false;
  int keep[3] = {0, 0, 0};
  for (std::size_t j = 0; j < material->m_categories.size(); ++j) {
    const std::vector<ShapeDbSizeTable>& tables = material->m_categories[j].m_englishTables;
    for (std::size_t l = 0; l < tables.size(); ++l) {
      const std::vector<ShapeDbParameter>& params = tables[l].m_parameters;
      const int spanParam = FindParameter(params, true);
      if (spanParam < 0) continue;
      const int riseParam = FindParameter(params, false);
      // The span column's first part sets how many sizes are tried; a shorter rise column reads as
      // 0 for the rest.
      const std::size_t sizes = params[static_cast<std::size_t>(spanParam)].m_values.size();
      for (std::size_t t = 0; t < sizes; ++t) {
        std::string unit;
        double span = JoinedSizeValue(params, static_cast<std::size_t>(spanParam), t, unit);
        // Table values are brought to the shape's dimension unit before they are compared with the
        // culvert.
        span = ConvertUnitsCString(unit, spanUnit, span);
        if (std::fabs(span - culvert.m_span) > 0.001) continue;
        double rise = 0.0;
        if (riseParam >= 0) {
          rise = JoinedSizeValue(params, static_cast<std::size_t>(riseParam), t, unit);
          rise = ConvertUnitsCString(unit, riseUnit, rise);
        }
        if (std::fabs(rise - culvert.m_rise) <= 0.0001) {
          culvert.m_sizeCategory = static_cast<int>(j);
          culvert.m_sizeTable = static_cast<int>(l);
          culvert.m_sizeIndex = static_cast<int>(t);
          return;
        }
        // The first size with a matching span is kept whatever its rise; a later one replaces it
        // only if its rise is at least 0.0001 below the culvert's. For a rise of 5 and sizes of 6,
        // 4 and 4.5 in that order, 4.5 is kept. The last such size wins, not the nearest, so the
        // result depends on table order.
        if (!remembered || culvert.m_rise - rise >= 0.0001) {
          remembered = true;
          keep[0] = static_cast<int>(j);
          keep[1] = static_cast<int>(l);
          keep[2] = static_cast<int>(t);
        }
      }
    }
  }
  if (remembered && (keep[0] != 0 || keep[1] != 0 || keep[2] != 0)) {
    culvert.m_sizeCategory = keep[0];
    culvert.m_sizeTable = keep[1];
    culvert.m_sizeIndex = keep[2];
  }
}

void LoadIrregularShapeCoordinates(ECrossing& crossing) {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  // A culvert's position in the crossing is also its column in the coordinate tables, hence the
  // limit at kCulvertColumns.
  for (std::size_t i = 0; i < crossing.m_culverts.size() && i < kCulvertColumns; ++i) {
    EQV7CulvertCalcs& culvert = crossing.m_culverts[i];
    if (culvert.m_sizeCategory < 0) continue;
    const ShapeDbMaterial* material = FindMaterial(culvert.m_shapeCode, culvert.m_material);
    if (!material || !InRange(material->m_categories, culvert.m_sizeCategory)) continue;
    const ShapeDbCategory& category =
        material->m_categories[static_cast<std::size_t>(culvert.m_sizeCategory)];
    if (!InRange(category.m_englishTables, culvert.m_sizeTable)) continue;
    const ShapeDbSizeTable& table =
        category.m_englishTables[static_cast<std::size_t>(culvert.m_sizeTable)];
    if (table.m_pointSets.empty() || !InRange(table.m_pointSets, culvert.m_sizeIndex)) continue;
    const std::vector<DoubleTriple>& points =
        table.m_pointSets[static_cast<std::size_t>(culvert.m_sizeIndex)];
    // Rows are 1-based and points 0-based: point 0 goes to row 1, and row 0 is left alone.
    for (std::size_t r = 1; r <= 19 && r <= points.size(); ++r) {
      if (r >= culvert.m_shapeStations.size() || r >= culvert.m_shapeCrowns.size() ||
          r >= culvert.m_shapeInverts.size())
        break;
      culvert.m_shapeStations[r].at(i) = points[r - 1].x;
      culvert.m_shapeCrowns[r].at(i) = points[r - 1].top;
      culvert.m_shapeInverts[r].at(i) = points[r - 1].bottom;
    }
    // Both counts come from the table, not from the number of rows copied above.
    culvert.m_numShapeCoords = table.m_pointCount;
    culvert.m_workingPointCount = table.m_pointCount;
  }
}
