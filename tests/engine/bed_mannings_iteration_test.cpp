// Bed Manning's n iteration against an AOP record double whose bed n the test
// scripts, and the AOP profile lists the per-flow run hands over.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "aop_data/aop_data.h"
#include "culvert_run_fixture.h"
#include "engine/profile/direct_step.h"

namespace bed_mannings_iteration_test_file {

namespace {

using runtest::Barrel;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

// Answers the bed n of the current flow from a script of the round number.
class ScriptedReach : public AOP::ReachData {
 public:
  std::function<double(int)> script;
  int computeCalls = 0;
  double lastSetN = 0.0;
  bool setCalled = false;

 protected:
  bool ComputeManningsNForFlow(int, double&, double&, double&) override {
    ++computeCalls;
    return true;
  }
  double GetManningsNForFlow(int) const override { return script(computeCalls); }
  void SetManningsNForFlow(int, double n) override {
    setCalled = true;
    lastSetN = n;
  }
};

class BedManningsIterationTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;

  // A prepared mild box at 100 cfs and a run for it, iterated with the record.
  void Iterate(ScriptedReach& record) {
    Barrel box;
    CrossingFixture x(box, {100.0}, kChannelInvert + 2.5);
    x.Prepare();
    EQV7CulvertCalcs& c = x.culvert();
    c.m_barrelFlow = 100.0;
    c.m_bottomShare = 1.0;  // the box formulas keep it: the composite n is the bottom n
    const double yc = c.ComputeCriticalDepth(100.0);
    const double yn = c.ComputeNormalDepth();
    DirectStep::EDirectStep run(&c, 100.0, 0.001, 100.0, 100.1, 100.0, 4.0, yn, yc, 0.05, nullptr);
    run.m_outletDepth = 2.5;
    run.SetDirection(1);
    c.IterateBedManningsNFor(x.out(), run, record);
    bottomN = c.m_bottomManningsN;
    tableN = c.m_manningsNTable[static_cast<std::size_t>(std::max(record.m_currentFlow, 0))];
  }

  static ScriptedReach Record(double start, double grain) {
    ScriptedReach r;
    r.m_bedRoughnessIteration = true;
    r.m_currentFlow = AOP::kHighFlow;
    r.m_savedCulvertBottomN = start;
    r.m_bedD50 = grain;
    return r;
  }

  double bottomN = 0.0;
  double tableN = 0.0;
};

TEST_F(BedManningsIterationTest, ConstantBedNConverges) {
  ScriptedReach r = Record(0.02, 0.1);
  r.script = [](int) { return 0.03; };
  Iterate(r);
  EXPECT_DOUBLE_EQ(bottomN, 0.03);
  EXPECT_DOUBLE_EQ(tableN, 0.03);
  EXPECT_TRUE(r.m_manningsNConverged[AOP::kHighFlow]);
  EXPECT_LT(r.computeCalls, 10);
}

TEST_F(BedManningsIterationTest, WithoutGradationTheRecordNStandsAsTheUsers) {
  ScriptedReach r = Record(0.025, 0.0);
  r.script = [](int) { return 0.05; };
  Iterate(r);
  EXPECT_DOUBLE_EQ(bottomN, 0.025);
  EXPECT_EQ(r.computeCalls, 0);
  EXPECT_TRUE(r.m_overrideManningsN[AOP::kHighFlow]);
  EXPECT_DOUBLE_EQ(r.m_userManningsN[AOP::kHighFlow], 0.025);
  EXPECT_FALSE(r.m_overrideManningsN[AOP::kLowFlow]);
}

TEST_F(BedManningsIterationTest, OverrideEndsOnTheUserN) {
  ScriptedReach r = Record(0.02, 0.1);
  r.script = [](int) { return 0.03; };
  r.m_overrideManningsN[AOP::kHighFlow] = true;
  r.m_userManningsN[AOP::kHighFlow] = 0.045;
  Iterate(r);
  EXPECT_DOUBLE_EQ(bottomN, 0.045);
  EXPECT_DOUBLE_EQ(tableN, 0.045);
}

TEST_F(BedManningsIterationTest, RepeatedNegativeEstimatesStop) {
  // 0.02 halves to 0.01, 0.005, 0.0025, 0.00125: the fourth negative estimate in a
  // row below 0.005 ends it.
  ScriptedReach r = Record(0.02, 0.1);
  r.script = [](int) { return -1.0; };
  Iterate(r);
  EXPECT_FALSE(r.m_manningsNConverged[AOP::kHighFlow]);
  EXPECT_TRUE(r.setCalled);
  EXPECT_DOUBLE_EQ(r.lastSetN, -1.0);
  EXPECT_EQ(r.computeCalls, 1 + 5);
}

TEST_F(BedManningsIterationTest, OscillationStopsAfterFiftyRounds) {
  ScriptedReach r = Record(0.02, 0.1);
  r.script = [](int call) { return call % 2 == 0 ? 0.02 : 0.04; };
  Iterate(r);
  EXPECT_FALSE(r.m_manningsNConverged[AOP::kHighFlow]);
  EXPECT_EQ(r.computeCalls, 1 + 50);
}

TEST_F(BedManningsIterationTest, NoSelectedFlowAndEqualNDoesNothing) {
  ScriptedReach r = Record(0.012, 0.1);
  r.m_currentFlow = AOP::kNoFlow;
  r.script = [](int) { return 0.03; };
  Iterate(r);
  EXPECT_DOUBLE_EQ(bottomN, 0.012);
  EXPECT_EQ(r.computeCalls, 0);
}

// Full barrels hand over the section lists: shear, depth, velocity, friction slope and
// two zero top widths, to the list of the flow the selector names.
TEST_F(BedManningsIterationTest, FullBarrelProfileListsPerDesignFlow) {
  Barrel box;
  CrossingFixture x(box, {60.0, 80.0, 100.0}, kChannelInvert + 4.5);
  auto reach = std::make_shared<AOP::ReachData>();
  reach->m_bedRoughnessIteration = true;
  reach->m_savedCulvertBottomN = 0.012;  // no gradation: the bed n is the barrel's
  x.out().m_reachData = reach;
  auto lowFlow =
      std::make_shared<AOP::LowFlowData>();  // switched off: never selected, still advanced
  x.out().m_lowFlowData = lowFlow;
  x.Prepare();
  x.RunFull();
  const double flows[3] = {60.0, 80.0, 100.0};
  const std::vector<double>* lists[3][5] = {
      {&reach->m_lowShearProfile, &reach->m_lowDepthProfile, &reach->m_lowVelocityProfile,
       &reach->m_lowFrictionSlopeProfile, &reach->m_lowTopWidthProfile},
      {&reach->m_highShearProfile, &reach->m_highDepthProfile, &reach->m_highVelocityProfile,
       &reach->m_highFrictionSlopeProfile, &reach->m_highTopWidthProfile},
      {&reach->m_peakShearProfile, &reach->m_peakDepthProfile, &reach->m_peakVelocityProfile,
       &reach->m_peakFrictionSlopeProfile, &reach->m_peakTopWidthProfile}};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(x.out().m_flowTypeTextTable[f][0], "FFf");
    const double v = flows[f] / 24.0;
    const double r = 24.0 / 20.0;
    const double sf = std::pow(0.012 * v / (1.486 * std::pow(r, 2.0 / 3.0)), 2.0);
    const std::vector<double> want[5] = {
        {62.4 * r * sf, 62.4 * r * sf}, {4.0, 4.0}, {v, v}, {sf, sf}, {0.0, 0.0}};
    for (int k = 0; k < 5; ++k) {
      ASSERT_EQ(lists[f][k]->size(), 2u) << k;
      for (int p = 0; p < 2; ++p) EXPECT_NEAR((*lists[f][k])[p], want[k][p], 1e-9) << k;
    }
  }
  // Four flow rows advanced both selectors.
  EXPECT_EQ(reach->m_currentFlow, 4);
  EXPECT_EQ(lowFlow->m_currentFlow, -1 + 4);
}

TEST_F(BedManningsIterationTest, OutletControlRunsCopyNoLists) {
  Barrel box;
  CrossingFixture x(box, {60.0}, kChannelInvert + 4.5);
  auto reach = std::make_shared<AOP::ReachData>();
  reach->m_bedRoughnessIteration = true;
  reach->m_savedCulvertBottomN = 0.012;
  x.out().m_reachData = reach;
  x.Prepare();
  x.crossing.RunCulvert(runtest::RunAt(kRunOutletControl, 60.0));
  EXPECT_EQ(reach->m_currentFlow, AOP::kNoFlow);
  EXPECT_TRUE(reach->m_lowDepthProfile.empty());
  EXPECT_TRUE(reach->m_highDepthProfile.empty());
  EXPECT_TRUE(reach->m_peakDepthProfile.empty());
}

}  // namespace

}  // namespace bed_mannings_iteration_test_file
