// Broken-back boxes over a free outlet whose runout has no normal depth under its crown and its
// critical depth above the crown, swept in 0.1 % flow steps. The jet the upper segment lets in
// deepens at every free depth (the friction exceeds the bed, the flow stays supercritical) and
// meets the crown within the runout; below that the runout is full on the outlet's grade line at
// the crown, climbing by the full barrel's friction. Where the jet's sequent head is below that
// line at the break, the jump is pushed up through the break and the barrel runs full, so the
// headwater is the full barrel's by hand: from the outlet's crown the grade line climbs by
// Sf = (n Q / (1.486 A R^(2/3)))^2 over each segment's horizontal length (each segment with its
// own n), the break adds K V^2/64.4 (K 0.25 per 22.5 degrees of deflection), and the headwater
// stands (1 + Ke) V^2/64.348 above the grade line at the inlet.
#include <gtest/gtest.h>

#include <cmath>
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

namespace broken_back_sealed_runout_test_file {

namespace {

using bbtest::kPi;

constexpr double kOutlet = 15.0;     // ft, the outlet invert and the channel's
constexpr double kTailwater = 15.5;  // ft, under the runout's critical depth: a free outlet
constexpr double kSpan = 6.0;        // ft, the concrete box
constexpr double kBoxRise = 4.0;     // ft
constexpr double kBarrelN = 0.012;

struct Reach {
  double length;  // ft, horizontal
  double slope;   // ft/ft
  double n;
};

struct SealedRunoutCase {
  const char* name;
  Reach upper, runout;
  double first, last;  // cfs
};

// From 280 to 320 cfs the upper segment's normal depth is 3.19 to 3.57 ft, under the critical
// depth of 4.08 to 4.46 ft; the runout's n of 0.024 holds its free surface to 95 and 135 cfs and
// gives its full barrel a friction of 0.028 to 0.036, so the jet meets the crown within some
// 20 ft, and its sequent head, 4.26 to 4.35 ft, is under the full runout's 5.9 to 7.4 ft at the
// break.
const SealedRunoutCase kCases[] = {
    {"box, runout 100 ft at 0.002", {50.0, 0.0076, kBarrelN}, {100.0, 0.002, 0.024}, 280.0, 320.0},
    {"box, runout 80 ft at 0.004", {50.0, 0.0078, kBarrelN}, {80.0, 0.004, 0.024}, 280.0, 320.0},
};

double HandHeadwater(const SealedRunoutCase& k, double q, double ke) {
  const double area = kSpan * kBoxRise;
  const double radius = area / (2.0 * (kSpan + kBoxRise));
  const double v = q / area;
  auto sf = [&](double n) {
    return std::pow(n * q / (1.486 * area * std::pow(radius, 2.0 / 3.0)), 2.0);
  };
  const double angle =
      std::fabs(std::atan(k.upper.slope) - std::atan(k.runout.slope)) * 180.0 / kPi;
  return kOutlet + kBoxRise + sf(k.runout.n) * k.runout.length + sf(k.upper.n) * k.upper.length +
         0.25 * angle / 22.5 * v * v / 64.4 + (1.0 + ke) * v * v / 64.348;
}

ECrossing Build(const SealedRunoutCase& k) {
  const double breakElevation = kOutlet + k.runout.length * k.runout.slope;
  const double inletElevation = breakElevation + k.upper.length * k.upper.slope;
  ECrossing x = bbtest::BuildSingle(
      {k.name, inletElevation, k.upper.length, kTailwater, 300.0, 320.0, 100.0});
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = 2;
  c.m_span = kSpan;
  c.m_rise = kBoxRise;
  ApplyShapeMaterial(c, 0);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  c.m_manningsN = c.m_bottomManningsN = k.upper.n;
  c.m_brokenBackData.m_runoutManningsN = k.runout.n;
  c.m_brokenBackData.m_runoutBottomManningsN = k.runout.n;
  SiteData& s = c.m_siteData;
  s.m_breakElevation = breakElevation;
  s.m_outletStation = k.upper.length + k.runout.length;
  s.m_outletElevation = kOutlet;
  return x;
}

using BrokenBackSealedRunout = bbtest::UnitSweepTest;

TEST_F(BrokenBackSealedRunout, TheJetThatSealsTheRunoutFillsTheBarrelAtEveryFlow) {
  int turn = 0;
  for (const SealedRunoutCase& k : kCases) {
    const std::vector<double> flows = runtest::FlowSweep(k.first, k.last);
    bbtest::SweepEveryPair(
        turn++, k.name, flows, [&k] { return Build(k); },
        [&](const ECrossing& x, std::size_t f, double hw) {
          EXPECT_NEAR(hw, HandHeadwater(k, flows[f], x.m_culverts[0].m_entranceLossCoefficient),
                      0.005);
        });
  }
}

}  // namespace

}  // namespace broken_back_sealed_runout_test_file
