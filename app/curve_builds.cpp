// The curve builds and estimates that analyse the crossing through the host link, apart
// from the curve itself so that the curve does not depend on the link that holds it.
#include <algorithm>
#include <cmath>

#include "app/flow_headwater_curve.h"
#include "app/shared_memory_link.h"
#include "engine/records/crossing.h"
#include "reports/crossing_analysis.h"

namespace {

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

// The estimate reads only the inlet inverts and the constant tailwater of the output
// block, which no flow changes, and every headwater of the flow search comes from an
// analysis of its own: the crossing's own flows need computing only after an edit, which
// clears the flag, or before the first analysis.
void AnalyseUnlessComputed(ECrossing& a_crossing) {
  if (!a_crossing.m_computed) GetCrossingAnalysis().AnalyzeCrossing(a_crossing, false);
}

}  // namespace

double CurveTableSet::EstimateFlow(ESharedMemoryLink& a_link, double a_headwater) {
  ECrossing* crossing = a_link.FindHostCrossing(guid);
  if (!crossing) return kStartFlow;
  if (noTailwater) {
    AnalyseUnlessComputed(*crossing);
    FlowHeadwaterCurve& curve = singleCurve;
    if (curve.Empty()) SeedCurve(a_link);
    if (curve.Size() == 1) BuildCurve(a_link);
    return CurveCoveringHeadwater(a_link, a_headwater).InterpolateFlow(a_headwater);
  }
  const std::vector<double>& tw = crossing->m_output.m_TWELEV;
  tailwater = RoundTailwater(tw.empty() ? 0.0 : tw[0]);
  AnalyseUnlessComputed(*crossing);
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
  return CurveCoveringHeadwater(a_link, a_headwater).InterpolateFlow(a_headwater);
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
  FlowHeadwaterCurve::PausedBuild state;
  state.nextFlow = 1.0;
  ContinueBuild(a_link, state, kLowestDouble, pauseBuildAbove);
}

void CurveTableSet::ContinueBuild(ESharedMemoryLink& a_link, FlowHeadwaterCurve::PausedBuild& a_state,
                                  double a_haltFlow, double a_haltHeadwater) {
  ECrossing* crossing = a_link.FindHostCrossing(guid);
  if (!crossing) return;
  const double crest = crossing->m_roadway.m_crestElevation;
  FlowHeadwaterCurve::PausedBuild& s = a_state;
  while (!(s.last > crest && s.nextFlow > kBuildOvertoppedFlow) && s.nextFlow <= kBuildFlowLimit) {
    const double q = s.nextFlow;
    const double h = a_link.HeadwaterForFlow(guid, q);
    s.last = h;
    bool halt = false;
    if (h > s.best) {
      AddPoint(q, h);
      s.best = h;
      s.bestFlow = q;
      // Only at a point that became the curve's top: every later one lies above it.
      const FlowHeadwaterCurve& curve = CurveFor();
      halt = q >= a_haltFlow && h > a_haltHeadwater && curve.maxFlow == q &&
             curve.headwaterAtMaxFlow == h;
    } else if (s.best > h + kBuildDropHeadwater) {
      if (q > kBuildDropFlow && h > crest) break;
      if (q < kBuildDropFlow && h < crest) {
        RemovePoint(s.bestFlow, s.best);
        const std::pair<double, double> top = GetMaxHeadwaterPoint();
        s.bestFlow = top.first;
        s.best = top.second;
      }
    }
    s.nextFlow = 2.0 * q;
    if (halt) {
      FlowHeadwaterCurve& curve = CurveFor();
      s.flows = curve.flows;
      s.headwaters = curve.headwaters;
      s.maxFlow = curve.maxFlow;
      s.headwaterAtMaxFlow = curve.headwaterAtMaxFlow;
      s.saturated = curve.saturated;
      curve.paused = s;
      return;
    }
  }
}

void CurveTableSet::ExtendBuild(ESharedMemoryLink& a_link, double a_flow, double a_headwater) {
  FlowHeadwaterCurve& curve = CurveFor();
  if (!curve.paused) return;
  // The build goes on from the curve as it halted; the points added since follow it, as
  // they would have followed the whole build.
  FlowHeadwaterCurve::PausedBuild state = *curve.paused;
  curve.paused.reset();
  curve.flows = state.flows;
  curve.headwaters = state.headwaters;
  curve.maxFlow = state.maxFlow;
  curve.headwaterAtMaxFlow = state.headwaterAtMaxFlow;
  curve.saturated = state.saturated;
  ContinueBuild(a_link, state, a_flow, a_headwater);
  for (const std::pair<double, double>& p : state.added) curve.AddPoint(p.first, p.second);
}

FlowHeadwaterCurve& CurveTableSet::CurveCoveringFlow(ESharedMemoryLink& a_link, double a_flow) {
  if (!CurveFor().CoversFlow(a_flow)) ExtendBuild(a_link, a_flow, kLowestDouble);
  return CurveFor();
}

FlowHeadwaterCurve& CurveTableSet::CurveCoveringHeadwater(ESharedMemoryLink& a_link,
                                                          double a_headwater) {
  if (!CurveFor().CoversHeadwater(a_headwater)) ExtendBuild(a_link, kLowestDouble, a_headwater);
  return CurveFor();
}

FlowHeadwaterCurve& CurveTableSet::WholeCurve(ESharedMemoryLink& a_link) {
  ExtendBuild(a_link, kHighestDouble, kHighestDouble);
  return CurveFor();
}
