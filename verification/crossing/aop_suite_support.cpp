// The counted analysis of the AOP suites (apart from the stored crossing's builder, which
// the tests and the benchmark link without a verification world).

#include "verification/crossing/aop_suite_support.h"

#include "aop/reach_computation.h"
#include "verification/crossing/case_framework.h"

namespace crossingCases {

ScopedCountedAopAnalysis::ScopedCountedAopAnalysis() {
  AOP::SetReachCrossingAnalysis(&AnalyzeCountingBalances);
}

ScopedCountedAopAnalysis::~ScopedCountedAopAnalysis() { AOP::SetReachCrossingAnalysis(nullptr); }

}  // namespace crossingCases
