// Prismatic shapes against hand hydraulics: Manning's equation, geometry and critical flow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "channel/channel_calcs.h"
#include "channel_test_support.h"

namespace prismatic_channel_test_file {

using ChannelCalcs::EChannelCalcs;
using channeltest::LogCapture;
using channeltest::ManningQ;

namespace {

// Solves prismatic channels with ComputeChannel and compares the results with Manning's equation,
// section geometry and critical flow worked out in the tests. Calculation type 0 goes from m_depth
// to the flow and type 1 from the flow to the depth, and several tests feed the result of one
// direction into the other. The SolveForTarget tests call the root finder directly with simple
// functions, to reach its failure paths. Passing true as the last argument of ComputeChannel, or
// as the flag before the root in SolveForTarget, keeps messages out of the log that LogCapture
// reads.
const double kPi = std::acos(-1.0);

// Root of f on [a, b] by plain bisection (f(a) and f(b) of opposite sign).
double Bisect(const std::function<double(double)>& f, double a, double b) {
  double fa = f(a);
  // 200 halvings go far beyond the 53-bit precision of a double, so the loop needs no tolerance;
  // once a and b are neighbours, further passes change nothing that matters.
  for (int i = 0; i < 200; ++i) {
    const double m = (a + b) / 2;
    const double fm = f(m);
    // A midpoint with the sign of f(a) means the root lies to its right. f(b) is never evaluated,
    // so ends of equal sign would not be noticed: the search would simply close in on some point.
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return (a + b) / 2;
}

// A channel 10 ft wide, complete except for its input: the caller sets m_depth for type 0 or the
// flow for type 1.
EChannelCalcs Rectangle(int calcType) {
  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kRectangular;
  c.m_width = 10;
  c.m_longSlope = 0.001;
  c.m_manningsN = 0.015;
  c.SetCalcType(calcType);
  return c;
}

}  // namespace

TEST(PrismaticChannel, RectangleFlowFromDepthMatchesManning) {
  EChannelCalcs c = Rectangle(0);
  c.m_depth = 2;
  ASSERT_TRUE(c.ComputeChannel(true));
  // Manning's equation in US units, (1.486 / n) A R^(2/3) sqrt(S). At a depth of 2 the area is 10
  // x 2 = 20 and the wetted perimeter 10 + 2 x 2 = 14.
  const double q = 1.486 / 0.015 * 20 * std::pow(20.0 / 14.0, 2.0 / 3.0) * std::sqrt(0.001);
  EXPECT_NEAR(c.GetFlow(), q, q * 1e-9);
  EXPECT_NEAR(q, 79.4740818624745, 1e-9);
  EXPECT_DOUBLE_EQ(c.GetWettedPerimeter(), 14);
  EXPECT_DOUBLE_EQ(c.m_hydRadius, 20.0 / 14.0);
  EXPECT_DOUBLE_EQ(c.GetTopWidth(), 10);
  EXPECT_DOUBLE_EQ(c.GetFlowArea(), 20);
  EXPECT_NEAR(c.GetVelocity(), q / 20, 1e-12);
  // A rectangle has a closed form, the cube root of (Q / b)^2 / g: 7.947^2 / 32.2 = 1.9615, whose
  // cube root is 1.2518.
  const double yc = std::cbrt(std::pow(q / 10, 2) / 32.2);
  EXPECT_NEAR(yc, 1.25179, 1e-5);
  EXPECT_NEAR(c.GetCritDepth(), yc, 1e-12);
  // The Froude number is 1 at critical depth, so the velocity there is sqrt(g yc).
  EXPECT_NEAR(c.GetCritVelocity(), std::sqrt(32.2 * yc), 1e-12);
  EXPECT_NEAR(c.m_froude, (q / 20) / std::sqrt(32.2 * 2), 1e-12);
  // The greatest shear stress uses the full depth, 62.4 x 2 x 0.001 = 0.1248; the average below
  // uses the hydraulic radius instead and gives 0.0891.
  EXPECT_NEAR(c.GetCalcMaxShearStress(), 62.4 * 2 * 0.001, 1e-12);
  EXPECT_NEAR(c.m_calcAvgShearStress, 62.4 * (20.0 / 14.0) * 0.001, 1e-12);
  // The permissible shear stress, 1.5 by default, over the greatest computed one: 1.5 / 0.1248 is
  // about 12.02.
  EXPECT_NEAR(c.GetStabilityFactor(), 1.5 / (62.4 * 2 * 0.001), 1e-9);
  // Critical slope: Manning's slope at the critical depth.
  const double rc = 10 * yc / (2 * yc + 10);
  EXPECT_NEAR(c.GetCritSlope(),
              std::pow(0.015 * q / (1.486 * 10 * yc * std::pow(rc, 2.0 / 3.0)), 2), 1e-12);
}

TEST(PrismaticChannel, RectangleDepthFromFlowInvertsManning) {
  EChannelCalcs c = Rectangle(1);
  c.SetFlow(79.4740818624745);
  ASSERT_TRUE(c.ComputeChannel(true));
  // The depth comes from an iteration, so it is compared with a tolerance far wider than that of
  // the direct flow formula.
  EXPECT_NEAR(c.GetChannelDepth(), 2.0, 2e-4);
  // Solving back for the flow from that depth returns the first flow within the depth tolerance.
  EChannelCalcs back = Rectangle(0);
  back.m_depth = c.GetChannelDepth();
  ASSERT_TRUE(back.ComputeChannel(true));
  // An error of 2e-4 ft in a depth of 2 ft shifts this flow by about 1.5 parts in 10,000, inside
  // the 2 parts allowed.
  EXPECT_NEAR(back.GetFlow(), 79.4740818624745, 79.47 * 2e-4);
}

TEST(PrismaticChannel, TrapezoidMatchesHandComputation) {
  const double b = 6, z1 = 2, z2 = 3, s = 0.002, n = 0.03, y = 1.5;
  // Two side triangles and the middle: 1.5^2 x 5 / 2 + 6 x 1.5 = 5.625 + 9 = 14.625.
  const double area = y * y * (z1 + z2) / 2 + b * y;
  // A side of slope z has the wetted length y sqrt(1 + z^2), so the sides add 1.5 x (2.236 +
  // 3.162) = 8.0975 to the bottom width of 6.
  const double perimeter = b + y * (std::sqrt(1 + z1 * z1) + std::sqrt(1 + z2 * z2));
  const double q = ManningQ(n, area, perimeter, s);
  EXPECT_NEAR(area, 14.625, 1e-12);
  EXPECT_NEAR(perimeter, 14.0975, 1e-4);
  EXPECT_NEAR(q, 33.2004, 1e-4);

  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kTrapezoidal;
  c.m_width = b;
  c.m_sideSlope1 = z1;
  c.m_sideSlope2 = z2;
  c.m_longSlope = s;
  c.m_manningsN = n;
  c.SetCalcType(0);
  c.m_depth = y;
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetFlow(), q, q * 1e-9);
  EXPECT_NEAR(c.GetFlowArea(), area, 1e-12);
  EXPECT_NEAR(c.GetWettedPerimeter(), perimeter, 1e-12);
  EXPECT_NEAR(c.GetTopWidth(), 13.5, 1e-12);

  // Critical depth: the test's own bisection of Q^2 T = g A^3.
  auto a = [&](double d) { return d * d * (z1 + z2) / 2 + b * d; };
  auto t = [&](double d) { return b + d * (z1 + z2); };
  // Near zero depth Q^2 T is the larger term and at 10 ft g A^3 is, so the two ends have the
  // opposite signs that Bisect needs.
  const double yc =
      Bisect([&](double d) { return q * q * t(d) - 32.2 * std::pow(a(d), 3); }, 0.01, 10);
  EXPECT_NEAR(yc, 0.8661, 1e-3);
  EXPECT_NEAR(c.GetCritDepth(), yc, 1e-3);
  // The width is taken at the calculator's own critical depth, not at yc; the 1e-3 difference
  // allowed between those depths would otherwise break the 1e-12 tolerance.
  EXPECT_NEAR(c.GetCritTopWidth(), t(c.GetCritDepth()), 1e-12);

  c.SetCalcType(1);
  // The same object is used again, so the depth is cleared first: a leftover 1.5 from the first
  // solution could otherwise pass for the answer.
  c.m_depth = 0;
  c.SetFlow(q);
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetChannelDepth(), y, 2e-4);
  EXPECT_NEAR(c.GetCritDepth(), yc, 1e-3);
}

TEST(PrismaticChannel, CircleMatchesHandComputation) {
  const double d = 3, s = 0.01, n = 0.013, y = 1.2;
  // The angle at the pipe's centre spanned by the wetted arc. For y = 1.2 and d = 3 it is 2
  // acos(0.2) = 2.739 radians; half full would give pi.
  const double theta = 2 * std::acos(1 - 2 * y / d);
  const double area = d * d / 8 * (theta - std::sin(theta));
  const double perimeter = theta * d / 2;
  const double q = ManningQ(n, area, perimeter, s);
  EXPECT_NEAR(area, 2.6403, 1e-4);
  EXPECT_NEAR(perimeter, 4.1083, 1e-4);
  EXPECT_NEAR(q, 22.4765, 1e-4);

  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kCircular;
  c.m_pipeDiameter = d;
  c.m_longSlope = s;
  c.m_manningsN = n;
  c.SetCalcType(0);
  c.m_depth = y;
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetFlow(), q, q * 1e-9);
  EXPECT_NEAR(c.GetTopWidth(), 2 * std::sqrt((d - y) * y), 1e-12);

  // Critical depth: bisection of Q^2 T = g A^3 over the circle's segment geometry.
  auto segArea = [&](double h) {
    const double phi = 2 * std::acos(1 - 2 * h / d);
    return d * d / 8 * (phi - std::sin(phi));
  };
  // The upper end stops just short of d, which keeps (d - h) h positive under the square root.
  const double yc = Bisect(
      [&](double h) { return q * q * 2 * std::sqrt((d - h) * h) - 32.2 * std::pow(segArea(h), 3); },
      0.01, d - 1e-9);
  EXPECT_NEAR(c.GetCritDepth(), yc, 0.01);

  c.SetCalcType(1);
  c.m_depth = 0;
  c.SetFlow(q);
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetChannelDepth(), y, 2e-4);
}

TEST(PrismaticChannel, CircleCapacityAndDepthLimits) {
  const double d = 3, s = 0.01, n = 0.013;
  // A circular pipe carries the most when not quite full, at about 0.938 of its diameter, because
  // near the crown the wetted perimeter grows faster than the area. That peak is 71.748 here, so
  // the 72 used below is just too much.
  const double thetaMax = 2 * std::acos(1 - 2 * 0.9382);
  const double qMax = ManningQ(n, d * d / 8 * (thetaMax - std::sin(thetaMax)), thetaMax * d / 2, s);
  EXPECT_NEAR(qMax, 71.748, 1e-3);

  auto circle = [&](int calcType) {
    EChannelCalcs c;
    c.m_channelType = ChannelCalcs::kCircular;
    c.m_pipeDiameter = d;
    c.m_longSlope = s;
    c.m_manningsN = n;
    c.SetCalcType(calcType);
    return c;
  };
  const char* noFlow =
      "This channel will not handle that flow.  Either increase the pipe diameter or decrease the flow";
  {
    LogCapture log;
    EChannelCalcs c = circle(1);
    c.SetFlow(72);
    EXPECT_FALSE(c.ComputeChannel(false));
    EXPECT_EQ(c.GetFlow(), 0);  // loud: the flow is cleared before the message
    EXPECT_EQ(log.Output(), std::string(noFlow) + "\n");
  }
  {
    LogCapture log;
    EChannelCalcs c = circle(1);
    c.SetFlow(72);
    EXPECT_FALSE(c.ComputeChannel(true));
    // The silent call fails as well but keeps the requested flow, unlike the loud call above.
    EXPECT_EQ(c.GetFlow(), 72);
    EXPECT_EQ(log.Output(), "");
  }
  {
    // A full pipe is solved: theta = 2 pi.
    EChannelCalcs c = circle(0);
    // A depth equal to the diameter is still accepted. The full pipe carries about 66.7, less than
    // qMax.
    c.m_depth = d;
    ASSERT_TRUE(c.ComputeChannel(true));
    EXPECT_NEAR(c.GetFlowArea(), kPi * d * d / 4, 1e-9);
    EXPECT_NEAR(c.GetWettedPerimeter(), kPi * d, 1e-9);
    EXPECT_NEAR(c.GetFlow(), ManningQ(n, kPi * d * d / 4, kPi * d, s), 1e-9);
  }
  {
    LogCapture log;
    EChannelCalcs c = circle(0);
    c.m_depth = d + 0.01;
    c.SetFlow(5);
    EXPECT_FALSE(c.ComputeChannel(false));
    EXPECT_EQ(c.GetFlow(), 5);  // the depth check leaves the flow alone
    EXPECT_EQ(log.Output(),
              "This channel will not handle that depth.  Either increase the pipe diameter or "
              "decrease the flow depth.\n");
  }
}

TEST(PrismaticChannel, BoxDepthChecks) {
  const char* depthAboveRise =
      "The specified depth is greater than pipe's rise. Either increase the pipe's rise or decrease "
      "the depth";
  auto box = [](int calcType) {
    EChannelCalcs c;
    c.m_channelType = ChannelCalcs::kBoxConduit;
    c.m_span = 10;
    c.m_rise = 3;
    c.m_longSlope = 0.001;
    c.m_manningsN = 0.015;
    c.SetCalcType(calcType);
    return c;
  };
  // The stored depth is tested for both directions, so even a depth-from-flow run fails on a depth
  // left above the rise.
  for (int calcType : {0, 1}) {
    SCOPED_TRACE(calcType);
    LogCapture log;
    EChannelCalcs c = box(calcType);
    c.m_depth = 3.5;  // stored depth above the rise, tested before solving
    c.SetFlow(50);
    EXPECT_FALSE(c.ComputeChannel(false));
    EXPECT_EQ(c.GetFlow(), 0);
    EXPECT_EQ(c.GetFlowArea(), 0);  // nothing solved
    EXPECT_EQ(c.m_width, 10);       // the span already became the width
    EXPECT_EQ(log.Output(), std::string(depthAboveRise) + "\n");
  }
  {
    // Depth from flow above what the rise holds: the computed depth stays, the flow is cleared.
    LogCapture log;
    EChannelCalcs c = box(1);
    // A depth of 4 ft gives an area of 40 and a perimeter of 18. The stored depth is still within
    // the rise, so the excess shows up after solving, with a different message from the one above.
    const double q = ManningQ(0.015, 10 * 4.0, 2 * 4.0 + 10, 0.001);  // needs a depth of 4 ft
    c.SetFlow(q);
    EXPECT_FALSE(c.ComputeChannel(false));
    EXPECT_NEAR(c.GetChannelDepth(), 4.0, 2e-4);
    EXPECT_EQ(c.GetFlow(), 0);
    EXPECT_EQ(log.Output(),
              "This channel will not handle that flow.  Either increase the pipe diameter or "
              "decrease the flow\n");
  }
  {
    EChannelCalcs c = box(1);
    // The depth of 2 ft is below the rise of 3. The perimeter of 14 counts the floor and two walls
    // but not the roof.
    const double q = ManningQ(0.015, 20, 14, 0.001);
    c.SetFlow(q);
    ASSERT_TRUE(c.ComputeChannel(true));
    EXPECT_NEAR(c.GetChannelDepth(), 2.0, 2e-4);
  }
}

TEST(PrismaticChannel, TriangleUsesSymmetricCriticalFormula) {
  const double z1 = 1, z2 = 3, s = 0.005, n = 0.02, y = 1.8;
  const double area = y * y * (z1 + z2) / 2;
  const double perimeter = y * (std::sqrt(2.0) + std::sqrt(10.0));
  const double q = ManningQ(n, area, perimeter, s);

  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kTriangular;
  c.m_sideSlope1 = z1;
  c.m_sideSlope2 = z2;
  c.m_longSlope = s;
  c.m_manningsN = n;
  c.SetCalcType(0);
  c.m_depth = y;
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetFlow(), q, q * 1e-9);
  EXPECT_NEAR(c.GetTopWidth(), y * 4, 1e-12);
  EXPECT_NEAR(c.GetCritDepth(), std::pow(2 * q * q / (32.2 * 3), 0.2), 1e-12);

  // Depth from flow in closed form.
  c.SetCalcType(1);
  c.m_depth = 0;
  // The flow stored by the first solution is the input here. In a triangle Q varies with y^(8/3),
  // so the depth can be solved directly and held to 1e-9.
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetChannelDepth(), y, 1e-9);
}

namespace {

// Over 0 to 10 this yields 0 to 20: a target of 7 has its root at 3.5, while 50 lies outside the
// range.
void Linear(double x, const EChannelCalcs&, double& q, double& dq) {
  q = 2 * x;
  dq = 2;
}
// Finite at the bounds, undefined inside: the iteration can never settle.
void UndefinedInside(double x, const EChannelCalcs&, double& q, double& dq) {
  // The ends return 0 and 10, so the target 5 passes the bracket check and the failure comes from
  // the iteration itself.
  if (x == 0 || x == 10) {
    q = x;
    dq = 1;
  } else {
    q = std::nan("");
    dq = std::nan("");
  }
}

}  // namespace

TEST(SolveForTarget, SolvesBracketedTargetAndReportsFailures) {
  EChannelCalcs c;
  double root = -1;
  {
    LogCapture log;
    EXPECT_TRUE(ChannelCalcs::SolveForTarget(c, Linear, 0, 10, 1e-6, 7, false, root));
    EXPECT_NEAR(root, 3.5, 1e-6);
    EXPECT_EQ(log.Output(), "");
  }
  {
    LogCapture log;
    EXPECT_FALSE(ChannelCalcs::SolveForTarget(c, Linear, 0, 10, 1e-6, 50, false, root));
    EXPECT_EQ(log.Output(), "Root must be bracketed in NewtonRaphson\n");
  }
  {
    LogCapture log;
    EXPECT_FALSE(ChannelCalcs::SolveForTarget(c, Linear, 0, 10, 1e-6, 50, true, root));
    EXPECT_EQ(log.Output(), "");
  }
  {
    LogCapture log;
    EXPECT_FALSE(ChannelCalcs::SolveForTarget(c, UndefinedInside, 0, 10, 1e-6, 5, false, root));
    EXPECT_EQ(log.Output(), "Maximum number of iterations exceeded\n");
  }
}

TEST(SolveForTarget, TargetOrBoundThatIsNoNumberFailsWithoutAnEvaluation) {
  // Static storage lets the lambda below count its calls without a capture.
  static int evaluations = 0;
  const ChannelCalcs::FlowFunction counting = [](double x, const EChannelCalcs&, double& q,
                                                 double& dq) {
    ++evaluations;
    q = x;
    dq = 1;
  };
  const double nan = std::nan("");
  // Infinite values are refused like NaN, whether they arrive as the target or as a bound.
  const struct {
    double low, high, target;
  } cases[] = {{0, 10, nan}, {0, 10, HUGE_VAL}, {nan, 10, 5}, {0, -HUGE_VAL, 5}};
  EChannelCalcs c;
  for (const auto& k : cases) {
    evaluations = 0;
    double root = -1;
    LogCapture log;
    EXPECT_FALSE(
        ChannelCalcs::SolveForTarget(c, counting, k.low, k.high, 1e-6, k.target, false, root));
    // A count of zero shows that the arguments are rejected before the function is first called.
    EXPECT_EQ(evaluations, 0);
    EXPECT_EQ(log.Output(), "Root must be bracketed in NewtonRaphson\n");
  }
}

TEST(SolveForTarget, UnbracketedDepthFailsTheComputation) {
  // A flow below what the smallest depth bound carries cannot be bracketed.
  EChannelCalcs c = Rectangle(1);
  c.SetFlow(1e-9);
  EXPECT_FALSE(c.ComputeChannel(true));
  // The failed search leaves the depth at 0 instead of storing a partial result.
  EXPECT_EQ(c.GetChannelDepth(), 0);
}

}  // namespace prismatic_channel_test_file
