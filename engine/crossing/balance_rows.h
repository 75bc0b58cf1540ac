#pragma once
// What the flow balance and the look-ahead of its walk share: the output block's rows that
// pass 4 reads and writes, and the look-ahead itself (walk_look_ahead.cpp).

#include <cmath>
#include <vector>

#include "engine/crossing/crossing.h"

namespace balance_rows {

inline double FlowOf(const ECrossing& x, int r) {
  return x.m_output.m_crossingFlow.GetFlowFromIndex(r);
}

inline int FlowCount(const ECrossing& x) { return x.m_output.m_crossingFlow.GetNumFlows(); }

inline double TailwaterOf(const ECrossing& x, int r) {
  const std::vector<double>& tw = x.m_output.m_TWELEV;
  return r >= 0 && static_cast<size_t>(r) < tw.size() ? tw[static_cast<size_t>(r)] : 0.0;
}

inline double& HeadwaterOf(ECrossing& x, int r) {
  return x.m_output.m_headwaterElev[static_cast<size_t>(r)];
}

inline double InvertOf(const ECrossing& x, int c) {
  return x.m_output.m_inletInvertElev[static_cast<size_t>(c)];
}

inline bool IsUndefined(double value) { return std::fabs(value - kUndefinedValue) < 0.001; }

// RoadHW(n - 2), the ceiling of every trial headwater of pass 4.
inline double RoadwayCeiling(const ECrossing& x) {
  const int n = FlowCount(x);
  const std::vector<double>& road = x.m_output.m_roadwayHeadwaters;
  if (n < 2 || static_cast<size_t>(n - 2) >= road.size()) return kUndefinedValue;
  return road[static_cast<size_t>(n - 2)];
}

// Moves the plain walk of flow d on to the step before the one that passes its flow.
bool JumpWalk(ECrossing& x, int d, int& steps, int& evaluations, double base);

}  // namespace balance_rows
