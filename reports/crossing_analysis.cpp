#include "reports/crossing_analysis.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "project/validation.h"

namespace {
// The engine narrows the analysis; a replacement binding that only overrides
// AnalyzeCrossing gets the whole analysis from the base.
class EngineAnalysis : public CrossingAnalysis {
 public:
  void AnalyzeFlowRowHeadwaters(ECrossing& crossing) override {
    ::AnalyzeCrossingScope(crossing, false, ECrossing::ComputeScope::kFlowRowHeadwaters);
  }
};
EngineAnalysis g_engineAnalysis;
CrossingAnalysis* g_analysis = nullptr;
}  // namespace

int CrossingAnalysis::ValidateCrossingData(ECrossing& crossing, bool skipSpanRiseWarning,
                                           bool skipBarrelSize) {
  std::vector<std::string> titles, messages;
  bool problems = ::ValidateCrossingData(crossing, titles, messages, skipSpanRiseWarning,
                                         skipBarrelSize);
  return problems ? std::max<int>(1, static_cast<int>(messages.size())) : 0;
}

void CrossingAnalysis::AnalyzeCrossing(ECrossing& crossing, bool aopRun) {
  ::AnalyzeCrossing(crossing, aopRun);
}

void CrossingAnalysis::AnalyzeFlowRowHeadwaters(ECrossing& crossing) {
  AnalyzeCrossing(crossing, false);
}

void CrossingAnalysis::ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int flowIndex,
                                                  int culvertIndex, ECrossing& crossing) {
  ::ComputeWaterSurfaceProfile(culvert, flowIndex, culvertIndex, crossing);
}

CrossingAnalysis& GetCrossingAnalysis() { return g_analysis ? *g_analysis : g_engineAnalysis; }
void SetCrossingAnalysis(CrossingAnalysis* analysis) { g_analysis = analysis; }
