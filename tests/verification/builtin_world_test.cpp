// The built-in world: registration order, and how a deviating channel case reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <cxxtest/RealDescriptions.h>
#include <cxxtest/TestRunner.h>
#include <cxxtest/TestTracker.h>

#include "verification/suites/channel_calcs_unit_tests.h"
#include "verification/suites/mannings_n_unit_tests.h"
#include "verification/zr_test_printer.h"

namespace builtin_world_test_file {

namespace {

struct Registration {
  const char* suite;
  const char* test;
};

// The fixed run order; suites still to come leave gaps.
const Registration kOrder[] = {
    {"ChannelCalcsUnitTests", "testClass"},
    {"InterpolateXYUnitTests", "testIt"},
    {"ManningsNUnitTests", "testClass"},
    {"RunCulvertAnalysisIntermediateTests", "testCulvertAnalysis"},
    {"RunAnalysisIntermediateTests", "testCulvertAnalysis"},
    {"LowFlowDataIntermediateTests", "testClass"},
    {"ReachDataIntermediateTests", "testClass"},
    {"RunSequentDepthUnitTests", "testRunSequentDepths"},
};

TEST(BuiltinWorld, SuitesAreRegisteredInTheFixedOrderWithGapsOnly) {
  CxxTest::RealWorldDescription world;
  world.activateAllTests();
  std::vector<std::string> names;
  int lastPosition = -1;
  for (const CxxTest::SuiteDescription* suite = world.firstSuite(); suite; suite = suite->next()) {
    const std::string name = suite->suiteName();
    names.push_back(name);
    int position = -1;
    for (int i = 0; i < 8; ++i) {
      if (name == kOrder[i].suite) position = i;
    }
    ASSERT_GE(position, 0) << name << " has no place in the run order";
    EXPECT_GT(position, lastPosition) << name << " is out of order";
    lastPosition = position;
    ASSERT_EQ(suite->numTests(), 1u) << name;
    EXPECT_STREQ(suite->firstTest()->testName(), kOrder[position].test);
  }
  // The suites this build carries.
  for (const char* required :
       {"ChannelCalcsUnitTests", "InterpolateXYUnitTests", "ManningsNUnitTests",
        "RunCulvertAnalysisIntermediateTests", "RunAnalysisIntermediateTests", "LowFlowDataIntermediateTests",
        "ReachDataIntermediateTests", "RunSequentDepthUnitTests"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
  }
}

// Runs checks inside the first test of the named suite of the built-in world, reporting
// through the runner's printer; gives the printed text and the count of failed checks.
struct PrintedChecks {
  std::string text;
  unsigned failedChecks = 0;
};

PrintedChecks RunInSuite(const char* suiteName, const std::function<void()>& checks) {
  PrintedChecks result;
  std::ostringstream out;
  zrs::ZrTestPrinter printer(out);
  CxxTest::RealWorldDescription world;
  world.activateAllTests();
  CxxTest::SuiteDescription* suite = world.firstSuite();
  while (suite && std::string(suite->suiteName()) != suiteName) suite = suite->next();
  if (suite == nullptr) {
    ADD_FAILURE() << suiteName << " is not registered";
    return result;
  }
  CxxTest::TestRunner::setListener(&printer);
  CxxTest::tracker().enterWorld(world);
  CxxTest::tracker().enterSuite(*suite);
  CxxTest::tracker().enterTest(*suite->firstTest());
  checks();
  result.failedChecks = CxxTest::tracker().testFailedAsserts();
  CxxTest::tracker().leaveTest(*suite->firstTest());
  CxxTest::tracker().leaveSuite(*suite);
  CxxTest::tracker().leaveWorld(world);
  CxxTest::TestRunner::setListener(nullptr);
  result.text = out.str();
  return result;
}

// A copy of the first channel case with its flow area off by one reports through the
// runner's printer with both expressions and both values, and only that check fails.
TEST(BuiltinWorld, PerturbedChannelCaseReportsTheDelta) {
  CxxTest::RealWorldDescription world;
  ASSERT_NE(world.firstSuite(), nullptr);
  ASSERT_STREQ(world.firstSuite()->suiteName(), "ChannelCalcsUnitTests");
  const PrintedChecks run = RunInSuite("ChannelCalcsUnitTests", [] {
    ChannelCalcsUnitTests copy;
    ChannelCalcs::EChannelCalcs channel;
    copy.checkChannel(channel, 0, 1.5, 1.5, 2, 1.144, 0.02, 0.014, 4, 0.15, 1.428, 5.252, 11.759,
                      6.125, 5.4315, 1.776, 7.329, 6.034, 0.00329, 0.105, 50);
  });

  const std::string& text = run.text;
  EXPECT_EQ(run.failedChecks, 2u) << text;  // depth-from-flow and flow-from-depth passes
  EXPECT_NE(text.find("In ChannelCalcsUnitTests::testClass:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("channel_calcs_unit_tests.h("), std::string::npos)
      << text;
  EXPECT_NE(text.find("): Error: Expected (a_channel.GetFlowArea() == a_flowArea) up to 0.01 "
                      "(0.0100), found (4.25"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" != 5.25"), std::string::npos) << text;
  EXPECT_NE(text.find("Failed 1 of "), std::string::npos) << text;
}

// A copy of the first Manning's n case with its Limerinos n off by 0.01 fails that one
// check, naming the expression, the expected-value name and the tolerance as written.
TEST(BuiltinWorld, PerturbedManningsNCaseNamesTheLimerinosCheck) {
  const PrintedChecks run = RunInSuite("ManningsNUnitTests", [] {
    ManningsNUnitTests copy;
    AOP::ManningsNData record;
    copy.checkManningsN(record, 2, 0.005, 2, 0.5, 1.0, true, false, true, false, 0.0365, 0.0466,
                        0.0266, 0.0126);
  });

  const std::string& text = run.text;
  EXPECT_EQ(run.failedChecks, 1u) << text;
  EXPECT_NE(text.find("In ManningsNUnitTests::testClass:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("mannings_n_unit_tests.h("), std::string::npos) << text;
  EXPECT_NE(text.find("Expected (a_manningsN.GetLimerinosN() == a_limerinosN) up to 0.001"),
            std::string::npos)
      << text;
}

}  // namespace

}  // namespace builtin_world_test_file
