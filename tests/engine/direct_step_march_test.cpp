// Direct-step marches in real box and circular barrels, checked against the
// tests' own fine-step integration, and the march closings and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/profile/direct_step.h"
#include "tests/engine/direct_step_fixtures.h"

namespace direct_step_march_test_file {

using DirectStep::EDirectStep;
using namespace dstest;

namespace {

// Pairs a culvert for the run with a separate section function for the reference integration, so
// the two sides of a comparison get their geometry by different routes. The maker is a function
// pointer because each case needs a fresh culvert.
struct Barrel {
  const char* name;
  EQV7CulvertCalcs (*make)();
  SectionFn section;
};

// The rise of 4 ft is repeated as a literal in the tests that use these barrels, in the normal and
// critical depth calls and the run's constructor, so a new size here has to be carried there too.
const Barrel kBox{"box 6 x 4", MakeBoxCulvert, BoxSection(6, 4)};
const Barrel kCircle{"circular 4", MakeCircularCulvert, CircleSection(4)};

}  // namespace

TEST(DirectStepMarch, ProfilesMatchFineStepIntegration) {
  struct Case {
    const char* profile;
    const Barrel* barrel;
    double q, slope, length;
    int direction;
    double startDepth;  // 0: critical depth
    // Reads in the upstream sense whichever way the run marches. M1 depths fall going upstream, so
    // it is true. S2 depths fall going downstream, so it is false, although that march itself
    // steps to smaller depths.
    bool depthsDecrease;
    // The sign follows the depth along the march: negative for M1 marched upstream and S2 marched
    // downstream, positive for M2, whose depth rises from the outlet towards normal depth. At
    // 0.0005 ft it is a hundred times finer than the run's 0.05 ft step.
    double referenceStep;  // signed, in the march direction
  };
  // Start depths fix the profile type. In the box at slope 0.001, critical depth is about 2.05 ft
  // and normal depth about 3.2 ft, so 3.7 starts above both (M1) and 2.2 between them (M2). The S2
  // cases start at critical depth on a steep slope.
  const Case cases[] = {
      {"M1", &kBox, 100, 0.001, 1000, 1, 3.7, true, -0.0005},
      {"M2", &kBox, 100, 0.001, 100, 1, 2.2, false, 0.0005},
      {"S2", &kBox, 100, 0.02, 40, 0, 0, false, -0.0005},
      {"M1", &kCircle, 60, 0.002, 300, 1, 3.6, true, -0.0005},
      {"M2", &kCircle, 60, 0.002, 100, 1, 2.4, false, 0.0005},
      {"S2", &kCircle, 60, 0.03, 30, 0, 0, false, -0.0005},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.barrel->name) + " " + k.profile);
    // The run writes its results back through the pointer to this culvert, so sharing one between
    // cases would let an earlier profile satisfy a later check.
    EQV7CulvertCalcs c = k.barrel->make();
    const double yn = NormalDepth(k.barrel->section, k.q, 0.012, k.slope, 4);
    const double yc = CriticalDepth(k.barrel->section, k.q, 4);
    const double start = k.startDepth > 0 ? k.startDepth : yc;
    int code = c.m_shapeCode;
    EDirectStep run(&c, k.length, k.slope, k.q, 100 + k.slope * k.length, 100, 4, yn, yc, 0.05,
                    &code);
    run.SetDirection(k.direction);
    run.m_depthsDecrease = k.depthsDecrease;
    // Only the end the march starts from is given a depth; the depth at the other end is the
    // result under test.
    if (k.direction == 1) {
      run.m_outletDepth = start;
    } else {
      run.m_inletDepth = start;
    }
    ASSERT_TRUE(run.Compute());
    EXPECT_GE(run.m_pointCount, run.m_minPoints);
    // The reference integrates over the run's own length rather than the table's, so both cover
    // exactly the same reach.
    const double L = run.m_length;
    if (k.direction == 1) {
      const double expected = ReferenceUpstreamInletDepth(k.barrel->section, k.q, 0.012, k.slope, L,
                                                          start, k.referenceStep);
      // The upstream march stores its points from the outlet to the inlet, so its last point is
      // station 0. The final profile checked further down is ordered from the inlet instead.
      EXPECT_EQ(run.m_upX.back(), 0.0);
      EXPECT_NEAR(run.m_resultInletDepth, expected, 0.01);
      EXPECT_NEAR(run.m_resultOutletDepth, start, 1e-12);
      EXPECT_NEAR(c.m_firstDepth, run.m_resultInletDepth, 1e-12);
    } else {
      const double expected = ReferenceDownstreamOutletDepth(k.barrel->section, k.q, 0.012, k.slope,
                                                             L, start, k.referenceStep);
      EXPECT_EQ(run.m_dnX.back(), L);
      EXPECT_NEAR(run.m_resultOutletDepth, expected, 0.01);
      EXPECT_NEAR(c.m_lastDepth, run.m_resultOutletDepth, 1e-12);
    }

    // The final profile runs from the inlet; every point carries its own
    // section, velocity and boundary shear, checked by hand away from the
    // interpolated end point.
    ASSERT_EQ(c.m_profilePointCount, static_cast<int>(run.m_stations.size()));
    ASSERT_EQ(run.m_outDepth.size(), run.m_stations.size());
    EXPECT_EQ(run.m_stations.front(), 0.0);
    EXPECT_NEAR(run.m_stations.back(), L, 1e-9);
    const std::size_t n = run.m_outDepth.size();
    // The march's closing point is the one left out. An upstream march closes at the inlet, index
    // 0 of the final profile; a downstream march closes at the outlet, index n - 1.
    const std::size_t first = k.direction == 1 ? 1 : 0;
    const std::size_t last = k.direction == 1 ? n : n - 1;
    for (std::size_t i = first; i < last; ++i) {
      const double y = run.m_outDepth[i];
      const double sf = FrictionSlope(k.barrel->section, k.q, 0.012, y);
      EXPECT_NEAR(run.m_outVelocity[i], k.q / k.barrel->section(y).area, 1e-4) << i;
      // Shear is the unit weight of water, 62.4 lb/ft3, times depth times friction slope, with the
      // depth and not the hydraulic radius. The tolerance is relative, plus a small absolute part
      // for very small shears.
      EXPECT_NEAR(run.m_outShear[i], 62.4 * y * sf, 1e-5 * 62.4 * y * sf + 1e-9) << i;
      const double bed = run.m_inletInvert - run.m_stations[i] * k.slope;
      EXPECT_NEAR(run.m_waterSurface[i], bed + y, 1e-9) << i;
      EXPECT_NEAR(c.m_profileWaterSurface[i][0], run.m_waterSurface[i], 1e-12) << i;
    }
  }
}

// Near normal depth the friction slope approaches the bed slope, so the step length dE / (S0 - Sf)
// grows without bound and depth steps alone would not end the march sensibly. These barrels are
// long enough to get there, and the far end must hold exactly the normal depth passed in, hence
// the exact comparisons.
TEST(DirectStepMarch, MarchesThatReachNormalDepthCloseThere) {
  {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    const double yn = NormalDepth(kBox.section, 100, 0.012, 0.001, 4);
    const double yc = CriticalDepth(kBox.section, 100, 4);
    int code = 2;
    EDirectStep run(&c, 20000, 0.001, 100, 120, 100, 4, yn, yc, 0.05, &code);
    run.SetDirection(1);
    run.m_outletDepth = 3.7;
    ASSERT_TRUE(run.Compute());
    EXPECT_EQ(run.m_upX.back(), 0.0);
    EXPECT_EQ(run.m_upDepth.back(), yn);
  }
  {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    const double yn = NormalDepth(kBox.section, 100, 0.012, 0.02, 4);
    const double yc = CriticalDepth(kBox.section, 100, 4);
    int code = 2;
    EDirectStep run(&c, 2000, 0.02, 100, 140, 100, 4, yn, yc, 0.05, &code);
    run.SetDirection(0);
    run.m_depthsDecrease = false;
    run.m_inletDepth = yc;
    ASSERT_TRUE(run.Compute());
    EXPECT_EQ(run.m_dnX.back(), run.m_length);
    EXPECT_EQ(run.m_dnDepth.back(), yn);
  }
}

// A 0.05 ft step would nearly double a starting depth of 0.06 ft. The march cuts the step to a
// tenth of the inlet depth, 0.006 ft, so the second point is at 0.066 ft.
TEST(DirectStepMarch, ShallowInletStartRefinesTheStep) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  const double q = 10;
  const double yn = NormalDepth(kBox.section, q, 0.012, 0.02, 4);
  const double yc = CriticalDepth(kBox.section, q, 4);
  int code = 2;
  EDirectStep run(&c, 100, 0.02, q, 102, 100, 4, yn, yc, 0.05, &code);
  run.m_inletDepth = 0.06;
  run.m_depthsDecrease = true;  // an S3 profile: depths grow downstream
  run.MarchDownstream();
  EXPECT_DOUBLE_EQ(run.m_depthStep, 0.06 / 10);
  ASSERT_GE(run.m_dnDepth.size(), 2u);
  EXPECT_NEAR(run.m_dnDepth[1] - run.m_dnDepth[0], 0.006, 1e-12);
}

TEST(DirectStepMarch, AdverseFirstStepEnlargesTheStep) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  const double q = 100;
  const double yn = NormalDepth(kBox.section, q, 0.012, 0.01, 4);
  const double yc = CriticalDepth(kBox.section, q, 4);
  // These two assertions keep the setup meaningful: 1.8 ft must lie between normal and critical
  // depth. There, a smaller depth has more energy while friction is still below the bed slope, so
  // the first step comes out pointing downstream, against the march.
  ASSERT_LT(yn, 1.8);
  ASSERT_GT(yc, 1.8);
  int code = 2;
  EDirectStep run(&c, 200, 0.01, q, 102, 100, 4, yn, yc, 0.05, &code);
  run.m_outletDepth = 1.8;
  run.m_depthsDecrease = true;
  // The march gives up instead of storing a backward step. It leaves the enlarged step, 0.5 ft
  // against the 0.05 ft passed in, and a flag to tell the caller why it failed.
  EXPECT_FALSE(run.MarchUpstream());
  EXPECT_TRUE(run.m_stepEnlarged);
  EXPECT_DOUBLE_EQ(run.m_depthStep, 0.5);
}

TEST(DirectStepMarch, StopAtCrownEndsWithOneStepAtTheCrown) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  const double q = 140;  // beyond the full barrel's capacity at this slope
  const double yc = CriticalDepth(kBox.section, q, 4);
  int code = 2;
  // The normal depth of 5.0 ft is above the 4 ft crown, so the rising M2 profile meets the crown
  // before it could level off.
  EDirectStep run(&c, 2000, 0.0005, q, 101, 100, 4, 5.0, yc, 0.05, &code);
  run.m_outletDepth = 3.6;
  run.m_depthsDecrease = false;
  run.m_stopAtCrown = true;
  EXPECT_TRUE(run.MarchUpstream());
  const std::size_t n = run.m_upX.size();
  ASSERT_GE(n, 4u);
  // Read from the end, the points are the inlet at the crown, the station where the profile meets
  // the crown, and the last free-surface point. The full reach is therefore a single step between
  // two points at 4.0 ft.
  EXPECT_EQ(run.m_upX[n - 1], 0.0);
  EXPECT_EQ(run.m_upDepth[n - 1], 4.0);
  EXPECT_GT(run.m_upX[n - 2], 0.0);
  EXPECT_EQ(run.m_upDepth[n - 2], 4.0);
  EXPECT_LT(run.m_upDepth[n - 3], 4.0);
  EXPECT_GT(run.m_fullFrictionSlope, 0.0);
}

TEST(DirectStepMarch, MarchesStopAt152Points) {
  {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    const double yn = NormalDepth(kBox.section, 100, 0.012, 0.001, 4);
    const double yc = CriticalDepth(kBox.section, 100, 4);
    int code = 2;
    // With a step of 0.0001 ft, 152 points span only 151 steps, about 0.015 ft of depth, far too
    // little to cover 1000 ft. The march must return false with its points kept and its last
    // station short of the inlet.
    EDirectStep run(&c, 1000, 0.001, 100, 101, 100, 4, yn, yc, 0.0001, &code);
    run.m_outletDepth = 3.7;
    EXPECT_FALSE(run.MarchUpstream());
    EXPECT_EQ(run.m_upDepth.size(), 152u);
    EXPECT_GT(run.m_upX.back(), 0.0);
  }
  {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    const double yn = NormalDepth(kBox.section, 100, 0.012, 0.02, 4);
    const double yc = CriticalDepth(kBox.section, 100, 4);
    int code = 2;
    EDirectStep run(&c, 1000, 0.02, 100, 120, 100, 4, yn, yc, 0.0001, &code);
    run.m_inletDepth = yc;
    run.m_depthsDecrease = false;
    EXPECT_FALSE(run.MarchDownstream());
    EXPECT_EQ(run.m_dnDepth.size(), 152u);
    EXPECT_LT(run.m_dnX.back(), run.m_length);
  }
}

namespace {

// Sections scripted so that each step's length is known exactly: E = -y,
// no friction, so dx = dE / S0.
class ScriptedSectionRun : public EDirectStep {
 public:
  using EDirectStep::EDirectStep;
  void GetSectionState(double& depth, double& energy, double& frictionSlope, double& velocity,
                       double& area, double& hydraulicRadius, double& n,
                       double& topWidth) override {
    // Energy falls as depth grows, so a rising depth gives a negative step, which is what an
    // upstream march needs.
    energy = -depth;
    frictionSlope = 0;
    velocity = 1;
    area = 1;
    hydraulicRadius = 1;
    n = 0.012;
    topWidth = 1;
  }
};

}  // namespace

TEST(DirectStepMarch, PassingTheInletInterpolatesTheDepthAtStationZero) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  // The first step raises the depth by 0.2 ft, so dx = -0.2 / 0.05 = -4 ft and station 3 would
  // become -1. The inlet lies three quarters of the way along, giving 2.0 + 0.75 * 0.2 = 2.15 ft.
  // The normal and critical depths, 3.9 and 0.1, stay well clear of these values.
  ScriptedSectionRun run(&c, 3, 0.05, 100, 101, 100, 4, 3.9, 0.1, 0.2, &code);
  run.m_length = 3;
  run.m_outletDepth = 2.0;
  run.m_depthsDecrease = false;
  EXPECT_TRUE(run.MarchUpstream());
  ASSERT_EQ(run.m_upX.size(), 2u);
  EXPECT_EQ(run.m_upX[1], 0.0);
  EXPECT_NEAR(run.m_upDepth[1], 2.15, 1e-12);
  EXPECT_NEAR(run.m_resultInletDepth, 2.15, 1e-12);
  EXPECT_NEAR(run.m_inletEndDepth, 2.15, 1e-12);
  // The culvert's last step runs from the outlet to the inlet.
  EXPECT_NEAR(c.m_lastStep, 3.0, 1e-12);
}

namespace {

// Friction equal to the bed slope everywhere, with a chosen energy line: the
// step length dE / (S0 - Sf) has a zero denominator.
class BalancedFrictionRun : public EDirectStep {
 public:
  using EDirectStep::EDirectStep;
  void GetSectionState(double& depth, double& energy, double& frictionSlope, double& velocity,
                       double& area, double& hydraulicRadius, double& n,
                       double& topWidth) override {
    // Constant energy makes the step 0 / 0, not a number; otherwise it is a nonzero change over
    // zero, which is infinite. The two must be handled differently.
    energy = constantEnergy ? 1.0 : -depth;
    // Taking the run's own slope makes the denominator exactly zero, with no rounding residue.
    frictionSlope = m_slope;
    velocity = 1;
    area = 1;
    hydraulicRadius = 1;
    n = 0.012;
    topWidth = 1;
  }
  bool constantEnergy = false;
};

}  // namespace

// A step that is not a number counts as one failure and leaves just the starting point. An
// infinite step is a valid ending: the far end lies a zero fraction along it, so the barrel closes
// there with the depth unchanged.
TEST(DirectStepMarch, StepsWithoutAFiniteLengthAreNotAppended) {
  struct Case {
    const char* name;
    bool upstream;
    bool constantEnergy;  // dE = 0 too: the step length is not a number
    bool expectedResult;
    int expectedFailures;
    std::size_t expectedPoints;
  };
  const Case cases[] = {
      {"upstream, no energy change", true, true, false, 1, 1},
      {"downstream, no energy change", false, true, false, 1, 1},
      {"upstream, energy changes", true, false, true, 0, 2},
      {"downstream, energy changes", false, false, true, 0, 2},
  };
  for (const Case& k : cases) {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    int code = 2;
    BalancedFrictionRun run(&c, 100, 0.01, 100, 101, 100, 4, 3.0, 1.0, 0.05, &code);
    run.constantEnergy = k.constantEnergy;
    run.m_depthsDecrease = false;
    run.m_inletDepth = 2.0;
    run.m_outletDepth = 2.0;
    const bool result = k.upstream ? run.MarchUpstream() : run.MarchDownstream();
    EXPECT_EQ(result, k.expectedResult) << k.name;
    EXPECT_EQ(run.m_failureCount, k.expectedFailures) << k.name;
    const std::vector<double>& x = k.upstream ? run.m_upX : run.m_dnX;
    const std::vector<double>& y = k.upstream ? run.m_upDepth : run.m_dnDepth;
    ASSERT_EQ(x.size(), k.expectedPoints) << k.name;
    for (double v : x) EXPECT_TRUE(std::isfinite(v)) << k.name;
    if (k.expectedResult) {
      // An endless step reaches the far end at the depth it started from.
      EXPECT_EQ(x.back(), k.upstream ? 0.0 : run.m_length) << k.name;
      EXPECT_EQ(y.back(), 2.0) << k.name;
    }
  }
}

TEST(DirectStepMarch, BalancedFrictionOnTheFirstMildStepClosesTheBarrelFull) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  BalancedFrictionRun run(&c, 100, 0.01, 100, 101, 100, 4, 3.0, 1.0, 0.05, &code);
  // The energy changes here, so the first step is endless as in the test above. Starting this
  // close to the crown, though, the barrel closes full at 4.0 ft instead of keeping its starting
  // depth.
  run.m_outletDepth = 3.95;  // within 0.1 ft of the crown
  run.m_depthsDecrease = true;
  EXPECT_TRUE(run.MarchUpstream());
  EXPECT_EQ(run.m_fullFlowLength, run.m_length);
  EXPECT_EQ(run.m_upX, (std::vector<double>{run.m_length, 0.0}));
  EXPECT_EQ(run.m_upDepth.back(), 4.0);
  EXPECT_EQ(run.m_inletEndDepth, 4.0);
}

namespace {

// Energy rising with depth and no friction: every step is dy / S0 long.
class RisingEnergyRun : public EDirectStep {
 public:
  using EDirectStep::EDirectStep;
  void GetSectionState(double& depth, double& energy, double& frictionSlope, double& velocity,
                       double& area, double& hydraulicRadius, double& n,
                       double& topWidth) override {
    energy = depth;
    frictionSlope = 0;
    velocity = 1;
    area = 1;
    hydraulicRadius = 1;
    n = 0.012;
    topWidth = 1;
  }
};

}  // namespace

TEST(DirectStepMarch, ContractedStartWithoutInletDepthKeepsTheStep) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  RisingEnergyRun run(&c, 100, 0.02, 100, 102, 100, 4, 1.0, 3.5, 0.05, &code);
  run.m_contractedInletStart = true;
  run.SetContractedInletDepths();
  ASSERT_TRUE(run.m_depthsDecrease);  // critical depth above the contracted depth
  // Set after the contracted depths so that nothing from that call remains in it. A tenth of a
  // zero inlet depth would be a zero step that never advances, so the step must stay at 0.05 ft.
  run.m_inletDepth = 0;
  EXPECT_TRUE(run.MarchDownstream());
  EXPECT_EQ(run.m_depthStep, 0.05);
  ASSERT_GE(run.m_dnX.size(), 3u);
  // The contraction ends 2 ft inside the inlet at 0.8 of the rise, 3.2 ft, and ordinary stepping
  // starts there: the next point is 0.05 / 0.02 = 2.5 ft further on, at station 4.5.
  EXPECT_EQ(run.m_dnX[1], 2.0);
  EXPECT_DOUBLE_EQ(run.m_dnDepth[1], 0.8 * 4);
  EXPECT_DOUBLE_EQ(run.m_dnDepth[2], 0.8 * 4 + 0.05);
  EXPECT_NEAR(run.m_dnX[2], 2.0 + 0.05 / 0.02, 1e-9);
  EXPECT_EQ(run.m_contractionX, (std::vector<double>{0.0, 2.0}));
  EXPECT_EQ(run.m_contractionDepth, (std::vector<double>{4.0, 3.2}));
}

// The sequent depths of a supercritical march are found only when read: its two ends (and
// m_sequentDepth, the last point's) once the run ends, every point once completed; each is
// the rectangular conjugate y1/2 (sqrt(1 + 8 Fr^2) - 1) of its own depth.
TEST(DirectStepMarch, DownstreamSequentDepthsAreEachPointsConjugate) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  const double q = 100, slope = 0.02, length = 40;
  const double yn = NormalDepth(kBox.section, q, 0.012, slope, 4);
  const double yc = CriticalDepth(kBox.section, q, 4);
  int code = c.m_shapeCode;
  EDirectStep run(&c, length, slope, q, 100 + slope * length, 100, 4, yn, yc, 0.05, &code);
  run.SetDirection(0);
  run.m_depthsDecrease = false;
  run.m_inletDepth = yc;
  ASSERT_TRUE(run.Compute());
  ASSERT_GE(run.m_dnDepth.size(), 3u);
  // The sizes match even before completion, so an inner entry can be read too early without going
  // out of range; its value is not to be relied on until the sequents are completed.
  ASSERT_EQ(run.m_dnSequent.size(), run.m_dnDepth.size());
  // Froude number of a 6 ft wide rectangle, with the velocity q / (6 y) folded into the root. At y
  // = 2 ft it is about 1.04, and the conjugate depth below comes to about 2.10 ft.
  auto froude = [&](double y) { return q / (6 * std::sqrt(32.2 * y * y * y)); };
  auto conjugate = [&](double y) {
    const double fr = froude(y);
    return y / 2 * (std::sqrt(1 + 8 * fr * fr) - 1);
  };
  const double first = run.m_dnDepth.front();
  const double last = run.m_dnDepth.back();
  EXPECT_NEAR(run.m_dnSequent.front(), conjugate(first), 1e-9);
  EXPECT_NEAR(run.m_dnSequent.back(), conjugate(last), 1e-9);
  EXPECT_NEAR(run.m_sequentDepth, conjugate(last), 1e-9);
  EXPECT_NEAR(run.m_outletSequentDepth, conjugate(last), 1e-9);
  run.CompleteDownstreamSequents();
  for (std::size_t i = 0; i < run.m_dnDepth.size(); ++i) {
    const double y = run.m_dnDepth[i];
    EXPECT_NEAR(run.m_dnSequent[i], conjugate(y), 1e-9) << i;
    EXPECT_NEAR(run.m_dnFroude[i], froude(y), 1e-9) << i;
  }
  // Completing the inner points must leave the last point's sequent depth as the run had set it.
  EXPECT_NEAR(run.m_sequentDepth, conjugate(last), 1e-9);
}

}  // namespace direct_step_march_test_file
