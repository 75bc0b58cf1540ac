// Direct-step run: input, construction, pressure flow from the outlet, storing
// the profile in the culvert, and the user-outline sequent calculator.
#include "engine/profile/direct_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/broken_back/calc.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"
#include "foundation/settings/analysis_options.h"
#include "tests/engine/direct_step_fixtures.h"

namespace direct_step_test_file {

using DirectStep::EDirectStep;
using namespace dstest;

// Checks a direct-step water surface run against hand-computed hydraulics, from input checks to
// the profile it leaves in the culvert. A test builds a culvert, hands it to an EDirectStep by
// pointer, sets direction, end depths and options on the run's own fields, then calls one stage
// directly or the whole of Compute. Results come back both in the run's vectors and in the
// culvert's tables, so assertions read both. Pressure cases also depend on a global exit loss
// option, which the fixture resets after a test. Expected values come from Manning, the
// rectangular conjugate depth, circle geometry, or a sequent calculator built separately from the
// same outline.
TEST(DirectStepInput, NoFlowWritesTheDryBarrelAndLeavesTheCulvertAlone) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  // Seven rows, a marked station and non-empty plot lists give the early exit something to
  // destroy, so a clear or a store on the no-flow path would show up below.
  c.m_profilePointCount = 7;
  c.EnsureProfileTables();  // a profile of an earlier run
  c.m_profileStations[3][0] = 42;
  c.m_jumpPlotStations = {1, 2};
  c.m_contractionPlotStations = {3};
  int code = c.m_shapeCode;
  // The slope argument is 0, so the 50 ft length is not shortened and the last station is exactly
  // 50. A flow of 0.0004 counts as no flow, and the water surface then equals the two inverts, 101
  // and 100.5.
  EDirectStep run(&c, 50, 0.0, 0.0004, 101, 100.5, 4, 1, 1, 0.05, &code);
  run.SetDirection(1);
  run.m_outletDepth = 2;
  EXPECT_FALSE(run.Compute());
  EXPECT_EQ(run.m_stations, (std::vector<double>{0, 50}));
  EXPECT_EQ(run.m_waterSurface, (std::vector<double>{101, 100.5}));
  EXPECT_EQ(c.m_profilePointCount, 7);
  EXPECT_EQ(c.m_profileStations[3][0], 42);
  EXPECT_EQ(c.m_jumpPlotStations, (std::vector<double>{1, 2}));
  EXPECT_EQ(c.m_contractionPlotStations, (std::vector<double>{3}));
}

// The march needs a depth at the end it starts from: the inlet for direction 0, the outlet for
// direction 1, and both ends for direction 2 or when both directions are asked for. A zero depth
// counts as not given.
TEST(DirectStepInput, StartDepthMustBeGivenForTheMarchDirection) {
  struct Case {
    const char* name;
    int direction;
    bool both;
    double inletDepth, outletDepth;
    // Depths held by the culvert itself, which stand in when the run's own start depth is zero.
    double culvertFirst, culvertLast;
    bool expected;
  };
  const Case cases[] = {
      {"downstream without inlet depth", 0, false, 0, 2, 0, 0, false},
      {"upstream without outlet depth", 1, false, 2, 0, 0, 0, false},
      {"both ways without outlet depth", 0, true, 2, 0, 0, 0, false},
      {"both ways without inlet depth", 1, true, 0, 2, 0, 0, false},
      {"direction 2 needs both", 2, false, 2, 0, 0, 0, false},
      {"downstream with inlet depth", 0, false, 2, 0, 0, 0, true},
      {"upstream takes the culvert's last outlet depth", 1, false, 0, 0, 0, 3, true},
      {"downstream takes the culvert's last inlet depth", 0, false, 0, 0, 1.5, 0, true},
  };
  for (const Case& k : cases) {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    c.m_firstDepth = k.culvertFirst;
    c.m_lastDepth = k.culvertLast;
    c.m_normalDepth = 1.7;
    int code = 2;
    // The normal depth is passed as -1, so the run has to take the culvert's 1.7. That is expected
    // for the rejected inputs too, not only for the accepted ones.
    EDirectStep run(&c, 100, 0.01, 100, 101, 100, 4, -1, 2, 0.05, &code);
    run.SetDirection(k.direction);
    run.m_bothDirections = k.both;
    run.m_inletDepth = k.inletDepth;
    run.m_outletDepth = k.outletDepth;
    EXPECT_EQ(run.CheckInput(), k.expected) << k.name;
    EXPECT_EQ(run.m_normalDepth, 1.7) << k.name;
    if (k.culvertLast > 0) {
      EXPECT_EQ(run.m_outletDepth, k.culvertLast) << k.name;
    }
    if (k.culvertFirst > 0) {
      EXPECT_EQ(run.m_inletDepth, k.culvertFirst) << k.name;
    }
  }
}

// The given length runs along the slope while the march works on level distance, L / sqrt(1 +
// S^2). At S = 0.1, 100 ft becomes 100 / sqrt(1.01) = 99.5037 ft; at S = 0 it must stay exactly
// 100.
TEST(DirectStepConstruction, SlopeLengthBecomesHorizontal) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  EDirectStep steep(&c, 100, 0.1, 100, 110, 100, 4, 1, 1, 0.05, &code);
  EXPECT_NEAR(steep.m_length, 100 / std::sqrt(1 + 0.1 * 0.1), 1e-9);
  EXPECT_NEAR(steep.m_length, 99.5037, 1e-4);
  EDirectStep flat(&c, 100, 0.0, 100, 100, 100, 4, 1, 1, 0.05, &code);
  EXPECT_EQ(flat.m_length, 100);
  EXPECT_EQ(flat.m_flowIndex, c.m_flowIndex);
}

TEST(DirectStepConstruction, ContractionFactorAndSequentCalculatorByShape) {
  struct Case {
    int code;
    double factor;
    bool userShape;
  };
  // Both properties depend on the shape code alone, and independently: 9 and 11 pair the 0.8
  // factor with a user-outline calculator, 12 pairs 0.7 with one, and 10 and 2 take 0.8 without
  // one.
  const Case cases[] = {{10, 0.8, false}, {9, 0.8, true},  {1, 0.7, false}, {2, 0.8, false},
                        {11, 0.8, true},  {3, 0.7, false}, {12, 0.7, true}};
  for (const Case& k : cases) {
    EQV7CulvertCalcs c = MakeBoxCulvert();
    c.m_shapeCode = k.code;
    c.m_workingPointCount = 3;
    // Outline rows count from 1, not 0. The three points span 6 ft with the bed at 0 and the crown
    // at 4, so the codes that need an outline have a valid one to build their calculator from.
    for (int r = 1; r <= 3; ++r) {
      c.m_shapeStations[r][0] = 3.0 * (r - 1);
      c.m_shapeInverts[r][0] = 0;
      c.m_shapeCrowns[r][0] = 4;
    }
    int code = k.code;
    EDirectStep run(&c, 100, 0.01, 100, 101, 100, 4, 1, 3, 0.05, &code);
    run.m_contractedInletStart = true;
    run.SetContractedInletDepths();
    EXPECT_DOUBLE_EQ(run.m_contractedDepth, k.factor * 4) << k.code;
    EXPECT_DOUBLE_EQ(run.m_contractionDistance, 2.0) << k.code;
    EXPECT_EQ(run.m_userShape != nullptr, k.userShape) << k.code;
  }

  // A shallower upstream head limits the contraction.
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 1;
  EDirectStep run(&c, 100, 0.01, 100, 101, 100, 4, 1, 3, 0.05, &code);
  // With 3 ft of head under a 4 ft rise, the contraction works from 3 and gives 0.7 * 3 = 2.1 ft.
  // The critical depth passed in, 3, lies above that, which is what sets the decreasing direction.
  run.m_inletHeadDepth = 3;
  run.SetContractedInletDepths();
  EXPECT_DOUBLE_EQ(run.m_contractionFullDepth, 3);
  EXPECT_DOUBLE_EQ(run.m_contractedDepth, 0.7 * 3);
  // Critical depth above the contracted depth: depths decrease downstream.
  EXPECT_TRUE(run.m_depthsDecrease);
}

TEST(DirectStepConstruction, BoxSequentDepthIsTheRectangularConjugate) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  c.m_shapeCode = 10;
  int code = 10;
  const double q = 100;
  EDirectStep run(&c, 100, 0.02, q, 102, 100, 4, 1.1, 2.05, 0.05, &code);
  // These depths all lie below the critical depth of 2.05 ft, so the flow is supercritical and a
  // jump is possible. For y1 = 0.9 the Froude number is about 3.44 and the conjugate depth about
  // 3.95 ft.
  for (double y1 : {0.9, 1.2, 1.5}) {
    double depth = y1, froude = 0;
    const double sequent = run.ComputeSequentDepthAndFroude(depth, froude);
    const double fr = q / (6 * std::sqrt(32.2 * y1 * y1 * y1));
    EXPECT_NEAR(froude, fr, 1e-9) << y1;
    EXPECT_NEAR(sequent, y1 / 2 * (std::sqrt(1 + 8 * fr * fr) - 1), 1e-9) << y1;
  }
}

TEST(DirectStepConstruction, UserOutlineComesFromTheCulvertsOwnColumn) {
  const std::vector<double> x = {0,    0.1,  0.3,  0.52, 0.82, 1.05, 1.25, 1.48, 1.67,
                                 1.87, 2.07, 2.26, 2.53, 2.82, 3.05, 3.25, 3.35};
  const std::vector<double> b = {1.67, 1.08, 0.72, 0.46, 0.23, 0.1,  0.07, 0,   0,
                                 0,    0.07, 0.03, 0.23, 0.46, 0.72, 1.08, 1.67};
  const std::vector<double> t = {1.67, 2.66, 3.28, 3.84, 4.33, 4.63, 4.82, 4.89, 4.92,
                                 4.89, 4.82, 4.63, 4.33, 3.84, 3.84, 2.66, 1.67};
  EQV7CulvertCalcs c;
  c.m_shapeCode = 5;
  c.m_rise = 4.92;
  // The outline is stored in column 2 to match this culvert index, and the flow index is set apart
  // from it at 9, so mixing up the two or defaulting to column 0 gives a different result.
  c.m_culvertIndex = 2;
  c.m_flowIndex = 9;
  c.m_workingPointCount = 17;
  for (int r = 1; r <= 17; ++r) {
    c.m_shapeStations[r][2] = x[r - 1];
    c.m_shapeInverts[r][2] = b[r - 1];
    c.m_shapeCrowns[r][2] = t[r - 1];
    // Another culvert's outline in column 0 must not be read.
    c.m_shapeStations[r][0] = 10.0 * r;
    c.m_shapeCrowns[r][0] = 1.0;
  }
  const double q = 123.6;
  int code = 5;
  EDirectStep run(&c, 100, 0.02, q, 102, 100, 4.92, 1, 2, 0.05, &code);
  ASSERT_NE(run.m_userShape, nullptr);
  EXPECT_EQ(run.m_flowIndex, 9);

  // The reference calculator gets the outline with its first and last points repeated, 19 points
  // for 17. The run has to pad its own outline to the same effect for the exact comparison below
  // to hold.
  std::vector<double> px = x, pb = b, pt = t;
  px.insert(px.begin(), x.front());
  pb.insert(pb.begin(), b.front());
  pt.insert(pt.begin(), t.front());
  px.push_back(x.back());
  pb.push_back(b.back());
  pt.push_back(t.back());
  comp_sequent_depth::SDUserDefined direct(px, pb, pt, q, 0.0);
  for (double y1 : {1.5, 2.2, 2.952}) {
    // One reference object serves all three depths, so the upstream depth must be set before the
    // sequent is computed, and the Froude number is read only after that.
    direct.SetUpstreamDepth(y1);
    const double expected = direct.ComputeSequentDepth();
    double depth = y1, froude = 0;
    EXPECT_DOUBLE_EQ(run.ComputeSequentDepthAndFroude(depth, froude), expected) << y1;
    EXPECT_DOUBLE_EQ(froude, direct.GetFroudeNumber()) << y1;
    EXPECT_TRUE(std::isfinite(expected)) << y1;
    EXPECT_GT(expected, y1) << y1;
  }
}

// ---- Pressure flow from the outlet ----

namespace {

// Full 6 x 4 box: A = 24, R = 24/20.
double FullBoxFrictionSlope(double q) {
  const double f = 0.012 * q / (1.486 * 24 * std::pow(1.2, 2.0 / 3.0));
  return f * f;
}

class DirectStepPressure : public ::testing::Test {
 protected:
  // The exit loss option is global, so a value of 1 left by one case would otherwise carry over
  // into later tests.
  void TearDown() override { ResetAnalysisOptions(); }
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  const double q = 150;
};

}  // namespace

TEST_F(DirectStepPressure, OutletHeadAboveTheCrownFillsTheWholeBarrel) {
  const double sf = FullBoxFrictionSlope(q);
  // The bed falls 0.002 per foot faster than friction, so the 1 ft of head over the crown is used
  // up after 1 / 0.002 = 500 ft. That exceeds the 400 ft barrel, so it is full to the inlet, where
  // 5 - 0.002 * 400 = 4.2 ft remains.
  EDirectStep run(&c, 400, sf + 0.002, q, 100.8, 100, 4, 3.9, 3.3, 0.05, &code);
  // Overrides the level length from the constructor, which is slightly under 400, so that the hand
  // values hold to the tight tolerances.
  run.m_length = 400;
  run.SetDirection(1);
  run.m_allowPressureFlow = true;
  run.m_useTailwaterHead = true;
  run.m_outletDepth = 4;
  run.m_tailwaterDepth = 5;
  ASSERT_TRUE(run.CheckFullBarrelFlow());
  EXPECT_NEAR(run.m_fullFlowLength, 500, 1e-6);
  EXPECT_NEAR(run.m_inletPressureHead, 4.2, 1e-9);
  EXPECT_NEAR(run.m_inletEndDepth, 4.2, 1e-9);
  EXPECT_NEAR(run.m_fullVelocity, q / 24, 1e-12);
  EXPECT_TRUE(run.m_fullBarrelProfile);
  // Upstream results are listed from the outlet to the inlet and downstream ones from the inlet
  // on. The inlet depth here is the pressure head of 4.2, above the 4 ft crown, whereas the stored
  // water surface further down stops at the crown.
  EXPECT_EQ(run.m_upX, (std::vector<double>{400, 0}));
  EXPECT_EQ(run.m_upDepth, (std::vector<double>{4, 4.2}));
  EXPECT_EQ(run.m_dnX, (std::vector<double>{0, 400}));

  // Through Compute: the profile stands at the crown over the whole barrel.
  EXPECT_TRUE(run.Compute());
  ASSERT_EQ(run.m_stations.size(), 2u);
  EXPECT_NEAR(run.m_waterSurface[0], 100.8 + 4, 1e-9);
  EXPECT_NEAR(c.m_lengthFull, 400, 1e-9);
  EXPECT_NEAR(c.m_lengthFree, 0, 1e-9);
  EXPECT_EQ(c.m_profilePointCount, 2);
}

TEST_F(DirectStepPressure, HeadCases) {
  const double sf = FullBoxFrictionSlope(q);
  const double vFull = q / 24;
  struct Case {
    const char* name;
    double slope;
    bool useTailwaterHead;
    int exitLoss;
    double outletDepth;
    bool full;
    double inletHead;  // checked when full
    // The default serves every row but the still-channel one, which sets 0 so that the channel
    // saves nothing and the USU result falls back to the standard one.
    double channelVelocity = 2.0;
  };
  const double h = 1.0;  // tailwater 1 ft above the crown
  const double vc = 2.0;
  // Under the USU method the outlet's grade line stands below the tailwater by what the
  // channel saves of the exit loss, V^2/2g - (V - Vc)^2/2g (here less than the 1 ft of
  // submergence, so not held at the crown).
  const double usuHead = h - (vFull * vFull - (vFull - vc) * (vFull - vc)) / 64.348;
  // Energy at the full outlet: the head the interpolation starts from without the tailwater head.
  const double eOut = 4 + vFull * vFull / 64.348;
  // Heads at the inlet are the outlet head plus 400 ft times friction less bed slope: 5 when they
  // match, 5.4 when friction is 0.001 steeper. In the last row the full length is 450 ft, and the
  // head runs linearly from the outlet energy, about 4.607, toward 4 at 450 ft, giving about 4.067
  // at 400.
  const Case cases[] = {
      {"bed equal to friction", sf, true, 0, 4, true, 5},
      {"friction steeper than the bed", sf - 0.001, true, 0, 4, true, 0.001 * 400 + h + 4},
      {"outlet below the crown", sf + 0.002, true, 0, 3.99, false, 0},
      {"USU exit loss lowers the grade line by the channel's saving", sf - 0.001, false, 1, 4, true,
       0.001 * 400 + usuHead + 4},
      {"USU exit loss in a still channel is the standard", sf - 0.001, false, 1, 4, true,
       0.001 * 400 + h + 4, 0.0},
      {"standard exit loss adds nothing", sf - 0.001, false, 0, 4, true, 0.001 * 400 + h + 4},
      {"USU, whole barrel full, starts from the outlet energy", sf + usuHead / 450, false, 1, 4,
       true, eOut + (4 - eOut) * 400 / 450},
  };
  for (const Case& k : cases) {
    g_exitLossOption = k.exitLoss;
    EDirectStep run(&c, 400, k.slope, q, 100.8, 100, 4, 3.9, 3.3, 0.05, &code);
    run.m_length = 400;
    run.SetDirection(1);
    run.m_allowPressureFlow = true;
    run.m_useTailwaterHead = k.useTailwaterHead;
    run.m_outletDepth = k.outletDepth;
    run.m_tailwaterDepth = 4 + h;
    run.m_channelVelocity = k.channelVelocity;
    EXPECT_EQ(run.CheckFullBarrelFlow(), k.full) << k.name;
    if (k.full) {
      EXPECT_NEAR(run.m_inletPressureHead, k.inletHead, 1e-6) << k.name;
      EXPECT_NEAR(run.m_inletEndDepth, k.inletHead, 1e-6) << k.name;
      // Guards the rows where the bed does not outrun friction: dividing the head by a zero slope
      // difference would make the full length infinite.
      EXPECT_TRUE(std::isfinite(run.m_fullFlowLength)) << k.name;
    } else {
      // A length of -1 marks a barrel that is not full, as opposed to a full length of zero.
      EXPECT_EQ(run.m_fullFlowLength, -1) << k.name;
      EXPECT_FALSE(run.m_fullBarrelProfile) << k.name;
    }
  }
}

// The tailwater stands 2 ft over the crown, yet without the allow flag the check declines. The
// full-barrel velocity is still set, so it can be read whatever the answer.
TEST_F(DirectStepPressure, PressureFlowIsOnlyConsideredWhenAllowed) {
  EDirectStep run(&c, 400, 0.01, q, 104, 100, 4, 3.9, 3.3, 0.05, &code);
  run.m_outletDepth = 4;
  run.m_tailwaterDepth = 6;
  EXPECT_FALSE(run.CheckFullBarrelFlow());
  EXPECT_NEAR(run.m_fullVelocity, q / 24, 1e-12);
}

// ---- Storing the profile in the culvert ----

TEST(DirectStepStorage, ProfileRowsAreCappedAndLeftoversZeroed) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  EDirectStep run(&c, 100, 0.01, 100, 101, 100, 4, 1, 1, 0.05, &code);
  // 600 points exceed the 572 rows a store keeps. The extra points at the end are dropped, so the
  // last row kept is index 571 with station 571, and the run's own point count is lowered to
  // match.
  for (int i = 0; i < 600; ++i) {
    run.m_stations.push_back(i);
    run.m_waterSurface.push_back(1000 + i);
  }
  run.StoreProfileInCulvert();
  EXPECT_EQ(c.m_profilePointCount, 572);
  EXPECT_EQ(run.m_pointCount, 572);
  EXPECT_EQ(c.m_profileStations[571][0], 571);
  EXPECT_EQ(c.m_profileWaterSurface[571][0], 1571);

  run.m_stations = {0, 50, 100};
  run.m_waterSurface = {103, 102, 101};
  run.StoreProfileInCulvert();
  EXPECT_EQ(c.m_profilePointCount, 3);
  EXPECT_EQ(c.m_profileStations[2][0], 100);
  EXPECT_EQ(c.m_profileWaterSurface[1][0], 102);
  for (int r = 3; r < 572; ++r) {
    ASSERT_EQ(c.m_profileStations[r][0], 0) << r;
    ASSERT_EQ(c.m_profileWaterSurface[r][0], 0) << r;
  }
}

// A store clears only the rows some writer may have filled: a longer profile written by any
// writer, after a short store, is cleared by the next short one.
TEST(DirectStepStorage, ShortStoreClearsWhatEveryWriterFilled) {
  const auto directStep = [](EQV7CulvertCalcs& c, int points) {
    int code = 2;
    EDirectStep run(&c, 100, 0.01, 100, 101, 100, 4, 1, 1, 0.05, &code);
    for (int i = 0; i < points; ++i) {
      // Stations start at 1 rather than 0, so a zero in the table can only mean a cleared row,
      // never a written one.
      run.m_stations.push_back(1 + i);
      run.m_waterSurface.push_back(1000 + i);
    }
    run.StoreProfileInCulvert();
  };
  const auto joinedBrokenBack = [](EQV7CulvertCalcs& c, int points) {
    brokenBack::BrokenBackCalc calc;
    // The upper profile's 40 points lie well inside the first 1000 ft segment, and the joined
    // table is expected to hold them at their own stations, so row 39 reads 40 as with the
    // direct-step writer.
    c.m_siteData.m_inletStation = 0.0;
    c.m_siteData.m_breakStation = 1000.0;
    c.m_siteData.m_outletStation = 2000.0;
    for (int i = 0; i < points; ++i) {
      calc.m_upperCalc.m_data.m_profileStations.push_back(1 + i);
      calc.m_upperCalc.m_data.m_profileElevations.push_back(1000 + i);
    }
    calc.BuildJoinedProfile(c);
  };
  const struct {
    const char* writer;
    std::function<void(EQV7CulvertCalcs&, int)> write;
    int points;
  } cases[] = {{"direct step", directStep, 40},
               {"direct step, capped", directStep, 600},
               {"joined broken back", joinedBrokenBack, 40}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.writer);
    EQV7CulvertCalcs c = MakeBoxCulvert();
    // The order matters: this short store leaves 3 rows in use, the writer under test then fills
    // more, and the 2-row store must clear them all. If a writer did not record how far it wrote,
    // rows 3 to 39 would survive.
    directStep(c, 3);
    k.write(c, k.points);
    ASSERT_EQ(c.m_profileStations[39][0], 40);
    directStep(c, 2);
    EXPECT_EQ(c.m_profilePointCount, 2);
    EXPECT_EQ(c.m_profileWaterSurface[1][0], 1001);
    for (int r = 2; r < 572; ++r) {
      ASSERT_EQ(c.m_profileStations[r][0], 0) << r;
      ASSERT_EQ(c.m_profileWaterSurface[r][0], 0) << r;
    }
  }
}

TEST(DirectStepStorage, WaterSurfaceIsCappedAtTheCrown) {
  EQV7CulvertCalcs c = MakeBoxCulvert();
  int code = 2;
  EDirectStep run(&c, 100, 0.01, 100, 101, 100, 4, 3, 2, 0.05, &code);
  // Set back to 100 because the constructor shortens the slope length, and the march below starts
  // at exactly station 100.
  run.m_length = 100;
  // An upstream march (outlet first) whose lower 40 ft stand above the crown.
  run.m_upX = {100, 80, 60, 30, 0};
  run.m_upDepth = {4.6, 4.3, 4.0, 3.5, 3.2};
  for (std::size_t i = 0; i < run.m_upX.size(); ++i) {
    run.m_upArea.push_back(1);
    run.m_upVelocity.push_back(1);
    run.m_upHydraulicRadius.push_back(1);
    run.m_upManningN.push_back(0.012);
    run.m_upFrictionSlope.push_back(0.001);
    run.m_upTopWidth.push_back(6);
  }
  // Reverses the march so stations rise from the inlet, and cuts depths to the 4 ft rise: 4.6 and
  // 4.3 become 4.0. The point at station 60 is exactly at the crown, so the full part runs from 60
  // to 100, which is 40 ft, and 60 ft stays free.
  run.BuildUpstreamMarchProfile();
  ASSERT_EQ(run.m_stations, (std::vector<double>{0, 30, 60, 80, 100}));
  const double beds[] = {101, 100.7, 100.4, 100.2, 100};
  const double depths[] = {3.2, 3.5, 4.0, 4.0, 4.0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(run.m_waterSurface[i], beds[i] + depths[i], 1e-9) << i;
    EXPECT_NEAR(run.m_outDepth[i], depths[i], 1e-9) << i;
  }
  EXPECT_NEAR(c.m_lengthFull, 40, 1e-9);
  EXPECT_NEAR(c.m_lengthFree, 60, 1e-9);
}

// A run asks for the same depth again and again; what it hands back must follow every
// change of the culvert in between (the bed roughness iteration changes n on the same run,
// other code moves the culvert's section to another depth or resizes the barrel).
TEST(DirectStepSections, RepeatedDepthFollowsChangesOfTheCulvert) {
  EQV7CulvertCalcs c = MakeCircularCulvert();
  int code = c.m_shapeCode;
  EDirectStep run(&c, 50, 0.01, 60, 101, 100.5, 4, 1, 1, 0.05, &code);
  // Asks the same run for a section and compares it with circle geometry for the given rise, then
  // checks the friction slope from the returned values, so stale area, radius or roughness would
  // show in either place.
  auto expectSection = [&](double y, double rise, double n, const char* what) {
    SCOPED_TRACE(what);
    double depth = y, area = 0, radius = 0, rn = 0, width = 0;
    run.GetSectionAtDepth(depth, area, radius, rn, width);
    const Section hand = CircleSection(rise)(y);
    EXPECT_NEAR(area, hand.area, 1e-5 * hand.area);
    EXPECT_NEAR(radius, hand.radius, 1e-5 * hand.radius);
    EXPECT_NEAR(width, hand.width, 1e-5 * rise);
    EXPECT_DOUBLE_EQ(rn, n);
    const double sf = run.GetFrictionSlope(60, rn, area, radius);
    const double f = rn * 60 / (1.486 * hand.area * std::pow(hand.radius, 2.0 / 3.0));
    EXPECT_NEAR(sf, f * f, 1e-4 * f * f);
  };
  expectSection(1.5, 4, 0.012, "first");
  expectSection(1.5, 4, 0.012, "repeated");

  c.m_bottomShare = 0.25;
  c.m_bottomManningsN = 0.035;
  // Roughness is weighted by the share of perimeter with n to the power 1.5: a quarter at 0.035
  // and the rest at 0.012 give about 0.0190.
  const double composite =
      std::pow(0.25 * std::pow(0.035, 1.5) + 0.75 * std::pow(0.012, 1.5), 2.0 / 3.0);
  expectSection(1.5, 4, composite, "bed roughness changed");

  // Leaves the culvert's own section at depth 3.0. The run must still answer for 1.5, so matching
  // the depth it was last asked for is not enough to reuse what the culvert holds.
  c.ComputeGeometryAtDepth(3.0);
  expectSection(1.5, 4, composite, "culvert moved to another depth");

  // Depth and roughness are unchanged and only the rise differs, so a section remembered by depth
  // alone would still be that of the 4 ft circle.
  c.m_rise = 5;
  expectSection(1.5, 5, composite, "barrel resized");
}

}  // namespace direct_step_test_file
