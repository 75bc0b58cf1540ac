// The first list of stored crossing cases: single-culvert shapes, tailwater kinds,
// jumps, embedment, overtopping and the exit-loss cases.
#pragma once

#include <cxxtest/TestSuite.h>

#include "verification/crossing/case_lists.h"

class RunCulvertAnalysisIntermediateTests : public CxxTest::TestSuite {
 public:
  void testCulvertAnalysis() { crossingCases::RunCulvertAnalysisList(); }
};
