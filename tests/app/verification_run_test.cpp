// The verification run in process: options pinned whatever was set before, the main frame
// closed through its link, the status from the failure count.
#include <gtest/gtest.h>

#include <sstream>

#include "app/qv7_app.h"
#include "foundation/analysis_options.h"
#include "foundation/command_line_options.h"
#include "platform/main_frame_link.h"
#include "test_support.h"
#include "verification/verification_log.h"
#include "verification/zr_test_printer.h"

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

TEST_F(VerificationRunTest, NoFrameIsFine) {
  g_testLevel = 3;  // selects nothing
  EXPECT_EQ(RunVerification(nullptr), kExitDone);
  EXPECT_EQ(m_out.str(), "Running 0 testsOK!\n");
}

}  // namespace
