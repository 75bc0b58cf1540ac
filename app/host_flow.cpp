// The inverse of the crossing computation: the total flow (culverts and roadway) that
// gives a headwater, found by iterating on whole crossing analyses from an estimate read
// off the cached flow-headwater curve. Feet and cfs throughout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "app/crossing_restore.h"
#include "app/shared_memory_link.h"
#include "engine/records/crossing.h"
#include "foundation/numbers/same_bits.h"
#include "foundation/scope_guard.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"

namespace {

// A computed headwater this close to the target ends the search.
constexpr double kHeadwaterTolerance = 0.005;   // ft
// Below this change of the computed headwater the search counts a stall.
constexpr double kStallChange = 0.00005;   // ft
constexpr int kMaxIterations = 350;
constexpr int kMaxStalls = 5;
constexpr int kMaxTinyFlows = 3;
constexpr double kTinyFlow = 0.001;   // cfs
// A stalled search above this flow, with the target this many rises above the inlet,
// probably asks for more flow than the crossing can carry.
constexpr double kTooMuchFlow = 2000000.0;   // cfs
constexpr double kTooMuchDepthInRises = 5.0;

constexpr double kCodeNoConvergence = -2.0;
constexpr double kCodeStalled = -3.0;
constexpr double kCodeStalledTooMuchFlow = -4.0;
constexpr double kCodeFlowTooSmall = -6.0;

// HeadwaterForFlow's flow pair: above kPairSwitch the pair is (kLowPairFlow, Q), read at
// row 1; otherwise (Q, kHighPairFlow), read at row 0.
constexpr double kPairSwitch = 40.0;     // cfs
constexpr double kLowPairFlow = 5.0;     // cfs
constexpr double kHighPairFlow = 60.0;   // cfs

// Per-culvert outlet inverts this close to zero were never computed.
constexpr double kUnsetElevation = 0.01;   // ft

}  // namespace

ECrossing* ESharedMemoryLink::FindHostCrossing(const GuidValue& a_guid) {
  if (!mirrored) {
    if (ECrossing* x = FindCrossingByGuid(a_guid)) return x;
  }
  const int i = FindReversedCrossingIndexByGuid(a_guid);
  if (i < 0 || i >= static_cast<int>(g_reversedCrossings.size())) return nullptr;
  return &g_reversedCrossings[static_cast<std::size_t>(i)];
}

CurveTableSet& ESharedMemoryLink::GetTableSet(const GuidValue& a_guid) {
  // The mirrored variant keeps curves of its own.
  const std::string key = GuidToString(a_guid) + (mirrored ? " mirrored" : "");
  auto found = tableSets.try_emplace(key);
  if (found.second) found.first->second.guid = a_guid;
  return found.first->second;
}

double ESharedMemoryLink::EstimateFlow(const GuidValue& a_guid, double a_headwater) {
  CurveTableSet& set = GetTableSet(a_guid);
  set.noTailwater = noTailwater;
  currentTableSet = &set;
  return set.EstimateFlow(*this, a_headwater);
}

void ESharedMemoryLink::AddCurvePoint(const GuidValue& a_guid, double a_flow, double a_headwater) {
  CurveTableSet& set = GetTableSet(a_guid);
  set.CurveCoveringFlow(*this, a_flow);
  set.AddPoint(a_flow, a_headwater);
}

bool ESharedMemoryLink::IsCurveSaturated(const GuidValue& a_guid) {
  return GetTableSet(a_guid).CurveFor().saturated;
}

double ESharedMemoryLink::CurveMaxFlow(const GuidValue& a_guid) {
  return GetTableSet(a_guid).WholeCurve(*this).maxFlow;
}

double ESharedMemoryLink::CurveMaxHeadwater(const GuidValue& a_guid) {
  return GetTableSet(a_guid).WholeCurve(*this).headwaterAtMaxFlow;
}

double ESharedMemoryLink::InterpolateCurrentCurve(double a_headwater) {
  if (!currentTableSet) return kEmptyCurveFlow;
  return currentTableSet->CurveCoveringHeadwater(*this, a_headwater).InterpolateFlow(a_headwater);
}

double ESharedMemoryLink::FlowForHeadwater(const GuidValue& a_guid, double a_target) {
  const double estimate = EstimateFlow(a_guid, a_target);
  if (IsCurveSaturated(a_guid) && a_target > CurveMaxHeadwater(a_guid)) {
    return CurveMaxFlow(a_guid);
  }
  const double base = LowestInletInvert(a_guid);

  // A point within 0.001 ft or cfs of one on the curve is not added, so the next estimate
  // is the very flow just analysed; the record and its tailwater do not change within the
  // search, and an analysis depends only on them, so the repeat would give the same
  // headwater and leave the record as it is. Only while no other analysis ran since.
  double analysedFlow = 0.0, analysedHeadwater = 0.0;
  std::uint64_t analysedAt = 0;
  const auto headwaterFor = [&](double a_flow) {
    if (analysedAt != 0 && analysedAt == headwaterAnalyses && SameBits(a_flow, analysedFlow)) {
      return analysedHeadwater;
    }
    analysedHeadwater = HeadwaterForFlow(a_guid, a_flow);
    analysedFlow = a_flow;
    analysedAt = headwaterAnalyses;
    return analysedHeadwater;
  };

  double q = estimate;
  double h = headwaterFor(q);
  AddCurvePoint(a_guid, q, h);
  double last = h;
  double previous = a_target;
  double error = 0.0;
  int iterations = 0, tinyFlows = 0, stalls = 0;
  bool coded = false;
  double code = 0.0;

  for (;;) {
    double change = 0.0;
    bool analysed = true;
    if (stalls == 0) {
      const double next = InterpolateCurrentCurve(a_target);
      if (next < 0.0) {
        analysed = false;   // nothing to interpolate: keep Q, count no change
      } else {
        q = next;
      }
    } else {
      // After a stall, scale the flow by the ratio of the target to the computed depth.
      q = (a_target - base) * q / (last - base);
    }
    if (analysed) {
      h = headwaterFor(q);
      AddCurvePoint(a_guid, q, h);
      change = std::fabs(h - previous);
      error = std::fabs(h - a_target);
      previous = h;
      last = h;
    }
    if (q < kTinyFlow && ++tinyFlows > kMaxTinyFlows) {
      coded = true;
      code = kCodeFlowTooSmall;
    }
    // A later code replaces the tiny-flow code of the same pass.
    if (error < kHeadwaterTolerance) break;
    if (iterations > kMaxIterations) {
      coded = true;
      code = kCodeNoConvergence;
      break;
    }
    if (change < kStallChange) {
      if (stalls > kMaxStalls) {
        coded = true;
        code = q > kTooMuchFlow &&
                       a_target - base > kTooMuchDepthInRises * LargestCulvertRise(a_guid)
                   ? kCodeStalledTooMuchFlow
                   : kCodeStalled;
        break;
      }
      ++stalls;
    }
    if (coded) break;
    if (IsCurveSaturated(a_guid) && a_target > CurveMaxHeadwater(a_guid)) {
      return CurveMaxFlow(a_guid);
    }
    ++iterations;
  }
  if (coded) return code;
  // A host reply compares the answer with the whole curve's largest flow after the record's
  // tailwater is put back: a halted build that the answer reaches is finished now. A grid
  // reads no saturation.
  CurveTableSet& set = GetTableSet(a_guid);
  if (!settings.gridMode && set.CurveFor().paused && q >= set.CurveFor().maxFlow) set.WholeCurve(*this);
  return q;
}

double ESharedMemoryLink::FlowForHeadwaterAndTailwater(const GuidValue& a_guid, double a_hw,
                                                        double a_tw) {
  // Water standing higher downstream flows the other way: the mirrored crossing.
  const bool reverse = a_hw < a_tw;
  const double hw = reverse ? a_tw : a_hw;
  const double tw = reverse ? a_hw : a_tw;
  const bool wasMirrored = mirrored;
  mirrored = reverse;
  ScopeGuard restoreMirror([&] { mirrored = wasMirrored; });

  ECrossing* crossing = FindHostCrossing(a_guid);
  if (!crossing) return -1.0;

  TailwaterRestore keepTailwater(*crossing);
  double invert = tw;
  const EQV7Output& out = crossing->m_output;
  const std::size_t culverts = std::min(crossing->m_culverts.size(), out.m_outletInvertElev.size());
  for (std::size_t i = 0; i < culverts; ++i) {
    const double outlet = out.m_outletInvertElev[i];
    if (std::fabs(outlet) < kUnsetElevation) continue;
    invert = std::min(invert, outlet);
  }
  if (keepTailwater.SavedInvert() > kUnsetElevation) {
    invert = std::min(keepTailwater.SavedInvert(), invert);
  }
  keepTailwater.SetConstant(tw, invert);

  // The estimates come from the curve of this tailwater.
  const bool savedNoTailwater = noTailwater;
  noTailwater = false;
  ScopeGuard restoreNoTailwater([&] { noTailwater = savedNoTailwater; });

  double q = FlowForHeadwater(a_guid, hw);
  if (reverse && q > 0.0) q = -q;
  return q;
}

double ESharedMemoryLink::HeadwaterForFlow(const GuidValue& a_guid, double a_flow) {
  ECrossing* crossing = FindHostCrossing(a_guid);
  if (!crossing) return kUndefinedValue;
  // The narrowed analysis leaves the record not computed; a computed record gets its own
  // flows' results back, so that the next request need not compute them again.
  std::optional<ECrossing> computed;
  if (crossing->m_computed) computed.emplace(*crossing);
  DischargeRestore keepDischarges(*crossing);
  crossingFlow::ECrossingFlow& flows = crossing->m_output.m_crossingFlow;

  flows.SetMethod(crossingFlow::kUserDefined);
  flows.SetNumFlows(2);
  int row = 0;
  if (a_flow > kPairSwitch) {
    flows.SetFlowFromIndex(0, kLowPairFlow);
    flows.SetFlowFromIndex(1, a_flow);
    row = 1;
  } else {
    flows.SetFlowFromIndex(0, a_flow);
    flows.SetFlowFromIndex(1, kHighPairFlow);
  }
  crossing->m_computed = false;
  ++headwaterAnalyses;
  // Only the two flow rows' headwaters are read.
  GetCrossingAnalysis().AnalyzeFlowRowHeadwaters(*crossing);
  const std::vector<double>& hw = crossing->m_output.m_headwaterElev;
  const double answer = static_cast<std::size_t>(row) < hw.size() ? hw[static_cast<std::size_t>(row)]
                                                                   : kUndefinedValue;
  if (computed) *crossing = std::move(*computed);
  return answer;
}

double ESharedMemoryLink::HeadwaterFromDepth(const GuidValue& a_guid, double a_depth) {
  const ECrossing* crossing = FindHostCrossing(a_guid);
  if (!crossing) return -1.0;
  double lowest = kHighestDouble;
  for (const EQV7CulvertCalcs& c : crossing->m_culverts) {
    const SiteData& site = c.m_siteData;
    lowest = std::min(lowest, site.m_siteDataOption == 2 ? site.m_inletElevation
                                                         : site.m_upstreamElevation);
  }
  return lowest + a_depth;
}

double ESharedMemoryLink::TailwaterFromDepth(const GuidValue& a_guid, double a_depth) {
  const ECrossing* crossing = FindHostCrossing(a_guid);
  if (!crossing) return -1.0;
  return crossing->m_tailwaterChannel.m_invertElevation + a_depth;
}

double ESharedMemoryLink::LowestInletInvert(const GuidValue& a_guid) {
  ECrossing* crossing = FindHostCrossing(a_guid);
  if (!crossing) return kHighestDouble;
  GetCrossingAnalysis().AnalyzeCrossing(*crossing, false);
  const std::vector<double>& inlets = crossing->m_output.m_inletInvertElev;
  double lowest = kHighestDouble;
  const std::size_t culverts = std::min(crossing->m_culverts.size(), inlets.size());
  for (std::size_t i = 0; i < culverts; ++i) lowest = std::min(lowest, inlets[i]);
  return lowest;
}

double ESharedMemoryLink::LargestCulvertRise(const GuidValue& a_guid) {
  const ECrossing* crossing = FindHostCrossing(a_guid);
  double largest = kLowestDouble;
  if (!crossing) return largest;
  for (const EQV7CulvertCalcs& c : crossing->m_culverts) largest = std::max(largest, c.m_rise);
  return largest;
}
