// The generator draws only crossings a user can enter, and reaches the tailwaters it claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "crossing_fixtures.h"
#include "crossing_generator.h"
#include "crossing_run.h"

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

}  // namespace

}  // namespace generator_test_file
