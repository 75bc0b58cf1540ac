// An embedded broken-back barrel is computed on its embedded bed: the ends and the breaks rise
// together by the embedment, so each segment keeps the slope its entered inverts give it.

#include <gtest/gtest.h>

#include <string>

#include "broken_back_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"

namespace broken_back_embedded_test_file {

namespace {

class BrokenBackEmbedded : public bbtest::ShapeDatabaseTest {};

TEST_F(BrokenBackEmbedded, EverySegmentKeepsItsEnteredSlope) {
  // 4 ft concrete pipes with 7.3684 in of embedment (0.614 ft), the runout falling 0.5 ft: a bed
  // raised at the outlet but not at the break would turn the runout adverse.
  struct Case {
    const char* name;
    bool twoBreaks;
    double upperSlope, steepSlope, runoutSlope;  // ft/ft, from the entered inverts
  };
  const Case kCases[] = {{"one break", false, 5.0 / 50.0, 0.0, 0.5 / 50.0},
                         {"two breaks", true, 0.1 / 25.0, 3.4 / 50.0, 0.5 / 25.0}};
  for (const Case& k : kCases) {
    for (int option : {2, 1}) {
      ECrossing x = k.twoBreaks
                        ? bbtest::BuildDouble(k.name, 16.0)
                        : bbtest::BuildSingle({k.name, 20.0, 50.0, 16.0, 50.0, 100.0, 30.0});
      EQV7CulvertCalcs& c = x.m_culverts[0];
      c.m_siteData.m_outletElevation = 14.5;
      if (option == 1) {
        // The same ends as embankment toes (faces of 2:1); the end segments run through them.
        SiteData& t = c.m_siteData;
        t.m_siteDataOption = 1;
        t.m_upstreamStation = t.m_inletStation;
        t.m_upstreamElevation = t.m_inletElevation;
        t.m_downstreamStation = t.m_outletStation;
        t.m_downstreamElevation = t.m_outletElevation;
        t.m_upstreamEmbankmentSlope = t.m_downstreamEmbankmentSlope = 2.0;
      }
      x.m_tailwaterChannel.m_invertElevation = 14.5;
      c.m_embedmentDepth = 7.3684;
      const auto expect = [&](const brokenBack::BrokenBackCulvertData& s, double slope,
                              const std::string& segment) {
        EXPECT_FALSE(s.m_horizontalBarrel || s.m_adverseBarrel)
            << k.name << ", option " << option << ", " << segment;
        EXPECT_NEAR(s.m_slope, slope, 1e-9) << k.name << ", option " << option << ", " << segment;
      };
      // The analysis, then the profile of one flow, which computes the crossing on its own.
      ASSERT_TRUE(AnalyzeCrossing(x, false)) << k.name;
      for (const char* run : {"analysis", "profile"}) {
        if (std::string(run) == "profile") ComputeWaterSurfaceProfile(x.m_culverts[0], 5, 0, x);
        const brokenBack::BrokenBackData& b = x.m_culverts[0].m_brokenBackData;
        expect(b.m_upperBarrel, k.upperSlope, std::string(run) + ", upper");
        if (k.twoBreaks) expect(b.m_middleBarrel, k.steepSlope, std::string(run) + ", steep");
        expect(b.m_lowerBarrel, k.runoutSlope, std::string(run) + ", runout");
      }
      // The entered breaks come back to the bit.
      EXPECT_EQ(c.m_siteData.m_lowerBreakElevation + c.m_siteData.m_breakElevation, 15.0) << k.name;
      EXPECT_EQ(c.m_siteData.m_upperBreakElevation, k.twoBreaks ? 18.4 : 0.0) << k.name;
    }
  }
}

}  // namespace

}  // namespace broken_back_embedded_test_file
