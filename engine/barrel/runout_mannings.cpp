// Manning's n of a broken-back culvert's runout barrel, filled from the shape database.

#include "engine/barrel/culvert_calcs.h"
#include "foundation/shape_db/shape_db.h"

namespace {

// The runout material of the culvert's shape; null when the database names none.
const ShapeDbMaterial* RunoutMaterial(const EQV7CulvertCalcs& c) {
  const int shape = c.m_shapeCode - 1;
  const int material = c.m_brokenBackData.m_runoutMaterial - 1;
  if (shape < 0 || static_cast<std::size_t>(shape) >= g_shapeDatabase.size()) return nullptr;
  const auto& materials = g_shapeDatabase[static_cast<std::size_t>(shape)].m_materials;
  if (material < 0 || static_cast<std::size_t>(material) >= materials.size()) return nullptr;
  return &materials[static_cast<std::size_t>(material)];
}

}  // namespace

bool EQV7CulvertCalcs::FillLowerCulvertManning() {
  if (m_brokenBackData.m_runoutManningsN > 0.0) return false;
  const ShapeDbMaterial* material = RunoutMaterial(*this);
  if (!material) return false;
  m_brokenBackData.m_runoutManningsN = material->m_mannings;
  return true;
}

bool EQV7CulvertCalcs::FillLowerCulvertManningBottom() {
  if (m_brokenBackData.m_runoutBottomManningsN > 0.0) return false;
  const ShapeDbMaterial* material = RunoutMaterial(*this);
  if (!material) return false;
  if (material->m_manningsBottom > 0.0)
    m_brokenBackData.m_runoutBottomManningsN = material->m_manningsBottom;
  return true;
}
