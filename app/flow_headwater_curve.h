// The host flow search's cache of flow-headwater curves: per crossing, one curve for its own
// tailwater channel and one per given tailwater elevation, each gaining a point with
// every crossing analysis of an answer.
#pragma once

#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "foundation/text/text_helpers.h"

constexpr double kLowestDouble = -std::numeric_limits<double>::max();  // -1.7976931348623157e308
constexpr double kHighestDouble = std::numeric_limits<double>::max();  //  1.7976931348623157e308
// What a curve without points interpolates to.
constexpr double kEmptyCurveFlow = -999.99;  // cfs

// Tailwater elevations key their curves to the nearest 0.01 ft.
double RoundTailwater(double a_elevation);  // ft

class FlowHeadwaterCurve {
 public:
  // Adds (Q, H) unless it lies within 0.001 ft or 0.001 cfs of its neighbour; a flow above
  // maxFlow that gives a lower headwater marks the curve saturated and adds nothing.
  void AddPoint(double a_flow, double a_headwater);  // cfs, ft
  // Removes the first point within 0.001 of both.
  void RemovePoint(double a_flow, double a_headwater);
  // The point with the highest headwater (the last of equal ones) as (flow, headwater);
  // (0, lowest double) for an empty curve.
  std::pair<double, double> GetMaxHeadwaterPoint() const;
  // Flow at a headwater, linear and extrapolated along the end segments; one point gives
  // its flow, an empty curve kEmptyCurveFlow.
  double InterpolateFlow(double a_headwater) const;
  bool Empty() const { return flows.empty(); }
  std::size_t Size() const { return flows.size(); }

  double maxFlow = kLowestDouble;             // cfs: largest flow appended at the end
  double headwaterAtMaxFlow = kLowestDouble;  // ft
  bool saturated = false;
  std::vector<double> flows;       // cfs
  std::vector<double> headwaters;  // ft, ascending
};

class CurveTableSet {
 public:
  // The curve of the crossing's own tailwater channel (noTailwater), else the one of the
  // set's tailwater, created empty when missing.
  FlowHeadwaterCurve& CurveFor();
  FlowHeadwaterCurve& GetOrCreateCurve(double a_tailwater);  // ft

  void AddPoint(double a_flow, double a_headwater) { CurveFor().AddPoint(a_flow, a_headwater); }
  void RemovePoint(double a_flow, double a_headwater) {
    CurveFor().RemovePoint(a_flow, a_headwater);
  }
  std::pair<double, double> GetMaxHeadwaterPoint() { return CurveFor().GetMaxHeadwaterPoint(); }
  double InterpolateFlow(double a_headwater) { return CurveFor().InterpolateFlow(a_headwater); }

  bool noTailwater = true;
  double tailwater = 0.0;  // ft, rounded to 0.01
  GuidValue guid;
  FlowHeadwaterCurve singleCurve;
  std::map<double, FlowHeadwaterCurve> curvesByTailwater;
};
