// What the reach and the low-flow suites share beyond the stored crossing: their report
// file names and the counted analysis of the AOP computations.
#pragma once

namespace crossingCases {

inline constexpr const char* kReachSuiteFile = "AOPUnitTests";
inline constexpr const char* kLowFlowSuiteFile = "LowFlowUnitTests";

// While it lives, the AOP computations analyse through AnalyzeCountingBalances, so that
// their converged flow balances are counted with the cases'.
class ScopedCountedAopAnalysis {
 public:
  ScopedCountedAopAnalysis();
  ~ScopedCountedAopAnalysis();
  ScopedCountedAopAnalysis(const ScopedCountedAopAnalysis&) = delete;
  ScopedCountedAopAnalysis& operator=(const ScopedCountedAopAnalysis&) = delete;
};

}  // namespace crossingCases
