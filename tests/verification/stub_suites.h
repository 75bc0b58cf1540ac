// Eight stand-ins with the built-in suites' class and test names, in their order.
#pragma once

#include <cxxtest/TestSuite.h>

#include "stub_control.h"

// Class names and order are both part of the tests: a suite's level is read from its name and the
// range counts positions, so renaming or moving a class changes what is selected.
class ChannelCalcsUnitTests : public CxxTest::TestSuite {
 public:
  void testClass() { RunStub("ChannelCalcsUnitTests"); }
};

class InterpolateXYUnitTests : public CxxTest::TestSuite {
 public:
  // Filters and reports use the method name too, as in InterpolateXYUnitTests::testIt.
  void testIt() { RunStub("InterpolateXYUnitTests"); }
};

class ManningsNUnitTests : public CxxTest::TestSuite {
 public:
  void testClass() { RunStub("ManningsNUnitTests"); }
};

class RunCulvertAnalysisIntermediateTests : public CxxTest::TestSuite {
 public:
  void testCulvertAnalysis() { RunStub("RunCulvertAnalysisIntermediateTests"); }
};

class RunAnalysisIntermediateTests : public CxxTest::TestSuite {
 public:
  void testCulvertAnalysis() { RunStub("RunAnalysisIntermediateTests"); }
};

class LowFlowDataIntermediateTests : public CxxTest::TestSuite {
 public:
  void testClass() { RunStub("LowFlowDataIntermediateTests"); }
};

class ReachDataIntermediateTests : public CxxTest::TestSuite {
 public:
  void testClass() { RunStub("ReachDataIntermediateTests"); }
};

// Stands behind the intermediate suites at position 7, so level 1 has to pick it up across a gap.
class RunSequentDepthUnitTests : public CxxTest::TestSuite {
 public:
  void testRunSequentDepths() { RunStub("RunSequentDepthUnitTests"); }
};
