// Flow of one culvert at a given headwater: the culvert's hydraulics give the
// headwater for a flow, so the flow is found by a safeguarded false position on the
// culvert's rating, with re-evaluated ends, forced bisection steps, bracket moves
// along the rating rows and stall detection.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/crossing/culvert_run_request.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/files/files_folders.h"
#include "foundation/numbers/finite_guard.h"

namespace {

// Runs that ended without convergence since the process started, and the count
// reported to (and put back by) the verification suites.
int g_runsWithoutConvergence = 0;
int g_reportedRunsWithoutConvergence = 0;

// Iteration numbers of the safeguards.
constexpr int kSafeguardEnd = 240;
constexpr int kFirstReevaluation = 75;
constexpr int kSecondReevaluation = 125;
constexpr int kWideningIteration = 175;
constexpr int kMaxRaisesPerIteration = 10;
// ft: a trial headwater this close to the target meets it...
constexpr double kHeadwaterStop = 0.001;
// ...or this share of the driving head over the zero-flow depth, where that is closer: the
// flow's share of error is about half the head's.
constexpr double kDrivingHeadShare = 0.01;
// cfs: a flow bracket this narrow whose headwaters still lie apart is a step of the rating.
constexpr double kFlowStep = 0.00001;
// Halvings of a flow bracket (at most the iteration limit): from any flow the balance meets
// down to kFlowStep.
constexpr int kMaxFlowBisections = 60;

bool IsBisectionIteration(int i) {
  return (i >= 20 && i <= 30) || i == 40 || i == 50 || i == 70 || i == 120;
}

std::uint64_t DoubleBits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

double SecantFlow(double ql, double hl, double qh, double hh, double target) {
  if (hl == hh) return (qh + ql) / 2.0;
  return qh - (ql - qh) * (hh - target) / (hl - hh);
}

}  // namespace

int ECrossing::GetExitedQBalanceWithoutConvergence() { return g_reportedRunsWithoutConvergence; }

void ECrossing::SetExitedQBalanceWithoutConvergence(int count) {
  g_reportedRunsWithoutConvergence = count;
}

int GetQBalanceRunsWithoutConvergence() { return g_runsWithoutConvergence; }

void ResetQBalanceCounters() {
  g_runsWithoutConvergence = 0;
  g_reportedRunsWithoutConvergence = 0;
}

void RestoreQBalanceCounters(int runsWithoutConvergence, int reportedRunsWithoutConvergence) {
  g_runsWithoutConvergence = runsWithoutConvergence;
  g_reportedRunsWithoutConvergence = reportedRunsWithoutConvergence;
}

double ECrossing::ComputeCulvertHeadwaterAtFlow(const CulvertRunRequest& balance, double flow,
                                                bool& inletGoverns) {
  const int c = balance.culvert;
  EQV7CulvertCalcs& culvert = m_culverts[static_cast<size_t>(c)];
  // Keyed by the bits of the flows: only an exact repeat is reused.
  const bool reuse = m_reuseHeadwaterEvaluations;
  const HeadwaterEvaluationKey key{c, DoubleBits(flow), DoubleBits(balance.tailwaterFlow),
                                   balance.flowIndex};
  if (reuse) {
    const auto seen = m_headwaterEvaluations.find(key);
    if (seen != m_headwaterEvaluations.end()) {
      // The record of the run in progress as the run reused left it.
      m_runMode = kRunOutletControl;
      m_currentFlowIndex = balance.flowIndex;
      culvert.m_culvertFlow = flow;
      inletGoverns = seen->second.inletGoverns;
      return seen->second.depth;
    }
  }
  CulvertRunRequest run = balance;
  run.flow = flow;
  run.mode = kRunInletControl;
  const double inlet = RunCulvertOnce(*this, run).inletControlDepth;
  run.mode = kRunOutletControl;
  const double outlet = RunCulvertOnce(*this, run).outletControlDepth;
  inletGoverns = inlet > outlet;
  const double depth = std::max(inlet, outlet);
  if (reuse) m_headwaterEvaluations[key] = {depth, inletGoverns};
  return depth;
}

void ECrossing::LowerQBalanceBracket(const CulvertRunRequest& balance, int& a, double& ql,
                                     double& hl) {
  const int c = balance.culvert;
  --a;
  if (a < 0) {
    a = 0;
    ql = 0.0;
    bool inlet = false;
    hl = ComputeCulvertHeadwaterAtFlow(balance, 0.0, inlet);
    return;
  }
  const size_t col = static_cast<size_t>(c);
  ql = m_output.m_ratingFlows[static_cast<size_t>(a)][col];
  hl = m_output.m_ratingHeadwaters[static_cast<size_t>(a)][col] - m_output.m_inletInvertElev[col];
}

void ECrossing::RaiseQBalanceBracket(const CulvertRunRequest& balance, int& a, double& qh,
                                     double& hh, double target) {
  const int c = balance.culvert;
  const int n = m_output.m_crossingFlow.GetNumFlows();
  const size_t col = static_cast<size_t>(c);
  const EQV7Output::DoubleTable& qr = m_output.m_ratingFlows;
  bool inlet = false;
  if (a < n - 2) {
    qh = qr[static_cast<size_t>(a)][col];
    hh = ComputeCulvertHeadwaterAtFlow(balance, qh, inlet);
    if (hh < target) {
      ++a;
      qh = qr[static_cast<size_t>(a)][col];
      hh = ComputeCulvertHeadwaterAtFlow(balance, qh, inlet);
    }
    return;
  }
  // Beyond the last row: step by the last flow interval before the overtopping row,
  // or by the only flow before it when there is no interval.
  double step = 0.0;
  if (n >= 3) {
    step = std::fabs(qr[static_cast<size_t>(n - 2)][col] - qr[static_cast<size_t>(n - 3)][col]);
  } else if (n == 2) {
    step = std::fabs(qr[0][col]);
  }
  qh += step;
  hh = ComputeCulvertHeadwaterAtFlow(balance, qh, inlet);
}

namespace {

// One false-position search of QBalance from a bracket: the flow and whether it met the target;
// a search that did not gives the flow of its best trial.
struct BalanceSearch {
  bool converged = false;
  double flow = 0.0;
  // Closed on a step of the rating: the bracket's two sides.
  ECrossing::RatingStep step;
};

// The iteration of the search on the culvert's depth at a flow, with the safeguards that move
// the bracket along the rating rows (a is the lower rating row, moved with them).
template <typename DepthAt>
BalanceSearch SearchFlow(ECrossing& x, const CulvertRunRequest& balance, int& a, double target,
                         double ql, double hl, double qh, double hh, double qmax, double stop,
                         const DepthAt& depthAt) {
  double q = SecantFlow(ql, hl, qh, hh, target);
  double percent = 25.0;
  double dq = 25.0;
  double bestDepth = 0.0;
  double bestFlow = 0.0;
  int lowCount = 0;
  int highCount = 0;
  int repeatCount = 0;
  int m1 = 0;
  int m2 = 0;
  double previousDepth = 0.0;
  bool lowerResetPending = true;
  bool wideningPending = true;
  bool stall = false;

  for (int i = 2; i <= g_maxIteration; ++i) {
    const double h = depthAt(q);
    if (std::fabs(h - target) < std::fabs(bestDepth - target)) {
      bestDepth = h;
      bestFlow = q;
    }
    qmax = std::max(qmax, q);
    bool changed = false;
    repeatCount = h == previousDepth ? repeatCount + 1 : 0;
    previousDepth = h;

    if (i < kSafeguardEnd) {
      if ((i > kFirstReevaluation && lowCount == 0) || (i > kSecondReevaluation && lowCount < 2) ||
          repeatCount >= 3) {
        if (i > kSecondReevaluation && lowerResetPending) {
          ql = 0.0;
          lowerResetPending = false;
        }
        hl = depthAt(ql);
        ++lowCount;
        changed = true;
      }
      if ((i > kFirstReevaluation && highCount == 0) ||
          (i > kSecondReevaluation && highCount < 2)) {
        if (i > kWideningIteration && wideningPending) {
          qh = 10.0 * qmax;
          wideningPending = false;
        }
        hh = depthAt(qh);
        highCount = 1;
        changed = true;
      }
      if (hl > target) {
        m1 = i;
        x.LowerQBalanceBracket(balance, a, ql, hl);
        changed = true;
      }
      if (target > hh) {
        m1 = i + 25;
        m2 = 150;
        for (int raise = 0; raise < kMaxRaisesPerIteration && target > hh; ++raise) {
          x.RaiseQBalanceBracket(balance, a, qh, hh, target);
        }
        changed = true;
      }
    }

    if (i > (m1 + m2) / 2 + 50) {
      if (std::fabs(qh - ql) < 0.00001) stall = true;
      if (percent < 1.0 && dq < 0.1 && std::fabs(hh - hl) > std::fabs(qh - ql)) stall = true;
    }

    if (i < kSafeguardEnd && stall) {
      stall = false;
      m1 = i;
      x.LowerQBalanceBracket(balance, a, ql, hl);
      m2 = 150;
      x.RaiseQBalanceBracket(balance, a, qh, hh, target);
    } else if (!changed) {
      if (target > h) {
        ql = q;
        hl = h;
        ++lowCount;
      } else if (h > target) {
        qh = q;
        hh = h;
        ++highCount;
      }
    }

    double next = SecantFlow(ql, hl, qh, hh, target);
    if (next < 0.0 || !std::isfinite(next)) next = (qh + ql) / 2.0;
    if (next != q && next != 0.0) {
      if (IsBisectionIteration(i) &&
          (std::fabs(qh - ql) / qh > 0.5 || std::fabs(hh - hl) / hh > 0.5)) {
        next = (qh + ql) / 2.0;
      }
      dq = std::fabs(next - q);
      percent = dq / next * 100.0;
      if (percent < 1.0 && std::fabs(target - h) < stop) return {true, q, {}};
    } else if (next == q && std::fabs(target - h) < stop) {
      // A rating straight in the flow (an inlet-control line) gives its root in one false
      // position step, and the step after it is the trial itself. Gone on from, the trial
      // would stand still until the safeguards reopened the bracket from no flow, whose depth
      // lies off the line, and the search could end on a step far below the root.
      return {true, q, {}};
    }
    q = next;
  }

  // A bracket closed onto one flow whose ends' headwaters lie apart is a step of the rating
  // only at this tailwater: an end may be a rating row's, rated at a lower tailwater, whose
  // depth there lies below the target while at this one the flow needs more. Both ends are
  // evaluated at this tailwater; where the target then lies below both, the flow lies between
  // no flow and the lower end.
  if (qh - ql < kFlowStep && ((hl < target && target < hh) || hh - hl > 0.01)) {
    hl = depthAt(ql);
    hh = depthAt(qh);
    if (target < hl && ql > 0.0) {
      qh = ql;
      hh = hl;
      ql = 0.0;
      hl = depthAt(0.0);
    }
  }
  // The false position can stall on one side of the target while its bracket still holds it
  // (a rating that steps across the target); bisection closes the bracket from both sides,
  // onto the target or onto the step. An end may be a rating row's, rated at another
  // tailwater: both are evaluated at this one first.
  if (qh - ql >= kFlowStep && ql < qh && hl < target && target < hh) {
    hl = depthAt(ql);
    hh = depthAt(qh);
  }
  if (qh - ql >= kFlowStep && ql < qh && hl < target && target < hh) {
    const int bisections = std::min(kMaxFlowBisections, g_maxIteration);
    for (int i = 0; i < bisections && qh - ql >= kFlowStep; ++i) {
      const double mid = 0.5 * (ql + qh);
      const double h = depthAt(mid);
      if (!std::isfinite(h)) break;
      if (std::fabs(target - h) < stop) return {true, mid, {}};
      if (h < target) {
        ql = mid;
        hl = h;
      } else {
        qh = mid;
        hh = h;
      }
    }
  }
  // The flow no longer changes while the headwater does: a step, which the flow takes on the
  // side whose headwater lies nearer the target.
  if (qh - ql < kFlowStep && ((hl < target && target < hh) || hh - hl > 0.01))
    return {true, target - hl <= hh - target ? ql : qh, {true, ql, hl, qh, hh}};
  return {false, bestFlow, {}};
}

}  // namespace

double QBalance(ECrossing& x, int c, int a, int r, double tailwaterFlow) {
  DebugTrace("QBalance");
  // Every run of this balance: culvert c at row r, its tailwater computed at each trial flow
  // (or at the crossing flow the channel carries, where larger).
  CulvertRunRequest balance;
  balance.culvert = c;
  balance.flowIndex = r;
  balance.tailwaterFlow = tailwaterFlow;
  balance.tailwaterAtFlow = true;
  EQV7Output& out = x.m_output;
  const int n = out.m_crossingFlow.GetNumFlows();
  const size_t col = static_cast<size_t>(c);
  const double invert = out.m_inletInvertElev[col];
  const double target = out.m_headwaterElev[static_cast<size_t>(r)] - invert;
  auto ratingFlow = [&](int j) { return out.m_ratingFlows[static_cast<size_t>(j)][col]; };
  auto ratingDepth = [&](int j) {
    return out.m_ratingHeadwaters[static_cast<size_t>(j)][col] - invert;
  };
  // The flag of the final lower rating row, and how this balance ended.
  auto finish = [&](ECrossing::BalanceEnd end, const ECrossing::RatingStep& step = {}) {
    out.m_culvertBalanceConverged[static_cast<size_t>(a)][col] =
        end == ECrossing::BalanceEnd::kConverged;
    if (x.m_lastCulvertBalance.size() <= col)
      x.m_lastCulvertBalance.resize(col + 1, ECrossing::BalanceEnd::kConverged);
    x.m_lastCulvertBalance[col] = end;
    if (x.m_lastRatingStep.size() <= col) x.m_lastRatingStep.resize(col + 1);
    x.m_lastRatingStep[col] = step;
  };
  auto depthAt = [&](double q) {
    bool inlet = false;
    return x.ComputeCulvertHeadwaterAtFlow(balance, q, inlet);
  };

  a = std::max(0, std::min(a, n - 2));
  double ql = ratingFlow(a);
  double hl = ratingDepth(a);
  double qh = ratingFlow(a + 1);
  double hh = ratingDepth(a + 1);
  double qmax = qh;
  if (target > hh) {
    for (;;) {
      if (a + 2 >= n) break;
      ++a;
      if (target <= ratingDepth(a + 1)) break;
    }
    ql = ratingFlow(a);
    hl = ratingDepth(a);
    qh = ratingFlow(a + 1);
    hh = ratingDepth(a + 1);
  }
  if (a == 0 && hl > target) {
    if (ql < 0.001) {
      finish(ECrossing::BalanceEnd::kConverged);
      return 0.0;
    }
    qh = ql;
    hh = hl;
    ql = 0.0;
    hl = std::max(0.0, out.m_TWELEV[0] - invert);
  }
  if (hl > target || target > hh) hl = 0.0;

  const double zeroFlowDepth = depthAt(0.0);
  if (target < zeroFlowDepth + 0.0005 || (qh == 0.0 && ql == 0.0)) {
    finish(ECrossing::BalanceEnd::kConverged);
    return 0.0;
  }

  // A rating end that is no number is evaluated again at once, as the safeguards would do
  // later; a target or an end that stays no number cannot be met: the failure below,
  // without a step.
  if (std::isfinite(target) && !std::isfinite(hl)) hl = depthAt(ql);
  if (std::isfinite(target) && !std::isfinite(hh)) hh = depthAt(qh);
  const bool searchable = AllFinite({target, ql, hl, qh, hh});

  BalanceSearch search;
  const int firstRow = a;
  // A drowned culvert's flow grows with the root of its driving head over the zero-flow depth:
  // where that head is small the 0.001 ft stop would take a wide band of flows.
  const double stop = std::min(kHeadwaterStop, kDrivingHeadShare * (target - zeroFlowDepth));
  if (searchable) search = SearchFlow(x, balance, a, target, ql, hl, qh, hh, qmax, stop, depthAt);
  if (search.converged) {
    // The step's sides as this row's tailwater gives them: a bracket end may be a rating row's.
    if (search.step.found) {
      search.step.lowDepth = depthAt(search.step.lowFlow);
      search.step.highDepth = depthAt(search.step.highFlow);
    }
    finish(ECrossing::BalanceEnd::kConverged, search.step);
    return search.flow;
  }
  // The rating rows stand on their own flows' tailwater; the flow being balanced may stand on
  // a higher one (a tailwater that floods the road), where the lower row's flow already needs
  // more than the target and false position closes in on that end without reaching the root.
  // When asked, such a search starts again from the bracket at the current tailwater: no
  // flow below, the lower row's flow above.
  const double lowerDepthNow = searchable && ql > 0.0 ? depthAt(ql) : 0.0;
  const bool staleLowerRow = std::isfinite(lowerDepthNow) && lowerDepthNow > target;
  if (staleLowerRow && x.m_reevaluateStaleRatingRow) {
    int row = firstRow;
    const BalanceSearch again = SearchFlow(x, balance, row, target, 0.0, zeroFlowDepth, ql,
                                           lowerDepthNow, ql, stop, depthAt);
    if (again.converged) {
      a = row;
      finish(ECrossing::BalanceEnd::kConverged, again.step);
      return again.flow;
    }
  }
  finish(staleLowerRow ? ECrossing::BalanceEnd::kFailedOnStaleRatingRow
                       : ECrossing::BalanceEnd::kFailed);
  ++g_runsWithoutConvergence;
  g_reportedRunsWithoutConvergence = g_runsWithoutConvergence;
  DebugTrace("QBalance exited without convergence");
  return search.flow;
}
