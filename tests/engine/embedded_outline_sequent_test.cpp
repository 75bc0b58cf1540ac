// The sequent depth of a barrel given by points is a depth above its bed, as every depth of
// the run is: an embedded barrel's outline, whose bed stands above the outline's zero,
// gives the sequent depths of the same outline set down on its bed. Taken from the outline's
// zero instead, a 1.07 ft critical depth of a 9.1 x 6.2 ft embedded arch (bed 0.61 ft up)
// had a 2.68 ft sequent depth, and a drowned jump stood in the barrel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/profile/direct_step.h"
#include "engine/barrel/culvert_calcs.h"

namespace embedded_outline_sequent_test_file {

namespace {

struct Point {
  double x, top, bottom;  // ft
};

// A 9.11 ft wide arch of 6.22 ft, embedded 0.612 ft: the bed cuts the invert curve flat.
const std::vector<Point> kEmbedded = {
    {0.0, 3.1132, 3.1132},    {0.4797, 4.5035, 1.7228}, {0.9594, 5.024, 1.2023},
    {1.4392, 5.3835, 0.8428}, {1.9189, 5.6515, 0.612},  {2.3986, 5.8549, 0.612},
    {2.8783, 6.0073, 0.612},  {3.358, 6.1166, 0.612},   {3.8378, 6.1872, 0.612},
    {4.3175, 6.222, 0.612},   {4.7972, 6.222, 0.612},   {5.2769, 6.1872, 0.612},
    {5.7567, 6.1166, 0.612},  {6.2364, 6.0073, 0.612},  {6.7161, 5.8549, 0.612},
    {7.1958, 5.6515, 0.612},  {7.6755, 5.3835, 0.8428}, {8.1553, 5.024, 1.2023},
    {8.635, 4.5035, 1.7228},  {9.1147, 3.1132, 3.1132},
};

// A 7.25 ft circular barrel embedded 1.9 ft, as the barrel-size search of the stored stream
// crossing runs it: twenty points across the span, the bed cutting the circle flat.
std::vector<Point> EmbeddedCircle() {
  constexpr double kDiameter = 7.25;  // ft
  constexpr double kEmbedment = 1.9;  // ft
  const double r = kDiameter / 2.0;
  std::vector<Point> points;
  for (int i = 0; i < 20; ++i) {
    const double x = kDiameter * i / 19.0;
    const double half = std::sqrt(std::max(0.0, r * r - (x - r) * (x - r)));
    points.push_back({x, r + half, std::max(r - half, kEmbedment)});
  }
  return points;
}

double Bed(const std::vector<Point>& outline) {
  double bed = outline.front().bottom;
  for (const Point& p : outline) bed = std::min(bed, p.bottom);
  return bed;
}

// The outline lowered by the given height, in column 0 of a point-defined barrel.
EQV7CulvertCalcs Culvert(const std::vector<Point>& outline, double lowered) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = c.m_originalShapeCode = 5;
  c.m_culvertIndex = 0;
  double crown = 0.0;
  for (const Point& p : outline) crown = std::max(crown, p.top);
  c.m_rise = crown - Bed(outline);
  c.m_span = outline.back().x - outline.front().x;
  c.m_manningsN = 0.024;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    c.m_shapeStations[i + 1][0] = outline[i].x;
    c.m_shapeCrowns[i + 1][0] = outline[i].top - lowered;
    c.m_shapeInverts[i + 1][0] = outline[i].bottom - lowered;
  }
  c.m_workingPointCount = static_cast<int>(outline.size());
  return c;
}

double SequentDepth(EQV7CulvertCalcs& culvert, double q, double y) {
  DirectStep::EDirectStep run(&culvert, 100.0, 0.05, q, 100.0, 95.0, culvert.m_rise, 0.7, 1.07,
                              0.05, nullptr);
  return run.ComputeSequentDepth(y);
}

TEST(EmbeddedOutlineSequent, SequentDepthsAreThoseOfTheOutlineSetDownOnItsBed) {
  struct Case {
    const char* name;
    std::vector<Point> outline;
    double lowered;              // ft, the outline's bed then stands this much lower than given
    double q;                    // cfs
    std::vector<double> depths;  // ft above the bed, supercritical up to critical
  };
  const std::vector<Case> cases = {
      {"arch, bed above the outline's zero", kEmbedded, 0.0, 40.2, {0.3, 0.5, 0.7, 0.9, 1.07}},
      {"arch, bed below the outline's zero", kEmbedded, 1.0, 40.2, {0.3, 0.5, 0.7, 0.9, 1.07}},
      {"embedded circle", EmbeddedCircle(), 0.0, 128.6, {0.8, 1.2, 1.6, 2.0}},
  };
  for (const Case& c : cases) {
    EQV7CulvertCalcs given = Culvert(c.outline, c.lowered);
    EQV7CulvertCalcs onItsBed = Culvert(c.outline, Bed(c.outline));
    for (double y : c.depths) {
      const double expected = SequentDepth(onItsBed, c.q, y);
      EXPECT_GT(expected, 0.0) << c.name << ", depth " << y << " ft";
      EXPECT_NEAR(SequentDepth(given, c.q, y), expected, 1e-9)
          << c.name << ", depth " << y << " ft";
    }
  }
}

// Momentum balance by hand, M = Q^2/(gA) + A*ybar with depths from the bed (g 32.21 ft/s^2,
// the outline calculators' own), from the arch's outline integrated in strips of 4.6e-5 ft.
TEST(EmbeddedOutlineSequent, EmbeddedArchSequentDepthsBalanceMomentum) {
  const struct {
    double y1, y2;  // ft
  } balanced[] = {{0.3, 2.6635}, {0.5, 1.9554}, {0.7, 1.5412}, {0.9, 1.2554}};
  EQV7CulvertCalcs arch = Culvert(kEmbedded, 0.0);
  for (const auto& b : balanced) {
    EXPECT_NEAR(SequentDepth(arch, 40.2, b.y1), b.y2, 0.002) << "depth " << b.y1 << " ft";
  }
}

}  // namespace

}  // namespace embedded_outline_sequent_test_file
