// Barrel flow sections, critical depth and composite n against hand geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "foundation/numbers/same_bits.h"

namespace {

const double kPi = std::acos(-1.0);

EQV7CulvertCalcs Culvert(int shape, double span, double rise) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = shape;
  c.m_span = span;
  c.m_rise = rise;
  return c;
}

struct Circle {
  double area, perimeter, topWidth;
};

// Textbook circular segment at depth y in a pipe of diameter d.
Circle CircleAt(double d, double y) {
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
  return {d * d / 8.0 * (theta - std::sin(theta)), d * theta / 2.0, d * std::sin(theta / 2.0)};
}

// An 11 x 8 ft ellipse and a 13.083 x 8.333 ft pipe arch, by their arcs.
EQV7CulvertCalcs Ellipse() {
  EQV7CulvertCalcs c = Culvert(3, 11.0, 8.0);
  c.m_bottomRadius = c.m_topRadius = 6.833;
  c.m_cornerRadius = 3.166;
  c.m_cornerCentreHeight = 4.0;
  return c;
}

EQV7CulvertCalcs PipeArch() {
  EQV7CulvertCalcs c = Culvert(4, 13.083, 8.333);
  c.m_bottomRadius = 25.067;
  c.m_topRadius = 6.808;
  c.m_cornerRadius = 2.646;
  c.m_cornerCentreHeight = 2.987;
  return c;
}

// Critical flow sqrt(g A^3 / T) at depth y: the circle by the textbook segment, the others in
// the section's own geometry.
double CriticalFlow(EQV7CulvertCalcs& c, double y) {
  if (c.m_shapeCode == 1) {
    const Circle e = CircleAt(c.m_rise, y);
    return std::sqrt(32.2 * e.area * e.area * e.area / e.topWidth);
  }
  c.ComputeGeometryAtDepth(y);
  return std::sqrt(32.2 * c.m_area * c.m_area * c.m_area / c.m_topWidth);
}

// Width of a three-arc outline at height z: junctions where the lines between
// arc centres meet the outline.
std::function<double(double)> ThreeArcWidth(double span, double rise, double rb, double rt,
                                            double rc, double cornerCentre) {
  const double xc = span / 2.0 - rc;
  const double topCentre = rise - rt;
  const double yb = rb + (cornerCentre - rb) * rb / std::hypot(xc, cornerCentre - rb);
  const double yt =
      topCentre + (cornerCentre - topCentre) * rt / std::hypot(xc, cornerCentre - topCentre);
  auto half = [](double r, double dz) { return std::sqrt(std::max(0.0, r * r - dz * dz)); };
  return [=](double z) {
    if (z <= yb) return 2.0 * half(rb, z - rb);
    if (z <= yt) return 2.0 * (xc + half(rc, z - cornerCentre));
    return 2.0 * half(rt, z - topCentre);
  };
}

double IntegrateArea(const std::function<double(double)>& width, double y) {
  const int steps = 40000;
  const double h = y / steps;
  double a = 0.0;
  for (int i = 0; i < steps; ++i) a += width((i + 0.5) * h) * h;
  return a;
}

struct Point {
  double x, top, bottom;
};

void SetOutline(EQV7CulvertCalcs& c, const std::vector<Point>& pts, int column) {
  c.m_culvertIndex = column;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    c.m_shapeStations[i + 1][column] = pts[i].x;
    c.m_shapeCrowns[i + 1][column] = pts[i].top;
    c.m_shapeInverts[i + 1][column] = pts[i].bottom;
  }
  c.m_workingPointCount = static_cast<int>(pts.size());
}

// A closed polygon (x, z) and its part below a water level.
using Polygon = std::vector<std::pair<double, double>>;

Polygon ClipBelow(const Polygon& p, double level) {
  Polygon out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    const bool inA = a.second <= level;
    const bool inB = b.second <= level;
    if (inA) out.push_back(a);
    if (inA != inB) {
      const double f = (level - a.second) / (b.second - a.second);
      out.push_back({a.first + f * (b.first - a.first), level});
    }
  }
  return out;
}

double PolygonArea(const Polygon& p) {
  double s = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s += a.first * b.second - b.first * a.second;
  }
  return std::fabs(s) / 2.0;
}

// Boundary length of the polygon below the level (edges on the level excluded).
double WettedBoundary(const Polygon& p, double level) {
  double length = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto a = p[i];
    auto b = p[(i + 1) % p.size()];
    if (a.second > level && b.second > level) continue;
    if (a.second > level || b.second > level) {
      auto& high = a.second > level ? a : b;
      const auto& low = a.second > level ? b : a;
      const double f = (level - low.second) / (high.second - low.second);
      high = {low.first + f * (high.first - low.first), level};
    }
    if (a.second == level && b.second == level) continue;
    length += std::hypot(b.first - a.first, b.second - a.second);
  }
  return length;
}

// Chord of a convex polygon at a level.
double ChordAt(const Polygon& p, double level) {
  double lo = 1e300, hi = -1e300;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    if ((a.second - level) * (b.second - level) > 0.0 || a.second == b.second) continue;
    const double x = a.first + (level - a.second) / (b.second - a.second) * (b.first - a.first);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return hi > lo ? hi - lo : 0.0;
}

}  // namespace

TEST(BarrelGeometry, CircularSection) {
  EQV7CulvertCalcs c = Culvert(1, 4.0, 4.0);
  struct Row {
    double y, area, radius, top;
  };
  for (const Row& r :
       {Row{2.0, 6.283186, 1.0, 4.0}, Row{4.0, 12.566372, 1.0, 0.0}, Row{0.0, 0.0, 0.0, 0.0}}) {
    c.ComputeGeometryAtDepth(r.y);
    EXPECT_DOUBLE_EQ(c.m_depth, r.y);
    EXPECT_NEAR(c.m_area, r.area, 1e-9) << r.y;
    EXPECT_NEAR(c.m_hydraulicRadius, r.radius, 1e-12) << r.y;
    EXPECT_NEAR(c.m_topWidth, r.top, 1e-12) << r.y;
  }
  c.m_bottomShare = 0.3;
  for (double y : {0.05, 0.7, 1.5, 1.999, 2.3, 3.1, 3.9}) {
    c.ComputeGeometryAtDepth(y);
    const Circle e = CircleAt(4.0, y);
    EXPECT_NEAR(c.m_area / e.area, 1.0, 1e-6) << y;
    EXPECT_NEAR(c.m_hydraulicRadius / (e.area / e.perimeter), 1.0, 1e-6) << y;
    EXPECT_NEAR(c.m_topWidth / e.topWidth, 1.0, 1e-6) << y;
  }
  EXPECT_DOUBLE_EQ(c.m_bottomShare, 0.3);
  EXPECT_NEAR(c.GetFullArea(), 12.566372, 1e-9);
}

TEST(BarrelGeometry, BoxSection) {
  for (int shape : {2, 11}) {
    EQV7CulvertCalcs c = Culvert(shape, 6.0, 4.0);
    c.m_tableRowIndex = 9;
    c.ComputeGeometryAtDepth(5.0);
    EXPECT_DOUBLE_EQ(c.m_area, 24.0);
    EXPECT_DOUBLE_EQ(c.m_hydraulicRadius, 1.2);
    EXPECT_DOUBLE_EQ(c.m_topWidth, 6.0);
    EXPECT_EQ(c.m_tableRowIndex, 0);
    c.ComputeGeometryAtDepth(1.5);
    EXPECT_DOUBLE_EQ(c.m_area, 9.0);
    EXPECT_DOUBLE_EQ(c.m_hydraulicRadius, 9.0 / 9.0);
  }
}

TEST(BarrelGeometry, ArcOutlinesFollowTheirThreeCircles) {
  struct Shape {
    std::string name;
    int code;
    double span, rise, br, tr, cr, b;
    std::vector<double> depths;  // one or more in every zone
  };
  const std::vector<Shape> shapes = {
      {"elliptical",
       3,
       11.0,
       8.0,
       6.833,
       6.833,
       3.166,
       4.0,
       {0.4, 1.2, 2.5, 3.9, 4.5, 6.0, 7.0, 7.8}},
      {"pipe arch",
       4,
       13.083,
       8.333,
       25.067,
       6.808,
       2.646,
       2.987,
       {0.2, 0.35, 1.5, 2.9, 3.5, 5.0, 7.0, 8.2}},
  };
  for (const Shape& s : shapes) {
    EQV7CulvertCalcs c = Culvert(s.code, s.span, s.rise);
    c.m_bottomRadius = s.br;
    c.m_topRadius = s.tr;
    c.m_cornerRadius = s.cr;
    c.m_cornerCentreHeight = s.b;
    const auto width = ThreeArcWidth(s.span, s.rise, s.br, s.tr, s.cr, s.b);
    for (double y : s.depths) {
      c.ComputeGeometryAtDepth(y);
      EXPECT_NEAR(c.m_area / IntegrateArea(width, y), 1.0, 0.003) << s.name << " y=" << y;
      EXPECT_NEAR(c.m_topWidth / width(y), 1.0, 0.003) << s.name << " y=" << y;
      EXPECT_DOUBLE_EQ(c.m_sectionWidth, c.m_topWidth / 2.0);
    }
    EXPECT_NEAR(c.GetFullArea() / IntegrateArea(width, s.rise), 1.0, 0.003) << s.name;
  }
}

TEST(BarrelGeometry, ArcOutlineReportsAJunctionAboveTheCrown) {
  // Corner arcs reaching above the crown: w = (y2 - zt)/Tr >= 1.
  EQV7CulvertCalcs c = Culvert(3, 4.2, 6.0);
  c.m_bottomRadius = 3.0;
  c.m_topRadius = 2.0;
  c.m_cornerRadius = 2.0;
  c.m_cornerCentreHeight = 5.0;
  testing::internal::CaptureStdout();
  c.ComputeGeometryAtDepth(1.0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Undefined value; corrected to continue computations"), std::string::npos);
  EXPECT_DOUBLE_EQ(c.m_arcHalfAngles[1], 0.0);
  EXPECT_TRUE(std::isfinite(c.m_area));

  // The constants are cached until the table preparation clears them.
  testing::internal::CaptureStdout();
  c.ComputeGeometryAtDepth(2.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BarrelGeometry, PolygonOutlineMatchesTheClippedPolygon) {
  const std::vector<Point> pts = {{0, 2, 1}, {1, 3, 0}, {3, 3, 0}, {4, 2, 1}};
  const Polygon polygon = {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 2}};
  EQV7CulvertCalcs c = Culvert(7, 4.0, 3.0);
  SetOutline(c, pts, 2);
  for (double y : {0.5, 1.0, 1.5, 2.5, 2.9, 3.5}) {
    c.ComputeGeometryAtDepth(y);
    const Polygon wet = ClipBelow(polygon, y);
    const double area = PolygonArea(wet);
    const double perimeter = WettedBoundary(polygon, y);
    EXPECT_NEAR(c.m_area, area, 1e-9) << y;
    EXPECT_NEAR(c.m_wettedPerimeter, perimeter, 1e-9) << y;
    EXPECT_NEAR(c.m_hydraulicRadius, area / perimeter, 1e-9) << y;
    EXPECT_NEAR(c.m_topWidth, y < 3.0 ? ChordAt(polygon, y) : 0.0, 1e-9) << y;
  }
  // Bottom share: the invert runs from (0,1) to (4,1) through (1,0) and (3,0).
  c.ComputeGeometryAtDepth(3.5);
  const double invert = 2.0 * std::sqrt(2.0) + 2.0;
  EXPECT_NEAR(c.m_bottomShare, invert / WettedBoundary(polygon, 3.5), 1e-9);
  EXPECT_DOUBLE_EQ(c.m_datumElevation, 0.0);
}

// Sections are kept under the outline's bits: an outline written again in place, or a culvert
// given another's outline while a profile holds it, gives its own section, as the clipped
// polygon has it.
TEST(BarrelGeometry, AnOutlineWrittenAgainGivesItsOwnSection) {
  const std::vector<Point> low = {{0, 2, 1}, {1, 3, 0}, {3, 3, 0}, {4, 2, 1}};
  const Polygon lowPolygon = {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 2}};
  const std::vector<Point> raised = {{0, 2, 1}, {1, 3, 0.5}, {3, 3, 0}, {4, 2, 1}};
  const Polygon raisedPolygon = {{0, 1}, {1, 0.5}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 2}};
  const double y = 1.5;
  auto wetArea = [y](const Polygon& p) { return PolygonArea(ClipBelow(p, y)); };
  EQV7CulvertCalcs c = Culvert(7, 4.0, 3.0);
  SetOutline(c, low, 1);
  c.ComputeGeometryAtDepth(y);
  EXPECT_NEAR(c.m_area, wetArea(lowPolygon), 1e-9);
  SetOutline(c, raised, 1);
  c.ComputeGeometryAtDepth(y);
  EXPECT_NEAR(c.m_area, wetArea(raisedPolygon), 1e-9);
  EXPECT_NEAR(c.m_wettedPerimeter, WettedBoundary(raisedPolygon, y), 1e-9);

  // The other culvert's own record of its outline is of the one it had before.
  EQV7CulvertCalcs other = Culvert(7, 4.0, 3.0);
  SetOutline(other, raised, 1);
  other.ComputeGeometryAtDepth(y);
  SetOutline(other, low, 1);
  {
    const HeldOutline held(&c);
    c.ComputeGeometryAtDepth(y);
    EXPECT_NEAR(c.m_area, wetArea(raisedPolygon), 1e-9);
    c = other;
    c.ComputeGeometryAtDepth(y);
    EXPECT_NEAR(c.m_area, wetArea(lowPolygon), 1e-9);
    EXPECT_NEAR(c.m_topWidth, ChordAt(lowPolygon, y), 1e-9);
  }
  // The same outline in another column is the same section, to the bit.
  EQV7CulvertCalcs moved = Culvert(7, 4.0, 3.0);
  SetOutline(moved, raised, 3);
  moved.ComputeGeometryAtDepth(y);
  SetOutline(c, raised, 1);
  c.ComputeGeometryAtDepth(y);
  EXPECT_TRUE(SameBits(moved.m_area, c.m_area) &&
              SameBits(moved.m_hydraulicRadius, c.m_hydraulicRadius) &&
              SameBits(moved.m_bottomShare, c.m_bottomShare));
}

TEST(BarrelGeometry, RepeatedPointsEndTheOutline) {
  // A 10 ft wide, 4 ft high box given by 11 points, then 8 repeats of the last.
  std::vector<Point> pts;
  for (int i = 0; i <= 10; ++i) pts.push_back({double(i), 4.0, 0.0});
  for (int i = 0; i < 8; ++i) pts.push_back(pts.back());
  EQV7CulvertCalcs c = Culvert(5, 10.0, 4.0);
  SetOutline(c, pts, 0);
  ASSERT_EQ(c.m_workingPointCount, 19);
  c.ComputeGeometryAtDepth(2.0);
  EXPECT_EQ(c.m_workingPointCount, 12);
  EXPECT_DOUBLE_EQ(c.m_area, 20.0);
  EXPECT_DOUBLE_EQ(c.m_topWidth, 10.0);
  EXPECT_DOUBLE_EQ(c.m_wettedPerimeter, 12.0);  // bottom and left wall, no right wall
  EXPECT_DOUBLE_EQ(c.m_bottomShare, 10.0 / 12.0);

  EQV7CulvertCalcs two = Culvert(5, 5.0, 4.0);
  SetOutline(two, {{0, 4, 0}, {5, 4, 0}}, 1);
  two.ComputeGeometryAtDepth(2.0);
  EXPECT_DOUBLE_EQ(two.m_area, 10.0);
  EXPECT_DOUBLE_EQ(two.m_wettedPerimeter, 5.0);  // one strip, no walls
  EXPECT_DOUBLE_EQ(two.m_topWidth, 5.0);
  EXPECT_DOUBLE_EQ(two.m_bottomShare, 1.0);
}

TEST(BarrelGeometry, CriticalDepth) {
  // Box: yc = (q^2/g)^(1/3), capped at the rise.
  const double q = 200.0, s = 6.0;
  const double yc = std::pow((q / s) * (q / s) / 32.2, 1.0 / 3.0);
  EXPECT_NEAR(yc, 3.2556, 1e-4);
  EQV7CulvertCalcs box = Culvert(2, s, 4.0);
  EXPECT_NEAR(box.ComputeCriticalDepth(q), yc, 1e-9);
  EXPECT_DOUBLE_EQ(box.m_barrelFlow, q);
  box.m_rise = 3.0;
  EXPECT_DOUBLE_EQ(box.ComputeCriticalDepth(q), 3.0);

  // Circular: Q^2 T / (g A^3) = 1 by bisection on the textbook section.
  EQV7CulvertCalcs pipe = Culvert(1, 4.0, 4.0);
  for (double flow : {5.0, 30.0, 80.0, 150.0}) {
    auto froude2 = [flow](double y) {
      const Circle e = CircleAt(4.0, y);
      return flow * flow * e.topWidth / (32.2 * e.area * e.area * e.area);
    };
    double lo = 1e-6, hi = 4.0 - 1e-9;
    for (int i = 0; i < 100; ++i) {
      const double mid = 0.5 * (lo + hi);
      (froude2(mid) > 1.0 ? lo : hi) = mid;
    }
    const double y = pipe.ComputeCriticalDepth(flow);
    EXPECT_NEAR(y, lo, 0.001) << flow;
    EXPECT_DOUBLE_EQ(pipe.m_depth, y) << "section left at the last depth";
  }
  EXPECT_DOUBLE_EQ(pipe.ComputeCriticalDepth(5000.0), 4.0);
  for (double flow : {0.0, -3.0}) {
    EXPECT_DOUBLE_EQ(pipe.ComputeCriticalDepth(flow), 0.0);
    EXPECT_DOUBLE_EQ(box.ComputeCriticalDepth(flow), 0.0);
  }
}

// Near the crown of a section that closes to a point the critical flow grows many times faster
// than the depth. A depth below the rise must satisfy Q^2 T = g A^3 (the 2.7157 ft pipe carrying
// 80.38 cfs gave 2.036 ft, whose critical flow is 37 cfs, in place of 2.631 ft), and the depth
// never falls as the flow rises (the search's step past the crown, from about 0.97 of the rise,
// keeps the rise).
TEST(BarrelGeometry, CriticalDepthNearTheCrownOfClosingSections) {
  EQV7CulvertCalcs small = Culvert(1, 2.7157, 2.7157);
  EXPECT_NEAR(small.ComputeCriticalDepth(80.38), 2.6314, 0.001);

  EQV7CulvertCalcs pipe = Culvert(1, 4.0, 4.0);
  EQV7CulvertCalcs ellipse = Ellipse();
  EQV7CulvertCalcs pipeArch = PipeArch();
  EQV7CulvertCalcs roof = Culvert(7, 4.0, 4.0);
  SetOutline(roof, {{0, 2, 0}, {1, 3, 0}, {2, 4, 0}, {3, 3, 0}, {4, 2, 0}}, 0);
  for (EQV7CulvertCalcs* c : {&pipe, &ellipse, &pipeArch, &roof}) {
    const double rise = c->m_rise;
    auto criticalFlow = [c](double y) { return CriticalFlow(*c, y); };
    double last = 0.0;
    int belowTheRise = 0;
    for (double share = 0.5; share < 0.9951; share += 0.0025) {
      const double flow = criticalFlow(share * rise);
      const double y = c->ComputeCriticalDepth(flow);
      EXPECT_GE(y, last) << c->m_shapeCode << " " << share;
      last = y;
      if (y >= rise) continue;
      ++belowTheRise;
      EXPECT_DOUBLE_EQ(c->m_depth, y) << "the section left behind is the answer's";
      EXPECT_LT(criticalFlow(y - 0.001), flow) << c->m_shapeCode << " " << share;
      EXPECT_GT(criticalFlow(std::min(y + 0.001, rise - 1e-9)), flow)
          << c->m_shapeCode << " " << share;
    }
    EXPECT_GE(belowTheRise, 170) << c->m_shapeCode << ": past 0.92 of the rise";
  }
}

// A point outline's critical-depth search leaves the section of the depth it ends on, in full:
// the trials read only the area and the top width, and the perimeters, the radius and the
// bottom share are those of that depth, bit for bit, at every end of the search (a stop, the
// halving near the crown, a step past the crown that answers the rise).
TEST(BarrelGeometry, CriticalDepthOfAnOutlineLeavesTheFullSectionOfItsDepth) {
  EQV7CulvertCalcs roof = Culvert(7, 4.0, 4.0);
  SetOutline(roof, {{0, 2, 0}, {1, 3, 0}, {2, 4, 0}, {3, 3, 0}, {4, 2, 0}}, 0);
  EQV7CulvertCalcs bowl = Culvert(7, 4.0, 3.0);
  SetOutline(bowl, {{0, 3, 1}, {1, 3, 0.3}, {2, 3, 0}, {3, 3, 0.3}, {4, 3, 1}}, 0);
  // Twice over, the other outline's searches between: a repeat gives the search's own answer
  // and section.
  std::vector<double> answers[2];
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 2; ++k) {
      EQV7CulvertCalcs* c = k == 0 ? &roof : &bowl;
      std::vector<double> flows;
      for (double share = 0.05; share < 0.9991; share += 0.0125)
        flows.push_back(CriticalFlow(*c, share * c->m_rise));
      flows.push_back(2.0 * CriticalFlow(*c, 0.999 * c->m_rise));
      for (std::size_t f = 0; f < flows.size(); ++f) {
        const double flow = flows[f];
        const double y = c->ComputeCriticalDepth(flow);
        if (round == 0) answers[k].push_back(y);
        EXPECT_TRUE(SameBits(y, answers[k][f])) << "a repeat's answer";
        if (y < c->m_rise) {
          EXPECT_TRUE(SameBits(c->m_depth, y)) << "the answer's own section";
        }
        EQV7CulvertCalcs fresh = *c;
        fresh.ComputeGeometryAtDepth(c->m_depth);
        SCOPED_TRACE(::testing::Message() << c->m_shapeCode << " rise " << c->m_rise << " Q "
                                          << flow << " depth " << c->m_depth);
        EXPECT_TRUE(SameBits(c->m_area, fresh.m_area));
        EXPECT_TRUE(SameBits(c->m_topWidth, fresh.m_topWidth));
        EXPECT_TRUE(SameBits(c->m_wettedPerimeter, fresh.m_wettedPerimeter));
        EXPECT_TRUE(SameBits(c->m_hydraulicRadius, fresh.m_hydraulicRadius));
        EXPECT_TRUE(SameBits(c->m_bottomShare, fresh.m_bottomShare));
        EXPECT_GT(c->m_wettedPerimeter, 0.0);
      }
    }
  }
  // The bowl's outline written again in place, asked the same flows: the answers are its own,
  // each carrying its flow.
  std::vector<double> asked;
  for (double share : {0.2, 0.5, 0.8}) asked.push_back(CriticalFlow(bowl, share * bowl.m_rise));
  for (double flow : asked) bowl.ComputeCriticalDepth(flow);
  SetOutline(bowl, {{0, 3, 1}, {1, 3, 0.5}, {2, 3, 0}, {3, 3, 0.3}, {4, 3, 1}}, 0);
  for (double flow : asked) {
    const double y = bowl.ComputeCriticalDepth(flow);
    ASSERT_LT(y, bowl.m_rise);
    EXPECT_NEAR(CriticalFlow(bowl, y), flow, 0.01 * flow) << flow;
  }
}

// At depths of a few thousandths of a foot the search's absolute stops (0.0001 ft, 0.0001 cfs)
// once held far below the answer (the 3 ft pipe gave 0.0021 ft for 0.01 cfs in place of
// 0.0306 ft). A stop now holds within one per cent of the flow; the critical flow grows at
// least as fast as the depth to the power 1.5, so the depth is within one per cent as well.
TEST(BarrelGeometry, CriticalDepthOfSmallFlows) {
  EQV7CulvertCalcs pipe = Culvert(1, 3.0, 3.0);
  EQV7CulvertCalcs ellipse = Ellipse();
  EQV7CulvertCalcs pipeArch = PipeArch();
  for (EQV7CulvertCalcs* c : {&pipe, &ellipse, &pipeArch}) {
    auto criticalFlow = [c](double y) { return CriticalFlow(*c, y); };
    for (double depth : {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1}) {
      const double flow = criticalFlow(depth);
      const double y = c->ComputeCriticalDepth(flow);
      EXPECT_NEAR(y, depth, 0.01 * depth) << c->m_shapeCode << " " << flow;
    }
  }
}

TEST(BarrelGeometry, CompositeManningsN) {
  struct Row {
    double n, nb, share;
  };
  for (const Row& r : {Row{0.024, 0.035, 0.4}, Row{0.024, 0.035, 0.0}, Row{0.024, 0.035, 1.0},
                       Row{0.012, 0.05, 0.75}}) {
    EQV7CulvertCalcs c;
    c.m_manningsN = r.n;
    c.m_bottomManningsN = r.nb;
    c.m_bottomShare = r.share;
    const double expected =
        std::pow(r.share * std::pow(r.nb, 1.5) + (1.0 - r.share) * std::pow(r.n, 1.5), 2.0 / 3.0);
    EXPECT_NEAR(c.GetCompositeManningsN(), expected, 1e-12);
  }
  EQV7CulvertCalcs c;
  c.m_manningsN = 0.024;
  c.m_bottomManningsN = 0.035;
  c.m_bottomShare = 0.4;
  EXPECT_NEAR(c.GetCompositeManningsN(), 0.028652, 1e-6);
  c.m_bottomShare = 0.0;
  EXPECT_NEAR(c.GetCompositeManningsN(), 0.024, 1e-15);
  c.m_bottomShare = 1.0;
  EXPECT_NEAR(c.GetCompositeManningsN(), 0.035, 1e-15);
}

#include "foundation/shape_db/shape_db.h"

namespace barrel_geometry_test_file {

namespace {

// A two-shape database of which the test fills the materials it needs.
class RunoutManningsTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_shapeDatabase;
    g_shapeDatabase.assign(2, ShapeDbShape{});
    ShapeDbMaterial concrete;
    concrete.m_mannings = 0.012;
    concrete.m_manningsBottom = 0.0;
    ShapeDbMaterial lined;
    lined.m_mannings = 0.024;
    lined.m_manningsBottom = 0.03;
    g_shapeDatabase[1].m_materials = {concrete, lined};
  }
  void TearDown() override { g_shapeDatabase = saved_; }

  std::vector<ShapeDbShape> saved_;
};

}  // namespace

TEST_F(RunoutManningsTest, FillsOnlyMissingValues) {
  struct Row {
    int shape, material;
    double n, nb;
    bool setN, setBottom;
    double expectN, expectNb;
  };
  const std::vector<Row> rows = {
      // material bottom n of 0: the bottom stays 0
      {2, 1, 0.0, 0.0, true, true, 0.012, 0.0},
      {2, 2, 0.0, 0.0, true, true, 0.024, 0.03},
      {2, 2, 0.015, 0.02, false, false, 0.015, 0.02},
      {2, 2, -1.0, -1.0, true, true, 0.024, 0.03},
      // a material or shape the database does not hold changes nothing
      {2, 3, 0.0, 0.0, false, false, 0.0, 0.0},
      {2, 0, 0.0, 0.0, false, false, 0.0, 0.0},
      {1, 1, 0.0, 0.0, false, false, 0.0, 0.0},
      {9, 1, 0.0, 0.0, false, false, 0.0, 0.0},
  };
  for (const Row& r : rows) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = r.shape;
    c.m_brokenBackData.m_runoutMaterial = r.material;
    c.m_brokenBackData.m_runoutManningsN = r.n;
    c.m_brokenBackData.m_runoutBottomManningsN = r.nb;
    const std::string where = std::to_string(r.shape) + "/" + std::to_string(r.material);
    EXPECT_EQ(c.FillLowerCulvertManning(), r.setN) << where;
    EXPECT_EQ(c.FillLowerCulvertManningBottom(), r.setBottom) << where;
    EXPECT_DOUBLE_EQ(c.m_brokenBackData.m_runoutManningsN, r.expectN) << where;
    EXPECT_DOUBLE_EQ(c.m_brokenBackData.m_runoutBottomManningsN, r.expectNb) << where;
  }
}

}  // namespace barrel_geometry_test_file
