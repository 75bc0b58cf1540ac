#pragma once
// Entry into the engine: prepares a crossing held in memory, computes it for all its
// discharges and restores the culvert values it changed for the run.

#include "engine/crossing/crossing.h"

// Text of the warning about culverts whose effective barrel length is negative.
extern const char* const kNegativeLengthWarningStart;
extern const char* const kNegativeLengthWarningEnd;

// What a flow row whose balance did not converge shows in place of its iteration count, and in
// its flow records: its culvert and roadway flows may miss its total, and are no result.
inline constexpr const char* kFlowNotConvergedText = "Iterations_never_converged";
// True for a flow row that carries flow and whose balance did not converge.
bool FlowRowNotConverged(const ECrossing& crossing, int flowIndex);

// False for a crossing of more culverts than its tables have columns for (kMaxCrossingCulverts):
// the engine computes no such crossing.
bool CrossingFitsTables(const ECrossing& crossing);

// True when the crossing was computed or already was; false (nothing computed, no
// message) when a crossing does not fit its tables, when a culvert's shape-database selection is invalid or gives no inlet
// coefficients, or when the crossing has fewer than two flow rows. An AOP run
// computes the three flows of the crossing's AOP or low-flow record whose
// bed-roughness iteration is on and leaves the crossing not computed. A scope other
// than the whole crossing leaves it not computed too.
bool AnalyzeCrossing(ECrossing& crossing, bool aopRun);
// keepComputedGeometry leaves embedded culverts lowered and reduced as computed, for a
// scratch copy whose culverts are run again afterwards.
bool AnalyzeCrossingScope(ECrossing& crossing, bool aopRun, ECrossing::ComputeScope scope,
                          bool keepComputedGeometry = false);

// Water-surface profile of culvert i at flow f into the output block's profile plot
// vectors; none for a broken-back culvert. The culvert's m_runAllFlows is kept.
void ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int flowIndex, int culvertIndex,
                                ECrossing& crossing);
