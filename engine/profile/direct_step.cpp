// Direct-step run: construction, input check, pressure flow from the outlet,
// step-size control, choice of march, finishing and storing the profile.
#include "engine/profile/direct_step.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/numbers/bits_memo.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/exit_loss.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"
#include "engine/comp_sequent_depth/sequent_dispatch.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/same_bits.h"
#include "foundation/numbers/xy_interpolate.h"

namespace DirectStep {

namespace {

// Shapes whose outline is given by points; their sequent depths come from the
// run's own user-shape calculator.
bool IsOutlineShape(int code) { return (code >= 5 && code <= 9) || code >= 11; }

}  // namespace

namespace {
// The lists of finished runs, emptied but with their room: thousands of runs follow each
// other in one analysis, and each would otherwise allocate its thirty lists anew.
constexpr std::size_t kPooledLists = 512;
// Thread-local, so runs on different threads share no lists and need no lock. A list waiting here
// is empty but keeps the capacity its last run grew it to.
thread_local std::vector<std::vector<double>> t_listPool;

// A pooled list may hold more room than kReservedPoints; a new one is reserved only when the pool
// is empty.
std::vector<double> TakeList() {
  std::vector<double> v;
  if (t_listPool.empty()) {
    v.reserve(EDirectStep::kReservedPoints);
  } else {
    v = std::move(t_listPool.back());
    t_listPool.pop_back();
  }
  return v;
}

// Once the pool holds 512 lists the vector is left untouched, and its owner frees it in the usual
// way. A run hands back 29 lists, so the pool has room for about 17 finished runs.
void ReturnList(std::vector<double>& v) {
  if (t_listPool.size() >= kPooledLists) return;
  v.clear();
  t_listPool.push_back(std::move(v));
}
}  // namespace

// The constructor and destructor both walk this one table, so a list added to it is taken from the
// pool and given back. A list must stand here once: a second entry would take a second list and
// drop the first.
template <class F>
void EDirectStep::ForEachList(F f) {
  for (auto* v : {&m_dnX,
                  &m_dnDepth,
                  &m_dnSequent,
                  &m_dnFroude,
                  &m_dnArea,
                  &m_dnVelocity,
                  &m_dnHydraulicRadius,
                  &m_dnManningN,
                  &m_dnFrictionSlope,
                  &m_dnTopWidth,
                  &m_upX,
                  &m_upDepth,
                  &m_upArea,
                  &m_upVelocity,
                  &m_upHydraulicRadius,
                  &m_upManningN,
                  &m_upFrictionSlope,
                  &m_upTopWidth,
                  &m_stations,
                  &m_waterSurface,
                  &m_outStation,
                  &m_outDepth,
                  &m_outArea,
                  &m_outVelocity,
                  &m_outHydraulicRadius,
                  &m_outManningN,
                  &m_outFrictionSlope,
                  &m_outTopWidth,
                  &m_outShear}) {
    f(*v);
  }
}

// A null culvert is accepted here, with shape code and flow index left at their defaults, but
// Compute and the section helpers dereference it, so it must be set for a run.
EDirectStep::EDirectStep(EQV7CulvertCalcs* culvert, double length, double slope, double flow,
                         double inletInvert, double outletInvert, double rise, double normalDepth,
                         double criticalDepth, double depthStep, int* shapeCode)
    : m_flow(flow),
      m_slope(slope),
      m_depthStep(depthStep),
      m_length(length),
      m_inletInvert(inletInvert),
      m_outletInvert(outletInvert),
      m_rise(rise),
      m_normalDepth(normalDepth),
      m_criticalDepth(criticalDepth),
      m_culvert(culvert) {
  // A shape code handed in wins over the culvert's. The outline test further down still reads the
  // culvert's own code, because it is the culvert's tables that are copied.
  if (shapeCode != nullptr) {
    m_shapeCode = *shapeCode;
  } else if (culvert != nullptr) {
    m_shapeCode = culvert->m_shapeCode;
  }
  if (culvert != nullptr) m_flowIndex = culvert->m_flowIndex;
  // Room for a usual march at once: a run is short-lived and its lists grow point by point.
  ForEachList([](std::vector<double>& v) { v = TakeList(); });
  m_pendingDnSequents.reserve(kReservedPoints);

  // The barrel length is a slope length; stations are horizontal.
  const double c = std::cos(std::atan(m_slope));
  // The factor cos(atan(S)) turns slope length into run: 100 at a slope of 0.75 gives a factor of
  // 0.8 and a length of 80. A flat barrel gives a factor of 1 and keeps its length.
  if (c * m_length > 0 && m_length > c * m_length) m_length = c * m_length;

  // The outline lives in the culvert's own column (the project file keeps it
  // there), rows 1 to the point count.  The first and last points are repeated:
  // the calculator leaves out its last panel, which then has zero width.
  if (culvert != nullptr && IsOutlineShape(culvert->m_shapeCode)) {
    const int column = culvert->m_culvertIndex;
    const int count = culvert->m_workingPointCount;
    // Row 0 is not used, so a table needs at least count + 1 rows, and each of rows 1 to count
    // must reach this culvert's column. If one table falls short, no user shape is built.
    auto fits = [column, count](const EQV7CulvertCalcs::Table& t) {
      if (static_cast<int>(t.size()) <= count) return false;
      for (int r = 1; r <= count; ++r) {
        if (column < 0 || static_cast<int>(t[r].size()) <= column) return false;
      }
      return true;
    };
    if (count >= 1 && fits(culvert->m_shapeStations) && fits(culvert->m_shapeInverts) &&
        fits(culvert->m_shapeCrowns)) {
      std::vector<double> x, bottom, top;
      auto add = [&](int r) {
        x.push_back(culvert->m_shapeStations[r][column]);
        bottom.push_back(culvert->m_shapeInverts[r][column]);
        top.push_back(culvert->m_shapeCrowns[r][column]);
      };
      add(1);
      for (int r = 1; r <= count; ++r) add(r);
      add(count);
      // The run's depths stand on the outline's lowest invert, as the section geometry's
      // do; an embedded barrel's outline has its bed above its own zero.
      const double bed = *std::min_element(bottom.begin(), bottom.end());
      for (double& b : bottom) b -= bed;
      for (double& t : top) t -= bed;
      m_userShape =
          std::make_shared<comp_sequent_depth::SDUserDefined>(x, bottom, top, m_flow, 0.0);
    }
  }
}

// Lists go back to the pool for the next run on this thread, so no reference to a run's lists may
// be kept after the run ends.
EDirectStep::~EDirectStep() {
  m_userShape.reset();
  ForEachList([](std::vector<double>& v) { ReturnList(v); });
}

// 0 marches downstream and 1 upstream. 2 runs no march on the first pass and the upstream one on
// the reverse pass. Other values are ignored and the earlier direction stays.
void EDirectStep::SetDirection(int direction) {
  if (direction >= 0 && direction <= 2) m_direction = direction;
}

bool EDirectStep::ConstantTrue() { return true; }
bool EDirectStep::ConstantFalse() { return false; }

// Returns false both for unusable input and for a dry barrel; in the dry case the two-point bed
// profile is already in place. Missing depths are filled from the culvert before the test, so a
// caller need not hand them in.
bool EDirectStep::CheckInput() {
  if (m_flow <= kDryBarrelFlow) {
    // A dry barrel: the profile is the bed.
    m_stations = {0.0, m_length};
    m_waterSurface = {m_inletInvert, m_outletInvert};
    return false;
  }
  // Must be noted before the fallback below, which would make a depth taken from the culvert look
  // like one the caller handed in.
  m_outletDepthHanded = m_outletDepth > 0;
  if (m_culvert != nullptr) {
    if (m_normalDepth <= 0) m_normalDepth = m_culvert->m_normalDepth;
    if (m_inletDepth <= 0) m_inletDepth = m_culvert->m_firstDepth;
    if (m_outletDepth <= 0) m_outletDepth = m_culvert->m_lastDepth;
  }
  bool result = m_length > 0 && m_depthStep > 0;
  // A contracted start brings its own starting depth, so a missing inlet depth is then no reason
  // to refuse the run.
  const bool contractedStart =
      m_contractedInletStart || (m_contractionDistance > 0.001 && m_contractedDepth > 0.001);
  const bool inletMissing = m_inletDepth <= 0 && !contractedStart;
  if (inletMissing && (m_direction == 0 || m_direction == 2 || m_bothDirections)) result = false;
  if (m_outletDepth <= 0 && (m_direction == 1 || m_direction == 2 || m_bothDirections)) {
    result = false;
  }
  return result;
}

// The contraction ends half a rise inside the barrel at a fixed share of the depth there. With a
// rise of 4, an inlet head of 3 and k = 0.8, the full depth is 3, the distance 2 and the
// contracted depth 2.4.
void EDirectStep::SetContractedInletDepths() {
  const bool firmEdge =
      m_shapeCode == 2 || m_shapeCode == 9 || m_shapeCode == 10 || m_shapeCode == 11;
  const double k = firmEdge ? 0.8 : 0.7;
  m_contractionFullDepth = m_rise;
  if (m_inletHeadDepth > 0 && m_inletHeadDepth < m_rise) m_contractionFullDepth = m_inletHeadDepth;
  m_contractionDistance = 0.5 * m_rise;
  m_contractedDepth = k * m_contractionFullDepth;
  // For a downstream run the depth trend is set anew by whether critical depth lies above the
  // contracted depth. m_directionFixed tells RunMarches whether to keep that trend on the reverse
  // pass or to flip it.
  if (m_direction == 0) {
    const bool was = m_depthsDecrease;
    const bool now = m_criticalDepth > m_contractedDepth;
    if (now) {
      if (!was) m_directionFixed = false;
    } else {
      m_directionFixed = !was;
    }
    m_depthsDecrease = now;
  }
}

// The order matters: input is completed first, the full-barrel test comes before the marches
// because they depend on its result, and the profile is finished before it is copied to the
// culvert. Early exit on refused input leaves the culvert's tables and plot lists untouched.
bool EDirectStep::Compute() {
  const HeldOutline held(m_culvert);
  if (!CheckInput()) return false;
  // The free-surface normal depth stays the run's answer for its callers (the bed-n iteration
  // reads it); only the marches take the crown in its place.
  const double freeNormalDepth = m_normalDepth;
  if (m_risesToCrown) m_normalDepth = m_rise;
  m_culvert->m_jumpPlotStations.clear();
  m_culvert->m_jumpPlotElevations.clear();
  m_culvert->m_contractionPlotStations.clear();
  m_culvert->m_contractionPlotElevations.clear();
  if (m_contractedInletStart) SetContractedInletDepths();

  const bool full = CheckFullBarrelFlow();
  // The full-barrel test may just have written a two-point upstream profile. It is kept because a
  // later march can leave those lists empty.
  const std::vector<double> keptUpX = m_upX;
  const std::vector<double> keptUpDepth = m_upDepth;
  bool ok1 = full;
  bool ok2 = full;
  // When both directions are wanted, a full barrel does not end the work: the flags are lowered so
  // that both passes are entered. The pass that would march upstream then returns at once with the
  // full-barrel profile.
  if (full && m_bothDirections) ok1 = ok2 = false;

  RunWithStepControl(ok1);
  if (m_bothDirections) {
    m_reversePass = true;
    RunWithStepControl(ok2);
    m_reversePass = false;
    if (!ok2) ok1 = false;
  }
  // Puts the two full-flow points back if the reverse pass did not succeed and the upstream lists
  // came out empty, so the profile builder still has an upstream side.
  if (m_fullBarrelProfile && !ok2 && (m_upX.empty() || m_upDepth.empty())) {
    m_upX = keptUpX;
    m_upDepth = keptUpDepth;
  }
  FinishProfile();
  StoreProfileInCulvert();
  // What callers read of the downstream march: the sequent depths at its two ends.
  ResolveLastDnSequent();
  ResolveFirstDnSequent();
  // Restored last, since the marches and builders above work with the crown as normal depth.
  if (m_risesToCrown) m_normalDepth = freeNormalDepth;
  return ok1;
}

// The velocity head less the exit loss of the USU method. It reads m_fullVelocity, so
// CheckFullBarrelFlow has to set that first. With another exit-loss option, or when the tailwater
// itself is the outlet head, the saving is 0.
double EDirectStep::UsuOutletSaving() const {
  if (m_useTailwaterHead || GetExitLossOptionValue() != 1) return 0.0;
  const double velocityHead = m_fullVelocity * m_fullVelocity / kTwoGEnergy;
  return velocityHead -
         UsuExitLoss(m_fullVelocity, m_channelVelocity, m_tailwaterDepth - m_rise, kTwoGEnergy);
}

// Finds how far pressure flow reaches up from the outlet by comparing bed slope with full-flow
// friction slope. If it fills the barrel, both marches are replaced by two-point profiles and true
// is returned; otherwise m_fullFlowLength may still hold the length of the part that runs full.
bool EDirectStep::CheckFullBarrelFlow() {
  double D = m_rise;
  double area = 0, radius = 0, n = 0, width = 0;
  GetSectionAtDepth(D, area, radius, n, width);
  m_fullVelocity = area > 0 ? m_flow / area : 0.0;
  bool full = false;

  // The energy is taken at the rise unless an inlet depth was already set. The depth itself is
  // replaced further down by the inlet pressure head, so these values belong to the full section
  // and not to that head.
  auto setInletValues = [this]() {
    if (m_resultInletDepth <= 0) m_resultInletDepth = m_rise;
    double e = 0, sf = 0, v = 0;
    GetEnergyAtDepth(m_resultInletDepth, e, sf, v);
    m_upstreamInletEnergy = m_downstreamInletEnergy = e;
    m_upstreamInletVelocity = m_downstreamInletVelocity = v;
    m_resultInletVelocity = v;
  };

  // The tolerance lets an outlet depth that equals the crown but for rounding count as submerged.
  if (m_allowPressureFlow && m_outletDepth + 0.0001 >= D) {
    double outletEnergy = 0, sf = 0, v = 0;
    if (m_outletDepth > D) {
      // A head above the crown stands on the full section: an arc outline's formulas read
      // above their rise give another area and radius, and so another friction slope.
      double crown = D;
      GetEnergyAtDepth(crown, outletEnergy, sf, v);
      outletEnergy = m_outletDepth + v * v / kTwoGEnergy;
    } else {
      GetEnergyAtDepth(m_outletDepth, outletEnergy, sf, v);
    }
    // The outlet's grade line stands at the tailwater, lowered under the USU method by what
    // the moving channel saves of the exit loss (nothing in a still channel, as under the
    // standard method, and never below the crown of the drowned outlet).
    double h = m_tailwaterDepth - D;
    if (!m_useTailwaterHead && GetExitLossOptionValue() == 1)
      h = m_tailwaterDepth - D - UsuOutletSaving();
    const double outletHead = m_useTailwaterHead ? m_tailwaterDepth : outletEnergy;
    // The sign decides the case. Positive means the bed climbs upstream faster than the grade
    // line, so the head above the crown shrinks towards the inlet; negative means it grows.
    const double surplus = m_slope - sf;
    // Handled apart because the full length below divides by this difference.
    if (std::fabs(surplus) < 1e-9) {
      // Friction balances the bed: the hydraulic grade runs parallel to it, so
      // the whole barrel is full and the head stays the outlet's.
      m_fullFlowLength = m_length;
      m_inletPressureHead = outletHead;
      m_inletEndDepth = m_inletPressureHead;
      setInletValues();
      full = true;
    } else {
      // The excess head h is used up at the rate of the surplus. With h = 2, a bed slope of 0.02
      // and a friction slope of 0.01, the barrel runs full for 200.
      m_fullFlowLength = h / surplus;
      if (m_fullFlowLength > m_length) {
        // The head falls in a straight line from the outlet head to the crown at the end of the
        // full length. With a head of 6, a rise of 4, a full length of 200 and a barrel of 150,
        // the inlet head is 4.5.
        InterpolateXYQV::EXYInterpolate line({0.0, m_fullFlowLength}, {outletHead, D});
        line.Interpolate(m_length, m_inletPressureHead, false);
        m_inletEndDepth = m_inletPressureHead;
        setInletValues();
        full = true;
      }
      // With friction steeper than the bed the whole barrel is full, whatever its length. A slope
      // of 0.01, friction of 0.02, length 100, h = 2 and a rise of 4 give an inlet head of 1 + 2 +
      // 4 = 7. This overwrites anything the length test stored.
      if (surplus < 0) {
        m_inletPressureHead = std::fabs(surplus * m_length) + h + D;
        m_inletEndDepth = m_inletPressureHead;
        setInletValues();
        full = true;
      }
    }
  }

  // The comparison is exact on purpose of the case: normal, critical and inlet depth must all have
  // been set to the rise itself. Such a downstream run is full at the crown without a submerged
  // outlet.
  if (D == m_normalDepth && D == m_criticalDepth && D == m_inletDepth && m_direction == 0) {
    m_outletDepth = D;
    m_inletEndDepth = D;
    full = true;
  }
  if (!full) return false;

  m_fullBarrelProfile = true;
  ClearUpstreamMarch();
  ClearDownstreamMarch();
  double energy = 0, sf = 0, v = 0;
  GetSectionState(D, energy, sf, v, area, radius, n, width);
  // One row for each end of the barrel. The section is full at both, so the two rows are equal and
  // the section lists stay as long as the station lists below.
  for (int i = 0; i < 2; ++i) {
    AppendUpSectionValues(area, v, radius, n, sf, width);
    AppendDnSectionValues(area, v, radius, n, sf, width);
  }
  // Upstream lists run from the outlet to the inlet, downstream lists from the inlet to the
  // outlet; hence the opposite order of stations and depths here and below.
  m_upX = {m_length, 0.0};
  m_upDepth = {m_outletDepth, m_inletEndDepth};
  m_pointCount = 2;
  m_resultInletDepth = m_inletEndDepth;
  m_resultOutletDepth = m_outletDepth;
  m_resultInletVelocity = m_resultOutletVelocity = v;
  double froude = 0;
  const double sequent = ComputeSequentDepthAndFroude(D, froude);
  m_dnX = {0.0, m_length};
  m_dnDepth = {m_inletEndDepth, m_outletDepth};
  m_dnSequent = {sequent, sequent};
  m_dnFroude = {froude, froude};
  m_sequentDepth = m_outletSequentDepth = sequent;
  return true;
}

// Repeats a march with new depth steps until it succeeds with enough points. On entry, ok = true
// means there is nothing left to do; on return it holds the result of the last march.
void EDirectStep::RunWithStepControl(bool& ok) {
  // Read before the step is reset to 0.05, because it serves only the last fallback. On the
  // reverse pass it is the step the first pass ended with, not the one given to the constructor.
  const double firstStep = m_depthStep;
  const bool keptDecrease = m_depthsDecrease;
  m_failureCount = 0;
  m_recordedFailureCount = 0;
  m_depthStep = 0.05;

  int d = m_direction;
  // The reverse pass swaps the directions, and direction 2 counts as upstream. The choice decides
  // below which march's lists are judged.
  if (m_reversePass) d = (d == 1) ? 0 : 1;
  if (d == 1 && m_fullBarrelProfile) {
    ok = true;
    return;
  }
  if (ok) return;

  int limit = 15;
  int count = 0;
  double hmin = -1;
  // Fraction of the barrel a failed march covered -> the step that covered it.
  std::map<double, double> covered;

  auto noteSmallest = [&hmin, this]() {
    if (m_depthStep > 0 && (hmin <= 0 || m_depthStep < hmin)) hmin = m_depthStep;
  };

  while (!ok && count < limit) {
    ++count;
    m_stepEnlarged = false;
    // Repeated division by 10 would end in steps too fine to use, so the search starts again from
    // a coarse one.
    if (m_depthStep < 0.0001) m_depthStep = 0.5;
    if (count == limit) m_depthStep = hmin;

    ok = RunMarches();
    const std::vector<double>& x = (d == 1) ? m_upX : m_dnX;
    const std::vector<double>& depths = (d == 1) ? m_upDepth : m_dnDepth;
    const int n = static_cast<int>(x.size());

    if (m_failureCount != m_recordedFailureCount && n > 2) {
      m_recordedFailureCount = m_failureCount;
      // The last point is left out, so the measure ends at the point before it. Stations 0, 20, 60
      // and 70 in a barrel of 100 give 0.6.
      const double fraction = std::fabs(x.front() - x[n - 2]) / m_length;
      covered.emplace(fraction, m_depthStep);
    }
    if (m_failureCount >= 3) count = limit;

    // The number of steps aimed at, rising a little with each try so that the same depth range
    // does not give the same step again. With m_minPoints = 10 the first try aims at 20.5, and a
    // range of 2.05 gives a step of 0.1.
    const double w = 2.0 * m_minPoints + 0.5 * count;
    if (ok) {
      noteSmallest();
      // A march that succeeded with too few points is refused and run again with a finer step. Its
      // step is noted first, so it can be used if nothing better is found.
      if (n < m_minPoints) {
        double r = m_resultInletDepth - m_resultOutletDepth;
        if (m_depthsDecrease && !(m_reversePass && d == 1)) r = -r;
        m_depthStep = (r > 0 && count < 6) ? r / w : m_depthStep / 10;
        ok = false;
      }
    } else if (m_stepEnlarged) {
      // A march that enlarged its own step keeps that step for the next try, and near the end the
      // limit is raised, up to 17, to leave room for it.
      if (count + 1 >= limit && limit < 17) ++limit;
    } else if (depths.empty()) {
      m_depthStep /= 10;
    } else if (n >= kMaxMarchPoints) {
      double r = depths.front() - depths.back();
      if (d == 1) {
        if (m_depthsDecrease) r = -r;
      } else {
        r = std::fabs(r);
      }
      m_depthStep = r > 0 ? r / w : m_depthStep * 10;
    } else {
      const double r = std::fabs(depths.front() - depths.back());
      m_depthStep = r > 0.001 ? r / w : m_depthStep / 10;
    }
  }

  // Last attempt, by order of trust: the smallest step that once succeeded, else the step that
  // covered most of the barrel, else a tenth of the step found on entry. Its result is taken as it
  // is, without a check on the number of points.
  if (!ok) {
    m_depthStep = firstStep / 10;
    if (hmin > 0) {
      m_depthStep = hmin;
    } else if (!covered.empty()) {
      m_depthStep = covered.rbegin()->second;
    }
    m_depthsDecrease = keptDecrease;
    ok = RunMarches();
  }
}

// Runs one march for the current pass. The results are cleared first so that a failed try leaves
// no end depths or velocities behind for the next.
bool EDirectStep::RunMarches() {
  m_resultInletDepth = m_resultOutletDepth = 0;
  m_resultInletVelocity = m_resultOutletVelocity = 0;
  m_depthStep = std::fabs(m_depthStep);
  bool result = true;
  if (!m_reversePass) {
    if (m_direction == 0) {
      result = MarchDownstream();
    } else if (m_direction == 1) {
      // m_secondPass marks an upstream march that belongs to a two-direction run, whichever pass
      // it falls in, and is lowered again straight after.
      if (m_bothDirections) m_secondPass = true;
      result = MarchUpstream();
      if (m_bothDirections) m_secondPass = false;
    }
    return result;
  }
  const bool keptDecrease = m_depthsDecrease;
  // The opposite march follows the other branch of the profile, so the depth trend is flipped
  // unless SetContractedInletDepths fixed it. The caller's trend is put back before returning.
  if (!m_directionFixed) m_depthsDecrease = !m_depthsDecrease;
  if (m_direction == 0 || m_direction == 2) {
    m_secondPass = true;
    result = MarchUpstream();
    m_secondPass = false;
  } else if (m_direction == 1) {
    result = MarchDownstream();
  }
  m_depthsDecrease = keptDecrease;
  return result;
}

void EDirectStep::FinishProfile() {
  for (auto* v : {&m_outStation, &m_outDepth, &m_outArea, &m_outVelocity, &m_outHydraulicRadius,
                  &m_outManningN, &m_outFrictionSlope, &m_outTopWidth, &m_outShear}) {
    v->clear();
  }
  m_drownedAtInlet = false;
  if (m_bothDirections) {
    BuildJumpProfile();
  } else if (m_direction == 1) {
    BuildUpstreamMarchProfile();
  } else if (m_direction == 0) {
    BuildDownstreamMarchProfile();
  }
  // The helper takes the depth by reference, so it works on a copy and the stored outlet depth
  // cannot be changed by it.
  double depth = m_resultOutletDepth;
  double area = 0, radius = 0, n = 0, width = 0;
  GetSectionAtDepth(depth, area, radius, n, width);
  m_outletVelocity = area > 0 ? m_flow / area : 0.0;
  m_resultOutletVelocity = m_outletVelocity;
}

// Copies the profile into column 0 of the culvert's tables and clears what a longer earlier
// profile left. After 50 rows last time and 30 now, rows 30 to 49 are set to 0.
void EDirectStep::StoreProfileInCulvert() {
  // Readers size their loops by the point count, so it never exceeds the rows kept.
  const std::size_t points = std::min(
      {m_stations.size(), m_waterSurface.size(), static_cast<std::size_t>(kMaxProfileRows)});
  // The tables must exist before the copy, since the loop below is bounded by their size and would
  // store nothing in an empty one.
  m_culvert->EnsureProfileTables();
  // Rows past the last store's are 0 already.
  const std::size_t used = std::max(
      points, std::min(static_cast<std::size_t>(std::max(m_culvert->m_profileRowsInUse, 0)),
                       static_cast<std::size_t>(kMaxProfileRows)));
  auto store = [points, used](EQV7CulvertCalcs::Table& table, const std::vector<double>& values) {
    for (std::size_t r = 0; r < table.size() && r < used; ++r) {
      if (table[r].empty()) continue;
      table[r][0] = r < points ? values[r] : 0.0;
    }
  };
  store(m_culvert->m_profileStations, m_stations);
  store(m_culvert->m_profileWaterSurface, m_waterSurface);
  // Updated after both tables are written, because the old value set how many rows had to be
  // cleared; the next store relies on the new one.
  m_culvert->m_profileRowsInUse = static_cast<int>(points);
  m_culvert->m_profilePointCount = static_cast<int>(points);
  m_pointCount = static_cast<int>(points);
}

// ---- Section helpers ----

double EDirectStep::GetFrictionSlope(double flow, double n, double area, double hydraulicRadius) {
  // A section without hydraulic radius has no friction, and the division below would otherwise be
  // by zero.
  if (hydraulicRadius == 0) return 0.0;
  FrictionMemo& m = m_frictionMemo;
  // Exact bits are compared, not nearly equal values, so a remembered slope is the very number the
  // formula would give again.
  if (m.valid && SameBits(m.flow, flow) && SameBits(m.n, n) && SameBits(m.area, area) &&
      SameBits(m.hydraulicRadius, hydraulicRadius)) {
    return m.slope;
  }
  // The radius's power is the same function of the radius in every run, and the sections
  // of one analysis repeat.
  thread_local BitsMemo<1, 1, 14> powers;
  const BitsMemo<1, 1, 14>::Key key{hydraulicRadius};
  double power;
  if (const auto* kept = powers.Find(key)) {
    power = (*kept)[0];
  } else {
    power = std::pow(hydraulicRadius, 2.0 / 3.0);
    powers.Keep(key, {power});
  }
  // Friction slope by Manning's equation (Manning, 1891).
  const double s = flow * n / (kManningK * area * power);
  m = {true, flow, n, area, hydraulicRadius, s * s};
  return m.slope;
}

void EDirectStep::GetSectionAtDepth(double& depth, double& area, double& hydraulicRadius, double& n,
                                    double& topWidth) {
  EQV7CulvertCalcs& c = *m_culvert;
  // A circular section depends on the rise and the depth alone: when the culvert still holds
  // the section of this very depth, computing it again would write the same values.
  const CircularSectionMemo& s = m_circularMemo;
  // The culvert is shared with other callers, so the depth alone is no proof. Its rise, area,
  // radius and width must also still be those remembered; if one differs, the section is computed
  // anew.
  const bool held =
      c.m_shapeCode == 1 && s.valid && SameBits(s.depth, depth) && SameBits(c.m_depth, depth) &&
      SameBits(s.rise, c.m_rise) && SameBits(s.area, c.m_area) &&
      SameBits(s.hydraulicRadius, c.m_hydraulicRadius) && SameBits(s.topWidth, c.m_topWidth);
  if (!held) {
    c.ComputeGeometryAtDepth(depth);
    m_circularMemo = {c.m_shapeCode == 1,  depth,       c.m_rise, c.m_area,
                      c.m_hydraulicRadius, c.m_topWidth};
  }
  area = c.m_area;
  hydraulicRadius = c.m_hydraulicRadius;
  topWidth = c.m_topWidth;
  // Asked for on each call, even when the geometry was held, because the memo covers the geometry
  // and not the roughness. A composite value of 0 or less falls back on the culvert's plain n.
  n = c.GetCompositeManningsN();
  if (n <= 0) n = c.m_manningsN;
}

// Energy is depth plus velocity head, measured from the section's own bed, so the bed's elevation
// is not in it. A section without area gets velocity 0.
void EDirectStep::GetSectionState(double& depth, double& energy, double& frictionSlope,
                                  double& velocity, double& area, double& hydraulicRadius,
                                  double& n, double& topWidth) {
  GetSectionAtDepth(depth, area, hydraulicRadius, n, topWidth);
  velocity = area > 0 ? m_flow / area : 0.0;
  energy = depth + velocity * velocity / kTwoGEnergy;
  frictionSlope = GetFrictionSlope(m_flow, n, area, hydraulicRadius);
}

void EDirectStep::GetEnergyAtDepth(double& depth, double& energy, double& frictionSlope,
                                   double& velocity) {
  double area = 0, radius = 0, n = 0, width = 0;
  GetSectionState(depth, energy, frictionSlope, velocity, area, radius, n, width);
}

namespace {
// True when the target lies strictly between the two depths or the new depth is within the
// tolerance. The previous depth gets no tolerance: with target 2 and tolerance 0.01, a step from
// 2.0 to 2.1 does not count, so a march can leave the target it started on.
bool Crosses(double target, double depth, double previous, double tolerance) {
  const double lo = std::min(depth, previous);
  const double hi = std::max(depth, previous);
  return (lo < target && target < hi) || std::fabs(depth - target) < tolerance;
}
}  // namespace

bool EDirectStep::CrossesNormalDepth(double& depth, double& previousDepth, double tolerance) {
  return Crosses(m_normalDepth, depth, previousDepth, tolerance);
}

bool EDirectStep::CrossesCriticalDepth(double& depth, double& previousDepth, double tolerance) {
  return Crosses(m_criticalDepth, depth, previousDepth, tolerance);
}

bool EDirectStep::CrossesRise(double& depth, double& previousDepth, double tolerance) {
  return Crosses(m_rise, depth, previousDepth, tolerance);
}

// ---- Working helpers shared by the marches and builders ----

void EDirectStep::AppendUpSectionValues(double area, double velocity, double hydraulicRadius,
                                        double n, double frictionSlope, double topWidth) {
  // These six lists run parallel to m_upX and m_upDepth, which are not touched here; whoever adds
  // a station must add its section values too.
  m_upArea.push_back(area);
  m_upVelocity.push_back(velocity);
  m_upHydraulicRadius.push_back(hydraulicRadius);
  m_upManningN.push_back(n);
  m_upFrictionSlope.push_back(frictionSlope);
  m_upTopWidth.push_back(topWidth);
}

void EDirectStep::AppendDnSectionValues(double area, double velocity, double hydraulicRadius,
                                        double n, double frictionSlope, double topWidth) {
  m_dnArea.push_back(area);
  m_dnVelocity.push_back(velocity);
  m_dnHydraulicRadius.push_back(hydraulicRadius);
  m_dnManningN.push_back(n);
  m_dnFrictionSlope.push_back(frictionSlope);
  m_dnTopWidth.push_back(topWidth);
}

void EDirectStep::AppendUpSection(double depth) {
  double e = 0, sf = 0, v = 0, a = 0, r = 0, n = 0, t = 0;
  GetSectionState(depth, e, sf, v, a, r, n, t);
  AppendUpSectionValues(a, v, r, n, sf, t);
}

void EDirectStep::AppendDnSection(double depth) {
  double e = 0, sf = 0, v = 0, a = 0, r = 0, n = 0, t = 0;
  GetSectionState(depth, e, sf, v, a, r, n, t);
  AppendDnSectionValues(a, v, r, n, sf, t);
}

// The sequent depth is costly and seldom needed at each point, so zeros hold the place and the
// point is noted as pending. Section values are added separately by AppendDnSection.
void EDirectStep::AppendDnPoint(double x, double y) {
  m_dnX.push_back(x);
  m_dnDepth.push_back(y);
  m_dnSequent.push_back(0.0);
  m_dnFroude.push_back(0.0);
  m_pendingDnSequents.emplace_back(m_dnSequent.size() - 1, y);
}

namespace {
void ResolveDnSequent(EDirectStep& run, std::size_t k, double depth, double& sequentOut) {
  double froude = 0;
  const double sequent = run.ComputeSequentDepthAndFroude(depth, froude);
  // An index beyond the present lists is passed over, so a pending point whose row has gone does
  // no harm; its sequent depth is still returned.
  if (k < run.m_dnSequent.size()) run.m_dnSequent[k] = sequent;
  if (k < run.m_dnFroude.size()) run.m_dnFroude[k] = froude;
  sequentOut = sequent;
}
}  // namespace

// The last point goes first because it is the one that sets m_sequentDepth; the loop then writes
// the others into a local that is dropped.
void EDirectStep::CompleteDownstreamSequents() {
  ResolveLastDnSequent();
  double sequent = 0;
  for (const auto& [k, depth] : m_pendingDnSequents) ResolveDnSequent(*this, k, depth, sequent);
  m_pendingDnSequents.clear();
}

// Resolves the pending points from first to last, both included, and the last appended point
// besides. With points 0 to 4 pending and the range 1 to 2, points 4, 1 and 2 are resolved while 0
// and 3 stay pending.
void EDirectStep::ResolveDnSequentsBetween(std::size_t first, std::size_t last) {
  ResolveLastDnSequent();
  // The pending points stand in the order appended, by index.
  const auto from = std::lower_bound(
      m_pendingDnSequents.begin(), m_pendingDnSequents.end(), first,
      [](const std::pair<std::size_t, double>& p, std::size_t k) { return p.first < k; });
  auto to = from;
  double sequent = 0;
  for (; to != m_pendingDnSequents.end() && to->first <= last; ++to)
    ResolveDnSequent(*this, to->first, to->second, sequent);
  m_pendingDnSequents.erase(from, to);
}

void EDirectStep::ResolveLastDnSequent() {
  // m_sequentDepth belongs to the last point appended; once found it stays.
  if (m_pendingDnSequents.empty() || m_pendingDnSequents.back().first + 1 != m_dnSequent.size())
    return;
  const auto [k, depth] = m_pendingDnSequents.back();
  m_pendingDnSequents.pop_back();
  ResolveDnSequent(*this, k, depth, m_sequentDepth);
}

// Call after ResolveLastDnSequent. In a march of one point that call has already resolved it, and
// nothing is pending here.
void EDirectStep::ResolveFirstDnSequent() {
  if (m_pendingDnSequents.empty() || m_pendingDnSequents.front().first != 0) return;
  // The last point was resolved first, so this one is never the last appended.
  double sequent = 0;
  ResolveDnSequent(*this, 0, m_pendingDnSequents.front().second, sequent);
  m_pendingDnSequents.erase(m_pendingDnSequents.begin());
}

void EDirectStep::ClearUpstreamMarch() {
  for (auto* v : {&m_upX, &m_upDepth, &m_upArea, &m_upVelocity, &m_upHydraulicRadius, &m_upManningN,
                  &m_upFrictionSlope, &m_upTopWidth}) {
    v->clear();
  }
}

void EDirectStep::ClearDownstreamMarch() {
  // The last point's sequent depth outlives its march.
  ResolveLastDnSequent();
  m_pendingDnSequents.clear();
  m_dnEndsAtCritical = false;
  for (auto* v : {&m_dnX, &m_dnDepth, &m_dnSequent, &m_dnFroude, &m_dnArea, &m_dnVelocity,
                  &m_dnHydraulicRadius, &m_dnManningN, &m_dnFrictionSlope, &m_dnTopWidth}) {
    v->clear();
  }
}

}  // namespace DirectStep

namespace DirectStep {

// Without a culvert the result is 0 and froude is left as the caller set it. The user shape is
// null unless the constructor built one from an outline.
double EDirectStep::ComputeSequentDepthAndFroude(double& depth, double& froude) {
  if (m_culvert == nullptr) return 0.0;
  return comp_sequent_depth::ComputeSequentDepthForCulvert(*m_culvert, m_rise, m_flow, depth,
                                                           m_userShape.get(), froude);
}

double EDirectStep::ComputeSequentDepth(double& depth) {
  double froude = 0;
  return ComputeSequentDepthAndFroude(depth, froude);
}

}  // namespace DirectStep
