/*
 * Forwards the three analysis steps to the engine's free functions and keeps the binding that
 * callers reach through GetCrossingAnalysis. With no object set, the static engine-backed instance
 * answers.
 */
#include "reports/crossing_analysis.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "project/validation.h"

namespace {
CrossingAnalysis g_engineAnalysis;
CrossingAnalysis* g_analysis = nullptr;
}  // namespace

int CrossingAnalysis::ValidateCrossingData(ECrossing& crossing, bool skipSpanRiseWarning,
                                           bool skipBarrelSize) {
  std::vector<std::string> titles, messages;
  // The leading :: picks the engine's free function; the plain name would find this member.
  bool problems =
      ::ValidateCrossingData(crossing, titles, messages, skipSpanRiseWarning, skipBarrelSize);
  // A problem reported without a message still counts as 1, so 0 keeps meaning no problems.
  return problems ? std::max<int>(1, static_cast<int>(messages.size())) : 0;
}

void CrossingAnalysis::AnalyzeCrossing(ECrossing& crossing, bool aopRun) {
  ::AnalyzeCrossing(crossing, aopRun);
}

void CrossingAnalysis::ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int flowIndex,
                                                  int culvertIndex, ECrossing& crossing) {
  ::ComputeWaterSurfaceProfile(culvert, flowIndex, culvertIndex, crossing);
}

CrossingAnalysis& GetCrossingAnalysis() { return g_analysis ? *g_analysis : g_engineAnalysis; }
void SetCrossingAnalysis(CrossingAnalysis* analysis) { g_analysis = analysis; }
