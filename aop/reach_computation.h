#pragma once
// The crossing analysis that the stream-simulation computation runs, replaceable so a
// test can stand in for the culvert computation.

class ECrossing;

namespace AOP {

using CrossingAnalysis = bool (*)(ECrossing& crossing, bool aopRun);

// AnalyzeCrossing unless another was set.
CrossingAnalysis GetReachCrossingAnalysis();
// nullptr restores AnalyzeCrossing.
void SetReachCrossingAnalysis(CrossingAnalysis analysis);

}  // namespace AOP
