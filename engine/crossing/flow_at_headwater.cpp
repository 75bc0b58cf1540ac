#include "engine/crossing/flow_at_headwater.h"

#include <algorithm>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/balance_rows.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "engine/tailwater/tailwater.h"

using namespace balance_rows;

namespace {

// The flow pair of CrossingHeadwaterAtFlow: above kPairSwitch the pair is (kLowPairFlow, Q),
// read at row 1; otherwise (Q, kHighPairFlow), read at row 0.
constexpr double kPairSwitch = 40.0;    // cfs
constexpr double kLowPairFlow = 5.0;    // cfs
constexpr double kHighPairFlow = 60.0;  // cfs

// The overtopping row: the balance of the other rows left the crossing's working state
// (current flow row, AOP selectors) on it, and its rating still brackets every flow
// above the others.
int WorkingRow(const ECrossing& x) { return FlowCount(x) - 1; }

}  // namespace

bool PrepareFlowAtHeadwater(ECrossing& x) {
  x.m_computed = false;
  const bool computed =
      AnalyzeCrossingScope(x, false, ECrossing::ComputeScope::kWholeCrossing, true);
  return computed && !x.m_culverts.empty() && FlowCount(x) >= 2;
}

void SetFlowAtHeadwaterConstantTailwater(ECrossing& x, double elevation, double invert) {
  x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  x.m_tailwaterChannel.m_invertElevation = invert;
  std::vector<double>& tw = x.m_output.m_TWELEV;
  if (tw.empty()) tw.resize(1, 0.0);
  tw[0] = elevation;
}

double CulvertFlowAtHeadwater(ECrossing& x, int c, double headwater, double tailwater,
                              double channelFlow) {
  const int r = WorkingRow(x);
  const size_t row = static_cast<size_t>(r);
  // As the balance: a headwater at the invert carries nothing.
  if (headwater <= InvertOf(x, c) + 0.01) return 0.0;
  HeadwaterOf(x, r) = headwater;
  if (row < x.m_output.m_TWELEV.size()) x.m_output.m_TWELEV[row] = tailwater;
  const int found = FindRatingBracketRow(x, c, r);
  // Beyond every rating row the search starts from the last pair and raises it.
  const int upper = found >= 0 ? found : r;
  const int lower = std::max(0, upper - 1);
  // The rating rows stand on their own flows' tailwaters, the asked headwater on the one
  // given: as in the balance of a flow row, a search whose lower row needs more than the
  // headwater there starts again from the bracket at that tailwater, or it gives its best
  // trial, a flow the culvert does not carry at that headwater.
  const bool reevaluate = x.m_reevaluateStaleRatingRow;
  x.m_reevaluateStaleRatingRow = true;
  const double q = QBalance(x, c, lower, r, channelFlow);
  x.m_reevaluateStaleRatingRow = reevaluate;
  return q;
}

double ChannelTailwaterAtFlow(ECrossing& x, double flow) {
  const TailwaterChannelData& channel = x.m_tailwaterChannel;
  if (channel.m_channelType == kTailwaterConstantElevation) {
    return x.m_output.m_TWELEV.empty() ? channel.m_invertElevation : x.m_output.m_TWELEV[0];
  }
  double velocity = 0.0;
  double depth = 0.0;
  ComputeTailwater(-1, channel, x.m_output, flow, &velocity, &depth);
  return channel.m_invertElevation + depth;
}

double CrossingHeadwaterAtFlow(const ECrossing& record, double flow,
                               const double* constantTailwater, double constantInvert) {
  ECrossing x = record;
  x.m_output.DetachAopRecords();
  if (constantTailwater) SetFlowAtHeadwaterConstantTailwater(x, *constantTailwater, constantInvert);
  crossingFlow::ECrossingFlow& flows = x.m_output.m_crossingFlow;
  flows.SetMethod(crossingFlow::kUserDefined);
  flows.SetNumFlows(2);
  const bool high = flow > kPairSwitch;
  flows.SetFlowFromIndex(0, high ? kLowPairFlow : flow);
  flows.SetFlowFromIndex(1, high ? flow : kHighPairFlow);
  x.m_computed = false;
  AnalyzeCrossingScope(x, false, ECrossing::ComputeScope::kFlowRowHeadwaters);
  const std::vector<double>& hw = x.m_output.m_headwaterElev;
  const size_t row = high ? 1 : 0;
  return row < hw.size() ? hw[row] : kUndefinedValue;
}
