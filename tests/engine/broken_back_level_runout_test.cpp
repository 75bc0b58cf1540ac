// Broken-back barrels whose runout is level or nearly so (it takes the level barrel's profile)
// under a still tailwater high over the inlet crown, swept in 0.1 % flow steps across the flow at
// which the runout's critical depth reaches its rise. Every segment runs full on both sides, so
// the headwater is the full barrel's by hand: from the tailwater at the outlet the grade line
// climbs by the full barrel's friction Sf = (n Q / (1.486 A R^(2/3)))^2 over each segment's
// horizontal length, each break adds K V^2/64.4 (K 0.25 per 22.5 degrees of deflection), and the
// headwater stands (1 + Ke) V^2/64.348 above the grade line at the inlet. Where the critical
// depth met the crown, the level runout's full-barrel shortcut handed the segment above the crown
// instead of its pressure line, and the headwater fell by the whole drowned head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "crossing_fixtures.h"
#include "culvert_run_fixture.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace broken_back_level_runout_test_file {

namespace {

using bbtest::kPi;
using bbtest::Segment;

constexpr double kOutlet = 15.0;     // ft, the outlet invert and the channel's
constexpr double kTailwater = 32.0;  // ft, some 9 ft over the inlet crown

struct LevelRunoutCase {
  const char* name;
  bool box;                       // a 6 x 4 ft concrete box, else the 4 ft concrete pipe
  std::vector<Segment> segments;  // upstream first; two for a single break, three for a double
  double first, last;             // cfs, the sweep across the runout's critical depth at the rise
};

// The runout of 25 ft either level or falling 0.0075 ft, under the 0.01 ft a sloped march needs.
const LevelRunoutCase kCases[] = {
    {"single pipe, steep upper segment", false, {{50.0, 0.06}, {50.0, 0.0}}, 200.0, 240.0},
    {"single pipe, mild upper segment", false, {{50.0, 0.005}, {50.0, 0.0}}, 200.0, 240.0},
    {"double pipe, level runout", false, {{25.0, 0.004}, {50.0, 0.068}, {25.0, 0.0}}, 200.0, 240.0},
    {"double pipe, runout falling 0.0075 ft",
     false,
     {{25.0, 0.004}, {50.0, 0.068}, {25.0, 0.0003}},
     200.0,
     240.0},
    // The host link's reversed barrel of a single break: both segments rise to the outlet.
    {"single pipe, adverse runout",
     false,
     {{60.0, -0.5 / 60.0}, {90.0, -20.0 / 90.0}},
     200.0,
     240.0},
    {"double box, level runout", true, {{25.0, 0.004}, {50.0, 0.068}, {25.0, 0.0}}, 260.0, 300.0},
};

double FullArea(bool box) { return box ? 6.0 * 4.0 : kPi * 4.0 * 4.0 / 4.0; }
double FullRadius(bool box) { return box ? 24.0 / 20.0 : 1.0; }

double HandHeadwater(const LevelRunoutCase& k, double q, double ke) {
  return bbtest::FullBarrelHeadwater(q, FullArea(k.box), FullRadius(k.box), 0.012, ke, kTailwater,
                                     k.segments);
}

ECrossing Build(const LevelRunoutCase& k) {
  const bool twoBreaks = k.segments.size() == 3;
  ECrossing x = twoBreaks
                    ? bbtest::BuildDouble(k.name, kTailwater)
                    : bbtest::BuildSingle({k.name, 18.0, 50.0, kTailwater, 50.0, 100.0, 100.0});
  x.m_roadway.m_crestElevation = 100.0;
  EQV7CulvertCalcs& c = x.m_culverts[0];
  if (k.box) {
    c.m_shapeCode = 2;
    c.m_span = 6.0;
    ApplyShapeMaterial(c, 0);
    ApplyShapeEntranceType(c, 1);
    ApplyShapeInlet(c, 0);
    c.m_inletDepression = false;
    c.m_manningsN = c.m_bottomManningsN = 0.012;
    c.m_brokenBackData.m_runoutManningsN = 0.012;
  }
  // Elevations from the outlet up, stations from the inlet down.
  std::vector<double> elevation(k.segments.size() + 1, kOutlet);
  for (std::size_t i = k.segments.size(); i-- > 0;)
    elevation[i] = elevation[i + 1] + k.segments[i].length * k.segments[i].slope;
  SiteData& s = c.m_siteData;
  s.m_outletStation = 0.0;
  for (const Segment& g : k.segments) s.m_outletStation += g.length;
  if (twoBreaks) {
    bbtest::SetDoubleBreaks(x, elevation[0], elevation[1], elevation[2], elevation[3]);
    s.m_upperBreakStation = k.segments[0].length;
    s.m_lowerBreakStation = k.segments[0].length + k.segments[1].length;
  } else {
    s.m_inletElevation = elevation[0];
    s.m_breakStation = k.segments[0].length;
    s.m_breakElevation = elevation[1];
    s.m_outletElevation = elevation[2];
  }
  return x;
}

using BrokenBackLevelRunout = bbtest::UnitSweepTest;

TEST_F(BrokenBackLevelRunout,
       TheFullBarrelsHeadwaterHoldsWhereTheRunoutsCriticalDepthReachesItsRise) {
  int turn = 0;
  for (const LevelRunoutCase& k : kCases) {
    const std::vector<double> flows = runtest::FlowSweep(k.first, k.last);
    bbtest::SweepEveryPair(
        turn++, k.name, flows, [&k] { return Build(k); },
        [&](const ECrossing& x, std::size_t f, double hw) {
          // The shape tables' entrance loss, as the run applied it to the culvert.
          const double ke = x.m_culverts[0].m_entranceLossCoefficient;
          EXPECT_NEAR(hw, HandHeadwater(k, flows[f], ke), 0.005);
        });
  }
}

}  // namespace

}  // namespace broken_back_level_runout_test_file
