// Final profile of a direct-step run: the single-march builders, and the
// hydraulic jump that joins the supercritical and the subcritical profiles.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/profile/direct_step.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/xy_interpolate.h"

namespace DirectStep {

using InterpolateXYQV::EXYInterpolate;

namespace {

// Froude number below which a jump is too weak to stand apart from the flow.
constexpr double kWeakJumpFroude = 1.7;

double Interpolated(const EXYInterpolate& table, double x, bool extrapolate) {
  double y = 0;
  table.Interpolate(x, y, extrapolate);
  return y;
}

double MinOf(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

bool Within(double v, double a, double b, double slack) {
  return v >= std::min(a, b) - slack && v <= std::max(a, b) + slack;
}

// Length of the last step of a station list that contains v (with slack); 0 when none.
double StepLengthContaining(const std::vector<double>& x, double v, double slack) {
  double length = 0;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    if (Within(v, x[i], x[i + 1], slack)) length = std::fabs(x[i + 1] - x[i]);
  }
  return length;
}

// Whether the jump search compares subcritical point i: inside the march's span and not past
// the last supercritical station lastDn.
bool ComparedStation(const std::vector<double>& upX, std::size_t i, double lastDn) {
  return Within(upX[i], upX.back(), upX.front(), 0.0) && !(upX[i] > lastDn);
}

}  // namespace

// Each table is built on first use and kept while the marches stand as they are: from the jump
// search to the profile built on it. The sequent tables built while sequent depths were still
// pending are dropped when the rest are found.
struct EDirectStep::JumpTables {
  explicit JumpTables(const EDirectStep& r) : run(r) {}

  const EXYInterpolate& DepthByStation() { return Of(depthByStation, run.m_dnX, run.m_dnDepth); }
  const EXYInterpolate& SequentByStation() {
    return Of(sequentByStation, run.m_dnX, run.m_dnSequent);
  }
  const EXYInterpolate& StationBySequent() {
    return Of(stationBySequent, run.m_dnSequent, run.m_dnX);
  }
  const EXYInterpolate& FroudeByStation() { return Of(froudeByStation, run.m_dnX, run.m_dnFroude); }
  const EXYInterpolate& SubcriticalByStation() {
    return Of(subcriticalByStation, run.m_upX, run.m_upDepth);
  }
  void ForgetSequents() {
    sequentByStation.reset();
    stationBySequent.reset();
    froudeByStation.reset();
  }

 private:
  static const EXYInterpolate& Of(std::optional<EXYInterpolate>& table,
                                  const std::vector<double>& x, const std::vector<double>& y) {
    if (!table) table.emplace(x, y);
    return *table;
  }

  const EDirectStep& run;
  std::optional<EXYInterpolate> depthByStation, sequentByStation, stationBySequent, froudeByStation,
      subcriticalByStation;
};

double EDirectStep::SiteStation(double x) const {
  const SiteData& site = m_culvert->m_siteData;
  const bool toes = site.m_siteDataOption == 1;
  const double m = toes ? site.m_upstreamStation : site.m_inletStation;
  const double o = toes ? site.m_downstreamStation : site.m_outletStation;
  return m <= o ? m + x : m - x;
}

void EDirectStep::AddFinalPoint(double x, double depth, double x0, double area, double velocity,
                                double hydraulicRadius, double n, double frictionSlope,
                                double topWidth) {
  const double bed = m_inletInvert - x * m_slope;
  const double crown = bed + m_rise;
  double surface = depth + bed;
  if (surface >= crown) {
    surface = crown;
    m_fullFlowStations.push_back(x);
  }
  m_stations.push_back(x);
  m_waterSurface.push_back(surface);
  m_outStation.push_back(x - x0);
  m_outDepth.push_back(surface - bed);
  m_outArea.push_back(area);
  m_outVelocity.push_back(velocity);
  m_outHydraulicRadius.push_back(hydraulicRadius);
  m_outManningN.push_back(n);
  m_outFrictionSlope.push_back(frictionSlope);
  m_outTopWidth.push_back(topWidth);
  m_outShear.push_back(kWaterUnitWeight * (surface - bed) * frictionSlope);
}

void EDirectStep::StoreFullFlowLength() {
  const double full =
      m_fullFlowStations.size() >= 2 ? m_fullFlowStations.back() - m_fullFlowStations.front() : 0.0;
  m_culvert->m_lengthFull = full;
  m_culvert->m_lengthFree = m_length - full;
}

void EDirectStep::StoreContractionPoints(double x0) {
  const std::size_t n = std::min(m_contractionX.size(), m_contractionDepth.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double x = m_contractionX[i];
    m_contractionX[i] = x + x0;
    m_contractionDepth[i] = m_inletInvert - x * m_slope + m_contractionDepth[i];
  }
  m_culvert->m_contractionPlotStations.assign(m_contractionX.begin(), m_contractionX.begin() + n);
  m_culvert->m_contractionPlotElevations.assign(m_contractionDepth.begin(),
                                                m_contractionDepth.begin() + n);
}

void EDirectStep::BuildUpstreamMarchProfile() {
  m_stations.clear();
  m_waterSurface.clear();
  m_fullFlowStations.clear();
  m_inletEnergy = m_upstreamInletEnergy;
  m_inletVelocity = m_upstreamInletVelocity;
  const double x0 = MinOf(m_upX);
  const std::size_t n =
      std::min({m_upX.size(), m_upDepth.size(), m_upArea.size(), m_upVelocity.size(),
                m_upHydraulicRadius.size(), m_upManningN.size(), m_upFrictionSlope.size(),
                m_upTopWidth.size()});
  // The march runs from the outlet; the profile runs from the inlet.
  for (std::size_t k = n; k-- > 0;) {
    AddFinalPoint(m_upX[k], m_upDepth[k], x0, m_upArea[k], m_upVelocity[k], m_upHydraulicRadius[k],
                  m_upManningN[k], m_upFrictionSlope[k], m_upTopWidth[k]);
  }
  StoreFullFlowLength();
  m_culvert->m_firstDepth = m_resultInletDepth;
  m_culvert->m_lastDepth = m_resultOutletDepth;
  m_culvert->m_depth = m_resultOutletDepth;
}

void EDirectStep::BuildDownstreamMarchProfile() {
  m_stations.clear();
  m_waterSurface.clear();
  m_fullFlowStations.clear();
  m_inletEnergy = m_downstreamInletEnergy;
  m_inletVelocity = m_downstreamInletVelocity;
  const double x0 = MinOf(m_dnX);
  if (m_contractedInletStart) StoreContractionPoints(x0);
  const std::size_t n =
      std::min({m_dnX.size(), m_dnDepth.size(), m_dnArea.size(), m_dnVelocity.size(),
                m_dnHydraulicRadius.size(), m_dnManningN.size(), m_dnFrictionSlope.size(),
                m_dnTopWidth.size()});
  for (std::size_t i = 0; i < n; ++i) {
    AddFinalPoint(m_dnX[i], m_dnDepth[i], x0, m_dnArea[i], m_dnVelocity[i], m_dnHydraulicRadius[i],
                  m_dnManningN[i], m_dnFrictionSlope[i], m_dnTopWidth[i]);
  }
  StoreFullFlowLength();
  m_culvert->m_firstDepth = m_resultInletDepth;
  m_culvert->m_lastDepth = m_resultOutletDepth;
  m_culvert->m_depth = m_resultOutletDepth;
}

void EDirectStep::LocateJump(double& station, double& downstreamDepth, double& upstreamDepth,
                             double& firstDownstreamMarchStation,
                             double& firstUpstreamMarchStation) {
  firstDownstreamMarchStation = DBL_MAX;
  firstUpstreamMarchStation = DBL_MAX;
  double J = -1;
  m_drownedAtInlet = false;
  if (m_dnX.empty() || m_dnDepth.empty() || m_dnSequent.empty() || m_upX.empty() ||
      m_upDepth.empty()) {
    return;
  }
  // A jump rises from supercritical flow: a downstream march that never falls below
  // critical depth (a subcritical start), or that starts at critical and never falls below
  // its start (a mild barrel without a normal depth, where it rises to the crown), holds
  // no toe.
  const double lowest = *std::min_element(m_dnDepth.begin(), m_dnDepth.end());
  if (lowest > m_criticalDepth + kCriticalDepthTolerance) return;
  if (m_dnDepth.front() >= m_criticalDepth - kCriticalDepthTolerance && lowest >= m_dnDepth.front())
    return;
  JumpTables own(*this);
  JumpTables& tables = m_jumpTables ? *m_jumpTables : own;
  const std::size_t nUp = std::min(m_upX.size(), m_upDepth.size());
  const double L = m_length;

  // Do the profiles cross?  Compared at the subcritical stations only.
  bool higher = false;
  // Where the downstream march ends at critical depth its sequent depth is critical, below
  // any subcritical depth; past that point there is no supercritical flow to compare.
  bool lower = m_dnEndsAtCritical;
  const double lastDn = m_dnEndsAtCritical ? m_dnX.back() : m_length;
  double crownStation = -1;
  double pressureSlope = 0;
  FindSubcriticalFullReach(nUp, crownStation, pressureSlope);
  ResolveComparedSequents(nUp, lastDn);
  const EXYInterpolate& comparedSequents = tables.SequentByStation();
  for (std::size_t i = 0; i < nUp; ++i) {
    if (!ComparedStation(m_upX, i, lastDn)) continue;
    const double sequent = Interpolated(comparedSequents, m_upX[i], true);
    const double head = m_upDepth[i] >= m_rise && crownStation >= m_upX[i]
                            ? m_upDepth[i] + pressureSlope * (crownStation - m_upX[i])
                            : m_upDepth[i];
    if (sequent > head) higher = true;
    if (sequent < head) lower = true;
  }
  // A march from the outlet that stopped where it met the crown leaves the barrel full from
  // there to the inlet. Where the march from the inlet ends short of that point, the jump,
  // if one holds, stands in the full reach, where the sequent depth meets the reach's head.
  const double firstUp = *std::min_element(m_upX.begin(), m_upX.begin() + nUp);
  if (m_dnEndsAtCritical && crownStation >= 0 && firstUp > lastDn) {
    CompleteSequentsOf(tables);
    if (JumpInFullReach(tables, crownStation, pressureSlope, J, downstreamDepth, upstreamDepth)) {
      firstUpstreamMarchStation = firstUp;
      firstDownstreamMarchStation = *std::min_element(m_dnX.begin(), m_dnX.end());
      m_jumpInBarrel = true;
      station = J;
      return;
    }
    higher = false;
  }
  // A full barrel whose head beats every sequent depth pushes the jump out at the inlet; so does
  // a subcritical profile from a handed outlet depth that reaches the inlet above every sequent
  // depth, up to the inlet's own (critical depth).
  constexpr double kInletReach = 0.001;  // ft
  m_drownedAtInlet =
      (pressureSlope > 0 || (firstUp <= kInletReach && m_outletDepthHanded)) && lower && !higher;
  // A free surface from a drowned outlet that stops short of the inlet within a step of
  // critical depth, above every sequent depth it met, meets them between its last point and the
  // inlet, where both come to critical depth: the jump stands at its last point.
  const std::size_t last = std::min_element(m_upX.begin(), m_upX.begin() + nUp) - m_upX.begin();
  const std::size_t outlet = std::max_element(m_upX.begin(), m_upX.begin() + nUp) - m_upX.begin();
  if (lower && !higher && !m_drownedAtInlet && !m_dnEndsAtCritical && m_outletDepthHanded &&
      m_upDepth[outlet] >= m_rise && m_upDepth[last] < m_rise &&
      m_upDepth[last] - m_criticalDepth <= std::fabs(m_depthStep) && firstUp < m_length &&
      PastContraction(firstUp)) {
    CompleteSequentsOf(tables);
    firstUpstreamMarchStation = firstUp;
    firstDownstreamMarchStation = *std::min_element(m_dnX.begin(), m_dnX.end());
    downstreamDepth = m_upDepth[last];
    upstreamDepth = Interpolated(tables.DepthByStation(), firstUp, false);
    m_jumpInBarrel = true;
    station = firstUp;
    return;
  }
  if (!(higher && lower)) return;
  CompleteSequentsOf(tables);
  const EXYInterpolate& stationBySequent = tables.StationBySequent();
  const EXYInterpolate& depthByStation = tables.DepthByStation();
  const EXYInterpolate& sequentByStation = tables.SequentByStation();

  const double sMin = *std::min_element(m_dnSequent.begin(), m_dnSequent.end());
  const double sMax = *std::max_element(m_dnSequent.begin(), m_dnSequent.end());
  const double xMax = *std::max_element(m_upX.begin(), m_upX.begin() + nUp);
  firstUpstreamMarchStation = *std::min_element(m_upX.begin(), m_upX.begin() + nUp);
  firstDownstreamMarchStation = *std::min_element(m_dnX.begin(), m_dnX.end());

  // Best match: the subcritical point nearest to where the supercritical
  // sequent depth equals its depth.
  double best = DBL_MAX;
  double K = 0;
  for (std::size_t j = 0; j < nUp; ++j) {
    const double d = m_upDepth[j];
    if (!(sMin - 0.01 < d && d < sMax + 0.01)) continue;
    const double M = Interpolated(stationBySequent, d, true);
    if (!(0 < M && M < L && M <= lastDn) || !(std::fabs(m_upX[j] - M) < best)) continue;
    best = std::fabs(m_upX[j] - M);
    J = M;
    K = m_upX[j];
    downstreamDepth = d;
    upstreamDepth = Interpolated(depthByStation, M, false);
    bool between = j > 0 && Within(M, m_upX[j - 1], m_upX[j], 0.0);
    if (j + 1 < nUp) {
      between = between || (m_upX[j] > M && M > m_upX[j + 1] - 0.01) ||
                (m_upX[j] < M && M < m_upX[j + 1]);
    }
    if (between && PastContraction(m_upX[j])) m_jumpInBarrel = true;
  }

  if (J > 0) SettleJumpStation(J, K, xMax, nUp, sequentByStation);
  LocateWeakJump(J, upstreamDepth, downstreamDepth, depthByStation);
  if (!m_jumpInBarrel) {
    JumpWhereSequentMeetsDepth(nUp, lastDn, sequentByStation, depthByStation, J, downstreamDepth,
                               upstreamDepth);
  }

  if (m_jumpInBarrel) J = std::max(J, firstUpstreamMarchStation);
  station = J;
}

void EDirectStep::JumpWhereSequentMeetsDepth(std::size_t nUp, double lastDn,
                                             const EXYInterpolate& sequentByStation,
                                             const EXYInterpolate& depthByStation, double& J,
                                             double& downstreamDepth, double& upstreamDepth) {
  // Behind a drowned outlet the free surface marched from it can run nearly parallel to the
  // jet's sequent depths (near an inlet, where both leave critical depth) or cross them inside
  // one coarse step: the match of a subcritical depth to the station of its sequent then lands
  // off the march's steps, or upstream of its last point short of the inlet, and misses the
  // crossing. The jump stands where, going downstream, the free surface first reaches the
  // sequent depth: the root of sequent - depth between two compared free-surface stations.
  const auto outlet = std::max_element(m_upX.begin(), m_upX.begin() + nUp) - m_upX.begin();
  if (!m_outletDepthHanded || !(m_upDepth[outlet] >= m_rise)) return;
  double bestUp = DBL_MAX;
  for (std::size_t i = 0; i + 1 < nUp; ++i) {
    if (!ComparedStation(m_upX, i, lastDn) || !ComparedStation(m_upX, i + 1, lastDn)) continue;
    const bool firstUpstream = m_upX[i] < m_upX[i + 1];
    const std::size_t u = firstUpstream ? i : i + 1;
    const std::size_t w = firstUpstream ? i + 1 : i;
    if (!(m_upX[u] < m_upX[w]) || !(m_upX[u] < bestUp)) continue;
    if (!(m_upDepth[u] < m_rise && m_upDepth[w] < m_rise)) continue;
    const double fu = Interpolated(sequentByStation, m_upX[u], true) - m_upDepth[u];
    const double fw = Interpolated(sequentByStation, m_upX[w], true) - m_upDepth[w];
    if (!(fu > 0 && fw <= 0)) continue;
    const double t = fu / (fu - fw);
    const double x = m_upX[u] + (m_upX[w] - m_upX[u]) * t;
    if (!(x > 0 && x < m_length) || !PastContraction(x)) continue;
    bestUp = m_upX[u];
    J = x;
    downstreamDepth = m_upDepth[u] + (m_upDepth[w] - m_upDepth[u]) * t;
    upstreamDepth = Interpolated(depthByStation, x, false);
  }
  if (bestUp < DBL_MAX) m_jumpInBarrel = true;
}

void EDirectStep::FindSubcriticalFullReach(std::size_t nUp, double& crownStation,
                                           double& pressureSlope) {
  // Upstream of where the subcritical profile meets the crown the barrel runs full, its head
  // rising above the crown by the friction the bed does not pay for: a jump has to beat
  // that head there, not the crown.
  // (A full-barrel profile carries its heads already.)
  for (std::size_t i = 0; i < nUp && crownStation < 0 && !m_fullBarrelProfile; ++i) {
    if (m_upDepth[i] >= m_rise) crownStation = m_upX[i];
  }
  if (crownStation >= 0) {
    double e = 0, sf = 0, v = 0, a = 0, r = 0, n = 0, t = 0;
    GetSectionState(m_rise, e, sf, v, a, r, n, t);
    pressureSlope = std::max(0.0, sf - m_slope);
  }
}

void EDirectStep::CompleteSequentsOf(JumpTables& tables) {
  // Every sequent depth, where the search needs more than the comparison's.
  if (m_pendingDnSequents.empty()) return;
  CompleteDownstreamSequents();
  tables.ForgetSequents();
}

void EDirectStep::ResolveComparedSequents(std::size_t nUp, double lastDn) {
  // The subcritical stations compared read the sequent depths of the downstream points around
  // them only: most runs hold no jump and need no more. Over an ascending march (as one from
  // the inlet runs) the table reads, for a station, the first point at or above it and the one
  // before: those between the ones of the lowest and the highest station compared, one more
  // kept each side. Another march has them all found. (A sequent depth is never a no-data mark,
  // so the table keeps the same points whichever are found.)
  if (m_pendingDnSequents.empty()) return;
  double low = DBL_MAX, high = -DBL_MAX;
  for (std::size_t i = 0; i < nUp; ++i) {
    if (!ComparedStation(m_upX, i, lastDn)) continue;
    low = std::min(low, m_upX[i]);
    high = std::max(high, m_upX[i]);
  }
  bool ascending = true;
  for (std::size_t k = 0; k < m_dnX.size() && ascending; ++k) {
    ascending = !std::isnan(m_dnX[k]) && !InterpolateXYQV::IsNoDataValue(m_dnX[k]) &&
                (k == 0 || !(m_dnX[k] < m_dnX[k - 1]));
  }
  if (!ascending) {
    CompleteDownstreamSequents();
  } else if (low <= high) {
    const auto at = [&](double x) {
      return static_cast<std::size_t>(std::lower_bound(m_dnX.begin(), m_dnX.end(), x) -
                                      m_dnX.begin());
    };
    const std::size_t from = at(low);
    ResolveDnSequentsBetween(from >= 2 ? from - 2 : 0, std::min(at(high) + 1, m_dnX.size() - 1));
  }
}

bool EDirectStep::JumpInFullReach(JumpTables& tables, double crownStation, double pressureSlope,
                                  double& J, double& downstreamDepth, double& upstreamDepth) {
  const std::size_t nDn = std::min(m_dnX.size(), m_dnSequent.size());
  auto above = [&](std::size_t i) {
    return m_dnSequent[i] - (m_rise + pressureSlope * (crownStation - m_dnX[i]));
  };
  for (std::size_t i = 0; i + 1 < nDn; ++i) {
    const double a = above(i);
    const double b = above(i + 1);
    if (!(a > 0 && b <= 0)) continue;
    J = m_dnX[i] + (m_dnX[i + 1] - m_dnX[i]) * a / (a - b);
    upstreamDepth = Interpolated(tables.DepthByStation(), J, false);
    downstreamDepth = m_rise + pressureSlope * (crownStation - J);
    return true;
  }
  return false;
}

bool EDirectStep::PastContraction(double x) const {
  // With a contracted start the jump may not stand ahead of the contracted section.
  return !m_contractedInletStart || m_dnX.size() < 2 || x >= m_dnX[1];
}

void EDirectStep::SettleJumpStation(double& J, double K, double xMax, std::size_t nUp,
                                    const EXYInterpolate& sequentByStation) {
  const double a = StepLengthContaining(m_upX, K, 0.01);
  const double b = StepLengthContaining(m_dnX, J, 0.01);
  if (1.2 * b > a && xMax > K + 0.01) J = K;
  // A crossing inside one supercritical step (or two adjacent ones) that
  // holds both J and K also places the jump in the barrel.
  bool sharedStep = false;
  for (std::size_t i = 0; i + 1 < m_dnX.size() && !sharedStep; ++i) {
    const std::size_t last = std::min(i + 2, m_dnX.size() - 1);
    for (std::size_t e = i + 1; e <= last; ++e) {
      if (Within(J, m_dnX[i], m_dnX[e], 0.0) && Within(K, m_dnX[i], m_dnX[e], 0.0)) {
        sharedStep = true;
        break;
      }
    }
  }
  if (sharedStep) {
    for (std::size_t k = 0; k + 1 < nUp; ++k) {
      if (!Within(J, m_upX[k], m_upX[k + 1], 0.0)) continue;
      const double before = Interpolated(sequentByStation, m_upX[k], true) - m_upDepth[k];
      const double after = Interpolated(sequentByStation, m_upX[k + 1], true) - m_upDepth[k + 1];
      if (before * after <= 0 && PastContraction(m_upX[k])) m_jumpInBarrel = true;
    }
  }
}

void EDirectStep::LocateWeakJump(double& J, double& upstreamDepth, double& downstreamDepth,
                                 const EXYInterpolate& depthByStation) {
  // Weak jump where the supercritical Froude number falls to 1.7.
  const bool contracted = m_contractedInletStart;
  const bool weakCase = ((m_criticalDepth + 0.001 >= m_inletDepth || contracted) &&
                         m_direction == 0 && m_depthsDecrease) ||
                        (m_direction == 1 && m_depthsDecrease == m_directionFixed);
  if (!weakCase) return;
  bool haveCandidate = false;
  double cStation = 0, cUp = 0, cDown = 0;
  bool seenBelow = false;
  bool seenAbove = false;
  const std::size_t nDn = std::min(m_dnX.size(), m_dnFroude.size());
  for (std::size_t k = contracted ? 1 : 0; k < nDn; ++k) {
    const double fr = m_dnFroude[k];
    if (contracted && k == 1 && fr < kWeakJumpFroude && k < m_dnDepth.size() &&
        k < m_dnSequent.size()) {
      haveCandidate = true;
      cStation = m_dnX[1];
      cUp = m_dnDepth[1];
      cDown = m_dnSequent[1];
    }
    if (fr < kWeakJumpFroude) seenBelow = true;
    if (fr > kWeakJumpFroude) seenAbove = true;
    if (seenBelow && seenAbove && k > 0) {
      const EXYInterpolate stationByFroude({m_dnFroude[k - 1], m_dnFroude[k]},
                                           {m_dnX[k - 1], m_dnX[k]});
      cStation = Interpolated(stationByFroude, kWeakJumpFroude, false);
      cUp = Interpolated(depthByStation, cStation, false);
      cDown = cUp;
      haveCandidate = true;
      break;
    }
  }
  if (haveCandidate) {
    if (!m_jumpInBarrel) {
      J = cStation;
      upstreamDepth = cUp;
      downstreamDepth = cDown;
      m_jumpInBarrel = true;
    }
    m_weakJump = true;
  }
}

void EDirectStep::BuildJumpProfile() {
  m_stations.clear();
  m_waterSurface.clear();
  m_fullFlowStations.clear();
  m_jumpInBarrel = false;
  m_jumpPastOutlet = false;
  // The marches stay as they are until the profile is built from them (the march once more
  // of the last branch comes after the tables' last use).
  JumpTables tables(*this);
  struct Share {
    JumpTables*& slot;
    JumpTables* const kept;
    ~Share() { slot = kept; }
  } share{m_jumpTables, m_jumpTables};
  m_jumpTables = &tables;

  double y1 = 0, y2 = 0;
  double firstDn = 0, firstUp = 0;
  LocateJump(m_jumpStation, y2, y1, firstDn, firstUp);
  double toe = m_jumpStation;
  double end = toe;

  if (m_jumpInBarrel) end = JumpEnd(tables, toe, y1, y2);
  if (m_jumpInBarrel) {
    BuildProfileThroughJump(tables, toe, end, std::min(firstDn, firstUp));
  } else {
    BuildProfileWithoutJump(firstDn, firstUp);
  }

  m_jumpDownstreamDepth = m_jumpInBarrel ? y2 : 0.0;
  m_jumpStation = SiteStation(toe);
}

double EDirectStep::JumpEnd(JumpTables& tables, double toe, double y1, double y2) {
  const double D = m_rise;
  const double L = m_length;
  const double S0 = m_slope;
  // A jump in the barrel was found with every sequent depth; a scripted search may leave
  // some to find.
  if (!m_pendingDnSequents.empty()) {
    CompleteDownstreamSequents();
    tables.ForgetSequents();
  }
  m_jumpFroude = Interpolated(tables.FroudeByStation(), toe, false);
  const double boxLength = 220.0 * y1 * std::tanh((m_jumpFroude - 1.0) / 22.0);
  const double circleLength = 6.0 * y2;
  double length = m_shapeCode == 2   ? boxLength
                  : m_shapeCode == 1 ? circleLength
                                     : std::max(boxLength, circleLength);
  if (S0 > 0.0001) {
    length *= std::exp(-(4.0 / 3.0) * std::atan(S0));
    if (toe + length >= L && m_useTailwaterHead) m_jumpPastOutlet = true;
  }
  m_jumpLength = length;
  double end = toe + length;
  if (end >= L && !m_weakJump && !m_useTailwaterHead && !m_dnEndsAtCritical) {
    // The jump would end beyond the outlet: the supercritical flow leaves the barrel.
    m_jumpInBarrel = false;
    if (m_direction == 1) m_direction = 0;
  } else {
    const double endDepth = Interpolated(tables.SubcriticalByStation(), end, false);
    if (endDepth > D) {
      const EXYInterpolate line({y1, endDepth}, {toe, end});
      end = Interpolated(line, D, false);
    }
  }
  return end;
}

double EDirectStep::AddJumpPoint(double x, double surface, double outStation) {
  const double D = m_rise;
  const double S0 = m_slope;
  const double bed = m_inletInvert - x * S0;
  if (surface >= bed + D) {
    surface = bed + D;
    m_fullFlowStations.push_back(x);
  }
  m_stations.push_back(x);
  m_waterSurface.push_back(surface);
  m_culvert->m_jumpPlotStations.push_back(SiteStation(x));
  m_culvert->m_jumpPlotElevations.push_back(surface);
  double depth = surface - bed;
  double energy = 0, sf = 0, v = 0, area = 0, radius = 0, n = 0, width = 0;
  GetSectionState(depth, energy, sf, v, area, radius, n, width);
  m_outStation.push_back(outStation);
  m_outDepth.push_back(depth);
  m_outArea.push_back(area);
  m_outVelocity.push_back(v);
  m_outHydraulicRadius.push_back(radius);
  m_outManningN.push_back(n);
  m_outFrictionSlope.push_back(sf);
  m_outTopWidth.push_back(width);
  m_outShear.push_back(kWaterUnitWeight * depth * sf);
  return surface;
}

void EDirectStep::BuildProfileThroughJump(JumpTables& tables, double& toe, double end, double x0) {
  const double D = m_rise;
  const double L = m_length;
  const double S0 = m_slope;
  m_inletEnergy = m_downstreamInletEnergy;
  m_inletVelocity = m_downstreamInletVelocity;

  const std::size_t nDn =
      std::min({m_dnX.size(), m_dnDepth.size(), m_dnArea.size(), m_dnVelocity.size(),
                m_dnHydraulicRadius.size(), m_dnManningN.size(), m_dnFrictionSlope.size(),
                m_dnTopWidth.size()});
  for (std::size_t i = 0; i < nDn; ++i) {
    if (m_dnX[i] > toe) continue;
    AddFinalPoint(m_dnX[i], m_dnDepth[i], x0, m_dnArea[i], m_dnVelocity[i], m_dnHydraulicRadius[i],
                  m_dnManningN[i], m_dnFrictionSlope[i], m_dnTopWidth[i]);
  }

  if (toe < 0) toe = 0;
  const double toeDepth = Interpolated(tables.DepthByStation(), toe, true);
  const double toeSurface = AddJumpPoint(toe, toeDepth + m_inletInvert - toe * S0, toe - x0);

  const double endBed = m_inletInvert - end * S0;
  double endSurface =
      std::min(Interpolated(tables.SubcriticalByStation(), end, false) + endBed, endBed + D);
  if (end > L) {
    const EXYInterpolate line({toe, end}, {toeSurface, endSurface});
    endSurface = Interpolated(line, L, true);
    end = L;
  }
  AddJumpPoint(end, endSurface, end - x0);

  const std::size_t nUp =
      std::min({m_upX.size(), m_upDepth.size(), m_upArea.size(), m_upVelocity.size(),
                m_upHydraulicRadius.size(), m_upManningN.size(), m_upFrictionSlope.size(),
                m_upTopWidth.size()});
  for (std::size_t k = nUp; k-- > 0;) {
    if (m_upX[k] <= end) continue;
    AddFinalPoint(m_upX[k], m_upDepth[k], x0, m_upArea[k], m_upVelocity[k], m_upHydraulicRadius[k],
                  m_upManningN[k], m_upFrictionSlope[k], m_upTopWidth[k]);
  }

  StoreFullFlowLength();
  m_resultInletDepth = m_waterSurface.front() - m_inletInvert;
  m_resultOutletDepth = m_waterSurface.back() - m_outletInvert;
  m_culvert->m_firstDepth = m_resultInletDepth;
  m_culvert->m_lastDepth = m_resultOutletDepth;
  m_culvert->m_depth = m_resultOutletDepth;
  m_resultInletVelocity = m_outVelocity.front();
  m_resultOutletVelocity = m_outVelocity.back();
  if (m_contractedInletStart) StoreContractionPoints(MinOf(m_dnX));
}

void EDirectStep::BuildProfileWithoutJump(double firstDn, double firstUp) {
  if (m_direction == 1) {
    const bool apart = firstUp > firstDn + 0.5;
    const bool bothAtInlet = firstUp == 0 && firstDn == 0;
    if (m_fullBarrelProfile || !(apart || bothAtInlet)) {
      BuildUpstreamMarchProfile();
    } else {
      // The subcritical profile does not reach back to the supercritical one:
      // march once more in a single direction.
      m_bothDirections = false;
      bool ok = false;
      m_jumpTables = nullptr;
      RunWithStepControl(ok);
      if (m_direction == 1) {
        BuildUpstreamMarchProfile();
      } else if (m_direction == 0) {
        BuildDownstreamMarchProfile();
      }
    }
  } else if (m_direction == 0) {
    // A downstream march that could not start (its inlet depth lies above critical), or
    // that ends at critical depth with no jump ahead of it, leaves the barrel to the
    // subcritical profile from the outlet.
    if ((m_dnX.empty() || m_dnEndsAtCritical || m_drownedAtInlet) && !m_upX.empty()) {
      BuildUpstreamMarchProfile();
    } else {
      BuildDownstreamMarchProfile();
    }
  }
  if (!m_waterSurface.empty()) {
    m_resultInletDepth = m_waterSurface.front() - m_inletInvert;
    m_resultOutletDepth = m_waterSurface.back() - m_outletInvert;
    if (!m_outVelocity.empty()) {
      m_resultInletVelocity = m_outVelocity.front();
      m_resultOutletVelocity = m_outVelocity.back();
    }
  }
}

}  // namespace DirectStep
