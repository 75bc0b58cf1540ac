/*
 * Holds the process-wide shape list and answers lookups into its tree of shapes, materials, and
 * then either entrance types with inlets or categories with size tables. Lookups check each
 * position before indexing and give false, zero or an empty string when one is out of range. Two
 * numbering schemes meet here: IsValidShapeSelection counts every position from 0, while the
 * size-table functions count shape and material from 1. GetSelectedShapeNotes loads the list when
 * it is empty; the count functions do not.
 */
#include "foundation/shape_db/shape_db.h"

#include <algorithm>

#include "foundation/hdf5/model_data.h"
#include "foundation/numbers/xy_interpolate.h"

// FindEnglishTable returns pointers into this list, so they must not be kept across a reload or
// reset.
std::vector<ShapeDbShape> g_shapeDatabase;

// Maps 0, 1 and 2 to 3, 4 and 5; any other value, negatives included, gives 6.
void ShapeDbShape::SetIcon(int a_value) {
  switch (a_value) {
    case 0: m_icon = 3; break;
    case 1: m_icon = 4; break;
    case 2: m_icon = 5; break;
    default: m_icon = 6; break;
  }
}

// Gathers one curve per coefficient row over the percents, then interpolates each at a_percent.
// The result has eight values on every path, all 0.0 when there are no percents.
std::vector<double> ShapeDbDimension::InterpolateCoefficients(double a_percent, int a_inlet) const {
  constexpr int kRows = 8;
  std::vector<double> result(kRows, 0.0);
  // The lists and the table are the thread's own, filled again at every call: an inlet's
  // coefficients are interpolated at every inlet-control run, where allocating them anew
  // cost more than the interpolation.
  thread_local std::vector<double> x;
  thread_local std::vector<std::vector<double>> y(kRows);
  thread_local InterpolateXYQV::EXYInterpolate table;
  x.clear();
  // Clears only the inner rows: y itself must keep its eight entries because y[k] is indexed
  // below.
  for (std::vector<double>& row : y) row.clear();
  const std::size_t n = std::min(m_percents.size(), m_inletsByPercent.size());
  for (std::size_t i = 0; i < n; ++i) {
    x.push_back(m_percents[i]);
    const std::vector<ShapeDbInlet>& inlets = m_inletsByPercent[i];
    // The percent is already in x, so skipping here leaves every y row one value short, which the
    // size check below detects.
    if (a_inlet < 0 || static_cast<std::size_t>(a_inlet) >= inlets.size()) continue;
    const std::vector<ShapeDbValueList>& rows = inlets[a_inlet].m_polynomialCoefficients;
    for (int k = 0; k < kRows; ++k) {
      // Never read past a short row list: a missing row or value counts as 0.0.
      const bool has = static_cast<std::size_t>(k) < rows.size() && !rows[k].m_values.empty();
      y[k].push_back(has ? rows[k].m_values[0] : 0.0);
    }
  }
  if (x.empty()) return result;
  for (int k = 0; k < kRows; ++k) {
    // An inlet missing at any percent voids the whole result: with three percents and the inlet
    // present at two, x has 3 values and y[k] has 2, so eight zeros return.
    if (y[k].size() != x.size()) return std::vector<double>(kRows, 0.0);
    if (x.size() == 1) {
      result[k] = y[k][0];  // one percent: its values hold everywhere
      continue;
    }
    double value = 0.0;
    // If either call fails, this coefficient stays 0.0 and the other rows are still tried.
    if (table.SetData(x, y[k]) && table.Interpolate(a_percent, value, false)) result[k] = value;
  }
  return result;
}

bool IsValidShapeSelection(int a_shape, int a_material, int a_entranceType, int a_inlet) {
  if (a_shape < 0 || a_material < 0 || a_entranceType < 0 || a_inlet < 0) return false;
  if (static_cast<std::size_t>(a_shape) >= g_shapeDatabase.size()) return false;
  const ShapeDbShape& shape = g_shapeDatabase[a_shape];
  if (static_cast<std::size_t>(a_material) >= shape.m_materials.size()) return false;
  const ShapeDbMaterial& material = shape.m_materials[a_material];
  if (static_cast<std::size_t>(a_entranceType) >= material.m_entranceTypes.size()) return false;
  return static_cast<std::size_t>(a_inlet) <
         material.m_entranceTypes[a_entranceType].m_inlets.size();
}

std::vector<std::string> GetShapeNames() {
  std::vector<std::string> names;
  names.reserve(g_shapeDatabase.size());
  for (const ShapeDbShape& shape : g_shapeDatabase) names.push_back(shape.m_name);
  return names;
}

namespace {

// The English-unit size table at these positions, or null.
const ShapeDbSizeTable* FindEnglishTable(int a_shape, int a_material, int a_category,
                                         int a_sizeTable) {
  // Shape and material count from 1, so a position equal to the size is still valid: with 5
  // shapes, 5 reads index 4 and 6 gives null. Category and size table count from 0.
  if (a_shape < 1 || static_cast<std::size_t>(a_shape) > g_shapeDatabase.size()) return nullptr;
  const ShapeDbShape& shape = g_shapeDatabase[a_shape - 1];
  if (a_material < 1 || static_cast<std::size_t>(a_material) > shape.m_materials.size())
    return nullptr;
  const ShapeDbMaterial& material = shape.m_materials[a_material - 1];
  if (a_category < 0 || static_cast<std::size_t>(a_category) >= material.m_categories.size())
    return nullptr;
  const ShapeDbCategory& category = material.m_categories[a_category];
  if (a_sizeTable < 0 || static_cast<std::size_t>(a_sizeTable) >= category.m_englishTables.size())
    return nullptr;
  return &category.m_englishTables[a_sizeTable];
}

}  // namespace

std::string GetSelectedShapeNotes(const ShapeDbSelection& a_culvert) {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  const ShapeDbSizeTable* table = FindEnglishTable(a_culvert.m_shape, a_culvert.m_material,
                                                   a_culvert.m_category, a_culvert.m_sizeTable);
  if (!table) return std::string();
  const std::vector<std::string>& lines = table->m_notes.m_lines;
  if (a_culvert.m_size < 0 || static_cast<std::size_t>(a_culvert.m_size) >= lines.size())
    return std::string();
  return lines[a_culvert.m_size];
}

int GetShapeDbParameterCount(int a_shape, int a_material, int a_category, int a_sizeTable) {
  const ShapeDbSizeTable* table = FindEnglishTable(a_shape, a_material, a_category, a_sizeTable);
  return table ? static_cast<int>(table->m_parameters.size()) : 0;
}

int GetShapeDbSizeCount(int a_shape, int a_material, int a_category, int a_sizeTable) {
  const ShapeDbSizeTable* table = FindEnglishTable(a_shape, a_material, a_category, a_sizeTable);
  if (!table) return 0;
  // The first parameter's value count stands for the whole table; a table without parameters has
  // one point set per size.
  if (!table->m_parameters.empty())
    return static_cast<int>(table->m_parameters.front().m_values.size());
  return static_cast<int>(table->m_pointSets.size());
}

// For example, shape 1 gives 1 for material 3 but 2 for material 4, while shape 5 returns the
// material number unchanged.
int GetEmbeddedMaterialNumber(const ShapeDbSelection& a_culvert) {
  const int material = a_culvert.m_material;
  switch (a_culvert.m_shape) {
    case 1: return (material == 2 || material == 3) ? 1 : 2;
    case 3: return material == 1 ? 1 : 2;
    case 4: return (material >= 1 && material <= 3) ? 1 : 2;
    case 5: return material;
    case 10: return 2;
    default: return 1;
  }
}

void ShapeDbDimensionUnitFixup(const std::string& a_parameter, std::string& a_unit,
                               const ShapeDbSelection& a_culvert) {
  // Only shapes 3 and 4 get a default unit, and a unit already present is kept.
  if (a_culvert.m_shape != 3 && a_culvert.m_shape != 4) return;
  if (!a_unit.empty()) return;
  a_unit = a_parameter == "Area" ? "ft^2" : "in";
}

// Once the list is empty, the next GetSelectedShapeNotes call runs LoadShapeDatabase again.
void ResetShapeDatabase() {
  g_shapeDatabase.clear();
  ResetModelDataState();
}
