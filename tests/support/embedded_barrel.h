// A culvert of any shape, material and entrance of the shape database, embedded a fifth of its
// rise: a size from the database's tables where the shape has them, an elliptical outline of
// 20 points for the user-defined shape, and tapered-inlet data inside the ranges the input
// check accepts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"

namespace qv7test {

inline void EllipticalOutline(EQV7CulvertCalcs& c, int column, double span, double rise) {
  const int points = 20;
  const std::size_t col = static_cast<std::size_t>(column);
  for (int i = 0; i < points; ++i) {
    const std::size_t r = static_cast<std::size_t>(i + 1);
    const double u = -1.0 + 2.0 * i / (points - 1);
    const double half = 0.5 * rise * std::sqrt(std::max(0.0, 1.0 - u * u));
    c.m_shapeStations[r][col] = 0.5 * span * (u + 1.0);
    c.m_shapeCrowns[r][col] = 0.5 * rise + half;
    c.m_shapeInverts[r][col] = 0.5 * rise - half;
  }
  c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = points;
}

// Makes c (at the given column of its crossing) the shape's barrel; false when the database
// gives the shape no usable size.
inline bool MakeEmbeddedBarrel(EQV7CulvertCalcs& c, int column, int shape, int material,
                               int entrance) {
  c.m_shapeCode = c.m_originalShapeCode = shape;
  ApplyShapeMaterial(c, material);
  ApplyShapeEntranceType(c, entrance);
  ApplyShapeInlet(c, 0);
  if (shape == 5) {
    c.m_span = 5.0;
    c.m_rise = 4.0;
    EllipticalOutline(c, column, c.m_span, c.m_rise);
  } else if (shape == 1) {
    c.m_span = c.m_rise = 4.0;
  } else if (shape == 2 || shape == 11) {
    c.m_span = 6.0;
    c.m_rise = 4.0;
  } else {
    int size = GetShapeDbSizeCount(shape, material, 0, 0) / 2;
    if (ApplyShapeSize(shape, material, 0, 0, size, c) <= 0) return false;
    c.m_sizeCategory = 0;
    c.m_sizeTable = 0;
    c.m_sizeIndex = size;
    ApplyShapeGeometry(shape, material, 0, 0, size, c, column);
  }
  if (!(c.m_rise > 0.0 && c.m_span > 0.0)) return false;
  c.m_originalRise = c.m_rise;
  c.m_originalSpan = c.m_span;
  c.m_embedmentDepth = c.m_originalEmbedmentDepth = 0.2 * c.m_rise * 12.0;
  c.m_bottomManningsN = 0.035;
  c.m_faceWidth = 1.5 * c.m_span;
  c.m_sideTaper = 5.0;
  c.m_faceHeight = 1.1 * c.m_rise;
  c.m_faceDepressionSlope = 2.5;
  c.m_miteredCrestLength = c.m_faceWidth;
  return true;
}

inline bool HasEmbeddedBarrel(const ECrossing& x) {
  for (const EQV7CulvertCalcs& c : x.m_culverts)
    if (c.IsEmbedded()) return true;
  return false;
}

}  // namespace qv7test
