// The two marches of the direct-step run: upstream from the outlet (subcritical
// flow) and downstream from the inlet (supercritical flow).
#include <algorithm>
#include <cmath>

#include "engine/barrel/culvert_calcs.h"
#include "engine/profile/direct_step.h"
#include "foundation/numbers/physical_constants.h"

namespace DirectStep {

bool EDirectStep::MarchUpstream() {
  ClearUpstreamMarch();
  const double D = m_rise;
  const double L = m_length;
  const double S0 = m_slope;
  const double yc = m_criticalDepth;
  const bool ignoreCritical = (m_normalDepth > yc && !m_depthsDecrease) || m_stopAtCrown;
  const bool fullNormal = std::fabs(m_normalDepth - D) < 0.0001;
  const double s = m_depthsDecrease ? -m_depthStep : m_depthStep;
  double x = L;
  double y = m_outletDepth;
  bool result = false;
  bool crownFirst = true;
  double y2 = m_inletDepth;
  double lastDx = 0;
  double lastAverageSlope = 0;
  double lastSf2 = 0;
  // Station where a march stopped at the crown (ft): from there to the inlet the barrel
  // flows full.
  double crownReach = 0;

  auto appendPoint = [this](double px, double py) {
    m_upX.push_back(px);
    m_upDepth.push_back(py);
  };
  auto appendWithSection = [&](double px, double py) {
    appendPoint(px, py);
    AppendUpSection(py);
  };
  auto fullBarrelClose = [&](double sf2) {
    m_fullFrictionSlope = sf2;
    y2 = D;
    appendPoint(0.0, D);
    result = true;
  };
  auto normalClose = [&]() {
    y2 = m_normalDepth;
    appendPoint(0.0, m_normalDepth);
    result = true;
  };
  auto criticalClose = [&]() {
    y2 = yc;
    if (!m_secondPass) appendPoint(0.0, yc);
    result = true;
  };

  // Part of the barrel flows full from the outlet.
  if (m_fullFlowLength > 0) {
    y = m_secondPass ? std::max(m_outletDepth, m_tailwaterDepth) : D;
    appendWithSection(L, y);
    if (m_fullFlowLength >= L) {
      y2 = D;
      m_fullFlowLength = L;
      result = true;
    }
    x = L - m_fullFlowLength;
    if (m_secondPass) y = D;
  }
  appendWithSection(x, y);

  const double tol = std::min(0.001, std::fabs(m_depthStep));
  if (std::fabs(m_normalDepth - y) < tol && std::fabs(yc - y) < tol) {
    if (std::fabs(D - y) < tol) {
      appendPoint(0.0, D);
      AppendUpSection(y);
      result = false;
    } else {
      y2 = std::max(m_normalDepth, yc);
      appendWithSection(0.0, y2);
      result = true;
    }
  } else if (!result) {
    // Each pass appends a point or ends the march; the depth limit bounds it.
    for (;;) {
      y2 = std::min(y + s, D);
      if (m_stopAtCrown && y2 >= D) {
        if (crownFirst) {
          crownFirst = false;
        } else {
          m_fullFrictionSlope = lastSf2;
          crownReach = x;
          appendWithSection(0.0, D);
          result = true;
          break;
        }
      }
      if (y2 <= 0) {
        result = true;
        break;
      }
      if (m_upDepth.size() >= static_cast<std::size_t>(kMaxMarchPoints)) {
        result = false;
        break;
      }
      double e2 = 0, sf2 = 0, v2 = 0, a2 = 0, r2 = 0, n2 = 0, t2 = 0;
      GetSectionState(y2, e2, sf2, v2, a2, r2, n2, t2);
      AppendUpSectionValues(a2, v2, r2, n2, sf2, t2);
      double e1 = 0, sf1 = 0, v1 = 0;
      GetEnergyAtDepth(y, e1, sf1, v1);
      lastSf2 = sf2;
      const double dE = e1 - e2;
      const double averageSlope = (sf1 + sf2) / 2;
      lastAverageSlope = averageSlope;

      // First step of a mild barrel whose outlet or tailwater is near the crown:
      // part of the barrel may flow full.
      if (m_normalDepth >= yc && m_upDepth.size() == 1 && m_normalDepth > 0 && yc > 0 &&
          m_depthsDecrease) {
        if (averageSlope > S0 && m_normalDepth + 0.1 > D && yc + 0.1 > D) {
          fullBarrelClose(sf2);
          break;
        }
        if (y + 0.1 > D || m_tailwaterDepth + 0.1 > D) {
          const double embedment = m_culvert->m_embedmentDepth / 12.0;
          const double surplus = S0 - sf2;
          // A bed that balances friction never regains a free surface.
          const bool fullLength = std::fabs(surplus) < 1e-9;
          const double lf = fullLength ? L : (y + m_tailwaterDepth - 2 * (D - embedment)) / surplus;
          m_fullFlowLength = lf;
          if (fullLength || lf > L) {
            m_fullFlowLength = L;
            fullBarrelClose(sf2);
            break;
          }
          if (lf > 0) {
            y = D;
            appendPoint(x, D);
            x = L - lf;
          }
        }
      }

      const double dx = dE / (S0 - averageSlope);
      if (std::isnan(dx)) {
        ++m_failureCount;
        result = false;
        break;
      }
      if (std::isinf(dx)) {
        // No energy change over any length: the inlet is reached at this depth.
        y2 = y;
        appendPoint(0.0, y);
        result = true;
        break;
      }
      lastDx = dx;

      if (dx < 0) {
        if (dE < 0 && m_upDepth.size() == 1) {
          if (m_normalDepth >= D && yc >= D) {
            fullBarrelClose(sf2);
          } else if (CrossesNormalDepth(y2, y, 0.0001)) {
            if (fullNormal) {
              m_normalDepth = D;
              appendPoint(x - (dx < -100 ? 0.01 : 0.0), D);
            }
            normalClose();
          } else if (!ignoreCritical && CrossesCriticalDepth(y2, y, 0.0001)) {
            criticalClose();
          } else {
            m_depthStep *= 10;
            m_stepEnlarged = true;
            result = false;
          }
        } else if (m_upX.size() > 1) {
          if (m_normalDepth > 0 && CrossesNormalDepth(y2, y, 0.05)) {
            if (fullNormal) {
              m_normalDepth = D;
              appendPoint(x - dx, D);
            }
            normalClose();
          } else if (yc > 0 && !ignoreCritical && CrossesCriticalDepth(y2, y, std::fabs(s))) {
            criticalClose();
          } else {
            ++m_failureCount;
            appendPoint(0.0, y2);
            result = false;
          }
        } else {
          if (m_normalDepth > 0 && yc > 0 && m_normalDepth >= D && yc >= D) {
            if (fullNormal) {
              m_normalDepth = D;
              appendPoint(x, D);
            }
            fullBarrelClose(sf2);
          } else if (m_normalDepth > 0 && CrossesNormalDepth(y2, y, 0.0001)) {
            if (fullNormal) {
              m_normalDepth = D;
              appendPoint(x, D);
              AppendUpSectionValues(a2, v2, r2, n2, sf2, t2);
            }
            normalClose();
          } else if (yc > 0 && !ignoreCritical && CrossesCriticalDepth(y2, y, 0.05)) {
            criticalClose();
          } else {
            m_upX.clear();
            m_upDepth.clear();
            return false;
          }
        }
        break;
      }

      const double x2 = x - dx;
      if (x2 <= 0) {
        // The inlet lies inside this step: the depth there is linear in station.
        y2 = y + (y2 - y) * x / (x - x2);
        appendPoint(0.0, y2);
        result = true;
        break;
      }
      const double halfStep = std::fabs(s / 2);
      if (!ignoreCritical && CrossesCriticalDepth(y2, y, halfStep)) {
        criticalClose();
        break;
      }
      if (CrossesNormalDepth(y2, y, halfStep)) {
        if (fullNormal) {
          m_normalDepth = D;
          appendPoint(x2, D);
          double eD = 0, sfD = 0, vD = 0, aD = 0, rD = 0, nD = 0, tD = 0;
          double depthD = D;
          GetSectionState(depthD, eD, sfD, vD, aD, rD, nD, tD);
          for (auto* v : {&m_upArea, &m_upVelocity, &m_upHydraulicRadius, &m_upManningN,
                          &m_upFrictionSlope, &m_upTopWidth}) {
            v->pop_back();
          }
          AppendUpSectionValues(aD, vD, rD, nD, sfD, tD);
          AppendUpSectionValues(aD, vD, rD, nD, sfD, tD);
        }
        normalClose();
        break;
      }
      appendPoint(x2, y2);
      x = x2;
      y = y2;
    }
  }

  // End of the march.
  m_inletEndDepth = (!m_upX.empty() && m_upX.back() < 0.25) ? m_upDepth.back() : 0.0;
  if (!(m_secondPass && m_direction != 1)) {
    double sf = 0;
    GetEnergyAtDepth(y2, m_upstreamInletEnergy, sf, m_upstreamInletVelocity);
    // Along the full reach the grade line climbs by the full barrel's friction slope and the
    // bed falls by S0 towards the inlet (rises on an adverse barrel): the inlet's energy is
    // the crown's plus both, or the pool would stand below the water it feeds.
    if (crownReach > 0) m_upstreamInletEnergy += (m_fullFrictionSlope - S0) * crownReach;
    m_pointCount = static_cast<int>(m_upX.size());
    if (!m_upDepth.empty()) {
      m_resultInletDepth = m_upDepth.back();
      m_resultOutletDepth = m_upDepth.front();
    }
    if (!m_upVelocity.empty()) {
      m_resultInletVelocity = m_upVelocity.back();
      m_resultOutletVelocity = m_upVelocity.front();
    }
    const std::size_t n = m_upX.size();
    m_culvert->m_lastStep = n >= 2 ? m_upX[n - 2] - m_upX[n - 1] : lastDx;
    m_culvert->m_meanSlope = lastAverageSlope;
  }
  return result;
}

double EDirectStep::SeparationDepth() {
  const double key[4] = {m_flow, m_slope, m_normalDepth, m_rise};
  if (m_separationCulvert == m_culvert && std::equal(key, key + 4, m_separationFor))
    return m_separationDepth;
  m_separationDepth = FindSeparationDepth();
  m_separationCulvert = m_culvert;
  std::copy(key, key + 4, m_separationFor);
  return m_separationDepth;
}

double EDirectStep::FindSeparationDepth() {
  const double D = m_rise;
  const double yn = m_normalDepth;
  const double g = kTwoGEnergy / 2;  // ft/s^2
  // Falls downstream from depth y: supercritical (dE/dy < 0) with friction below the bed.
  auto drawsDown = [&](double y) {
    double e = 0, sf = 0, v = 0, a = 0, r = 0, n = 0, t = 0;
    GetSectionState(y, e, sf, v, a, r, n, t);
    return a > 0 && sf < m_slope && m_flow * m_flow * t > g * a * a * a;
  };
  double full = D;
  double e = 0, sfFull = 0, v = 0;
  GetEnergyAtDepth(full, e, sfFull, v);
  if (!(sfFull > m_slope)) return D;
  // The surface leaves the crown where the open section first draws down towards the
  // normal depth: above that depth a downstream march has no solution (the upper root of
  // Sf = S0 under the crown, or the subcritical band between critical depth and crown).
  constexpr int kScanPoints = 100;
  constexpr int kBisections = 40;
  // The normal depth given may come from another Manning constant than the march's
  // friction, so the band starts at the first depth above it that draws down.
  double good = -1;
  double bad = D;
  for (int i = 1; i < kScanPoints; ++i) {
    const double y = yn + (D - yn) * i / kScanPoints;
    if (drawsDown(y)) {
      good = y;
    } else if (good > 0) {
      bad = y;
      break;
    }
  }
  if (good < 0) return D;
  // With no such band (a box's open section conveys more up to the crown) the march still
  // leaves from the open section just under the crown, not from the full barrel's friction.
  for (int i = 0; i < kBisections; ++i) {
    const double mid = 0.5 * (good + bad);
    (drawsDown(mid) ? good : bad) = mid;
  }
  return good;
}

bool EDirectStep::MarchDownstream() {
  ClearDownstreamMarch();
  const double D = m_rise;
  const double L = m_length;
  const double S0 = m_slope;
  double y = m_inletDepth;
  // A shallow start needs a finer step; a start depth that is not given (a
  // contracted start) must not shrink the step to nothing.
  if (y > 0 && y < std::fabs(m_depthStep) + 0.019) m_depthStep = y / 10;
  const double s = m_depthsDecrease ? std::fabs(m_depthStep) : -std::fabs(m_depthStep);
  double x = 0;
  bool result = false;
  double lastDx = 0;
  double lastAverageSlope = 0;

  AppendDnPoint(0.0, y);
  AppendDnSection(y);
  const bool contracted =
      m_contractedInletStart && m_contractionDistance > 0.001 && m_contractedDepth > 0.001;
  if (contracted) {
    ClearDownstreamMarch();
    AppendDnPoint(0.0, m_contractionFullDepth);
    AppendDnSection(m_contractionFullDepth);
    AppendDnPoint(m_contractionDistance, m_contractedDepth);
    AppendDnSection(m_contractedDepth);
    m_contractionX = {0.0, m_contractionDistance};
    m_contractionDepth = {m_contractionFullDepth, m_contractedDepth};
    x = m_contractionDistance;
    y = m_contractedDepth;
  } else if (s < 0 && y >= D && m_criticalDepth >= D && m_normalDepth > 0 && m_normalDepth < D) {
    const double separation = SeparationDepth();
    if (separation < y) {
      ClearDownstreamMarch();
      y = separation;
      AppendDnPoint(0.0, y);
      AppendDnSection(y);
    }
  }
  m_resultInletDepth = y;

  // Each pass appends a point or ends the march; the depth limit bounds it.
  for (;;) {
    double y2 = std::min(y + s, D);
    if (m_dnDepth.size() >= static_cast<std::size_t>(kMaxMarchPoints)) {
      result = false;
      break;
    }
    double e1 = 0, sf1 = 0, v1 = 0;
    GetEnergyAtDepth(y, e1, sf1, v1);
    double e2 = 0, sf2 = 0, v2 = 0, a2 = 0, r2 = 0, n2 = 0, t2 = 0;
    GetSectionState(y2, e2, sf2, v2, a2, r2, n2, t2);
    AppendDnSectionValues(a2, v2, r2, n2, sf2, t2);
    if (m_dnDepth.size() == 1) {
      m_downstreamInletEnergy = e1;
      m_downstreamInletVelocity = v1;
    }
    const double dE = e2 - e1;
    const double averageSlope = (sf1 + sf2) / 2;
    lastAverageSlope = averageSlope;
    const double dx = dE / (S0 - averageSlope);
    if (std::isnan(dx)) {
      ++m_failureCount;
      result = false;
      break;
    }
    if (std::isinf(dx)) {
      // No energy change over any length: the outlet is reached at this depth.
      AppendDnPoint(L, y);
      result = true;
      break;
    }
    lastDx = dx;

    if (dx < 0) {
      if (dE < 0) {
        m_depthStep *= 10;
        m_stepEnlarged = true;
        result = false;
      } else if (m_dnX.size() > 1) {
        if (m_normalDepth > 0 && CrossesNormalDepth(y2, y, 0.05)) {
          AppendDnPoint(L, m_normalDepth);
          result = true;
        } else if (m_bothDirections) {
          // Past critical depth, below the normal depth, the surface cannot rise going
          // downstream: the march ends where it stands, and the jump search puts the jump
          // ahead of it. Taking the outlet as reached here would let a failed march's depth,
          // within a step of critical, stand for the outlet's.
          for (auto* v : {&m_dnArea, &m_dnVelocity, &m_dnHydraulicRadius, &m_dnManningN,
                          &m_dnFrictionSlope, &m_dnTopWidth}) {
            v->pop_back();
          }
          m_dnEndsAtCritical = true;
          result = true;
        } else {
          ++m_failureCount;
          AppendDnPoint(L, y2);
          result = false;
        }
      } else {
        const double yn = m_normalDepth;
        const double yc = m_criticalDepth;
        if (m_bothDirections && yn > 0 && yn < yc && y > yc + kCriticalDepthTolerance && y2 < yc) {
          // On a steep bed the surface rises going downstream from subcritical flow: a first
          // step from there that lands past critical depth is no march. The barrel holds no
          // supercritical flow, and the profile from the outlet is its profile. (A mild bed
          // keeps its landing at normal depth: the choice of profile that follows rests on it,
          // and without it a bed near the critical slope toggles between M1f and M2t.)
          m_dnX.clear();
          m_dnDepth.clear();
          return false;
        }
        if (yn > 0 && yc > 0 && yn >= D && yc >= D) {
          AppendDnPoint(L, D);
          result = true;
        } else if (yn > 0 && CrossesNormalDepth(y2, y, 0.0001)) {
          AppendDnPoint(L, yn);
          result = true;
        } else if (yc - 0.0001 > yn) {
          AppendDnPoint(L, y2);
          result = false;
        } else {
          m_dnX.clear();
          m_dnDepth.clear();
          return false;
        }
      }
      break;
    }

    const double x2 = x + dx;
    if (x2 >= L) {
      // The outlet lies inside this step: the depth there is linear in station.
      const double yL = y + (y2 - y) * (L - x) / (x2 - x);
      AppendDnPoint(L, yL);
      result = true;
      break;
    }
    const double halfStep = std::fabs(s / 2);
    if (CrossesNormalDepth(y2, y, halfStep)) {
      AppendDnPoint(L, m_normalDepth);
      result = true;
      break;
    }
    if (CrossesRise(y2, y, halfStep)) {
      AppendDnPoint(L, D);
      result = true;
      break;
    }
    AppendDnPoint(x2, y2);
    x = x2;
    y = y2;
  }

  ResolveLastDnSequent();
  if (!m_dnSequent.empty()) m_outletSequentDepth = m_dnSequent.back();
  m_pointCount = static_cast<int>(m_dnX.size());
  if (!m_dnDepth.empty()) m_resultOutletDepth = m_dnDepth.back();
  if (!m_dnVelocity.empty()) {
    m_resultInletVelocity = m_dnVelocity.front();
    m_resultOutletVelocity = m_dnVelocity.back();
  }
  if (m_direction == 0) {
    const std::size_t n = m_dnX.size();
    m_culvert->m_meanSlope = lastAverageSlope;
    m_culvert->m_lastStep = n >= 2 ? m_dnX[n - 1] - m_dnX[n - 2] : lastDx;
  }
  return result;
}

}  // namespace DirectStep
