// Broken-back 6 x 4 ft concrete boxes whose steep upper segment runs down to a break that the
// drowned segments below fill, swept in 0.1 % flow steps across the flow at which the pressure
// reach from that break outgrows the upper segment. The jet's critical depth stands at the
// crown, so every sequent depth is a pressure head: a jump in the upper segment seals the
// barrel, which then runs full under outlet control on both sides of that flow. By hand the
// outlet-control headwater is the full barrel's: from the tailwater at the outlet the grade line
// climbs by the full barrel's friction Sf = (n Q / (1.486 A R^(2/3)))^2 over each segment's
// horizontal length, each break adds K V^2/64.4 (K 0.25 per 22.5 degrees of deflection), and
// the headwater stands (1 + Ke) V^2/64.348 above the grade line at the inlet. Below that flow
// the inlet's control used to stand in for it, and the outlet control stepped up by some 3 ft
// where the reach passed the inlet (the inlet's control governs these boxes' headwater; a
// 2.18 x 1.71 ft box behind a slope-tapered inlet of a generated crossing, where the outlet
// control governs, stepped from 99.745 ft at 41.36 cfs to 100.143 ft at 41.38 cfs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "culvert_run_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace broken_back_sealed_jump_test_file {

namespace {

constexpr double kSpan = 6.0;  // ft, a concrete box, n 0.012
constexpr double kRise = 4.0;  // ft
constexpr double kN = 0.012;
constexpr double kKe = 0.5;  // its square-edged entrance's loss coefficient in the shape tables
constexpr double kOutlet = 15.0;     // ft, outlet invert and the channel's
constexpr double kTailwater = 25.6;  // ft, a still pool 6.6 ft over the outlet crown

using bbtest::Segment;

struct Case {
  const char* name;
  std::vector<Segment> segments;  // upper to runout
  double firstFlow, lastFlow;     // cfs
};

// The full barrel's headwater elevation by hand (ft).
double HandHeadwater(double q, const std::vector<Segment>& segments) {
  const double area = kSpan * kRise;
  return bbtest::FullBarrelHeadwater(q, area, area / (2.0 * (kSpan + kRise)), kN, kKe, kTailwater,
                                     segments);
}

ECrossing Build(const Case& k, const std::vector<double>& flows) {
  ECrossing x = k.segments.size() == 2
                    ? bbtest::BuildSingle({k.name, 0.0, 0.0, kTailwater, 1.0, 2.0, 200.0})
                    : bbtest::BuildDouble(k.name, kTailwater);
  x.m_roadway.m_crestElevation = 200.0;
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = c.m_originalShapeCode = 2;
  c.m_span = kSpan;
  ApplyShapeMaterial(c, 0);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  SiteData& s = c.m_siteData;
  // Stations and elevations from the outlet up.
  std::vector<double> station(k.segments.size() + 1, 0.0),
      elevation(k.segments.size() + 1, kOutlet);
  for (std::size_t i = k.segments.size(); i-- > 0;) {
    station[i] = station[i + 1] - k.segments[i].length;
    elevation[i] = elevation[i + 1] + k.segments[i].length * k.segments[i].slope;
  }
  const double shift = -station[0];
  for (double& st : station) st += shift;
  s.m_inletStation = station[0];
  s.m_inletElevation = elevation[0];
  s.m_outletStation = station.back();
  s.m_outletElevation = elevation.back();
  if (k.segments.size() == 2) {
    s.m_breakStation = station[1];
    s.m_breakElevation = elevation[1];
  } else {
    s.m_upperBreakStation = station[1];
    s.m_upperBreakElevation = elevation[1];
    s.m_lowerBreakStation = station[2];
    s.m_lowerBreakElevation = elevation[2];
  }
  crossingFlow::ECrossingFlow& cf = x.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.SetNumFlows(static_cast<int>(flows.size()));
  for (std::size_t i = 0; i < flows.size(); ++i) cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
  return x;
}

class BrokenBackSealedJump : public bbtest::ShapeDatabaseTest {
 protected:
  void TearDown() override {
    SetUnitSystemFlag(0);
    SetOutletControlOptionValue(2);
    bbtest::ShapeDatabaseTest::TearDown();
  }
};

TEST_F(BrokenBackSealedJump, ASteepUpperSegmentBehindAFilledBreakRunsFullOnBothSidesOfTheReach) {
  const Case cases[] = {
      {"single", {{100.0, 0.08}, {100.0, 0.005}}, 290.0, 340.0},
      {"double", {{100.0, 0.08}, {50.0, 0.004}, {50.0, 0.002}}, 290.0, 340.0},
  };
  int turn = 0;
  for (const Case& k : cases) {
    ++turn;
    const std::vector<double> flows = runtest::FlowSweep(k.firstFlow, k.lastFlow);
    for (int units : {0, 1}) {
      for (int option : {1, 2}) {
        if (!qv7test::RunsPair(turn, units, option)) continue;
        SCOPED_TRACE(std::string(k.name) + (units ? ", SI" : ", U.S.") +
                     (option == 1 ? ", full flow" : ", profiles"));
        SetUnitSystemFlag(units);
        SetOutletControlOptionValue(option);
        ECrossing x = Build(k, flows);
        ASSERT_TRUE(AnalyzeCrossing(x, false));
        const double inletInvert = x.m_culverts[0].m_siteData.m_inletElevation;
        double previousHeadwater = -1e300, previousOutlet = -1e300, largestRise = 0.0;
        for (std::size_t f = 0; f < flows.size(); ++f) {
          SCOPED_TRACE(flows[f]);
          const double hw = x.m_output.m_culvertHeadwaterElev[f][0];
          const double outlet = x.m_output.m_TOCH[f][0] + inletInvert;
          const double hand = HandHeadwater(flows[f], k.segments);
          EXPECT_NEAR(outlet, hand, 0.01) << "the outlet control is not the full barrel's";
          EXPECT_GE(hw, hand - 0.01);
          EXPECT_GT(hw, previousHeadwater) << "the rating falls";
          if (f > 0) largestRise = std::max(largestRise, outlet - previousOutlet);
          previousHeadwater = hw;
          previousOutlet = outlet;
        }
        // A 0.1 % flow step raises the full barrel's headwater by some 0.01 ft here.
        EXPECT_LT(largestRise, 0.03) << "the outlet control steps";
      }
    }
  }
}

}  // namespace

}  // namespace broken_back_sealed_jump_test_file
