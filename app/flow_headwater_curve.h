// The host link's cache of flow-headwater curves: per crossing, one curve for its own
// tailwater channel and one per given tailwater elevation, each gaining a point with
// every crossing analysis of a flow search.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/text/text_helpers.h"

class ESharedMemoryLink;

constexpr double kLowestDouble = -std::numeric_limits<double>::max();   // -1.7976931348623157e308
constexpr double kHighestDouble = std::numeric_limits<double>::max();   //  1.7976931348623157e308
// What a curve without points interpolates to.
constexpr double kEmptyCurveFlow = -999.99;   // cfs

// Tailwater elevations key their curves to the nearest 0.01 ft.
double RoundTailwater(double a_elevation);   // ft

class FlowHeadwaterCurve {
 public:
  // Adds (Q, H) unless it lies within 0.001 ft or 0.001 cfs of its neighbour; a flow above
  // maxFlow that gives a lower headwater marks the curve saturated and adds nothing.
  void AddPoint(double a_flow, double a_headwater);   // cfs, ft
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

  // A build halted once its headwater passed the highest one asked for so far: the
  // doublings beyond it are the costliest analyses and change nothing below it. The
  // curve as the build left it and every point added since are kept, so that the build
  // can be taken on later and the points replayed, giving the very curve an unhalted
  // build would have given.
  struct PausedBuild {
    std::vector<double> flows, headwaters;   // the curve when the build halted
    double maxFlow = kLowestDouble;
    double headwaterAtMaxFlow = kLowestDouble;
    bool saturated = false;
    double nextFlow = 0.0;   // cfs: BuildCurve's loop state
    double last = 0.0;
    double best = kLowestDouble;
    double bestFlow = 0.0;
    std::vector<std::pair<double, double>> added;   // (Q, H) added since it first halted
  };
  std::optional<PausedBuild> paused;
  // While halted, the curve's top point (maxFlow, headwaterAtMaxFlow) lies below every
  // point the build would still add, so it interpolates like the whole curve below that
  // headwater, and a point of no larger flow neither saturates it nor moves its top.
  bool CoversFlow(double a_flow) const { return !paused || a_flow <= maxFlow; }
  bool CoversHeadwater(double a_headwater) const {
    return !paused || a_headwater < headwaterAtMaxFlow;
  }
};

class CurveTableSet {
 public:
  // The curve of the crossing's own tailwater channel (noTailwater), else the one of the
  // set's tailwater, created empty when missing.
  FlowHeadwaterCurve& CurveFor();
  FlowHeadwaterCurve& GetOrCreateCurve(double a_tailwater);   // ft

  // A first estimate of the flow at a headwater, building the current curve when needed;
  // 200 cfs when the crossing is unknown or the curve was only just started.
  double EstimateFlow(ESharedMemoryLink& a_link, double a_headwater);
  // (0, the lowest culvert inlet invert, raised to a higher constant tailwater).
  void SeedCurve(ESharedMemoryLink& a_link);
  // Flows doubling from 1 cfs until the roadway is overtopped past 500000 cfs; bounded.
  // With a pause level below the highest double the build halts at the first point
  // above it (FlowHeadwaterCurve::PausedBuild).
  void BuildCurve(ESharedMemoryLink& a_link);
  // Takes a halted build of the current curve on until its top point reaches the flow and
  // lies above the headwater (or the build ends), then replays the points added since.
  void ExtendBuild(ESharedMemoryLink& a_link, double a_flow, double a_headwater);
  // The current curve, a halted build taken on first when the flow of a point to be
  // added, or the headwater of a query, lies beyond it; WholeCurve finishes it.
  FlowHeadwaterCurve& CurveCoveringFlow(ESharedMemoryLink& a_link, double a_flow);
  FlowHeadwaterCurve& CurveCoveringHeadwater(ESharedMemoryLink& a_link, double a_headwater);
  FlowHeadwaterCurve& WholeCurve(ESharedMemoryLink& a_link);

  void AddPoint(double a_flow, double a_headwater) {
    FlowHeadwaterCurve& curve = CurveFor();
    if (curve.paused) curve.paused->added.emplace_back(a_flow, a_headwater);
    curve.AddPoint(a_flow, a_headwater);
  }
  void RemovePoint(double a_flow, double a_headwater) {
    CurveFor().RemovePoint(a_flow, a_headwater);
  }
  std::pair<double, double> GetMaxHeadwaterPoint() { return CurveFor().GetMaxHeadwaterPoint(); }
  double InterpolateFlow(double a_headwater) { return CurveFor().InterpolateFlow(a_headwater); }

  bool noTailwater = true;
  double tailwater = 0.0;   // ft, rounded to 0.01
  // ft: BuildCurve halts at its first point above this (a grid's top, or the headwater of
  // the request that builds the curve); a point or query beyond the halted curve takes
  // the build on.
  double pauseBuildAbove = kHighestDouble;
  GuidValue guid;
  FlowHeadwaterCurve singleCurve;
  std::map<double, FlowHeadwaterCurve> curvesByTailwater;

 private:
  // BuildCurve's loop from the given state; halts at the first new top point of at least
  // a_haltFlow and above a_haltHeadwater.
  void ContinueBuild(ESharedMemoryLink& a_link, FlowHeadwaterCurve::PausedBuild& a_state,
                     double a_haltFlow, double a_haltHeadwater);
};
