#pragma once
// Secant search for the flow at which a headwater curve reaches a target depth,
// written over a callable so the inlet-control limits and tests share one routine.

#include <cmath>

struct LimitSearchState {
  double flowA = 0.0;        // cfs: older trial flow
  double flowB = 0.0;        // cfs: newer trial flow, the result so far
  double residualA = 0.0;    // ft: target depth minus headwater at flowA
  double residualB = 0.0;    // ft: the same at flowB
  double targetDepth = 0.0;  // ft
  double error = 0.0;        // ft: |residualB| after the last step
  int steps = 0;
  bool finished = false;
};

constexpr int kLimitSearchMaxSteps = 100;
constexpr double kLimitSearchTolerance = 0.001;  // relative to the target depth
constexpr double kLimitSearchFlatResiduals = 1e-6;
constexpr double kLimitSearchNegativeFlow = 0.1;

// A target below 0.01 ft finishes at once, keeping the second trial flow.
inline void StartLimitSearch(LimitSearchState& s, double flowA, double headwaterA, double flowB,
                             double headwaterB, double targetDepth) {
  s = LimitSearchState();
  s.flowA = flowA;
  s.flowB = flowB;
  s.targetDepth = targetDepth;
  s.residualA = targetDepth - headwaterA;
  s.residualB = targetDepth - headwaterB;
  s.error = std::fabs(s.residualB);
  s.finished = targetDepth < 0.01;
}

// One secant step; headwater(Q) evaluates the curve at Q.
template <class Headwater>
void LimitSearchStep(LimitSearchState& s, Headwater&& headwater) {
  ++s.steps;
  const double d = s.residualB - s.residualA;
  if (std::fabs(d) <= kLimitSearchFlatResiduals) {
    s.error = 0.0;
    s.finished = true;
    return;
  }
  double q = s.flowB - (s.flowB - s.flowA) * s.residualB / d;
  if (q < 0.0) q = kLimitSearchNegativeFlow;
  const double h = headwater(q);
  s.flowA = s.flowB;
  s.residualA = s.residualB;
  s.flowB = q;
  s.residualB = s.targetDepth - h;
  s.error = std::fabs(s.residualB);
}

inline bool LimitSearchDone(const LimitSearchState& s) {
  // Written so that a not-a-number error stops the search too.
  return s.finished || s.steps >= kLimitSearchMaxSteps ||
         !(s.error / s.targetDepth - kLimitSearchTolerance > 1e-6);
}

// Steps until the relative error is within tolerance or the step limit is reached;
// returns the last trial flow.
template <class Headwater>
double ContinueLimitSearch(LimitSearchState& s, Headwater&& headwater) {
  if (s.finished) return s.flowB;
  do {
    LimitSearchStep(s, headwater);
  } while (!LimitSearchDone(s));
  return s.flowB;
}
