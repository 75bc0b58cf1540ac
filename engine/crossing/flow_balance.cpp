// Flow balance of a crossing: the roadway-alone rating and the combined-flow balance of
// every discharge (the culvert ratings and the overtopping discharge between them are in
// culvert_ratings.cpp). Q(r), TW(r), HW(r), inv(c), Qr, Hr and RoadHW are the output block's
// crossing flows, tailwater and headwater elevations, inverts, ratings and the
// roadway-alone headwaters.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/crossing/crossing.h"
#include "engine/crossing/balance_rows.h"
#include "engine/crossing/flow_balance.h"
#include "engine/crossing/rating_bracket.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/files/files_folders.h"
#include "foundation/numbers/finite_guard.h"

using namespace balance_rows;

namespace {

CulvertRunHook g_culvertRunHook;

// Roadway steps tried before the roadway-alone headwater counts as not found.
constexpr int kMaxRoadwaySteps = 9999;

double CapAtCeiling(double trial, double ceiling) {
  if (!IsUndefined(ceiling) && trial > ceiling) return ceiling;
  return trial;
}

double FalsePosition(double hLow, double qLow, double hHigh, double qHigh, double target) {
  if (qLow == qHigh) return (hLow + hHigh) / 2.0;
  return hHigh - (hLow - hHigh) * (qHigh - target) / (qLow - qHigh);
}

}  // namespace

void SetCulvertRunHook(CulvertRunHook hook) { g_culvertRunHook = std::move(hook); }

bool CulvertRunHookSet() { return static_cast<bool>(g_culvertRunHook); }

CulvertRunAnswer RunCulvertOnce(ECrossing& crossing, const CulvertRunRequest& request) {
  if (g_culvertRunHook) return g_culvertRunHook(crossing, request);
  return crossing.RunCulvert(request);
}

// ---- Pass 1: culverts prepared, roadway-alone rating ----

void ECrossing::PrepareCulvertsAndRoadway() {
  m_output.m_crossingFlow.UpdateFlowLists();
  m_output.m_tailwaterRatingCurve.InitFromFlows(m_output);
  for (size_t i = 0; i < m_culverts.size(); ++i) {
    EQV7CulvertCalcs& culvert = m_culverts[i];
    culvert.m_setUpDone = false;
    culvert.m_siteGeometryDone = false;
    RunCulvertOnce(*this, WholeCulvertRun(*this, kRunPrepare, static_cast<int>(i)));
    RunCulvertOnce(*this, WholeCulvertRun(*this, kRunFull, static_cast<int>(i)));
  }
  m_roadway.EnsureProfilePoints();
  m_roadway.FindCrestExtremes();
  ComputeRoadwayRating(static_cast<int>(m_culverts.size()));
}

void ECrossing::ComputeRoadwayRating(int k) {
  m_roadwayOnly = true;
  m_savedHighFlow = 0.0;
  m_savedHighHeadwater = 0.0;
  double lowest = 0.0;
  m_roadway.FindCrestExtremes(&lowest);
  m_output.m_inletInvertElev[static_cast<size_t>(k)] = lowest;
  const double invK = lowest;
  m_bracketLowHeadwater = invK;
  m_bracketLowFlow = 0.0;
  m_bracketHighFlow = 0.0;
  const int n = FlowCount(*this);
  for (int b = 0; b < n; ++b) {
    double h = invK;
    if (!m_culverts.empty() && TailwaterOf(*this, b) > invK) {
      m_bracketLowHeadwater = TailwaterOf(*this, b);
      m_bracketLowFlow = 0.0;
      m_startFromTailwater = true;
      h = TailwaterOf(*this, b);
    }
    m_bracketHighHeadwater = m_bracketLowHeadwater;
    if (FlowOf(*this, b) > 0.0) h = ComputeRoadwayHeadwater(b, k);
    HeadwaterOf(*this, b) = h;
    m_output.m_ratingHeadwaters[static_cast<size_t>(b)][static_cast<size_t>(k)] = h;
    m_output.m_roadwayHeadwaters[static_cast<size_t>(b)] = h;
  }
}

namespace {

int JumpRoadwayWalk(ECrossing& x, double q, double tw, double step) {
  // From the second step on the roadway-alone walk only adds a step to the upper end until
  // the weir carries the flow, up to its last step: a roadway too short for the flow (the
  // variant without overtopping has a crest 1e-7 ft long) walks all 9999 steps for every
  // flow of every analysis. The weir flow grows with the headwater, so the first step that
  // carries the flow is found by bisection over the walk's own headwaters (added up as the
  // walk adds them), and the walk goes on from the step before the one that ends it, its
  // upper end and flow as it would have them there. Returns that step.
  std::vector<double> ends(static_cast<size_t>(kMaxRoadwaySteps) + 1);
  ends[1] = x.m_bracketHighHeadwater;  // after the first step
  for (size_t i = 2; i < ends.size(); ++i) ends[i] = ends[i - 1] + step;
  bool finite = true;
  const auto carries = [&](int i) {
    const double flow = x.ComputeRoadwayFlow(ends[static_cast<size_t>(i)], tw);
    finite = finite && std::isfinite(flow);
    return flow > q;
  };
  // Step s ends at ends[s + 1]; the walk's last step is kMaxRoadwaySteps - 1.
  int end = kMaxRoadwaySteps;
  if (carries(kMaxRoadwaySteps)) {
    int low = 1;  // evaluated by the first step: does not carry
    int high = kMaxRoadwaySteps;
    while (high - low > 1) {
      const int mid = low + (high - low) / 2;
      (carries(mid) ? high : low) = mid;
    }
    end = high - 1;
  }
  const int from = end - 1;
  if (!finite || from <= 1) return 1;
  x.m_bracketHighHeadwater = ends[static_cast<size_t>(from)];
  x.m_bracketHighFlow = x.ComputeRoadwayFlow(x.m_bracketHighHeadwater, tw);
  return from;
}

}  // namespace

double ECrossing::ComputeRoadwayHeadwater(int b, int k) {
  double step = 0.5;
  if (b >= 2 && HeadwaterOf(*this, b - 1) - HeadwaterOf(*this, b - 2) > 1.0) step = 1.0;
  const double q = FlowOf(*this, b);
  const double tw = TailwaterOf(*this, b);
  if (!AllFinite({q, tw, m_bracketHighHeadwater})) return kUndefinedValue;
  for (int s = 0; s < kMaxRoadwaySteps; ++s) {
    if (s == 1 && q >= m_savedHighFlow && !m_startFromTailwater) {
      s = JumpRoadwayWalk(*this, q, tw, step);
    }
    if (q >= m_savedHighFlow || m_startFromTailwater) {
      m_bracketLowHeadwater = m_bracketHighHeadwater;
      if (!m_startFromTailwater) m_bracketLowFlow = m_bracketHighFlow;
      m_bracketHighHeadwater += step;
      m_bracketHighFlow = ComputeRoadwayFlow(m_bracketHighHeadwater, tw);
    } else {
      m_bracketHighHeadwater = m_savedHighHeadwater;
      m_bracketHighFlow = m_savedHighFlow;
      m_bracketLowHeadwater =
          m_output.m_ratingHeadwaters[static_cast<size_t>(b - 1)][static_cast<size_t>(k)];
      m_bracketLowFlow = FlowOf(*this, b - 1);
    }
    if (m_bracketHighFlow > q) {
      m_savedHighHeadwater = m_bracketHighHeadwater;
      m_savedHighFlow = m_bracketHighFlow;
      m_forceBisection = b == 0;
      return RefineHeadwater(b);
    }
    m_startFromTailwater = false;
  }
  // No headwater found: undefined rather than 0, which would cap every trial.
  return kUndefinedValue;
}

double ECrossing::RefineHeadwater(int d) {
  const size_t row = static_cast<size_t>(d);
  const double target = FlowOf(*this, d);
  const double tw = TailwaterOf(*this, d);
  double& hl = m_bracketLowHeadwater;
  double& ql = m_bracketLowFlow;
  double& hh = m_bracketHighHeadwater;
  double& qh = m_bracketHighFlow;
  if (hh - hl < 0.001) {
    // Lowest invert of the columns in use only: later columns may hold stale values.
    const size_t columns = std::min(m_culverts.size() + 1, m_output.m_inletInvertElev.size());
    hl = *std::min_element(m_output.m_inletInvertElev.begin(),
                           m_output.m_inletInvertElev.begin() + static_cast<long>(columns));
    ql = 0.0;
  }
  auto flowAt = [&](double t) {
    HeadwaterOf(*this, d) = t;
    return m_roadwayOnly ? ComputeRoadwayFlow(t, tw) : ComputeDischarge(*this, d);
  };
  double t = (m_rootMethod == 0 || m_forceBisection) ? (hl + hh) / 2.0
                                                     : FalsePosition(hl, ql, hh, qh, target);
  if (!AllFinite({target, tw, hl, hh})) {
    m_output.m_refinementFlags[row] = false;
    return t;
  }
  double percent = DBL_MAX;
  const int it0 = m_balanceIterations[row];
  int extension = 0;
  bool restarted = false;
  for (int i = 2; i <= g_maxIteration + extension; ++i) {
    m_balanceIterations[row] = it0 - 1 + i;
    if (m_balanceIterations[row] == g_maxIteration + extension) return t;
    const double q = flowAt(t);
    if (target > 0.0) {
      m_flowError[row] = target - q;
      percent = std::fabs(m_flowError[row]) * 100.0 / target;
    }
    if (std::fabs(t - hl) < 0.001 && percent < 1.0) {
      m_output.m_refinementFlags[row] = true;
      return t;
    }
    if (target > q) {
      hl = t;
      ql = q;
    } else if (q > target) {
      hh = t;
      qh = q;
    }
    double next = m_rootMethod == 0 ? (hl + hh) / 2.0 : FalsePosition(hl, ql, hh, qh, target);
    m_headwaterError[row] = t - next;
    if (std::fabs(t - next) < 0.00001) {
      if (restarted) {
        m_output.m_refinementFlags[row] = false;
        return t;
      }
      extension += g_maxIteration / 2;
      restarted = true;
      if (m_roadwayOnly) {
        m_output.m_refinementFlags[row] = false;
        return t;
      }
      ql = flowAt(hl);
      qh = flowAt(hh);
      next = FalsePosition(hl, ql, hh, qh, target);
      m_headwaterError[row] = t - next;
    }
    if (std::fabs(t - next) < 0.0001 && percent < 1.0) {
      m_output.m_refinementFlags[row] = true;
      return t;
    }
    t = next;
  }
  return t;
}

// ---- Pass 4: combined flows ----

int CalculateCombinedFlows(ECrossing& x, bool overtoppingRow) {
  DebugTrace("CalculateCombinedFlows");
  EQV7Output& out = x.m_output;
  const int n = FlowCount(x);
  const int k = static_cast<int>(x.m_culverts.size());
  for (int j = 0; j < n; ++j) {
    const size_t row = static_cast<size_t>(j);
    HeadwaterOf(x, j) = 0.0;
    x.m_balanceIterations[row] = 0;
    // A walk that stops early leaves the rows after it unreached, not as an earlier run had them.
    x.m_balanceConverged[row] = false;
    std::fill(out.m_columnFlows[row].begin(), out.m_columnFlows[row].end(), 0.0);
    std::fill(out.m_QP[row].begin(), out.m_QP[row].end(), 0.0);
  }
  for (int j = 0; j < n; ++j) out.m_columnFlows[static_cast<size_t>(j)][0] = FlowOf(x, j);
  if (FlowOf(x, 0) < 0.1) {
    for (int c = 0; c <= k; ++c) out.m_columnFlows[0][static_cast<size_t>(c)] = 0.0;
  }

  int lowest = 0;
  for (int c = 1; c < k; ++c) {
    if (InvertOf(x, c) < InvertOf(x, lowest)) lowest = c;
  }
  double base = InvertOf(x, lowest);
  HeadwaterOf(x, 0) = std::max(TailwaterOf(x, 0), base);
  x.m_roadwayOnly = false;

  // A row starts from the rows before it only: leaving out the last changes none of them.
  const int rows = overtoppingRow ? n : n - 1;
  for (int d = 0; d < rows; ++d) {
    const size_t row = static_cast<size_t>(d);
    const double q = FlowOf(x, d);
    if (k == 1 && x.m_overtoppingDischarge >= q) {
      // A lone culvert below overtopping carries the whole flow: its rating row.
      out.m_QP[row][0] = q;
      out.m_columnFlows[row][0] = q;
      HeadwaterOf(x, d) = out.m_ratingHeadwaters[row][0];
      x.m_flowError[row] = 0.0;
      x.m_headwaterError[row] = 0.0;
      x.m_balanceIterations[row] = 1;
      x.m_balanceConverged[row] = true;
      continue;
    }
    for (int c = 0; c <= k; ++c) x.m_bracketRow[static_cast<size_t>(c)] = 0;
    if (d == 0 && TailwaterOf(x, 0) > InvertOf(x, 0)) {
      base = TailwaterOf(x, 0);
      x.m_bracketLowHeadwater = TailwaterOf(x, 0);
      x.m_bracketLowFlow = q;
      HeadwaterOf(x, 0) = TailwaterOf(x, 0);
    }
    if (q == 0.0) continue;
    if (d > 0) {
      base = HeadwaterOf(x, d - 1);
      x.m_bracketLowHeadwater = HeadwaterOf(x, d - 1);
      x.m_bracketLowFlow = FlowOf(x, d - 1);
    }
    if (!BalanceFlowRow(x, d, base)) return d;
  }
  return rows;
}

namespace {

// True when the last balance of a culvert that carries flow in row d ended as asked.
bool AnyLastCulvertBalance(const ECrossing& x, int d, bool (*asked)(ECrossing::BalanceEnd)) {
  const EQV7Output& out = x.m_output;
  const size_t row = static_cast<size_t>(d);
  for (size_t c = 0; c < x.m_culverts.size() && c < x.m_lastCulvertBalance.size(); ++c) {
    if (out.m_QP[row][c] > 0.0 && asked(x.m_lastCulvertBalance[c])) return true;
  }
  return false;
}

bool Failed(ECrossing::BalanceEnd end) { return end != ECrossing::BalanceEnd::kConverged; }

}  // namespace

bool BalanceFlowRow(ECrossing& x, int d, double base) {
  // A culvert balance that fails on a rating row of a lower tailwater searches again at once
  // from the bracket at the current tailwater: left to fail, it would give the row's total a
  // flow the culvert does not carry at that headwater, and the walk could close on that jump.
  x.m_lastCulvertBalance.assign(x.m_culverts.size(), ECrossing::BalanceEnd::kConverged);
  x.m_reevaluateStaleRatingRow = true;
  const bool walked = CombineNextIncLoop(x, d, base);
  x.m_reevaluateStaleRatingRow = false;
  // A culvert flow that still does not meet the headwater is no balance of the row.
  if (walked && AnyLastCulvertBalance(x, d, Failed))
    x.m_balanceConverged[static_cast<size_t>(d)] = false;
  return walked;
}

namespace {

// Evaluations of the plain 1 ft walk before its end is looked for: a usual flow passes
// within a foot or two of the previous flow's headwater, and the search costs about a dozen
// evaluations.
constexpr int kWalkBeforeLookAhead = 2;

// Halvings of a row's headwater bracket: from the walk's 1 ft step to below a millionth of a
// foot, where a total that still misses the flow jumps across it.
constexpr int kMaxRowBisections = 24;

bool WithinBalanceShare(double target, double q) {
  return std::fabs(target - q) * 100.0 / target < 1.0;
}

bool Straddles(double target, double hl, double ql, double hh, double qh) {
  return AllFinite({hl, ql, hh, qh}) && ql < target && qh > target && hh > hl;
}

// Bisection of the row's headwater between hl (total ql short of the flow) and hh (total qh
// over it). True when a trial meets the total within the balance's rule, the row standing on
// it; otherwise the trial that came closest is kept in best and bestMiss.
bool BisectBracket(ECrossing& x, int d, double target, double hl, double hh, double& q,
                   double& best, double& bestMiss) {
  const size_t row = static_cast<size_t>(d);
  for (int i = 0; i < kMaxRowBisections; ++i) {
    const double t = 0.5 * (hl + hh);
    HeadwaterOf(x, d) = t;
    const double f = ComputeDischarge(x, d);
    ++x.m_balanceIterations[row];
    if (WithinBalanceShare(target, f)) {
      q = f;
      x.m_flowError[row] = target - f;
      x.m_headwaterError[row] = hh - hl;
      return true;
    }
    if (std::fabs(target - f) < bestMiss) {
      best = t;
      bestMiss = std::fabs(target - f);
    }
    (f < target ? hl : hh) = t;
  }
  return false;
}

// The refinement's false position can stall on one side of the root: each trial moves the
// same end while the other stays where the walk left it, and its cap ends the row more than
// one per cent off its total. The walk's bracket still holds the root (the total short of the
// flow at its lower headwater, over it at its upper), so bisection closes it from both sides:
// the refinement's own bracket first, then, where that closed onto a jump of the total without
// meeting it, the walk's whole bracket. A culvert whose flow at one headwater comes from another
// branch of its rating than at the headwaters about it makes such a jump, and where the
// refinement meets it depends on the walk's steps, which start from where the culverts' order
// puts them. The walk's ends are evaluated again: the lower one carries the flow the walk
// started from, not the total there. True when a trial meets the total within the balance's
// rule, the row standing on it. Otherwise the row stands where the refinement's bracket left
// it: where that total jumps across the flow without meeting it, on the trial that came
// closest, and it stays unbalanced. q: the total at the row's headwater, in and out.
bool BisectRow(ECrossing& x, int d, double target, double& q, double walkLow, double walkHigh) {
  const size_t row = static_cast<size_t>(d);
  double hl = x.m_bracketLowHeadwater;
  double ql = x.m_bracketLowFlow;
  double hh = x.m_bracketHighHeadwater;
  double qh = x.m_bracketHighFlow;
  // The trial the refinement ended on narrows the bracket too.
  const double ended = HeadwaterOf(x, d);
  if (ended > hl && ended < hh) {
    if (q < target) {
      hl = ended;
      ql = q;
    } else {
      hh = ended;
      qh = q;
    }
  }
  double best = ended;
  double bestMiss = std::fabs(target - q);
  const bool refinedBracket = Straddles(target, hl, ql, hh, qh);
  if (refinedBracket && BisectBracket(x, d, target, hl, hh, q, best, bestMiss)) return true;
  bool walked = false;
  if (AllFinite({walkLow, walkHigh}) && walkHigh > walkLow && (walkLow < hl || walkHigh > hh)) {
    walked = true;
    const auto totalAt = [&](double h) {
      HeadwaterOf(x, d) = h;
      ++x.m_balanceIterations[row];
      return ComputeDischarge(x, d);
    };
    const double qLow = totalAt(walkLow);
    const double qHigh = totalAt(walkHigh);
    double walkBest = best;
    double walkMiss = bestMiss;
    if (Straddles(target, walkLow, qLow, walkHigh, qHigh) &&
        BisectBracket(x, d, target, walkLow, walkHigh, q, walkBest, walkMiss))
      return true;
  }
  if (!refinedBracket) {
    if (walked) {
      HeadwaterOf(x, d) = ended;
      ComputeDischarge(x, d);
      ++x.m_balanceIterations[row];
    }
    return false;
  }
  HeadwaterOf(x, d) = best;
  q = ComputeDischarge(x, d);
  ++x.m_balanceIterations[row];
  x.m_flowError[row] = target - q;
  return false;
}

// ft: a side of a rating step this close to the row's headwater already meets it (the
// culvert flow search's own rule).
constexpr double kOnStepSide = 0.001;

// A culvert whose own rating steps across the row's headwater carries the step's flow at every
// headwater between the step's two sides, and its run at that flow stands on one of them, not
// on the row's headwater. The row moves to the side on which its flows come closest to its
// total, the culvert's flow on that side, when they add up there by the balance's rule: then
// the row, the culvert's run and its table read one headwater. Otherwise the row stays.
void PlaceOnRatingSteps(ECrossing& x, int d, double target) {
  EQV7Output& out = x.m_output;
  const size_t row = static_cast<size_t>(d);
  const size_t culverts = x.m_culverts.size();
  for (size_t c = 0; c < culverts && c < x.m_lastRatingStep.size(); ++c) {
    const ECrossing::RatingStep step = x.m_lastRatingStep[c];
    if (!step.found || !(out.m_QP[row][c] > 0.0)) continue;
    const double invert = InvertOf(x, static_cast<int>(c));
    const double kept = HeadwaterOf(x, d);
    const double depth = kept - invert;
    if (!(depth > step.lowDepth + kOnStepSide && depth < step.highDepth - kOnStepSide)) continue;
    const std::vector<ECrossing::RatingStep> steps = x.m_lastRatingStep;
    const auto totalOn = [&](double sideDepth, double sideFlow) {
      HeadwaterOf(x, d) = invert + sideDepth;
      const double total = ComputeDischarge(x, d) - out.m_QP[row][c] + sideFlow;
      ++x.m_balanceIterations[row];
      out.m_QP[row][c] = sideFlow;
      out.m_columnFlows[row][c] = sideFlow;
      return total;
    };
    const double low = totalOn(step.lowDepth, step.lowFlow);
    const double high = totalOn(step.highDepth, step.highFlow);
    const bool lowSide = std::fabs(target - low) <= std::fabs(target - high);
    const double total = lowSide ? low : high;
    if (AllFinite({total}) && WithinBalanceShare(target, total)) {
      if (lowSide) totalOn(step.lowDepth, step.lowFlow);
      x.m_flowError[row] = target - total;
    } else {
      HeadwaterOf(x, d) = kept;
      ComputeDischarge(x, d);
      ++x.m_balanceIterations[row];
    }
    x.m_lastRatingStep = steps;
    x.m_lastRatingStep[c].found = false;
  }
}

// A total over the overtopping discharge passes the road: at the crest the culverts alone carry
// that discharge and the road nothing, so the row's headwater stands over the crest. The
// balance's 1 % stop can close such a row under the crest with the road dry, where a full
// barrel's rating rises steeply, and the rating then falls from the overtopping point to the
// row. The row is balanced again between the crest and the walk's upper end, by bisection down
// to the miss the row closed with (the walk's own precision), or else to the nearest trial
// within the rule; where none is within it, the row stays as it was. The overtopping discharge
// is only a first test (a partial analysis of several culverts does not compute it): the lift
// stands only where the total at the crest falls short of the row's flow.
void LiftOverCrest(ECrossing& x, int d, double target, double walkHigh) {
  if (x.m_culverts.empty() || !(target > x.m_overtoppingDischarge)) return;
  const double kept = HeadwaterOf(x, d);
  double crest = NAN;
  x.m_roadway.FindCrestExtremes(&crest);
  if (!AllFinite({crest, kept}) || kept >= crest) return;
  const size_t row = static_cast<size_t>(d);
  const double high = AllFinite({walkHigh}) ? std::max(walkHigh, x.m_bracketHighHeadwater)
                                            : x.m_bracketHighHeadwater;
  const auto totalAt = [&](double h) {
    HeadwaterOf(x, d) = h;
    ++x.m_balanceIterations[row];
    return ComputeDischarge(x, d);
  };
  const double keptMiss = std::fabs(x.m_flowError[row]);
  const double qLow = totalAt(crest);
  const double qHigh = AllFinite({high}) && high > crest ? totalAt(high) : NAN;
  double lo = crest, hi = high, best = NAN, bestMiss = INFINITY;
  if (Straddles(target, crest, qLow, high, qHigh)) {
    for (int i = 0; i < kMaxRowBisections; ++i) {
      const double t = 0.5 * (lo + hi);
      const double f = totalAt(t);
      if (!AllFinite({f})) break;
      const double miss = std::fabs(target - f);
      if (WithinBalanceShare(target, f) && miss < bestMiss) {
        best = t;
        bestMiss = miss;
      }
      if (miss <= keptMiss) break;
      (f < target ? lo : hi) = t;
    }
  }
  const bool lifted = AllFinite({best});
  HeadwaterOf(x, d) = lifted ? best : kept;
  const double total = ComputeDischarge(x, d);
  ++x.m_balanceIterations[row];
  x.m_flowError[row] = target - total;
  if (lifted) x.m_headwaterError[row] = hi - lo;
}

}  // namespace

bool CombineNextIncLoop(ECrossing& x, int d, double base) {
  DebugTrace("CombineNextIncLoop");
  const size_t row = static_cast<size_t>(d);
  const double target = FlowOf(x, d);
  if (!AllFinite({target, base})) {
    x.m_balanceConverged[row] = false;
    return false;
  }
  int steps = 1;
  int evaluations = 0;
  // The walk's bracket as the refinement starts from it.
  double walkLow = NAN;
  double walkHigh = NAN;
  CombineNextInc(x, d, steps, 1, base);
  for (;;) {
    // Only a plain walk (no refinement, no raise above the tailwater still to come) is
    // looked ahead, once.
    if (evaluations == kWalkBeforeLookAhead && steps == evaluations + 1) {
      JumpWalk(x, d, steps, evaluations, base);
    }
    const double q = ComputeDischarge(x, d);
    ++evaluations;
    if (evaluations > g_maxRecursion) {
      x.m_balanceConverged[row] = false;
      return false;
    }
    if (evaluations > steps) {
      // The walk ends on the refinement's headwater, which may have stopped at its
      // iteration cap: the row balanced only if its flows meet the total by the rule, by the
      // refinement or by bisection of its bracket.
      double total = q;
      x.m_balanceConverged[row] =
          WithinBalanceShare(target, q) || BisectRow(x, d, target, total, walkLow, walkHigh);
      if (x.m_balanceConverged[row]) {
        LiftOverCrest(x, d, target, walkHigh);
        PlaceOnRatingSteps(x, d, target);
      }
      return true;
    }
    x.m_balanceIterations[row] = evaluations;
    x.m_flowError[row] = target - q;
    x.m_headwaterError[row] = HeadwaterOf(x, d) - x.m_bracketLowHeadwater;
    if (std::fabs(x.m_headwaterError[row]) < 0.001 &&
        std::fabs(x.m_flowError[row]) * 100.0 / target < 1.0) {
      x.m_balanceConverged[row] = true;
      LiftOverCrest(x, d, target, walkHigh);
      PlaceOnRatingSteps(x, d, target);
      return true;
    }
    if (q > target && HeadwaterOf(x, d) > TailwaterOf(x, d)) {
      x.m_bracketHighFlow = q;
      walkLow = x.m_bracketLowHeadwater;
      walkHigh = x.m_bracketHighHeadwater;
      HeadwaterOf(x, d) = x.RefineHeadwater(d);
      continue;
    }
    ++steps;
    x.m_bracketLowHeadwater = HeadwaterOf(x, d);
    x.m_bracketLowFlow = q;
    CombineNextInc(x, d, steps, 1, base);
  }
}

void CombineNextInc(ECrossing& x, int d, int& steps, int step, double base) {
  DebugTrace("CombineNextInc");
  const double ceiling = RoadwayCeiling(x);
  const double tw = TailwaterOf(x, d);
  double trial = CapAtCeiling(base + steps, ceiling);
  x.m_bracketHighHeadwater = trial;
  HeadwaterOf(x, d) = trial;
  while (trial < tw && steps <= g_maxRecursion) {
    steps += step;
    x.m_bracketLowHeadwater = tw;
    x.m_bracketLowFlow = 0.0;
    trial = CapAtCeiling(base + steps, ceiling);
    x.m_bracketHighHeadwater = trial;
    HeadwaterOf(x, d) = trial;
  }
}

namespace {

// The adjustment of rating row j of column col under a tailwater tw, the flow count n given:
// the bracket search asks it of every row below its answer, for each discharge of a long list.
inline double TailwaterAdjustment(const ECrossing& x, std::size_t col, int j, int n, double tw) {
  const EQV7Output& out = x.m_output;
  const std::size_t row = static_cast<std::size_t>(j);
  const double reference = out.m_outletReferenceElev[row][col];
  if (!(out.m_ratingControl[row][col] == 2 && tw > reference)) return 0.0;
  // The overtopping row's tailwater in the output block is the last culvert's; each culvert's
  // rating row stood on its own, or the bracket would depend on the culverts' order.
  const bool overtoppingRow = j == n - 1 && col < x.m_overtoppingRatingTailwater.size();
  const double rated = overtoppingRow ? x.m_overtoppingRatingTailwater[col] : TailwaterOf(x, j);
  return tw - std::max(rated, reference);
}

}  // namespace

double RatingRowTailwaterAdjustment(const ECrossing& x, int c, int j, int r) {
  return TailwaterAdjustment(x, static_cast<std::size_t>(c), j, FlowCount(x), TailwaterOf(x, r));
}

int FindRatingBracketRow(const ECrossing& x, int c, int r) {
  const int n = FlowCount(x);
  const double hw = x.m_output.m_headwaterElev[static_cast<size_t>(r)];
  const double tw = TailwaterOf(x, r);
  const std::size_t col = static_cast<std::size_t>(c);
  // Row by row, passing the blocks whose bounds lie below hw (rating_bracket.cpp).
  for (int j = NextRatingBracketCandidate(x, col, 0, n, hw, tw); j < n;
       j = NextRatingBracketCandidate(x, col, j, n, hw, tw)) {
    for (const int end = RatingBracketBlockEnd(x, j, n); j < end; ++j) {
      const double rated = x.m_output.m_ratingHeadwaters[static_cast<size_t>(j)][col];
      if (rated + TailwaterAdjustment(x, col, j, n, tw) >= hw) return j;
    }
  }
  return -1;
}

double ComputeDischarge(ECrossing& x, int r) {
  DebugTrace("ComputeDischarge");
  EQV7Output& out = x.m_output;
  const size_t row = static_cast<size_t>(r);
  const int k = static_cast<int>(x.m_culverts.size());
  double total = 0.0;
  for (int c = 0; c <= k; ++c) {
    const size_t col = static_cast<size_t>(c);
    double q;
    if (c < k) {
      if (HeadwaterOf(x, r) <= InvertOf(x, c) + 0.01) {
        out.m_QP[row][col] = 0.0;
        out.m_columnFlows[row][col] = 0.0;
        continue;
      }
      const int found = FindRatingBracketRow(x, c, r);
      if (found >= 0) x.m_bracketRow[col] = found;
      int lower = x.m_bracketRow[col] - 1;
      if (lower == -1) {
        lower = 0;
        x.m_bracketRow[col] = 1;
      }
      q = QBalance(x, c, lower, r, out.m_ratingFlows[row][col]);
    } else {
      q = x.ComputeRoadwayFlow(HeadwaterOf(x, r), TailwaterOf(x, r));
    }
    total += q;
    out.m_QP[row][col] = q;
    out.m_columnFlows[row][col] = q;
  }
  return total;
}
