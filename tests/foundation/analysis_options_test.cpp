#include "foundation/settings/analysis_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/main_frame_link.h"

namespace analysis_options_test_file {

namespace {

// Records each notification together with what the getters say during the call.
class RecordingFrame : public MainFrameLink {
 public:
  struct Call {
    std::string message;
    int argument;
    int getterInsideCall;
  };
  std::vector<Call> calls;

  void OnUnitSystemChanged(int flag) override { calls.push_back({"units", flag, IsSIUnits()}); }
  void OnOutletOptionChanged(int value) override {
    calls.push_back({"outlet", value, GetOutletControlOptionValue()});
  }
  void OnExitLossOptionChanged(int value) override {
    calls.push_back({"exitloss", value, GetExitLossOptionValue()});
  }
};

class AnalysisOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAnalysisOptions(); }
  void TearDown() override { ResetAnalysisOptions(); }
};

TEST_F(AnalysisOptionsTest, InitialValues) {
  EXPECT_EQ(GetUnitSystemFlag(), 0);
  EXPECT_EQ(GetOutletControlOptionValue(), 2);
  EXPECT_EQ(GetExitLossOptionValue(), 0);
}

TEST_F(AnalysisOptionsTest, EachSetterStoresBeforeItNotifies) {
  RecordingFrame frame;
  ScopedMainFrameLink scope(&frame);
  SetUnitSystemFlag(1);
  SetOutletControlOptionValue(1);
  SetExitLossOptionValue(1);
  ASSERT_EQ(frame.calls.size(), 3u);
  EXPECT_EQ(frame.calls[0].message, "units");
  EXPECT_EQ(frame.calls[1].message, "outlet");
  EXPECT_EQ(frame.calls[2].message, "exitloss");
  for (const auto& c : frame.calls) {
    EXPECT_EQ(c.argument, 1) << c.message;
    EXPECT_EQ(c.getterInsideCall, 1) << c.message;
  }
  EXPECT_EQ(GetUnitSystemFlag(), 1);
  EXPECT_EQ(IsSIUnits(), 1);
}

TEST_F(AnalysisOptionsTest, SameValueNotifiesAgainAndAnyValueIsKept) {
  RecordingFrame frame;
  ScopedMainFrameLink scope(&frame);
  SetExitLossOptionValue(0);
  SetExitLossOptionValue(0);
  SetOutletControlOptionValue(3);
  SetOutletControlOptionValue(-7);
  ASSERT_EQ(frame.calls.size(), 4u);
  EXPECT_EQ(frame.calls[0].message, "exitloss");
  EXPECT_EQ(frame.calls[1].message, "exitloss");
  EXPECT_EQ(frame.calls[2].argument, 3);
  EXPECT_EQ(frame.calls[2].getterInsideCall, 3);
  EXPECT_EQ(frame.calls[3].argument, -7);
  EXPECT_EQ(GetOutletControlOptionValue(), -7);
}

TEST_F(AnalysisOptionsTest, WithoutAMainWindowTheValueIsStillStored) {
  ASSERT_EQ(GetMainFrameLink(), nullptr);
  SetUnitSystemFlag(1);
  SetOutletControlOptionValue(1);
  SetExitLossOptionValue(1);
  EXPECT_EQ(IsSIUnits(), 1);
  EXPECT_EQ(GetOutletControlOptionValue(), 1);
  EXPECT_EQ(GetExitLossOptionValue(), 1);
}

TEST_F(AnalysisOptionsTest, UnitByteIsPassedZeroExtended) {
  RecordingFrame frame;
  ScopedMainFrameLink scope(&frame);
  SetUnitSystemFlag(200);
  ASSERT_EQ(frame.calls.size(), 1u);
  EXPECT_EQ(frame.calls[0].argument, 200);
  EXPECT_TRUE(IsUnitSystem(1));
}

TEST_F(AnalysisOptionsTest, IsUnitSystemMatchesTheFlagToTheCurrentSystem) {
  struct Row {
    unsigned char stored;
    int flag;
    bool expected;
  };
  const Row rows[] = {
      {0, 0, true}, {0, 1, false}, {0, -3, false}, {1, 0, false}, {1, 1, true}, {1, 5, true},
  };
  for (const Row& r : rows) {
    SetUnitSystemFlag(r.stored);
    EXPECT_EQ(IsUnitSystem(r.flag), r.expected) << int(r.stored) << " / " << r.flag;
    EXPECT_EQ(IsProjectUnitSystem(r.flag), r.expected) << int(r.stored) << " / " << r.flag;
  }
}

}  // namespace

}  // namespace analysis_options_test_file
