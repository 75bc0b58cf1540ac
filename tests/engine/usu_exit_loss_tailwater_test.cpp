// Under the USU exit loss the channel velocity reduces the exit loss, (V - Vtw)^2 / 2g: a run
// of a culvert takes the velocity of the flow its tailwater depth belongs to, whichever flow
// row it runs under, so the same flow on the same tailwater gives the same headwater in the
// balance's rating runs and in the final run of the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "hand_hydraulics.h"
#include "channel/channel_section.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"

namespace usu_exit_loss_tailwater_test_file {

namespace {

constexpr double kD = 3.0;
constexpr double kN = 0.012;
constexpr double kInlet = 100.0;
constexpr double kOutlet = 98.0;
constexpr double kRun = 100.0;
constexpr double kChannelInvert = 97.5;

struct Channel {
  std::string name;
  int type = kTailwaterRectangular;
  double width = 0.0;
  double sideSlope = 0.0;
  double n = 0.0;
  double slope = 0.0;
};

void SetChannel(TailwaterChannelData& ch, const Channel& c) {
  ch.m_channelType = c.type;
  ch.m_bottomWidth = c.width;
  ch.m_sideSlope = c.sideSlope;
  ch.m_manningsN = c.n;
  ch.m_channelSlope = c.slope;
  ch.m_invertElevation = kChannelInvert;
  if (c.type == kTailwaterIrregular) {
    // A main channel 2 ft wide with rough banks and flood plains.
    ch.m_crossSection.m_stations = {0.0, 20.0, 24.0, 25.0, 27.0, 28.0, 32.0, 52.0};
    ch.m_crossSection.m_elevations = {110.0,          104.0, 101.0, kChannelInvert,
                                      kChannelInvert, 101.0, 104.0, 110.0};
    ch.m_crossSection.m_manningsN = std::vector<double>(8, c.n);
    ch.m_crossSection.m_numPoints = 8;
    ch.m_crossSection.m_channelSlope = c.slope;
    ch.UpdateIrregularInvert();
  }
}

ECrossing LoneCulvert(const std::vector<double>& flows, const Channel& channel, int barrels) {
  ECrossing x(false);
  qv7test::SetUserFlows(x, flows);
  SetChannel(x.m_tailwaterChannel, channel);
  qv7test::SetPavedRoadway(x.m_roadway, 130.0);
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", kD, kInlet, kOutlet, kRun, kN));
  x.m_culverts[0].m_siteData.m_numberOfBarrels = barrels;
  return x;
}

// Narrow, rough channels that hold the tailwater above the outlet crown, so that the exit
// loss sets the outlet-control headwater at every flow.
const std::vector<Channel>& Channels() {
  static const std::vector<Channel> channels = {
      {"rectangular", kTailwaterRectangular, 4.0, 0.0, 0.08, 0.002},
      {"trapezoidal", kTailwaterTrapezoidal, 1.5, 1.0, 0.16, 0.002},
      {"triangular", kTailwaterTriangular, 0.0, 1.0, 0.12, 0.002},
      {"irregular", kTailwaterIrregular, 0.0, 0.0, 0.08, 0.002},
  };
  return channels;
}

class UsuExitLossTailwater : public qv7test::EngineStateTest {};

// The rating runs used to take the tailwater velocity of the largest flow for every rating
// flow, the final run the row's own: the two headwaters of one flow differed at every row
// but that one.
TEST_F(UsuExitLossTailwater, RatingRunsAndFinalRunAgreeAtEachFlow) {
  const std::vector<double> flows = {20.0, 40.0, 60.0, 80.0};
  for (int units : {0, 1}) {
    for (int option : {1, 2}) {
      for (const Channel& channel : Channels()) {
        ResetAnalysisOptions();
        SetUnitSystemFlag(static_cast<unsigned char>(units));
        SetExitLossOptionValue(1);
        SetOutletControlOptionValue(option);
        const std::string what = channel.name + ", units " + std::to_string(units) + ", option " +
                                 std::to_string(option);
        ECrossing x = LoneCulvert(flows, channel, 1);
        ASSERT_TRUE(AnalyzeCrossing(x, false)) << what;
        const EQV7Output& out = x.m_output;
        for (size_t f = 0; f < flows.size(); ++f) {
          // The culvert carries the whole flow on the tailwater of that flow.
          ASSERT_NEAR(out.m_columnFlows[f][0], flows[f], 1e-9) << what << ", flow " << flows[f];
          ASSERT_NEAR(out.m_ratingFlows[f][0], flows[f], 1e-9) << what << ", flow " << flows[f];
          ASSERT_GT(out.m_TWELEV[f], kOutlet + kD) << what << ", flow " << flows[f];
          // Outlet control governs, so the exit loss is in the headwater.
          ASSERT_GT(out.m_TOCH[f][0], out.m_TICH[f][0]) << what << ", flow " << flows[f];
          EXPECT_DOUBLE_EQ(out.m_ratingHeadwaters[f][0], out.m_culvertHeadwaterElev[f][0])
              << what << ", flow " << flows[f];
        }
      }
    }
  }
}

// Outlet control by hand with the tailwater above the outlet crown, in the rating run and the
// final run of the first row: HW = TW + (Ke + 29 n^2 L / R^(4/3)) V^2 / 2g + (V - Vtw)^2 / 2g,
// Vtw the channel's velocity at that row's flow, not at the largest flow's.
TEST_F(UsuExitLossTailwater, FirstRowHeadwaterByHandInBothRuns) {
  const double inlet = 100.0;
  const double outlet = 99.0;
  const double channelInvert = 98.5;
  const double width = 4.0;
  const double channelN = 0.08;
  const double channelSlope = 0.001;
  const double q = 40.0;
  const auto& p = g_shapeDatabase.at(0)
                      .m_materials.at(0)
                      .m_entranceTypes.at(0)
                      .m_inlets.at(0)
                      .m_polynomialCoefficients;
  const double ke = p.at(0).m_values.at(0);
  const double twDepth = qv7test::RectangularNormalDepth(q, width, channelN, channelSlope);
  const double vtw = q / (width * twDepth);
  const double tw = channelInvert + twDepth;
  ASSERT_GT(tw, outlet + kD);
  const double length = std::sqrt(kRun * kRun + (inlet - outlet) * (inlet - outlet));
  const double area = 3.141592653589793 * kD * kD / 4.0;
  const double v = q / area;
  const double friction = 29.0 * kN * kN * length / std::pow(kD / 4.0, 4.0 / 3.0);
  const double hwo = tw + (ke + friction) * v * v / 64.4 + (v - vtw) * (v - vtw) / 64.4;
  for (int units : {0, 1}) {
    ResetAnalysisOptions();
    SetUnitSystemFlag(static_cast<unsigned char>(units));
    SetExitLossOptionValue(1);
    ECrossing x(false);
    qv7test::SetUserFlows(x, {q, 60.0, 80.0});
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, width, channelSlope, channelN,
                                   channelInvert);
    qv7test::SetPavedRoadway(x.m_roadway, 130.0);
    x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", kD, inlet, outlet, kRun, kN));
    ASSERT_TRUE(AnalyzeCrossing(x, false)) << units;
    const EQV7Output& out = x.m_output;
    ASSERT_GT(out.m_TOCH[0][0], out.m_TICH[0][0]) << units;
    EXPECT_NEAR(out.m_TWELEV[0], tw, 0.005) << units;
    EXPECT_NEAR(inlet + out.m_TOCH[0][0], hwo, 0.005) << units;
    EXPECT_NEAR(out.m_ratingHeadwaters[0][0], hwo, 0.005) << units;
  }
}

}  // namespace

}  // namespace usu_exit_loss_tailwater_test_file
