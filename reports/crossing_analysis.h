#pragma once
// The three engine steps a profile plot runs before it draws, behind one interface so
// that series tests can fill the results by hand. The default binding is the engine.

class ECrossing;
class EQV7CulvertCalcs;

class CrossingAnalysis {
 public:
  virtual ~CrossingAnalysis() = default;
  // Number of input problems found; 0 means the crossing may be analysed.
  virtual int ValidateCrossingData(ECrossing& crossing, bool skipSpanRiseWarning,
                                   bool skipBarrelSize);
  virtual void AnalyzeCrossing(ECrossing& crossing, bool aopRun);
  virtual void ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int flowIndex,
                                          int culvertIndex, ECrossing& crossing);
};

// The current binding (the engine when none is set). Not owned.
CrossingAnalysis& GetCrossingAnalysis();
// nullptr restores the engine binding.
void SetCrossingAnalysis(CrossingAnalysis* analysis);
