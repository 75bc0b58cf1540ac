#include "app/flow_headwater_curve.h"

#include <algorithm>
#include <cmath>

#include "app/shared_memory_link.h"
#include "engine/crossing.h"
#include "foundation/xy_interpolate.h"
#include "reports/crossing_analysis.h"

namespace {

// Points closer than this in headwater (ft) or flow (cfs) add nothing to a curve.
constexpr double kPointTolerance = 0.001;
// The estimate when a curve has only just been started.
constexpr double kStartFlow = 200.0;   // cfs
// BuildCurve doubles the flow until the roadway is overtopped past this flow...
constexpr double kBuildOvertoppedFlow = 500000.0;   // cfs
// ...and never past this one.
constexpr double kBuildFlowLimit = 1e9;   // cfs
// Below this flow a drop in headwater removes the point before it; above it, with the
// roadway overtopped, the drop ends the building.
constexpr double kBuildDropFlow = 25.0;   // cfs
constexpr double kBuildDropHeadwater = 0.01;   // ft

}  // namespace

double RoundTailwater(double a_elevation) { return std::floor(a_elevation * 100.0 + 0.5) / 100.0; }

void FlowHeadwaterCurve::AddPoint(double a_flow, double a_headwater) {
  if (a_flow > maxFlow && headwaterAtMaxFlow > a_headwater) {
    saturated = true;
    return;
  }
  const auto at = std::lower_bound(headwaters.begin(), headwaters.end(), a_headwater);
  if (at != headwaters.end()) {
    const std::size_t i = static_cast<std::size_t>(at - headwaters.begin());
    if (std::fabs(headwaters[i] - a_headwater) < kPointTolerance ||
        std::fabs(flows[i] - a_flow) < kPointTolerance) {
      return;
    }
    headwaters.insert(at, a_headwater);
    flows.insert(flows.begin() + static_cast<std::ptrdiff_t>(i), a_flow);
    return;
  }
  if (!headwaters.empty() && (std::fabs(headwaters.back() - a_headwater) < kPointTolerance ||
                              std::fabs(flows.back() - a_flow) < kPointTolerance)) {
    return;
  }
  if (a_flow > maxFlow && a_headwater > headwaterAtMaxFlow) {
    maxFlow = a_flow;
    headwaterAtMaxFlow = a_headwater;
  }
  headwaters.push_back(a_headwater);
  flows.push_back(a_flow);
}

void FlowHeadwaterCurve::RemovePoint(double a_flow, double a_headwater) {
  for (std::size_t i = 0; i < flows.size(); ++i) {
    if (std::fabs(headwaters[i] - a_headwater) < kPointTolerance &&
        std::fabs(flows[i] - a_flow) < kPointTolerance) {
      headwaters.erase(headwaters.begin() + static_cast<std::ptrdiff_t>(i));
      flows.erase(flows.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

std::pair<double, double> FlowHeadwaterCurve::GetMaxHeadwaterPoint() const {
  std::pair<double, double> best{0.0, kLowestDouble};
  for (std::size_t i = 0; i < flows.size(); ++i) {
    if (headwaters[i] >= best.second) best = {flows[i], headwaters[i]};
  }
  return best;
}

double FlowHeadwaterCurve::InterpolateFlow(double a_headwater) const {
  if (flows.empty()) return kEmptyCurveFlow;
  InterpolateXYQV::EXYInterpolate table(headwaters, flows);
  double flow = 0.0;
  table.Interpolate(a_headwater, flow, true);
  return flow;
}

FlowHeadwaterCurve& CurveTableSet::CurveFor() {
  return noTailwater ? singleCurve : GetOrCreateCurve(tailwater);
}

FlowHeadwaterCurve& CurveTableSet::GetOrCreateCurve(double a_tailwater) {
  return curvesByTailwater[RoundTailwater(a_tailwater)];
}

double CurveTableSet::EstimateFlow(ESharedMemoryLink& a_link, double a_headwater) {
  ECrossing* crossing = a_link.FindHostCrossing(guid);
  if (!crossing) return kStartFlow;
  if (noTailwater) {
    crossing->m_computed = false;
    GetCrossingAnalysis().AnalyzeCrossing(*crossing, false);
    FlowHeadwaterCurve& curve = singleCurve;
    if (curve.Empty()) SeedCurve(a_link);
    if (curve.Size() == 1) BuildCurve(a_link);
    return curve.InterpolateFlow(a_headwater);
  }
  const std::vector<double>& tw = crossing->m_output.m_TWELEV;
  tailwater = RoundTailwater(tw.empty() ? 0.0 : tw[0]);
  crossing->m_computed = false;
  GetCrossingAnalysis().AnalyzeCrossing(*crossing, false);
  const bool othersExist = !curvesByTailwater.empty();
  const bool known = curvesByTailwater.count(tailwater) > 0;
  FlowHeadwaterCurve& curve = GetOrCreateCurve(tailwater);
  if (!known && othersExist) SeedCurve(a_link);
  if (curve.Empty()) {
    SeedCurve(a_link);
    BuildCurve(a_link);
  }
  if (curve.Size() == 1) {
    BuildCurve(a_link);
    return kStartFlow;
  }
  return curve.InterpolateFlow(a_headwater);
}

void CurveTableSet::SeedCurve(ESharedMemoryLink& a_link) {
  ECrossing* crossing = a_link.FindHostCrossing(guid);
  if (!crossing) return;
  const EQV7Output& out = crossing->m_output;
  double h = kHighestDouble;
  const std::size_t culverts = std::min(crossing->m_culverts.size(), out.m_inletInvertElev.size());
  for (std::size_t i = 0; i < culverts; ++i) h = std::min(h, out.m_inletInvertElev[i]);
  if (crossing->m_tailwaterChannel.m_channelType == kTailwaterConstantElevation &&
      !out.m_TWELEV.empty() && out.m_TWELEV[0] > h) {
    h = out.m_TWELEV[0];
  }
  CurveFor().AddPoint(0.0, h);
}

void CurveTableSet::BuildCurve(ESharedMemoryLink& a_link) {
  ECrossing* crossing = a_link.FindHostCrossing(guid);
  if (!crossing) return;
  const double crest = crossing->m_roadway.m_crestElevation;
  double q = 1.0;
  double last = 0.0;
  double best = kLowestDouble;
  double bestQ = 0.0;
  while (!(last > crest && q > kBuildOvertoppedFlow) && q <= kBuildFlowLimit) {
    const double h = a_link.HeadwaterForFlow(guid, q);
    last = h;
    if (h > best) {
      AddPoint(q, h);
      best = h;
      bestQ = q;
    } else if (best > h + kBuildDropHeadwater) {
      if (q > kBuildDropFlow && h > crest) break;
      if (q < kBuildDropFlow && h < crest) {
        RemovePoint(bestQ, best);
        const std::pair<double, double> top = GetMaxHeadwaterPoint();
        bestQ = top.first;
        best = top.second;
      }
    }
    q *= 2.0;
  }
}
