// A reach cross-section's n iterated with its own depth: the loop repeated here by hand
// (Manning's equation solved by bisection, Limerinos in ft units), a section without a
// gradation, and a bed so coarse that no n can be had.

#include <gtest/gtest.h>

#include <cmath>

#include "aop_data/aop_data.h"
#include "channel/channel_calcs.h"

namespace cross_section_n_test_file {

namespace {

constexpr double kWidth = 10.0;  // ft
constexpr double kSlope = 0.01;  // ft/ft
constexpr double kFlow = 100.0;  // cfs

double ManningFlow(double depth, double n) {
  const double area = kWidth * depth;
  const double radius = area / (kWidth + 2.0 * depth);
  return 1.486 / n * area * std::pow(radius, 2.0 / 3.0) * std::sqrt(kSlope);
}

double DepthByBisection(double n) {
  double low = 1e-6, high = 100.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (low + high);
    (ManningFlow(mid, n) < kFlow ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

double Radius(double depth) { return kWidth * depth / (kWidth + 2.0 * depth); }

double Limerinos(double radius, double d84Feet) {
  return 0.0926 * std::pow(radius, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(radius / d84Feet));
}

ChannelCalcs::EChannelCalcs Rectangle(double n) {
  ChannelCalcs::EChannelCalcs channel;
  channel.m_channelType = ChannelCalcs::kRectangular;
  channel.m_width = kWidth;
  channel.m_longSlope = kSlope;
  channel.m_manningsN = n;
  return channel;
}

TEST(CrossSectionN, ConvergesToTheLimerinosNOfItsOwnDepth) {
  const double d50 = 1.0, d84 = 3.0;  // in
  // The loop by hand: a channel without an n starts at 0.035; each round takes the
  // depth of the held n, then the bed n of that depth.
  double held = 0.035, previous = 0.0, before = 0.0, depth = 0.0;
  int rounds = 0;
  for (; rounds < 35; ++rounds) {
    depth = DepthByBisection(held);
    const double n = Limerinos(Radius(depth), d84 / 12.0);
    const double change = std::fabs(n - previous);
    before = held;
    held = n;
    previous = n;
    if (change <= 0.005) break;
  }
  ASSERT_LT(rounds, 35);
  ASSERT_GE(rounds, 1);

  ChannelCalcs::EChannelCalcs channel = Rectangle(0.0);
  AOP::ManningsNData record;
  ASSERT_TRUE(AOP::AOPBaseData::ComputeCrossSectionManningsN(channel, record, kFlow, d50, d84));
  EXPECT_DOUBLE_EQ(channel.GetFlow(), kFlow);
  EXPECT_NEAR(channel.m_manningsN, held, 1e-5);
  EXPECT_DOUBLE_EQ(channel.m_manningsN, record.GetLimerinosN());
  // The channel holds the results of the n before the last: its depth is that n's.
  EXPECT_NEAR(channel.GetChannelDepth(), depth, 1e-3);
  EXPECT_NEAR(ManningFlow(channel.GetChannelDepth(), before), kFlow, 0.1);
  // Settled: the held n lies within 0.005 of the Limerinos n of its own depth.
  EXPECT_LE(std::fabs(Limerinos(Radius(DepthByBisection(held)), d84 / 12.0) - held), 0.005);
}

TEST(CrossSectionN, WithoutAGradationTheChannelIsNotTouched) {
  ChannelCalcs::EChannelCalcs channel = Rectangle(0.02);
  channel.m_flow = 12.0;
  channel.m_depth = 1.25;
  channel.m_hydRadius = 0.9;
  AOP::ManningsNData record;
  EXPECT_FALSE(AOP::AOPBaseData::ComputeCrossSectionManningsN(channel, record, kFlow, 0.0, 0.0));
  EXPECT_DOUBLE_EQ(channel.m_flow, 12.0);
  EXPECT_DOUBLE_EQ(channel.m_manningsN, 0.02);
  EXPECT_DOUBLE_EQ(channel.m_depth, 1.25);
  EXPECT_DOUBLE_EQ(channel.m_hydRadius, 0.9);
  EXPECT_DOUBLE_EQ(record.GetJarrettN(), 0.0);
}

// D84 of 10 ft: R/d84 stays near 0.15, the Limerinos denominator is negative every round,
// the n floors at 0.001 and a floored n never settles.
TEST(CrossSectionN, AnNFlooredEveryRoundNeverSettles) {
  ChannelCalcs::EChannelCalcs channel = Rectangle(0.03);
  AOP::ManningsNData record;
  EXPECT_FALSE(AOP::AOPBaseData::ComputeCrossSectionManningsN(channel, record, kFlow, 60.0, 120.0));
  EXPECT_DOUBLE_EQ(channel.m_manningsN, 0.001);
  EXPECT_LT(channel.m_hydRadius / 10.0, 0.26);
  EXPECT_LT(record.GetLimerinosN(), 0.0);
  EXPECT_FALSE(record.GetAcceptableLimerinos());
}

}  // namespace

}  // namespace cross_section_n_test_file
