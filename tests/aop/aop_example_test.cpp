// The bundled AOP example: the stored crossing once with its reach record and once with its
// low-flow record (the second threshold set), as our project writer wrote them, read back
// against the builder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aop_data/reach_data.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "stored_aop_case.h"
#include "test_support.h"

namespace aop_example_test_file {

namespace {

// Reads the bundled example project into the global crossing list and compares it with the same
// case built in memory by StoredAopCase. Crossing 0 is checked with its reach record and crossing
// 1 with its low-flow record; both tests then compute the read and the built record and compare
// the results, which exposes input lost on the way. The last test writes the project out again and
// compares the bytes. Since the tests work on one global project state, the fixture resets it
// around each of them.
const std::string kExample = std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7";

// The crossings, project cards and analysis options outlive a single test. Resetting them before
// and after means a test neither sees what ran earlier nor leaves a loaded project for the next
// one.
class AopExample : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetProjectStore();
    ResetProjectCards();
    ResetAnalysisOptions();
  }
};

TEST_F(AopExample, TheExampleHoldsTheStoredCrossingAndItsReach) {
  qv7test::StoredAopCase built;
  ASSERT_TRUE(daReadQV7ProjectFile(kExample, false));
  // Asserted rather than expected: a shorter list must end the test before g_crossings is indexed.
  ASSERT_EQ(GetCrossingCount(), 2);
  ECrossing& crossing = g_crossings[0];
  EXPECT_FALSE(crossing.m_output.m_lowFlowData);

  // Values given as literals are checked independently of the builder, so a mistake shared by the
  // builder and the file would still show.
  EXPECT_DOUBLE_EQ(crossing.m_output.m_crossingFlow.m_designFlow, 103.0);
  EXPECT_DOUBLE_EQ(crossing.m_output.m_crossingFlow.m_maximumFlow, 150.0);
  EXPECT_EQ(crossing.m_tailwaterChannel.m_channelType, kTailwaterIrregular);
  EXPECT_EQ(crossing.m_tailwaterChannel.m_crossSection.m_elevations,
            built.crossing.m_tailwaterChannel.m_crossSection.m_elevations);
  EXPECT_DOUBLE_EQ(crossing.m_roadway.m_crestElevation, 101.66);
  ASSERT_EQ(crossing.m_culverts.size(), 1u);
  const EQV7CulvertCalcs& culvert = crossing.m_culverts[0];
  EXPECT_EQ(culvert.m_shapeCode, 1);
  EXPECT_DOUBLE_EQ(culvert.m_rise, 6.0);
  EXPECT_DOUBLE_EQ(culvert.m_embedmentDepth, 24.0);
  EXPECT_DOUBLE_EQ(culvert.m_manningsN, 0.06);
  EXPECT_EQ(culvert.m_inletConfiguration, built.culvert().m_inletConfiguration);
  EXPECT_DOUBLE_EQ(culvert.m_siteData.m_inletStation, 283.0);
  EXPECT_DOUBLE_EQ(culvert.m_siteData.m_outletElevation, 93.95);

  // Stops on an empty pointer, since the next line dereferences it.
  ASSERT_TRUE(crossing.m_output.m_reachData);
  AOP::ReachData& reach = *crossing.m_output.m_reachData;
  const AOP::ReachData& want = built.reach;
  EXPECT_DOUBLE_EQ(reach.m_flowHigh, 8.08);
  EXPECT_DOUBLE_EQ(reach.m_flowPeak, 103.0);
  // The counts are asserted first because the loops below index five upstream and four downstream
  // sections.
  ASSERT_EQ(reach.m_numUpstreamCrossSections, 5);
  ASSERT_EQ(reach.m_numDownstreamCrossSections, 4);
  EXPECT_EQ(reach.m_upstreamStations, want.m_upstreamStations);
  EXPECT_EQ(reach.m_downstreamStations, want.m_downstreamStations);
  for (int i = 0; i < 5; ++i) {
    const ChannelCalcs::EChannelCalcs& s = reach.m_upstreamCrossSections[i];
    EXPECT_EQ(s.m_channel.m_crossSection.m_stations,
              want.m_upstreamCrossSections[i].m_channel.m_crossSection.m_stations);
    EXPECT_EQ(s.m_channel.m_crossSection.m_elevations,
              want.m_upstreamCrossSections[i].m_channel.m_crossSection.m_elevations);
    EXPECT_EQ(s.m_channelType, ChannelCalcs::kCustomSection);
    EXPECT_FALSE(s.m_useStationN);
    EXPECT_DOUBLE_EQ(s.m_manningsN, 0.015);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reach.m_downstreamCrossSections[i].m_channel.m_crossSection.m_elevations,
              want.m_downstreamCrossSections[i].m_channel.m_crossSection.m_elevations);
  }
  EXPECT_DOUBLE_EQ(reach.m_downstreamSlopes[3], 0.223);
  EXPECT_EQ(reach.m_streamEquilibrium, 0);
  EXPECT_EQ(reach.m_channelSupportDesign, 0);
  ASSERT_EQ(reach.m_numReachGradations, 2);
  EXPECT_DOUBLE_EQ(reach.m_reachGradations[0].m_d84, 0.636);
  // The second gradation holds no size for D50 but still counts as an entry, and its name must
  // survive the round trip.
  EXPECT_DOUBLE_EQ(reach.m_reachGradations[1].m_d50, 0.0);
  EXPECT_EQ(reach.m_reachGradations[1].GetName(), "Streambed Gradation");
  EXPECT_EQ(reach.m_reachGradationStart, want.m_reachGradationStart);
  EXPECT_EQ(reach.m_reachGradationStop, want.m_reachGradationStop);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d95, 0.935) << "the reach average";

  // The reach of the read record computes as the built one does: sections, stations,
  // slopes, n and gradations came back whole.
  reach.m_crossing = &crossing;
  // Both records go through the same calls in the same order, so a difference in the results
  // points to the input that was read.
  for (AOP::ReachData* r : {&reach, &built.reach}) {
    r->ComputeReachSlopes();
    r->ComputeReachHydraulics();
  }
  // These comparisons allow no tolerance: the values read must be close enough to the built ones
  // to give identical results.
  EXPECT_EQ(reach.m_upstreamSlopes, built.reach.m_upstreamSlopes);
  EXPECT_EQ(reach.m_peakFlowReachResults.m_shears, built.reach.m_peakFlowReachResults.m_shears);
  EXPECT_EQ(reach.m_lowFlowReachResults.m_depths, built.reach.m_lowFlowReachResults.m_depths);
  // One depth for each section: five upstream and four downstream.
  EXPECT_EQ(reach.m_lowFlowReachResults.m_depths.size(), 9u);
}

TEST_F(AopExample, TheSecondCrossingHoldsTheStoredLowFlowRecord) {
  qv7test::StoredAopCase built;
  // Puts the built record on the second threshold set, the one the file stores, before anything is
  // compared with it.
  crossingCases::SetAopStoredLowFlowThresholds(built.lowFlow, 2);
  ASSERT_TRUE(daReadQV7ProjectFile(kExample, false));
  ASSERT_EQ(GetCrossingCount(), 2);
  ECrossing& crossing = g_crossings[1];
  EXPECT_EQ(crossing.m_name, "Low Flow");
  EXPECT_FALSE(crossing.m_output.m_reachData);
  ASSERT_EQ(crossing.m_culverts.size(), 1u);
  EXPECT_DOUBLE_EQ(crossing.m_culverts[0].m_embedmentDepth, 24.0);
  EXPECT_EQ(crossing.m_tailwaterChannel.m_crossSection.m_stations,
            built.crossing.m_tailwaterChannel.m_crossSection.m_stations);

  ASSERT_TRUE(crossing.m_output.m_lowFlowData);
  AOP::LowFlowData& read = *crossing.m_output.m_lowFlowData;
  const AOP::LowFlowData& want = built.lowFlow;
  EXPECT_DOUBLE_EQ(read.m_flowLow, want.m_flowLow);
  EXPECT_DOUBLE_EQ(read.m_flowHigh, want.m_flowHigh);
  EXPECT_DOUBLE_EQ(read.m_flowPeak, want.m_flowPeak);
  EXPECT_DOUBLE_EQ(read.m_maxThresholdVelocity, 2.0);
  // Rounding to six decimals shifts a value by at most 0.0000005, which the tolerance covers.
  EXPECT_NEAR(read.m_minThresholdDepth, want.m_minThresholdDepth, 1e-6) << "six decimals";
  EXPECT_DOUBLE_EQ(read.m_minThresholdWidth, 0.0) << "never stored";
  EXPECT_EQ(read.m_numSlices, 40);
  // Reading restores the input and not a finished computation, so Compute has to run before the
  // slice results can be used.
  EXPECT_FALSE(read.m_computed);

  // The read record computes as the built one does (the width is the builder's again).
  read.m_crossing = &crossing;
  read.m_minThresholdWidth = want.m_minThresholdWidth;
  // The crossing receives a copy taken before Compute runs, so the results compared below are
  // those of built.lowFlow itself.
  built.crossing.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>(built.lowFlow);
  ASSERT_TRUE(read.Compute());
  ASSERT_TRUE(built.lowFlow.Compute());
  // Slice results must match exactly even though the stored threshold depth may differ slightly
  // from the built one.
  EXPECT_EQ(read.m_sliceVelocityQh, built.lowFlow.m_sliceVelocityQh);
  EXPECT_EQ(read.m_sliceDepthQl, built.lowFlow.m_sliceDepthQl);
  EXPECT_EQ(read.m_sliceStatesQh, built.lowFlow.m_sliceStatesQh);
  // The two answers differ, so a record with its Qh and Ql results swapped would fail here.
  EXPECT_TRUE(read.GetThresholdMetQh());
  EXPECT_FALSE(read.GetThresholdMetQl());
}

// Reader and writer must together keep everything the file holds. A deliberate change to the
// written format also makes this test fail until the example is written anew.
TEST_F(AopExample, WrittenAgainTheExampleIsUnchanged) {
  qv7test::ScopedTempDir dir;
  ASSERT_TRUE(daReadQV7ProjectFile(kExample, false));
  const std::string out = dir.path() + "again.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(out));
  // Comparing bytes also covers number formatting, the order of entries and line ends, which the
  // field checks above cannot see.
  EXPECT_EQ(qv7test::ReadFileBytes(out), qv7test::ReadFileBytes(kExample));
}

}  // namespace

}  // namespace aop_example_test_file
