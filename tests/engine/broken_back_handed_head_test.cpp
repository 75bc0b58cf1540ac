// Broken-back 4 ft concrete pipes whose segments hand a head above the crown up a break, swept
// in 0.1 % flow steps (and in tailwater steps across the runout's switch to counting as
// submerged). Wherever every segment is full by hand, the headwater is the full barrel's:
// from the tailwater's grade line at the outlet the line climbs by (Sf - S) over each segment,
// Sf = (n Q / (1.486 A R^(2/3)))^2 of the full section, each break adds K V^2/64.4 (the bend
// table, 0.25 at 22.5 degrees), and the headwater stands (1 + Ke) V^2/64.348 above the line at
// the inlet. A segment is full by hand when its head at its lower end reaches the crown and
// its bed falls no faster than its friction, or its pressure reach, (h - D) / (S - Sf), passes
// its upper end. Two faults the sweeps caught:
// - a flat or adverse upper segment flowing full took its full-barrel headwater from the
//   crossing's tailwater at its break and left out every loss below it, so the rating fell
//   where the head handed up the break passed the crown;
// - a runout full from its drowned outlet to its break, short of counting as submerged, handed
//   up the outlet's energy (the tailwater plus the velocity head) where the submerged runout
//   hands the tailwater's grade line, and the segment above added the velocity head again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "culvert_run_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace broken_back_handed_head_test_file {

namespace {

using bbtest::kKe;
using bbtest::kN;
using bbtest::kPi;
using bbtest::kRise;
using bbtest::Segment;

// Bend-loss coefficient by the deflection angle (degrees), as the engine's table.
double BendK(double angle) {
  const double x[] = {0.0, 22.5, 45.0, 90.0};
  const double k[] = {0.0, 0.25, 0.37, 0.5};
  for (int i = 0; i < 3; ++i)
    if (angle <= x[i + 1]) return k[i] + (k[i + 1] - k[i]) * (angle - x[i]) / (x[i + 1] - x[i]);
  return k[3];
}

// The full barrel's headwater elevation (ft) by hand at q (cfs) under a still tailwater
// (elevation, ft) over the outlet invert, the segments listed from the inlet down; NaN where a
// segment is not full by hand.
double HandHeadwater(const std::vector<Segment>& segments, double q, double tailwater,
                     double outletInvert) {
  const double area = kPi * kRise * kRise / 4.0;
  const double radius = kRise / 4.0;
  const double v = q / area;
  const double sf = std::pow(kN * q / (1.486 * area * std::pow(radius, 2.0 / 3.0)), 2.0);
  double head = tailwater - outletInvert;  // over the lower end's invert
  double invert = outletInvert;
  for (std::size_t i = segments.size(); i-- > 0;) {
    const Segment& s = segments[i];
    if (head < kRise) return std::numeric_limits<double>::quiet_NaN();
    const bool full = s.slope <= sf || (head - kRise) / (s.slope - sf) > s.length;
    if (!full) return std::numeric_limits<double>::quiet_NaN();
    head += (sf - s.slope) * s.length;
    invert += s.slope * s.length;
    if (i > 0) {
      const double angle =
          std::fabs(std::atan(segments[i - 1].slope) - std::atan(s.slope)) * 180.0 / kPi;
      head += BendK(angle) * v * v / 64.4;
    }
  }
  return invert + head + (1.0 + kKe) * v * v / 64.348;
}

struct Case {
  const char* name;
  std::vector<Segment> segments;  // inlet to outlet, two or three
  double outletInvert;            // ft, also the channel's invert
  double tailwater;               // ft
  double firstFlow, lastFlow;     // cfs
};

// The crossing of a case: stations from 0 at the inlet, the breaks where the segments meet.
ECrossing Build(const Case& k, const std::vector<double>& flows, double tailwater) {
  const bool twoBreaks = k.segments.size() == 3;
  ECrossing x = twoBreaks ? bbtest::BuildDouble(k.name, tailwater)
                          : bbtest::BuildSingle({k.name, 0.0, 0.0, tailwater, 0.0, 0.0, 200.0});
  x.m_roadway.m_crestElevation = 200.0;
  x.m_tailwaterChannel.m_invertElevation = k.outletInvert;
  SiteData& s = x.m_culverts[0].m_siteData;
  std::vector<double> stations{0.0}, elevations{k.outletInvert};
  for (const Segment& g : k.segments) stations.push_back(stations.back() + g.length);
  for (std::size_t i = k.segments.size(); i-- > 0;)
    elevations.insert(elevations.begin(),
                      elevations.front() + k.segments[i].slope * k.segments[i].length);
  s.m_inletStation = stations[0];
  s.m_inletElevation = elevations[0];
  s.m_outletStation = stations.back();
  s.m_outletElevation = elevations.back();
  if (twoBreaks) {
    s.m_upperBreakStation = stations[1];
    s.m_upperBreakElevation = elevations[1];
    s.m_lowerBreakStation = stations[2];
    s.m_lowerBreakElevation = elevations[2];
  } else {
    s.m_breakStation = stations[1];
    s.m_breakElevation = elevations[1];
  }
  crossingFlow::ECrossingFlow& cf = x.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.SetNumFlows(static_cast<int>(flows.size()));
  for (std::size_t i = 0; i < flows.size(); ++i) cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
  return x;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // An adverse upper segment (a depressed inlet 0.4 ft below its break), a steep middle and a
      // runout. The first tailwater stands 0.1 ft under the upper break's crown, so the head
      // handed up the break passes the crown within the sweep: the rating used to fall there
      // (0.07 ft at 56 cfs); the second fills the barrel at every flow.
      {"double, adverse upper, its break's crown passed",
       {{25.0, -0.016}, {50.0, 0.068}, {25.0, 0.004}},
       14.9,
       22.3,
       45.0,
       75.0},
      {"double, adverse upper, full",
       {{25.0, -0.016}, {50.0, 0.068}, {25.0, 0.004}},
       14.9,
       23.0,
       45.0,
       75.0},
      // A level upper segment above a steep runout drowned above its break's crown.
      {"single, level upper", {{25.0, 0.0}, {75.0, 0.02}}, 14.5, 20.5, 60.0, 90.0},
      // A runout (0.75 ft over 75 ft) full from its outlet to its break, 0.1 ft of tailwater
      // short of counting as submerged, below a mild upper segment that its head fills.
      {"single, runout short of submerged",
       {{25.0, 0.002}, {75.0, 0.01}},
       14.25,
       18.9,
       70.0,
       100.0},
      {"single, runout submerged", {{25.0, 0.002}, {75.0, 0.01}}, 14.25, 19.1, 70.0, 100.0},
  };
  return cases;
}

class BrokenBackHandedHead : public bbtest::ShapeDatabaseTest {
 protected:
  void TearDown() override {
    SetUnitSystemFlag(0);
    SetExitLossOptionValue(0);
    bbtest::ShapeDatabaseTest::TearDown();
  }

  // The body under each unit system and outlet-control option, the U.S. runs with the standard
  // exit-loss method and the SI runs with the USU method (a still tailwater: the USU method
  // loses what the standard one does); the sanitizer pass takes the pairs in turn.
  template <class Body>
  void UnderEveryOption(int seed, Body body) {
    for (int units : {0, 1}) {
      for (int option : {1, 2}) {
        if (!qv7test::RunsPair(seed, units, option)) continue;
        SCOPED_TRACE(std::string(units ? "SI, USU" : "U.S., standard") +
                     (option == 1 ? ", full flow" : ", profiles"));
        SetUnitSystemFlag(units);
        SetOutletControlOptionValue(option);
        SetExitLossOptionValue(units);
        body();
      }
    }
  }
};

TEST_F(BrokenBackHandedHead, AFullBarrelCarriesTheLossesBelowEveryBreakAndTheRatingRises) {
  int seed = 0;
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.name);
    const std::vector<double> flows = runtest::FlowSweep(k.firstFlow, k.lastFlow);
    UnderEveryOption(seed++, [&]() {
      ECrossing x = Build(k, flows, k.tailwater);
      ASSERT_TRUE(AnalyzeCrossing(x, false));
      int fullByHand = 0;
      double previous = -1e300;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double hw = x.m_output.m_culvertHeadwaterElev[f][0];
        EXPECT_GE(hw, previous - 1e-6) << "the rating falls";
        previous = hw;
        const double hand = HandHeadwater(k.segments, flows[f], k.tailwater, k.outletInvert);
        if (std::isnan(hand)) continue;
        ++fullByHand;
        EXPECT_NEAR(hw, hand, 0.005);
      }
      EXPECT_GT(fullByHand, 100);
    });
  }
}

TEST_F(BrokenBackHandedHead, TheHeadwaterRisesWithTheTailwaterWhereTheRunoutCountsAsSubmerged) {
  // The runout of the last two cases counts as submerged from a tailwater of 19.0 ft (its
  // break's crown, 14.25 + 0.75 + 4 ft); its head at the break is the same either side.
  const Case& k = Cases()[3];
  int seed = 0;
  for (double q : {75.0, 90.0}) {
    SCOPED_TRACE(q);
    UnderEveryOption(seed++, [&]() {
      double previous = -1e300;
      for (double tw = 18.85; tw <= 19.1501; tw += 0.02) {
        SCOPED_TRACE(tw);
        ECrossing x = Build(k, {q, 1.001 * q}, tw);
        ASSERT_TRUE(AnalyzeCrossing(x, false));
        const double hw = x.m_output.m_culvertHeadwaterElev[0][0];
        EXPECT_GT(hw, previous) << "the headwater falls as the tailwater rises";
        previous = hw;
        const double hand = HandHeadwater(k.segments, q, tw, k.outletInvert);
        ASSERT_FALSE(std::isnan(hand));
        EXPECT_NEAR(hw, hand, 0.005);
      }
    });
  }
}

}  // namespace

}  // namespace broken_back_handed_head_test_file
