// The sequent depth of a barrel given by points is a depth above its bed, as every depth of
// the run is: an embedded barrel's outline, whose bed stands above the outline's zero,
// gives the sequent depths of the same outline set down on its bed. Taken from the outline's
// zero instead, a 1.07 ft critical depth of a 9.1 x 6.2 ft embedded arch (bed 0.61 ft up)
// had a 2.68 ft sequent depth, and a drowned jump stood in the barrel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/profile/direct_step.h"
#include "engine/records/culvert_calcs.h"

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
constexpr double kBed = 0.612;  // ft

EQV7CulvertCalcs Culvert(double lowered) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = c.m_originalShapeCode = 5;
  c.m_culvertIndex = 0;
  c.m_rise = 6.222 - kBed;
  c.m_span = 9.1147;
  c.m_manningsN = 0.024;
  for (std::size_t i = 0; i < kEmbedded.size(); ++i) {
    c.m_shapeStations[i + 1][0] = kEmbedded[i].x;
    c.m_shapeCrowns[i + 1][0] = kEmbedded[i].top - lowered;
    c.m_shapeInverts[i + 1][0] = kEmbedded[i].bottom - lowered;
  }
  c.m_workingPointCount = static_cast<int>(kEmbedded.size());
  return c;
}

TEST(EmbeddedOutlineSequent, SequentDepthsAreThoseOfTheOutlineSetDownOnItsBed) {
  EQV7CulvertCalcs embedded = Culvert(0.0);
  EQV7CulvertCalcs onItsBed = Culvert(kBed);
  const double q = 40.2;  // cfs
  DirectStep::EDirectStep a(&embedded, 100.0, 0.05, q, 100.0, 95.0, embedded.m_rise, 0.7, 1.07,
                            0.05, nullptr);
  DirectStep::EDirectStep b(&onItsBed, 100.0, 0.05, q, 100.0, 95.0, onItsBed.m_rise, 0.7, 1.07,
                            0.05, nullptr);
  // Supercritical depths from near the bed to the critical depth.
  for (double y : {0.3, 0.5, 0.7, 0.9, 1.07}) {
    double ya = y, yb = y;
    const double sa = a.ComputeSequentDepth(ya);
    const double sb = b.ComputeSequentDepth(yb);
    EXPECT_GT(sb, 0.0) << y;
    EXPECT_NEAR(sa, sb, 1e-9) << "depth " << y << " ft";
  }
}

}  // namespace

}  // namespace embedded_outline_sequent_test_file
