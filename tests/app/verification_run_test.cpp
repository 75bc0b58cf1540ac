// The verification run in process: options pinned whatever was set before, the main frame
// closed through its link, the status from the failure count.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "app/batch_project.h"
#include "app/qv7_app.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "platform/desktop/main_frame_link.h"
#include "test_support.h"
#include "verification/crossing/case_framework.h"
#include "verification/verification_log.h"
#include "verification/zr_test_printer.h"

namespace verification_run_test_file {

namespace {

struct CountingFrame : MainFrameLink {
  int closed = 0;
  void CloseMainFrame() override { ++closed; }
};

class VerificationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zrs::SetVerificationOutput(&m_out);
    zrs::SetVerificationLogPath(m_dir.path() + "zrs_test_log.txt");
  }
  void TearDown() override {
    zrs::ResetVerificationHooks();
    zrs::SetVerificationLogPath(std::string());
    crossingCases::SetResultsFilePath(std::string());
    ResetAnalysisOptions();
    ResetCommandLineOptions();
  }
  qv7test::ScopedTempDir m_dir;
  std::ostringstream m_out;
};

TEST_F(VerificationRunTest, AmbientOptionsArePinnedAndTheFrameIsClosed) {
  SetUnitSystemFlag(1);
  SetOutletControlOptionValue(1);
  SetExitLossOptionValue(1);
  g_maxIteration = 5;
  g_testLevel = 1;
  CountingFrame frame;
  EXPECT_EQ(RunVerification(&frame), kExitDone) << m_out.str();
  EXPECT_FALSE(IsSIUnits());
  EXPECT_EQ(GetOutletControlOptionValue(), 2);
  EXPECT_EQ(GetExitLossOptionValue(), 0);
  EXPECT_EQ(g_maxIteration, 285);
  EXPECT_EQ(frame.closed, 1);
  EXPECT_NE(m_out.str().find("OK!\n OK!\n"), std::string::npos) << m_out.str();
}

// What a settings profile may leave behind at start-up (SI units, full flow only, the USU
// exit loss, a short iteration limit) changes no recorded stored-case value.
TEST_F(VerificationRunTest, AmbientSettingsChangeNoStoredCaseResult) {
  g_testLevel = 2;
  SetUnitSystemFlag(1);
  SetOutletControlOptionValue(1);
  SetExitLossOptionValue(1);
  g_maxIteration = 5;
  const std::string ambient = m_dir.path() + "ambient.tsv";
  crossingCases::SetResultsFilePath(ambient);
  const int ambientStatus = RunVerification(nullptr);

  // The non-convergence count is a running total of the process: start the second run
  // from where a new process would.
  ResetQBalanceCounters();
  ResetAnalysisOptions();
  g_maxIteration = 285;
  const std::string plain = m_dir.path() + "plain.tsv";
  crossingCases::SetResultsFilePath(plain);
  const int plainStatus = RunVerification(nullptr);

  EXPECT_EQ(ambientStatus, plainStatus);
  const std::string a = qv7test::ReadFileBytes(ambient);
  const std::string b = qv7test::ReadFileBytes(plain);
  EXPECT_GT(std::count(b.begin(), b.end(), '\n'), 3000);
  EXPECT_TRUE(a == b) << "the recorded results differ under the ambient settings";
}

// The log may hold an earlier run's " OK!" when it cannot be written: the status says so.
TEST_F(VerificationRunTest, ALogThatCannotBeWrittenFailsTheRun) {
  const std::string log = m_dir.path() + "zrs_test_log.txt";
  ASSERT_EQ(::mkdir(log.c_str(), 0700), 0);
  g_testLevel = 1;
  EXPECT_EQ(RunVerification(nullptr), kExitWriteFailed);
  ::rmdir(log.c_str());
  EXPECT_EQ(RunVerification(nullptr), kExitDone);
  EXPECT_EQ(qv7test::ReadFileBytes(log), " OK!\n");
}

TEST_F(VerificationRunTest, NoFrameIsFine) {
  g_testLevel = 3;  // selects nothing
  EXPECT_EQ(RunVerification(nullptr), kExitDone);
  EXPECT_EQ(m_out.str(), "Running 0 testsOK!\n");
}

}  // namespace

}  // namespace verification_run_test_file
