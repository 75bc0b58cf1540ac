/*
 * Keeps each flow-headwater curve as two parallel vectors sorted by headwater, so every insertion
 * or removal must touch both at the same index. New points pass a saturation test and a closeness
 * test before they are stored, and reading a flow interpolates with headwater as the abscissa. The
 * table set directs each call to the single curve or to the one keyed by its rounded tailwater.
 */
#include "app/flow_headwater_curve.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/xy_interpolate.h"

namespace {

// Points closer than this in headwater (ft) or flow (cfs) add nothing to a curve.
constexpr double kPointTolerance = 0.001;

}  // namespace

// Halves round up: 12.346 becomes floor(1235.1) / 100 = 12.35. Equal roundings give the identical
// double, which the map's exact key comparison needs.
double RoundTailwater(double a_elevation) { return std::floor(a_elevation * 100.0 + 0.5) / 100.0; }

void FlowHeadwaterCurve::AddPoint(double a_flow, double a_headwater) {
  // With a top of (100, 12.0), the point (200, 11.5) only sets the flag. On a new curve both
  // maxima are the lowest double, so the first point passes.
  if (a_flow > maxFlow && headwaterAtMaxFlow > a_headwater) {
    saturated = true;
    return;
  }
  const auto at = std::lower_bound(headwaters.begin(), headwaters.end(), a_headwater);
  if (at != headwaters.end()) {
    // The index is taken before the insertion below, which invalidates the iterator.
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
  // Only an appended point that exceeds both values moves the recorded maximum; one inserted in
  // the middle never does.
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
  // Answered before the interpolation table is built, since there are no points to give it.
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
  // Creates a missing curve empty. References to map entries stay valid when other tailwaters are
  // added.
  return curvesByTailwater[RoundTailwater(a_tailwater)];
}
