// The stream-simulation computation. The reach of the stored crossing is computed by hand
// here: bed slopes from the lowest points, Manning's equation solved by bisection in each
// surveyed section (vertical walls at its ends), the Limerinos n iterated per section, and
// the bed shear 62.4 y S. The bed-size iteration and the lowered-bed run are driven by an
// analysis double whose peak shear grows with every analysis.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "aop_data/reach_data.h"
#include "aop/reach_computation.h"
#include "aop/scratch_crossing.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "platform/desktop/busy_hook.h"
#include "stored_aop_case.h"

namespace reach_computation_test_file {

namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kLargest = std::numeric_limits<double>::max();

// The stored crossing and its reach record; the record points at the crossing.
using StoredCase = qv7test::StoredAopCase;

// ---- The reach by hand ----------------------------------------------------------------

struct Wet {
  double area = 0.0;        // ft2
  double perimeter = 0.0;   // ft
  double conveyance = 0.0;  // sum over the wet pools of A R^(2/3), ft^(8/3)
};

// The section below a water surface, vertical walls standing on its end points. Pools
// that a dry point separates carry their flow apart.
Wet WetSection(const std::vector<double>& x, const std::vector<double>& z, double wse) {
  Wet w;
  double poolArea = 0.0, poolPerimeter = 0.0;
  auto closePool = [&] {
    if (poolPerimeter > 0.0)
      w.conveyance += poolArea * std::pow(poolArea / poolPerimeter, 2.0 / 3.0);
    w.area += poolArea;
    w.perimeter += poolPerimeter;
    poolArea = poolPerimeter = 0.0;
  };
  if (wse > z.front()) poolPerimeter += wse - z.front();
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const double d1 = wse - z[i], d2 = wse - z[i + 1];
    const double dx = x[i + 1] - x[i];
    const double length = std::hypot(dx, z[i + 1] - z[i]);
    if (d1 <= 0.0 && d2 <= 0.0) {
      closePool();
      continue;
    }
    if (d1 > 0.0 && d2 > 0.0) {
      poolArea += 0.5 * (d1 + d2) * dx;
      poolPerimeter += length;
    } else if (d1 > 0.0) {
      const double f = d1 / (d1 - d2);
      poolArea += 0.5 * d1 * dx * f;
      poolPerimeter += length * f;
      closePool();
    } else {
      const double f = d2 / (d2 - d1);
      poolArea += 0.5 * d2 * dx * f;
      poolPerimeter += length * f;
    }
  }
  if (wse > z.back()) poolPerimeter += wse - z.back();
  closePool();
  return w;
}

struct Uniform {
  double depth = 0.0;     // ft
  double velocity = 0.0;  // ft/s
  double radius = 0.0;    // ft
};

// Manning: Q = 1.486 / n sum(A R^(2/3)) S^(1/2), solved for the water surface.
Uniform UniformFlow(const std::vector<double>& x, const std::vector<double>& z, double n,
                    double slope, double q) {
  const double bottom = *std::min_element(z.begin(), z.end());
  double low = bottom, high = bottom + 100.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (low + high);
    const double flow = 1.486 / n * WetSection(x, z, mid).conveyance * std::sqrt(slope);
    (flow < q ? low : high) = mid;
  }
  const double wse = 0.5 * (low + high);
  const Wet w = WetSection(x, z, wse);
  return {wse - bottom, q / w.area, w.area / w.perimeter};
}

double Limerinos(double radius, double d84Feet) {
  return 0.0926 * std::pow(radius, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(radius / d84Feet));
}

struct HandReach {
  std::vector<double> upSlopes, downSlopes;
  // Per flow (low, high, peak), per section in list order.
  std::vector<Uniform> flows[3];
};

// The stored reach by hand: its slopes, then per section the n iterated at the low, high
// and peak flow in turn (the section keeps the peak flow's n), then the three flows with it.
HandReach StoredReachByHand(const AOP::ReachData& reach) {
  HandReach hand;
  auto lowest = [](const ChannelCalcs::EChannelCalcs& s) {
    const std::vector<double>& z = s.m_channel.m_crossSection.m_elevations;
    return *std::min_element(z.begin(), z.end());
  };
  const auto& up = reach.m_upstreamCrossSections;
  const auto& down = reach.m_downstreamCrossSections;
  for (std::size_t i = 0; i + 1 < 5; ++i) {
    hand.upSlopes.push_back(
        (lowest(up[i]) - lowest(up[i + 1])) /
        std::fabs(reach.m_upstreamStations[i + 1] - reach.m_upstreamStations[i]));
  }
  const double inletBed = 94.18 + 24.0 / 12.0;  // invert plus the embedment
  hand.upSlopes.push_back((lowest(up[4]) - inletBed) /
                          std::fabs(283.0 - reach.m_upstreamStations[4]));
  for (std::size_t i = 0; i + 1 < 4; ++i) {
    hand.downSlopes.push_back(
        (lowest(down[i]) - lowest(down[i + 1])) /
        std::fabs(reach.m_downstreamStations[i + 1] - reach.m_downstreamStations[i]));
  }
  hand.downSlopes.push_back(0.223);

  const double q[3] = {1.0, 8.08, 103.0};
  const double d84 = 0.636 / 12.0;  // ft, reach gradation 1
  auto section = [&](const ChannelCalcs::EChannelCalcs& s, double station, double slope) {
    const std::vector<double>& x = s.m_channel.m_crossSection.m_stations;
    const std::vector<double>& z = s.m_channel.m_crossSection.m_elevations;
    double n = 0.015;  // the surveyed sections' single n
    // Stations 172 to 215 lie in gradation 2, which has no sizes: the n stays.
    if (!(station >= 172.0 && station <= 215.0)) {
      for (double flow : q) {
        double previous = 0.0;
        for (int round = 0; round < 35; ++round) {
          double next = Limerinos(UniformFlow(x, z, n, slope, flow).radius, d84);
          double change = std::fabs(next - previous);
          if (!(next > 0.001)) {
            next = 0.001;
            change = 0.1;
          }
          n = previous = next;
          if (change <= 0.005) break;
        }
      }
    }
    for (int f = 0; f < 3; ++f) hand.flows[f].push_back(UniformFlow(x, z, n, slope, q[f]));
  };
  for (std::size_t i = 0; i < 5; ++i) section(up[i], reach.m_upstreamStations[i], hand.upSlopes[i]);
  for (std::size_t i = 0; i < 4; ++i)
    section(down[i], reach.m_downstreamStations[i], hand.downSlopes[i]);
  return hand;
}

std::vector<double> Shears(const HandReach& hand, int f) {
  std::vector<double> shears;
  std::vector<double> slopes = hand.upSlopes;
  slopes.insert(slopes.end(), hand.downSlopes.begin(), hand.downSlopes.end());
  for (std::size_t i = 0; i < hand.flows[f].size(); ++i)
    shears.push_back(62.4 * hand.flows[f][i].depth * slopes[i]);
  return shears;
}

// ---- Counting hooks and the analysis double -------------------------------------------

class CountingBusyHook : public BusyHook {
 public:
  CountingBusyHook() { SetBusyHook(this); }
  ~CountingBusyHook() override { SetBusyHook(nullptr); }
  void Begin() override { ++begins; }
  void End() override { ++ends; }
  int begins = 0;
  int ends = 0;
};

struct AnalysisLog {
  int real = 0;
  int scratch = 0;
};
AnalysisLog g_log;

// Stands in for the culvert computation: every analysis puts a larger peak shear into the
// analysed crossing's reach record, marks its low-flow top width with the crossing it
// ran on (1 the crossing, 2 the scratch copy), and leaves barrel depths in the output.
bool GrowingBedAnalysis(ECrossing& crossing, bool aopRun) {
  EXPECT_TRUE(aopRun);
  const bool scratch = &crossing == &AOP::GetAopScratchCrossing();
  ++(scratch ? g_log.scratch : g_log.real);
  AOP::ReachData& r = *crossing.m_output.m_reachData;
  EXPECT_TRUE(r.m_bedRoughnessIteration);
  const double peak = 0.5 * (g_log.real + g_log.scratch);  // lb/ft2
  r.SetLowShearProfile({0.05, 0.04});
  r.SetHighShearProfile({0.2, 0.1});
  r.SetPeakShearProfile({peak, 0.5 * peak});
  r.SetLowDepthProfile({0.3, 0.25});
  r.SetHighDepthProfile({0.8, 0.7});
  r.SetPeakDepthProfile({2.0, 1.9});
  r.SetLowVelocityProfile({1.0, 1.1});
  r.SetHighVelocityProfile({2.5, 2.4});
  r.SetPeakVelocityProfile({6.0, 5.5});
  r.SetLowTopWidthProfile({scratch ? 2.0 : 1.0});
  for (int f = 0; f < 3; ++f) {
    r.m_manningsNConverged[f] = true;
    r.m_bedManningsN[f].m_manningsN = 0.03;
  }
  crossing.m_output.m_TDNO = {{0.3}, {0.8}, {2.0}};
  r.SetBedRoughnessIteration(false);
  crossing.m_computed = false;
  return true;
}

bool CountingAnalysis(ECrossing& crossing, bool) {
  ++g_log.real;
  (void)crossing;
  return true;
}

class ScopedAnalysis {
 public:
  explicit ScopedAnalysis(AOP::CrossingAnalysis analysis) {
    g_log = {};
    AOP::SetReachCrossingAnalysis(analysis);
  }
  ~ScopedAnalysis() { AOP::SetReachCrossingAnalysis(nullptr); }
  ScopedAnalysis(const ScopedAnalysis&) = delete;
  ScopedAnalysis& operator=(const ScopedAnalysis&) = delete;
};

// ---- Tests ----------------------------------------------------------------------------

TEST(ReachComputation, SlopesOfTheStoredReach) {
  StoredCase c;
  ASSERT_TRUE(c.reach.ComputeReachSlopes());
  const HandReach hand = StoredReachByHand(c.reach);
  const double upstream[5] = {0.031579, 0.023973, 0.009649, 0.008571, 0.000833};
  const double downstream[4] = {0.038372, 0.017021, 0.022794, 0.223};
  ASSERT_EQ(c.reach.m_upstreamSlopes.size(), 5u);
  ASSERT_EQ(c.reach.m_downstreamSlopes.size(), 4u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(hand.upSlopes[i], upstream[i], 5e-7) << i;
    EXPECT_NEAR(c.reach.m_upstreamSlopes[i], hand.upSlopes[i], 1e-12) << i;
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(hand.downSlopes[i], downstream[i], 5e-7) << i;
    EXPECT_NEAR(c.reach.m_downstreamSlopes[i], hand.downSlopes[i], 1e-12) << i;
  }
  EXPECT_DOUBLE_EQ(c.reach.m_upstreamLowestElevations[2], 97.05);
  EXPECT_DOUBLE_EQ(c.reach.m_downstreamLowestElevations[3], 88.25);
}

TEST(ReachComputation, UnsurveyedSectionsHaveNoSlope) {
  StoredCase c;
  AOP::ReachData& reach = c.reach;
  // The second upstream section back to its three points at 0, a never surveyed section;
  // the second downstream section without any point.
  reach.m_upstreamCrossSections[1] = ChannelCalcs::EChannelCalcs();
  reach.m_downstreamCrossSections[1].m_channel.m_crossSection.m_numPoints = 0;
  ASSERT_TRUE(reach.ComputeReachSlopes());
  EXPECT_EQ(reach.m_upstreamLowestElevations[1], kLowest);
  EXPECT_EQ(reach.m_downstreamLowestElevations[1], kLowest);
  EXPECT_EQ(reach.m_upstreamSlopes[0], kLowest);
  EXPECT_EQ(reach.m_upstreamSlopes[1], kLowest);
  EXPECT_NEAR(reach.m_upstreamSlopes[2], (97.05 - 96.5) / 57.0, 1e-12)
      << "the next pair is not affected";
  EXPECT_NEAR(reach.m_upstreamSlopes[4], (96.2 - 96.18) / 24.0, 1e-12);
  EXPECT_EQ(reach.m_downstreamSlopes[0], kLowest);
  EXPECT_EQ(reach.m_downstreamSlopes[1], kLowest);
  EXPECT_NEAR(reach.m_downstreamSlopes[2], (89.8 - 88.25) / 68.0, 1e-12);
  EXPECT_DOUBLE_EQ(reach.m_downstreamSlopes[3], 0.223);
  reach.m_downstreamCrossSections[1].m_channel.m_crossSection.m_numPoints = 9;

  // Two sections at one station, and the last upstream section at the culvert inlet.
  reach.m_downstreamStations[1] = reach.m_downstreamStations[0];
  reach.m_upstreamStations[4] = 283.0;
  reach.ComputeReachSlopes();
  EXPECT_EQ(reach.m_downstreamSlopes[0], kLowest);
  EXPECT_EQ(reach.m_upstreamSlopes[4], kLowest);
  EXPECT_DOUBLE_EQ(reach.m_downstreamSlopes[3], 0.223);

  // A side without sections in use writes nothing and reads nothing outside its lists.
  reach.SetNumUpstreamCrossSections(0);
  reach.SetNumDownstreamCrossSections(0);
  reach.ComputeReachSlopes();
  EXPECT_TRUE(reach.m_upstreamLowestElevations.empty());
  EXPECT_EQ(reach.m_upstreamSlopes.size(), 5u);
  EXPECT_DOUBLE_EQ(reach.m_downstreamSlopes[3], 0.223) << "the user's slope stays";
  reach.ComputeReachHydraulics();
  EXPECT_TRUE(reach.m_highFlowReachResults.m_depths.empty());
  EXPECT_EQ(reach.m_highFlowReachResults.GetShallowDepthInReach(), kLargest);
}

TEST(ReachComputation, EqualFlowsComputeTheReachButNoDesign) {
  ScopedAnalysis counting(&CountingAnalysis);
  StoredCase c;
  c.reach.m_flowLow = c.reach.m_flowHigh = c.reach.m_flowPeak = 1.0;
  c.reach.m_bedStableQh = true;  // a design result that must stay as it is
  ASSERT_FALSE(c.crossing.m_output.m_reachData);
  ASSERT_TRUE(c.reach.Compute());
  EXPECT_EQ(g_log.real, 0);
  EXPECT_TRUE(c.reach.m_bedStableQh);
  EXPECT_TRUE(c.reach.m_highShearProfile.empty());
  EXPECT_TRUE(c.reach.m_computed);
  EXPECT_FALSE(c.reach.m_bedRoughnessIteration);
  EXPECT_NEAR(c.reach.m_downstreamSlopes[0], (92.25 - 90.6) / 43.0, 1e-12);
  EXPECT_EQ(c.reach.m_lowFlowReachResults.m_depths.size(), 9u);
  EXPECT_TRUE(c.reach.m_gradationsDefined);
  // Upper bed: gradation 1 alone has sizes; the lower bed is seeded from its D50.
  EXPECT_DOUBLE_EQ(c.reach.m_upperBedGradation.m_d84, 0.636);
  EXPECT_DOUBLE_EQ(c.reach.m_bedD50, 0.148);
  EXPECT_DOUBLE_EQ(c.reach.m_lowerBedGradation.m_d50, 0.148);
  EXPECT_DOUBLE_EQ(c.reach.m_lowerBedGradation.m_d84, 1.4 * 0.148);
  // The crossing gained a reach record of its own, a copy of this one.
  const std::shared_ptr<AOP::ReachData> own = c.crossing.m_output.m_reachData;
  ASSERT_TRUE(own);
  EXPECT_NE(own.get(), &c.reach);
  EXPECT_TRUE(own->m_computed);
  EXPECT_FALSE(own->m_bedRoughnessIteration);
  EXPECT_EQ(own->m_lowFlowReachResults.m_depths, c.reach.m_lowFlowReachResults.m_depths);

  // A lower bed with its own D50 is left alone; without any size it starts at 6 in.
  for (double given : {2.0, 0.0}) {
    StoredCase d;
    d.reach.m_flowHigh = d.reach.m_flowPeak = 1.0;
    d.reach.m_lowerBedGradation.m_d50 = given;
    d.reach.m_lowerBedGradation.m_d16 = 0.3;
    if (given == 0.0) d.reach.m_reachGradations[0].m_d50 = 0.0;
    d.reach.Compute();
    EXPECT_DOUBLE_EQ(d.reach.m_lowerBedGradation.m_d50, given == 0.0 ? 6.0 : 2.0);
    EXPECT_DOUBLE_EQ(d.reach.m_lowerBedGradation.m_d16, given == 0.0 ? 0.6 : 0.3);
  }
}

TEST(ReachComputation, NoCrossingOrNoCulvertComputesNothing) {
  AOP::ReachData reach;
  reach.m_flowHigh = 2.0;
  reach.m_flowPeak = 3.0;
  EXPECT_FALSE(reach.Compute());
  EXPECT_FALSE(reach.OptimizeBarrelSize());
  ECrossing empty(false);
  reach.m_crossing = &empty;
  EXPECT_FALSE(reach.Compute());
  EXPECT_FALSE(reach.OptimizeBarrelSize());
  EXPECT_FALSE(reach.m_computed);
  EXPECT_FALSE(empty.m_output.m_reachData);
  EXPECT_TRUE(reach.m_upstreamSlopes == std::vector<double>(3, 0.0));
  EXPECT_TRUE(reach.m_lowFlowReachResults.m_depths.empty());
}

// Every analysis raises the peak shear, so the lower layer grows on every pass: 50
// passes, each with an analysis of the crossing and one of the lowered copy, after the
// first analysis; then the peak flow counts as not converged.
TEST(ReachComputation, AGrowingBedStopsAfterFiftyPasses) {
  ScopedAnalysis growing(&GrowingBedAnalysis);
  StoredCase c;
  ASSERT_TRUE(c.reach.Compute());
  EXPECT_EQ(g_log.real, 51);
  EXPECT_EQ(g_log.scratch, 50);
  EXPECT_FALSE(c.reach.m_manningsNConverged[AOP::kPeakFlow]);
  EXPECT_TRUE(c.reach.m_manningsNConverged[AOP::kHighFlow]);
  EXPECT_TRUE(c.reach.m_lowerBedNeeded);
  EXPECT_FALSE(c.reach.GetBedStableQp());
  // The peak profile is the last lowered run's: analysis 101 of the double.
  EXPECT_DOUBLE_EQ(c.reach.GetMaxShearAppliedQp(), 0.5 * 101);
  EXPECT_FALSE(c.reach.m_bedRoughnessIteration);
  EXPECT_FALSE(c.crossing.m_output.m_reachData->m_bedRoughnessIteration);
}

TEST(ReachComputation, TheLoweredRunLeavesTheCrossingAndItsReachRecordAlone) {
  ScopedAnalysis growing(&GrowingBedAnalysis);
  StoredCase c;
  ASSERT_TRUE(c.reach.Compute());
  const ECrossing& scratch = AOP::GetAopScratchCrossing();
  EXPECT_DOUBLE_EQ(c.crossing.m_culverts[0].m_embedmentDepth, 24.0);
  ASSERT_EQ(scratch.m_culverts.size(), 1u);
  EXPECT_NEAR(scratch.m_culverts[0].m_embedmentDepth, 24.0 - 12.0 * c.reach.m_upperLayerEmbedment,
              1e-9);
  ASSERT_TRUE(scratch.m_output.m_reachData);
  EXPECT_NE(scratch.m_output.m_reachData, c.crossing.m_output.m_reachData);
  // The crossing's record holds what the crossing's own last analysis stored.
  EXPECT_EQ(c.crossing.m_output.m_reachData->m_lowTopWidthProfile, std::vector<double>{1.0});
  EXPECT_EQ(c.reach.m_lowTopWidthProfile, std::vector<double>{1.0});
  EXPECT_DOUBLE_EQ(c.crossing.m_output.m_reachData->m_peakShearProfile[0], 0.5 * 100);
  EXPECT_EQ(c.reach.m_peakShearProfile, (std::vector<double>{0.5 * 101, 0.25 * 101}));
}

// The report computes the crossing's own record; a page computes a copy. Both give one
// result.
TEST(ReachComputation, TheCopyAndTheCrossingsOwnRecordAgree) {
  ScopedAnalysis growing(&GrowingBedAnalysis);
  StoredCase copyCase;
  copyCase.crossing.m_output.m_reachData = std::make_shared<AOP::ReachData>(copyCase.reach);
  ASSERT_TRUE(copyCase.reach.Compute());
  const AOP::ReachData& viaCopy = copyCase.reach;

  g_log = {};
  StoredCase ownCase;
  ownCase.crossing.m_output.m_reachData = std::make_shared<AOP::ReachData>(ownCase.reach);
  AOP::ReachData& own = *ownCase.crossing.m_output.m_reachData;
  ASSERT_TRUE(own.Compute());
  EXPECT_EQ(ownCase.crossing.m_output.m_reachData.get(), &own);

  EXPECT_EQ(own.m_lowTopWidthProfile, viaCopy.m_lowTopWidthProfile);
  EXPECT_EQ(own.m_lowShearProfile, viaCopy.m_lowShearProfile);
  EXPECT_EQ(own.m_highDepthProfile, viaCopy.m_highDepthProfile);
  EXPECT_EQ(own.m_peakShearProfile, viaCopy.m_peakShearProfile);
  EXPECT_DOUBLE_EQ(own.m_lowerBedGradation.m_d50, viaCopy.m_lowerBedGradation.m_d50);
  EXPECT_DOUBLE_EQ(own.GetMaxShearAppliedQh(), viaCopy.GetMaxShearAppliedQh());
  EXPECT_DOUBLE_EQ(own.GetMinDepthInCulvert(), viaCopy.GetMinDepthInCulvert());
  EXPECT_DOUBLE_EQ(own.GetMaxCulvertVelocity(), viaCopy.GetMaxCulvertVelocity());
  EXPECT_EQ(own.GetDepthAcceptable(), viaCopy.GetDepthAcceptable());
  EXPECT_EQ(own.m_highFlowReachResults.m_shears, viaCopy.m_highFlowReachResults.m_shears);
  EXPECT_DOUBLE_EQ(own.m_acceptableEmbedment, viaCopy.m_acceptableEmbedment);
  EXPECT_EQ(own.m_manningsNConverged[2], viaCopy.m_manningsNConverged[2]);
}

// The velocity of a low-flow channel by hand: at 1 cfs the water stays in the V cut
// into the bed (side slopes 5:1 on the culvert's bottom n), a triangle.
TEST(ReachComputation, ALowFlowChannelSetsTheVelocityAndAddsItsDepth) {
  StoredCase c;
  AOP::ReachData& r = c.reach;
  c.crossing.m_output.m_reachData = std::make_shared<AOP::ReachData>(r);
  r.m_lowFlowChannel = true;
  r.m_lowFlowChannelDepth = 0.5;  // ft
  c.crossing.m_output.m_reachData->m_lowFlowChannel = true;
  c.crossing.m_output.m_reachData->m_lowFlowChannelDepth = 0.5;
  c.crossing.m_output.m_barrelSlope = {0.005, 0.004};
  r.m_highVelocityProfile = {9.0, 12.0};
  r.m_lowDepthProfile = {0.30, 0.21, 0.26};
  r.m_highFlowReachResults.Reset();
  r.m_highFlowReachResults.Add(0.5, 3.0, 0.1);
  r.m_lowFlowReachResults.Reset();
  r.m_lowFlowReachResults.Add(0.4, 1.0, 0.05);
  const double rise = c.crossing.m_culverts[0].m_rise;

  // A culvert without a bottom n of its own gives a channel that cannot be computed:
  // the barrel's own highest velocity stands.
  ASSERT_DOUBLE_EQ(c.crossing.m_culverts[0].m_bottomManningsN, 0.0);
  r.ComputeVelocityCheck();
  EXPECT_DOUBLE_EQ(r.GetMaxCulvertVelocity(), 12.0);
  EXPECT_FALSE(r.GetVelocityAcceptable());

  const double n = 0.028;  // the bed's n
  c.crossing.m_culverts[0].m_bottomManningsN = n;
  r.ComputeVelocityCheck();
  const double z = 5.0, q = 1.0, s = 0.005;
  double low = 0.0, high = 0.5;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (low + high);
    const double area = z * y * y;
    const double radius = area / (2.0 * y * std::sqrt(1.0 + z * z));
    (1.486 / n * area * std::pow(radius, 2.0 / 3.0) * std::sqrt(s) < q ? low : high) =
        0.5 * (low + high);
  }
  const double y = 0.5 * (low + high);
  ASSERT_LT(y, 0.45) << "the water stays in the sampled V";
  EXPECT_NEAR(r.GetMaxCulvertVelocity(), q / (z * y * y), 1e-3);
  EXPECT_TRUE(r.GetVelocityAcceptable()) << "3.0 ft/s in the reach beats the channel's velocity";
  EXPECT_DOUBLE_EQ(c.crossing.m_culverts[0].m_rise, rise)
      << "the crossing's culvert keeps its size";

  r.ComputeDepthCheck();
  EXPECT_DOUBLE_EQ(r.GetMinDepthInCulvert(), 0.21 + 0.5);
  EXPECT_TRUE(r.GetDepthAcceptable());
  EXPECT_DOUBLE_EQ(r.m_depthShortfall, 0.4 - 0.71);

  // Without the channel the barrel profiles decide.
  r.m_lowFlowChannel = false;
  r.ComputeVelocityCheck();
  r.ComputeDepthCheck();
  EXPECT_DOUBLE_EQ(r.GetMaxCulvertVelocity(), 12.0);
  EXPECT_FALSE(r.GetVelocityAcceptable());
  EXPECT_DOUBLE_EQ(r.GetMinDepthInCulvert(), 0.21);
  EXPECT_FALSE(r.GetDepthAcceptable());
  // Empty profiles leave the results at their start.
  r.m_highVelocityProfile.clear();
  r.m_lowDepthProfile.clear();
  r.ComputeVelocityCheck();
  r.ComputeDepthCheck();
  EXPECT_DOUBLE_EQ(r.GetMaxCulvertVelocity(), 0.0);
  EXPECT_EQ(r.GetMinDepthInCulvert(), kLargest);
}

// The stored reach with the real culvert computation: the reach by hand, the upper layer's
// critical shear, and the results routed through the crossing's own record.
TEST(StoredReachComputation, TheRealCulvertComputation) {
  StoredCase c;
  CountingBusyHook busy;
  ASSERT_TRUE(c.reach.Compute());
  const int firstBegins = busy.begins;
  EXPECT_EQ(busy.ends, firstBegins);
  // One wait cursor for the computation and one per crossing analysis; a second call
  // finds the flag set and analyses nothing.
  EXPECT_GT(firstBegins, 1);
  EXPECT_TRUE(c.reach.Compute());
  EXPECT_EQ(busy.begins - firstBegins, 1);

  const AOP::ReachData& r = c.reach;
  const HandReach hand = StoredReachByHand(r);
  const AOP::ReachFlowResults* results[3] = {&r.m_lowFlowReachResults, &r.m_highFlowReachResults,
                                             &r.m_peakFlowReachResults};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(results[f]->m_depths.size(), 9u);
    const std::vector<double> shears = Shears(hand, f);
    for (std::size_t i = 0; i < 9; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(results[f]->m_depths[i], hand.flows[f][i].depth, 1e-4);
      EXPECT_NEAR(results[f]->m_velocities[i], hand.flows[f][i].velocity, 1e-3);
      EXPECT_NEAR(results[f]->m_shears[i], shears[i], 1e-3);
    }
  }
  // The published values of the stored case.
  double shallowLow = kLargest, fastestHigh = 0.0;
  for (const Uniform& u : hand.flows[0]) shallowLow = std::min(shallowLow, u.depth);
  for (const Uniform& u : hand.flows[1]) fastestHigh = std::max(fastestHigh, u.velocity);
  const std::vector<double> highShears = Shears(hand, 1), peakShears = Shears(hand, 2);
  EXPECT_NEAR(shallowLow, 0.0884, 1e-3);
  EXPECT_NEAR(fastestHigh, 8.479, 1e-3);
  EXPECT_NEAR(*std::max_element(highShears.begin(), highShears.end()), 3.447, 1e-3);
  EXPECT_NEAR(*std::max_element(peakShears.begin(), peakShears.end()), 11.936, 1e-3);
  EXPECT_NEAR(r.m_lowFlowReachResults.GetShallowDepthInReach(), 0.0884, 1e-3);
  EXPECT_NEAR(r.m_highFlowReachResults.GetHighestVelocityInReach(), 8.479, 1e-3);
  EXPECT_NEAR(r.m_highFlowReachResults.GetHighestShearInReach(), 3.447, 1e-3);
  EXPECT_NEAR(r.m_peakFlowReachResults.GetHighestShearInReach(), 11.936, 1e-3);

  // Critical shear of the upper layer: tau_c = theta (gs - g) D50^0.7 D84^0.3 with theta
  // 0.047 below a particle Reynolds number of 40000 (for 0.148 in that holds up to a barrel
  // depth of some 9700 ft).
  const double d50 = 0.148 / 12.0, d84 = 0.636 / 12.0;  // ft
  const double tauC = 0.047 * (165.0 - 62.4) * std::pow(d50, 0.7) * std::pow(d84, 0.3);
  EXPECT_LT(r.m_reynoldsQp, 4e4);
  EXPECT_NEAR(r.GetPermissibleShearUpperLayer(), tauC, 1e-9);
  EXPECT_NEAR(r.GetPermissibleShearUpperLayer(), 0.092, 1e-3);

  // The results came through the crossing's own record, which the analysis filled.
  const std::shared_ptr<AOP::ReachData> own = c.crossing.m_output.m_reachData;
  ASSERT_TRUE(own);
  EXPECT_FALSE(r.m_highShearProfile.empty());
  EXPECT_EQ(own->m_highShearProfile, r.m_highShearProfile);
  EXPECT_EQ(own->m_lowDepthProfile, r.m_lowDepthProfile);
  EXPECT_FALSE(own->m_bedRoughnessIteration);
  EXPECT_FALSE(r.m_bedRoughnessIteration);
  EXPECT_DOUBLE_EQ(r.GetMaxShearAppliedQh(),
                   *std::max_element(r.m_highShearProfile.begin(), r.m_highShearProfile.end()));
  EXPECT_DOUBLE_EQ(r.GetMinDepthInCulvert(),
                   *std::min_element(r.m_lowDepthProfile.begin(), r.m_lowDepthProfile.end()));
  EXPECT_EQ(r.GetDepthAcceptable(),
            r.m_lowFlowReachResults.GetShallowDepthInReach() < r.GetMinDepthInCulvert());
  EXPECT_DOUBLE_EQ(c.crossing.m_culverts[0].m_embedmentDepth, 24.0);
}

}  // namespace

}  // namespace reach_computation_test_file
