// Culvert-bed checks worked by hand: acceptable embedment, embedding the barrel to the
// streambed, the Shields curve and bed stability, the lower-layer design and the
// low-flow channel depth.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aop/bed_checks.h"
#include "aop_data/aop_data.h"
#include "aop/scratch_crossing.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"

namespace bed_checks_test_file {

namespace {

constexpr double kG = 32.2;                // ft/s2
constexpr double kNu = 1.217e-5;           // ft2/s
constexpr double kBuoyant = 165.0 - 62.4;  // lb/ft3

// A crossing with one culvert of the shape and rise (ft), embedded by e inches, inverts
// 100.5 at station 0 and 100.0 at station 100 (slope 0.005), and a record on it.
struct BedFixture {
  ECrossing crossing{false};
  AOP::LowFlowData record;

  BedFixture(int shape, double rise, double embedmentInches) {
    EQV7CulvertCalcs c = qv7test::CircularCulvert("Barrel", rise, 100.5, 100.0);
    c.m_shapeCode = shape;
    c.m_embedmentDepth = embedmentInches;
    crossing.AppendCulvert(c);
    record.m_crossing = &crossing;
  }
  EQV7CulvertCalcs& culvert() { return crossing.m_culverts[0]; }
  // Normal depth of the first culvert at flow f.
  void SetNormalDepth(int f, double y) {
    auto& table = crossing.m_output.m_TDNO;
    if (table.size() <= static_cast<size_t>(f)) table.resize(static_cast<size_t>(f) + 1);
    if (table[static_cast<size_t>(f)].empty()) table[static_cast<size_t>(f)].resize(7, 0.0);
    table[static_cast<size_t>(f)][0] = y;
  }
};

TEST(AopBedChecks, ShieldsCurve) {
  const struct {
    double reynolds, theta;
  } cases[] = {{0.0, 0.047},
               {407.0, 0.047},
               {40000.0, 0.047},
               {120000.0, 0.0735},
               {200000.0, 0.1},
               {1e7, 0.1},
               {80000.0, 0.047 + 0.053 / 4.0}};
  for (const auto& c : cases)
    EXPECT_NEAR(AOP::ShieldsParameter(c.reynolds), c.theta, 1e-12) << c.reynolds;
}

TEST(AopBedChecks, AcceptableEmbedmentByShapeAndLayers) {
  struct Case {
    const char* name;
    int shape;
    double rise;        // ft
    double embedment;   // in
    double upperD95;    // in
    double lowerD95;    // in; 0: no lower layer
    double acceptable;  // ft
    bool embedmentOk;
    double upperLayer, lowerLayer;  // ft
  };
  const Case cases[] = {
      // max(2.0, 0.3 x 6, 8/12) = 2.0
      {"6 ft circle", 1, 6.0, 24.0, 8.0, 0.0, 2.0, true, 0.0, 0.0},
      {"6 ft circle, 23.9 in", 1, 6.0, 23.9, 8.0, 0.0, 2.0, false, 0.0, 0.0},
      {"10 ft box: 0.2 x 10 ties the floor", 2, 10.0, 24.0, 8.0, 0.0, 2.0, true, 0.0, 0.0},
      {"12 ft box", 2, 12.0, 24.0, 8.0, 0.0, 2.4, false, 0.0, 0.0},
      {"10 ft ellipse", 3, 10.0, 36.0, 8.0, 0.0, 3.0, true, 0.0, 0.0},
      {"coarse bed in a pipe arch", 4, 5.0, 30.0, 30.0, 0.0, 2.5, true, 0.0, 0.0},
      {"other shape: floor only", 6, 12.0, 24.0, 30.0, 0.0, 2.0, true, 0.0, 0.0},
      // Upper layer max(6/12, 1.0) = 1.0, lower 1.5 x 12/12 = 1.5: 2.5 ft.
      {"lower layer in a 6 ft circle", 1, 6.0, 30.0, 6.0, 12.0, 2.5, true, 1.0, 1.5},
      // Box: the lower layer is its D95; upper 18/12 = 1.5: 1.5 + 2.0 = 3.5 ft.
      {"lower layer in a box", 2, 8.0, 30.0, 18.0, 24.0, 3.5, false, 1.5, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BedFixture x(c.shape, c.rise, c.embedment);
    x.record.m_upperBedGradation.m_d95 = c.upperD95;
    x.record.m_lowerBedNeeded = c.lowerD95 > 0.0;
    x.record.m_lowerBedGradation.m_d95 = c.lowerD95;
    x.record.ComputeEmbedment();
    EXPECT_NEAR(x.record.m_acceptableEmbedment, c.acceptable, 1e-12);
    EXPECT_EQ(x.record.m_embedmentAcceptable, c.embedmentOk);
    EXPECT_NEAR(x.record.m_upperLayerEmbedment, c.upperLayer, 1e-12);
    EXPECT_NEAR(x.record.m_lowerLayerEmbedment, c.lowerLayer, 1e-12);
  }
}

TEST(AopBedChecks, SpecifiedLowerLayerAndAStaleLowerDepth) {
  BedFixture x(1, 6.0, 24.0);
  x.record.m_upperBedGradation.m_d95 = 6.0;
  x.record.m_lowerBedNeeded = true;
  x.record.m_lowerBedGradation.m_d95 = 12.0;
  x.record.m_useSpecifiedLowerBed = true;
  x.record.m_specifiedLowerBedGradation.m_d95 = 24.0;
  x.record.ComputeEmbedment();
  EXPECT_NEAR(x.record.m_lowerLayerEmbedment, 3.0, 1e-12);  // 1.5 x 2 ft
  EXPECT_NEAR(x.record.m_acceptableEmbedment, 4.0, 1e-12);  // 1.0 + 3.0

  // The lower layer is dropped: its last depth still enters the maximum.
  x.record.m_lowerBedNeeded = false;
  x.record.ComputeEmbedment();
  EXPECT_NEAR(x.record.m_acceptableEmbedment, 3.0, 1e-12);
}

TEST(AopBedChecks, PeakHeadwaterRatioOverTheOpenRise) {
  BedFixture x(1, 6.0, 24.0);
  x.record.m_lowFlowChannelDepth = 0.5;
  x.crossing.m_output.m_culvertHeadwaterElev.assign(3, std::vector<double>(7, 0.0));
  x.crossing.m_output.m_culvertHeadwaterElev[2][0] = 106.0;
  x.record.ComputeEmbedment();
  // (106 - (100.5 + 2)) / (6 - 2 + 0.5)
  EXPECT_NEAR(x.record.m_peakHeadwaterRatio, 3.5 / 4.5, 1e-12);
}

TEST(AopBedChecks, EmbeddingTheBarrelMatchesTheStreambed) {
  struct Case {
    const char* name;
    int channelType;
    std::vector<double> elevations;  // irregular section
    bool lowFlowChannel;
    double embedment;  // in, expected
    double streambed;  // ft the outlet bed matches; NaN: inverts stay
  };
  const double stays = std::nan("");
  const Case cases[] = {
      // min(2.0 + 1/240, 0.4 x 4) = 1.6 ft = 19.2 in
      {"rectangular channel", kTailwaterRectangular, {}, false, 19.2, 98.0},
      {"with a low-flow channel", kTailwaterRectangular, {}, true, 19.2, 98.0 + 0.3},
      {"irregular: its lowest point",
       kTailwaterIrregular,
       {99.0, 97.6, 97.2, 98.8},
       false,
       19.2,
       97.2},
      {"irregular without points", kTailwaterIrregular, {}, false, 19.2, stays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BedFixture x(1, 4.0, 0.0);
    x.record.m_acceptableEmbedment = 2.0;
    x.record.m_lowFlowChannel = c.lowFlowChannel;
    x.record.m_lowFlowChannelDepth = 0.3;
    TailwaterChannelData& channel = x.crossing.m_tailwaterChannel;
    channel.m_channelType = c.channelType;
    channel.m_invertElevation = 98.0;
    channel.m_crossSection.SetNumPoints(static_cast<int>(c.elevations.size()));
    channel.m_crossSection.m_elevations = c.elevations;
    channel.m_crossSection.m_stations.assign(c.elevations.size(), 0.0);

    x.record.SetEmbedmentForBarrel();
    EXPECT_NEAR(x.culvert().m_embedmentDepth, c.embedment, 1e-9);
    EXPECT_DOUBLE_EQ(channel.m_invertElevation, 98.0);
    const double drop = 100.5 - 100.0;
    if (std::isnan(c.streambed)) {
      EXPECT_DOUBLE_EQ(x.culvert().m_siteData.m_outletElevation, 100.0);
      EXPECT_DOUBLE_EQ(x.culvert().m_siteData.m_inletElevation, 100.5);
      continue;
    }
    // The outlet bed (invert + 1.6 ft) ends 0.005 ft above the streambed; both inverts move.
    const double outlet = c.streambed + 0.005 - 1.6;
    EXPECT_NEAR(x.culvert().m_siteData.m_outletElevation, outlet, 1e-9);
    EXPECT_NEAR(x.culvert().m_siteData.m_inletElevation, outlet + drop, 1e-9);
  }
}

TEST(AopBedChecks, LowFlowChannelDepthIsClamped) {
  BedFixture x(2, 6.0, 24.0);
  x.culvert().m_span = 10.0;
  x.record.m_upperLayerEmbedment = 1.2;
  // min(1.0, 10 / (2 x 5), 2.0) = 1.0, then half the upper layer: 0.6 ft.
  x.record.ComputeLowFlowChannelDepth(1.0);
  EXPECT_NEAR(x.record.GetLowFlowChannelDepth(), 0.6, 1e-12);
  x.record.m_upperLayerEmbedment = 0.0;
  x.record.ComputeLowFlowChannelDepth(1.0);
  EXPECT_NEAR(x.record.GetLowFlowChannelDepth(), 1.0, 1e-12);
  // A steeper side slope narrows the channel: 10 / (2 x 10) = 0.5 ft.
  x.record.SetLowFlowChannelSideSlope(10.0);
  EXPECT_DOUBLE_EQ(x.record.m_lowFlowChannelSideSlope, 10.0);
  EXPECT_NEAR(x.record.GetLowFlowChannelDepth(), 0.5, 1e-12);
}

// y 1.0 ft on 0.005: u* = 0.401 ft/s, R* about 407 for D50 0.148 in, so theta 0.047 and
// tau_c = theta (gs - g) D50^0.7 D84^0.3 = 0.0921 lb/ft2.
TEST(AopBedChecks, UpperLayerAtTheHighFlowByHand) {
  BedFixture x(1, 6.0, 24.0);
  x.SetNormalDepth(AOP::kHighFlow, 1.0);
  x.record.m_upperBedGradation.m_d50 = 0.148;
  x.record.m_upperBedGradation.m_d84 = 0.636;
  x.record.m_highShearProfile = {0.05, 0.09, 0.07};
  ASSERT_TRUE(x.record.ComputeBedStabilityQh());

  const double d50 = 0.148 / 12.0, d84 = 0.636 / 12.0;
  const double u = std::sqrt(kG * 1.0 * 0.005);
  const double reynolds = u * d50 / kNu;
  const double tauC = 0.047 * kBuoyant * std::pow(d50, 0.7) * std::pow(d84, 0.3);
  EXPECT_NEAR(reynolds, 407.0, 1.0);
  EXPECT_NEAR(tauC, 0.0921, 5e-5);
  EXPECT_NEAR(x.record.m_culvertSlope, 0.005, 1e-12);
  EXPECT_NEAR(x.record.m_bedD50, d50, 1e-15);  // ft from here on
  EXPECT_NEAR(x.record.m_bedD84, d84, 1e-15);
  EXPECT_NEAR(x.record.m_shearVelocityQh, u, 1e-12);
  EXPECT_NEAR(x.record.m_reynoldsQh, reynolds, 1e-9);
  EXPECT_DOUBLE_EQ(x.record.m_shieldsQh, 0.047);
  EXPECT_NEAR(x.record.m_permissibleShearQh, tauC, 1e-12);
  EXPECT_DOUBLE_EQ(x.record.GetMaxShearAppliedQh(), 0.09);
  EXPECT_TRUE(x.record.GetBedStableQh());  // 0.0921 > 0.09
  EXPECT_DOUBLE_EQ(x.record.GetUpperBedD50(), 0.148);

  x.record.m_highShearProfile = {0.05, 0.0925};
  ASSERT_TRUE(x.record.ComputeBedStabilityQh());
  EXPECT_FALSE(x.record.GetBedStableQh());

  x.record.m_upperBedGradation.m_d50 = 0.0;
  EXPECT_FALSE(x.record.ComputeBedStabilityQh());
}

TEST(AopBedChecks, UpperLayerAtThePeakFlow) {
  BedFixture x(1, 6.0, 24.0);
  x.SetNormalDepth(AOP::kPeakFlow, 2.0);
  x.record.m_culvertSlope = 0.01;
  x.record.m_bedD50 = 0.8;  // ft: R* about 52800, on the ramp of the Shields curve
  x.record.m_bedD84 = 1.6;
  x.record.m_peakShearProfile = {0.8, 1.1};
  ASSERT_TRUE(x.record.ComputeBedStabilityQp());
  const double u = std::sqrt(kG * 2.0 * 0.01);
  const double theta = 0.047 + (u * 0.8 / kNu - 40000.0) * 3.3125e-7;
  const double tauC = theta * kBuoyant * std::pow(0.8, 0.7) * std::pow(1.6, 0.3);
  ASSERT_GT(theta, 0.047);
  EXPECT_NEAR(x.record.m_shieldsQp, theta, 1e-12);
  EXPECT_NEAR(x.record.GetPermissibleShearUpperLayer(), tauC, 1e-12);
  EXPECT_DOUBLE_EQ(x.record.GetMaxShearAppliedQp(), 1.1);
  EXPECT_EQ(x.record.GetBedStableQp(), tauC > 1.1);

  // Without a peak-flow profile the bed is not stable and no lower layer is designed.
  x.record.m_peakShearProfile.clear();
  ASSERT_TRUE(x.record.ComputeBedStabilityQp());
  EXPECT_FALSE(x.record.GetBedStableQp());
  x.record.m_lowerBedD50 = 3.0;
  EXPECT_FALSE(x.record.DesignLowerBed());
  EXPECT_FALSE(x.record.m_lowerBedNeeded);
  EXPECT_FALSE(x.record.GetLowerBedStableQp());
  EXPECT_DOUBLE_EQ(x.record.m_lowerBedD50, 3.0);
}

TEST(AopBedChecks, PeakDepthOverALowerLayerComesFromTheScratchCrossing) {
  AOP::ResetAopScratchCrossing();
  BedFixture x(1, 6.0, 24.0);
  x.SetNormalDepth(AOP::kPeakFlow, 2.0);
  x.record.m_culvertSlope = 0.01;
  x.record.m_bedD50 = 0.1;
  x.record.m_bedD84 = 0.3;
  x.record.m_lowerBedNeeded = true;
  // A scratch crossing without culverts has no depth to offer.
  ASSERT_TRUE(x.record.ComputeBedStabilityQp());
  EXPECT_NEAR(x.record.m_shearVelocityQp, std::sqrt(kG * 2.0 * 0.01), 1e-12);

  ECrossing& scratch = AOP::GetAopScratchCrossing();
  scratch = x.crossing;
  scratch.m_output.m_TDNO[AOP::kPeakFlow][0] = 3.0;
  ASSERT_TRUE(x.record.ComputeBedStabilityQp());
  EXPECT_NEAR(x.record.m_shearVelocityQp, std::sqrt(kG * 3.0 * 0.01), 1e-12);
  x.record.m_lowerBedNeeded = false;
  ASSERT_TRUE(x.record.ComputeBedStabilityQp());
  EXPECT_NEAR(x.record.m_shearVelocityQp, std::sqrt(kG * 2.0 * 0.01), 1e-12);
  AOP::ResetAopScratchCrossing();
  EXPECT_TRUE(AOP::GetAopScratchCrossing().m_culverts.empty());
}

// tau_max 3.0 lb/ft2, y 3.0 ft, S 0.02, theta 0.047 at first. Worked by hand through the
// loop: passes 1 to 6 alternate about the fixed point (0.6221, 0.5104, 0.5511, 0.5355,
// 0.5414, 0.5392 ft); at pass 6 the change is below 0.01 with tau_c 2.995 under tau_max,
// so D is nudged up 0.01 ft and then halved towards D tau_max / tau_c (0.5496, 0.5428,
// 0.5407) until it settles at pass 10: D50 0.54007 ft (6.4808 in), theta 0.054182,
// tau_c 3.00229, stable with the 0.0005 margin. The start size enters only pass 1's change.
TEST(AopBedChecks, LowerLayerDesignedByTheDampedIteration) {
  for (double start : {0.0, 0.5, 6.0}) {
    SCOPED_TRACE(start);
    BedFixture x(1, 6.0, 24.0);
    x.SetNormalDepth(AOP::kPeakFlow, 3.0);
    x.record.m_culvertSlope = 0.02;
    x.record.m_maxShearAppliedQp = 3.0;
    x.record.m_peakShearProfile = {2.0, 3.0};
    x.record.m_shieldsQp = 0.047;
    x.record.m_bedStableQp = false;
    x.record.m_lowerBedD50 = start;
    EXPECT_FALSE(x.record.DesignLowerBed());
    EXPECT_TRUE(x.record.m_lowerBedNeeded);
    EXPECT_NEAR(x.record.m_lowerBedD50, 6.4808, 1e-4);  // in
    EXPECT_NEAR(x.record.m_lowerBedD50 / 12.0, 0.54007, 1e-4);
    EXPECT_NEAR(x.record.GetPermissibleShearLowerLayer(), 3.00229, 1e-4);
    EXPECT_NEAR(x.record.m_shieldsLower, 0.054182, 1e-4);
    EXPECT_NEAR(x.record.m_shearVelocityLower, std::sqrt(kG * 3.0 * 0.02), 1e-12);
    EXPECT_TRUE(x.record.GetLowerBedStableQp());
    const AOP::AOPGradationData& lower = x.record.m_lowerBedGradation;
    EXPECT_DOUBLE_EQ(lower.m_d50, x.record.m_lowerBedD50);
    EXPECT_DOUBLE_EQ(lower.m_d5, 0.006562);
    EXPECT_NEAR(lower.m_d84, 1.4 * lower.m_d50, 1e-12);
    EXPECT_NEAR(lower.m_d95, 1.9 * lower.m_d50, 1e-12);
    EXPECT_DOUBLE_EQ(x.record.GetGoverningBedD50(), lower.m_d50);
  }
}

TEST(AopBedChecks, SpecifiedLowerLayerIsCheckedNotDesigned) {
  BedFixture x(1, 6.0, 24.0);
  x.SetNormalDepth(AOP::kPeakFlow, 3.0);
  x.record.m_culvertSlope = 0.02;
  x.record.m_maxShearAppliedQp = 3.0;
  x.record.m_peakShearProfile = {3.0};
  x.record.m_shieldsQp = 0.047;
  x.record.m_bedD50 = 0.05;  // ft: an upper layer is there
  x.record.m_useSpecifiedLowerBed = true;
  x.record.m_specifiedLowerBedGradation.m_d50 = 6.0;
  x.record.m_specifiedLowerBedGradation.m_d84 = 9.0;
  x.record.DesignLowerBed();

  const double u = std::sqrt(kG * 3.0 * 0.02);
  const double theta = 0.047 + (u * 0.5 / kNu - 40000.0) * 3.3125e-7;
  const double tauC = kBuoyant * theta * 0.5;
  EXPECT_DOUBLE_EQ(x.record.m_lowerBedD50, 6.0);  // back in inches
  EXPECT_DOUBLE_EQ(x.record.m_lowerBedD84, 9.0);
  EXPECT_NEAR(x.record.m_shieldsLower, theta, 1e-12);
  EXPECT_NEAR(x.record.GetPermissibleShearLowerLayer(), tauC, 1e-12);
  EXPECT_EQ(x.record.GetLowerBedStableQp(), tauC + 0.0005 > 3.0);
  EXPECT_DOUBLE_EQ(x.record.GetGoverningBedD50(), 6.0);
}

// An adverse barrel: g y S < 0 gives no shear velocity. Every result stays a number,
// the bed is not stable, and the lower layer keeps its last size, not stable either.
TEST(AopBedChecks, AdverseBarrelLeavesNoNotANumber) {
  BedFixture x(1, 6.0, 24.0);
  x.culvert().m_siteData.m_outletElevation = 101.0;  // above the inlet
  x.SetNormalDepth(AOP::kHighFlow, 1.0);
  x.SetNormalDepth(AOP::kPeakFlow, 2.0);
  x.record.m_upperBedGradation.m_d50 = 0.148;
  x.record.m_upperBedGradation.m_d84 = 0.636;
  x.record.m_highShearProfile = {0.02};
  x.record.m_peakShearProfile = {0.03};
  x.record.m_lowerBedD50 = 4.0;
  ASSERT_TRUE(x.record.ComputeBedStabilityQh());
  ASSERT_TRUE(x.record.ComputeBedStabilityQp());
  x.record.DesignLowerBed();

  EXPECT_LT(x.record.m_culvertSlope, 0.0);
  EXPECT_FALSE(x.record.GetBedStableQh());
  EXPECT_FALSE(x.record.GetBedStableQp());
  EXPECT_TRUE(x.record.m_lowerBedNeeded);
  EXPECT_FALSE(x.record.GetLowerBedStableQp());
  EXPECT_DOUBLE_EQ(x.record.m_lowerBedD50, 4.0);
  const double AOP::AOPBaseData::*members[] = {
      &AOP::AOPBaseData::m_bedD50,
      &AOP::AOPBaseData::m_bedD84,
      &AOP::AOPBaseData::m_lowerBedD50,
      &AOP::AOPBaseData::m_lowerBedD84,
      &AOP::AOPBaseData::m_shearVelocityQh,
      &AOP::AOPBaseData::m_reynoldsQh,
      &AOP::AOPBaseData::m_shieldsQh,
      &AOP::AOPBaseData::m_permissibleShearQh,
      &AOP::AOPBaseData::m_maxShearAppliedQh,
      &AOP::AOPBaseData::m_shearVelocityQp,
      &AOP::AOPBaseData::m_reynoldsQp,
      &AOP::AOPBaseData::m_shieldsQp,
      &AOP::AOPBaseData::m_permissibleShearUpperLayer,
      &AOP::AOPBaseData::m_shearVelocityLower,
      &AOP::AOPBaseData::m_reynoldsLower,
      &AOP::AOPBaseData::m_shieldsLower,
      &AOP::AOPBaseData::m_permissibleShearLowerLayer,
      &AOP::AOPBaseData::m_maxShearAppliedQp,
      &AOP::AOPBaseData::m_culvertSlope,
  };
  for (const auto member : members) EXPECT_TRUE(std::isfinite(x.record.*member));
  const AOP::AOPGradationData& lower = x.record.m_lowerBedGradation;
  for (double d : {lower.m_d5, lower.m_d16, lower.m_d50, lower.m_d84, lower.m_d95}) {
    EXPECT_TRUE(std::isfinite(d));
  }
}

}  // namespace

}  // namespace bed_checks_test_file
