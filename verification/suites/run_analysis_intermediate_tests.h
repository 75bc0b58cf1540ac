// The second list of stored crossing cases: user shapes, two culverts, broken-back
// barrels, embedded circles and the "Table 2B" group.
#pragma once

#include <cxxtest/TestSuite.h>

#include "verification/crossing/case_lists.h"

class RunAnalysisIntermediateTests : public CxxTest::TestSuite {
 public:
  void testCulvertAnalysis() { crossingCases::RunAnalysisList(); }
};
