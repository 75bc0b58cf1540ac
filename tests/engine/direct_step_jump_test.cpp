// Hydraulic jump in the barrel: location, length, composition of the final
// profile, and a real two-direction run in a box barrel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/profile/direct_step.h"
#include "foundation/numbers/same_bits.h"
#include "tests/engine/direct_step_fixtures.h"

namespace direct_step_jump_test_file {

using DirectStep::EDirectStep;
using namespace dstest;

namespace {

// A run whose jump location is scripted; the marches are filled by hand.
class ScriptedJumpRun : public EDirectStep {
 public:
  using EDirectStep::EDirectStep;
  void LocateJump(double& station, double& downstreamDepth, double& upstreamDepth,
                  double& firstDownstreamMarchStation, double& firstUpstreamMarchStation) override {
    station = toe;
    downstreamDepth = y2;
    upstreamDepth = y1;
    firstDownstreamMarchStation = firstDn;
    firstUpstreamMarchStation = firstUp;
    m_jumpInBarrel = true;
  }
  double toe = 20, y1 = 1, y2 = 3, firstDn = 0, firstUp = 0;
};

// Supercritical march 0..100 at depth dnDepth and Froude number froude;
// subcritical march 100..0 at depth upDepth.
void FillMarches(EDirectStep& run, double dnDepth, double froude, double upDepth) {
  run.m_length = 100;
  for (int i = 0; i <= 10; ++i) {
    run.m_dnX.push_back(10.0 * i);
    run.m_dnDepth.push_back(dnDepth);
    run.m_dnSequent.push_back(upDepth);
    run.m_dnFroude.push_back(froude);
    run.m_upX.push_back(100 - 10.0 * i);
    run.m_upDepth.push_back(upDepth);
    for (auto* v : {&run.m_dnArea, &run.m_upArea}) v->push_back(6);
    for (auto* v : {&run.m_dnVelocity, &run.m_upVelocity}) v->push_back(2);
    for (auto* v : {&run.m_dnHydraulicRadius, &run.m_upHydraulicRadius}) v->push_back(0.75);
    for (auto* v : {&run.m_dnManningN, &run.m_upManningN}) v->push_back(0.012);
    for (auto* v : {&run.m_dnFrictionSlope, &run.m_upFrictionSlope}) v->push_back(0.001);
    for (auto* v : {&run.m_dnTopWidth, &run.m_upTopWidth}) v->push_back(6);
  }
}

double BoxJumpLength(double y1, double fr) { return 220 * y1 * std::tanh((fr - 1) / 22); }

}  // namespace

TEST(DirectStepJump, JumpLengthByShapeAndSlope) {
  const double slopeFactor = std::exp(-(4.0 / 3.0) * std::atan(0.05));
  EXPECT_NEAR(slopeFactor, 0.93556, 1e-5);
  struct Case {
    const char* name;
    int code;
    double y2, slope, expected;
  };
  const Case cases[] = {
      {"box", 2, 3, 0, BoxJumpLength(1, 3)},
      {"circular", 1, 4, 0, 24},
      {"other shape, circular form longer", 10, 4, 0, 24},
      {"other shape, box form longer", 10, 3, 0, BoxJumpLength(1, 3)},
      {"box on a slope", 2, 3, 0.05, BoxJumpLength(1, 3) * slopeFactor},
  };
  EXPECT_NEAR(BoxJumpLength(1, 3), 19.945, 5e-4);
  for (const Case& k : cases) {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    int code = k.code;
    ScriptedJumpRun run(&c, 100, k.slope, 100, 100 + 100 * k.slope, 100, 4, 1.1, 2, 0.05, &code);
    FillMarches(run, 1.0, 3.0, k.y2);
    run.y2 = k.y2;
    run.SetDirection(1);
    run.m_bothDirections = true;
    run.FinishProfile();
    EXPECT_TRUE(run.m_jumpInBarrel) << k.name;
    EXPECT_NEAR(run.m_jumpFroude, 3.0, 1e-12) << k.name;
    EXPECT_NEAR(run.m_jumpLength, k.expected, 1e-9) << k.name;
    EXPECT_EQ(c.m_jumpPlotStations.size(), 2u) << k.name;
  }
}

TEST(DirectStepJump, JumpPastTheOutletIsDroppedWithoutTailwaterHead) {
  for (bool tailwaterHead : {false, true}) {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    int code = 2;
    ScriptedJumpRun run(&c, 100, 0.01, 100, 101, 100, 4, 1.1, 2, 0.05, &code);
    FillMarches(run, 1.0, 3.0, 3.0);
    run.toe = 90;
    run.SetDirection(1);
    run.m_bothDirections = true;
    run.m_useTailwaterHead = tailwaterHead;
    run.FinishProfile();
    if (!tailwaterHead) {
      EXPECT_FALSE(run.m_jumpInBarrel);
      EXPECT_EQ(run.m_direction, 0);
      EXPECT_EQ(run.m_stations, run.m_dnX);
      EXPECT_TRUE(c.m_jumpPlotStations.empty());
    } else {
      EXPECT_TRUE(run.m_jumpInBarrel);
      EXPECT_TRUE(run.m_jumpPastOutlet);
      EXPECT_EQ(run.m_direction, 1);
      // The jump is cut at the outlet.
      EXPECT_EQ(run.m_stations.back(), 100.0);
    }
  }
}

TEST(DirectStepJump, EndAboveTheCrownIsCutWhereTheLineReachesIt) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  c.m_siteData.m_siteDataOption = 2;
  c.m_siteData.m_inletStation = 500;
  c.m_siteData.m_outletStation = 400;  // the barrel runs towards lower stations
  int code = 2;
  ScriptedJumpRun run(&c, 100, 0.0, 100, 100, 100, 4, 1.1, 2, 0.05, &code);
  FillMarches(run, 1.0, 3.0, 4.5);
  run.y2 = 4.5;
  run.firstDn = run.firstUp = 2;  // origin of the output stations
  run.SetDirection(1);
  run.m_bothDirections = true;
  run.FinishProfile();
  ASSERT_TRUE(run.m_jumpInBarrel);
  const double length = BoxJumpLength(1, 3);
  EXPECT_NEAR(run.m_jumpLength, length, 1e-9);
  const double end = 20 + (4 - 1) / (4.5 - 1) * length;

  // Supercritical points 0, 10, 20, then the toe at 20 and the end.
  ASSERT_GE(run.m_stations.size(), 5u);
  EXPECT_EQ(run.m_stations[3], 20.0);
  EXPECT_NEAR(run.m_waterSurface[3], 101.0, 1e-12);
  EXPECT_NEAR(run.m_stations[4], end, 1e-9);
  EXPECT_NEAR(run.m_waterSurface[4], 104.0, 1e-12);  // capped at the crown
  EXPECT_NEAR(run.m_outStation[4], end - 2, 1e-9);
  EXPECT_NEAR(run.m_outStation[3], 20 - 2, 1e-12);
  // Output stations stay in order.
  for (std::size_t i = 1; i < run.m_outStation.size(); ++i) {
    EXPECT_GE(run.m_outStation[i], run.m_outStation[i - 1]) << i;
  }
  // Site stations run from the inlet station backwards.
  EXPECT_NEAR(run.m_jumpStation, 480, 1e-12);
  ASSERT_EQ(c.m_jumpPlotStations.size(), 2u);
  EXPECT_NEAR(c.m_jumpPlotStations[0], 480, 1e-12);
  EXPECT_NEAR(c.m_jumpPlotStations[1], 500 - end, 1e-9);
  EXPECT_EQ(c.m_jumpPlotElevations[1], 104.0);
}

TEST(DirectStepJump, WeakJumpWhereTheFroudeNumberFallsTo1_7) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  EDirectStep run(&c, 100, 0.0, 100, 100, 100, 4, 1.1, 2.0, 0.05, &code);
  run.m_length = 100;
  run.SetDirection(0);
  run.m_depthsDecrease = true;
  run.m_inletDepth = 1.0;
  run.m_dnX = {0, 10, 20, 30, 40, 50};
  run.m_dnDepth = {1.0, 1.1, 1.2, 1.3, 1.4, 1.5};
  run.m_dnFroude = {3.0, 2.5, 2.0, 1.5, 1.2, 1.1};
  run.m_dnSequent = {2.0, 2.0, 2.0, 2.0, 2.0, 2.0};
  // The profiles cross, but no subcritical depth matches a sequent depth.
  run.m_upX = {50, 0};
  run.m_upDepth = {2.5, 1.5};
  double station = 0, downstream = 0, upstream = 0, firstDn = 0, firstUp = 0;
  run.LocateJump(station, downstream, upstream, firstDn, firstUp);
  EXPECT_TRUE(run.m_weakJump);
  EXPECT_TRUE(run.m_jumpInBarrel);
  EXPECT_NEAR(station, 20 + (2.0 - 1.7) / (2.0 - 1.5) * 10, 1e-9);
  EXPECT_NEAR(upstream, 1.2 + 0.06, 1e-9);
  EXPECT_EQ(upstream, downstream);
  EXPECT_EQ(firstDn, 0.0);
  EXPECT_EQ(firstUp, 0.0);
}

TEST(DirectStepJump, NoCrossingLeavesTheStationAndPlacesNoJump) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  EDirectStep run(&c, 100, 0.0, 100, 100, 100, 4, 1.1, 2.0, 0.05, &code);
  run.m_length = 100;
  run.m_dnX = {0, 50, 100};
  run.m_dnDepth = {1.0, 1.1, 1.2};
  run.m_dnFroude = {3.0, 2.5, 2.0};
  run.m_dnSequent = {3.0, 2.9, 2.8};
  run.m_upX = {100, 0};
  run.m_upDepth = {2.5, 2.4};  // always below the sequent depths
  double station = 7, downstream = 0, upstream = 0, firstDn = 0, firstUp = 0;
  run.LocateJump(station, downstream, upstream, firstDn, firstUp);
  EXPECT_EQ(station, 7.0);
  EXPECT_FALSE(run.m_jumpInBarrel);
}

namespace {

class RecordingJumpRun : public EDirectStep {
 public:
  using EDirectStep::EDirectStep;
  void LocateJump(double& station, double& downstreamDepth, double& upstreamDepth,
                  double& firstDownstreamMarchStation, double& firstUpstreamMarchStation) override {
    if (allSequentsFirst) CompleteDownstreamSequents();
    EDirectStep::LocateJump(station, downstreamDepth, upstreamDepth, firstDownstreamMarchStation,
                            firstUpstreamMarchStation);
    located = m_jumpInBarrel;
    y1 = upstreamDepth;
    y2 = downstreamDepth;
  }
  bool located = false;
  double y1 = 0, y2 = 0;
  // Every sequent depth found before the search, as it was searched before it came to find
  // only those it reads.
  bool allSequentsFirst = false;
};

// A two-way run marched first in the direction given (1 from the outlet, as a broken-back
// segment is run).
void ComputeTwoWay(EDirectStep& run, int direction, bool depthsDecrease, bool tailwaterHead,
                   double inletDepth, double outletDepth) {
  run.SetDirection(direction);
  run.m_depthsDecrease = depthsDecrease;
  run.m_bothDirections = true;
  run.m_useTailwaterHead = tailwaterHead;
  run.m_inletDepth = inletDepth;
  run.m_outletDepth = outletDepth;
  run.Compute();
}

void ComputeTwoWayFromOutlet(EDirectStep& run, bool depthsDecrease, bool tailwaterHead,
                             double inletDepth, double outletDepth) {
  ComputeTwoWay(run, 1, depthsDecrease, tailwaterHead, inletDepth, outletDepth);
}

}  // namespace

TEST(DirectStepJump, TwoDirectionRunInABoxPlacesAConjugateJump) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  const double q = 100, slope = 0.02;
  const double yn = NormalDepth(BoxSection(6, 4), q, 0.012, slope, 4);
  const double yc = CriticalDepth(BoxSection(6, 4), q, 4);
  int code = 2;
  const double horizontal = 40 / std::sqrt(1 + slope * slope);
  RecordingJumpRun run(&c, 40, slope, q, 100 + slope * horizontal, 100, 4, yn, yc, 0.05, &code);
  run.SetDirection(0);
  run.m_depthsDecrease = false;  // S2 from critical depth at the inlet
  run.m_bothDirections = true;
  run.m_inletDepth = yc;
  run.m_outletDepth = 3.2;  // the tailwater holds the outlet below the crown
  run.Compute();
  ASSERT_TRUE(run.located);
  EXPECT_TRUE(run.m_jumpInBarrel);
  const double fr1 = q / (6 * std::sqrt(32.2 * std::pow(run.y1, 3)));
  ASSERT_GT(fr1, 1);
  const double conjugate = run.y1 / 2 * (std::sqrt(1 + 8 * fr1 * fr1) - 1);
  ASSERT_LT(conjugate, 4.0);
  EXPECT_NEAR(run.y2, conjugate, 0.02);
  EXPECT_GT(run.m_jumpLength, 0);
  EXPECT_EQ(c.m_jumpPlotStations.size(), 2u);
  // The profile runs supercritical to the toe and subcritical after the jump.
  EXPECT_NEAR(run.m_resultInletDepth, yc, 1e-9);
  EXPECT_NEAR(run.m_resultOutletDepth, 3.2, 1e-6);
  EXPECT_EQ(c.m_profilePointCount, static_cast<int>(run.m_stations.size()));
}

namespace {

// Marches scripted to fixed profiles, with the jump placed near the outlet so
// that it ends beyond it; records the order of the marches.
class ScriptedRerunRun : public ScriptedJumpRun {
 public:
  using ScriptedJumpRun::ScriptedJumpRun;
  bool MarchDownstream() override {
    order.push_back('d');
    Fill(true);
    return true;
  }
  bool MarchUpstream() override {
    order.push_back('u');
    Fill(false);
    return true;
  }
  std::string order;

 private:
  void Fill(bool downstream) {
    EQV7CulvertCalcs scratchCulvert = MakeBoxCulvert();
    int code = 2;
    EDirectStep scratch(&scratchCulvert, 100, 0.0, 100, 100, 100, 4, 1, 1, 0.05, &code);
    FillMarches(scratch, 1.0, 3.0, 3.0);
    if (downstream) {
      m_dnX = scratch.m_dnX;
      m_dnDepth = scratch.m_dnDepth;
      m_dnSequent = scratch.m_dnSequent;
      m_dnFroude = scratch.m_dnFroude;
      m_dnArea = scratch.m_dnArea;
      m_dnVelocity = scratch.m_dnVelocity;
      m_dnHydraulicRadius = scratch.m_dnHydraulicRadius;
      m_dnManningN = scratch.m_dnManningN;
      m_dnFrictionSlope = scratch.m_dnFrictionSlope;
      m_dnTopWidth = scratch.m_dnTopWidth;
      m_resultOutletDepth = 1.0;
    } else {
      m_upX = scratch.m_upX;
      m_upDepth = scratch.m_upDepth;
      m_upArea = scratch.m_upArea;
      m_upVelocity = scratch.m_upVelocity;
      m_upHydraulicRadius = scratch.m_upHydraulicRadius;
      m_upManningN = scratch.m_upManningN;
      m_upFrictionSlope = scratch.m_upFrictionSlope;
      m_upTopWidth = scratch.m_upTopWidth;
    }
  }
};

}  // namespace

TEST(DirectStepJump, RerunKeepsTheDirectionTheJumpChanged) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  ScriptedRerunRun run(&c, 100, 0.0, 100, 100, 100, 4, 1.1, 2, 0.05, &code);
  run.toe = 90;
  run.SetDirection(1);
  run.m_bothDirections = true;
  run.m_inletDepth = 1.0;
  run.m_outletDepth = 3.0;
  run.Compute();
  EXPECT_EQ(run.order, "ud");
  EXPECT_EQ(run.m_direction, 0);
  EXPECT_TRUE(run.m_bothDirections);
  // The second run starts from the inlet, as the first one left it.
  run.Compute();
  EXPECT_EQ(run.order, "uddu");
  EXPECT_EQ(run.m_direction, 0);
  EXPECT_EQ(run.m_stations, run.m_dnX);
}

}  // namespace direct_step_jump_test_file

namespace direct_step_jump_test_file {

// A mild barrel whose full section loses more to friction than the bed falls has no normal
// depth: the caller passes the rise. Run in both directions from critical depth at the inlet
// and at the outlet, the march from the inlet cannot fall below critical, so no jump stands:
// the profile is the M2 from critical depth at the outlet, full from where it meets the crown.
TEST(DirectStepJump, MildBarrelWithoutNormalDepthTakesTheProfileFromTheOutlet) {
  struct Case {
    const char* name;
    EQV7CulvertCalcs culvert;
    SectionFn section;
    double flow;    // cfs
    double length;  // ft
  };
  const Case cases[] = {
      {"box 6 x 4 ft", MakeBoxCulvert(), BoxSection(6, 4), 250.0, 50.0},
      {"circle 4 ft", MakeCircularCulvert(), CircleSection(4), 120.0, 50.0},
      {"circle 4 ft, filled", MakeCircularCulvert(), CircleSection(4), 120.0, 400.0}};
  const double slope = 0.002;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EQV7CulvertCalcs c = k.culvert;
    const double rise = c.m_rise;
    ASSERT_GT(FrictionSlope(k.section, k.flow, 0.012, rise), slope);
    const double yc = CriticalDepth(k.section, k.flow, rise);
    ASSERT_LT(yc, rise - 0.1);
    int code = c.m_shapeCode;
    const double length = k.length;
    const double horizontal = length / std::sqrt(1 + slope * slope);
    RecordingJumpRun run(&c, length, slope, k.flow, 100 + slope * horizontal, 100, rise, rise, yc,
                         0.05, &code);
    ComputeTwoWayFromOutlet(run, false, true, yc, yc);
    EXPECT_FALSE(run.located);
    EXPECT_FALSE(run.m_jumpInBarrel);
    EXPECT_TRUE(c.m_jumpPlotStations.empty());
    EXPECT_NEAR(run.m_resultOutletDepth, yc, 1e-6);
    // The hand march in 0.00001 ft steps; once full (no energy change left) it stops short.
    const double reference =
        ReferenceUpstreamInletDepth(k.section, k.flow, 0.012, slope, length, yc, 1e-5);
    const double inlet = std::isnan(reference) ? rise : std::min(reference, rise);
    // The run's 0.05 ft depth steps: within 0.01 ft of the fine march at these slopes.
    EXPECT_NEAR(run.m_resultInletDepth, inlet, 0.01);
    // An M2 profile lies between critical depth and the crown and falls downstream.
    ASSERT_EQ(run.m_stations.size(), run.m_waterSurface.size());
    ASSERT_GE(run.m_stations.size(), 3u);
    for (std::size_t i = 0; i < run.m_stations.size(); ++i) {
      const double depth = run.m_waterSurface[i] - (run.m_inletInvert - run.m_stations[i] * slope);
      EXPECT_GE(depth, yc - 1e-6) << run.m_stations[i];
      EXPECT_LE(depth, rise + 1e-9) << run.m_stations[i];
      if (i > 0) {
        EXPECT_GE(run.m_stations[i], run.m_stations[i - 1]);
      }
    }
  }
}

}  // namespace direct_step_jump_test_file

namespace direct_step_jump_test_file {

namespace {

// Station where a fine hand march from the inlet, rising from a supercritical depth, reaches
// critical depth; past it no downstream profile exists below the normal depth.
double HandCriticalStation(const SectionFn& s, double q, double n, double slope, double inletDepth,
                           double yc) {
  double x = 0, y = inletDepth;
  const double step = 1e-5;
  while (y + step < yc) {
    const double y2 = y + step;
    const double avg = 0.5 * (FrictionSlope(s, q, n, y) + FrictionSlope(s, q, n, y2));
    x += (Energy(s, q, y2) - Energy(s, q, y)) / (slope - avg);
    y = y2;
  }
  return x;
}

}  // namespace

// A mild box entered supercritical under a free outfall: the march from the inlet rises to
// critical depth short of the outlet and ends there. A jet near critical depth has a sequent
// depth under the subcritical profile, so no jump stands and the barrel takes the profile from
// the outlet; a faster jet jumps ahead of the point where its march would reach critical depth.
TEST(DirectStepJump, AMarchThatRisesToCriticalDepthEndsThereAndTheJumpStandsAheadOfIt) {
  struct Case {
    const char* name;
    double inletDepth;  // ft
    double length;      // ft
    bool jump;
  };
  const Case cases[] = {{"jet near critical depth", 1.9, 100, false},
                        {"fast jet, long barrel", 1.0, 300, true}};
  const double q = 100, n = 0.012, slope = 0.002;
  const SectionFn box = BoxSection(6, 4);
  const double yn = NormalDepth(box, q, n, slope, 4);
  const double yc = CriticalDepth(box, q, 4);
  ASSERT_GT(yn, yc + 0.2);  // mild
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EQV7CulvertCalcs c = MakeBoxCulvert();
    int code = 2;
    const double horizontal = k.length / std::sqrt(1 + slope * slope);
    RecordingJumpRun run(&c, k.length, slope, q, 100 + slope * horizontal, 100, 4, yn, yc, 0.05,
                         &code);
    run.SetDirection(0);
    run.m_depthsDecrease = true;  // an M3: the depth grows downstream
    run.m_bothDirections = true;
    run.m_inletDepth = k.inletDepth;
    run.m_outletDepth = yc;
    run.Compute();

    const double critical = HandCriticalStation(box, q, n, slope, k.inletDepth, yc);
    ASSERT_LT(critical, k.length);
    ASSERT_FALSE(run.m_dnX.empty());
    EXPECT_TRUE(run.m_dnEndsAtCritical);
    // The march's last point lies within its depth step of critical depth, where the hand
    // march reaches it (0.05 ft steps on a curve this flat near critical: within 1 ft).
    EXPECT_NEAR(run.m_dnDepth.back(), yc, 0.05);
    EXPECT_NEAR(run.m_dnX.back(), critical, 1.0);
    EXPECT_EQ(run.m_jumpInBarrel, k.jump);
    EXPECT_NEAR(run.m_resultOutletDepth, yc, 1e-6);
    if (k.jump) {
      const double toe = run.m_jumpStation;
      EXPECT_LT(toe, critical);
      const double fr1 = q / (6 * std::sqrt(32.2 * std::pow(run.y1, 3)));
      ASSERT_GT(fr1, 1);
      EXPECT_NEAR(run.y2, run.y1 / 2 * (std::sqrt(1 + 8 * fr1 * fr1) - 1), 0.02);
    } else {
      // The M2 from critical depth at the outlet, by a fine hand march.
      const double inlet = ReferenceUpstreamInletDepth(box, q, n, slope, k.length, yc, 1e-5);
      EXPECT_NEAR(run.m_resultInletDepth, inlet, 0.01);
      for (std::size_t i = 0; i < run.m_stations.size(); ++i) {
        const double depth =
            run.m_waterSurface[i] - (run.m_inletInvert - run.m_stations[i] * slope);
        EXPECT_GE(depth, yc - 1e-6) << run.m_stations[i];
      }
    }
  }
}

// Upstream of where the subcritical profile meets the crown a mild barrel runs full, its head
// rising by the friction the bed does not pay for. A jet whose sequent depth passes the crown
// but not that head holds no jump there: the barrel is drowned and takes the profile from the
// outlet, and whether the sequent depth passes the crown by a hair or by 0.3 ft decides nothing.
TEST(DirectStepJump, AJetHoldsNoJumpAgainstAFullReachWhoseHeadItDoesNotReach) {
  const double q = 250, n = 0.012, slope = 0.002, length = 100;
  const SectionFn box = BoxSection(6, 4);
  const double pressureSlope = FrictionSlope(box, q, n, 4) - slope;
  ASSERT_GT(pressureSlope, 0.003);
  // The profile from a 3.6 ft tailwater meets the crown at station 90.
  const std::vector<double> upX = {100, 95, 90, 0};
  const std::vector<double> upDepth = {3.6, 3.9, 4.0, 4.0};
  const double headAtInlet = 4.0 + pressureSlope * 90;
  for (double inletSequent : {4.0 + 1e-9, 4.3}) {
    SCOPED_TRACE(inletSequent);
    ASSERT_LT(inletSequent, headAtInlet);
    EQV7CulvertCalcs c = MakeBoxCulvert();
    int code = 2;
    EDirectStep run(&c, length, slope, q, 100 + slope * length, 100, 4, 4, 3.78, 0.05, &code);
    run.m_length = length;
    run.SetDirection(0);
    run.m_bothDirections = true;
    // A supercritical march to the outlet whose sequent depth falls from the inlet's value
    // to 3.5 ft, under the tailwater, at the outlet.
    for (int i = 0; i <= 10; ++i) {
      run.m_dnX.push_back(10.0 * i);
      run.m_dnDepth.push_back(1.5 + 0.05 * i);
      run.m_dnSequent.push_back(inletSequent + (3.5 - inletSequent) * i / 10);
      run.m_dnFroude.push_back(3.0);
    }
    run.m_upX = upX;
    run.m_upDepth = upDepth;
    for (std::size_t i = 0; i < run.m_dnX.size(); ++i) {
      for (auto* v : {&run.m_dnArea, &run.m_dnVelocity, &run.m_dnHydraulicRadius, &run.m_dnManningN,
                      &run.m_dnFrictionSlope, &run.m_dnTopWidth}) {
        v->push_back(1.0);
      }
    }
    for (std::size_t i = 0; i < upX.size(); ++i) {
      for (auto* v : {&run.m_upArea, &run.m_upVelocity, &run.m_upHydraulicRadius, &run.m_upManningN,
                      &run.m_upFrictionSlope, &run.m_upTopWidth}) {
        v->push_back(1.0);
      }
    }
    run.FinishProfile();
    EXPECT_FALSE(run.m_jumpInBarrel);
    EXPECT_TRUE(c.m_jumpPlotStations.empty());
    ASSERT_EQ(run.m_stations.size(), upX.size());
    EXPECT_EQ(run.m_stations.front(), 0.0);
    EXPECT_EQ(run.m_stations.back(), length);
    EXPECT_NEAR(run.m_resultOutletDepth, 3.6, 1e-9);
  }
}

}  // namespace direct_step_jump_test_file

namespace direct_step_jump_test_file {

// A march from the outlet that stops where it meets the crown leaves the barrel full up to the
// inlet; a march from the inlet that ends at critical depth short of that point can still
// jump, inside the full reach, where its sequent depth meets the reach's head.
TEST(DirectStepJump, AJetEndingShortOfAFullReachJumpsWhereItsSequentMeetsTheHead) {
  const double q = 250, n = 0.012;
  const double pressureSlope = FrictionSlope(BoxSection(6, 4), q, n, 4);  // a level barrel
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  EDirectStep run(&c, 100, 0.0, q, 100, 100, 4, 4, 3.78, 0.05, &code);
  run.m_length = 100;
  run.m_dnX = {0, 5, 10, 15, 20};
  run.m_dnDepth = {3.0, 3.2, 3.4, 3.6, 3.75};
  run.m_dnSequent = {4.6, 4.4, 4.2, 3.9, 3.76};
  run.m_dnFroude = {1.4, 1.3, 1.2, 1.1, 1.0};
  run.m_dnEndsAtCritical = true;
  run.m_upX = {100, 97, 95};
  run.m_upDepth = {3.78, 3.9, 4.0};
  auto above = [&](double x, double sequent) { return sequent - (4 + pressureSlope * (95 - x)); };
  ASSERT_GT(above(0, 4.6), 0);
  ASSERT_LT(above(5, 4.4), 0);
  const double toe = 5 * above(0, 4.6) / (above(0, 4.6) - above(5, 4.4));
  double station = 0, downstream = 0, upstream = 0, firstDn = 0, firstUp = 0;
  run.LocateJump(station, downstream, upstream, firstDn, firstUp);
  EXPECT_TRUE(run.m_jumpInBarrel);
  EXPECT_NEAR(station, toe, 1e-6);
  EXPECT_NEAR(upstream, 3.0 + 0.2 * toe / 5, 1e-6);
  EXPECT_NEAR(downstream, 4 + pressureSlope * (95 - toe), 1e-6);
  EXPECT_EQ(firstUp, 95.0);
  EXPECT_EQ(firstDn, 0.0);
}

// A steep barrel that a pool fills from end to end (a runout under the water behind a jump
// upstream of it) carries no supercritical flow, so no jump: the march from its inlet cannot
// start from a depth above critical, and the pool's start depth meets its own sequent depth
// there by rounding alone.
TEST(DirectStepJump, ASteepBarrelThatAPoolFillsHoldsNoJump) {
  struct Case {
    const char* name;
    int shape;  // 2 box, 1 circle
    SectionFn section;
    double q;  // cfs
  };
  const double n = 0.012, slope = 0.01, length = 50, rise = 8;
  const Case cases[] = {{"10 x 8 ft box", 2, BoxSection(10, rise), 400},
                        {"8 ft pipe", 1, CircleSection(rise), 200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const double q = k.q;
    const double yn = NormalDepth(k.section, q, n, slope, rise);
    const double yc = CriticalDepth(k.section, q, rise);
    ASSERT_LT(yn, yc - 0.2);  // steep
    for (const double outlet : {7.5, 6.5, 5.5}) {
      SCOPED_TRACE(outlet);
      const double hand =
          ReferenceUpstreamInletDepth(k.section, q, n, slope, length, outlet, -1e-5);
      ASSERT_GT(hand, yc + 0.3);
      // As the broken-back segments are run again, the second run starts from the first
      // run's own inlet depth.
      double inlet = hand;
      for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EQV7CulvertCalcs c = k.shape == 2 ? MakeBoxCulvert() : MakeCircularCulvert();
        c.m_span = k.shape == 2 ? 10 : rise;
        c.m_rise = rise;
        int code = k.shape;
        const double horizontal = length / std::sqrt(1 + slope * slope);
        RecordingJumpRun run(&c, length, slope, q, 100 + slope * horizontal, 100, rise, yn, yc,
                             0.05, &code);
        ComputeTwoWayFromOutlet(run, true, false, inlet, outlet);

        EXPECT_FALSE(run.m_jumpInBarrel);
        EXPECT_FALSE(run.located);
        EXPECT_NEAR(run.m_resultInletDepth, hand, 0.01);
        EXPECT_NEAR(run.m_resultOutletDepth, outlet, 1e-6);
        for (std::size_t i = 0; i < run.m_stations.size(); ++i) {
          const double depth =
              run.m_waterSurface[i] - (run.m_inletInvert - run.m_stations[i] * slope);
          EXPECT_GT(depth, yc) << run.m_stations[i];
        }
        inlet = run.m_resultInletDepth;
      }
    }
  }
}

// The jump search finds only the sequent depths its comparison of the profiles reads, and the
// rest where a jump is looked for between them: every profile, with or without a jump, is the
// one the search gives with every sequent depth found first, bit for bit.
TEST(DirectStepJump, SequentDepthsFoundWhereReadGiveTheProfileOfAllFound) {
  struct Barrel {
    int shape;
    double rise, flow, slope, length;
  };
  const Barrel barrels[] = {
      {2, 4, 100, 0.02, 40}, {2, 4, 60, 0.05, 120}, {1, 4, 80, 0.02, 60}, {1, 3, 25, 0.04, 150}};
  int jumps = 0, withoutJump = 0, leftPending = 0;
  for (const Barrel& b : barrels) {
    const SectionFn section = b.shape == 2 ? BoxSection(6, b.rise) : CircleSection(b.rise);
    const double yn = NormalDepth(section, b.flow, 0.012, b.slope, b.rise);
    const double yc = CriticalDepth(section, b.flow, b.rise);
    const double horizontal = b.length / std::sqrt(1 + b.slope * b.slope);
    for (double share = 0.3; share <= 1.001; share += 0.05) {
      const double outlet = share * b.rise;
      SCOPED_TRACE(::testing::Message()
                   << "shape " << b.shape << " Q " << b.flow << " outlet " << outlet);
      EQV7CulvertCalcs lazyCulvert = b.shape == 2 ? MakeBoxCulvert() : MakeCircularCulvert();
      lazyCulvert.m_rise = b.rise;
      lazyCulvert.m_span = b.shape == 2 ? 6 : b.rise;
      EQV7CulvertCalcs fullCulvert = lazyCulvert;
      int code = b.shape;
      RecordingJumpRun lazy(&lazyCulvert, b.length, b.slope, b.flow, 100 + b.slope * horizontal,
                            100, b.rise, yn, yc, 0.05, &code);
      RecordingJumpRun full(&fullCulvert, b.length, b.slope, b.flow, 100 + b.slope * horizontal,
                            100, b.rise, yn, yc, 0.05, &code);
      full.allSequentsFirst = true;
      // From critical depth at the inlet (an S2 profile) against the outlet depth.
      ComputeTwoWay(lazy, 0, false, false, yc, outlet);
      ComputeTwoWay(full, 0, false, false, yc, outlet);
      (lazy.m_jumpInBarrel ? jumps : withoutJump) += 1;
      if (!lazy.m_pendingDnSequents.empty()) ++leftPending;
      EXPECT_EQ(lazy.m_jumpInBarrel, full.m_jumpInBarrel);
      EXPECT_EQ(lazy.m_weakJump, full.m_weakJump);
      EXPECT_TRUE(SameBits(lazy.m_jumpStation, full.m_jumpStation));
      EXPECT_TRUE(SameBits(lazy.m_jumpLength, full.m_jumpLength));
      EXPECT_TRUE(SameBits(lazy.m_jumpFroude, full.m_jumpFroude));
      EXPECT_TRUE(SameBits(lazy.m_resultInletDepth, full.m_resultInletDepth));
      EXPECT_TRUE(SameBits(lazy.m_resultOutletDepth, full.m_resultOutletDepth));
      EXPECT_TRUE(SameBits(lazy.m_sequentDepth, full.m_sequentDepth));
      EXPECT_TRUE(SameBits(lazy.m_outletSequentDepth, full.m_outletSequentDepth));
      EXPECT_TRUE(SameBits(lazy.m_stations, full.m_stations));
      EXPECT_TRUE(SameBits(lazy.m_waterSurface, full.m_waterSurface));
      EXPECT_TRUE(SameBits(lazy.m_outDepth, full.m_outDepth));
      EXPECT_TRUE(SameBits(lazy.m_outVelocity, full.m_outVelocity));
      lazy.CompleteDownstreamSequents();
      EXPECT_TRUE(SameBits(lazy.m_dnSequent, full.m_dnSequent));
      EXPECT_TRUE(SameBits(lazy.m_dnFroude, full.m_dnFroude));
    }
  }
  // The sweep holds both kinds, and runs whose search left sequent depths unfound.
  EXPECT_GT(jumps, 0);
  EXPECT_GT(withoutJump, 0);
  EXPECT_GT(leftPending, 0);
}

}  // namespace direct_step_jump_test_file
