// A culvert run asked by a value: the same request gives the same answer to the bit whatever
// the crossing's working fields held before, and the run leaves in the record what it says.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "aop_data/reach_data.h"
#include "culvert_run_fixture.h"
#include "engine/crossing/culvert_run_request.h"
#include "foundation/numbers/same_bits.h"

namespace culvert_run_request_test_file {
namespace {

using runtest::Barrel;
using runtest::CrossingFixture;

class CulvertRunRequestTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;
};

// A culvert over a rectangular channel: every flow row stands on its own tailwater, and a
// tailwater computed at a flow depends on that flow.
CrossingFixture Prepared() {
  Barrel box;
  CrossingFixture x(box, {50.0, 100.0, 200.0}, 0.0, 0.6);
  TailwaterChannelData& ch = x.crossing.m_tailwaterChannel;
  ch.m_channelType = kTailwaterRectangular;
  ch.m_bottomWidth = 10.0;
  ch.m_manningsN = 0.03;
  ch.m_channelSlope = 0.002;
  x.Prepare();
  return x;
}

void ExpectSameAnswer(const CulvertRunAnswer& a, const CulvertRunAnswer& b) {
  EXPECT_TRUE(SameBits(a.inletControlDepth, b.inletControlDepth));
  EXPECT_TRUE(SameBits(a.outletControlDepth, b.outletControlDepth));
  EXPECT_TRUE(SameBits(a.fullFlowOutletControlDepth, b.fullFlowOutletControlDepth));
  EXPECT_TRUE(SameBits(a.criticalDepth, b.criticalDepth));
  EXPECT_TRUE(SameBits(a.tailwaterDepth, b.tailwaterDepth));
  EXPECT_TRUE(SameBits(a.tailwaterVelocity, b.tailwaterVelocity));
  EXPECT_EQ(a.flowTypeCode, b.flowTypeCode);
  EXPECT_EQ(a.steepInletControlNote, b.steepInletControlNote);
  EXPECT_EQ(a.mildInletControlNote, b.mildInletControlNote);
}

TEST_F(CulvertRunRequestTest, TheSameRequestGetsTheSameAnswerWhateverTheFieldsHeld) {
  struct Case {
    const char* name;
    CulvertRunMode mode;
    bool tailwaterAtFlow;
    int flowIndex;
  } cases[] = {
      {"inlet control, tailwater at the channel's flow", kRunInletControl, true, 0},
      {"outlet control, tailwater at the channel's flow", kRunOutletControl, true, 0},
      {"inlet control on a stored row", kRunInletControl, false, 1},
      {"outlet control on a stored row", kRunOutletControl, false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CulvertRunRequest request = runtest::RunAt(k.mode, 100.0);
    request.tailwaterFlow = 150.0;
    request.flowIndex = k.flowIndex;
    request.tailwaterAtFlow = k.tailwaterAtFlow;

    CrossingFixture fresh = Prepared();
    const CulvertRunAnswer first = fresh.crossing.RunCulvert(request);
    ASSERT_GT(first.tailwaterDepth, 0.0);

    // Another flow, tailwater flow, row and mode in the fields that once asked a run, and
    // other answers in the output block's working values.
    CrossingFixture stale = Prepared();
    EQV7CulvertCalcs& culvert = stale.culvert();
    culvert.m_culvertFlow = 7.0;
    culvert.m_flowOverride = 400.0;
    stale.crossing.m_currentFlowIndex = 2;
    stale.crossing.m_runMode = kRunPrepare;
    EQV7Output& out = stale.out();
    out.m_currentTailwaterDepth = 3.3;
    out.m_currentTailwaterVelocity = 9.0;
    out.m_currentInletControlDepth = 42.0;
    out.m_currentOutletControlDepth = -3.0;
    out.m_currentCriticalDepth = 5.0;
    const CulvertRunAnswer again = stale.crossing.RunCulvert(request);
    ExpectSameAnswer(first, again);

    // The record of the run in progress, and the working values the profile views read.
    EXPECT_EQ(stale.crossing.m_runMode, k.mode);
    EXPECT_EQ(stale.crossing.m_currentFlowIndex, k.flowIndex);
    EXPECT_TRUE(SameBits(out.m_currentTailwaterDepth, again.tailwaterDepth));
    if (k.mode == kRunInletControl) {
      EXPECT_TRUE(SameBits(out.m_currentInletControlDepth, again.inletControlDepth));
      EXPECT_DOUBLE_EQ(culvert.m_culvertFlow, 100.0);
      EXPECT_EQ(again.outletControlDepth, 0.0);
    } else {
      EXPECT_TRUE(SameBits(out.m_currentOutletControlDepth, again.outletControlDepth));
      EXPECT_TRUE(SameBits(out.m_currentCriticalDepth, again.criticalDepth));
      EXPECT_EQ(again.inletControlDepth, 0.0);
    }
  }
}

// The tailwater a run stands on: the larger of the run flow and the channel's flow, or the
// stored elevation of the request's row above the channel invert.
TEST_F(CulvertRunRequestTest, TheRequestChoosesTheTailwater) {
  CrossingFixture x = Prepared();
  const std::vector<double> stored = x.out().m_TWELEV;
  ASSERT_GE(stored.size(), 3u);
  ASSERT_NE(stored[1], stored[2]);
  CulvertRunRequest atFlow = runtest::RunAt(kRunInletControl, 100.0);
  atFlow.tailwaterAtFlow = true;
  atFlow.tailwaterFlow = 200.0;
  CulvertRunRequest ownFlow = atFlow;
  ownFlow.flow = 200.0;
  ownFlow.tailwaterFlow = 50.0;
  // The channel carries 200 cfs in both.
  EXPECT_TRUE(SameBits(x.crossing.RunCulvert(atFlow).tailwaterDepth,
                       x.crossing.RunCulvert(ownFlow).tailwaterDepth));
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    CulvertRunRequest onRow = runtest::RunAt(kRunInletControl, 100.0);
    onRow.flowIndex = row;
    EXPECT_DOUBLE_EQ(x.crossing.RunCulvert(onRow).tailwaterDepth,
                     stored[static_cast<size_t>(row)] - runtest::kChannelInvert);
  }
}

// The reach record's current-flow selector follows the request where it names a flow and is
// left as it stands where it does not.
TEST_F(CulvertRunRequestTest, TheAopSelectorIsSetOnlyWhenTheRequestNamesAFlow) {
  const struct {
    std::optional<int> aopFlow;
    int expected;
  } cases[] = {{std::nullopt, 2}, {0, 0}, {1, 1}};
  for (const auto& k : cases) {
    CrossingFixture x = Prepared();
    auto reach = std::make_shared<AOP::ReachData>();
    x.out().m_reachData = reach;
    reach->m_currentFlow = 2;
    CulvertRunRequest request = runtest::RunAt(kRunInletControl, 100.0);
    request.aopFlow = k.aopFlow;
    x.crossing.RunCulvert(request);
    EXPECT_EQ(reach->m_currentFlow, k.expected);
  }
}

}  // namespace
}  // namespace culvert_run_request_test_file
