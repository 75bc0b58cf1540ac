// Level pool in a barrel without flow: crown, pool and invert points, and the
// points where the pool meets the crown line or the bed.

#include <gtest/gtest.h>

#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"

namespace no_flow_profile_test_file {

namespace {

struct Point {
  double station, elevation;
};

// Barrel from inlet (station 0, invert 101) to outlet (station 100, invert 100), rise 4;
// the outlet station exceeds the inlet's, so every station comes back negated.
std::vector<Point> NoFlowProfile(double pool, int brokenBackType = 0) {
  TailwaterChannelData channel;
  channel.m_invertElevation = 99.0;
  EQV7Output out;
  out.m_currentTailwaterDepth = pool - channel.m_invertElevation;
  EQV7CulvertCalcs c;
  c.m_rise = 4.0;
  c.m_channel = &channel;
  c.m_siteData.m_siteDataOption = 2;
  c.m_siteData.m_inletStation = 0.0;
  c.m_siteData.m_inletElevation = 101.0;
  c.m_siteData.m_outletStation = 100.0;
  c.m_siteData.m_outletElevation = 100.0;
  c.m_siteData.m_breakStation = 60.0;
  c.m_siteData.m_breakElevation = 100.2;
  c.m_brokenBackData.m_brokenBackType = brokenBackType;
  c.BuildNoFlowProfile(out);
  std::vector<Point> points;
  for (std::size_t i = 0; i < out.m_profilePlotDistances.size(); ++i)
    points.push_back({out.m_profilePlotDistances[i], out.m_profilePlotElevations[i]});
  return points;
}

void ExpectPoints(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].station, want[i].station, 1e-9) << i;
    EXPECT_NEAR(got[i].elevation, want[i].elevation, 1e-9) << i;
  }
}

TEST(NoFlowProfile, PoolAgainstCrownAndBed) {
  struct Row {
    const char* name;
    double pool;
    std::vector<Point> points;
  } rows[] = {
      {"above every crown", 106.0, {{-100.0, 104.0}, {0.0, 105.0}}},
      {"below the outlet bed", 99.5, {{-100.0, 100.0}, {0.0, 101.0}}},
      // The crown line rises 1 ft over 100 ft: it reaches 104.5 halfway.
      {"crown line meets the pool", 104.5, {{-100.0, 104.0}, {-50.0, 104.5}, {0.0, 104.5}}},
      // The bed reaches 100.5 halfway; the inlet point stays on its invert.
      {"pool meets the bed", 100.5, {{-100.0, 100.5}, {-50.0, 100.5}, {0.0, 101.0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ExpectPoints(NoFlowProfile(r.pool), r.points);
  }
}

TEST(NoFlowProfile, BreakPointOfABrokenBackBarrel) {
  ExpectPoints(NoFlowProfile(106.0, 1), {{-100.0, 104.0}, {-60.0, 104.2}, {0.0, 105.0}});
}

}  // namespace

}  // namespace no_flow_profile_test_file
