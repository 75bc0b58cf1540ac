// The generator draws only crossings a user can enter, and reaches the tailwaters it claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "crossing_fixtures.h"
#include "crossing_generator.h"
#include "crossing_run.h"
#include "engine/barrel/site_geometry.h"
#include "project/validation.h"

namespace generator_test_file {

namespace {

using namespace invariants;

constexpr int kShapePipeArch = 4;
constexpr double kTypedDimension = -2.0;  // the database's mark of a dimension typed by the user

bool SizeFromTables(const EQV7CulvertCalcs& c) {
  const ShapeDbShape& shape = g_shapeDatabase.at(static_cast<size_t>(c.m_shapeCode - 1));
  if (shape.m_defineGeometry) return false;
  for (const ShapeDbDimension& d : shape.m_dimensions)
    if ((d.m_name == "Span" || d.m_name == "Rise") && d.m_value != kTypedDimension) return true;
  return false;
}

// Span and rise of a shape whose sizes the user picks from the tables come from a size, and a
// pipe arch's outline is its three radii: a size between two of the tables has none.
TEST(GeneratorTest, BarrelsOfSizeTableShapesAreSizesOfTheTables) {
  qv7test::EnsureShapeDatabase();
  ASSERT_FALSE(g_shapeDatabase.empty());
  std::map<int, int> drawn;  // shape -> barrels
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    const GeneratedCrossing g = GenerateCrossing(seed);
    for (const EQV7CulvertCalcs& c : g.crossing.m_culverts) {
      ++drawn[c.m_shapeCode];
      if (!SizeFromTables(c)) continue;
      EXPECT_GE(c.m_sizeIndex, 0) << "seed " << seed << ", " << c.m_name << ", shape "
                                  << c.m_shapeCode;
      if (c.m_shapeCode == kShapePipeArch) {
        EXPECT_GT(c.m_bottomRadius, 0.0) << "seed " << seed << ", " << c.m_name;
        EXPECT_GT(c.m_topRadius, 0.0) << "seed " << seed << ", " << c.m_name;
        EXPECT_GT(c.m_cornerRadius, 0.0) << "seed " << seed << ", " << c.m_name;
      }
    }
  }
  for (int shape = 1; shape <= static_cast<int>(g_shapeDatabase.size()); ++shape)
    EXPECT_GT(drawn[shape], 0) << "shape " << shape << " never drawn";
}

// Every channel type is narrowed in some crossings so that its tailwater at the largest flow
// stands above the roadway crest (the narrowing solves Manning's equation by hand); the
// analysis of the first such crossing of each type must find it there.
TEST(GeneratorTest, NarrowedChannelsOfEveryTypeRaiseTheTailwaterAboveTheCrest) {
  qv7test::EnsureShapeDatabase();
  ResetProgramState();
  std::map<int, std::uint64_t> first;  // channel type -> seed
  for (std::uint64_t seed = 1; seed <= 400 && first.size() < 4; ++seed) {
    const GeneratedCrossing g = GenerateCrossing(seed);
    if (!g.features.count("tailwater:narrowed")) continue;
    // One culvert keeps the analysis short; a draw the input check refuses is redrawn.
    ECrossing probe = g.crossing;
    ApplyOptions(g.options);
    if (g.crossing.m_culverts.size() == 1 && PassesInputCheck(probe))
      first.emplace(g.crossing.m_tailwaterChannel.m_channelType, seed);
  }
  for (int type :
       {kTailwaterRectangular, kTailwaterTrapezoidal, kTailwaterTriangular, kTailwaterIrregular}) {
    ASSERT_TRUE(first.count(type)) << "no narrowed channel of type " << type;
    const GeneratedCrossing g = GenerateCrossing(first[type]);
    const RunOutput r = Compute(g.crossing, g.options);
    ASSERT_TRUE(r.computed) << "seed " << g.seed;
    const double crest = g.crossing.m_roadway.GetMinCrestElevation();
    const double highest =
        r.tailwater.empty() ? -INFINITY : *std::max_element(r.tailwater.begin(), r.tailwater.end());
    EXPECT_GT(highest, crest) << "seed " << g.seed << ", channel type " << type;
  }
  ResetProgramState();
}

// Embankment-toe data hold their barrels, whose ends then fall the way the toes fall. Where
// the drawn toes were too close (seeds 918 and 3177, written out by a long run), the downstream
// toe moved down the drawn slope and the barrel between its ends is as long as the toes were
// apart: the upstream toe, the faces and the slope stay as drawn.
TEST(GeneratorTest, EmbankmentsHoldTheirBarrels) {
  qv7test::EnsureShapeDatabase();
  int toes = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    GeneratedCrossing g = GenerateCrossing(seed);
    for (size_t i = 0; i < g.crossing.m_culverts.size(); ++i) {
      EQV7CulvertCalcs& c = g.crossing.m_culverts[i];
      const SiteData& s = c.m_siteData;
      if (s.m_siteDataOption != 1) continue;
      ++toes;
      EXPECT_TRUE(EmbankmentHoldsBarrel(s, c.m_rise)) << "seed " << seed << ", " << c.m_name;
      EQV7Output out;
      c.ComputeSiteGeometry(out, static_cast<int>(i), false);
      const double drop = s.m_upstreamElevation - s.m_downstreamElevation;
      const double fall = out.m_inletInvertElev[i] - out.m_outletInvertElev[i];
      if (std::fabs(drop) > 1e-3) {
        EXPECT_GT(drop * fall, 0.0) << "seed " << seed << ", " << c.m_name;
      }
    }
  }
  EXPECT_GT(toes, 1000);

  struct Moved {
    std::uint64_t seed;
    size_t culvert;
    double upstream, e1, e2, slope, ends;  // ft, H:V, H:V, ft/ft, ft
  };
  const Moved moved[] = {{918, 0, 98.5155, 3.9979, 2.6483, 3.25 / 38.8518, 38.8518},
                         {3177, 1, 99.6862, 2.4849, 3.6326, 3.4494 / 62.8664, 62.8664}};
  for (const Moved& m : moved) {
    GeneratedCrossing g = GenerateCrossing(m.seed);
    ASSERT_GT(g.crossing.m_culverts.size(), m.culvert) << "seed " << m.seed;
    EQV7CulvertCalcs& c = g.crossing.m_culverts[m.culvert];
    const SiteData& s = c.m_siteData;
    ASSERT_EQ(s.m_siteDataOption, 1) << "seed " << m.seed;
    EXPECT_EQ(s.m_upstreamStation, 0.0) << "seed " << m.seed;
    EXPECT_EQ(s.m_upstreamElevation, m.upstream) << "seed " << m.seed;
    EXPECT_EQ(s.m_upstreamEmbankmentSlope, m.e1) << "seed " << m.seed;
    EXPECT_EQ(s.m_downstreamEmbankmentSlope, m.e2) << "seed " << m.seed;
    const double slope = (s.m_upstreamElevation - s.m_downstreamElevation) /
                         (s.m_downstreamStation - s.m_upstreamStation);
    EXPECT_NEAR(slope, m.slope, 1e-5) << "seed " << m.seed;
    EQV7Output out;
    c.ComputeSiteGeometry(out, static_cast<int>(m.culvert), false);
    EXPECT_NEAR(out.m_barrelOutletStation[m.culvert] - out.m_barrelInletStation[m.culvert], m.ends,
                1e-3)
        << "seed " << m.seed;
    EXPECT_GT(out.m_inletInvertElev[m.culvert], out.m_outletInvertElev[m.culvert])
        << "seed " << m.seed;
  }
}

// Broken-back barrels given by embankment toes keep their breaks between the barrel's ends
// (seed 1036 drew its upper break between the upstream toe and the inlet end, which the input
// check refuses): no such barrel the generator draws is refused for its breaks, and enough of
// them are drawn, single and double, to cover the feature.
TEST(GeneratorTest, EmbankmentBreaksLieBetweenTheBarrelEnds) {
  qv7test::EnsureShapeDatabase();
  const std::string single = "Break station must be between inlet and outlet stations";
  const std::string twice = "Broken back stations must ascend or descend in value";
  std::map<int, int> drawn;  // broken-back type -> embankment barrels
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    GeneratedCrossing g = GenerateCrossing(seed);
    bool toes = false;
    for (const EQV7CulvertCalcs& c : g.crossing.m_culverts) {
      const int type = c.m_brokenBackData.m_brokenBackType;
      if (c.m_siteData.m_siteDataOption != 1 || (type != 1 && type != 2)) continue;
      ++drawn[type];
      toes = true;
    }
    if (!toes) continue;
    // Results sized to the flows, or the check runs the analysis to size them.
    g.crossing.m_output.m_crossingFlow.UpdateFlowLists();
    g.crossing.m_output.SizeForFlows(g.crossing.m_output.m_crossingFlow.GetNumFlows());
    std::vector<std::string> titles, messages;
    ValidateCrossingData(g.crossing, titles, messages, true, false);
    for (const std::string& m : messages)
      EXPECT_TRUE(m != single && m != twice) << "seed " << seed << ": " << m;
  }
  EXPECT_GT(drawn[1], 100);
  EXPECT_GT(drawn[2], 100);
}

}  // namespace

}  // namespace generator_test_file
