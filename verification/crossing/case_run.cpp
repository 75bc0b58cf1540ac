/*
 * Takes a case's crossing through validation and analysis and reports a failure of either to the
 * case record. Converged balances of the analysed crossings add up in one counter across cases
 * until it is reset. An optional observer sees each crossing that ValidateAndAnalyze completes.
 */
#include "verification/crossing/case_run.h"

#include <iostream>

#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/validation.h"
#include "verification/crossing/case_record.h"

namespace crossingCases {

// Returns true when there are problems, so callers must read it as a failure.
bool ValidateCaseCrossing(ECrossing& crossing) {
  std::vector<std::string> titles;
  std::vector<std::string> messages;
  const bool problems = ValidateCrossingData(crossing, titles, messages, true, false);
  for (size_t i = 0; i < messages.size(); ++i) {
    std::cerr << (i < titles.size() ? titles[i] : std::string()) << ": " << messages[i]
              << std::endl;
  }
  return problems;
}

namespace {
int g_convergedBalances = 0;
}  // namespace

int ConvergedBalanceCount() { return g_convergedBalances; }
void ResetConvergedBalanceCount() { g_convergedBalances = 0; }

namespace {
AnalysedCrossingObserver g_observer = nullptr;

void CountConvergedBalances(const ECrossing& crossing) {
  for (bool converged : crossing.m_balanceConverged) {
    if (converged) ++g_convergedBalances;
  }
}
}  // namespace

void SetAnalysedCrossingObserver(AnalysedCrossingObserver observer) { g_observer = observer; }

bool ValidateAndAnalyze(ECrossing& crossing, int line) {
  // Analysis is skipped when validation finds problems; either way one failure is recorded.
  if (ValidateCaseCrossing(crossing) || !AnalyzeCrossing(crossing, false)) {
    RecordCaseFailure(line);
    return false;
  }
  CountConvergedBalances(crossing);
  if (g_observer) g_observer(crossing);
  return true;
}

// Neither validates nor records a failure, and counts balances even when analysis fails; the
// caller must act on the result.
bool AnalyzeCountingBalances(ECrossing& crossing, bool aopRun) {
  const bool analysed = AnalyzeCrossing(crossing, aopRun);
  CountConvergedBalances(crossing);
  return analysed;
}

ExitLossGuard::ExitLossGuard() { SetExitLossOptionValue(1); }
// Sets 0 rather than the value found at construction, also when an exception unwinds the case.
ExitLossGuard::~ExitLossGuard() { SetExitLossOptionValue(0); }

}  // namespace crossingCases
