// The alternatives' input defaults, the choice tree built from the shape database, the write of a
// result row into a crossing and the two requirements a trial must meet.
#include "alternatives/alternatives_calc.h"

#include <cmath>

#include "engine/barrel/shape_db_apply.h"
#include "foundation/shape_db/shape_db.h"

namespace Alternatives {

namespace {

// The shape index the tree leaves unavailable (the user-defined outline shape).
constexpr int kDisabledShapeIndex = 4;
// A value within this of the engine's undefined-value mark is that mark (ft).
constexpr double kSentinelTolerance = 0.001;

}  // namespace

AlternativesInputCalc::AlternativesInputCalc(ECrossing* crossing) : m_crossing(crossing) {
  const double crest = crossing ? crossing->m_roadway.GetMinCrestElevation() : 0.0;
  m_maxHWElevation = crest;
  m_roadwayCrestElevation = crest;
}

void AlternativesInputCalc::BuildItemTree() {
  if (!m_shapes.empty()) return;
  int currentShape = -1, currentMaterial = -1, currentInlet = -1;
  if (m_crossing && !m_crossing->m_culverts.empty()) {
    const EQV7CulvertCalcs& culvert = m_crossing->m_culverts.front();
    currentShape = culvert.m_shapeCode - 1;
    currentMaterial = culvert.m_material - 1;
    currentInlet = culvert.m_inletConfiguration;
  }
  for (size_t i = 0; i < g_shapeDatabase.size(); ++i) {
    const ShapeDbShape& dbShape = g_shapeDatabase[i];
    const int si = static_cast<int>(i);
    ShapeItem shape;
    shape.m_name = dbShape.m_name;
    shape.m_shapeIndex = si;
    for (size_t j = 0; j < dbShape.m_materials.size(); ++j) {
      const ShapeDbMaterial& dbMaterial = dbShape.m_materials[j];
      const int mj = static_cast<int>(j);
      MaterialItem material;
      material.m_name = dbMaterial.m_name;
      material.m_shapeIndex = si;
      material.m_materialIndex = mj;
      if (!dbMaterial.m_entranceTypes.empty()) {
        const std::vector<ShapeDbInlet>& inlets = dbMaterial.m_entranceTypes.front().m_inlets;
        for (size_t k = 0; k < inlets.size(); ++k) {
          InletConfigItem inlet;
          inlet.m_name = inlets[k].m_name;
          inlet.m_shapeIndex = si;
          inlet.m_materialIndex = mj;
          inlet.m_inletConfigIndex = static_cast<int>(k);
          inlet.m_checked =
              si == currentShape && mj == currentMaterial && static_cast<int>(k) == currentInlet;
          material.m_inletConfigs.push_back(inlet);
        }
      }
      material.m_checked = si == currentShape && mj == currentMaterial;
      shape.m_materials.push_back(material);
    }
    shape.m_checked = si == currentShape;
    if (si == kDisabledShapeIndex) shape.SetEnabled(false);
    m_shapes.push_back(shape);
  }
}

int AlternativesResultsCalc::ApplyToCrossing(ECrossing& crossing) const {
  if (crossing.m_culverts.empty()) return 0;
  EQV7CulvertCalcs& culvert = crossing.m_culverts.front();
  culvert.m_shapeCode = m_shape;
  ApplyShapeMaterial(culvert, m_material);
  ApplyShapeInlet(culvert, m_inletConfig);
  culvert.m_siteData.m_numberOfBarrels = m_numBarrels;
  culvert.m_rise = m_rise;
  culvert.m_originalRise = m_rise;
  culvert.m_span = m_span;
  culvert.m_originalSpan = m_span;
  culvert.m_sizeCategory = m_category;
  culvert.m_sizeTable = m_sizeTable;
  culvert.m_sizeIndex = m_sizeIndex;
  ApplyShapeGeometry(m_shape, m_material, m_category, m_sizeTable, m_sizeIndex, culvert, 0);
  int size = m_sizeIndex;
  return ApplyShapeSize(m_shape, m_material, m_category, m_sizeTable, size, culvert);
}

AlternativesCalc::AlternativesCalc(ECrossing& crossing)
    : m_input(&crossing), m_trialCrossing(crossing) {}

bool AlternativesCalc::TrialComputed(int f) const {
  const EQV7Output& out = m_trialCrossing.m_output;
  const auto cell = [f](const EQV7Output::DoubleTable& table, double& value) {
    if (f < 0 || static_cast<size_t>(f) >= table.size() || table[static_cast<size_t>(f)].empty())
      return false;
    value = table[static_cast<size_t>(f)][0];
    return true;
  };
  // A value the engine could not compute is a sentinel or not a number: no headwater.
  const auto isHeadwater = [](double v) {
    return std::isfinite(v) && std::fabs(v - kUndefinedValue) > kSentinelTolerance;
  };
  double culvertHW = 0.0, culvertQ = 0.0;
  if (f < 0 || static_cast<size_t>(f) >= out.m_headwaterElev.size()) return false;
  if (!cell(out.m_culvertHeadwaterElev, culvertHW) || !cell(out.m_QP, culvertQ)) return false;
  if (!isHeadwater(out.m_headwaterElev[static_cast<size_t>(f)]) || !isHeadwater(culvertHW))
    return false;
  if (!std::isfinite(culvertQ) || culvertQ < 0.0) return false;
  // A barrel that passes none of a positive discharge is no design for it (a barrel filled by
  // its embedment, for one): the headwater then belongs to the roadway alone.
  const double q = out.m_crossingFlow.GetFlowFromIndex(f);  // cfs
  return !(q > 0.0) || culvertQ > 0.0;
}

bool AlternativesCalc::TrialHeadwater(int f, double& elevation) const {
  if (!TrialComputed(f)) return false;
  // The crossing's headwater: the one the result row shows.
  elevation = m_trialCrossing.m_output.m_headwaterElev[static_cast<size_t>(f)];
  return true;
}

bool AlternativesCalc::MeetsHeadwaterCriterion(int f) const {
  double hw = 0.0;
  if (!TrialHeadwater(f, hw)) return false;
  const double limit = m_input.m_designCriterion != kBelowRoadwayFreeboard
                           ? m_input.m_maxHWElevation
                           : m_input.m_roadwayCrestElevation - m_input.m_freeboard;
  return !(hw > limit);
}

bool AlternativesCalc::MeetsHWDLimits(int f) const {
  double hw = 0.0;
  if (!TrialHeadwater(f, hw) || m_trialCrossing.m_culverts.empty() ||
      m_trialCrossing.m_output.m_inletInvertElev.empty())
    return false;
  const double ratio = TrialHeadwaterRatio(hw);
  if (m_input.m_useMaxHWD && ratio > m_input.m_maxHWD) return false;
  if (m_input.m_useMinHWD && ratio < m_input.m_minHWD) return false;
  return true;
}

double AlternativesCalc::TrialHeadwaterRatio(double headwater) const {
  if (m_trialCrossing.m_culverts.empty() || m_trialCrossing.m_output.m_inletInvertElev.empty())
    return 0.0;
  // The inlet invert the analysis ran with: an embedded barrel's bed.
  const double bed = m_trialCrossing.m_output.m_inletInvertElev[0];  // ft
  return m_trialCrossing.m_culverts.front().HeadwaterToRise(headwater, bed);
}

}  // namespace Alternatives
