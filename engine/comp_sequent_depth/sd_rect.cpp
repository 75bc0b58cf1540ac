/*
 * Solves the hydraulic jump in a box barrel by closed forms in depth over rise, where the area
 * equals the depth and the top width is 1. The span enters only through the Froude number, which
 * ComputeSequentDepth stores for GetFroudeNumber to return.
 */
#include "engine/comp_sequent_depth/sd_rect.h"

#include <cmath>

#include "foundation/numbers/physical_constants.h"

namespace comp_sequent_depth {

SDRect::SDRect(double span, double rise, double discharge, double upstreamDepth)
    : SDComp(rise, discharge, upstreamDepth), m_span(span) {}

double SDRect::ComputeFroudeNumber(double topWidth, double area) {
  return m_discharge / std::sqrt(m_span * m_span * kGravity * m_rise * m_rise * m_rise * area *
                                 area * area / topWidth);
}

double SDRect::GetTopWidth(double) { return 1.0; }
double SDRect::GetFirstMoment(double y) { return y * y / 2.0; }
double SDRect::GetArea(double y) { return y; }
double SDRect::GetFroudeNumber() { return m_froude; }

double SDRect::ComputeSequentDepth() {
  const double y = Normalize(m_upstreamDepth);
  const double t = GetTopWidth(y);
  const double a = GetArea(y);
  m_froude = ComputeFroudeNumber(t, a);
  // Without supercritical flow there is no jump; the negated test also sends a NaN here.
  if (!(m_froude > 1.0)) return m_upstreamDepth;

  const double f2 = m_froude * m_froude;
  // Froude number at which the free-surface conjugate depth reaches the crown.
  const double threshold = std::sqrt((y + 1.0) / (2.0 * y * y));
  // Both forms meet at the crown: y = 0.5 gives a threshold of 1.732, where each yields r = 1.
  double r;
  if (threshold > m_froude)
    r = (std::sqrt(8.0 * f2 + 1.0) - 1.0) * y * 0.5;
  else
    r = y * y * (f2 + 0.5) + 0.5 - y * y * y * f2;
  return Denormalize(r);
}

}  // namespace comp_sequent_depth
