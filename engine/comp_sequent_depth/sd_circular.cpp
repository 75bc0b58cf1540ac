#include "engine/comp_sequent_depth/sd_circular.h"

#include <cmath>

#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/same_bits.h"

namespace comp_sequent_depth {

namespace {

double CentralAngle(double y) { return 2.0 * std::acos(1.0 - 2.0 * y); }

// Section values from the central angle theta (rad), so that one depth costs one acos.
double AreaAtAngle(double theta) { return (theta - std::sin(theta)) * 0.125; }

double FirstMomentAtAngle(double theta) {
  const double half = theta / 2.0;
  const double s = std::sin(half);
  return (3.0 * s - s * s * s - 3.0 * half * std::cos(half)) / 24.0;
}

// Area, first moment and top width at one depth, with the expressions above; the top
// width is the moment's sine of the half angle.
void SectionAtDepth(double y, double& area, double& moment, double& topWidth) {
  const double theta = CentralAngle(y);
  area = AreaAtAngle(theta);
  const double half = theta / 2.0;
  const double s = std::sin(half);
  moment = (3.0 * s - s * s * s - 3.0 * half * std::cos(half)) / 24.0;
  topWidth = s;
}

// The last sequent depth found (normalised) and its upstream depth: the next march point
// usually lies close by, so it starts the next search. Only a starting point.
thread_local double t_lastUpstream = NAN;
thread_local double t_lastSequent = NAN;
}  // namespace

SDCircular::SDCircular(double diameter, double discharge, double upstreamDepth)
    : SDComp(diameter, discharge, upstreamDepth) {}

double SDCircular::GetCircleTopWidth(double& y) { return std::sin(CentralAngle(y) / 2.0); }

double SDCircular::GetCircleArea(double& y) { return AreaAtAngle(CentralAngle(y)); }

double SDCircular::GetCircleFirstMoment(double& y) { return FirstMomentAtAngle(CentralAngle(y)); }

double SDCircular::ComputeFroudeNumber(double topWidth, double area) {
  // One barrel's points follow each other: its rise to the fifth is kept with the rise.
  thread_local double rise = NAN;
  thread_local double riseToFifth = NAN;
  if (!SameBits(rise, m_rise)) {
    rise = m_rise;
    riseToFifth = std::pow(m_rise, 5.0);
  }
  return m_discharge / std::sqrt(kGravity * riseToFifth * area * area * area / topWidth);
}

double SDCircular::GetFroudeNumber() { return m_froude; }

double SDCircular::ComputeSequentDepth() {
  m_yNorm = m_upstreamDepth / m_rise;
  const double theta = CentralAngle(m_yNorm);
  m_topWidth = std::sin(theta / 2.0);
  m_area = AreaAtAngle(theta);
  m_froude = ComputeFroudeNumber(m_topWidth, m_area);
  if (!(m_froude > 1.0)) return m_upstreamDepth;

  m_moment = FirstMomentAtAngle(theta);
  // The full section is the same for every barrel.
  static const double fullArea = AreaAtAngle(CentralAngle(1.0));
  static const double fullMoment = FirstMomentAtAngle(CentralAngle(1.0));
  m_fullArea = fullArea;
  m_fullMoment = fullMoment;
  const detail::UpstreamSection up{m_topWidth, m_area, m_moment};
  m_fullFroude = detail::FullFroude(up, m_fullArea, m_fullMoment);

  double r;
  if (m_fullFroude > m_froude) {
    const double guess = std::fabs(m_yNorm - t_lastUpstream) < 0.02 ? t_lastSequent : NAN;
    r = detail::SequentDepthBySignChange(up, m_yNorm, m_froude, m_tolerance, SectionAtDepth,
                                         m_bracket,
                                         m_fullFroude * m_fullFroude - m_froude * m_froude, guess);
    t_lastUpstream = m_yNorm;
    t_lastSequent = r;
  } else {
    r = detail::PressureFormDepth(up, m_fullArea, m_fullMoment, m_froude);
  }
  return r * m_rise;
}

}  // namespace comp_sequent_depth
