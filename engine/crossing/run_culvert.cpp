// The crossing's entry to one culvert run: the site geometry once, the tailwater the run
// starts from (computed at the culvert's flow, or the stored one of the current flow row),
// then the culvert's own run.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <vector>

#include "aop_data/aop_data.h"
#include "channel/channel_section.h"
#include "engine/crossing/culvert_run_request.h"
#include "engine/crossing/flow_balance.h"
#include "engine/crossing/crossing.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/records/table_access.h"
#include "engine/tailwater/tailwater.h"

namespace {

constexpr double kSmallestTailwaterDepth = 0.00001;

using qv7Tables::At;

// Whether the stored tailwaters, summed in their order, come to at most 0.0001 ft (none
// stored). The ratings ask this at every flow, so a long list's ordered sums (one addition
// waiting for the last) took much of its run: four running sums go four times as fast and
// differ from the ordered sum by at most 2 (n - 1) u times the sum of magnitudes (u the unit
// round-off); only a sum nearer the limit than that, or one not finite, is taken in order.
bool NoStoredTailwater(const std::vector<double>& stored) {
  constexpr double kNone = 0.0001;  // ft
  const std::size_t n = stored.size();
  const double* x = stored.data();
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += x[k];
    s1 += x[k + 1];
    s2 += x[k + 2];
    s3 += x[k + 3];
    a0 += std::fabs(x[k]);
    a1 += std::fabs(x[k + 1]);
    a2 += std::fabs(x[k + 2]);
    a3 += std::fabs(x[k + 3]);
  }
  for (; k < n; ++k) {
    s0 += x[k];
    a0 += std::fabs(x[k]);
  }
  const double sum = (s0 + s1) + (s2 + s3);
  const double magnitude = (a0 + a1) + (a2 + a3);
  // Twice the bound, for the round-off of the magnitude and of the margin itself.
  const double margin =
      4.0 * static_cast<double>(n) * std::numeric_limits<double>::epsilon() * magnitude;
  if (std::isfinite(sum) && std::isfinite(margin)) {
    if (sum - kNone > margin) return false;
    if (kNone - sum > margin) return true;
  }
  return std::accumulate(stored.begin(), stored.end(), 0.0) <= kNone;
}

// The same decision within the ratings pass: the ordered sum continued from the rows the
// pass leaves alone, so the same sum to the bit, in a few additions.
bool NoStoredTailwater(const ECrossing::RatingPassTailwater& pass,
                       const std::vector<double>& stored) {
  if (!pass.active || pass.rows != stored.data() || pass.size != stored.size())
    return NoStoredTailwater(stored);
  double sum = pass.prefixSum;
  for (std::size_t k = pass.prefixRows; k < stored.size(); ++k) sum += stored[k];
  return sum <= 0.0001;
}

}  // namespace

void ECrossing::BeginRatingPassTailwater() {
  const std::vector<double>& stored = m_output.m_TWELEV;
  const int flows = m_output.m_crossingFlow.GetNumFlows();
  RatingPassTailwater& pass = m_ratingPassTailwater;
  pass.prefixRows = std::min(stored.size(), static_cast<std::size_t>(std::max(flows - 2, 0)));
  pass.prefixSum = std::accumulate(
      stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(pass.prefixRows), 0.0);
  pass.rows = stored.data();
  pass.size = stored.size();
  pass.active = true;
}

void ECrossing::EndRatingPassTailwater() { m_ratingPassTailwater = RatingPassTailwater(); }

CulvertRunRequest WholeCulvertRun(const ECrossing& crossing, CulvertRunMode mode, int culvert) {
  CulvertRunRequest request;
  request.mode = mode;
  request.culvert = culvert;
  if (culvert >= 0 && static_cast<std::size_t>(culvert) < crossing.m_culverts.size())
    request.flow = crossing.m_culverts[static_cast<std::size_t>(culvert)].m_culvertFlow;
  return request;
}

CulvertRunAnswer ECrossing::RunCulvert(const CulvertRunRequest& request) {
  const int culvertIndex = request.culvert;
  if (culvertIndex < 0 || static_cast<std::size_t>(culvertIndex) >= m_culverts.size()) return {};
  EQV7CulvertCalcs& culvert = m_culverts[static_cast<std::size_t>(culvertIndex)];
  // The record of the run in progress, and the run flow the culvert's own runs read.
  m_runMode = request.mode;
  m_currentFlowIndex = request.flowIndex;
  culvert.m_culvertFlow = request.flow;
  if (request.aopFlow) {
    if (m_output.m_reachData) m_output.m_reachData->m_currentFlow = *request.aopFlow;
    if (m_output.m_lowFlowData) m_output.m_lowFlowData->m_currentFlow = *request.aopFlow;
  }
  const std::vector<double>& stored = m_output.m_TWELEV;
  const bool recompute =
      request.tailwaterAtFlow || stored.empty() || NoStoredTailwater(m_ratingPassTailwater, stored);

  // The inlet geometry of the output block (throat and crest elevations, taper lengths) and
  // its effective barrel lengths hold the last culvert's whose site geometry was computed:
  // a run of another culvert computes its own again first, or its headwaters would depend
  // on which culvert ran before it.
  if (!culvert.m_siteGeometryDone || m_output.m_siteGeometryCulvert != culvertIndex) {
    culvert.ComputeSiteGeometry(m_output, culvertIndex, true);
    culvert.m_siteGeometryDone = true;
  }

  if (recompute) {
    double flow = request.flow;
    if (request.tailwaterFlow > 0.0 && request.tailwaterFlow > flow) flow = request.tailwaterFlow;
    double velocity = 0.0;
    double depth = 0.0;
    ComputeTailwater(-1, m_tailwaterChannel, m_output, flow, &velocity, &depth);
    m_output.m_currentTailwaterDepth = depth < 0.0 ? kSmallestTailwaterDepth : depth;
    m_output.m_currentTailwaterVelocity = velocity;
  } else if (request.tailwaterFromStoredRow) {
    const int index = request.flowIndex < 0 ? 0 : request.flowIndex;
    const double depth = At(stored, index) - m_tailwaterChannel.m_invertElevation;
    m_output.m_currentTailwaterDepth = depth < 0.0 ? kSmallestTailwaterDepth : depth;
    m_output.m_currentTailwaterVelocity = At(m_output.m_VEL, index);
  }

  culvert.RunForMode(m_output, m_tailwaterChannel, request.mode, culvertIndex,
                     request.forProfilePlot);

  // The answer holds what the mode computes; the output block keeps the last run's rest.
  const bool inlet = request.mode != kRunPrepare && request.mode != kRunOutletControl;
  const bool outlet = request.mode != kRunPrepare && request.mode != kRunInletControl;
  const bool full = inlet && outlet;
  CulvertRunAnswer answer;
  answer.tailwaterDepth = m_output.m_currentTailwaterDepth;
  answer.tailwaterVelocity = m_output.m_currentTailwaterVelocity;
  if (inlet) answer.inletControlDepth = m_output.m_currentInletControlDepth;
  if (outlet) {
    answer.outletControlDepth = m_output.m_currentOutletControlDepth;
    answer.fullFlowOutletControlDepth = m_output.m_currentFullFlowOutletControlDepth;
    answer.criticalDepth = m_output.m_currentCriticalDepth;
    answer.flowTypeCode = culvert.m_flowTypeCode;
  }
  if (full) {
    answer.steepInletControlNote = m_output.m_currentSteepInletControlNote;
    answer.mildInletControlNote = m_output.m_currentMildInletControlNote;
  }
  return answer;
}
