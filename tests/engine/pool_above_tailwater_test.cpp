// A lone culvert under a tailwater of constant elevation standing over its outlet: water
// leaves the pool through the barrel only when the pool stands at least at the tailwater, so
// at every positive flow the crossing's headwater is at or above the tailwater elevation.
// Adverse and horizontal barrels whose profile from the outlet reaches the crown flow full
// from there to the inlet; their pool once stood on the crown's energy alone, below a
// tailwater over the outlet (a 3-barrel adverse crossing: 102.62 ft under 102.67 ft).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "sanitizer_sets.h"

namespace pool_above_tailwater_test_file {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFootPerMetre = 1.0 / 0.3048;
constexpr double kInletStation = 0.0;  // ft

struct Section {
  const char* name;
  int shapeCode;
  double span;      // ft
  double rise;      // ft
  double fullArea;  // ft^2, by hand
};

// The engine computes in feet: the SI sections are round metric sizes in feet.
const Section kSections[] = {
    {"circular 4 ft", 1, 4.0, 4.0, kPi * 4.0 * 4.0 / 4.0},
    {"circular 1200 mm", 1, 1.2 * kFootPerMetre, 1.2 * kFootPerMetre,
     kPi*(1.2 * kFootPerMetre) * (1.2 * kFootPerMetre) / 4.0},
    {"box 6 x 4 ft", 2, 6.0, 4.0, 24.0},
    {"box 1.8 x 1.2 m", 2, 1.8 * kFootPerMetre, 1.2 * kFootPerMetre,
     1.8 * 1.2 * kFootPerMetre* kFootPerMetre},
};

struct Site {
  const char* name;
  double inletInvert;   // ft
  double outletInvert;  // ft
  double run;           // ft, horizontal
};

const Site kSites[] = {
    {"adverse", 98.55, 100.23, 221.0},
    {"horizontal", 100.0, 100.0, 150.0},
    {"mild", 100.0, 99.7, 150.0},
    {"steep", 100.0, 88.0, 100.0},
};

// Tailwater depths over the outlet invert, in rises: below the outlet crown, just over it,
// and over the inlet crown of every site.
const double kTailwaterRises[] = {0.6, 1.05};
constexpr double kOverEveryCrown = 4.0;  // ft above the higher invert's crown

EQV7CulvertCalcs Culvert(const Section& s, const Site& site) {
  EQV7CulvertCalcs c =
      qv7test::CircularCulvert(s.name, s.rise, site.inletInvert, site.outletInvert, site.run);
  c.m_shapeCode = c.m_originalShapeCode = s.shapeCode;
  c.m_span = s.span;
  c.m_siteData.m_inletStation = kInletStation;
  c.m_siteData.m_outletStation = kInletStation + site.run;
  return c;
}

ECrossing Crossing(const Section& s, const Site& site, double tailwater,
                   const std::vector<double>& flows) {
  ECrossing x(false);
  qv7test::SetUserFlows(x, flows);
  x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  x.m_tailwaterChannel.m_invertElevation = site.outletInvert - 1.0;
  x.m_output.m_TWELEV = {tailwater};
  // A crest no flow of the table reaches: the culvert takes every flow.
  qv7test::SetPavedRoadway(x.m_roadway, 200.0);
  x.m_culverts.push_back(Culvert(s, site));
  return x;
}

class PoolAboveTailwater : public qv7test::EngineStateTest {};

TEST_F(PoolAboveTailwater, HeadwaterStandsAtOrAboveTheTailwaterAtEveryPositiveFlow) {
  for (const Section& s : kSections) {
    // Full-barrel velocities from 0.25 to 10 ft/s.
    std::vector<double> flows{0.0};
    for (double v : {0.25, 0.5, 1.0, 2.0, 3.0, 4.5, 6.0, 8.0, 10.0})
      flows.push_back(v * s.fullArea);
    for (const Site& site : kSites) {
      std::vector<double> tailwaters;
      for (double r : kTailwaterRises) tailwaters.push_back(site.outletInvert + r * s.rise);
      tailwaters.push_back(std::max(site.inletInvert, site.outletInvert) + s.rise +
                           kOverEveryCrown);
      const double fall = site.inletInvert - site.outletInvert;  // ft
      const double slope = fall / site.run;                      // ft/ft
      for (std::size_t t = 0; t < tailwaters.size(); ++t) {
        const double tailwater = tailwaters[t];
        // A tailwater over the inlet crown of a sloping barrel takes the full-flow rule of
        // the stored cases (RunCulvertAnalysisIntermediateTests entries 19 and 28 among
        // them), HWo = TW head + losses − S·L with L the slope length: S·L overstates the
        // fall by fall·(√(1+S²) − 1), which the check allows for there and nowhere else.
        const bool fullFlowRule = slope > 0.0 && tailwater >= site.inletInvert + s.rise;
        const double allowance = fullFlowRule ? fall * (std::sqrt(1.0 + slope * slope) - 1.0) : 0.0;
        for (int exitLoss : {0, 1}) {
          for (int outletControl : {1, 2}) {
            // The sanitizer pass runs each tailwater under two of the four pairs of options,
            // the next tailwater under the other two.
            if (!qv7test::RunsPair(static_cast<int>(t), exitLoss, outletControl)) continue;
            SetExitLossOptionValue(exitLoss);
            SetOutletControlOptionValue(outletControl);
            ECrossing x = Crossing(s, site, tailwater, flows);
            const std::string name = std::string(s.name) + ", " + site.name + ", tailwater " +
                                     std::to_string(tailwater) + " ft, exit loss " +
                                     std::to_string(exitLoss) + ", outlet control " +
                                     std::to_string(outletControl);
            ASSERT_TRUE(AnalyzeCrossing(x, false)) << name;
            const EQV7Output& o = x.m_output;
            // The table ends with the overtopping row.
            ASSERT_GE(o.m_headwaterElev.size(), flows.size()) << name;
            for (std::size_t f = 1; f < flows.size(); ++f) {
              EXPECT_GE(o.m_headwaterElev[f], tailwater - allowance)
                  << name << ": " << flows[f] << " cfs, flow type " << o.m_flowTypeTextTable[f][0];
            }
          }
        }
      }
    }
  }
}

// By hand: a 4 x 4 ft box on an adverse bed (inlet 100 ft, outlet 101 ft, 100 ft apart,
// n 0.012) under a tailwater at its outlet crown (105 ft) at 20 cfs. The profile from the
// outlet starts at the crown, so the barrel flows full over its length: the pool stands at
// the outlet crown plus the full barrel's velocity head (the exit into still water), its
// entrance loss and its friction, HW = 105 + (1 + Ke)·V²/2g + Sf·L with V = Q/A = 1.25 ft/s
// and Sf = (n·V / (1.486·R^(2/3)))² at R = A/P = 16/16 ft.
TEST_F(PoolAboveTailwater, AdverseBoxFullFromTheOutletCrownByHand) {
  const Section box{"box 4 x 4 ft", 2, 4.0, 4.0, 16.0};
  const Site site{"adverse", 100.0, 101.0, 100.0};
  const double q = 20.0;  // cfs
  ECrossing x = Crossing(box, site, 105.0, {0.0, q});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  const double ke = x.m_culverts[0].m_entranceLossCoefficient;
  const double v = q / 16.0;                                   // ft/s
  const double sf = std::pow(0.012 * v / (1.486 * 1.0), 2.0);  // ft/ft
  const double expected = 105.0 + (1.0 + ke) * v * v / 64.348 + sf * 100.0;
  const EQV7Output& o = x.m_output;
  // Inlet control (about 1 ft of head at 20 cfs) does not govern.
  EXPECT_LT(o.m_TICH[1][0], o.m_TOCH[1][0]);
  // 1e-6 ft: the horizontal length is the slope length projected back (100.005 ft · cos).
  EXPECT_NEAR(o.m_headwaterElev[1], expected, 1e-6) << "Ke " << ke;
}

}  // namespace

}  // namespace pool_above_tailwater_test_file
