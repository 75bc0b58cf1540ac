// Names, sizes, outlines and inlet-control coefficients from the shape database.

#include "engine/barrel/shape_db_apply.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"

namespace {

// Loads only while the database is empty, so a failed load is tried again at the next call.
// Callers need no separate error path: with an empty database the range checks below fail and the
// lookups return null.
void EnsureLoaded() {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
}

// Takes a signed index because callers pass a 1-based number minus one: an unset number 0 arrives
// as -1 and is refused here instead of wrapping to a huge unsigned index.
template <class T>
bool InRange(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

// Both arguments are 0-based. The result points into g_shapeDatabase, so it is valid only as long
// as the database is not reloaded or resized.
const ShapeDbMaterial* FindMaterial(int shapeIndex, int materialIndex) {
  if (!InRange(g_shapeDatabase, shapeIndex)) return nullptr;
  const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(shapeIndex)];
  if (!InRange(shape.m_materials, materialIndex)) return nullptr;
  return &shape.m_materials[static_cast<std::size_t>(materialIndex)];
}

// The embedded-culvert table's material for this culvert, or null.
const ShapeDbMaterial* EmbeddedMaterial(int shapeCode, int material) {
  // A shape code without a mapping gives material 0, hence index -1, which FindMaterial turns into
  // null.
  return FindMaterial(kEmbeddedShapeIndex,
                      MapEmbeddedMaterialNumber(shapeCode, material, true) - 1);
}

// Accepts a null material so that the result of a material lookup can be passed straight in; a
// miss at either level comes out as null.
const ShapeDbEntranceType* FindEntranceType(const ShapeDbMaterial* material, int index) {
  if (!material || !InRange(material->m_entranceTypes, index)) return nullptr;
  return &material->m_entranceTypes[static_cast<std::size_t>(index)];
}

// Mixed numbering: shapeCode and material are 1-based, category and sizeTable are already 0-based
// indices.
const ShapeDbSizeTable* FindSizeTable(int shapeCode, int material, int category, int sizeTable) {
  const ShapeDbMaterial* m = FindMaterial(shapeCode - 1, material - 1);
  if (!m || !InRange(m->m_categories, category)) return nullptr;
  const ShapeDbCategory& c = m->m_categories[static_cast<std::size_t>(category)];
  if (!InRange(c.m_englishTables, sizeTable)) return nullptr;
  return &c.m_englishTables[static_cast<std::size_t>(sizeTable)];
}

// Step 4 of the coefficient choice: a per-category list gives the category's value
// (its last value past its end), a one-value list that value.
void BuildCoefficientLists(const std::vector<ShapeDbValueList>& polynomialGroup,
                           const std::vector<ShapeDbValueList>& interpolationGroup, int category,
                           std::vector<double>& p, std::vector<double>& i) {
  // Clearing first makes each call replace both lists completely. SelectInletCoefficients relies
  // on this when a closer span-to-rise set takes over from an earlier one.
  p.clear();
  i.clear();
  for (const ShapeDbValueList& list : polynomialGroup) {
    const std::vector<double>& v = list.m_values;
    if (v.empty()) continue;
    if (v.size() == 1) {
      p.push_back(v[0]);
    } else {
      // For the values {0.1, 0.2, 0.3}, category 1 gives 0.2, category 5 gives the last value 0.3,
      // and a negative category counts as 0 and gives 0.1.
      const std::size_t k = category < 0 ? 0 : static_cast<std::size_t>(category);
      p.push_back(k < v.size() ? v[k] : v.back());
    }
  }
  // Interpolation lists do not vary by category: the first value of each is taken.
  for (const ShapeDbValueList& list : interpolationGroup)
    if (!list.m_values.empty()) i.push_back(list.m_values[0]);
}

// KE and KS of the inlet an embedded culvert runs with: a box's own row, any other shape's
// row of the embedded-culvert table. False when the row does not exist or holds neither.
bool OwnEmbeddedInletLosses(const EQV7CulvertCalcs& culvert, double& ke, double& ks) {
  // The original shape code is used because SetUpForAllFlows sets m_shapeCode to 5 for an embedded
  // barrel, which would hide whether the culvert was entered as a box.
  const int shape = culvert.m_originalShapeCode;
  const bool box = shape == 2 || shape == 11;
  const ShapeDbMaterial* material = box ? FindMaterial(shape - 1, culvert.m_material - 1)
                                        : EmbeddedMaterial(shape, culvert.m_material);
  const ShapeDbEntranceType* type = FindEntranceType(material, culvert.m_inletType - 1);
  const int k = culvert.m_inletConfiguration < 0 ? 0 : culvert.m_inletConfiguration;
  if (!type || !InRange(type->m_inlets, k)) return false;
  const ShapeDbInlet& inlet = type->m_inlets[static_cast<std::size_t>(k)];
  std::vector<double> p;
  std::vector<double> i;
  BuildCoefficientLists(inlet.m_polynomialCoefficients, inlet.m_interpolationCoefficients,
                        culvert.m_sizeCategory, p, i);
  // As when the coefficients are applied: a polynomial row wins over a table row.
  const std::vector<double>& row = !p.empty() ? p : i;
  // Both losses must be present; with fewer than two entries ke and ks stay untouched and the
  // caller keeps the values it has.
  if (row.size() < 2) return false;
  ke = row[0];
  ks = row[1];
  return true;
}

// A size without an entry counts as 0, so a missing second part adds nothing to a two-part
// dimension.
double SizeValue(const ShapeDbParameter& p, int size) {
  return InRange(p.m_values, size) ? p.m_values[static_cast<std::size_t>(size)] : 0.0;
}

}  // namespace

// Walks down shape, material, entrance type and inlet, all 0-based, and returns at the first -1
// without looking at the levels after it. A shape of -1 is therefore valid whatever the other
// arguments are.
bool IsValidShapeDbPath(int shape, int material, int entranceType, int inlet, bool embedded) {
  EnsureLoaded();
  if (shape == -1) return true;
  if (!InRange(g_shapeDatabase, shape)) return false;
  const ShapeDbShape& s = g_shapeDatabase[static_cast<std::size_t>(shape)];
  if (material == -1) return true;
  if (!InRange(s.m_materials, material)) return false;
  const ShapeDbMaterial& m = s.m_materials[static_cast<std::size_t>(material)];
  if (entranceType == -1) return true;
  if (!InRange(m.m_entranceTypes, entranceType)) return false;
  if (inlet == -1) return true;
  // Only this last level switches tables. The material and entrance type have already been checked
  // under the culvert's own shape, so an embedded culvert needs its entrance type in both places.
  // The + 1 turns the indices back into the 1-based numbers the mapping expects.
  const ShapeDbEntranceType* t =
      embedded ? FindEntranceType(EmbeddedMaterial(shape + 1, material + 1), entranceType)
               : &m.m_entranceTypes[static_cast<std::size_t>(entranceType)];
  return t && InRange(t->m_inlets, inlet);
}

// Several materials of a shape share one embedded entry: for shape 1, materials 2 and 3 map to 1
// and every other number to 2. Shape 5 already uses the embedded table's numbers and passes them
// through, with 1 as the minimum.
int MapEmbeddedMaterialNumber(int shapeCode, int material, bool embedded) {
  if (!embedded) return material;
  switch (shapeCode) {
    case 1: return (material == 2 || material == 3) ? 1 : 2;
    case 2:
    case 10:
    case 11: return 2;
    case 3: return material == 1 ? 1 : 2;
    case 4: return (material >= 1 && material <= 3) ? 1 : 2;
    case 5: return material >= 1 ? material : 1;
    case 6:
    case 7:
    case 8:
    case 9: return 1;
    default: return 0;
  }
}

// Material 0 is read as the first material. The path check lets shape code 0 through as index -1,
// so the lookup can still return null and the name is then empty.
std::string GetShapeMaterialName(const EQV7CulvertCalcs& culvert, int material) {
  const int m = material == 0 ? 0 : material - 1;
  const bool embedded = culvert.IsEmbedded();
  if (!IsValidShapeDbPath(culvert.m_shapeCode - 1, m, -1, -1, embedded)) return std::string();
  const ShapeDbMaterial* found = embedded
                                     ? EmbeddedMaterial(culvert.m_shapeCode, culvert.m_material)
                                     : FindMaterial(culvert.m_shapeCode - 1, m);
  return found ? found->m_name : std::string();
}

void ApplyShapeMaterial(EQV7CulvertCalcs& culvert, int material) {
  EnsureLoaded();
  // An unset shape becomes shape 1 before the name lookup, which would otherwise search at index
  // -1 and find nothing.
  if (culvert.m_shapeCode == 0) culvert.m_shapeCode = 1;
  // The name of the material held before the call when embedded.
  const std::string name = GetShapeMaterialName(culvert, material);
  culvert.SetMaterial(material == 0 ? 1 : material, name);
}

// The lookup runs under the culvert's present shape and material, so those have to be set first. A
// number below 1 is stored as 1, and a type that is not found is still stored, with an empty name.
void ApplyShapeEntranceType(EQV7CulvertCalcs& culvert, int inletType) {
  const int t = inletType < 1 ? 0 : inletType - 1;
  const bool embedded = culvert.IsEmbedded();
  std::string name;
  if (IsValidShapeDbPath(culvert.m_shapeCode - 1, culvert.m_material - 1, t, -1, embedded)) {
    const ShapeDbMaterial* m = embedded
                                   ? EmbeddedMaterial(culvert.m_shapeCode, culvert.m_material)
                                   : FindMaterial(culvert.m_shapeCode - 1, culvert.m_material - 1);
    if (const ShapeDbEntranceType* type = FindEntranceType(m, t)) name = type->m_name;
  }
  culvert.SetInletType(inletType < 1 ? 1 : inletType, name);
}

// Depends on the material and inlet type already held by the culvert. Unlike those two, the
// configuration is 0-based, so it is used as an index without subtracting one.
void ApplyShapeInlet(EQV7CulvertCalcs& culvert, int inletConfiguration) {
  const int k = inletConfiguration < 0 ? 0 : inletConfiguration;
  const bool embedded = culvert.IsEmbedded();
  std::string name;
  if (IsValidShapeDbPath(culvert.m_shapeCode - 1, culvert.m_material - 1, culvert.m_inletType - 1,
                         k, embedded)) {
    const ShapeDbMaterial* m = embedded
                                   ? EmbeddedMaterial(culvert.m_shapeCode, culvert.m_material)
                                   : FindMaterial(culvert.m_shapeCode - 1, culvert.m_material - 1);
    const ShapeDbEntranceType* type = FindEntranceType(m, culvert.m_inletType - 1);
    if (type && InRange(type->m_inlets, k))
      name = type->m_inlets[static_cast<std::size_t>(k)].m_name;
  }
  // The configuration is passed on as given, even when negative; SelectInletCoefficients and
  // OwnEmbeddedInletLosses read a negative one as 0.
  culvert.SetInletConfiguration(inletConfiguration, name);
}

int ApplyShapeSize(int shapeCode, int material, int category, int sizeTable, int& size,
                   EQV7CulvertCalcs& culvert) {
  EnsureLoaded();
  if (g_shapeDatabase.empty()) return 0;
  const ShapeDbSizeTable* table = FindSizeTable(shapeCode, material, category, sizeTable);
  if (!table) return -1;

  // A copy of the culvert's selection with the requested shape put in, so the unit fix-up works
  // for that shape while the culvert's own shape code stays unchanged.
  ShapeDbSelection selection = culvert.GetShapeDbSelection();
  selection.m_shape = shapeCode;
  const std::vector<ShapeDbParameter>& params = table->m_parameters;
  for (std::size_t n = 0; n < params.size(); ++n) {
    const ShapeDbParameter& p = params[n];
    const std::string& name = p.m_name;
    const bool span = name == "Span" || name == "Max Span";
    const bool rise = name == "Rise";
    const bool area = name == "Area";
    const bool manning = name == "Mannings n";
    double* target = nullptr;
    if (span)
      target = &culvert.m_span;
    else if (rise)
      target = &culvert.m_rise;
    else if (area)
      target = &culvert.m_area;
    else if (manning)
      target = &culvert.m_manningsN;
    else if (name == "Br")
      target = &culvert.m_bottomRadius;
    else if (name == "Tr")
      target = &culvert.m_topRadius;
    else if (name == "Cr")
      target = &culvert.m_cornerRadius;
    else if (name == "B")
      target = &culvert.m_cornerCentreHeight;
    // Parameters without a matching field, or without a value for this size, are skipped and leave
    // the culvert's earlier value in place. They still count in the returned total.
    if (!target || !InRange(p.m_values, size)) continue;

    double value = SizeValue(p, size);
    // Manning's n is copied as stored and must not reach the length conversion below.
    if (manning) {
      *target = value;
      continue;
    }
    // Sizes never depend on the display units: always from the stored unit.
    std::string unit = p.m_englishUnits;
    // A dimension can be split over two neighbouring parameters, such as 5 ft followed by 6 in:
    // the second is converted to the first's unit and added, giving 5 + 0.5 = 5.5 ft.
    if ((span || rise || area) && p.m_secondPart && n + 1 < params.size()) {
      const ShapeDbParameter& next = params[n + 1];
      std::string nextUnit = next.m_englishUnits;
      ShapeDbDimensionUnitFixup(name, nextUnit, selection);
      // The fix-up works on a copy because unit itself goes through it once further down. Both
      // then name the same unit, the one the sum is expressed in.
      std::string thisUnit = unit;
      ShapeDbDimensionUnitFixup(name, thisUnit, selection);
      value += ConvertUnitsCString(nextUnit, thisUnit, SizeValue(next, size));
    }
    ShapeDbDimensionUnitFixup(name, unit, selection);
    *target = ConvertUnitsCString(unit, area ? "Ft^2" : "ft", value);
    if (area) culvert.m_sizeArea = *target;
  }
  return static_cast<int>(params.size());
}

void ApplyShapeGeometry(int shapeCode, int material, int category, int sizeTable, int size,
                        EQV7CulvertCalcs& culvert, int column) {
  EnsureLoaded();
  const ShapeDbMaterial* m = FindMaterial(shapeCode - 1, material - 1);
  if (!m || m->m_categories.empty()) return;
  const ShapeDbSizeTable* table = FindSizeTable(shapeCode, material, category, sizeTable);
  if (!table || table->m_pointSets.empty() || !InRange(table->m_pointSets, size)) return;
  if (column < 0 || column >= kCulvertColumns) return;
  const std::vector<DoubleTriple>& points = table->m_pointSets[static_cast<std::size_t>(size)];
  const std::size_t c = static_cast<std::size_t>(column);
  // Rows 1 to 20 hold points; a longer set is cut there.
  const std::size_t rows = culvert.m_shapeStations.size();
  // Point k goes to row k + 1, so row 0 is never written. The row count of the stations table
  // bounds the writes to all three tables, which must therefore be equally long. Rows past the
  // last copied point are not cleared.
  for (std::size_t k = 0; k < points.size() && k + 1 < rows && k + 1 < kOutlineRows; ++k) {
    culvert.m_shapeStations[k + 1][c] = points[k].x;
    culvert.m_shapeCrowns[k + 1][c] = points[k].top;
    culvert.m_shapeInverts[k + 1][c] = points[k].bottom;
  }
  // The count comes from the size table's own field, not from the number of points copied, and is
  // capped to the rows that can hold points.
  int count = table->m_pointCount;
  if (count > kOutlineRows - 1) count = kOutlineRows - 1;
  culvert.m_workingPointCount = count;
  culvert.m_plotPointCount = count;
}

bool SelectInletCoefficients(EQV7CulvertCalcs& culvert) {
  EnsureLoaded();
  int s = culvert.m_shapeCode - 1;
  int m = culvert.m_material - 1;
  if (culvert.IsEmbedded()) {
    // Recorded while the entered shape is still known: SetUpForAllFlows later replaces m_shapeCode
    // with 5, and the embedment coefficients are looked up by this saved code. Shapes 2 and 11
    // keep their own rows; other shapes switch to the embedded-culvert table.
    culvert.m_originalShapeCode = culvert.m_shapeCode;
    if (culvert.m_shapeCode != 2 && culvert.m_shapeCode != 11) {
      s = kEmbeddedShapeIndex;
      m = GetEmbeddedMaterialNumber(culvert.GetShapeDbSelection()) - 1;
    }
  }
  const int t = culvert.m_inletType - 1;
  const int i = culvert.m_inletConfiguration < 0 ? 0 : culvert.m_inletConfiguration;
  // The chained indexing that follows has no bounds checks of its own and depends on this test
  // turning away indices without an entry.
  if (!IsValidShapeSelection(s, m, t, i)) return false;

  const ShapeDbInlet& inlet = g_shapeDatabase[static_cast<std::size_t>(s)]
                                  .m_materials[static_cast<std::size_t>(m)]
                                  .m_entranceTypes[static_cast<std::size_t>(t)]
                                  .m_inlets[static_cast<std::size_t>(i)];
  std::vector<double> p;
  std::vector<double> interpolation;
  const int category = culvert.m_sizeCategory;
  BuildCoefficientLists(inlet.m_polynomialCoefficients, inlet.m_interpolationCoefficients, category,
                        p, interpolation);
  // The set whose ratio lies nearest to span over rise replaces the inlet's own lists. With a span
  // of 7 and a rise of 4 the ratio is 1.75; sets at 1.5 and 2.0 are both 0.25 away, so the first
  // listed is used. A zero rise gives no finite distance, and the inlet's own lists stay.
  if (!inlet.m_spanRiseRatios.empty()) {
    const double q = culvert.m_span / culvert.m_rise;
    double best = 999999.0;
    // A strict comparison: on a tie the earlier set stays.
    for (const ShapeDbSpanRiseRatio& set : inlet.m_spanRiseRatios) {
      const double distance = std::fabs(q - set.m_ratio);
      if (distance < best) {
        BuildCoefficientLists(set.m_polynomialCoefficients, set.m_interpolationCoefficients,
                              category, p, interpolation);
        best = distance;
      }
    }
  }
  return culvert.ApplyInletCoefficients(p, interpolation);
}

// Both lists start with the entrance loss and the slope correction. The interpolation list is
// applied first, so when both are given the polynomial's two values overwrite its own. Returns
// false, changing nothing, when both are empty.
bool EQV7CulvertCalcs::ApplyInletCoefficients(const std::vector<double>& polynomial,
                                              const std::vector<double>& interpolation) {
  bool applied = false;
  if (!interpolation.empty()) {
    m_entranceLossCoefficient = interpolation[0];
    if (interpolation.size() > 1) m_slopeCorrection = interpolation[1];
    if (m_inletControlTable.size() < static_cast<std::size_t>(kInletControlTableSize))
      m_inletControlTable.resize(kInletControlTableSize, 0.0);
    // Entry 2 goes to table row 1, entry 3 to row 2 and so on; row 0 is left alone, and entries
    // beyond the table's end are dropped.
    for (std::size_t k = 2; k < interpolation.size() && k - 1 < m_inletControlTable.size(); ++k)
      m_inletControlTable[k - 1] = interpolation[k];
    applied = true;
  }
  if (!polynomial.empty()) {
    m_entranceLossCoefficient = polynomial[0];
    if (polynomial.size() > 1) m_slopeCorrection = polynomial[1];
    if (polynomial.size() >= 3) {
      double* a[6] = {&m_inletCoefA, &m_inletCoefB, &m_inletCoefC,
                      &m_inletCoefD, &m_inletCoefE, &m_inletCoefF};
      // Entries 2 to 7 fill A to F. A shorter list sets only the leading ones: five entries set A,
      // B and C, and D to F keep their earlier values.
      for (std::size_t k = 0; k < 6 && k + 2 < polynomial.size(); ++k) *a[k] = polynomial[k + 2];
    }
    applied = true;
  }
  return applied;
}

// Needs m_originalShapeCode, which SelectInletCoefficients records, and a rise already reduced by
// the embedment, as SetUpForAllFlows leaves it.
void EQV7CulvertCalcs::ApplyEmbedmentInletCoefficients() {
  EnsureLoaded();
  const int shapeIndex = m_originalShapeCode - 1;
  if (!InRange(g_shapeDatabase, shapeIndex)) return;
  const std::vector<ShapeDbDimension>& dims =
      g_shapeDatabase[static_cast<std::size_t>(shapeIndex)].m_dimensions;
  int found = -1;
  for (std::size_t k = 0; k < dims.size(); ++k)
    if (dims[k].m_name == "Embedment Depth") found = static_cast<int>(k);
  if (found <= 0) return;
  // Embedment is in inches and rise in feet. Adding it to the reduced rise restores the full
  // height: 12 in. in a 5 ft barrel leaves a rise of 4, so the ratio is 1 / (1 + 4) = 0.2. With
  // the unreduced rise it would come out as 1/6.
  const double e = m_originalEmbedmentDepth / 12.0;
  const double total = e + m_rise;
  // Written as a negated comparison so that a not-a-number total returns here as well as a zero or
  // negative one.
  if (!(total > 0.0)) return;
  std::vector<double> coefficients = dims[static_cast<std::size_t>(found)].InterpolateCoefficients(
      e / total, m_inletConfiguration);
  // The dimension lists one material's inlets (the concrete pipe's for a circle), so only its
  // polynomial follows the embedment; the entrance loss belongs to the culvert's own inlet.
  double ke = 0.0;
  double ks = 0.0;
  // When the culvert's own row gives no losses, the interpolated ones stay in the first two
  // places.
  if (OwnEmbeddedInletLosses(*this, ke, ks) && coefficients.size() >= 2) {
    coefficients[0] = ke;
    coefficients[1] = ks;
  }
  // The empty interpolation list leaves m_inletControlTable as it was. If the coefficients are
  // empty too, the culvert keeps what it already had.
  ApplyInletCoefficients(coefficients, std::vector<double>());
}
