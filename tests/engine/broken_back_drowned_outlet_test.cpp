// Broken-back barrels given by embankment data under a tailwater above the whole barrel:
// the barrel ends lie on the end segments, and the headwater stands above the tailwater
// by at least the exit loss of the full barrel.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "broken_back_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"

namespace broken_back_drowned_outlet_test_file {

namespace {

constexpr double kRise = 4.0;             // ft, the fixture's concrete pipe
constexpr double kEmbankmentSlope = 2.0;  // H:V on both faces
constexpr double kAboveTheBarrel = 26.0;  // ft, tailwater above the inlet crown
constexpr double kAboveTheRunout = 22.0;  // ft, above the runout but not the upper barrel
constexpr double kG = 32.174;             // ft/s²
constexpr double kPi = 3.141592653589793;

// Toe to toe: inlet toe (0, 20), outlet toe (100, 14); one break at (50, 15) or two at
// (30, 17) and (70, 15).
ECrossing Build(bool twoBreaks, double tailwater = kAboveTheBarrel) {
  ECrossing x = twoBreaks
                    ? bbtest::BuildDouble("two breaks", tailwater)
                    : bbtest::BuildSingle({"one break", 20.0, 50.0, tailwater, 50.0, 100.0, 40.0});
  x.m_roadway.m_crestElevation = 40.0;
  x.m_tailwaterChannel.m_invertElevation = 14.0;
  SiteData& s = x.m_culverts[0].m_siteData;
  s.m_siteDataOption = 1;
  s.m_upstreamStation = 0.0;
  s.m_upstreamElevation = 20.0;
  s.m_upstreamEmbankmentSlope = kEmbankmentSlope;
  s.m_downstreamStation = 100.0;
  s.m_downstreamElevation = 14.0;
  s.m_downstreamEmbankmentSlope = kEmbankmentSlope;
  s.m_inletStation = 0.0;
  s.m_inletElevation = 20.0;
  s.m_outletStation = 100.0;
  s.m_outletElevation = 14.0;
  if (twoBreaks) {
    s.m_upperBreakStation = 30.0;
    s.m_upperBreakElevation = 17.0;
    s.m_lowerBreakStation = 70.0;
    s.m_lowerBreakElevation = 15.0;
  } else {
    s.m_breakStation = 50.0;
    s.m_breakElevation = 15.0;
  }
  return x;
}

// Where a barrel of slope s through a toe meets an embankment face of slope e (H:V) a
// rise above its invert: the invert rises (outlet) or falls (inlet) by e·D·s·√(1+s²)/(1±e·s).
double InletInvert(double s) {
  return 20.0 -
         kEmbankmentSlope * kRise * s * std::sqrt(1.0 + s * s) / (1.0 + kEmbankmentSlope * s);
}
double OutletInvert(double s) {
  return 14.0 +
         kEmbankmentSlope * kRise * s * std::sqrt(1.0 + s * s) / (1.0 - kEmbankmentSlope * s);
}

class BrokenBackDrownedOutlet : public bbtest::ShapeDatabaseTest {};

struct Case {
  bool twoBreaks;
  double upperSlope, runoutSlope;  // ft/ft, of the end segments
};
const Case kCases[] = {{false, 5.0 / 50.0, 1.0 / 50.0}, {true, 3.0 / 30.0, 1.0 / 30.0}};

TEST_F(BrokenBackDrownedOutlet, BarrelEndsLieOnTheEndSegments) {
  for (const Case& k : kCases) {
    ECrossing x = Build(k.twoBreaks);
    ASSERT_TRUE(AnalyzeCrossing(x, false)) << x.m_name;
    EXPECT_NEAR(x.m_output.m_inletInvertElev.at(0), InletInvert(k.upperSlope), 1e-9) << x.m_name;
    EXPECT_NEAR(x.m_output.m_outletInvertElev.at(0), OutletInvert(k.runoutSlope), 1e-9) << x.m_name;
  }
}

// Energy falls from the inlet to the tailwater by the losses: for a submerged outlet the
// headwater is at least the tailwater plus the exit loss V²/2g of the full barrel, and it
// rises with the flow (both held exactly: a single culvert under a roadway it does not
// overtop needs no balance). Every combination of the exit-loss and outlet-control options (the
// unit system is not read by the engine: it computes in feet).
//
// An upper barrel below the tailwater takes the full-flow head of a submerged outlet,
// HWo = w − S·L with L the barrel's slope length: it stands below the drop from its inlet
// to the break by drop·(√(1+S²) − 1), which the check allows for.
TEST_F(BrokenBackDrownedOutlet, HeadwaterAboveTheTailwaterByTheExitLoss) {
  const double area = kPi * kRise * kRise / 4.0;
  for (const Case& k : kCases) {
    const double drop = InletInvert(k.upperSlope) - (k.twoBreaks ? 17.0 : 15.0);
    for (double tailwater : {kAboveTheBarrel, kAboveTheRunout}) {
      const double slopeLengthRule =
          tailwater == kAboveTheBarrel ? drop * (std::sqrt(1.0 + k.upperSlope * k.upperSlope) - 1.0)
                                       : 0.0;
      for (int exitLoss : {0, 1}) {
        for (int outletControl : {1, 2}) {
          SetExitLossOptionValue(exitLoss);
          SetOutletControlOptionValue(outletControl);
          ECrossing x = Build(k.twoBreaks, tailwater);
          const std::string name = x.m_name + ", tailwater " + std::to_string(tailwater) +
                                   ", exit loss " + std::to_string(exitLoss) + ", outlet control " +
                                   std::to_string(outletControl);
          ASSERT_TRUE(AnalyzeCrossing(x, false)) << name;
          const EQV7Output& o = x.m_output;
          double previous = tailwater;  // the no-flow pool
          for (int i = 1; i < 11; ++i) {
            const double q = o.m_crossingFlow.GetFlowFromIndex(i);
            const double hw = o.m_headwaterElev.at(static_cast<size_t>(i));
            const double v = q / area;
            EXPECT_GE(hw, tailwater + v * v / (2.0 * kG) - slopeLengthRule)
                << name << ": flow " << q << " cfs";
            // The rule's shortfall is the same at every flow: only the first row falls short of
            // the pool.
            EXPECT_GE(hw, previous - (i == 1 ? slopeLengthRule : 0.0))
                << name << ": flow " << q << " cfs";
            previous = hw;
          }
        }
      }
    }
  }
}

}  // namespace

}  // namespace broken_back_drowned_outlet_test_file
