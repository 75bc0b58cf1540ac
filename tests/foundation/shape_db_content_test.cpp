// The shipped shape database, loaded from the generated "ShapeDB.dat": the positions that project
// files and stored cases rely on, the invariants the engine assumes, and the derived rows checked
// by hand formulas. Expected coefficients are the printed values of the public figures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"

namespace shape_db_content_test_file {

namespace {

// Loads the generated shape database from disk and checks it as data: names and positions,
// coefficient rows, size tables with their outlines, and embedment groups. The fixture resets the
// global g_shapeDatabase and loads it anew for each test, so no test depends on another's run.
// Records are reached through lookup helpers, a coefficient set is pulled out as one column, and
// the column is compared with a printed row or evaluated as a polynomial. Some tests rely on a
// layout that another one asserts, such as the eight rows of a polynomial.
const std::string kShapeDbPath = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";
const double kPi = 3.14159265358979323846;

class ShapeDbContent : public ::testing::Test {
 protected:
  // The reset comes first so that records left by an earlier test can't satisfy the count. A
  // failed ASSERT here makes gtest skip the test body, which is why the tests may index shapes 0
  // to 10 directly; TearDown still runs.
  void SetUp() override {
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(kShapeDbPath);
    ASSERT_EQ(g_shapeDatabase.size(), 11u) << "no generated database at " << kShapeDbPath;
    // The shipped file loads without a read error or an inconsistency warning.
    EXPECT_TRUE(m_messages.calls().empty());
  }
  void TearDown() override { ResetShapeDatabase(); }

  qv7test::ScriptedMessages m_messages;  // no message is expected

  // 1-based shape, material and entrance type; 0-based inlet, as the culvert record holds them.
  static const ShapeDbInlet& Inlet(int shape, int material, int type, int inlet) {
    // at() throws on a position outside the data, which fails the test instead of reading beyond a
    // vector. Inlet(1, 4, 1, 3) reads shape index 0, material index 3, entrance index 0 and inlet
    // index 3. The reference points into g_shapeDatabase and ends with its next reset.
    return g_shapeDatabase.at(shape - 1)
        .m_materials.at(material - 1)
        .m_entranceTypes.at(type - 1)
        .m_inlets.at(inlet);
  }
  static const ShapeDbMaterial& Material(int shape, int material) {
    return g_shapeDatabase.at(shape - 1).m_materials.at(material - 1);
  }
  // Gives null when the shape has no dimension of that name. The scan doesn't stop at a match, so
  // with duplicate names the last would win, whereas FindParameter returns the first.
  static const ShapeDbDimension* FindDimension(const ShapeDbShape& shape, const std::string& name) {
    const ShapeDbDimension* found = nullptr;
    for (const auto& d : shape.m_dimensions)
      if (d.m_name == name) found = &d;
    return found;
  }
  // Takes one value out of each row and keeps the row order, so the rows KE, KS, A0 to A5 become
  // the flat vector that Poly and ExpectRow work on. A row too short for the column throws.
  static std::vector<double> Column(const std::vector<ShapeDbValueList>& rows, size_t column) {
    std::vector<double> out;
    for (const auto& r : rows) out.push_back(r.m_values.at(column));
    return out;
  }
  static const ShapeDbParameter* FindParameter(const ShapeDbSizeTable& t, const std::string& name) {
    for (const auto& p : t.m_parameters)
      if (p.m_name == name) return &p;
    return nullptr;
  }
};

// Evaluates a0 + a1*x + ... + a5*x^5, the headwater ratio HW/D. KE and KS take no part, so the sum
// starts at index 2 with the running power xk at 1. For kEq9 at x = 1 it is the plain sum of the
// six coefficients, about 0.6011. The vector needs at least eight entries, since p[k] isn't range
// checked.
double Poly(const std::vector<double>& p, double x) {  // p = KE, KS, a0..a5
  double s = 0.0, xk = 1.0;
  for (size_t k = 2; k < 8; ++k, xk *= x) s += p[k] * xk;
  return s;
}

// The tolerance is relative, plus 1e-12 so that a wanted 0 still has some room: 0.5 allows about
// 5e-10, and 0.000250619 about 1.25e-12. A change in the last printed digit of a coefficient is
// well outside that.
void ExpectRow(const std::vector<double>& got, const std::vector<double>& want,
               const std::string& what) {
  // Checked before the loop indexes got. The ASSERT leaves only this function, so the calling test
  // goes on to its next row.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-12 + 1e-9 * std::fabs(want[i])) << what << " row " << i;
}

// Printed rows of the figures (KE, KS, a0..a5).
const std::vector<double> kEq5 = {0.2,       0.5,       0.114099,    0.653562,
                                  -0.233615, 0.0597723, -0.00616338, 0.000242832};
const std::vector<double> kEq7 = {0.2,       0.5,      0.08173,    0.698353,
                                  -0.253683, 0.065125, -0.0071975, 0.000312451};
const std::vector<double> kEq9 = {0.5,       0.5,       0.087483,    0.706578,
                                  -0.253295, 0.0667001, -0.00661651, 0.000250619};
const std::vector<double> kEq4 = {0.2,       0.5,       0.108786,   0.662381,
                                  -0.233801, 0.0579585, -0.0055789, 0.000205052};
const std::vector<double> kEq6 = {0.2,       0.5,       0.063343,     0.766512,
                                  -0.316097, 0.0876701, -0.009836951, 0.00041676};
const std::vector<double> kEq2 = {0.7,       -0.7,      0.107137,    0.757789,
                                  -0.361462, 0.1233932, -0.01606422, 0.00076739};
const std::vector<double> kBoxSquare90 = {0.5,      0.5,       0.122117,    0.505435,
                                          -0.10856, 0.0207809, -0.00136757, 0.00003456};
const std::vector<double> kBoxBevel45 = {0.2,        0.5,       0.166609,   0.398935,
                                         -0.0640392, 0.0112014, -0.0006449, 0.000014566};
const std::vector<double> kBoxSquare3075 = {0.4,       0.5,       0.0724927,   0.507087,
                                            -0.117474, 0.0221702, -0.00148958, 0.000038};
const std::vector<double> kBoxSquare0 = {0.7,        0.5,       0.144133,    0.461363,
                                         -0.0921507, 0.0200028, -0.00136449, 0.0000358};
// Holds a0 to a5 without KE and KS in front, so entry k belongs to entry 2 + k of an interpolated
// row.
const std::vector<double> kEmbedProjecting20 = {0.0608834861787302,   0.485734308768152,
                                                -0.138194248908661,   0.027539172439404,
                                                -0.00214546773150856, 0.0000642768838741702};

// A shape's code is its place in this list counted from 1, and the other tests index by code - 1.
// Inserting or moving a name would redirect the stored references to the shapes behind it.
TEST_F(ShapeDbContent, ShapesInCodeOrder) {
  const std::vector<std::string> want = {"Circular",
                                         "Concrete Box",
                                         "Elliptical",
                                         "Pipe Arch",
                                         "User Defined",
                                         "Arch",
                                         "Low-Profile Arch",
                                         "High-Profile Arch",
                                         "Metal Box",
                                         "Concrete Open-Bottom Arch",
                                         "South Dakota Concrete Box"};
  EXPECT_EQ(GetShapeNames(), want);
}

TEST_F(ShapeDbContent, MaterialsAndManningsN) {
  struct Case {
    int shape, material;
    const char* name;
    double n, bottom;
  };
  const Case cases[] = {
      {1, 1, "Concrete", 0.012, -1},
      {1, 2, "Corrugated Steel", 0.024, -1},
      {1, 3, "Corrugated Aluminum", 0.024, -1},
      {1, 4, "HDPE (Smooth)", 0.012, -1},
      {1, 5, "PVC", 0.011, -1},
      {2, 1, "Concrete", 0.012, -1},
      {3, 1, "Steel Structural Plate", 0.034, -1},
      {3, 2, "Concrete", 0.012, -1},
      {4, 1, "Corrugated Steel", 0.024, -1},
      {4, 2, "Corrugated Aluminum", 0.024, -1},
      {4, 3, "Steel Structural Plate", 0.034, -1},
      {4, 4, "Concrete", 0.012, -1},
      {5, 1, "Corrugated Metal", 0.024, -1},
      {5, 2, "Concrete", 0.012, -1},
      {6, 1, "Corrugated Metal", 0.034, 0.035},
      {7, 1, "Corrugated Metal", 0.034, 0.035},
      {8, 1, "Corrugated Metal", 0.034, 0.035},
      {9, 1, "Corrugated Metal", 0.034, -1},
      {10, 1, "Concrete", 0.012, 0.035},
      {11, 1, "Concrete", 0.012, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape) + "/" + std::to_string(c.material));
    const auto& m = Material(c.shape, c.material);
    EXPECT_EQ(m.m_name, c.name);
    EXPECT_DOUBLE_EQ(m.m_mannings, c.n);
    EXPECT_DOUBLE_EQ(m.m_manningsBottom, c.bottom);
  }
  // These counts add up to 20, the number of rows in cases, so a material added beside the listed
  // ones fails here.
  const size_t counts[] = {5, 1, 2, 4, 2, 1, 1, 1, 1, 1, 1};
  for (size_t s = 0; s < 11; ++s)
    EXPECT_EQ(g_shapeDatabase[s].m_materials.size(), counts[s]) << s + 1;
  EXPECT_TRUE(g_shapeDatabase[4].m_defineGeometry);
}

// The references that stored cases and project files use resolve to these entries.
TEST_F(ShapeDbContent, StoredCaseReferences) {
  EXPECT_EQ(Inlet(1, 1, 1, 0).m_name, "Square Edge with Headwall");
  ExpectRow(Column(Inlet(1, 1, 1, 0).m_polynomialCoefficients, 0), kEq9, "1/1/1/0");
  const auto p120 = Column(Inlet(1, 2, 1, 0).m_polynomialCoefficients, 0);
  EXPECT_DOUBLE_EQ(p120.at(0), 0.9);
  EXPECT_DOUBLE_EQ(p120.at(1), 0.5);
  ExpectRow(Column(Inlet(1, 1, 1, 2).m_polynomialCoefficients, 0), kEq5, "1/1/1/2");
  ExpectRow(Column(Inlet(1, 1, 1, 4).m_polynomialCoefficients, 0), kEq7, "1/1/1/4");
  // IsValidShapeSelection counts all four positions from 0, unlike Inlet, hence the different
  // numbers for the same entry.
  EXPECT_TRUE(IsValidShapeSelection(0, 3, 0, 3));  // 1/4/1/3
  // Early Hyd Jump: the mitered row (published eq 2) at HDPE position 3.
  ExpectRow(Column(Inlet(1, 4, 1, 3).m_polynomialCoefficients, 0), kEq2, "1/4/1/3");
  // Tapered inlets store KE and KS alone. Because ExpectRow compares the sizes first, this also
  // proves that no a0 to a5 follow.
  for (auto tapered : {Inlet(1, 2, 3, 0), Inlet(1, 1, 4, 1)})
    ExpectRow(Column(tapered.m_polynomialCoefficients, 0), {0.2, 0.5}, "tapered");
  EXPECT_EQ(g_shapeDatabase[0].m_materials[0].m_entranceTypes.at(1).m_inlets.size(), 5u);

  ExpectRow(Column(Inlet(2, 1, 1, 0).m_polynomialCoefficients, 0), kBoxSquare90, "2/1/1/0");
  ExpectRow(Column(Inlet(2, 1, 1, 2).m_polynomialCoefficients, 0), kBoxBevel45, "2/1/1/2");
  ExpectRow(Column(Inlet(2, 1, 1, 3).m_polynomialCoefficients, 0), kBoxSquare3075, "2/1/1/3");
  ExpectRow(Column(Inlet(2, 1, 1, 5).m_polynomialCoefficients, 0), kBoxSquare0, "2/1/1/5");
  EXPECT_DOUBLE_EQ(Inlet(2, 1, 1, 7).m_polynomialCoefficients.at(0).m_values.at(0), 0.2);
  EXPECT_EQ(Material(2, 1).m_entranceTypes.at(0).m_inlets.size(), 18u);
  EXPECT_TRUE(IsValidShapeSelection(1, 0, 1, 3));   // 2/1/2/3
  EXPECT_TRUE(IsValidShapeSelection(10, 0, 0, 0));  // 11/1/1/0
  EXPECT_EQ(Material(11, 1).m_entranceTypes.size(), 1u);

  // Shape 5: 18 positions of twelve-value tables in both materials.
  for (int m = 1; m <= 2; ++m) {
    const auto& inlets = Material(5, m).m_entranceTypes.at(0).m_inlets;
    ASSERT_EQ(inlets.size(), 18u);
    // The twelve rows are KE, KS and ten headwater values, and they replace the polynomial rather
    // than stand beside it.
    for (const auto& in : inlets) {
      EXPECT_EQ(in.m_interpolationCoefficients.size(), 12u) << in.m_name;
      EXPECT_TRUE(in.m_polynomialCoefficients.empty()) << in.m_name;
    }
  }
  // Embedded boxes take their names from material 2, positions 5 to 17 carrying the box names.
  for (int i = 5; i < 18; ++i) EXPECT_EQ(Inlet(5, 2, 1, i).m_name, Inlet(2, 1, 1, i).m_name) << i;
}

// Category and size count from 0, shape and material from 1. The case {3, 2, 0, 16, 121, 77, "in"}
// is thus the 17th size in the first category of elliptical concrete, with a span of 121 in and a
// rise of 77 in.
TEST_F(ShapeDbContent, SizeTableReferences) {
  struct Case {
    int shape, material, category, size;
    double span, rise;
    const char* unit;
  };
  const Case cases[] = {
      {3, 1, 0, 0, 232, 153, "in"}, {3, 2, 0, 16, 121, 77, "in"},  {4, 1, 0, 0, 17, 13, "in"},
      {4, 1, 0, 8, 64, 43, "in"},   {6, 1, 0, 0, 6.0, 1.79, "ft"}, {10, 1, 0, 0, 12, 4, "ft"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape) + "/" + std::to_string(c.material) + " size " +
                 std::to_string(c.size));
    const auto& t = Material(c.shape, c.material).m_categories.at(c.category).m_englishTables.at(0);
    const auto* span = FindParameter(t, "Span");
    const auto* rise = FindParameter(t, "Rise");
    ASSERT_TRUE(span && rise);
    EXPECT_DOUBLE_EQ(span->m_values.at(c.size), c.span);
    EXPECT_DOUBLE_EQ(rise->m_values.at(c.size), c.rise);
    EXPECT_EQ(span->m_englishUnits, c.unit);
    EXPECT_EQ(rise->m_englishUnits, c.unit);
  }
  struct Count {
    int shape, material;
    std::vector<size_t> sizes;
  };
  const Count counts[] = {
      {3, 2, {23, 23}}, {4, 1, {12, 15}}, {4, 2, {12, 15}}, {4, 3, {34, 24}}, {4, 4, {17}}};
  for (const auto& c : counts) {
    const auto& cats = Material(c.shape, c.material).m_categories;
    // Fatal because the loop indexes c.sizes by category. The first parameter's value count stands
    // for the table's size count; SizeTablesAreCompleteWithUnitsAndOutlines checks that the other
    // parameters agree with it.
    ASSERT_EQ(cats.size(), c.sizes.size());
    for (size_t k = 0; k < cats.size(); ++k)
      EXPECT_EQ(cats[k].m_englishTables.at(0).m_parameters.at(0).m_values.size(), c.sizes[k]);
  }
  EXPECT_EQ(Material(3, 2).m_categories[0].m_name, "Horizontal");
  EXPECT_EQ(Material(3, 2).m_categories[1].m_name, "Vertical");

  // Published areas where the figures give them.
  EXPECT_DOUBLE_EQ(
      FindParameter(Material(3, 2).m_categories[0].m_englishTables[0], "Area")->m_values[16], 52.4);
  EXPECT_DOUBLE_EQ(
      FindParameter(Material(4, 1).m_categories[0].m_englishTables[0], "Area")->m_values[8], 14.7);
  // The 6.0 x 1.79 ft arch: a circular segment of chord 6 and rise 1.79, about 7.7 ft^2.
  const double chord = 6.0, h = 1.79;
  // For half chord c/2 and rise h, (c/2)^2 + h^2 = 2*r*h, so r = (9 + 3.2041) / 3.58, about 3.409
  // ft.
  const double r = (chord * chord / 4.0 + h * h) / (2.0 * h);
  // Circular sector less the triangle between centre and chord. The centre lies r - h, about 1.619
  // ft, from the chord and the square root is the half chord, 3 ft, so the area is about 12.50 -
  // 4.86 = 7.65 ft^2.
  const double segment = r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2.0 * r * h - h * h);
  const double stored =
      FindParameter(Material(6, 1).m_categories[0].m_englishTables[0], "Area")->m_values[0];
  EXPECT_NEAR(stored, segment, 0.01);
  EXPECT_NEAR(stored, 7.7, 0.1);
}

// Circular and box materials carry no size tables: applying size (0, 0, 0) must change nothing.
TEST_F(ShapeDbContent, NoCategoriesOnCircularAndBoxShapes) {
  for (int s : {1, 2, 11})
    for (const auto& m : g_shapeDatabase[s - 1].m_materials)
      EXPECT_TRUE(m.m_categories.empty()) << s;
  // Shape 5 differs: each material has one category, but no table in it. Code that takes the first
  // table of an existing category would fail here, so the table list has to be tested as well.
  for (int m = 1; m <= 2; ++m) {
    ASSERT_EQ(Material(5, m).m_categories.size(), 1u);
    EXPECT_TRUE(Material(5, m).m_categories[0].m_englishTables.empty());
  }
}

TEST_F(ShapeDbContent, CoefficientGroupsHaveTheEngineLayout) {
  const std::vector<std::string> polyNames = {"KE", "KS", "A0", "A1", "A2", "A3", "A4", "A5"};
  const std::vector<std::string> interpNames = {"KE",   "KS",   "HWD0.5", "HWD1", "HWD2", "HWD3",
                                                "HWD4", "HWD5", "HWD6",   "HWD7", "HWD8", "HWD9"};
  for (size_t s = 0; s < g_shapeDatabase.size(); ++s) {
    for (const auto& m : g_shapeDatabase[s].m_materials) {
      // A polynomial row holds one value for each size category or a single value for all of them.
      // Two categories allow 1 or 2 values; with none, as for the circle, max keeps the limit at
      // 1.
      const size_t columns = std::max<size_t>(1, m.m_categories.size());
      for (const auto& et : m.m_entranceTypes) {
        ASSERT_FALSE(et.m_inlets.empty()) << m.m_name << " " << et.m_name;
        for (const auto& in : et.m_inlets) {
          SCOPED_TRACE(g_shapeDatabase[s].m_name + " / " + m.m_name + " / " + et.m_name + " / " +
                       in.m_name);
          EXPECT_FALSE(in.m_spanToRise);
          const auto& p = in.m_polynomialCoefficients;
          const auto& i = in.m_interpolationCoefficients;
          // NE on two bools is an exclusive or: an inlet with both forms fails, and so does one
          // with neither.
          EXPECT_NE(p.empty(), i.empty()) << "exactly one coefficient form";
          if (!p.empty()) {
            // Eight rows make a full polynomial, two are KE and KS alone as in the tapered inlets.
            // Another size ends the test before polyNames could be indexed past its end.
            ASSERT_TRUE(p.size() == 8 || p.size() == 2);
            for (size_t r = 0; r < p.size(); ++r) {
              EXPECT_EQ(p[r].m_name, polyNames[r]);
              EXPECT_TRUE(p[r].m_values.size() == 1 || p[r].m_values.size() == columns);
              // Column takes the same index from each row, so all rows must be as wide as the KE
              // row.
              EXPECT_EQ(p[r].m_values.size(), p[0].m_values.size());
            }
          }
          if (!i.empty()) {
            ASSERT_EQ(i.size(), 12u);
            for (size_t r = 0; r < i.size(); ++r) {
              EXPECT_EQ(i[r].m_name, interpNames[r]);
              EXPECT_EQ(i[r].m_values.size(), 1u);
            }
          }
        }
      }
    }
  }
}

// The searches for the flows at HW = 0.5 D and 3 D assume HW/D rises with X until 3.5.
TEST_F(ShapeDbContent, EveryPolynomialRisesToThreeAndAHalf) {
  // Follows one curve from X = 0 in steps of 0.001 until it reaches 3.5 and demands a strict rise
  // at each step. On a curve that turned down, one HW/D would belong to several flows and a search
  // could settle on the wrong one.
  auto check = [](const std::vector<double>& p, const std::string& what) {
    double prev = Poly(p, 0.0);
    int steps = 0;
    for (double x = 0.001; prev < 3.5; x += 0.001) {
      const double v = Poly(p, x);
      ASSERT_GT(v, prev) << what << " turns down at X = " << x;
      prev = v;
      // Ends the walk near X = 30 for a curve that rises too slowly, so the loop is bounded. Both
      // ASSERTs leave only the lambda, and the remaining rows are still checked.
      ASSERT_LT(++steps, 30000) << what << " never reaches HW/D 3.5";
    }
  };
  // Counts checked columns, so the bound at the end shows that the loops found data. Two-row
  // inlets are left out of the walk because Poly reads eight entries.
  int rows = 0;
  for (const auto& shape : g_shapeDatabase) {
    for (const auto& m : shape.m_materials)
      for (const auto& et : m.m_entranceTypes)
        for (const auto& in : et.m_inlets)
          if (in.m_polynomialCoefficients.size() == 8)
            for (size_t c = 0; c < in.m_polynomialCoefficients[0].m_values.size(); ++c, ++rows)
              check(Column(in.m_polynomialCoefficients, c),
                    shape.m_name + " / " + m.m_name + " / " + in.m_name);
    // Embedded rows get the same walk but aren't counted. DimensionsAndEmbedmentGroups asserts the
    // eight coefficients they need for shapes 1, 2 and 11.
    for (const auto& d : shape.m_dimensions)
      for (const auto& group : d.m_inletsByPercent)
        for (const auto& in : group)
          check(Column(in.m_polynomialCoefficients, 0), shape.m_name + " embedded " + in.m_name);
  }
  EXPECT_GT(rows, 60);
}

TEST_F(ShapeDbContent, SizeTablesAreCompleteWithUnitsAndOutlines) {
  int tables = 0;
  for (size_t s = 0; s < g_shapeDatabase.size(); ++s) {
    const bool inches = s == 2 || s == 3;  // shapes 3 and 4
    for (const auto& m : g_shapeDatabase[s].m_materials)
      for (const auto& cat : m.m_categories)
        for (const auto& t : cat.m_englishTables) {
          SCOPED_TRACE(g_shapeDatabase[s].m_name + " / " + m.m_name + " / " + cat.m_name);
          ++tables;
          EXPECT_EQ(t.m_english, 1);
          // The first parameter sets the size count that parameters, notes and outlines must all
          // match, since one size index picks from each of them. With zero sizes the loops below
          // would check nothing, hence the fatal check.
          const size_t sizes = t.m_parameters.at(0).m_values.size();
          ASSERT_GT(sizes, 0u);
          for (const auto& p : t.m_parameters) {
            EXPECT_NE(p.m_name, "Mannings n");
            EXPECT_EQ(p.m_values.size(), sizes) << p.m_name;
            // Area stays in square feet even where span and rise are in inches, so it must not be
            // scaled with the lengths.
            const std::string want = p.m_name == "Area" ? "ft^2" : (inches ? "in" : "ft");
            EXPECT_EQ(p.m_englishUnits, want) << p.m_name;
          }
          EXPECT_EQ(t.m_notes.m_lines.size(), sizes);
          ASSERT_EQ(t.m_pointSets.size(), sizes);
          EXPECT_EQ(t.m_pointCount, 19);
          const auto* span = FindParameter(t, "Span");
          const auto* rise = FindParameter(t, "Rise");
          ASSERT_TRUE(span && rise);
          // Outlines are in feet whatever the table's unit. The 17 by 13 in pipe arch must have an
          // outline about 1.4167 ft wide and 1.0833 ft high.
          const double toFt = inches ? 1.0 / 12.0 : 1.0;
          for (size_t k = 0; k < sizes; ++k) {
            const auto& pts = t.m_pointSets[k];
            ASSERT_EQ(pts.size(), 19u);
            EXPECT_DOUBLE_EQ(pts.front().x, 0.0);
            double top = 0.0, low = 1e9;
            for (size_t j = 0; j < pts.size(); ++j) {
              if (j > 0) {
                // Strictly rising x rules out repeated points and vertical steps, so each strip
                // between neighbours has a positive width when the area is summed.
                EXPECT_GT(pts[j].x, pts[j - 1].x);
              }
              EXPECT_GE(pts[j].top, pts[j].bottom);
              top = std::max(top, pts[j].top);
              low = std::min(low, pts[j].bottom);
            }
            // The outline spans the tabulated span and rise, in feet, from the lowest invert.
            EXPECT_NEAR(pts.back().x, span->m_values[k] * toFt, 0.002) << "size " << k;
            // top is a level, not a height; it equals the rise because the next check puts the
            // lowest invert at 0.
            EXPECT_NEAR(top, rise->m_values[k] * toFt, 0.002) << "size " << k;
            EXPECT_NEAR(low, 0.0, 1e-9) << "size " << k;
          }
        }
  }
  EXPECT_GE(tables, 13);
}

// The tabulated area and the area of the 19-point outline describe the same section.
TEST_F(ShapeDbContent, OutlineAreaMatchesTabulatedArea) {
  // These are the shapes with size tables: 1, 2 and 11 have no categories, and the categories of
  // shape 5 are empty.
  for (int s : {3, 4, 6, 7, 8, 9, 10})
    for (const auto& m : g_shapeDatabase[s - 1].m_materials)
      for (const auto& cat : m.m_categories)
        for (const auto& t : cat.m_englishTables) {
          const auto* area = FindParameter(t, "Area");
          ASSERT_TRUE(area) << s;
          for (size_t k = 0; k < t.m_pointSets.size(); ++k) {
            const auto& pts = t.m_pointSets[k];
            double a = 0.0;
            // Trapezoid rule over the 18 strips between neighbouring points, mean opening height
            // times width. The ratio to the tabulated area may run from 0.93 to 1.09, while an
            // outline left in inches would be off by a factor of 144.
            for (size_t j = 1; j < pts.size(); ++j)
              a += 0.5 * ((pts[j].top - pts[j].bottom) + (pts[j - 1].top - pts[j - 1].bottom)) *
                   (pts[j].x - pts[j - 1].x);
            // Chords of 19 points cut a little off curved walls, and the published areas of the
            // small pipe-arches lie up to 5 % below their fitted arcs: a band, not a match, that
            // still catches a unit or a swapped span and rise.
            EXPECT_NEAR(a / area->m_values[k], 1.01, 0.08)
                << g_shapeDatabase[s - 1].m_name << " / " << cat.m_name << " size " << k;
          }
        }
}

TEST_F(ShapeDbContent, DimensionsAndEmbedmentGroups) {
  struct Case {
    int shape;
    std::vector<std::string> names;
    std::vector<double> values;
    bool coefficients;
  };
  const Case cases[] = {
      {1, {"Diameter", "Embedment Depth"}, {-2, -2}, true},
      {2, {"Span", "Rise", "Embedment Depth"}, {-2, -2, -2}, true},
      {3, {"Span", "Rise", "Embedment Depth"}, {-1, -1, -2}, false},
      {4, {"Span", "Rise", "Embedment Depth"}, {-1, -1, -2}, false},
      {5, {"Span", "Rise", "Embedment Depth"}, {-3, -3, -2}, false},
      {6, {"Span", "Rise"}, {-1, -1}, false},
      {9, {"Span", "Rise"}, {-1, -1}, false},
      {10, {"Span", "Rise", "Embedment Depth"}, {-1, -1, -2}, false},
      {11, {"Span", "Rise", "Embedment Depth"}, {-2, -2, -2}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const auto& shape = g_shapeDatabase[c.shape - 1];
    ASSERT_EQ(shape.m_dimensions.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) {
      const auto& d = shape.m_dimensions[i];
      EXPECT_EQ(d.m_name, c.names[i]);
      EXPECT_DOUBLE_EQ(d.m_value, c.values[i]);
      EXPECT_EQ(d.m_englishUnits, d.m_name == "Embedment Depth" ? "in" : "ft");
      EXPECT_EQ(d.m_metricUnits, d.m_name == "Embedment Depth" ? "mm" : "m");
    }
    const auto* e = FindDimension(shape, "Embedment Depth");
    // Without coefficients the embedment dimension may be absent, as for shapes 6 and 9, or
    // present with no percents, as for 3, 4, 5 and 10. Either way there are no groups to check.
    if (!c.coefficients) {
      if (e) {
        EXPECT_TRUE(e->m_percents.empty());
      }
      continue;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_percents, (std::vector<double>{0, 0.2, 0.4, 0.5}));
    // A group is indexed by inlet position and serves all materials of the shape. It must
    // therefore reach as far as the longest inlet list among their first entrance types, or a
    // valid inlet would have no embedded row.
    size_t needed = 0;
    for (const auto& m : shape.m_materials)
      needed = std::max(needed, m.m_entranceTypes.at(0).m_inlets.size());
    for (const auto& group : e->m_inletsByPercent) {
      EXPECT_GE(group.size(), needed);
      for (const auto& in : group) {
        EXPECT_FALSE(in.m_spanToRise);
        EXPECT_EQ(in.m_polynomialCoefficients.size(), 8u);
      }
    }
  }
}

// Boxes take the straight rows at every embedment; the South Dakota box re-derives at x = 0 on
// every run, so its groups must equal its straight rows.
TEST_F(ShapeDbContent, BoxEmbedmentGroupsRepeatTheStraightRows) {
  for (int s : {2, 11}) {
    const auto* e = FindDimension(g_shapeDatabase[s - 1], "Embedment Depth");
    ASSERT_TRUE(e);
    const auto& straight = Material(s, 1).m_entranceTypes[0].m_inlets;
    // 0.0, 0.2 and 0.5 are stored percents, while 0.1 and 0.45 lie between two of them. Between
    // equal rows, interpolation must give that same row, and ExpectRow's tolerance absorbs the
    // rounding.
    for (double x : {0.0, 0.1, 0.2, 0.45, 0.5})
      for (size_t i = 0; i < straight.size(); ++i)
        ExpectRow(e->InterpolateCoefficients(x, static_cast<int>(i)),
                  Column(straight[i].m_polynomialCoefficients, 0),
                  g_shapeDatabase[s - 1].m_name + " x " + std::to_string(x));
  }
}

// At x = 0 an embedded circle uses X = Q/(A*sqrt(D)) with the full-circle area; its row must give
// the straight row's headwater, here for a 4 ft concrete pipe.
TEST_F(ShapeDbContent, CircularEmbedmentRowAtZeroMatchesStraightRow) {
  const auto* e = FindDimension(g_shapeDatabase[0], "Embedment Depth");
  ASSERT_TRUE(e);
  const double d = 4.0;
  const double area = kPi * d * d / 4.0;
  // Listed by inlet position, 0 to 4, because the same index i goes to InterpolateCoefficients.
  const std::vector<std::vector<double>> straight = {kEq9, kEq4, kEq5, kEq6, kEq7};
  for (size_t i = 0; i < straight.size(); ++i) {
    const auto emb = e->InterpolateCoefficients(0.0, static_cast<int>(i));
    EXPECT_DOUBLE_EQ(emb[0], straight[i][0]);
    EXPECT_DOUBLE_EQ(emb[1], straight[i][1]);
    for (double q : {5.0, 50.0, 150.0}) {
      // A*sqrt(D) is pi/4 * D^2.5, so the embedded X is 4/pi, about 1.273, times the straight one.
      // For Q = 50 and D = 4 the two are 50/32 = 1.5625 and 50/25.13 = 1.989. The embedded
      // coefficients must make up for that factor to within 0.001 ft of headwater.
      const double hwStraight = d * Poly(straight[i], q / std::pow(d, 2.5));
      const double hwEmbedded = d * Poly(emb, q / (area * std::sqrt(d)));
      EXPECT_NEAR(hwEmbedded, hwStraight, 0.001) << "inlet " << i << " Q " << q;
    }
  }
  // At 0.2 every inlet takes the embedded projecting-end row of the figures, with its own KE, KS.
  for (size_t i = 0; i < straight.size(); ++i) {
    const auto emb = e->InterpolateCoefficients(0.2, static_cast<int>(i));
    EXPECT_DOUBLE_EQ(emb[0], straight[i][0]);
    // All five inlets share this polynomial. The tolerance of 1e-15 means that a stored percent
    // must return its row practically untouched by interpolation.
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(emb[2 + k], kEmbedProjecting20[k], 1e-15) << i;
  }
}

TEST_F(ShapeDbContent, DegreeSignsInNames) {
  // One character in two UTF-8 bytes, so finding it also shows that the encoding survived the
  // file. The "#d" searched for below is a spelling that must not reach the loaded names.
  const std::string degree = "\xC2\xBA";
  EXPECT_NE(Inlet(10, 1, 1, 0).m_name.find(degree), std::string::npos) << Inlet(10, 1, 1, 0).m_name;
  EXPECT_EQ(Inlet(10, 1, 1, 0).m_name, "90" + degree + " Headwall");
  for (const auto& et : Material(2, 1).m_entranceTypes)
    for (const auto& in : et.m_inlets)
      EXPECT_EQ(in.m_name.find("#d"), std::string::npos) << in.m_name;
}

}  // namespace

}  // namespace shape_db_content_test_file
