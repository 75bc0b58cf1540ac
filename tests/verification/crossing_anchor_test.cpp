// Independent hand computations behind a few stored values: the full-barrel energy
// balance, Manning's equation in open channels and a circle, and the straight-line
// reading of a rating curve. Nothing here calls the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace crossing_anchor_test_file {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kG = 32.2;

// Depth at which f rises through q, by bisection on [0, top].
double Solve(const std::function<double(double)>& f, double q, double top) {
  double lo = 0, hi = top;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

double TrapezoidFlow(double b, double z, double s, double n, double y) {
  const double a = (b + z * y) * y;
  const double p = b + 2 * y * std::sqrt(1 + z * z);
  return 1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s);
}

// Outlet-control headwater of a full circular barrel: tailwater plus entrance, friction and exit losses.
double FullBarrelHeadwater(double q, double d, double n, double length, double ke,
                           double tailwater) {
  const double v = q / (kPi * d * d / 4);
  const double r = d / 4;
  const double hv = v * v / (2 * kG);
  const double friction = n * n * length * v * v / (2.208 * std::pow(r, 4.0 / 3.0));
  return tailwater + ke * hv + friction + hv;
}

TEST(EnergyBalance, ConstantTailwaterFullBarrel) {
  // 2 ft pipe from (0, 1420.8) to (82.8, 1420.5) under tailwater 1423.0, Ke 0.5, n 0.012.
  const double length = std::hypot(82.8, 0.3);
  struct Row {
    double q, hand, stored;
  };
  for (const Row& r :
       {Row{2, 1423.015, 1423.0149}, Row{10, 1423.374, 1423.373}, Row{20, 1424.494, 1424.4923}}) {
    const double hw = FullBarrelHeadwater(r.q, 2.0, 0.012, length, 0.5, 1423.0);
    EXPECT_NEAR(hw, r.hand, 0.0015) << r.q;
    EXPECT_NEAR(hw, r.stored, 0.01) << r.q;
  }
}

struct ChannelCase {
  const char* name;
  double b, z, s, n, q;
  double depth, velocity;  // stored values (velocity < 0: not stored)
};

class ManningTailwater : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ManningTailwater, NormalDepthAndVelocity) {
  const ChannelCase& k = GetParam();
  const double y = Solve([&](double d) { return TrapezoidFlow(k.b, k.z, k.s, k.n, d); }, k.q, 50);
  EXPECT_NEAR(y, k.depth, 0.01);
  if (k.velocity >= 0) {
    EXPECT_NEAR(k.q / ((k.b + k.z * y) * y), k.velocity, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ManningTailwater,
    ::testing::Values(ChannelCase{"ChannelLoss", 3, 0, 0.0001, 0.012, 2, 0.82, -1},
                      ChannelCase{"EX62N", 10, 2, 0.03, 0.025, 120, 1.06, 9.38},
                      ChannelCase{"RecurrenceFlows46", 8, 2, 0.03, 0.04, 500, 3.26, 10.55}),
    [](const ::testing::TestParamInfo<ChannelCase>& i) { return std::string(i.param.name); });

TEST(ManningCircle, BrokenBackUpperSectionNormalDepth) {
  // 4 ft pipe, n 0.012, falling 3.5 ft over 50 ft; flow area and perimeter from the central angle.
  const double d = 4, n = 0.012, s = 3.5 / 50;
  auto flow = [&](double y) {
    const double theta = 2 * std::acos(1 - 2 * y / d);
    const double a = d * d / 8 * (theta - std::sin(theta));
    const double p = d * theta / 2;
    return 1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s);
  };
  // The stored value is within the cases' tolerance of the textbook form (ours 0.4299).
  EXPECT_NEAR(Solve(flow, 10, d), 0.4276, 0.01);
}

TEST(RatingCurve, StraightLineBetweenRows) {
  struct Row {
    double q0, e0, v0, q1, e1, v1, q, invert, depth, velocity;
  };
  // RatingLoss at 18 cfs; Table 2B-4 at 9.85 cfs.
  for (const Row& r : {Row{10, 1423.0, 3.0, 19, 1424.0, 6.0, 18, 1420.5, 3.39, 5.67},
                       Row{8, -0.3, 1.75, 20, 0.0, 2.0, 9.85, -0.6, 0.35, 1.79}}) {
    const double t = (r.q - r.q0) / (r.q1 - r.q0);
    EXPECT_NEAR(r.e0 + t * (r.e1 - r.e0) - r.invert, r.depth, 0.01);
    EXPECT_NEAR(r.v0 + t * (r.v1 - r.v0), r.velocity, 0.01);
  }
}

}  // namespace

}  // namespace crossing_anchor_test_file
