// What most stored crossing cases share: one crossing and one work culvert, filled in
// the order of the case pattern.
#pragma once

#include <string>
#include <vector>

#include "engine/barrel/shape_db_apply.h"
#include "verification/crossing/case_framework.h"

namespace crossingCases {

// The crossing (no default culvert) and the work culvert of one case.
struct CaseData {
  explicit CaseData(const std::string& crossingName) : crossing(false) {
    crossing.m_name = crossingName;
  }
  ECrossing crossing;
  EQV7CulvertCalcs culvert;
  EQV7Output& out() { return crossing.m_output; }
  TailwaterChannelData& channel() { return crossing.m_tailwaterChannel; }
  RoadwayData& road() { return crossing.m_roadway; }
  SiteData& site() { return culvert.m_siteData; }
  void Append() { crossing.m_culverts.push_back(culvert); }
};

// Name, shape, span, rise and n, then the three shape-database selections and the
// depression flag cleared. A not-given bottom n or embedment leaves the field as it is.
inline void FillCulvert(EQV7CulvertCalcs& c, const std::string& name, int shape, double span,
                        double rise, double n, int material, int entrance, int inlet,
                        double bottomN = kNotGiven, double embedmentInches = kNotGiven) {
  SetCulvertName(c, name);
  c.m_shapeCode = shape;
  c.m_span = span;
  c.m_rise = rise;
  c.m_manningsN = n;
  if (bottomN == bottomN) c.m_bottomManningsN = bottomN;
  if (embedmentInches == embedmentInches) c.m_embedmentDepth = embedmentInches;
  ApplyShapeMaterial(c, material);
  ApplyShapeEntranceType(c, entrance);
  ApplyShapeInlet(c, inlet);
  c.m_inletDepression = false;
}

inline std::vector<std::string> EmptyNames(size_t n) { return std::vector<std::string>(n); }

}  // namespace crossingCases
