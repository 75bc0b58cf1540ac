// Read-only lookups on the shape database, over databases built in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/files/files_folders.h"
#include "foundation/shape_db/shape_db.h"
#include "support/test_support.h"
#include "tools/shapedb_gen/shape_tables.h"

namespace shape_db_lookup_test_file {

namespace {

// An inlet whose polynomial row k holds a_first * (k + 1) as its first value.
ShapeDbInlet ScaledInlet(double a_first, int a_rows = 8) {
  ShapeDbInlet inlet;
  inlet.m_name = "Edge";
  // ScaledInlet(2.0) gives rows R0 to R7 the first values 2, 4, 6 up to 16. The second value is
  // -1.0 in each row, so a lookup that takes the wrong value of a row shows up as a negative
  // result.
  for (int k = 0; k < a_rows; ++k)
    inlet.m_polynomialCoefficients.push_back({"R" + std::to_string(k), {a_first * (k + 1), -1.0}});
  return inlet;
}

// a_inlets[i] is the inlet list that belongs to a_percents[i], so the two arguments are passed
// with the same length and with the percents rising.
ShapeDbDimension PercentDimension(const std::vector<double>& a_percents,
                                  const std::vector<std::vector<ShapeDbInlet>>& a_inlets) {
  ShapeDbDimension d;
  d.m_name = "Embedment Depth";
  d.m_percent = 1;
  d.m_percents = a_percents;
  d.m_inletsByPercent = a_inlets;
  return d;
}

// Straight-line interpolation held at the end values, written out for the check.
double Linear(const std::vector<double>& a_x, const std::vector<double>& a_y, double a_at) {
  // Both lists must be non-empty, because front() and back() are undefined on an empty vector.
  // Handling the ends first also leaves the loop with positions strictly between two stored
  // points.
  if (a_at <= a_x.front()) return a_y.front();
  if (a_at >= a_x.back()) return a_y.back();
  // The first right end that is not below a_at picks the segment. With x 0, 50, 100 and y 1, 2, 4,
  // position 75 stops at i = 2 and gives 2 + (4 - 2) * (75 - 50) / 50 = 3.
  for (std::size_t i = 1; i < a_x.size(); ++i)
    if (a_at <= a_x[i])
      return a_y[i - 1] + (a_y[i] - a_y[i - 1]) * (a_at - a_x[i - 1]) / (a_x[i] - a_x[i - 1]);
  // With rising x an ordinary number has returned by now. A NaN fails each comparison above and
  // ends up here.
  return a_y.back();
}

TEST(ShapeDbInterpolateTest, FirstValuesOfEightRowsAreInterpolatedAndHeldAtTheEnds) {
  const std::vector<double> percents = {0.0, 50.0, 100.0};
  const std::vector<double> firsts = {1.0, 2.0, 4.0};
  const ShapeDbDimension d =
      PercentDimension(percents, {{ScaledInlet(1.0)}, {ScaledInlet(2.0)}, {ScaledInlet(4.0)}});
  // 75 and 25 lie inside a segment, 150 and -10 lie beyond the ends and must be held at the end
  // values, and 0 and 100 fall exactly on stored percents.
  for (double at : {75.0, 150.0, -10.0, 0.0, 25.0, 100.0}) {
    SCOPED_TRACE(at);
    const std::vector<double> result = d.InterpolateCoefficients(at, 0);
    // This has to be fatal, since the loop below indexes eight entries.
    ASSERT_EQ(result.size(), 8u);
    for (int k = 0; k < 8; ++k) {
      std::vector<double> y;
      // Rebuilds the curve of row k the way ScaledInlet scales it: row 2 runs through 3, 6 and 12.
      for (double f : firsts) y.push_back(f * (k + 1));
      // A small tolerance is left because the lookup may order its arithmetic differently from
      // Linear and round differently in the last bits.
      EXPECT_NEAR(result[k], Linear(percents, y, at), 1e-12) << "row " << k;
    }
  }
  // The expected numbers are written as literals here, so a mistake shared by Linear and the
  // lookup would still be noticed. 75 is halfway between 2.0 and 4.0, hence 3.0.
  EXPECT_DOUBLE_EQ(d.InterpolateCoefficients(75.0, 0)[0], 3.0);
  EXPECT_DOUBLE_EQ(d.InterpolateCoefficients(150.0, 0)[0], 4.0);
  EXPECT_DOUBLE_EQ(d.InterpolateCoefficients(-10.0, 0)[0], 1.0);
}

TEST(ShapeDbInterpolateTest, MissingInletsAndRowsGiveZeros) {
  const std::vector<double> zeros(8, 0.0);
  // The inlet exists at two of three percents.
  const ShapeDbDimension gap =
      PercentDimension({0.0, 0.2, 0.5}, {{ScaledInlet(1.0), ScaledInlet(1.0)},
                                         {ScaledInlet(2.0)},
                                         {ScaledInlet(4.0), ScaledInlet(4.0)}});
  // 0.3 lies between the percents 0.2 and 0.5, and inlet 1 is absent at 0.2. The result is eight
  // zeros; the gap is not bridged from the percents 0.0 and 0.5, where the inlet does exist.
  EXPECT_EQ(gap.InterpolateCoefficients(0.3, 1), zeros);
  EXPECT_EQ(gap.InterpolateCoefficients(0.3, -1), zeros);
  // An inlet index outside the lists, on either side, gives zeros in the same way as a gap, and so
  // does a dimension without percents.
  EXPECT_EQ(gap.InterpolateCoefficients(0.3, 7), zeros);
  EXPECT_EQ(PercentDimension({}, {}).InterpolateCoefficients(0.3, 0), zeros);

  // Two rows only (KE, KS of a tapered inlet): the other six are 0.0, never read past the list.
  const ShapeDbDimension shortRows =
      PercentDimension({0.0, 1.0}, {{ScaledInlet(1.0, 2)}, {ScaledInlet(3.0, 2)}});
  // 0.5 is halfway, so row 0 goes from 1 to 3 and gives 2, and row 1 goes from 2 to 6 and gives 4.
  const std::vector<double> r = shortRows.InterpolateCoefficients(0.5, 0);
  EXPECT_DOUBLE_EQ(r[0], 2.0);
  EXPECT_DOUBLE_EQ(r[1], 4.0);
  for (int k = 2; k < 8; ++k) EXPECT_EQ(r[k], 0.0) << k;

  // One percent holds everywhere.
  EXPECT_DOUBLE_EQ(PercentDimension({0.4}, {{ScaledInlet(2.5)}}).InterpolateCoefficients(0.9, 0)[3],
                   10.0);
}

// The shape database and the program folder are global state, so the fixture resets both around
// each test. A test either fills the database directly through FillDatabase or writes a file into
// m_dir for the lookups to load.
class ShapeDbLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    SetProgramFolder(m_dir.path());
  }
  // m_dir is a member and is destroyed after TearDown, so the folder setting is dropped while the
  // directory object still exists.
  void TearDown() override {
    ResetShapeDatabase();
    ResetFilesFolders();
  }

  // Shape 1 with two materials; material 1 has one entrance type with two inlets and one
  // category of two English tables (the second with a two-part parameter).
  static void FillDatabase() {
    ShapeDbShape shape;
    shape.m_name = "Arch";
    ShapeDbMaterial m;
    m.m_name = "Metal";
    m.m_entranceTypes.push_back({"Straight", {ScaledInlet(1.0), ScaledInlet(2.0)}});
    ShapeDbCategory c;
    ShapeDbSizeTable t1;
    t1.m_english = 1;
    t1.m_parameters.push_back({false, "Span", "ft", "m", {6, 7, 8}});
    t1.m_notes.m_lines = {"small", "medium", "large"};
    // The copy is taken after t1 has its parameter and notes, so t2 starts with Span and the same
    // three notes. The two pushes below bring it to three parameters, both parts of Rise carrying
    // true and the second part an empty name.
    ShapeDbSizeTable t2 = t1;
    t2.m_parameters.push_back({true, "Rise", "ft", "m", {1, 2, 3}});
    t2.m_parameters.push_back({true, "", "in", "mm", {3, 4, 5}});
    c.m_englishTables = {t1, t2};
    m.m_categories.push_back(c);
    // The second material is empty, which gives the tests a position that exists but has no
    // entrance types or categories beneath it.
    shape.m_materials = {m, ShapeDbMaterial()};
    g_shapeDatabase = {shape};
  }

  qv7test::ScopedTempDir m_dir;
};

// The positions passed here count from 0, so shape 0 is "Arch". The parameter counts and notes
// tested below take shape and material from 1 instead.
TEST_F(ShapeDbLookupTest, SelectionValidity) {
  FillDatabase();
  struct Case {
    int shape, material, entrance, inlet;
    bool valid;
  };
  // Each invalid row moves a single index away from the valid 0/0/0/0. Material 1 exists but has
  // no entrance types, while material 2 is past the end.
  for (const Case& c : std::vector<Case>{{0, 0, 0, 0, true},
                                         {0, 0, 0, 1, true},
                                         {0, 0, 0, 2, false},
                                         {0, 0, 0, -1, false},
                                         {0, 0, -1, 0, false},
                                         {0, 0, 1, 0, false},
                                         {0, 1, 0, 0, false},
                                         {0, 2, 0, 0, false},
                                         {1, 0, 0, 0, false},
                                         {-1, 0, 0, 0, false}}) {
    EXPECT_EQ(IsValidShapeSelection(c.shape, c.material, c.entrance, c.inlet), c.valid)
        << c.shape << "/" << c.material << "/" << c.entrance << "/" << c.inlet;
  }
}

TEST_F(ShapeDbLookupTest, ParameterCountsCountSecondPartsAndBadPositionsGiveZero) {
  FillDatabase();
  EXPECT_EQ(GetShapeDbParameterCount(1, 1, 0, 0), 1);
  // Table 1 holds Span plus the two parts of Rise, and each part is counted, which makes 3.
  EXPECT_EQ(GetShapeDbParameterCount(1, 1, 0, 1), 3);
  struct Bad {
    int shape, material, category, table;
  };
  // Shape and material count from 1 here, so 0 is already out of range for them, while category
  // and table count from 0. Material 2 is a real position without categories.
  for (const Bad& b : std::vector<Bad>{{0, 1, 0, 0},
                                       {2, 1, 0, 0},
                                       {1, 0, 0, 0},
                                       {1, 3, 0, 0},
                                       {1, 2, 0, 0},
                                       {1, 1, -1, 0},
                                       {1, 1, 1, 0},
                                       {1, 1, 0, 2},
                                       {1, 1, 0, -1}}) {
    EXPECT_EQ(GetShapeDbParameterCount(b.shape, b.material, b.category, b.table), 0)
        << b.shape << "/" << b.material << "/" << b.category << "/" << b.table;
  }
}

TEST_F(ShapeDbLookupTest, SelectedNotes) {
  FillDatabase();
  EXPECT_EQ(GetSelectedShapeNotes({1, 1, 0, 0, 0}), "small");
  EXPECT_EQ(GetSelectedShapeNotes({1, 1, 0, 1, 2}), "large");
  // Size 3 is one past the three notes, and table 2 one past the two tables. Each such selection
  // gives an empty string.
  for (const ShapeDbSelection& s : std::vector<ShapeDbSelection>{{1, 1, 1, 0, 0},
                                                                 {1, 1, 0, 0, 3},
                                                                 {1, 1, 0, 2, 0},
                                                                 {1, 2, 0, 0, 0},
                                                                 {2, 1, 0, 0, 0},
                                                                 {0, 1, 0, 0, 0},
                                                                 {1, 1, 0, 0, -1}}) {
    EXPECT_EQ(GetSelectedShapeNotes(s), "")
        << s.m_shape << "/" << s.m_material << "/" << s.m_category << "/" << s.m_sizeTable << "/"
        << s.m_size;
  }
}

TEST_F(ShapeDbLookupTest, NamesNeverLoadButNotesDo) {
  shapedb::ShapeSpec spec;
  spec.name = "Written";
  shapedb::MaterialSpec m;
  m.name = "Metal";
  shapedb::TableSpec t;
  t.units = "English";
  t.params.push_back({"Span", "ft", "m", false, "", "", 0});
  t.sizes.push_back({{6.0}, std::string("from the file"), {}, 0});
  m.categories.push_back({"", "", {t}, 0});
  spec.materials = {m};
  // The file must be on disk before the lookups below run. The name is appended directly to the
  // path, so path() has to end with a separator.
  shapedb::WriteDatabase(m_dir.path() + "ShapeDB.dat", {spec});

  // The order of these checks matters. The names are asked for first and must stay empty although
  // the file is there; the notes lookup then loads the database, and after that the same names
  // call returns "Written".
  EXPECT_TRUE(GetShapeNames().empty());
  EXPECT_TRUE(g_shapeDatabase.empty());
  EXPECT_EQ(GetSelectedShapeNotes({1, 1, 0, 0, 0}), "from the file");
  EXPECT_EQ(GetShapeNames(), std::vector<std::string>{"Written"});
}

TEST(ShapeDbEmbeddedMaterialTest, OwnTableByShapeAndMaterial) {
  struct Case {
    int shape, material, expected;
  };
  // Shape 5 returns its material number unchanged, so 7 stays 7. The other pairs give 1 or 2, and
  // the shape numbers 0 and 12, outside the eleven shapes, give 1.
  for (const Case& c : std::vector<Case>{{1, 1, 2},
                                         {1, 2, 1},
                                         {1, 3, 1},
                                         {1, 4, 2},
                                         {1, 5, 2},
                                         {3, 1, 1},
                                         {3, 2, 2},
                                         {4, 1, 1},
                                         {4, 3, 1},
                                         {4, 4, 2},
                                         {5, 1, 1},
                                         {5, 2, 2},
                                         {5, 7, 7},
                                         {10, 1, 2},
                                         {2, 1, 1},
                                         {7, 3, 1},
                                         {11, 1, 1},
                                         {0, 1, 1},
                                         {12, 2, 1}}) {
    ShapeDbSelection s;
    s.m_shape = c.shape;
    s.m_material = c.material;
    EXPECT_EQ(GetEmbeddedMaterialNumber(s), c.expected) << c.shape << "/" << c.material;
  }
}

TEST(ShapeDbUnitFixupTest, FillsEmptyUnitsOfShapesThreeAndFourOnly) {
  struct Case {
    int shape;
    const char* parameter;
    const char* unit;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{3, "Area", "", "ft^2"},
                                         {4, "Area", "", "ft^2"},
                                         {3, "Span", "", "in"},
                                         {4, "Rise", "", "in"},
                                         {4, "Span", "mm", "mm"},
                                         {1, "Area", "", ""},
                                         {5, "Span", "", ""}}) {
    ShapeDbSelection s;
    s.m_shape = c.shape;
    // The function changes the unit in place, so it needs a string of its own rather than the
    // literal in the table.
    std::string unit = c.unit;
    // For shapes 3 and 4 an empty unit becomes ft^2 for "Area" and in for Span and Rise. A unit
    // that is already set, such as mm, is left alone, and so are empty units of shapes 1 and 5.
    ShapeDbDimensionUnitFixup(c.parameter, unit, s);
    EXPECT_EQ(unit, c.expected) << c.shape << " " << c.parameter << " \"" << c.unit << "\"";
  }
}

}  // namespace

}  // namespace shape_db_lookup_test_file
