// Step-size control of the direct-step run, with marches scripted by a subclass
// that records the depth step of every attempt.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/profile/direct_step.h"
#include "tests/engine/direct_step_fixtures.h"

namespace direct_step_control_test_file {

using DirectStep::EDirectStep;

namespace {

struct Outcome {
  bool ok;
  int points;
  int failures;    // added to the run's failure count
  bool enlarge;    // an adverse first step: step x 10
  double spacing;  // station spacing of the march points
  double inletDepth;
  double outletDepth;
};

class ScriptedMarchRun : public EDirectStep {
 public:
  using EDirectStep::EDirectStep;
  bool MarchDownstream() override { return Play(m_dnX, m_dnDepth); }
  bool MarchUpstream() override { return Play(m_upX, m_upDepth); }

  std::vector<Outcome> script;
  std::vector<double> steps;

 private:
  bool Play(std::vector<double>& x, std::vector<double>& depth) {
    steps.push_back(m_depthStep);
    const Outcome o = steps.size() <= script.size() ? script[steps.size() - 1] : script.back();
    x.clear();
    depth.clear();
    for (int i = 0; i < o.points; ++i) {
      x.push_back(i * o.spacing);
      depth.push_back(o.points > 1
                          ? o.inletDepth + (o.outletDepth - o.inletDepth) * i / (o.points - 1)
                          : o.inletDepth);
    }
    m_failureCount += o.failures;
    if (o.enlarge) {
      m_stepEnlarged = true;
      m_depthStep *= 10;
    }
    m_resultInletDepth = o.inletDepth;
    m_resultOutletDepth = o.outletDepth;
    return o.ok;
  }
};

class DirectStepControl : public ::testing::Test {
 protected:
  std::unique_ptr<ScriptedMarchRun> MakeRun() {
    auto run =
        std::make_unique<ScriptedMarchRun>(&culvert, 100, 0.0, 100, 100, 100, 4, 1, 2, 0.05, &code);
    run->m_length = 100;
    run->SetDirection(0);
    run->m_depthsDecrease = false;
    return run;
  }
  EQV7CulvertCalcs culvert = dstest::MakeBoxCulvert();
  int code = 2;
};

}  // namespace

TEST_F(DirectStepControl, TooFewPointsRerunWithAFinerStep) {
  struct Case {
    const char* name;
    bool depthsDecrease;
    double inletDepth, outletDepth;
    double expectedThirdStep;  // 0: the second step / 10
  };
  const Case cases[] = {
      {"depths fall downstream", false, 2.0, 1.5, 0.5 / 21},
      {"depths rise, sign reversed", true, 1.5, 2.0, 0.5 / 21},
      {"no depth range left", false, 1.5, 2.0, 0},
  };
  for (const Case& k : cases) {
    ScriptedMarchRun run(&culvert, 100, 0.0, 100, 100, 100, 4, 1, 2, 0.05, &code);
    run.m_length = 100;
    run.m_depthsDecrease = k.depthsDecrease;
    run.script = {{false, 5, 0, false, 10, 2.0, 1.0},
                  {true, 7, 0, false, 10, k.inletDepth, k.outletDepth},
                  {true, 12, 0, false, 10, 2.0, 1.5}};
    bool ok = false;
    run.RunWithStepControl(ok);
    EXPECT_TRUE(ok) << k.name;
    ASSERT_EQ(run.steps.size(), 3u) << k.name;
    EXPECT_DOUBLE_EQ(run.steps[0], 0.05) << k.name;
    EXPECT_DOUBLE_EQ(run.steps[1], 1.0 / 20.5) << k.name;
    const double third = k.expectedThirdStep > 0 ? k.expectedThirdStep : run.steps[1] / 10;
    EXPECT_DOUBLE_EQ(run.steps[2], third) << k.name;
    EXPECT_DOUBLE_EQ(run.m_depthStep, third) << k.name;
  }
}

TEST_F(DirectStepControl, ThirdFailureEndsTheAttempts) {
  auto owned = MakeRun();
  ScriptedMarchRun& run = *owned;
  // Three failed marches covering 30 %, 60 % and 15 % of the barrel.
  run.script = {{false, 5, 1, false, 10, 2.0, 1.5},
                {false, 5, 1, false, 20, 2.0, 1.5},
                {false, 5, 1, false, 5, 2.0, 1.5},
                {true, 12, 0, false, 8, 2.0, 1.5}};
  bool ok = false;
  run.RunWithStepControl(ok);
  ASSERT_EQ(run.steps.size(), 4u);
  EXPECT_DOUBLE_EQ(run.steps[1], 0.5 / 20.5);
  EXPECT_DOUBLE_EQ(run.steps[2], 0.5 / 21);
  // The final run takes the step that covered the most.
  EXPECT_DOUBLE_EQ(run.steps[3], run.steps[1]);
  EXPECT_TRUE(ok);
}

TEST_F(DirectStepControl, EnlargementsRaiseTheLimitToSeventeen) {
  auto owned = MakeRun();
  ScriptedMarchRun& run = *owned;
  run.script = {{false, 1, 0, true, 10, 2.0, 2.0}};
  bool ok = false;
  run.RunWithStepControl(ok);
  // 17 attempts and one final run, never more.
  ASSERT_EQ(run.steps.size(), 18u);
  // The last allowed attempt steps by |hmin|, 1 ft while no success set it.
  EXPECT_DOUBLE_EQ(run.steps[16], 1.0);
  // Nothing succeeded or covered anything: the final run uses a tenth of the first step.
  EXPECT_DOUBLE_EQ(run.steps[17], 0.005);
  EXPECT_FALSE(ok);
}

TEST_F(DirectStepControl, FinalRunPrefersTheSmallestSuccessfulStep) {
  auto owned = MakeRun();
  ScriptedMarchRun& run = *owned;
  run.script = {{true, 3, 0, false, 10, 2.0, 1.5},
                {false, 5, 1, false, 10, 2.0, 1.5},
                {false, 5, 1, false, 10, 2.0, 1.5},
                {false, 5, 1, false, 10, 2.0, 1.5},
                {true, 3, 0, false, 10, 2.0, 1.5}};
  bool ok = false;
  run.RunWithStepControl(ok);
  ASSERT_EQ(run.steps.size(), 5u);
  EXPECT_DOUBLE_EQ(run.steps[1], 0.5 / 20.5);
  EXPECT_DOUBLE_EQ(run.steps[4], 0.05);
  // The final run's result stands, whatever its point count.
  EXPECT_TRUE(ok);
}

TEST_F(DirectStepControl, FullBarrelProfileNeedsNoUpstreamMarch) {
  auto owned = MakeRun();
  ScriptedMarchRun& run = *owned;
  run.SetDirection(1);
  run.m_fullBarrelProfile = true;
  run.script = {{false, 1, 0, false, 10, 2.0, 2.0}};
  bool ok = false;
  run.RunWithStepControl(ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(run.steps.empty());
}

}  // namespace direct_step_control_test_file
