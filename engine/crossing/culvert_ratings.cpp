// The culvert ratings of the flow balance: each culvert's headwater carrying every crossing
// flow alone, the overtopping row grown until each culvert's rating reaches the roadway-alone
// headwater, and the overtopping discharge, the culverts' total with the headwater at the
// lowest roadway crest. Q(r), TW(r), HW(r), inv(c), Qr, Hr and RoadHW as in flow_balance.cpp.

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/crossing/balance_rows.h"
#include "engine/crossing/flow_balance.h"
#include "engine/crossing/rating_bracket.h"
#include "engine/crossing/crossing.h"
#include "engine/tailwater/tailwater.h"
#include "foundation/files/files_folders.h"
#include "foundation/numbers/finite_guard.h"
#include "foundation/scope_guard.h"
#include "foundation/settings/computation_settings.h"

using namespace balance_rows;

namespace {

// Repeats of the overtopping row allowed for one culvert.
constexpr int kMaxOvertoppingRepeats = 500;

// Bisections of the overtopping discharge's bracket: each halves it, from at most the
// largest total tried down to well below the 0.01 cfs the search meets.
constexpr int kMaxOvertoppingBisections = 100;

// The bracket of the root among the trials (crossing flow -> culverts' total): the largest flow
// tried that the culverts exceed, and the smallest above it they fall short of. False where
// there is no such pair.
bool RootBracket(const std::map<double, double>& trials, double& low, double& high) {
  low = -1.0;
  for (const auto& [flow, total] : trials)
    if (std::isfinite(total) && total > flow) low = flow;
  high = -1.0;
  for (const auto& [flow, total] : trials) {
    if (flow > low && std::isfinite(total) && total < flow) {
      high = flow;
      break;
    }
  }
  return low >= 0.0 && high >= 0.0;
}

// The culverts' total at the crest falls as the crossing flow, and with it the tailwater,
// rises: where the tailwater floods the culverts steeply the repeated substitution jumps
// around the root instead of closing in. The root lies between the largest flow tried
// that the culverts exceed and the smallest above it that they fall short of; bisection
// finds it there and leaves the culverts' flows of its last trial. Where the total jumps
// across the flow without meeting it (a culvert whose own flow search jumps between two
// answers, a tailwater that jumps) the bracket closes on the jump: below it the culverts carry
// more than the flow at the crest, above it less, so the headwater reaches the crest there;
// the closed bracket is given in *jump. False where there is no such pair: no root to give.
template <typename CulvertsAt>
bool BisectOvertoppingDischarge(const std::map<double, double>& trials,
                                const CulvertsAt& culvertsAt, std::pair<double, double>* jump) {
  double low = 0.0;
  double high = 0.0;
  if (!RootBracket(trials, low, high)) return false;
  for (int i = 0; i < kMaxOvertoppingBisections; ++i) {
    const double flow = (low + high) / 2.0;
    const double total = culvertsAt(flow);
    if (!std::isfinite(total)) return false;
    if (std::fabs(total - flow) < 0.01) return true;
    (total > flow ? low : high) = flow;
  }
  // Each bisection halves the bracket: it is far narrower than the 0.01 cfs the search meets.
  *jump = {low, high};
  return true;
}

// Share of an irregular channel's capacity below which its tailwater is still found: at the
// capacity itself the depth search has no bracket left.
constexpr double kBelowCapacity = 1e-6;

}  // namespace

// ---- Pass 2: culvert ratings and the overtopping row ----

void ECrossing::ComputeCulvertRatings() {
  const int n = FlowCount(*this);
  m_overtoppingRatingTailwater.assign(m_culverts.size(), 0.0);
  // The bracket search's bounds of the ratings about to change are void.
  m_ratingBracketBlocks = RatingBracketBlocks();
  BeginRatingPassTailwater();
  const ScopeGuard endPass([this] { EndRatingPassTailwater(); });
  for (size_t ci = 0; ci < m_culverts.size(); ++ci) {
    const int i = static_cast<int>(ci);
    EQV7CulvertCalcs& culvert = m_culverts[ci];
    m_overtoppingIncrement = 0.0;
    int repeats = 0;
    for (int m = 0; m < n;) {
      const size_t row = static_cast<size_t>(m);
      if (m == n - 1) ExtendOvertoppingRow(m, i);
      const double q = FlowOf(*this, m);
      m_output.m_ratingFlows[row][ci] = q;
      m_output.m_columnFlows[row][ci] = q;

      // The culvert alone carries the row's flow, and the channel the same flow.
      CulvertRunRequest run;
      run.culvert = i;
      run.flow = q;
      run.tailwaterFlow = q;
      run.flowIndex = m;
      run.aopFlow = m;
      run.mode = kRunInletControl;
      const double inlet = InvertOf(*this, i) + RunCulvertOnce(*this, run).inletControlDepth +
                           culvert.m_embedmentDepth / 12.0;
      run.mode = kRunOutletControl;
      run.tailwaterAtFlow = true;
      const CulvertRunAnswer outletRun = RunCulvertOnce(*this, run);
      const double outlet =
          InvertOf(*this, i) + outletRun.outletControlDepth + culvert.m_embedmentDepth / 12.0;
      m_output.m_outletReferenceElev[row][ci] =
          (culvert.m_rise + outletRun.criticalDepth) / 2.0 + m_output.m_outletInvertElev[ci];
      if (inlet > outlet) {
        HeadwaterOf(*this, m) = inlet;
        m_output.m_ratingControl[row][ci] = 1;
      } else {
        HeadwaterOf(*this, m) = outlet;
        m_output.m_ratingControl[row][ci] = 2;
      }
      m_output.m_ratingHeadwaters[row][ci] = HeadwaterOf(*this, m);
      if (m == n - 1 && RoadwayCeiling(*this) > m_output.m_ratingHeadwaters[row][ci] &&
          repeats < kMaxOvertoppingRepeats) {
        ++repeats;
        continue;
      }
      ++m;
    }
    m_overtoppingRatingTailwater[ci] = TailwaterOf(*this, n - 1);
  }
}

void ECrossing::ExtendOvertoppingRow(int L, int i) {
  crossingFlow::ECrossingFlow& flows = m_output.m_crossingFlow;
  std::vector<double>& tw = m_output.m_TWELEV;
  const size_t row = static_cast<size_t>(L);
  if (L < 1 || row >= tw.size()) return;
  if (std::fabs(m_overtoppingIncrement) < 1e-10) {
    flows.SetFlowFromIndex(L, FlowOf(*this, L - 1));
    tw[row] = tw[row - 1];
  }
  const double roadPrevious = m_output.m_roadwayHeadwaters[row - 1];
  if (roadPrevious > m_output.m_ratingHeadwaters[row - 1][static_cast<size_t>(i)]) {
    m_overtoppingIncrement = FlowOf(*this, L - 1) / L;
    flows.SetFlowFromIndex(L, FlowOf(*this, L) + m_overtoppingIncrement);
    if (L >= 2 && std::fabs(tw[row - 1] - tw[row - 2]) < 1e-10) {
      tw[row] = tw[row - 1];
    } else {
      // With one flow before the row there is no pair to compare: the tailwater
      // of the grown flow is computed.
      const TailwaterChannelData* channel = m_culverts[static_cast<size_t>(i)].m_channel;
      if (channel == nullptr) channel = &m_tailwaterChannel;
      double velocity = 0.0;
      double depth = 0.0;
      ComputeTailwater(-1, *channel, m_output, FlowOf(*this, L), &velocity, &depth);
      tw[row] = channel->m_invertElevation + depth;
    }
  }
}

// ---- Pass 3: overtopping discharge ----

void ECrossing::ComputeOvertoppingDischarge() {
  const int n = FlowCount(*this);
  double crest = 0.0;
  m_roadway.FindCrestExtremes(&crest);
  HeadwaterOf(*this, n - 1) = crest;
  double x = 0.0;
  double previous = 0.0;
  std::map<double, double> trials;
  if (!AllFinite({crest})) return;
  // The culverts' total at the crest for a crossing flow whose tailwater they stand on.
  const auto culvertsAt = [&](double flow) {
    m_overtoppingDischarge = 0.0;
    for (size_t j = 0; j < m_culverts.size(); ++j) {
      const double q = QBalance(*this, static_cast<int>(j), 0, n - 1, flow);
      m_output.m_QOVERTOP[j] = q;
      m_overtoppingDischarge += q;
    }
    return m_overtoppingDischarge;
  };
  bool ended = false;
  for (int i = 0; i < g_maxIteration; ++i) {
    const double total = culvertsAt(x);
    trials.emplace(x, total);
    // A total that is no number would be the next trial: the search cannot go on.
    ended = std::fabs(total - x) < 0.01 || !AllFinite({total});
    if (ended) break;
    double y = total;
    bool changed = false;
    if (i > 0 && total < 0.01 && x > 0.01) {
      y = (previous + x + total) / 3.0;
      changed = true;
    }
    if (i > 30) {
      double shortFlow = -1.0;  // the smallest flow tried that the culverts fall short of
      for (const auto& trial : trials) {
        if (trial.first > trial.second) {
          shortFlow = trial.first;
          y = (trial.first + previous) / 2.0;
          changed = true;
          break;
        }
      }
      // Averaged with that flow from above, the trials close in on it, not on the root below
      // it: from here on every trial lies above the bracket and cannot narrow it, and the loop
      // would run to its limit, each trial a balance of every culvert. The bisection after it
      // takes the same bracket.
      double low = 0.0;
      double high = 0.0;
      if (RootBracket(trials, low, high) && shortFlow == high && x >= high && y > high) break;
    }
    if (changed) m_overtoppingDischarge = y;
    previous = x;
    x = y;
  }
  // Each trial's culvert flows, for the two sides of a jump.
  std::map<double, std::vector<double>> sharesAt;
  const auto recorded = [&](double flow) {
    const double total = culvertsAt(flow);
    sharesAt[flow] = m_output.m_QOVERTOP;
    return total;
  };
  // At a jump the culverts share the flow as a blend of their flows on its two sides, weighted
  // so that their shares make the flow: each lies between what it carries on either side.
  const auto acrossJump = [&](double low, double high) {
    const auto side = [&](double flow, std::vector<double>& shares) {
      if (sharesAt.count(flow) == 0) recorded(flow);
      shares = sharesAt[flow];
      double total = 0.0;
      for (size_t j = 0; j < m_culverts.size(); ++j) total += shares[j];
      return total;
    };
    std::vector<double> lowShares, highShares;
    const double above = side(low, lowShares);
    const double below = side(high, highShares);
    const double w = above > below ? std::clamp((low - below) / (above - below), 0.0, 1.0) : 1.0;
    for (size_t j = 0; j < m_culverts.size(); ++j)
      m_output.m_QOVERTOP[j] = w * lowShares[j] + (1.0 - w) * highShares[j];
    m_overtoppingDischarge = low;
  };
  // Where bisection finds no bracket, the search's own end stays.
  const auto bisectOrKeep = [&](const std::map<double, double>& tried, double extraFlow) {
    const double found = m_overtoppingDischarge;
    const std::vector<double> shares = m_output.m_QOVERTOP;
    std::map<double, double> bracket = tried;
    if (extraFlow >= 0.0) bracket.emplace(extraFlow, recorded(extraFlow));
    std::pair<double, double> jump{-1.0, -1.0};
    if (BisectOvertoppingDischarge(bracket, recorded, &jump)) {
      if (jump.first >= 0.0) acrossJump(jump.first, jump.second);
      return;
    }
    m_overtoppingDischarge = found;
    m_output.m_QOVERTOP = shares;
  };
  if (!ended) bisectOrKeep(trials, -1.0);
  // An irregular channel finds no tailwater above its capacity and leaves it at the invert:
  // there the culverts run free and their total jumps up, and a root found there stands on no
  // tailwater. The root the channel can carry is looked for below the capacity.
  const double capacity = GetIrregularChannelMaxFlow(m_tailwaterChannel);
  if (m_overtoppingDischarge > capacity && capacity > 0.0) {
    std::map<double, double> carried;
    for (const auto& trial : trials)
      if (trial.first < capacity) carried.insert(trial);
    bisectOrKeep(carried, capacity * (1.0 - kBelowCapacity));
  }
}
