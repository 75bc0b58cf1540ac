// The look-ahead of pass 4's walk: where a plain 1 ft walk of the trial headwater would
// first pass its flow, found without walking there.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/crossing/balance_rows.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/computation_settings.h"

namespace balance_rows {

namespace {

// The bracket rows ComputeDischarge leaves for the culvert columns at the current headwater
// of row r, without computing the flows. True when no column's rating reaches that
// headwater: every higher headwater then leaves the rows as they are.
bool AdvanceBracketRows(ECrossing& x, int r) {
  const int k = static_cast<int>(x.m_culverts.size());
  bool settled = true;
  for (int c = 0; c < k; ++c) {
    const size_t col = static_cast<size_t>(c);
    if (HeadwaterOf(x, r) <= InvertOf(x, c) + 0.01) {
      settled = false;
      continue;
    }
    const int found = FindRatingBracketRow(x, c, r);
    if (found >= 0) x.m_bracketRow[col] = found;
    if (x.m_bracketRow[col] == 0) x.m_bracketRow[col] = 1;
    settled = settled && found < 0;
  }
  return settled;
}

}  // namespace

// The walk of pass 4 raises the trial headwater 1 ft per evaluation until the discharge
// passes the flow, then refines between the last two trials. Without a roadway to take
// the rest (the variant without overtopping, whose roadway-alone headwater and so the
// ceiling are never found), a flow far beyond the barrels' capacity needs hundreds or
// thousands of feet of headwater: hundreds of evaluations, or the cap. The discharge grows
// with the headwater, so the first step that passes the flow is found by bisection over the
// step counts, and the walk goes on from the step before it as if it had walked there: the
// bracket rows the skipped evaluations would choose are followed without flows, and the
// last two trials before the refinement, or before the cap, are evaluated by the walk
// itself. The walk stands before evaluation `evaluations` + 1 at step count `steps`, a plain
// 1 ft walk above the tailwater and below the ceiling up to the cap. True when it was moved
// on: `steps` and `evaluations` are then those of its new place.
bool JumpWalk(ECrossing& x, int d, int& steps, int& evaluations, double base) {
  EQV7Output& out = x.m_output;
  const int cap = g_maxRecursion;
  const size_t row = static_cast<size_t>(d);
  const double target = FlowOf(x, d);
  const double tw = TailwaterOf(x, d);
  const auto trialAt = [&](int s) { return base + s; };
  if (cap - evaluations < 3) return false;
  if (!IsUndefined(RoadwayCeiling(x)) && trialAt(cap + 1) > RoadwayCeiling(x)) return false;
  if (!(trialAt(steps) >= tw)) return false;

  // Bracket rows before the evaluation at step count s, from s = steps up to cap; past
  // the headwater no rating reaches they stay as they are, and only the last is kept.
  std::vector<std::vector<int>> bracketRows{x.m_bracketRow};
  const double headwater = HeadwaterOf(x, d);
  for (int s = steps; s < cap; ++s) {
    HeadwaterOf(x, d) = trialAt(s);
    std::vector<int> next = bracketRows.back();
    std::swap(next, x.m_bracketRow);
    const bool settled = AdvanceBracketRows(x, d);
    std::swap(next, x.m_bracketRow);
    bracketRows.push_back(std::move(next));
    if (settled) break;
  }
  const auto rowsAt = [&](int s) -> const std::vector<int>& {
    return bracketRows[std::min(static_cast<size_t>(s - steps), bracketRows.size() - 1)];
  };

  const std::vector<double> culvertFlows = out.m_QP[row];
  const std::vector<double> columnFlows = out.m_columnFlows[row];
  const EQV7Output::BoolTable culvertFlags = out.m_culvertBalanceConverged;
  const int runsWithout = GetQBalanceRunsWithoutConvergence();
  const int reportedWithout = ECrossing::GetExitedQBalanceWithoutConvergence();
  bool finite = true;
  double discharge = 0.0;
  const auto passes = [&](int s) {
    x.m_bracketRow = rowsAt(s);
    HeadwaterOf(x, d) = trialAt(s);
    discharge = ComputeDischarge(x, d);
    finite = finite && std::isfinite(discharge);
    return discharge > target && HeadwaterOf(x, d) > tw;
  };
  // The evaluation at which the walk refines, or the one past the cap.
  int end = cap + 1;
  if (passes(cap)) {
    int low = steps - 1;  // evaluated: did not pass
    int high = cap;
    double lowFlow = x.m_bracketLowFlow;  // the walk's own at low
    double highFlow = discharge;
    int sameSide = 0;
    bool lastPassed = false;
    while (high - low > 1) {
      int mid = low + (high - low) / 2;
      // Far beyond the barrels' capacity the headwater grows with the square of the
      // flow, so the step that passes is aimed at on the squares: two or three
      // evaluations instead of a dozen. Only the guess changes: the search keeps a step
      // that does not pass below one that does, as the bisection. Two guesses on one
      // side in a row bisect.
      const double span = highFlow * highFlow - lowFlow * lowFlow;
      if (sameSide < 2 && lowFlow >= 0.0 && std::isfinite(span) && span > 0.0) {
        const double aim = low + (target * target - lowFlow * lowFlow) / span * (high - low);
        if (std::isfinite(aim)) {
          mid = static_cast<int>(std::clamp(std::ceil(aim), low + 1.0, high - 1.0));
        }
      }
      const bool passed = passes(mid);
      sameSide = passed == lastPassed ? sameSide + 1 : 1;
      lastPassed = passed;
      if (passed) {
        high = mid;
        highFlow = discharge;
      } else {
        low = mid;
        lowFlow = discharge;
      }
    }
    end = high;
  }
  out.m_QP[row] = culvertFlows;
  out.m_columnFlows[row] = columnFlows;
  out.m_culvertBalanceConverged = culvertFlags;
  RestoreQBalanceCounters(runsWithout, reportedWithout);
  x.m_bracketRow = rowsAt(steps);
  HeadwaterOf(x, d) = headwater;
  if (!finite || end - 2 < steps) return false;

  // As the walk leaves it after its evaluation at step count end - 2.
  steps = end - 1;
  evaluations = end - 2;
  x.m_bracketRow = rowsAt(steps);
  x.m_bracketLowHeadwater = trialAt(end - 2);
  CombineNextInc(x, d, steps, 1, base);
  return true;
}

}  // namespace balance_rows
