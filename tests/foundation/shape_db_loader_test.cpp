// Loading "ShapeDB.dat": each case writes its own small file into a temporary program folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/files_folders.h"
#include "foundation/hdf5/model_data.h"
#include "foundation/shape_db/shape_db.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"
#include "tools/shapedb_gen/h5_writer.h"
#include "tools/shapedb_gen/shape_tables.h"

namespace shape_db_loader_test_file {

namespace {

using shapedb::CreateGroup;
using shapedb::H5Object;

// Stored names write "#d" where loaded names carry this text; the tests below build their expected
// names with it.
const char* const kDegree = "\xC2\xBA";

// Pairs the values with the row names by position, one value per row: {0.5, 0.5} gives KE and KS.
// At most eight values may be passed, since kRows has eight names.
shapedb::InletSpec PolyInlet(const std::string& a_name, const std::vector<double>& a_values) {
  static const char* const kRows[] = {"KE", "KS", "A0", "A1", "A2", "A3", "A4", "A5"};
  shapedb::InletSpec inlet;
  inlet.name = a_name;
  for (std::size_t i = 0; i < a_values.size(); ++i)
    inlet.polynomial.push_back({kRows[i], {a_values[i]}});
  return inlet;
}

// Derives all three coordinates from the position, so a swapped field shows up: 5 becomes x 5, top
// 6 and bottom 2.5.
std::vector<shapedb::Point> Outline(const std::vector<double>& a_x) {
  std::vector<shapedb::Point> points;
  for (double x : a_x) points.push_back({x, x + 1.0, 0.5 * x});
  return points;
}

// Gives each test an empty database and a program folder of its own, where LoadShapeDatabase looks
// for the file. The database and the folder setting are global, so they are reset again
// afterwards.
class ShapeDbLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    SetProgramFolder(m_dir.path());
  }
  void TearDown() override {
    ResetShapeDatabase();
    ResetFilesFolders();
    // Runs after the test body, when its local handles are gone. An object still open here was
    // left by the loader or by a writer, and would keep the file open for the next test.
    EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL), 0);
  }

  // The file name is appended directly, so the folder path has to end with a separator.
  std::string DbPath() const { return m_dir.path() + "ShapeDB.dat"; }

  // Writes the file from table records, then lets a_raw add odd pieces to the open file.
  void WriteSpecs(const std::vector<shapedb::ShapeSpec>& a_shapes,
                  const std::function<void(hid_t)>& a_raw = nullptr) {
    shapedb::WriteDatabase(DbPath(), a_shapes);
    if (!a_raw) return;
    // The database writer has finished with the file by now, so it is opened a second time for
    // changes. The handle goes out of scope on return, before the test calls the loader.
    H5Object file(H5Fopen(DbPath().c_str(), H5F_ACC_RDWR, H5P_DEFAULT), H5Fclose);
    ASSERT_GE(file.id(), 0);
    a_raw(file.id());
  }

  // A file of the format whose root a_fill writes.
  void WriteRaw(const std::function<void(hid_t)>& a_fill) {
    H5Object file = shapedb::CreateFile(DbPath());
    shapedb::WriteFileType(file.id());
    a_fill(file.id());
  }

  qv7test::ScopedTempDir m_dir;
};

// A missing file is an ordinary state, not an error: the load returns quietly and the list of
// names is empty.
TEST_F(ShapeDbLoaderTest, NoFileLeavesTheDatabaseEmptyWithoutAMessage) {
  qv7test::ScriptedMessages messages;  // any message fails the test
  LoadShapeDatabase();
  EXPECT_TRUE(g_shapeDatabase.empty());
  EXPECT_TRUE(GetShapeNames().empty());
}

TEST_F(ShapeDbLoaderTest, ShapeNamesSkipEmptyEntriesAndKeepShapesWithoutGroups) {
  WriteRaw([](hid_t f) {
    // Three entries give two shapes: the empty one is dropped, while "Lost" is kept by name
    // although it has no group.
    shapedb::WriteVarStrings(f, "Shape Names", {"Round", "", "Lost"});
    H5Object round = CreateGroup(f, "Round");
    shapedb::WriteInt(round.id(), "Icon", 1);
    shapedb::WriteInt(round.id(), "Define Geometry", 1);
  });
  LoadShapeDatabase();
  ASSERT_EQ(g_shapeDatabase.size(), 2u);
  EXPECT_EQ(g_shapeDatabase[0].m_name, "Round");
  // Stored icon 1 becomes 4. "Lost" has no stored icon and keeps the default 6.
  EXPECT_EQ(g_shapeDatabase[0].GetIcon(), 4);
  EXPECT_TRUE(g_shapeDatabase[0].m_defineGeometry);
  EXPECT_EQ(g_shapeDatabase[1].m_name, "Lost");
  EXPECT_TRUE(g_shapeDatabase[1].m_materials.empty());
  EXPECT_EQ(g_shapeDatabase[1].GetIcon(), 6);
  EXPECT_FALSE(g_shapeDatabase[1].m_defineGeometry);

  // A later file without "Shape Names" leaves the database as it was.
  WriteRaw([](hid_t f) { shapedb::WriteDouble(f, "Other", 1.0); });
  LoadShapeDatabase();
  EXPECT_EQ(g_shapeDatabase.size(), 2u);
}

TEST_F(ShapeDbLoaderTest, ShapeMaterialsEntrancesInletsAndDimensions) {
  shapedb::ShapeSpec shape;
  shape.name = "Round";
  shape.icon = 0;
  shapedb::MaterialSpec concrete;
  concrete.name = "Concrete";
  concrete.mannings = 0.012;
  concrete.entrances.push_back({"45#d Bevel #d",
                                {PolyInlet("0#d Flare", {0.5, 0.5, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}),
                                 PolyInlet("Tapered", {0.2, 0.5})},
                                0});
  shapedb::MaterialSpec steel;
  steel.name = "Steel";
  steel.mannings = 0.024;
  steel.manningsBottom = 0.035;
  shape.materials = {concrete, steel};
  // Units and value are the same for all five, so the checks below rest on the names and their
  // order, which must be that of the file.
  for (const char* name : {"Diameter", "Rise", "Span", "Embedment Depth", "Wall"}) {
    shapedb::DimensionSpec d;
    d.name = name;
    d.englishUnits = "ft";
    d.metricUnits = "m";
    d.value = -2;
    shape.dimensions.push_back(d);
  }
  WriteSpecs({shape});
  LoadShapeDatabase();

  ASSERT_EQ(g_shapeDatabase.size(), 1u);
  const ShapeDbShape& s = g_shapeDatabase[0];
  EXPECT_EQ(s.GetIcon(), 3);
  ASSERT_EQ(s.m_materials.size(), 2u);
  EXPECT_EQ(s.m_materials[0].m_mannings, 0.012);
  // -1.0 marks a material without a separate bottom value. It differs from the 0.0 that m_mannings
  // holds when nothing was read, so the two defaults are not interchangeable.
  EXPECT_EQ(s.m_materials[0].m_manningsBottom, -1.0);
  EXPECT_EQ(s.m_materials[1].m_manningsBottom, 0.035);
  EXPECT_TRUE(s.m_materials[1].m_entranceTypes.empty());

  ASSERT_EQ(s.m_materials[0].m_entranceTypes.size(), 1u);
  const ShapeDbEntranceType& e = s.m_materials[0].m_entranceTypes[0];
  // Both marks in the name are replaced, not just the first. The replacement has to come after the
  // group is opened, because the file knows the entrance only as "45#d Bevel #d".
  EXPECT_EQ(e.m_name, std::string("45") + kDegree + " Bevel " + kDegree);
  ASSERT_EQ(e.m_inlets.size(), 2u) << "the group was opened under its stored name";
  EXPECT_EQ(e.m_inlets[0].m_name, std::string("0") + kDegree + " Flare");
  ASSERT_EQ(e.m_inlets[0].m_polynomialCoefficients.size(), 8u);
  EXPECT_EQ(e.m_inlets[0].m_polynomialCoefficients[0].m_name, "KE");
  EXPECT_EQ(e.m_inlets[0].m_polynomialCoefficients[7].m_values, std::vector<double>{0.6});
  EXPECT_EQ(e.m_inlets[1].m_polynomialCoefficients.size(), 2u);

  ASSERT_EQ(s.m_dimensions.size(), 5u);
  const char* const order[] = {"Diameter", "Rise", "Span", "Embedment Depth", "Wall"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.m_dimensions[i].m_name, order[i]);
  EXPECT_EQ(s.m_dimensions[3].m_englishUnits, "ft");
  EXPECT_EQ(s.m_dimensions[3].m_metricUnits, "m");
  EXPECT_EQ(s.m_dimensions[3].m_value, -2.0);
  // Stays 0 for a dimension without percent groups; the percent test below sees 1.
  EXPECT_EQ(s.m_dimensions[3].m_percent, 0);
}

TEST_F(ShapeDbLoaderTest, CategoriesStopAtTheFirstGapAndUnitsAreComparedExactly) {
  WriteRaw([](hid_t f) {
    shapedb::WriteStrings(f, "Shape Names", {"Box"});
    H5Object shape = CreateGroup(f, "Box");
    shapedb::WriteStrings(shape.id(), "Material Names", {"Concrete"});
    H5Object material = CreateGroup(shape.id(), "Concrete");
    H5Object categories = CreateGroup(material.id(), "Categories");
    // Category 3 is left out on purpose. Reading counts up from 1 and stops at the first number it
    // can't find, so 4 is never reached and two categories remain.
    for (int n : {1, 2, 4}) {
      H5Object c = CreateGroup(categories.id(), "Category " + std::to_string(n));
      shapedb::WriteString(c.id(), "Name", "C" + std::to_string(n));
      shapedb::WriteString(c.id(), "Group Name", "G" + std::to_string(n));
      if (n != 1) continue;
      for (const char* units : {"English", "english", "Metric"}) {
        // Numbers the tables by the first letter of their units: "English" gets 1, "english" 2 and
        // "Metric" 3. The numbers have no gap, so all three tables are read.
        H5Object t = CreateGroup(c.id(), std::string("Sub Category ") + (units[0] == 'E'   ? "1"
                                                                         : units[0] == 'e' ? "2"
                                                                                           : "3"));
        shapedb::WriteString(t.id(), "Name", units);
        shapedb::WriteString(t.id(), "Units", units);
      }
    }
  });
  LoadShapeDatabase();
  ASSERT_EQ(g_shapeDatabase.size(), 1u);
  const ShapeDbMaterial& m = g_shapeDatabase[0].m_materials.at(0);
  ASSERT_EQ(m.m_categories.size(), 2u);
  EXPECT_EQ(m.m_categories[1].m_name, "C2");
  EXPECT_EQ(m.m_categories[1].m_groupName, "G2");
  const ShapeDbCategory& c = m.m_categories[0];
  // The comparison is case-sensitive and whatever is not exactly "English" goes to the metric
  // list. That leaves one English table and two metric ones, with "english" first as in the file.
  ASSERT_EQ(c.m_englishTables.size(), 1u);
  EXPECT_EQ(c.m_englishTables[0].m_english, 1);
  ASSERT_EQ(c.m_metricTables.size(), 2u);
  EXPECT_EQ(c.m_metricTables[0].m_name, "english");
  EXPECT_EQ(c.m_metricTables[0].m_english, 0);
}

TEST_F(ShapeDbLoaderTest, SizeTableParametersNotesAndPointSets) {
  shapedb::ShapeSpec shape;
  shape.name = "Arch";
  shapedb::MaterialSpec m;
  m.name = "Metal";
  shapedb::TableSpec t;
  t.units = "English";
  // A parameter with a second part loads as two entries: "Span" in ft, then an unnamed one in
  // inches. The two written parameters thus become three and use up the three values of each size.
  t.params.push_back({"Span", "ft", "m", true, "in", "mm", 0});
  t.params.push_back({"Rise", "ft", "m", false, "", "", 0});
  std::vector<double> rising;
  for (int i = 0; i < 19; ++i) rising.push_back(i);
  t.sizes.push_back({{6.0, 3.0, 2.0}, std::string("first"), Outline(rising), 0});
  // The positions go 0, 1, 2, 1 and are back at 0 at index 4. The larger positions from index 7 on
  // must not affect the point count.
  t.sizes.push_back({{7.0, 0.0, 2.5},
                     std::string("last"),
                     Outline({0, 1, 2, 1, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
                     0});
  m.categories.push_back({"", "", {t}, 0});
  shape.materials = {m};
  WriteSpecs({shape});
  LoadShapeDatabase();

  const ShapeDbSizeTable& table =
      g_shapeDatabase.at(0).m_materials.at(0).m_categories.at(0).m_englishTables.at(0);
  ASSERT_EQ(table.m_parameters.size(), 3u);
  EXPECT_EQ(table.m_parameters[0].m_name, "Span");
  EXPECT_TRUE(table.m_parameters[0].m_secondPart);
  EXPECT_EQ(table.m_parameters[0].m_englishUnits, "ft");
  EXPECT_EQ(table.m_parameters[1].m_name, "");
  // The flag is set on both halves of a split parameter. The empty name is what tells the second
  // half from the first.
  EXPECT_TRUE(table.m_parameters[1].m_secondPart);
  EXPECT_EQ(table.m_parameters[1].m_englishUnits, "in");
  // Values are stored per size in the file records but per parameter after loading: these are the
  // middle values of the sizes {6, 3, 2} and {7, 0, 2.5}.
  EXPECT_EQ(table.m_parameters[1].m_values, (std::vector<double>{3.0, 0.0}));
  EXPECT_EQ(table.m_parameters[2].m_name, "Rise");
  EXPECT_FALSE(table.m_parameters[2].m_secondPart);
  EXPECT_EQ(table.m_notes.m_lines, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(table.m_notes.m_name, "");

  ASSERT_EQ(table.m_pointSets.size(), 2u);
  ASSERT_EQ(table.m_pointSets[0].size(), 19u);
  EXPECT_EQ(table.m_pointSets[0][5].x, 5.0);
  EXPECT_EQ(table.m_pointSets[0][5].top, 6.0);
  EXPECT_EQ(table.m_pointSets[0][5].bottom, 2.5);
  // The last size decides: its positions fall back to 0 at point 4.
  EXPECT_EQ(table.m_pointCount, 4);
}

TEST_F(ShapeDbLoaderTest, PointCountIsTheExtentWhenPositionsNeverFallBack) {
  shapedb::ShapeSpec shape;
  shape.name = "Arch";
  shapedb::MaterialSpec m;
  m.name = "Metal";
  shapedb::TableSpec t;
  t.units = "English";
  std::vector<double> rising;
  // Positions run from 0 to 10 in steps of 0.5. The 0 at the start is not a fall back, so the
  // count is the full 21 points, which also shows that outlines longer than 19 are not cut.
  for (int i = 0; i < 21; ++i) rising.push_back(0.5 * i);
  // The size has neither values nor a note, so the outline alone must be enough for the table to
  // load.
  t.sizes.push_back({{}, std::nullopt, Outline(rising), 0});
  m.categories.push_back({"", "", {t}, 0});
  shape.materials = {m};
  WriteSpecs({shape});
  LoadShapeDatabase();
  const ShapeDbSizeTable& table =
      g_shapeDatabase.at(0).m_materials.at(0).m_categories.at(0).m_englishTables.at(0);
  EXPECT_EQ(table.m_pointCount, 21);
  EXPECT_TRUE(table.m_notes.m_lines.empty());
}

TEST_F(ShapeDbLoaderTest, PercentGroupsAreFoundByTheirTextAndMissingOnesLeftOut) {
  WriteRaw([](hid_t f) {
    shapedb::WriteStrings(f, "Shape Names", {"Round"});
    H5Object shape = CreateGroup(f, "Round");
    shapedb::WriteStrings(shape.id(), "Dimension Names", {"Embedment Depth"});
    H5Object dim = CreateGroup(shape.id(), "Embedment Depth");
    // Where a single text is wanted and the dataset holds several, the first is taken.
    shapedb::WriteVarStrings(dim.id(), "English Units", {"in", "ignored"});
    H5Object coeffs = CreateGroup(dim.id(), "Dimension Coefficients");
    // The numbers are turned into text to find their groups: 0.0 looks for "0", 12.5 for "12.5"
    // and 50.0 for "50".
    shapedb::WriteDoubles(coeffs.id(), "Percent", {0.0, 12.5, 50.0});
    for (const char* p : {"0", "12.5"}) {  // "50" is missing
      H5Object g = CreateGroup(coeffs.id(), p);
      shapedb::WriteStrings(g.id(), "Inlet Names", {"Edge #d"});
      H5Object inlet = CreateGroup(g.id(), "Edge #d");
      H5Object poly = CreateGroup(inlet.id(), "Polynomial Coefficients");
      shapedb::WriteStrings(poly.id(), "Names", {"KE", "KS"});
      // Gives the groups different KE values, 0.5 for "0" and 0.7 for "12.5", so that the last
      // check can tell whose inlets were stored.
      shapedb::WriteDoubles(poly.id(), "Values", {p[0] == '0' ? 0.5 : 0.7, 0.5});
    }
  });
  LoadShapeDatabase();
  const ShapeDbDimension& d = g_shapeDatabase.at(0).m_dimensions.at(0);
  EXPECT_EQ(d.m_englishUnits, "in");
  EXPECT_EQ(d.m_metricUnits, "");
  EXPECT_EQ(d.m_percent, 1);
  // 50 is dropped from the percents as well as from the inlet lists. The two run in parallel, and
  // an entry in just one of them would pair later percents with the wrong inlets.
  EXPECT_EQ(d.m_percents, (std::vector<double>{0.0, 12.5}));
  ASSERT_EQ(d.m_inletsByPercent.size(), 2u);
  ASSERT_EQ(d.m_inletsByPercent[1].size(), 1u);
  EXPECT_EQ(d.m_inletsByPercent[1][0].m_name, std::string("Edge ") + kDegree);
  EXPECT_EQ(d.m_inletsByPercent[1][0].m_polynomialCoefficients.at(0).m_values.at(0), 0.7);
}

TEST_F(ShapeDbLoaderTest, SpanToRiseRatiosReplaceTheInletsOwnRows) {
  shapedb::ShapeSpec shape;
  shape.name = "Box";
  shapedb::MaterialSpec m;
  m.name = "Concrete";
  // These rows are written to the file along with the ratios, so an empty polynomial list after
  // loading shows that the loader passed them over.
  shapedb::InletSpec inlet = PolyInlet("Flared", {0.5, 0.5});
  shapedb::RatioSpec r1{"1:1", 1.0, {{"KE", {0.26}}, {"KS", {0.5}}}, {}, 0};
  shapedb::RatioSpec r2{"2:1", std::nullopt, {}, {{"KE", {0.2}}}, 0};
  inlet.ratios = {r1, r2};
  m.entrances.push_back({"Straight", {inlet}, 0});
  shape.materials = {m};
  WriteSpecs({shape});
  LoadShapeDatabase();
  const ShapeDbInlet& in =
      g_shapeDatabase.at(0).m_materials.at(0).m_entranceTypes.at(0).m_inlets.at(0);
  EXPECT_TRUE(in.m_spanToRise);
  EXPECT_TRUE(in.m_polynomialCoefficients.empty());
  ASSERT_EQ(in.m_spanRiseRatios.size(), 2u);
  EXPECT_EQ(in.m_spanRiseRatios[0].m_ratio, 1.0);
  EXPECT_EQ(in.m_spanRiseRatios[0].m_polynomialCoefficients.at(0).m_values.at(0), 0.26);
  // The second ratio was written without a number, which loads as 0.0; the group itself and its
  // rows are still kept.
  EXPECT_EQ(in.m_spanRiseRatios[1].m_ratio, 0.0);
  EXPECT_EQ(in.m_spanRiseRatios[1].m_interpolationCoefficients.at(0).m_name, "KE");
}

TEST_F(ShapeDbLoaderTest, ReadErrorsAbandonOnlyTheirGroupAndShowOneMessagePerLoad) {
  shapedb::ShapeSpec shape;
  shape.name = "Round";
  // The first two materials get damaged below and the third stays whole, which shows that an error
  // in one does not end the reading of the next.
  for (const char* name : {"Two Mannings", "Text Bottom", "Sound"}) {
    shapedb::MaterialSpec m;
    m.name = name;
    m.entrances.push_back({"Straight", {PolyInlet("Edge", {0.5, 0.5})}, 0});
    shape.materials.push_back(m);
  }
  shapedb::DimensionSpec d;
  d.name = "Diameter";
  d.value = -2;
  shape.dimensions = {d};
  // No material above sets a Mannings value, so these names are still free. The first gets two
  // numbers where one is expected, the second a text where a number is expected.
  WriteSpecs({shape}, [](hid_t f) {
    H5Object first(H5Gopen2(f, "Round/Two Mannings", H5P_DEFAULT), H5Gclose);
    shapedb::WriteDoubles(first.id(), "Mannings", {0.012, 0.013});
    H5Object second(H5Gopen2(f, "Round/Text Bottom", H5P_DEFAULT), H5Gclose);
    shapedb::WriteDouble(second.id(), "Mannings", 0.024);
    shapedb::WriteString(second.id(), "Mannings Bottom", "0.035");
  });

  qv7test::ScriptedMessages messages;
  messages.Expect("Error reading HDF5 file.");
  LoadShapeDatabase();
  // Two groups are damaged, yet the load shows one message.
  ASSERT_EQ(messages.calls().size(), 1u);
  EXPECT_EQ(messages.calls()[0].severity, 2);

  ASSERT_EQ(g_shapeDatabase.size(), 1u);
  const ShapeDbShape& s = g_shapeDatabase[0];
  ASSERT_EQ(s.m_materials.size(), 3u) << "partial records are kept";
  EXPECT_EQ(s.m_materials[0].m_name, "Two Mannings");
  // The error comes at the first value, so the default stays and the entrances, read later, are
  // missing.
  EXPECT_EQ(s.m_materials[0].m_mannings, 0.0);
  EXPECT_TRUE(s.m_materials[0].m_entranceTypes.empty());
  // This material fails one step later: the value read before the error is kept, the bottom value
  // stays at -1.0 and the entrances are again not reached.
  EXPECT_EQ(s.m_materials[1].m_mannings, 0.024);
  EXPECT_EQ(s.m_materials[1].m_manningsBottom, -1.0);
  EXPECT_TRUE(s.m_materials[1].m_entranceTypes.empty());
  EXPECT_EQ(s.m_materials[2].m_entranceTypes.size(), 1u) << "reading goes on after the damage";
  // The dimensions belong to the shape, not to a damaged material, so they are still read.
  EXPECT_EQ(s.m_dimensions.size(), 1u);

  // The next load reports again.
  messages.Expect("Error reading HDF5 file.");
  LoadShapeDatabase();
  EXPECT_EQ(messages.calls().size(), 2u);
  EXPECT_EQ(g_shapeDatabase.size(), 1u) << "the load replaces, never appends";
}

// Entries that break the invariants the lookups and the engine rely on.
TEST_F(ShapeDbLoaderTest, InconsistentEntriesAreTrimmedOrPaddedWithOneWarning) {
  // One kind of damage. build changes the records before the file is written, raw changes the
  // finished file, and either may be null; check then looks at the loaded table and inlet.
  struct Case {
    const char* label;
    std::function<void(shapedb::TableSpec&, shapedb::InletSpec&)> build;
    std::function<void(hid_t)> raw;
    std::function<void(const ShapeDbSizeTable&, const ShapeDbInlet&)> check;
  };
  std::vector<double> rising;
  for (int i = 0; i < 19; ++i) rising.push_back(i);
  const std::vector<Case> cases = {
      {"short coefficient column", nullptr,
       [](hid_t f) {
         H5Object poly(
             H5Gopen2(f, "S/M/Entrance Types/E/Edge/Polynomial Coefficients", H5P_DEFAULT),
             H5Gclose);
         H5Ldelete(poly.id(), "Values 2", H5P_DEFAULT);
         // The column gets five numbers for eight rows.
         shapedb::WriteDoubles(poly.id(), "Values 2", {1, 2, 3, 4, 5});
       },
       [](const ShapeDbSizeTable&, const ShapeDbInlet& in) {
         // Rows without a number in every column are cut, leaving KE to A2. The last one holds 0.3
         // from the first column and 5 from the second.
         ASSERT_EQ(in.m_polynomialCoefficients.size(), 5u);
         EXPECT_EQ(in.m_polynomialCoefficients[4].m_name, "A2");
         EXPECT_EQ(in.m_polynomialCoefficients[4].m_values, (std::vector<double>{0.3, 5}));
       }},
      {"short interpolation names", nullptr,
       [](hid_t f) {
         H5Object g(H5Gopen2(f, "S/M/Entrance Types/E/Edge", H5P_DEFAULT), H5Gclose);
         H5Object interp = CreateGroup(g.id(), "Interpolation Coefficients");
         shapedb::WriteStrings(interp.id(), "Names", {"KE", "KS"});
         // Three values for two names: the value without a name is dropped.
         shapedb::WriteDoubles(interp.id(), "Values", {0.5, 0.5, 0.3});
       },
       [](const ShapeDbSizeTable&, const ShapeDbInlet& in) {
         EXPECT_EQ(in.m_interpolationCoefficients.size(), 2u);
       }},
      {"parameter with fewer values than sizes",
       [](shapedb::TableSpec& t, shapedb::InletSpec&) { t.sizes[2].values.pop_back(); }, nullptr,
       [](const ShapeDbSizeTable& t, const ShapeDbInlet&) {
         // The third size has lost its "Rise" value, so the whole table is cut to two sizes.
         // Parameters, outlines and notes share the size index and must stay equally long.
         EXPECT_EQ(t.m_parameters[0].m_values.size(), 2u);
         EXPECT_EQ(t.m_parameters[1].m_values.size(), 2u);
         EXPECT_EQ(t.m_pointSets.size(), 2u);
         EXPECT_EQ(t.m_notes.m_lines, (std::vector<std::string>{"a", "b"}));
       }},
      {"12-point outline",
       [](shapedb::TableSpec& t, shapedb::InletSpec&) {
         // The last point left is number 11, with x 11, top 12 and bottom 5.5. Loading repeats it
         // at indexes 12 to 18 to reach 19 points.
         for (shapedb::SizeSpec& s : t.sizes) s.outline.resize(12);
       },
       nullptr,
       [](const ShapeDbSizeTable& t, const ShapeDbInlet&) {
         ASSERT_EQ(t.m_pointSets.size(), 3u);
         ASSERT_EQ(t.m_pointSets[1].size(), 19u);
         EXPECT_EQ(t.m_pointSets[1][18].x, 11.0) << "padded with the last point";
         EXPECT_EQ(t.m_pointSets[1][18].top, 12.0);
         EXPECT_EQ(t.m_pointSets[1][12].bottom, 5.5);
       }},
      {"short notes",
       [](shapedb::TableSpec& t, shapedb::InletSpec&) {
         t.sizes[1].note.reset();
         t.sizes[2].note.reset();
       },
       [](hid_t f) {
         H5Object notes(
             H5Gopen2(f, "S/M/Categories/Category 1/Sub Category 1/Parameters/Notes", H5P_DEFAULT),
             H5Gclose);
         H5Ldelete(notes.id(), "Data", H5P_DEFAULT);
         shapedb::WriteStrings(notes.id(), "Data", {"only"});
       },
       [](const ShapeDbSizeTable& t, const ShapeDbInlet&) {
         // Missing notes are filled with empty lines up to the three sizes. Unlike missing values,
         // they do not cost the table any sizes.
         EXPECT_EQ(t.m_notes.m_lines, (std::vector<std::string>{"only", "", ""}));
         EXPECT_EQ(t.m_parameters[0].m_values.size(), 3u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    shapedb::ShapeSpec shape;
    shape.name = "S";
    shapedb::MaterialSpec m;
    m.name = "M";
    shapedb::InletSpec inlet = PolyInlet("Edge", {0.5, 0.5, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    // A second value per row makes the writer produce the "Values 2" column that the first case
    // replaces.
    for (shapedb::CoefficientRow& row : inlet.polynomial) row.values.push_back(9.0);
    shapedb::TableSpec t;
    t.units = "English";
    t.params.push_back({"Span", "ft", "m", false, "", "", 0});
    t.params.push_back({"Rise", "ft", "m", false, "", "", 0});
    t.sizes.push_back({{1, 2}, std::string("a"), Outline(rising), 0});
    t.sizes.push_back({{3, 4}, std::string("b"), Outline(rising), 0});
    t.sizes.push_back({{5, 6}, std::string("c"), Outline(rising), 0});
    // Must run before the records are copied into the material and shape below; later changes to t
    // or inlet would not reach the file.
    if (c.build) c.build(t, inlet);
    m.entrances.push_back({"E", {inlet}, 0});
    m.categories.push_back({"", "", {t}, 0});
    shape.materials = {m};
    WriteSpecs({shape}, c.raw);

    qv7test::ScriptedMessages messages;
    messages.Expect("ShapeDB.dat holds inconsistent entries; some were trimmed or padded.");
    // SetUp runs once for the whole test, so without this a failed load could be checked against
    // the shapes of the case before.
    ResetShapeDatabase();
    LoadShapeDatabase();
    EXPECT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls().at(0).severity, 2);
    const ShapeDbMaterial& mat = g_shapeDatabase.at(0).m_materials.at(0);
    c.check(mat.m_categories.at(0).m_englishTables.at(0), mat.m_entranceTypes.at(0).m_inlets.at(0));
  }
}

// Checks that shape records own everything below them: the source is destroyed before the copy is
// read, so storage shared with it would no longer be valid.
TEST(ShapeDbRecordTest, ACopySurvivesItsSource) {
  auto source = std::make_unique<ShapeDbShape>();
  source->m_name = "Round";
  ShapeDbDimension d;
  d.m_name = "Embedment Depth";
  d.m_percents = {0.0, 0.5};
  ShapeDbInlet inlet;
  inlet.m_name = "Edge";
  inlet.m_polynomialCoefficients.push_back({"KE", {0.5}});
  d.m_inletsByPercent = {{inlet}, {inlet}};
  // Changes one of two inlets copied from the same object. Finding 0.9 in the copy later shows
  // that nested values are carried over as they stand, at the deepest level.
  d.m_inletsByPercent[1][0].m_polynomialCoefficients[0].m_values[0] = 0.9;
  source->m_dimensions.push_back(d);
  ShapeDbMaterial m;
  m.m_name = "Concrete";
  m.m_entranceTypes.push_back({"Straight", {inlet}});
  source->m_materials.push_back(m);

  ShapeDbShape copy = *source;
  source.reset();
  ASSERT_EQ(copy.m_dimensions.size(), 1u);
  EXPECT_EQ(copy.m_dimensions[0].m_inletsByPercent[1][0].m_polynomialCoefficients[0].m_values[0],
            0.9);
  EXPECT_EQ(copy.m_materials[0].m_entranceTypes[0].m_inlets[0].m_name, "Edge");
}

TEST(ShapeDbRecordTest, DefaultsAndIcons) {
  ShapeDbShape shape;
  EXPECT_EQ(shape.GetIcon(), 6);
  EXPECT_FALSE(shape.m_defineGeometry);
  // Stored values 0, 1 and 2 map to 3, 4 and 5. Values outside that range, here 3 and -1, give 6,
  // the same as a shape whose icon was never set.
  for (const auto& [value, icon] :
       std::vector<std::pair<int, int>>{{0, 3}, {1, 4}, {2, 5}, {3, 6}, {-1, 6}}) {
    shape.SetIcon(value);
    EXPECT_EQ(shape.GetIcon(), icon) << value;
  }
  EXPECT_EQ(ShapeDbMaterial().m_manningsBottom, -1.0);
  EXPECT_EQ(ShapeDbMaterial().m_mannings, 0.0);
  EXPECT_EQ(ShapeDbSizeTable().m_english, 0);
  EXPECT_EQ(ShapeDbSizeTable().m_pointCount, 0);
  EXPECT_EQ(ShapeDbDimension().m_percent, 0);
  EXPECT_EQ(ShapeDbSpanRiseRatio().m_ratio, 0.0);
}

}  // namespace

}  // namespace shape_db_loader_test_file
