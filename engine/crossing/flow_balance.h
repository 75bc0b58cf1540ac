#pragma once
// Flow balance of a crossing: the combined-flow passes, the discharge of culverts
// plus roadway at a headwater, the flow of one culvert at a headwater, the roadway
// weir table lookup, and the seam through which tests replace culvert runs.

#include <functional>

#include "engine/crossing/culvert_run_request.h"

class ECrossing;

// Passes "CalculateCombinedFlows" to DebugTrace; pass 4 of the crossing computation.
// Without the overtopping row, the last row is left at the headwater 0 of its reset.
// Returns the number of leading rows whose walk ended (a walk past the evaluation limit
// stops the pass and leaves the rows from it on unbalanced).
int CalculateCombinedFlows(ECrossing& crossing, bool overtoppingRow = true);
// Balances flow d from base elevation B; false when the evaluation limit was passed.
bool CombineNextIncLoop(ECrossing& crossing, int flowIndex, double baseElevation);
// CombineNextIncLoop with every culvert balance that fails on a rating row of a lower tailwater
// searched again at once at the current one; a row whose culvert flows still miss its
// headwater is marked not converged.
bool BalanceFlowRow(ECrossing& crossing, int flowIndex, double baseElevation);
// Trial headwater of flow d: base + step count, capped by the roadway ceiling and
// raised above the tailwater.
void CombineNextInc(ECrossing& crossing, int flowIndex, int& stepCount, int step,
                    double baseElevation);
// Total flow of culverts and roadway at the flow's current headwater.
double ComputeDischarge(ECrossing& crossing, int flowIndex);
// Flow of culvert column c at the headwater of row r, from lower rating row a, its tailwater
// standing on the crossing flow the channel carries (tailwaterFlow) where that exceeds the
// culvert's trial flow.
double QBalance(ECrossing& crossing, int culvertColumn, int lowerRatingRow, int flowIndex,
                double tailwaterFlow);

// First rating row j of culvert column c whose headwater, with the tailwater
// adjustment of outlet-control rows, reaches the headwater of row r; -1 when none.
int FindRatingBracketRow(const ECrossing& crossing, int culvertColumn, int flowIndex);
// Tailwater adjustment a(j) of rating row j of culvert column c for row r.
double RatingRowTailwaterAdjustment(const ECrossing& crossing, int culvertColumn, int ratingRow,
                                    int flowIndex);

// The table value at x of a nine-point weir table (straight lines, extrapolated
// from the end segments).
double InterpolateWeirTable(double x, const double* xs, const double* ys);

// Running total of culvert-flow balances that ended without convergence (never reset
// by the program).
int GetQBalanceRunsWithoutConvergence();
// Test fixtures: both counts back to 0.
void ResetQBalanceCounters();
// Both counts as they were before a look-ahead whose evaluations do not count.
void RestoreQBalanceCounters(int runsWithoutConvergence, int reportedRunsWithoutConvergence);

// Every culvert run of the flow balance and the driver goes through RunCulvertOnce.
// A hook, when set, answers in place of ECrossing::RunCulvert (tests give culverts
// hydraulics of their own); nullptr restores the real runs.
using CulvertRunHook =
    std::function<CulvertRunAnswer(ECrossing& crossing, const CulvertRunRequest& request)>;
void SetCulvertRunHook(CulvertRunHook hook);
bool CulvertRunHookSet();
CulvertRunAnswer RunCulvertOnce(ECrossing& crossing, const CulvertRunRequest& request);
// A run of culvert i over the output block's flows (mode 1 or 4), belonging to no flow row: its
// first tailwater is the stored one of the first row or, with none stored, the tailwater of the
// flow the culvert ran last.
CulvertRunRequest WholeCulvertRun(const ECrossing& crossing, CulvertRunMode mode, int culvert);
