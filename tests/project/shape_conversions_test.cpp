// Inlet file codes and the span/rise size conversions on a small in-memory shape database.

#include <gtest/gtest.h>

#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "project/older_input_file.h"
#include "project/shape_conversions.h"
#include "shape_fixture.h"

namespace shape_conversions_test_file {

namespace {

using qv7test::MakeCategory;
using qv7test::MakeDimension;
using qv7test::MakeMaterial;
using qv7test::MakeParameter;
using qv7test::MakeShape;
using qv7test::MakeTable;

struct InletCodeRow {
  int shape, material, entrance, index, code;
};

TEST(InletFileCodes, EveryRowOfTheTableBothWays) {
  // Rows that map both ways.
  const InletCodeRow both[] = {
      {1, 1, 1, 0, 3}, {1, 1, 1, 1, 4}, {1, 1, 1, 2, 5}, {1, 1, 1, 3, 6},
      {1, 1, 1, 4, 7}, {1, 2, 1, 1, 2}, {1, 2, 1, 2, 3}, {1, 2, 1, 3, 6},
      {1, 2, 1, 4, 7}, {1, 3, 1, 1, 2}, {1, 3, 1, 2, 3}, {1, 3, 1, 3, 6},
      {1, 3, 1, 4, 7}, {2, 1, 1, 0, 1}, {2, 4, 3, 5, 6}, {11, 2, 2, 3, 4},
  };
  for (const InletCodeRow& r : both) {
    SCOPED_TRACE(testing::Message()
                 << r.shape << "/" << r.material << "/" << r.entrance << " index " << r.index);
    EXPECT_EQ(InletTypeToFileCode(r.shape, r.material, r.entrance, r.index), r.code);
    EXPECT_EQ(InletTypeFromFileCode(r.shape, r.material, r.entrance, r.code), r.index);
  }
  // Writing only.
  const InletCodeRow write[] = {
      {1, 1, 1, 5, 0}, {1, 1, 1, -1, 0}, {1, 1, 2, 0, 3}, {1, 1, 3, 0, 3}, {1, 1, 4, 0, 3},
      {1, 1, 3, 1, 0}, {1, 2, 1, 0, 1},  {1, 3, 1, 0, 1}, {1, 2, 1, 5, 0}, {1, 2, 2, 0, 0},
      {1, 4, 1, 2, 0}, {12, 1, 1, 2, 0}, {0, 1, 1, 2, 0},
  };
  for (const InletCodeRow& r : write) {
    SCOPED_TRACE(testing::Message()
                 << r.shape << "/" << r.material << "/" << r.entrance << " index " << r.index);
    EXPECT_EQ(InletTypeToFileCode(r.shape, r.material, r.entrance, r.index), r.code);
  }
  // Reading only.
  const InletCodeRow read[] = {
      {1, 1, 1, 0, 2}, {1, 1, 1, 0, 8},  {1, 1, 3, 0, 3},  {1, 1, 3, 0, 5}, {1, 1, 2, 0, 7},
      {1, 2, 1, 0, 1}, {1, 2, 1, 0, 4},  {1, 3, 1, 0, 5},  {1, 2, 2, 0, 3}, {1, 4, 1, 0, 4},
      {2, 1, 1, 0, 0}, {5, 1, 1, 0, -3}, {12, 1, 1, 0, 4},
  };
  for (const InletCodeRow& r : read) {
    SCOPED_TRACE(testing::Message()
                 << r.shape << "/" << r.material << "/" << r.entrance << " code " << r.code);
    EXPECT_EQ(InletTypeFromFileCode(r.shape, r.material, r.entrance, r.code), r.index);
  }
}

class ShapeConversionsTest : public testing::Test {
 protected:
  void SetUp() override { ResetShapeDatabase(); }
  void TearDown() override { ResetShapeDatabase(); }

  // Shape 1 is a filler; shape 2 holds the sizes under test in material 1, with spans in ft + in
  // (two parts) and rises in inches, its dimensions in ft.
  void InstallSizes(const std::vector<double>& spanFeet, const std::vector<double>& spanInches,
                    const std::vector<double>& riseInches) {
    ShapeDbSizeTable table = MakeTable({MakeParameter("Span", "ft", spanFeet, true),
                                        MakeParameter("", "in", spanInches, true),
                                        MakeParameter("Rise", "in", riseInches)});
    g_shapeDatabase.push_back(MakeShape("Filler", {MakeMaterial("Any", {})}));
    g_shapeDatabase.push_back(
        MakeShape("Box", {MakeMaterial("Concrete", {MakeCategory({table})})},
                  {MakeDimension("Span", "ft"), MakeDimension("Rise", "ft")}));
  }

  static EQV7CulvertCalcs Culvert(double span, double rise) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = 2;
    c.m_material = 1;
    c.m_span = span;
    c.m_rise = rise;
    c.m_sizeCategory = 7;
    c.m_sizeTable = 7;
    c.m_sizeIndex = 7;
    return c;
  }

  static std::vector<int> Selection(const EQV7CulvertCalcs& c) {
    return {c.m_sizeCategory, c.m_sizeTable, c.m_sizeIndex};
  }
};

TEST_F(ShapeConversionsTest, TwoPartSpanIsJoinedBeforeComparing) {
  // 5 ft + 6 in = 5.5 ft; the rises are 48 in = 4 ft.
  InstallSizes({4, 5, 6}, {0, 6, 0}, {48, 48, 48});
  EQV7CulvertCalcs c = Culvert(5.5, 4.0);
  FindShapeSpanRiseColumns(c);
  EXPECT_EQ(Selection(c), (std::vector<int>{0, 0, 1}));
}

struct LookupCase {
  const char* what;
  double span, rise;
  std::vector<double> feet, riseInches;
  std::vector<int> expected;
};

TEST_F(ShapeConversionsTest, ExactMatchOrRememberedCandidate) {
  const LookupCase cases[] = {
      // Rises 4.5, 4.0 ft: the exact one is taken at once, the later exact one ignored.
      {"exact", 5.0, 4.0, {5, 5, 5}, {54, 48, 48}, {0, 0, 1}},
      {"span within 0.001", 5.0009, 4.0, {3, 5}, {48, 48}, {0, 0, 1}},
      {"span outside 0.001: nothing", 5.002, 4.0, {3, 5}, {48, 48}, {7, 7, 7}},
      // Rise 4.0006 is not within 0.0001 of 4: the candidates are remembered instead.
      // First candidate (rise above) is kept when no later one lies below the culvert's rise.
      {"first candidate kept", 5.0, 3.0, {1, 5, 5}, {48, 42, 54}, {0, 0, 1}},
      // Later candidates at least 0.0001 below replace it; the last such one wins.
      {"later lower candidates", 5.0, 4.0, {5, 5, 5, 5}, {54, 42, 60, 45}, {0, 0, 3}},
      // The only candidate sits at (0, 0, 0): nothing is set.
      {"candidate at 0,0,0", 5.0, 4.0, {5, 6}, {54, 48}, {7, 7, 7}},
  };
  for (const LookupCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    ResetShapeDatabase();
    InstallSizes(tc.feet, std::vector<double>(tc.feet.size(), 0.0), tc.riseInches);
    EQV7CulvertCalcs c = Culvert(tc.span, tc.rise);
    FindShapeSpanRiseColumns(c);
    EXPECT_EQ(Selection(c), tc.expected);
  }
}

TEST_F(ShapeConversionsTest, RiseToleranceOfTheLookupIsATenthOfAThousandth) {
  // Rise 48.006 in = 4.0005 ft: within 0.001 but not within 0.0001 of 4.
  InstallSizes({5, 5}, {0, 0}, {60, 48.006});
  EQV7CulvertCalcs c = Culvert(5.0, 4.0);
  FindShapeSpanRiseColumns(c);
  // Not taken at once, and not below the culvert's rise: the first candidate stays.
  EXPECT_EQ(Selection(c), (std::vector<int>{7, 7, 7}));  // the first is (0, 0, 0)
}

TEST_F(ShapeConversionsTest, UnknownShapeOrMaterialChangesNothing) {
  InstallSizes({5}, {0}, {48});
  for (auto [shape, material] : {std::pair{9, 1}, std::pair{2, 3}, std::pair{0, 1}}) {
    EQV7CulvertCalcs c = Culvert(5.0, 4.0);
    c.m_shapeCode = shape;
    c.m_material = material;
    FindShapeSpanRiseColumns(c);
    EXPECT_EQ(Selection(c), (std::vector<int>{7, 7, 7}));
  }
}

TEST_F(ShapeConversionsTest, MatchBySpanRiseJoinsInTheParameterUnitWithLooserTolerances) {
  // Span in ft with an inch part; rise in ft. 5 ft + 6 in = 5.5 in the span's own unit.
  ShapeDbSizeTable table =
      MakeTable({MakeParameter("Span", "ft", {5, 5}, true), MakeParameter("", "in", {0, 6}, true),
                 MakeParameter("Rise", "ft", {4.0005, 4.0005})});
  g_shapeDatabase.push_back(MakeShape("Filler", {MakeMaterial("Any", {})}));
  g_shapeDatabase.push_back(MakeShape("Box",
                                      {MakeMaterial("Concrete", {MakeCategory({table, table})})},
                                      {MakeDimension("Span", "ft"), MakeDimension("Rise", "ft")}));
  EQV7CulvertCalcs c = Culvert(5.5, 4.0);
  MatchShapeSizeBySpanRise(c);
  // Rise within 0.001; the first match (category 0, table 0) wins.
  EXPECT_EQ(Selection(c), (std::vector<int>{0, 0, 1}));

  EQV7CulvertCalcs off = Culvert(5.5, 4.002);
  MatchShapeSizeBySpanRise(off);
  EXPECT_EQ(Selection(off), (std::vector<int>{7, 7, 7}));
}

TEST_F(ShapeConversionsTest, MatchBySpanRiseDoesNotConvertIntoTheDimensionUnit) {
  // Spans in inches: 66 in is 5.5 ft for the lookup, but stays 66 for the match.
  ShapeDbSizeTable table =
      MakeTable({MakeParameter("Span", "in", {66}), MakeParameter("Rise", "in", {48})});
  g_shapeDatabase.push_back(MakeShape("Filler", {MakeMaterial("Any", {})}));
  g_shapeDatabase.push_back(
      MakeShape("Box", {MakeMaterial("Concrete", {MakeCategory({table}), MakeCategory({table})})},
                {MakeDimension("Span", "ft"), MakeDimension("Rise", "ft")}));
  EQV7CulvertCalcs matched = Culvert(5.5, 4.0);
  MatchShapeSizeBySpanRise(matched);
  EXPECT_EQ(Selection(matched), (std::vector<int>{7, 7, 7}));
  EQV7CulvertCalcs looked = Culvert(5.5, 4.0);
  FindShapeSpanRiseColumns(looked);
  EXPECT_EQ(Selection(looked), (std::vector<int>{0, 0, 0}));
}

TEST_F(ShapeConversionsTest, OutlinePointsGoIntoTheCulvertsOwnColumn) {
  ShapeDbSizeTable table = MakeTable({MakeParameter("Span", "in", {60, 72})});
  table.m_pointCount = 19;
  for (int size = 0; size < 2; ++size) {
    std::vector<DoubleTriple> points;
    for (int k = 0; k < 20; ++k) points.emplace_back(100 * size + k, 10 + k, 20 + k);
    table.m_pointSets.push_back(points);
  }
  g_shapeDatabase.push_back(MakeShape("Filler", {MakeMaterial("Any", {})}));
  g_shapeDatabase.push_back(MakeShape("Arch", {MakeMaterial("Steel", {MakeCategory({table})})}));

  ECrossing crossing(false);
  EQV7CulvertCalcs skipped = Culvert(5, 4);
  skipped.m_sizeCategory = -1;
  EQV7CulvertCalcs loaded = Culvert(6, 4);
  loaded.m_sizeCategory = 0;
  loaded.m_sizeTable = 0;
  loaded.m_sizeIndex = 1;
  loaded.m_plotPointCount = 2;
  crossing.m_culverts = {skipped, loaded};
  LoadIrregularShapeCoordinates(crossing);

  const EQV7CulvertCalcs& a = crossing.m_culverts[0];
  const EQV7CulvertCalcs& b = crossing.m_culverts[1];
  EXPECT_EQ(a.m_numShapeCoords, 2);
  EXPECT_EQ(a.m_shapeStations[1][0], 0.0);
  for (int r = 1; r <= 19; ++r) {
    EXPECT_EQ(b.m_shapeStations[r][1], 100 + r - 1);
    EXPECT_EQ(b.m_shapeCrowns[r][1], 10 + r - 1);
    EXPECT_EQ(b.m_shapeInverts[r][1], 20 + r - 1);
    EXPECT_EQ(b.m_shapeStations[r][0], 0.0);
  }
  // Only 19 points, so the twentieth row stays empty.
  EXPECT_EQ(b.m_shapeStations[20][1], 0.0);
  EXPECT_EQ(b.m_shapeStations[0][1], 0.0);
  EXPECT_EQ(b.m_numShapeCoords, 19);
  EXPECT_EQ(b.m_workingPointCount, 19);
  EXPECT_EQ(b.m_plotPointCount, 2);
}

}  // namespace

}  // namespace shape_conversions_test_file
