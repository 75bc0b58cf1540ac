#pragma once
// The crossing analysis that the stream-simulation and low-flow computations run,
// replaceable so a test can stand in for the culvert computation, and the steps the two
// computations share.

class ECrossing;

namespace AOP {

class AOPBaseData;

using CrossingAnalysis = bool (*)(ECrossing& crossing, bool aopRun);

// AnalyzeCrossing unless another was set.
CrossingAnalysis GetReachCrossingAnalysis();
// nullptr restores AnalyzeCrossing.
void SetReachCrossingAnalysis(CrossingAnalysis analysis);

// Clears the crossing's computed flag and runs the current analysis with the AOP flag.
bool RunAopAnalysis(ECrossing& crossing);

// A lower culvert-bed D50 that is not set takes the upper one's, or 6 in without one, and
// the lower gradation is derived from it.
void FillUnsetLowerBed(AOPBaseData& data);

}  // namespace AOP
