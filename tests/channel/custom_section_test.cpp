// Surveyed sections and elliptical conduits against hand geometry and Manning's equation.
#include <gtest/gtest.h>

#include <cmath>

#include "channel/channel_calcs.h"
#include "channel/irregular_section.h"
#include "channel_test_support.h"

namespace custom_section_test_file {

using ChannelCalcs::EChannelCalcs;
using channeltest::LogCapture;
using channeltest::ManningQ;

namespace {

// Builds a custom section calculator from parallel lists, with one n for each station. The caller
// still has to set the depth for calculation type 0 or the flow for type 1.
EChannelCalcs Section(std::vector<double> stations, std::vector<double> elevations,
                      std::vector<double> n, double slope, int calcType) {
  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kCustomSection;
  c.m_longSlope = slope;
  c.SetCalcType(calcType);
  ChannelCrossSection& s = c.m_channel.m_crossSection;
  // The count must be read before the next line moves the list away.
  s.m_numPoints = static_cast<int>(stations.size());
  s.m_stations = std::move(stations);
  s.m_elevations = std::move(elevations);
  s.m_manningsN = std::move(n);
  return c;
}

// Repeated stations make the vertical walls: the bed is 10 wide at elevation 0 and both walls rise
// to 10.
EChannelCalcs RectangleSection(int calcType) {
  return Section({0, 0, 10, 10}, {10, 0, 0, 10}, {0.015, 0.015, 0.015, 0.015}, 0.001, calcType);
}

// Trapezoid b 6, z1 2, z2 3, banks 10 ft high.
EChannelCalcs TrapezoidSection(int calcType) {
  // The left bank falls 10 over 20 (2:1), the bed runs from 20 to 26, and the right bank rises 10
  // over 30 (3:1).
  return Section({0, 20, 26, 56}, {10, 0, 0, 10}, {0.03, 0.03, 0.03, 0.03}, 0.002, calcType);
}

const char* const kFlowNotice =
    "The flowrate entered exceeded the channel's capacity.  The Flume Works assumed vertical walls "
    "at the ends of your cross section.";
const char* const kDepthNotice =
    "The depth entered exceeded the channel's capacity.  The Flume Works assumed vertical walls at "
    "the ends of your cross section.";
// Unlike the two notices above, this one goes with a failed calculation, and it is logged even in
// a silent run.
const char* const kNoWalls =
    "The channel is not capable of this flow and vertical cannot be added!";

}  // namespace

TEST(CustomSection, RectangleSectionMatchesManning) {
  // At depth 2 the area is 10 x 2 = 20 and the wetted perimeter is 2 + 10 + 2 = 14.
  const double q = ManningQ(0.015, 20, 14, 0.001);
  EChannelCalcs c = RectangleSection(0);
  c.m_depth = 2;
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetFlow(), q, q * 1e-9);
  // A fixed number beside the formula catches a mistake in the shared ManningQ helper, which would
  // otherwise go unnoticed if the calculator had the same one.
  EXPECT_NEAR(c.GetFlow(), 79.4740818624745, 79.47 * 1e-9);
  EXPECT_NEAR(c.GetFlowArea(), 20, 1e-12);
  EXPECT_NEAR(c.GetWettedPerimeter(), 14, 1e-12);
  EXPECT_NEAR(c.GetTopWidth(), 10, 1e-12);
  EXPECT_NEAR(c.m_manningsN, 0.015, 1e-12);
  // For a rectangle the critical depth has a closed form, the cube root of (Q/b)^2 / g, here about
  // 1.25. The tolerance is wider because the calculator's value is approximate.
  EXPECT_NEAR(c.GetCritDepth(), std::cbrt(std::pow(q / 10, 2) / 32.2), 1e-4);

  EChannelCalcs inverse = RectangleSection(1);
  inverse.SetFlow(q);
  ASSERT_TRUE(inverse.ComputeChannel(true));
  EXPECT_NEAR(inverse.GetChannelDepth(), 2, 1e-4);
  EXPECT_NEAR(inverse.m_manningsN, 0.015, 1e-12);
  // The depth found is only within 1e-4 of 2, so the velocity is compared with the calculator's
  // own area. Dividing by 20 would miss the tight tolerance.
  EXPECT_NEAR(inverse.GetVelocity(), q / inverse.GetFlowArea(), 1e-12);
}

TEST(CustomSection, TrapezoidSectionMatchesTrapezoid) {
  // At depth 1.5 the area is 6 x 1.5 + (2 + 3) / 2 x 1.5^2 = 14.625. Each bank has a wetted length
  // of y x sqrt(1 + z^2), which gives the two roots.
  const double area = 14.625, perimeter = 6 + 1.5 * (std::sqrt(5.0) + std::sqrt(10.0));
  const double q = ManningQ(0.03, area, perimeter, 0.002);
  EChannelCalcs c = TrapezoidSection(0);
  c.m_depth = 1.5;
  ASSERT_TRUE(c.ComputeChannel(true));
  EXPECT_NEAR(c.GetFlowArea(), area, 1e-9);
  EXPECT_NEAR(c.GetWettedPerimeter(), perimeter, 1e-9);
  EXPECT_NEAR(c.GetTopWidth(), 13.5, 1e-9);
  EXPECT_NEAR(c.GetFlow(), q, q * 1e-9);

  EChannelCalcs inverse = TrapezoidSection(1);
  inverse.SetFlow(q);
  ASSERT_TRUE(inverse.ComputeChannel(true));
  EXPECT_NEAR(inverse.GetChannelDepth(), 1.5, 2e-4);
  // Critical depth: Q^2 T = g A^3 solved by the test's own bisection.
  auto f = [&](double y) {
    // The banks add 2y + 3y to the top width, so the area is 6y + 5y^2 / 2 and the top width is 6
    // + 5y.
    const double a = y * y * 5 / 2 + 6 * y, t = 6 + 5 * y;
    return q * q * t - 32.2 * a * a * a;
  };
  // The function is positive below critical depth and negative above it, so these bounds enclose
  // the root. Two hundred halvings shrink the interval to the limit of a double.
  double lo = 0.01, hi = 10;
  for (int i = 0; i < 200; ++i) {
    const double m = (lo + hi) / 2;
    ((f(m) > 0) == (f(lo) > 0) ? lo : hi) = m;
  }
  EXPECT_NEAR(inverse.GetCritDepth(), lo, 1e-3);
}

TEST(CustomSection, LotterCompositeN) {
  // A V of 1:1 sides: both halves share one hydraulic radius, so Lotter's n reduces to
  // P / sum(P_i / n_i).
  const double y = 2;
  // Half the V at depth 2 is a triangle with a sloping side of about 2.83 and an area of 2.
  const double halfP = y * std::sqrt(2.0), halfA = y * y / 2;
  struct Case {
    double n1, n2;
  } cases[] = {{0.02, 0.04}, {0.03, 0.03}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.n1);
    const double p = 2 * halfP, a = 2 * halfA, r = a / p;
    // Lotter's formula in full: P R^(5/3) over the sum of P_i R_i^(5/3) / n_i. For n of 0.02 and
    // 0.04 it gives 2 / (50 + 25), about 0.0267, which is below the plain mean of 0.03.
    const double expected = p * std::pow(r, 5.0 / 3.0) /
                            (halfP * std::pow(halfA / halfP, 5.0 / 3.0) / t.n1 +
                             halfP * std::pow(halfA / halfP, 5.0 / 3.0) / t.n2);
    const ChannelCalcs::SectionGeometry g =
        ChannelCalcs::IrregularSectionGeometry({0, 10, 20}, {10, 0, 10}, {t.n1, t.n2, 0}, {y});
    EXPECT_NEAR(g.area[0], a, 1e-12);
    EXPECT_NEAR(g.wettedPerimeter[0], p, 1e-12);
    EXPECT_NEAR(g.topWidth[0], 2 * y, 1e-12);
    EXPECT_NEAR(g.compositeN[0], expected, 1e-12);
    // When both sides have the same roughness, the composite must give that value back.
    if (t.n1 == t.n2) {
      EXPECT_NEAR(g.compositeN[0], t.n1, 1e-12);
    }
  }
  // At the lowest point there is no wet area and no composite n.
  const ChannelCalcs::SectionGeometry dry =
      ChannelCalcs::IrregularSectionGeometry({0, 10, 20}, {10, 0, 10}, {0.02, 0.04, 0}, {0});
  // Exact zeros are expected, because dividing by an empty area or perimeter would give NaN here
  // instead.
  EXPECT_EQ(dry.area[0], 0);
  EXPECT_EQ(dry.compositeN[0], 0);
}

TEST(CustomSection, MirroredSectionGivesSameAreaAndTopWidth) {
  // One n for all stations keeps roughness out of the comparison. Each n belongs to the segment on
  // its right, so unequal values would need shifting as well as reversing.
  const std::vector<double> st = {0, 4, 9, 15, 22}, el = {8, 3, 0, 2, 9}, n(5, 0.03);
  const std::vector<double> stR(st.rbegin(), st.rend()), elR(el.rbegin(), el.rend());
  // The three levels wet more and more of the bed: at 0.5 only the two segments beside the low
  // point, at 2.5 also past the point at elevation 2, and at 6 also past the one at 3. All stay
  // below both ends.
  const std::vector<double> wse = {0.5, 2.5, 6};
  const auto a = ChannelCalcs::IrregularSectionGeometry(st, el, n, wse);
  const auto b = ChannelCalcs::IrregularSectionGeometry(stR, elR, n, wse);
  for (std::size_t i = 0; i < wse.size(); ++i) {
    SCOPED_TRACE(wse[i]);
    EXPECT_NEAR(a.area[i], b.area[i], 1e-9);
    EXPECT_NEAR(a.topWidth[i], b.topWidth[i], 1e-9);
    // Without this, two results of zero would count as a match.
    EXPECT_GT(b.area[i], 0);
  }
  // Hand area at WSE 0.5: the triangle over the bed point (9, 0) between the two crossings.
  const double left = 4 + 5 * (2.5 / 3), right = 9 + 6 * (0.5 / 2);
  // The left crossing is at 4 + 4.17 = 8.17 and the right one at 10.5, so the top width is about
  // 2.33 and the triangle's area about 0.58.
  EXPECT_NEAR(a.topWidth[0], right - left, 1e-9);
  EXPECT_NEAR(a.area[0], 0.5 * 0.5 * (right - left), 1e-9);
}

TEST(CustomSection, FlowAboveBankFullAssumesWalls) {
  LogCapture log;
  EChannelCalcs c = RectangleSection(1);
  // Full to its banks, this section carries about 699 (area 100, perimeter 30), so 1500 needs a
  // depth above 10.
  c.SetFlow(1500);
  ASSERT_TRUE(c.ComputeChannel(false));
  // With walls the section is a rectangle of width 10; the test finds its own normal depth.
  double lo = 10, hi = 100;
  for (int i = 0; i < 200; ++i) {
    const double m = (lo + hi) / 2;
    (ManningQ(0.015, 10 * m, 2 * m + 10, 0.001) < 1500 ? lo : hi) = m;
  }
  EXPECT_GT(c.GetChannelDepth(), 10);
  EXPECT_NEAR(c.GetChannelDepth(), lo, 1e-4);
  const auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  // Only the first line is pinned; the test leaves open whether other messages follow the notice.
  EXPECT_EQ(lines.front(), kFlowNotice);
}

TEST(CustomSection, DepthAboveBankFullAddsWallsAtTwiceTheDepth) {
  LogCapture log;
  EChannelCalcs c = RectangleSection(0);
  c.m_depth = 12;
  ASSERT_TRUE(c.ComputeChannel(false));
  // With walls the section is still a rectangle: 10 x 12 = 120 of area and 12 + 10 + 12 = 34 of
  // perimeter.
  EXPECT_NEAR(c.GetFlowArea(), 120, 1e-9);
  EXPECT_NEAR(c.GetWettedPerimeter(), 34, 1e-9);
  EXPECT_NEAR(c.GetTopWidth(), 10, 1e-9);
  EXPECT_NEAR(c.GetFlow(), ManningQ(0.015, 120, 34, 0.001), 1e-9);
  EXPECT_EQ(log.Output(), std::string(kDepthNotice) + "\n");

  // The walls reach low + 2 x depth.
  ChannelCalcs::WorkingSection s{{0, 0, 10, 10}, {10, 0, 0, 10}, {0.015, 0.015, 0.015, 0.015}};
  ChannelCalcs::EChannelCalcs probe = RectangleSection(0);
  probe.m_depth = 12;
  // Called directly because the function changes the working section it is given, which lets the
  // added wall points be inspected.
  ChannelCalcs::IrregularFlowFromDepth(probe, s, 0, 10);
  EXPECT_EQ(s.stations, (std::vector<double>{0, 0, 0, 10, 10, 10}));
  // One point is added at each end, straight above the old bank, at 0 + 2 x 12 = 24.
  EXPECT_EQ(s.elevations, (std::vector<double>{24, 10, 0, 0, 10, 24}));
  EXPECT_EQ(s.manningsN.back(), 0);
  // Six points make five segments. Index 4 is the new right wall and takes the section's n, while
  // the last point starts no segment and stays 0.
  EXPECT_NEAR(s.manningsN[4], 0.015, 1e-12);
}

TEST(CustomSection, EllipsePointCountFollowsRise) {
  struct Case {
    double rise;
    std::size_t points;
  } cases[] = {{12, 181}, {8, 73}, {5, 37}, {3.5, 25}, {3, 19}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.rise);
    EChannelCalcs c;
    c.m_channelType = ChannelCalcs::kEllipticalConduit;
    c.m_span = 1.5 * t.rise;
    c.m_rise = t.rise;
    c.m_longSlope = 0.01;
    c.m_manningsN = 0.013;
    c.SetCalcType(0);
    c.m_depth = t.rise / 2;
    ASSERT_TRUE(c.ComputeChannel(true));
    const ChannelCrossSection& s = c.m_channel.m_crossSection;
    // This has to stop the test on a mismatch, since the lines below index the lists by the
    // expected count.
    ASSERT_EQ(s.m_stations.size(), t.points);
    // The point count field is not updated for the generated outline, so the size of the lists is
    // what tells how many points there are.
    EXPECT_EQ(s.m_numPoints, 3);
    // From the crown around and back to the crown.
    EXPECT_NEAR(s.m_elevations.front(), t.rise / 2, 1e-12);
    EXPECT_NEAR(s.m_elevations.back(), t.rise / 2, 1e-12);
    EXPECT_NEAR(s.m_stations.back(), 0, 1e-12);
    // The ellipse is centred on elevation 0, and the middle point of the outline is its lowest:
    // index 90 of 181, for example.
    EXPECT_NEAR(s.m_elevations[(t.points - 1) / 2], -t.rise / 2, 1e-12);
    // Half full: half the ellipse's area, within the polygon's shortfall.
    const double half = std::acos(-1.0) * c.m_span * t.rise / 8;
    // A full ellipse has the area pi x span x rise / 4, so half of it is divided by 8. The
    // outline's corners lie on the curve and its straight sides cut inside, so the area must fall
    // short, by at most 6 percent even with 19 points.
    EXPECT_NEAR(c.GetFlowArea(), half, half * 0.06);
    EXPECT_LT(c.GetFlowArea(), half);
  }
}

TEST(CustomSection, FlowBeyondFullEllipseCannotGetWalls) {
  // Both settings must give the same line: this message ignores the silent flag.
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent);
    LogCapture log;
    EChannelCalcs c;
    c.m_channelType = ChannelCalcs::kEllipticalConduit;
    c.m_span = 4;
    c.m_rise = 3;
    c.m_longSlope = 0.01;
    c.m_manningsN = 0.013;
    c.SetFlow(1000);
    EXPECT_FALSE(c.ComputeChannel(silent));
    EXPECT_EQ(log.Output(), std::string(kNoWalls) + "\n");
  }
}

TEST(CustomSection, EllipseDepthAboveRiseFails) {
  LogCapture log;
  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kEllipticalConduit;
  c.m_span = 4;
  c.m_rise = 3;
  c.m_longSlope = 0.01;
  c.m_manningsN = 0.013;
  c.SetCalcType(0);
  c.m_depth = 3.2;
  // A flow is set beforehand so that the zero expected below proves the failure cleared it.
  c.SetFlow(7);
  EXPECT_FALSE(c.ComputeChannel(false));
  EXPECT_EQ(c.GetFlow(), 0);
  EXPECT_EQ(log.Output(),
            "The depth entered is greater than the pipe's rise. Either increase the pipe rise,or "
            "decrease the depth\n");
}

}  // namespace custom_section_test_file
