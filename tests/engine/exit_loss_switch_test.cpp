// The exit loss where a barrel's outlet turns from a free surface to a full section. The USU
// method loses max(V - Vtw, 0)^2/2g at the exit, Vtw the channel's velocity at the flow the
// tailwater depth belongs to, but no less than V^2/2g less the outlet's submergence over its
// crown: the moving channel's saving lowers the outlet's grade line no further than the
// crown. So a rating does not fall where the tailwater passes the crown, and a still tailwater
// gives the standard method's headwater in every regime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "broken_back_fixtures.h"
#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "hand_hydraulics.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"

namespace exit_loss_switch_test_file {

namespace {

constexpr double kInlet = 100.0;
constexpr double kN = 0.012;
constexpr double kTwoG = 64.4;  // ft/s^2, the full-barrel loss's

struct Pipe {
  double diameter = 3.0;
  double fall = 0.0;  // ft, inlet invert above outlet invert
  double length = 100.0;
  int barrels = 1;
};

struct Channel {
  double width = 4.0;
  double n = 0.03;
  double slope = 0.01;
  double invertBelowOutlet = 0.5;  // ft
};

ECrossing LoneCulvert(const Pipe& p, const std::vector<double>& flows) {
  ECrossing x(false);
  qv7test::SetUserFlows(x, flows);
  qv7test::SetPavedRoadway(x.m_roadway, kInlet + 60.0);
  x.m_culverts.push_back(
      qv7test::CircularCulvert("Pipe", p.diameter, kInlet, kInlet - p.fall, p.length, kN));
  x.m_culverts[0].m_siteData.m_numberOfBarrels = p.barrels;
  return x;
}

void SetChannel(ECrossing& x, const Pipe& p, const Channel& c) {
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, c.width, c.slope, c.n,
                                 kInlet - p.fall - c.invertBelowOutlet);
}

void SetStillTailwater(ECrossing& x, double elevation) {
  TailwaterChannelData& ch = x.m_tailwaterChannel;
  ch.m_channelType = kTailwaterConstantElevation;
  ch.m_invertElevation = kInlet - 10.0;
  x.m_output.m_TWELEV.assign(1, elevation);
  x.m_output.m_TWCRITELEV.assign(1, -9999.99);
}

void Options(int units, int exitLoss, int outletControl) {
  ResetAnalysisOptions();
  SetUnitSystemFlag(static_cast<unsigned char>(units));
  SetExitLossOptionValue(exitLoss);
  SetOutletControlOptionValue(outletControl);
}

std::vector<double> Sweep(double around, double below, double above) {
  std::vector<double> flows;
  for (double q = around * (1.0 - below); q <= around * (1.0 + above); q *= 1.001)
    flows.push_back(q);
  return flows;
}

std::string What(int units, int exitLoss, int outletControl) {
  return "units " + std::to_string(units) + ", exit loss " + std::to_string(exitLoss) +
         ", outlet control " + std::to_string(outletControl);
}

class ExitLossSwitch : public qv7test::EngineStateTest {};

// The outlet-control headwater of a full barrel by hand: HW = g + (29 n^2 L / R^(4/3) + Ke)
// V^2/2g + the exit loss, g the tailwater over the outlet invert (a level barrel, so no S*L),
// V the barrel's velocity, Vtw and the tailwater depth the channel's by Manning at the
// crossing's flow. Each row would fail on one of the three faults the rule mends: the
// velocity taken at one barrel's flow instead of the tailwater's, an unclamped (V - Vtw)^2
// that charges a channel faster than the barrel, and a saving larger than the submergence.
TEST_F(ExitLossSwitch, FullBarrelHeadwaterByHand) {
  struct Row {
    const char* name;
    double flow;
    int barrels;
    Channel channel;
  };
  const Row rows[] = {
      {"slow channel, deep tailwater", 40.0, 1, {4.0, 0.08, 0.001, 0.5}},
      {"two barrels: the channel carries both", 100.0, 2, {2.0, 0.03, 0.01, 0.5}},
      {"channel faster than the barrel", 30.0, 1, {1.0, 0.02, 0.02, 0.5}},
      {"outlet drowned by 0.1 ft only", 40.0, 1, {3.0, 0.05, 0.004, 3.148}},
  };
  for (const Row& r : rows) {
    Pipe p;
    p.barrels = r.barrels;
    const double area = 3.141592653589793 * p.diameter * p.diameter / 4.0;
    const double v = r.flow / r.barrels / area;
    const double tw =
        qv7test::RectangularNormalDepth(r.flow, r.channel.width, r.channel.n, r.channel.slope);
    const double vtw = r.flow / (r.channel.width * tw);
    const double g = tw - r.channel.invertBelowOutlet;
    const double submergence = g - p.diameter;
    ASSERT_GT(submergence, 0.05) << r.name;
    const double friction = 29.0 * kN * kN * p.length / std::pow(p.diameter / 4.0, 4.0 / 3.0);
    for (int units : {0, 1}) {
      for (int outletControl : {1, 2}) {
        for (int exitLoss : {0, 1}) {
          const std::string what =
              std::string(r.name) + ", " + What(units, exitLoss, outletControl);
          Options(units, exitLoss, outletControl);
          // A second row: a list of one flow is not analysed as a row of its own.
          ECrossing x = LoneCulvert(p, {r.flow, 1.5 * r.flow});
          SetChannel(x, p, r.channel);
          ASSERT_TRUE(AnalyzeCrossing(x, false)) << what;
          const double ke = x.m_culverts[0].m_entranceLossCoefficient;
          double exit = v * v / kTwoG;
          if (exitLoss == 1) {
            const double kept = std::max(v - vtw, 0.0);
            exit = std::max(kept * kept / kTwoG, v * v / kTwoG - submergence);
          }
          const double hw = kInlet + g + (friction + ke) * v * v / kTwoG + exit;
          const EQV7Output& out = x.m_output;
          ASSERT_NEAR(out.m_TWELEV[0], kInlet - p.fall - r.channel.invertBelowOutlet + tw, 0.002)
              << what;
          ASSERT_GT(out.m_TOCH[0][0], out.m_TICH[0][0]) << what;
          EXPECT_EQ(out.m_flowTypeTextTable[0][0], "FFf") << what;
          EXPECT_NEAR(kInlet + out.m_TOCH[0][0], hw, 0.002) << what;
          EXPECT_NEAR(out.m_headwaterElev[0], hw, 0.002) << what;
        }
      }
    }
  }
}

// A still tailwater (a constant elevation: no channel velocity) leaves nothing for the USU
// method to save, so both methods give one headwater at every flow and tailwater, whichever
// profile stands: mild barrels from a critical outlet to a pressure reach behind a drowned
// outlet (where the march from the outlet used to add the whole velocity head to the outlet's
// grade line under the USU method and fill the barrel), steep and level barrels.
TEST_F(ExitLossSwitch, StillTailwaterGivesOneHeadwaterUnderBothMethods) {
  struct Barrel {
    const char* name;
    Pipe pipe;
  };
  const Barrel barrels[] = {
      {"mild", {3.0, 0.8, 400.0, 1}},
      {"steep", {3.0, 4.0, 100.0, 1}},
      {"level", {3.0, 0.0, 200.0, 1}},
  };
  const std::vector<double> flows = {10.0, 20.0, 25.0, 30.0, 35.0, 40.0, 50.0};
  // Tailwater levels over the outlet invert: below critical depth, between critical depth and
  // the crown, just over the crown (a pressure reach of the mild barrel), over the inlet crown.
  const std::vector<double> overOutlet = {0.5, 1.8, 2.6, 3.02, 3.05, 3.1, 3.3, 5.5};
  for (const Barrel& b : barrels) {
    for (double h : overOutlet) {
      for (int units : {0, 1}) {
        for (int outletControl : {1, 2}) {
          std::vector<double> headwaters[2];
          for (int exitLoss : {0, 1}) {
            Options(units, exitLoss, outletControl);
            ECrossing x = LoneCulvert(b.pipe, flows);
            SetStillTailwater(x, kInlet - b.pipe.fall + h);
            ASSERT_TRUE(AnalyzeCrossing(x, false));
            headwaters[exitLoss] = x.m_output.m_headwaterElev;
          }
          for (size_t f = 0; f < flows.size(); ++f)
            EXPECT_NEAR(headwaters[1][f], headwaters[0][f], 1e-9)
                << b.name << ", tailwater " << h << " ft over the outlet, flow " << flows[f]
                << ", units " << units << ", outlet control " << outletControl;
        }
      }
    }
  }
}

// The same in broken-back barrels, whose segments run full from a break under a tailwater
// that drowns them: the submerged upper segment's pressure reach used to take the USU exit
// term even in a still channel (it has no exit of its own; the runout has).
TEST_F(ExitLossSwitch, StillTailwaterGivesOneHeadwaterInBrokenBackBarrels) {
  // Inverts: inlet 18.5 or 25 ft, breaks at 18.4 and 15 ft, outlet 15 ft; 4 ft pipe.
  const std::vector<double> tailwaters = {16.0, 18.0, 19.5, 21.0, 23.0, 26.0, 30.0};
  for (double tw : tailwaters) {
    for (int type : {1, 2}) {
      for (int units : {0, 1}) {
        for (int outletControl : {1, 2}) {
          std::vector<double> headwaters[2];
          for (int exitLoss : {0, 1}) {
            Options(units, exitLoss, outletControl);
            ECrossing x = type == 1
                              ? bbtest::BuildSingle({"single", 25.0, 30.0, tw, 80.0, 160.0, 45.0})
                              : bbtest::BuildDouble("double", tw);
            ASSERT_TRUE(AnalyzeCrossing(x, false));
            headwaters[exitLoss] = x.m_output.m_headwaterElev;
          }
          ASSERT_EQ(headwaters[0].size(), headwaters[1].size());
          for (size_t f = 0; f < headwaters[0].size(); ++f)
            EXPECT_NEAR(headwaters[1][f], headwaters[0][f], 1e-9)
                << (type == 1 ? "single" : "double") << " broken back, tailwater " << tw
                << " ft, row " << f << ", units " << units << ", outlet control " << outletControl;
        }
      }
    }
  }
}

// A free-surface outlet hands over to a full one as the tailwater passes the crown. Swept in
// 0.1 % flow steps across that flow, the headwater does not fall: it used to drop by
// Vtw(2V - Vtw)/2g under the USU method (about 1.2 ft for the level barrel here), the free
// surface leaving with its whole velocity head and the full barrel keeping (V - Vtw)^2/2g of
// it. The march's own 0.05 ft depth steps make the free-surface rating a little jagged.
TEST_F(ExitLossSwitch, RatingDoesNotFallWhereTheTailwaterPassesTheCrown) {
  struct Barrel {
    const char* name;
    Pipe pipe;
    double below, above;  // sweep span about the switch, a fraction of its flow
  };
  const Barrel barrels[] = {
      {"level", {5.0, 0.0, 300.0, 1}, 0.03, 0.03},
      {"mild", {5.0, 0.6, 300.0, 1}, 0.03, 0.06},
  };
  // Fast and narrow: 8 ft/s against the barrel's 10 ft/s at the switch.
  const Channel channel{3.4, 0.03, 0.02, 0.0};
  const double switchFlow = 196.0;
  const double crownDepth =
      qv7test::RectangularNormalDepth(switchFlow, channel.width, channel.n, channel.slope);
  for (const Barrel& b : barrels) {
    Channel c = channel;
    c.invertBelowOutlet = crownDepth - b.pipe.diameter;
    const std::vector<double> flows = Sweep(switchFlow, b.below, b.above);
    for (int units : {0, 1}) {
      for (int outletControl : {1, 2}) {
        for (int exitLoss : {0, 1}) {
          const std::string what =
              std::string(b.name) + ", " + What(units, exitLoss, outletControl);
          Options(units, exitLoss, outletControl);
          ECrossing x = LoneCulvert(b.pipe, flows);
          SetChannel(x, b.pipe, c);
          ASSERT_TRUE(AnalyzeCrossing(x, false)) << what;
          const EQV7Output& out = x.m_output;
          // The sweep spans the switch: free outlets below it, a drowned crown above it.
          ASSERT_LT(out.m_TWELEV.front(), kInlet - b.pipe.fall + b.pipe.diameter) << what;
          ASSERT_GT(out.m_TWELEV[flows.size() - 1], kInlet - b.pipe.fall + b.pipe.diameter) << what;
          double worst = 0.0;
          size_t at = 0;
          for (size_t f = 1; f < flows.size(); ++f) {
            const double fall = out.m_headwaterElev[f - 1] - out.m_headwaterElev[f];
            if (fall > worst) {
              worst = fall;
              at = f;
            }
          }
          EXPECT_LT(worst, 0.01) << what << ": falls " << worst << " ft from " << flows[at - 1]
                                 << " to " << flows[at] << " cfs ("
                                 << out.m_flowTypeTextTable[at - 1][0] << " to "
                                 << out.m_flowTypeTextTable[at][0] << ")";
        }
      }
    }
  }
}

}  // namespace

}  // namespace exit_loss_switch_test_file
