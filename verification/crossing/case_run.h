// Validating and analysing a stored case's crossing, and what a run counts across cases.
#pragma once

#include "engine/crossing/crossing.h"

namespace crossingCases {

// True when the crossing's input has a problem; each goes to standard error.
bool ValidateCaseCrossing(ECrossing& crossing);

// Flow balances of the analysed cases that converged, since the last reset.
int ConvergedBalanceCount();
void ResetConvergedBalanceCount();

// Validates and analyses; records "false" at line and returns false when either fails.
bool ValidateAndAnalyze(ECrossing& crossing, int line);
// Called with every crossing that ValidateAndAnalyze analysed (none by default); the
// deviation tools read the full per-flow results through it.
using AnalysedCrossingObserver = void (*)(const ECrossing&);
void SetAnalysedCrossingObserver(AnalysedCrossingObserver observer);
// AnalyzeCrossing, adding the crossing's converged flow balances to ConvergedBalanceCount.
bool AnalyzeCountingBalances(ECrossing& crossing, bool aopRun);

// Sets the USU exit-loss method for its lifetime; the standard method afterwards.
class ExitLossGuard {
 public:
  ExitLossGuard();
  ~ExitLossGuard();
  ExitLossGuard(const ExitLossGuard&) = delete;
  ExitLossGuard& operator=(const ExitLossGuard&) = delete;
};

}  // namespace crossingCases
