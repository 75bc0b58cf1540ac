// The barrel-size search: size steps, the design criteria one at a time, the low-flow
// channel's depth, and the trial loop through an analysis double.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "aop_data/reach_data.h"
#include "aop/reach_computation.h"
#include "engine/crossing/crossing.h"
#include "engine/barrel/shape_db_apply.h"
#include "stored_aop_case.h"

namespace barrel_search_test_file {

namespace {

using StoredCase = qv7test::StoredAopCase;

bool Step(AOP::ReachData& reach, bool larger, bool reset = false) {
  return reach.StepBarrelSize(larger, reset);
}

TEST(BarrelSearch, CircularAndBoxSteps) {
  StoredCase c;
  EQV7CulvertCalcs& culvert = c.culvert();
  struct Case {
    int shape;
    double rise, span;
    bool larger;
    bool result;
    double riseAfter, spanAfter;
  };
  const Case cases[] = {
      {1, 4.25, 4.25, false, false, 4.25, 4.25},  // 4.0 is the floor: refused
      {1, 4.5, 4.5, false, true, 4.25, 4.25},
      {1, 4.0, 4.0, true, true, 4.25, 4.25},
      {1, 3.5, 3.5, true, false, 3.5, 3.5},  // a step that stays at or below 4.0 is refused
      {2, 5.0, 6.0, true, true, 5.0, 6.25},  // a box steps its span only
      {2, 5.0, 4.5, false, true, 5.0, 4.25},
      {2, 6.0, 4.25, false, false, 6.0, 4.25},  // the floor holds for the span
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.shape << " " << k.rise << " " << k.larger);
    culvert.m_shapeCode = k.shape;
    culvert.m_rise = k.rise;
    culvert.m_span = k.span;
    EXPECT_EQ(Step(c.reach, k.larger), k.result);
    EXPECT_DOUBLE_EQ(culvert.m_rise, k.riseAfter);
    EXPECT_DOUBLE_EQ(culvert.m_span, k.spanAfter);
  }
  // Reset: 4 ft by 4 ft and no low-flow channel.
  for (int shape : {1, 2}) {
    culvert.m_shapeCode = shape;
    culvert.m_rise = 7.0;
    culvert.m_span = 9.0;
    c.reach.m_lowFlowChannel = true;
    EXPECT_TRUE(Step(c.reach, false, true));
    EXPECT_DOUBLE_EQ(culvert.m_rise, 4.0);
    EXPECT_DOUBLE_EQ(culvert.m_span, 4.0);
    EXPECT_FALSE(c.reach.m_lowFlowChannel);
  }
}

// Concrete horizontal ellipses (shape 3, material 2): 23 sizes from 23 x 14 in to
// 180 x 116 in; 76 x 48 in is the first reaching 4 ft both ways.
TEST(BarrelSearch, DatabaseShapesStepThroughTheirSizeTable) {
  StoredCase c;
  EQV7CulvertCalcs& culvert = c.culvert();
  culvert.m_shapeCode = 3;
  culvert.m_material = 2;
  culvert.m_sizeCategory = 0;
  culvert.m_sizeTable = 0;
  culvert.m_sizeIndex = 20;
  ApplyShapeSize(3, 2, 0, 0, culvert.m_sizeIndex, culvert);
  ASSERT_DOUBLE_EQ(culvert.m_rise, 97.0 / 12.0);

  // Reset walks down, then up to 76 x 48, and the smaller step takes 68 x 43.
  EXPECT_TRUE(Step(c.reach, false, true));
  EXPECT_EQ(culvert.m_sizeIndex, 9);
  EXPECT_NEAR(culvert.m_span, 68.0 / 12.0, 1e-12);
  EXPECT_NEAR(culvert.m_rise, 43.0 / 12.0, 1e-12);
  EXPECT_TRUE(Step(c.reach, true));
  EXPECT_EQ(culvert.m_sizeIndex, 10);
  EXPECT_NEAR(culvert.m_rise, 4.0, 1e-12);

  culvert.m_sizeIndex = 22;
  EXPECT_FALSE(Step(c.reach, true));
  EXPECT_EQ(culvert.m_sizeIndex, 22);
  culvert.m_sizeIndex = 0;
  EXPECT_FALSE(Step(c.reach, false));
  EXPECT_EQ(culvert.m_sizeIndex, 0);
  // A shape without a size table has no step.
  culvert.m_shapeCode = 5;
  culvert.m_material = 1;
  EXPECT_FALSE(Step(c.reach, true));
}

// A record whose every criterion holds on a 6-ft barrel embedded 2.2 ft.
void MeetEveryCriterion(StoredCase& c) {
  AOP::ReachData& r = c.reach;
  c.culvert().m_rise = 6.0;
  c.culvert().m_embedmentDepth = 2.2 * 12.0;
  r.m_acceptableEmbedment = 2.0;
  r.m_bedStableQh = true;
  r.m_bedStableQp = true;
  r.m_velocityAcceptable = true;
  for (int f = 0; f < 3; ++f) {
    r.m_bedManningsN[f].m_manningsN = 0.03;
    r.m_manningsNConverged[f] = true;
  }
  r.m_culvertCarriedAopFlows = true;
}

TEST(BarrelSearch, EachCriterionFailsTheDesignAlone) {
  struct Case {
    const char* what;
    void (*change)(StoredCase&);
    bool meets;
  };
  const Case cases[] = {
      {"all met", [](StoredCase&) {}, true},
      {"upper layer moves at the high flow", [](StoredCase& c) { c.reach.m_bedStableQh = false; },
       false},
      {"... but the reach bed moves as well",
       [](StoredCase& c) {
         c.reach.m_bedStableQh = false;
         c.reach.m_mobilityAcceptableQh = true;
       },
       true},
      {"upper layer moves at the peak flow", [](StoredCase& c) { c.reach.m_bedStableQp = false; },
       false},
      {"... on a stable lower layer",
       [](StoredCase& c) {
         c.reach.m_bedStableQp = false;
         c.reach.m_lowerBedStableQp = true;
       },
       true},
      {"barrel faster than the reach", [](StoredCase& c) { c.reach.m_velocityAcceptable = false; },
       false},
      {"... with the velocity option off",
       [](StoredCase& c) {
         c.reach.m_velocityAcceptable = false;
         c.reach.m_optimizeVelocity = false;
       },
       true},
      {"negative bed n at the low flow",
       [](StoredCase& c) { c.reach.m_bedManningsN[0].m_manningsN = -0.01; }, false},
      {"... overridden by the user",
       [](StoredCase& c) {
         c.reach.m_bedManningsN[0].m_manningsN = -0.01;
         c.reach.m_overrideManningsN[0] = true;
       },
       true},
      {"peak n not converged", [](StoredCase& c) { c.reach.m_manningsNConverged[2] = false; },
       false},
      {"the barrel carried not all three flows",
       [](StoredCase& c) { c.reach.m_culvertCarriedAopFlows = false; }, false},
      {"embedment short of the required",
       [](StoredCase& c) { c.culvert().m_embedmentDepth = 1.9 * 12.0; }, false},
      {"embedment above 0.4 of the rise",
       [](StoredCase& c) { c.culvert().m_embedmentDepth = 2.5 * 12.0; }, false},
      {"embedment at 0.4 of the rise, the required as well",
       [](StoredCase& c) {
         c.culvert().m_rise = 5.0;
         c.culvert().m_embedmentDepth = 24.0;
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StoredCase c;
    MeetEveryCriterion(c);
    k.change(c);
    c.reach.m_holdBarrelSize = true;
    EXPECT_EQ(c.reach.MeetsDesignCriteria(), k.meets);
    EXPECT_FALSE(c.reach.m_holdBarrelSize);
  }
}

TEST(BarrelSearch, ALowFlowChannelMakesUpAShallowBarrel) {
  struct Case {
    bool channel, depthAcceptable;
    double minDepth, shortfall, channelDepth, span;
    bool result;
    double channelAfter;
  };
  const Case cases[] = {
      {false, false, 0.02, 0.05, 0.3, 10.0, true, 0.3},  // no channel: nothing to do
      {true, true, 0.02, 0.05, 0.3, 10.0, true, 0.3},    // depth met
      {true, false, 0.10, 0.05, 0.3, 10.0, true, 0.3},   // an inch is there
      {true, false, 0.05, 0.06, 0.3, 10.0, true, 0.36},  // deepened by the shortfall
      {true, false, 0.05, 0.06, 0.3, 3.2, false, 0.32},  // span / (2 x 5) stops it at 0.32
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.minDepth << " " << k.span);
    StoredCase c;
    c.culvert().m_span = k.span;
    c.reach.m_lowFlowChannel = k.channel;
    c.reach.m_depthAcceptable = k.depthAcceptable;
    c.reach.m_minDepthInCulvert = k.minDepth;
    c.reach.m_depthShortfall = k.shortfall;
    c.reach.m_lowFlowChannelDepth = k.channelDepth;
    EXPECT_EQ(c.reach.CheckLowFlowChannelDepth(), k.result);
    EXPECT_NEAR(c.reach.GetLowFlowChannelDepth(), k.channelAfter, 1e-12);
  }
}

// ---- The trial loop through an analysis double ----------------------------------------

std::vector<double> g_risesAnalysed;

// A barrel whose bed stays put and whose flow is slow at every size: only the embedment,
// which must fit in 0.4 of the rise, can fail it.
bool QuietBedAnalysis(ECrossing& crossing, bool) {
  g_risesAnalysed.push_back(crossing.m_culverts[0].m_rise);
  AOP::ReachData& r = *crossing.m_output.m_reachData;
  r.SetLowShearProfile({0.005});
  r.SetHighShearProfile({0.01});
  r.SetPeakShearProfile({0.05});
  r.SetLowDepthProfile({0.4});
  r.SetHighDepthProfile({0.8});
  r.SetPeakDepthProfile({2.0});
  r.SetHighVelocityProfile({2.0});
  for (int f = 0; f < 3; ++f) {
    r.m_manningsNConverged[f] = true;
    r.m_bedManningsN[f].m_manningsN = 0.03;
  }
  crossing.m_output.m_TDNO = {{0.4}, {0.8}, {2.0}};
  // The barrel carries the three flows below the embankment's crest.
  crossing.m_output.m_QP = {{r.m_flowLow}, {r.m_flowHigh}, {r.m_flowPeak}};
  crossing.m_output.m_culvertHeadwaterElev = {{95.0}, {96.0}, {98.0}};
  crossing.m_output.m_headwaterElev = {95.0, 96.0, 98.0};
  r.SetBedRoughnessIteration(false);
  return true;
}

// The same bed, but below 5.5 ft of rise the barrel passes none of the flows (the roadway takes
// them all) and the headwater at the peak flow is the undefined mark below 5.25 ft.
bool DryBarrelAnalysis(ECrossing& crossing, bool aop) {
  QuietBedAnalysis(crossing, aop);
  const double rise = crossing.m_culverts[0].m_rise;  // ft
  if (rise < 5.5) {
    for (auto& row : crossing.m_output.m_QP) row[0] = 0.0;
  }
  if (rise < 5.25) crossing.m_output.m_culvertHeadwaterElev[2][0] = kUndefinedValue;
  return true;
}

class ScopedAnalysis {
 public:
  explicit ScopedAnalysis(AOP::CrossingAnalysis analysis) {
    g_risesAnalysed.clear();
    AOP::SetReachCrossingAnalysis(analysis);
  }
  ~ScopedAnalysis() { AOP::SetReachCrossingAnalysis(nullptr); }
  ScopedAnalysis(const ScopedAnalysis&) = delete;
  ScopedAnalysis& operator=(const ScopedAnalysis&) = delete;
};

// Every criterion but the embedment holds at every size; the acceptable embedment is the
// 2-ft minimum, which 0.4 of the rise first holds at 5 ft.
TEST(BarrelSearch, TheSearchEndsAtTheFirstSizeThatMeetsTheCriteria) {
  ScopedAnalysis quiet(&QuietBedAnalysis);
  StoredCase c;
  c.culvert().m_rise = c.culvert().m_span = 7.5;
  c.reach.m_lowFlowChannel = true;
  ASSERT_TRUE(c.reach.OptimizeBarrelSize());
  EXPECT_EQ(g_risesAnalysed, (std::vector<double>{4.0, 4.25, 4.5, 4.75, 5.0}));
  EXPECT_DOUBLE_EQ(c.culvert().m_rise, 5.0);
  EXPECT_DOUBLE_EQ(c.culvert().m_span, 5.0);
  EXPECT_FALSE(c.reach.m_lowFlowChannel);
  EXPECT_DOUBLE_EQ(c.reach.m_acceptableEmbedment, 2.0);
  // Embedded 0.4 x 5 ft, the bed at the outlet 0.005 ft above the streambed (92.25 ft).
  EXPECT_NEAR(c.culvert().m_embedmentDepth, 24.0, 1e-9);
  EXPECT_NEAR(c.culvert().m_siteData.m_outletElevation + 2.0, 92.25 + 0.005, 1e-9);
  EXPECT_NEAR(c.culvert().m_siteData.m_inletElevation - c.culvert().m_siteData.m_outletElevation,
              0.23, 1e-9);
  EXPECT_TRUE(c.reach.MeetsDesignCriteria());
}

// A size whose analysis did not carry the flows through the barrel never ends the search,
// however its bed checks read: the first size that carries them and holds the embedment, 5.5 ft.
TEST(BarrelSearch, ASizeThatCarriesNoneOfTheFlowsNeverMeetsTheCriteria) {
  ScopedAnalysis dry(&DryBarrelAnalysis);
  StoredCase c;
  c.culvert().m_rise = c.culvert().m_span = 7.5;
  ASSERT_TRUE(c.reach.OptimizeBarrelSize());
  EXPECT_EQ(g_risesAnalysed, (std::vector<double>{4.0, 4.25, 4.5, 4.75, 5.0, 5.25, 5.5}));
  EXPECT_DOUBLE_EQ(c.culvert().m_rise, 5.5);
  EXPECT_TRUE(c.reach.m_culvertCarriedAopFlows);
  EXPECT_TRUE(c.reach.MeetsDesignCriteria());
}

// Downward the first size that fails decides: the search ends true and leaves that size.
TEST(BarrelSearch, ADownwardSearchEndsOnTheFirstFailingSize) {
  ScopedAnalysis quiet(&QuietBedAnalysis);
  StoredCase c;
  c.culvert().m_rise = c.culvert().m_span = 6.0;
  c.reach.m_acceptableEmbedment = 2.0;
  bool larger = false;
  EXPECT_TRUE(c.reach.RunOptimizationTrials(larger));
  EXPECT_EQ(g_risesAnalysed, (std::vector<double>{5.75, 5.5, 5.25, 5.0, 4.75}));
  EXPECT_DOUBLE_EQ(c.culvert().m_rise, 4.75);
  EXPECT_FALSE(c.reach.MeetsDesignCriteria());
}

// A box steps its span and keeps its 4-ft rise, in which the 2-ft embedment never fits:
// the 402nd trial gives up.
TEST(BarrelSearch, TheTrialLoopGivesUpAfter401Passes) {
  ScopedAnalysis quiet(&QuietBedAnalysis);
  StoredCase c;
  c.culvert().m_shapeCode = 2;
  c.reach.SetNumUpstreamCrossSections(0);  // no reach to compute on every trial
  c.reach.SetNumDownstreamCrossSections(0);
  c.reach.m_optimizeVelocity = false;
  EXPECT_FALSE(c.reach.OptimizeBarrelSize());
  EXPECT_EQ(g_risesAnalysed.size(), 1u + 402u);
  EXPECT_DOUBLE_EQ(c.culvert().m_rise, 4.0);
  EXPECT_DOUBLE_EQ(c.culvert().m_span, 4.0 + 402 * 0.25);
}

TEST(BarrelSearch, NoLargerSizeEndsTheLoopAfterComputingTheLast) {
  ScopedAnalysis quiet(&QuietBedAnalysis);
  StoredCase c;
  EQV7CulvertCalcs& culvert = c.culvert();
  culvert.m_shapeCode = 3;
  culvert.m_material = 2;
  culvert.m_sizeIndex = 22;
  ApplyShapeSize(3, 2, 0, 0, culvert.m_sizeIndex, culvert);
  bool larger = true;
  EXPECT_FALSE(c.reach.RunOptimizationTrials(larger));
  EXPECT_EQ(g_risesAnalysed, std::vector<double>{116.0 / 12.0});
  EXPECT_TRUE(c.reach.m_computed);

  // A held size is recomputed without a step; the criteria then clear the hold.
  g_risesAnalysed.clear();
  culvert.m_shapeCode = 1;
  culvert.m_rise = culvert.m_span = 5.5;
  culvert.m_embedmentDepth = 25.2;  // 2.1 ft: the 2-ft minimum, within 0.4 x 5.5 ft
  c.reach.m_holdBarrelSize = true;
  EXPECT_TRUE(c.reach.RunOptimizationTrials(larger));
  EXPECT_EQ(g_risesAnalysed, std::vector<double>{5.5});
  EXPECT_FALSE(c.reach.m_holdBarrelSize);
}

}  // namespace

}  // namespace barrel_search_test_file
