// The two marches of the direct-step run: upstream from the outlet (subcritical
// flow) and downstream from the inlet (supercritical flow).
#include <algorithm>
#include <cmath>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/profile/direct_step.h"
#include "foundation/numbers/physical_constants.h"

namespace DirectStep {

// The section state at the depth a step ends at.
struct EDirectStep::MarchSection {
  double e = 0, sf = 0, v = 0, a = 0, r = 0, n = 0, t = 0;  // ft, ft/ft, ft/s, ft^2, ft, n, ft
};

// What the march from the outlet carries from one step to the next, and the ways it closes
// at the inlet.
struct EDirectStep::UpstreamMarch {
  explicit UpstreamMarch(EDirectStep& r)
      : run(r),
        D(r.m_rise),
        L(r.m_length),
        S0(r.m_slope),
        yc(r.m_criticalDepth),
        ignoreCritical((r.m_normalDepth > yc && !r.m_depthsDecrease) || r.m_stopAtCrown),
        fullNormal(std::fabs(r.m_normalDepth - D) < 0.0001),
        s(r.m_depthsDecrease ? -r.m_depthStep : r.m_depthStep),
        x(L),
        y(r.m_outletDepth),
        y2(r.m_inletDepth) {}

  void AppendPoint(double px, double py) {
    run.m_upX.push_back(px);
    run.m_upDepth.push_back(py);
  }
  void AppendWithSection(double px, double py) {
    AppendPoint(px, py);
    run.AppendUpSection(py);
  }
  void FullBarrelClose(double sf2) {
    run.m_fullFrictionSlope = sf2;
    y2 = D;
    AppendPoint(0.0, D);
    result = true;
  }
  void NormalClose() {
    y2 = run.m_normalDepth;
    AppendPoint(0.0, run.m_normalDepth);
    result = true;
  }
  void CriticalClose() {
    y2 = yc;
    if (!run.m_secondPass) AppendPoint(0.0, yc);
    result = true;
  }

  EDirectStep& run;
  const double D;
  const double L;
  const double S0;
  const double yc;
  const bool ignoreCritical;
  const bool fullNormal;
  const double s;
  double x;
  double y;
  bool result = false;
  bool crownFirst = true;
  double y2;
  double lastDx = 0;
  double lastAverageSlope = 0;
  double lastSf2 = 0;
  // Station where a march stopped at the crown (ft): from there to the inlet the barrel
  // flows full.
  double crownReach = 0;
  // The share of each step's integrated length a march rising to a crown with no normal depth
  // under it takes (SealingWeight), from its least friction; -1 until its first step.
  double sealingWeight = -1;
};

bool EDirectStep::MarchUpstream() {
  ClearUpstreamMarch();
  UpstreamMarch m(*this);
  StartUpstreamMarchAtOutlet(m);

  const double tol = std::min(0.001, std::fabs(m_depthStep));
  if (std::fabs(m_normalDepth - m.y) < tol && std::fabs(m.yc - m.y) < tol) {
    if (std::fabs(m.D - m.y) < tol) {
      m.AppendPoint(0.0, m.D);
      AppendUpSection(m.y);
      m.result = false;
    } else {
      m.y2 = std::max(m_normalDepth, m.yc);
      m.AppendWithSection(0.0, m.y2);
      m.result = true;
    }
  } else if (!m.result) {
    if (!MarchUpstreamSteps(m)) return false;
  }
  FinishUpstreamMarch(m);
  return m.result;
}

void EDirectStep::StartUpstreamMarchAtOutlet(UpstreamMarch& m) {
  // Part of the barrel flows full from the outlet.
  if (m_fullFlowLength > 0) {
    m.y = m_secondPass ? std::max(m_outletDepth, m_tailwaterDepth) : m.D;
    m.AppendWithSection(m.L, m.y);
    if (m_fullFlowLength >= m.L) {
      m.y2 = m.D;
      m_fullFlowLength = m.L;
      m.result = true;
    }
    m.x = m.L - m_fullFlowLength;
    if (m_secondPass) m.y = m.D;
  }
  m.AppendWithSection(m.x, m.y);
}

bool EDirectStep::MarchUpstreamSteps(UpstreamMarch& m) {
  const double D = m.D;
  const double S0 = m.S0;
  // Each pass appends a point or ends the march; the depth limit bounds it.
  for (;;) {
    m.y2 = std::min(m.y + m.s, D);
    if (m_stopAtCrown && m.y2 >= D) {
      if (m.crownFirst) {
        m.crownFirst = false;
      } else {
        m_fullFrictionSlope = m.lastSf2;
        m.crownReach = m.x;
        m.AppendWithSection(0.0, D);
        m.result = true;
        break;
      }
    }
    if (m.y2 <= 0) {
      m.result = true;
      break;
    }
    if (m_upDepth.size() >= static_cast<std::size_t>(kMaxMarchPoints)) {
      m.result = false;
      break;
    }
    MarchSection s2;
    GetSectionState(m.y2, s2.e, s2.sf, s2.v, s2.a, s2.r, s2.n, s2.t);
    AppendUpSectionValues(s2.a, s2.v, s2.r, s2.n, s2.sf, s2.t);
    double e1 = 0, sf1 = 0, v1 = 0;
    GetEnergyAtDepth(m.y, e1, sf1, v1);
    m.lastSf2 = s2.sf;
    const double dE = e1 - s2.e;
    const double averageSlope = (sf1 + s2.sf) / 2;
    m.lastAverageSlope = averageSlope;

    if (FirstUpstreamStepFillsBarrel(m, averageSlope, s2.sf)) break;

    double dx = dE / (S0 - averageSlope);
    // A step rising onto a flat roof ends on the open section there; a smooth crown's section
    // is that limit already.
    if (!m_depthsDecrease && m.y < D && m.y2 >= D && !m_culvert->ClosesSmoothlyAtCrown()) {
      double e2 = 0, sf2 = 0, r2 = 0;
      OpenCrownState(e2, sf2, r2);
      dx = (e1 - e2) / (S0 - (sf1 + sf2) / 2);
      GetEnergyAtDepth(m.y, e1, sf1, v1);  // the section the step leaves behind, as before
    }
    // Rising to a crown the free surface cannot hold uniform, the friction dips towards the bed
    // just under the crown and the surface lingers there, over a reach that grows without
    // bound as the flow falls to the section's peak: one chord over the step cuts that reach
    // short, and the sealed barrel's friction took over at a full length the flow's first
    // parts in a thousand above the peak do not give it.
    if (m.fullNormal && !m_depthsDecrease && dx > 0 && std::isfinite(dx)) {
      if (m.sealingWeight < 0) {
        double yp = m.y, ep = 0;
        m.sealingWeight = SealingWeight(LeastSealingFriction(m.y, D, yp, ep));
      }
      if (m.sealingWeight > 0) dx += m.sealingWeight * (SealingStepLength(m.y, m.y2, dx) - dx);
      double y = m.y;
      GetEnergyAtDepth(y, e1, sf1, v1);  // the section the step leaves behind, as before
    }
    if (std::isnan(dx)) {
      ++m_failureCount;
      m.result = false;
      break;
    }
    if (std::isinf(dx)) {
      // No energy change over any length: the inlet is reached at this depth.
      m.y2 = m.y;
      m.AppendPoint(0.0, m.y);
      m.result = true;
      break;
    }
    m.lastDx = dx;

    if (dx < 0) {
      if (!CloseUpstreamMarchOnBackwardStep(m, dx, dE, s2)) return false;
      break;
    }
    if (TakeUpstreamStep(m, dx)) break;
  }
  return true;
}

void EDirectStep::OpenCrownState(double& e, double& sf, double& radius) {
  // A step that rises to the crown integrates the free surface's friction up to it: the sealed
  // section at the crown itself (its top in the perimeter) would stand for the step's end, and
  // where the march's steps happen to land on the crown or stop short of it would step the
  // rating. The energy is the crown's own (the area is the full one); only the perimeter leaves
  // out the top.
  double depth = m_rise, v = 0, area = 0, n = 0, t = 0;
  GetSectionState(depth, e, sf, v, area, radius, n, t);
  EQV7CulvertCalcs& c = *m_culvert;
  if (!c.ComputeOpenGeometryAtCrown() || !(c.m_hydraulicRadius > 0) || !(area > 0)) return;
  radius = area / (c.m_area / c.m_hydraulicRadius);
  sf = GetFrictionSlope(m_flow, n, area, radius);
}

void EDirectStep::SealingState(double y, double& e, double& sf) {
  // The normal depth that tells whether a free surface holds uniform reads the normal-flow
  // table's Manning's 1.489 and 0.66667; the friction the surface meets the bed with on its way
  // to the crown is read the same way, so that the reach grows from nothing at the flow where
  // that normal depth leaves the section, where the marches' 1.486 put the peak 0.4 % of the
  // friction lower and the sealed reach began at some 100 ft.
  double v = 0, a = 0, r = 0, n = 0, t = 0;
  if (y >= m_rise) {
    OpenCrownState(e, sf, r);
  } else {
    GetSectionState(y, e, sf, v, a, r, n, t);
  }
  const double k = kManningK / kTableManningK;
  sf *= k * k * (r > 0 ? std::pow(r, 2.0 * (2.0 / 3.0 - kTableRadiusExponent)) : 1.0);
}

double EDirectStep::LeastSealingFriction(double y1, double y2, double& yp, double& ep) {
  // The friction falls to the section's peak and rises past it: where the step's middle lies
  // under both ends the peak is inside, found by golden section, else at the lower end. A peak
  // just under the crown (a flat top's corner) can lie inside with the middle above the crown's
  // open section: a step that ends on the crown is searched all the same.
  constexpr int kPeakSteps = 40;  // a step times 0.618^40: below 1e-8 of it
  double e1 = 0, sf1 = 0, e2 = 0, sf2 = 0, em = 0, sfm = 0;
  SealingState(y1, e1, sf1);
  SealingState(y2, e2, sf2);
  SealingState(0.5 * (y1 + y2), em, sfm);
  const bool toCrown = y2 >= m_rise && y1 < y2;
  if (!(sfm < std::min(sf1, sf2)) && !toCrown) {
    yp = sf1 <= sf2 ? y1 : y2;
    ep = sf1 <= sf2 ? e1 : e2;
    return std::min(sf1, sf2);
  }
  auto frictionAt = [this](double y) {
    double e = 0, sf = 0;
    SealingState(y, e, sf);
    return sf;
  };
  const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = y1, b = y2;
  double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
  double f1 = frictionAt(x1), f2 = frictionAt(x2);
  for (int k = 0; k < kPeakSteps; ++k) {
    if (f1 > f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + ratio * (b - a);
      f2 = frictionAt(x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - ratio * (b - a);
      f1 = frictionAt(x1);
    }
  }
  yp = 0.5 * (a + b);
  double sfp = 0;
  SealingState(yp, ep, sfp);
  if (toCrown && !(sfp < std::min(sf1, sf2))) {
    yp = sf1 <= sf2 ? y1 : y2;
    ep = sf1 <= sf2 ? e1 : e2;
    return std::min(sf1, sf2);
  }
  return sfp;
}

double EDirectStep::SealingWeight(double leastFriction) const {
  // Where the friction stays clear of the bed the chords serve, as they always have; within a
  // few per cent of the bed the surface lingers and each step is integrated, the two blended
  // between so that the rating does not step where one hands over to the other.
  constexpr double kIntegrated = 0.01;  // excess of the least friction over the bed, of it
  constexpr double kChord = 0.02;
  const double excess = m_slope > 0 ? leastFriction / m_slope - 1.0 : kChord;
  return std::clamp((kChord - excess) / (kChord - kIntegrated), 0.0, 1.0);
}

double EDirectStep::SealingStepLength(double y1, double y2, double chord) {
  // The reach gathers where the friction comes nearest the bed, at the section's peak: halving
  // samples could pass it by, so the step is cut there and each part halved towards its ends.
  double yp = y1, ep = 0;
  const double least = LeastSealingFriction(y1, y2, yp, ep);
  double e1 = 0, sf1 = 0, e2 = 0, sf2 = 0;
  SealingState(y1, e1, sf1);
  SealingState(y2, e2, sf2);
  double length = 0;
  if (yp > y1 && yp < y2) {
    length = SealingRiseLength(y1, e1, sf1, yp, ep, least, 0) +
             SealingRiseLength(yp, ep, least, y2, e2, sf2, 0);
  } else {
    length = SealingRiseLength(y1, e1, sf1, y2, e2, sf2, 0);
  }
  return length > 0 && std::isfinite(length) ? length : chord;
}

double EDirectStep::SealingRiseLength(double y1, double e1, double sf1, double y2, double e2,
                                      double sf2, int level) {
  constexpr int kMostHalvings = 40;    // a step over 2^40: below a micrometre
  constexpr double kAgreement = 1e-4;  // of the step's length
  const double whole = (e1 - e2) / (m_slope - (sf1 + sf2) / 2);
  const double ym = 0.5 * (y1 + y2);
  double em = 0, sfm = 0;
  SealingState(ym, em, sfm);
  const double left = (e1 - em) / (m_slope - (sf1 + sfm) / 2);
  const double right = (em - e2) / (m_slope - (sfm + sf2) / 2);
  // A half where the surface would not rise (its friction at the bed's, or its energy not
  // climbing) is no reach to refine: the chord stands.
  if (!(left > 0) || !(right > 0) || !std::isfinite(left) || !std::isfinite(right)) return whole;
  const double halves = left + right;
  if (level >= kMostHalvings || std::fabs(halves - whole) <= kAgreement * halves) return halves;
  return SealingRiseLength(y1, e1, sf1, ym, em, sfm, level + 1) +
         SealingRiseLength(ym, em, sfm, y2, e2, sf2, level + 1);
}

bool EDirectStep::FirstUpstreamStepFillsBarrel(UpstreamMarch& m, double averageSlope, double sf2) {
  const double D = m.D;
  const double L = m.L;
  const double S0 = m.S0;
  const double yc = m.yc;
  // First step of a mild barrel whose outlet or tailwater is near the crown:
  // part of the barrel may flow full.
  if (m_normalDepth >= yc && m_upDepth.size() == 1 && m_normalDepth > 0 && yc > 0 &&
      m_depthsDecrease) {
    if (averageSlope > S0 && m_normalDepth + 0.1 > D && yc + 0.1 > D) {
      m.FullBarrelClose(sf2);
      return true;
    }
    if (m.y + 0.1 > D || m_tailwaterDepth + 0.1 > D) {
      const double embedment = m_culvert->m_embedmentDepth / 12.0;
      const double surplus = S0 - sf2;
      // A bed that balances friction never regains a free surface.
      const bool fullLength = std::fabs(surplus) < 1e-9;
      // The outlet's grade line, not the tailwater: under the USU method the moving channel
      // lowers it, and the full reach shrinks to nothing where that saving takes the whole
      // submergence, as the pressure reach from the outlet does.
      const double grade = m_tailwaterDepth - UsuOutletSaving();
      const double lf = fullLength ? L : (m.y + grade - 2 * (D - embedment)) / surplus;
      m_fullFlowLength = lf;
      if (fullLength || lf > L) {
        m_fullFlowLength = L;
        m.FullBarrelClose(sf2);
        return true;
      }
      if (lf > 0) {
        m.y = D;
        m.AppendPoint(m.x, D);
        m.x = L - lf;
      }
    }
  }
  return false;
}

bool EDirectStep::CloseUpstreamMarchOnBackwardStep(UpstreamMarch& m, double dx, double dE,
                                                   const MarchSection& s2) {
  const double D = m.D;
  const double yc = m.yc;
  const double x = m.x;
  double& y = m.y;
  double& y2 = m.y2;
  if (dE < 0 && m_upDepth.size() == 1) {
    if (m_normalDepth >= D && yc >= D) {
      m.FullBarrelClose(s2.sf);
    } else if (CrossesNormalDepth(y2, y, 0.0001)) {
      if (m.fullNormal) {
        m_normalDepth = D;
        m.AppendPoint(x - (dx < -100 ? 0.01 : 0.0), D);
      }
      m.NormalClose();
    } else if (!m.ignoreCritical && CrossesCriticalDepth(y2, y, 0.0001)) {
      m.CriticalClose();
    } else {
      m_depthStep *= 10;
      m_stepEnlarged = true;
      m.result = false;
    }
  } else if (m_upX.size() > 1) {
    if (m_normalDepth > 0 && CrossesNormalDepth(y2, y, 0.05)) {
      if (m.fullNormal) {
        m_normalDepth = D;
        m.AppendPoint(x - dx, D);
        // The inlet's point needs its section too: the profile is built over the points that
        // have one, and without it the crown point down the barrel stood for the inlet.
        AppendUpSection(D);
      }
      m.NormalClose();
    } else if (yc > 0 && !m.ignoreCritical && CrossesCriticalDepth(y2, y, std::fabs(m.s))) {
      m.CriticalClose();
    } else {
      ++m_failureCount;
      m.AppendPoint(0.0, y2);
      m.result = false;
    }
  } else {
    if (m_normalDepth > 0 && yc > 0 && m_normalDepth >= D && yc >= D) {
      if (m.fullNormal) {
        m_normalDepth = D;
        m.AppendPoint(x, D);
      }
      m.FullBarrelClose(s2.sf);
    } else if (m_normalDepth > 0 && CrossesNormalDepth(y2, y, 0.0001)) {
      if (m.fullNormal) {
        m_normalDepth = D;
        m.AppendPoint(x, D);
        AppendUpSectionValues(s2.a, s2.v, s2.r, s2.n, s2.sf, s2.t);
      }
      m.NormalClose();
    } else if (yc > 0 && !m.ignoreCritical && CrossesCriticalDepth(y2, y, 0.05)) {
      m.CriticalClose();
    } else {
      m_upX.clear();
      m_upDepth.clear();
      return false;
    }
  }
  return true;
}

namespace {
constexpr double kSealingCrownTolerance = 1e-9;  // ft: a step capped at the crown ends on it
}  // namespace

bool EDirectStep::TakeUpstreamStep(UpstreamMarch& m, double dx) {
  const double D = m.D;
  double& x = m.x;
  double& y = m.y;
  double& y2 = m.y2;
  const double x2 = x - dx;
  if (x2 <= 0) {
    // The inlet lies inside this step: the depth there is linear in station.
    y2 = y + (y2 - y) * x / (x - x2);
    m.AppendPoint(0.0, y2);
    m.result = true;
    return true;
  }
  const double halfStep = std::fabs(m.s / 2);
  if (!m.ignoreCritical && CrossesCriticalDepth(y2, y, halfStep)) {
    m.CriticalClose();
    return true;
  }
  // With no free-surface normal depth under the crown the surface meets the crown only where
  // a step reaches it: half a step short of it lies the reach where the surface lingers, and
  // under a flat top that reach is long wherever the friction of the open section just under
  // the top lies near the bed's.
  const bool sealing = m.fullNormal && !m_depthsDecrease &&
                       (m.sealingWeight > 0 || !m_culvert->ClosesSmoothlyAtCrown());
  if (CrossesNormalDepth(y2, y, sealing ? kSealingCrownTolerance : halfStep)) {
    if (m.fullNormal) {
      m_normalDepth = D;
      m.AppendPoint(x2, D);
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
    m.NormalClose();
    return true;
  }
  m.AppendPoint(x2, y2);
  x = x2;
  y = y2;
  return false;
}

void EDirectStep::FinishUpstreamMarch(const UpstreamMarch& m) {
  m_inletEndDepth = (!m_upX.empty() && m_upX.back() < 0.25) ? m_upDepth.back() : 0.0;
  if (m_secondPass && m_direction != 1) return;
  double y2 = m.y2;
  double sf = 0;
  GetEnergyAtDepth(y2, m_upstreamInletEnergy, sf, m_upstreamInletVelocity);
  // Along the full reach the grade line climbs by the full barrel's friction slope and the
  // bed falls by S0 towards the inlet (rises on an adverse barrel): the inlet's energy is
  // the crown's plus both, or the pool would stand below the water it feeds.
  if (m.crownReach > 0) m_upstreamInletEnergy += (m_fullFrictionSlope - m.S0) * m.crownReach;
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
  m_culvert->m_lastStep = n >= 2 ? m_upX[n - 2] - m_upX[n - 1] : m.lastDx;
  m_culvert->m_meanSlope = m.lastAverageSlope;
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

void EDirectStep::EndDownstreamMarchAtCritical() {
  for (auto* v : {&m_dnArea, &m_dnVelocity, &m_dnHydraulicRadius, &m_dnManningN, &m_dnFrictionSlope,
                  &m_dnTopWidth}) {
    v->pop_back();
  }
  m_dnEndsAtCritical = true;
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

  StartDownstreamMarchAtInlet(s, x, y);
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
      if (!CloseDownstreamMarchOnBackwardStep(y, y2, dE, result)) return false;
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
    // A jet reaches a crown or a normal depth above its critical depth only through a jump: a
    // step of it that passes critical depth and lands within half a step of either ends the
    // march where it stands, as a step that turns back past critical depth does, and the jump
    // search puts the jump ahead of it. Taken as the outlet reached, it ran the jet through,
    // and whether a step happened to land near the crown chose, flow by flow, between a jet
    // and a full barrel.
    const bool jet = m_bothDirections && y < m_criticalDepth;
    const bool nearNormal = CrossesNormalDepth(y2, y, halfStep);
    const bool nearCrown = CrossesRise(y2, y, halfStep);
    const bool normalOutOfReach = jet && m_criticalDepth < m_normalDepth;
    const bool crownOutOfReach = jet && m_criticalDepth < D;
    if (nearNormal && !normalOutOfReach) {
      AppendDnPoint(L, m_normalDepth);
      result = true;
      break;
    }
    if (jet && m_criticalDepth < y2 && (nearNormal || (nearCrown && crownOutOfReach))) {
      EndDownstreamMarchAtCritical();
      result = true;
      break;
    }
    if (nearCrown && !crownOutOfReach) {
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

void EDirectStep::StartDownstreamMarchAtInlet(double s, double& x, double& y) {
  const double D = m_rise;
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
}

bool EDirectStep::CloseDownstreamMarchOnBackwardStep(double& y, double& y2, double dE,
                                                     bool& result) {
  const double D = m_rise;
  const double L = m_length;
  if (dE < 0) {
    m_depthStep *= 10;
    m_stepEnlarged = true;
    result = false;
  } else if (m_dnX.size() > 1) {
    // A normal depth at the rise stands for none: a jet past critical depth that comes within a
    // step of the crown has not landed on it, and taking the outlet as reached there let a
    // barrel whose full reach forces the jump upstream show a jet through to its outlet.
    if (m_normalDepth > 0 && m_normalDepth < D && CrossesNormalDepth(y2, y, 0.05)) {
      AppendDnPoint(L, m_normalDepth);
      result = true;
    } else if (m_bothDirections) {
      // Past critical depth, below the normal depth, the surface cannot rise going
      // downstream: the march ends where it stands, and the jump search puts the jump
      // ahead of it. Taking the outlet as reached here would let a failed march's depth,
      // within a step of critical, stand for the outlet's.
      EndDownstreamMarchAtCritical();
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
  return true;
}

}  // namespace DirectStep
