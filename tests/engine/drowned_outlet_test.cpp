// A tailwater above the outlet crown fills the outlet: under the full-flow outlet-control
// option the outlet depth is the rise and the outlet velocity Q / full area, whichever
// control sets the headwater. Hand values: the full area of each section (pi D^2 / 4, B D,
// and the published area of the 121 x 77 in horizontal elliptical concrete pipe). Below the
// crown, the tailwater sets a subcritical outlet's depth and the velocity is that depth's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"

namespace drowned_outlet_test_file {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInlet = 100.0;  // ft
constexpr double kRun = 100.0;    // ft

struct Section {
  std::string name;
  int shapeCode;
  double span;      // ft
  double rise;      // ft
  int material;     // 1-based
  int sizeIndex;    // the shape database's size row, -1 for sections given by span and rise
  double fullArea;  // ft^2, by hand
};

const Section kSections[] = {
    {"circular 3 ft", 1, 3.0, 3.0, 1, -1, kPi * 3.0 * 3.0 / 4.0},
    {"circular 1200 mm", 1, 1.2 / 0.3048, 1.2 / 0.3048, 1, -1,
     kPi*(1.2 / 0.3048) * (1.2 / 0.3048) / 4.0},
    {"box 5 x 3 ft", 2, 5.0, 3.0, 1, -1, 5.0 * 3.0},
    {"elliptical 121 x 77 in", 3, 121.0 / 12.0, 77.0 / 12.0, 2, 16, 52.4},
};

EQV7CulvertCalcs Culvert(const Section& s, double outletInvert) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert(s.name, s.rise, kInlet, outletInvert, kRun);
  c.m_shapeCode = c.m_originalShapeCode = s.shapeCode;
  c.m_material = s.material;
  c.m_span = s.span;
  if (s.sizeIndex >= 0) {
    int size = s.sizeIndex;
    EXPECT_GT(ApplyShapeSize(s.shapeCode, s.material, 0, 0, size, c), 0) << s.name;
    EXPECT_NEAR(c.m_rise, s.rise, 1e-9) << s.name;
  }
  return c;
}

// One culvert under a constant tailwater elevation standing above its outlet crown.
ECrossing Crossing(const Section& s, double outletInvert, double tailwaterAboveCrown,
                   const std::vector<double>& flows) {
  ECrossing x(false);
  qv7test::SetUserFlows(x, flows);
  x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  x.m_tailwaterChannel.m_invertElevation = outletInvert - 1.0;
  x.m_output.m_TWELEV = {outletInvert + s.rise + tailwaterAboveCrown};
  qv7test::SetPavedRoadway(x.m_roadway, kInlet + 6.0 * s.rise);
  x.m_culverts.push_back(Culvert(s, outletInvert));
  return x;
}

class DrownedOutlet : public qv7test::EngineStateTest {};

// Flows giving velocities of about 4 to 8 ft/s through the full section.
std::vector<double> Flows(const Section& s) { return {4.0 * s.fullArea, 8.0 * s.fullArea}; }

TEST_F(DrownedOutlet, FullFlowOptionGivesTheRiseAndTheFullAreaVelocityUnderEitherControl) {
  // A steep barrel (inlet control governs) and a nearly flat one under a deep tailwater
  // (outlet control governs).
  struct Site {
    const char* name;
    double outletInvert;
    double aboveCrown;
    bool inletControl;
  } sites[] = {{"steep", 85.0, 0.5, true}, {"flat", 99.9, 3.0, false}};
  SetOutletControlOptionValue(1);
  for (const Section& s : kSections) {
    for (const Site& site : sites) {
      const std::vector<double> flows = Flows(s);
      ECrossing x = Crossing(s, site.outletInvert, site.aboveCrown, flows);
      ASSERT_TRUE(AnalyzeCrossing(x, false)) << s.name;
      const EQV7Output& o = x.m_output;
      for (size_t f = 0; f < flows.size(); ++f) {
        const std::string where =
            s.name + std::string(" ") + site.name + " " + std::to_string(flows[f]);
        ASSERT_NEAR(o.m_columnFlows[f][0], flows[f], 1e-6) << where;
        if (site.inletControl)
          ASSERT_GE(o.m_TICH[f][0], o.m_TOCH[f][0]) << where;
        else
          ASSERT_LT(o.m_TICH[f][0], o.m_TOCH[f][0]) << where;
        EXPECT_NEAR(o.m_TDOUT[f][0], s.rise, 1e-9) << where;
        EXPECT_NEAR(o.m_TVEL[f][0], flows[f] / s.fullArea, 0.005 * flows[f] / s.fullArea) << where;
      }
    }
  }
}

// Flow area below depth y of a circle of diameter D, by hand: D^2 / 8 (theta - sin theta),
// theta = 2 acos(1 - 2 y / D); a box's is B y.
double AreaAtDepth(const Section& s, double y) {
  if (s.shapeCode == 2) return s.span * std::min(y, s.rise);
  if (y >= s.rise) return s.fullArea;
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / s.rise);
  return s.rise * s.rise / 8.0 * (theta - std::sin(theta));
}

// A horizontal, adverse or mild barrel under outlet control: a tailwater above critical depth
// sets the outlet depth (a subcritical outlet), just below the crown as well as above it (then
// the rise), and the outlet velocity is Q over the area at that depth. A tailwater in the top
// band of a section table (within 0.05 ft or one table row of the crown) once came out as the
// rise beside the velocity of the tailwater's depth.
TEST_F(DrownedOutlet, TailwaterNearTheCrownGivesTheOutletDepthAndItsVelocity) {
  const Section sections[] = {
      kSections[0],
      kSections[1],
      kSections[2],
      {"box 1.5 x 0.9 m", 2, 1.5 / 0.3048, 0.9 / 0.3048, 1, -1, 1.5 * 0.9 / (0.3048 * 0.3048)},
  };
  struct Site {
    const char* name;
    double outletInvert;  // ft; the inlet's is 100 ft
  } sites[] = {{"horizontal", kInlet}, {"adverse", kInlet + 0.3}, {"mild", kInlet - 0.02}};
  // Tailwater surface above the outlet crown, ft.
  const double aboveCrown[] = {-0.03, 0.5};
  for (int option : {1, 2}) {
    SetOutletControlOptionValue(option);
    for (const Section& s : sections) {
      for (const Site& site : sites) {
        for (double above : aboveCrown) {
          // About 3 and 6 ft/s through the full section: outlet control governs throughout.
          const std::vector<double> flows = {3.0 * s.fullArea, 6.0 * s.fullArea};
          ECrossing x = Crossing(s, site.outletInvert, above, flows);
          ASSERT_TRUE(AnalyzeCrossing(x, false)) << s.name;
          const EQV7Output& o = x.m_output;
          const double depth = std::min(s.rise + above, s.rise);
          for (size_t f = 0; f < flows.size(); ++f) {
            const std::string where = s.name + std::string(" ") + site.name + " option " +
                                      std::to_string(option) + " tailwater " +
                                      std::to_string(above) + " flow " + std::to_string(flows[f]);
            ASSERT_NEAR(o.m_columnFlows[f][0], flows[f], 1e-6) << where;
            ASSERT_LT(o.m_TICH[f][0], o.m_TOCH[f][0]) << where;
            EXPECT_NEAR(o.m_TDOUT[f][0], depth, 1e-6) << where;
            const double v = flows[f] / AreaAtDepth(s, depth);
            EXPECT_NEAR(o.m_TVEL[f][0], v, 1e-5 * v) << where;
          }
        }
      }
    }
  }
}

}  // namespace

}  // namespace drowned_outlet_test_file
