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

#include "test_support.h"
#include "verification/crossing/case_framework.h"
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
        "RunCulvertAnalysisIntermediateTests", "RunAnalysisIntermediateTests",
        "LowFlowDataIntermediateTests", "ReachDataIntermediateTests", "RunSequentDepthUnitTests"}) {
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
  EXPECT_NE(text.find("channel_calcs_unit_tests.h("), std::string::npos) << text;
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

// The stored cases' failures print the line their case hands in (a builder's, its fixed
// line), never one of the checks' own: moving the checks between files leaves the
// verification output as it was.
TEST(BuiltinWorld, StoredCaseFailuresPrintTheCaseLineNotTheChecksOwn) {
  namespace cc = crossingCases;
  qv7test::ScopedTempDir dir;
  cc::SetResultsFilePath(dir.path() + "/results.tsv");
  cc::BeginCase("list", 1, "located");
  const int overtoppingLine = 9001, brokenBackLine = 9002;
  const PrintedChecks run = RunInSuite("RunAnalysisIntermediateTests", [&] {
    ECrossing x(false);
    x.m_culverts.resize(2);
    x.m_output.m_inletInvertElev = {1, 2, 365.0};
    x.m_overtoppingDischarge = 100;
    x.m_output.m_QOVERTOP = {40, 60};
    cc::CheckOvertoppingResults(overtoppingLine, x, 366.0, 101, {41, 61});

    ECrossing b(false);
    b.m_culverts.resize(1);
    cc::SetMinDesignMaxFlows(b.m_output, 0, 5, 10);
    b.m_output.m_crossingFlow.UpdateFlowLists();
    b.m_output.m_headwaterElev.assign(12, 1.0);
    cc::BrokenBackExpected e;
    e.hw = cc::At(11, {4}, 2.0);
    cc::CheckBrokenBackResults(brokenBackLine, b, 0, e);

    EQV7Output o;
    cc::SetUserDefinedFlows(o, {"one"}, {1, 2});
  });
  cc::SetResultsFilePath("");

  const std::string& text = run.text;
  EXPECT_EQ(run.failedChecks, 4u + 1u + 2u) << text;  // overtopping, broken back, builder
  const auto count = [&](const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("CulvertFileUnitTests(" + std::to_string(overtoppingLine) +
                  "): Error: Expected (fltemp == a_"),
            2u)
      << text;
  EXPECT_EQ(count("CulvertFileUnitTests(" + std::to_string(overtoppingLine) +
                  "): Error: Expected (a_cross.m_output.m_QOVERTOP[i] == a_qCulverts[i])"),
            2u)
      << text;
  EXPECT_EQ(
      count("CulvertFileUnitTests(" + std::to_string(brokenBackLine) +
            "): Error: Expected (a_cross.m_output.m_headwaterElev[i] == a_headwaterElevations[i])"),
      1u)
      << text;
  // A builder's failure: its message line and its assertion line.
  const std::string builder =
      "CulvertFileUnitTests(" + std::to_string(cc::kBuilderLine) + "): Error: ";
  EXPECT_EQ(count(builder + "Test failed: one flow name per flow\n"), 1u) << text;
  EXPECT_EQ(count(builder + "Assertion failed: names.size()\n"), 1u) << text;
  EXPECT_EQ(count("CulvertFileUnitTests("), 7u) << text;  // no other location
}

}  // namespace

}  // namespace builtin_world_test_file
