// The shape database generator: its table format, what it refuses, and the file it writes, read
// back by the program's own loader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"
#include "foundation/text/text_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"
#include "tools/shapedb_gen/shape_tables.h"

// POSIX leaves the declaration of environ to the program. RunGenerator passes it on, so the
// generator runs in the environment of the tests.
extern char** environ;

namespace shapedb_gen_test_file {

namespace {

// The bytes expected in a loaded name where the table text has "#d".
const char* const kDegree = "\xC2\xBA";

// Nineteen PT lines for one size. Point i has a_scale * i as its first number and a_scale * 2 as
// its second, so the scale tells two outlines apart: at 0.2 the last point begins 3.6 0.4.
std::string Outline19(double a_scale) {
  std::string text;
  for (int i = 0; i < 19; ++i)
    text +=
        "        PT " + std::to_string(a_scale * i) + " " + std::to_string(a_scale * 2) + " 0\n";
  return text;
}

// A full polynomial group in the order the format demands: KE, KS, then A0 to A5. It ends in a
// line break, so that more table text can follow directly.
const std::string kEightRows =
    "      POLY KE 0.5\n      POLY KS 0.5\n      POLY A0 0.1\n      POLY A1 0.2\n"
    "      POLY A2 -0.03\n      POLY A3 0.004\n      POLY A4 -0.0005\n      POLY A5 0.00006\n";

// Builds the table text for the round trip and for the generator run. It mixes the variants on
// purpose: a CR LF line among LF lines, names holding '/' and "#d", inlets with eight rows, two
// rows, interpolation rows and ratios, a table and a category without names, and a dimension with
// and without percents. The round-trip test checks values by position, so a change here needs the
// matching change there.
std::string FullTable() {
  std::string interp = "      INTERP KE 0.9\n      INTERP KS 0.5\n";
  // Ten HWD rows join KE and KS to make the 12 rows an interpolation group must have. Each value
  // equals the number in its name.
  for (const char* x : {"0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
    interp += std::string("      INTERP HWD") + x + " " + x + "\n";
  return "# A table that uses every keyword\r\n"
         "SHAPE 1 Test Arch\n"
         "ICON 2\n"
         "DEFINE_GEOMETRY 1\n"
         "MATERIAL Metal\n"
         "  MANNINGS 0.024\n"
         "  MANNINGS_BOTTOM 0.035\n"
         "  ENTRANCE 45#d Flares\n"
         "    INLET 3/4 in Chamfers #d\n" +
         kEightRows +
         "    INLET Tapered\n"
         "      POLY KE 0.2\n"
         "      POLY KS 0.5\n"
         "    INLET Table Form\n" +
         interp +
         "    INLET By Ratio\n"
         "      RATIO 1:1\n"
         "        VALUE 1\n"
         "        POLY KE 0.26 0.3\n"
         "        POLY KS 0.5 0.5\n"
         "      RATIO 2:1\n"
         "        VALUE 2\n" +
         kEightRows +
         "  CATEGORY Horizontal\n"
         "    GROUP_NAME HE\n"
         "    TABLE 2-2/3 x 1/2 in\n"
         "      GROUP_NAME small\n"
         "      UNITS English\n"
         "      PARAM Span | in | mm\n"
         "      PARAM2 ft | -\n"
         "      PARAM Area | ft^2 | m^2\n"
         "      SIZE 23 1 1.8\n"
         "        NOTE 14 x 23 in\n" +
         Outline19(0.1) + "      SIZE 30 0 3.3\n" + Outline19(0.2) +
         "    TABLE\n"
         "      UNITS Metric\n"
         "      PARAM Span | - | mm\n"
         "      SIZE 600\n"
         "  CATEGORY\n"
         "DIMENSION Span\n"
         "  ENGLISH_UNITS ft\n"
         "  METRIC_UNITS m\n"
         "  VALUE -1\n"
         "DIMENSION Embedment Depth\n"
         "  ENGLISH_UNITS in\n"
         "  METRIC_UNITS mm\n"
         "  VALUE -2\n"
         "  PERCENT 0\n"
         "    INLET A\n" +
         kEightRows + "    INLET B\n" + kEightRows + "    INLET C\n" + kEightRows +
         "    INLET D\n" + kEightRows +
         "  PERCENT 0.2\n"
         "    INLET A\n" +
         kEightRows + "    INLET B\n" + kEightRows + "    INLET C\n" + kEightRows +
         "    INLET D\n" + kEightRows;
}

// Runs both stages a table must pass. Validation is reached only after a successful parse, so
// a_error comes from the first stage that refuses.
bool Parse(const std::string& a_text, shapedb::ShapeSpec& a_shape, std::string& a_error) {
  return shapedb::ParseShapeTable(a_text, "t.txt", a_shape, a_error) &&
         shapedb::ValidateShape(a_shape, a_error);
}

// Sends one table through the parser, the validation, the writer and the program's loader, then
// compares the loaded records with the text of FullTable. A disagreement between writer and loader
// about the file layout shows up here.
TEST(ShapeTableTest, EveryKeywordRoundTripsThroughTheLoader) {
  shapedb::ShapeSpec shape;
  std::string error;
  ASSERT_TRUE(Parse(FullTable(), shape, error)) << error;
  qv7test::ScopedTempDir dir;
  const std::string path = dir.path() + "db.dat";
  shapedb::WriteDatabase(path, {shape});

  // The database is global, so it is emptied before the load and again at the end; otherwise
  // shapes of another test could be counted here or these could leak into the next one.
  ResetShapeDatabase();
  {
    qv7test::ScriptedMessages quiet;
    LoadShapeDatabaseFrom(path);
  }
  ASSERT_EQ(g_shapeDatabase.size(), 1u);
  const ShapeDbShape& s = g_shapeDatabase[0];
  EXPECT_EQ(s.m_name, "Test Arch");
  // The icon does not come back as written: ICON 2 in the table is expected as 5.
  EXPECT_EQ(s.GetIcon(), 5);
  EXPECT_TRUE(s.m_defineGeometry);

  const ShapeDbMaterial& m = s.m_materials.at(0);
  // Compared exactly, so the number must survive the text and the file without any rounding.
  EXPECT_EQ(m.m_mannings, 0.024);
  EXPECT_EQ(m.m_manningsBottom, 0.035);
  const ShapeDbEntranceType& e = m.m_entranceTypes.at(0);
  EXPECT_EQ(e.m_name, std::string("45") + kDegree + " Flares");
  ASSERT_EQ(e.m_inlets.size(), 4u);
  EXPECT_EQ(e.m_inlets[0].m_name, std::string("3/4 in Chamfers ") + kDegree);
  ASSERT_EQ(e.m_inlets[0].m_polynomialCoefficients.size(), 8u) << "a name holding '/' is found";
  EXPECT_EQ(e.m_inlets[0].m_polynomialCoefficients[7].m_name, "A5");
  EXPECT_EQ(e.m_inlets[0].m_polynomialCoefficients[7].m_values, std::vector<double>{0.00006});
  // The short form of a polynomial group, with KE and KS alone.
  EXPECT_EQ(e.m_inlets[1].m_polynomialCoefficients.size(), 2u);
  // KE and KS take places 0 and 1, so HWD0.5 is at 2 and HWD9 at 11.
  ASSERT_EQ(e.m_inlets[2].m_interpolationCoefficients.size(), 12u);
  EXPECT_EQ(e.m_inlets[2].m_interpolationCoefficients[2].m_name, "HWD0.5");
  EXPECT_EQ(e.m_inlets[2].m_interpolationCoefficients[11].m_values, std::vector<double>{9.0});
  const ShapeDbInlet& ratios = e.m_inlets[3];
  // Set for the inlet that has RATIO groups; its coefficients then lie under each ratio and not at
  // the inlet itself.
  EXPECT_TRUE(ratios.m_spanToRise);
  ASSERT_EQ(ratios.m_spanRiseRatios.size(), 2u);
  EXPECT_EQ(ratios.m_spanRiseRatios[0].m_name, "1:1");
  // A row may hold several columns; both values of the KE line must arrive in order.
  EXPECT_EQ(ratios.m_spanRiseRatios[0].m_polynomialCoefficients.at(0).m_values,
            (std::vector<double>{0.26, 0.3}));
  EXPECT_EQ(ratios.m_spanRiseRatios[1].m_ratio, 2.0);

  ASSERT_EQ(m.m_categories.size(), 2u);
  const ShapeDbCategory& c = m.m_categories[0];
  EXPECT_EQ(c.m_name, "Horizontal");
  EXPECT_EQ(c.m_groupName, "HE");
  // The category has two TABLE entries, which UNITS sorts into separate English and metric lists.
  ASSERT_EQ(c.m_englishTables.size(), 1u);
  ASSERT_EQ(c.m_metricTables.size(), 1u);
  // A "-" in the table stands for no unit and arrives as an empty text.
  EXPECT_EQ(c.m_metricTables[0].m_parameters.at(0).m_englishUnits, "");
  EXPECT_EQ(c.m_metricTables[0].m_parameters.at(0).m_metricUnits, "mm");
  const ShapeDbSizeTable& t = c.m_englishTables[0];
  EXPECT_EQ(t.m_name, "2-2/3 x 1/2 in");
  EXPECT_EQ(t.m_groupName, "small");
  ASSERT_EQ(t.m_parameters.size(), 3u);
  // The SIZE lines are turned into columns: "23 1 1.8" and "30 0 3.3" give 23, 30 for Span, 1, 0
  // for its second part and 1.8, 3.3 for Area.
  EXPECT_EQ(t.m_parameters[0].m_values, (std::vector<double>{23, 30}));
  // PARAM2 becomes a parameter entry of its own, marked as the second part of the one before it.
  EXPECT_TRUE(t.m_parameters[1].m_secondPart);
  EXPECT_EQ(t.m_parameters[1].m_englishUnits, "ft");
  EXPECT_EQ(t.m_parameters[1].m_metricUnits, "");
  EXPECT_EQ(t.m_parameters[1].m_values, (std::vector<double>{1, 0}));
  EXPECT_EQ(t.m_parameters[2].m_name, "Area");
  EXPECT_EQ(t.m_parameters[2].m_englishUnits, "ft^2");
  // The second size has no NOTE but still gets an empty line, which keeps the notes in step with
  // the sizes.
  EXPECT_EQ(t.m_notes.m_lines, (std::vector<std::string>{"14 x 23 in", ""}));
  ASSERT_EQ(t.m_pointSets.size(), 2u);
  ASSERT_EQ(t.m_pointSets[1].size(), 19u);
  // Size 30 was written with scale 0.2, so its last point has x = 0.2 * 18 = 3.6 and top = 0.2 * 2
  // = 0.4.
  EXPECT_DOUBLE_EQ(t.m_pointSets[1][18].x, 3.6);
  EXPECT_DOUBLE_EQ(t.m_pointSets[1][18].top, 0.4);
  EXPECT_EQ(t.m_pointCount, 19);
  // A category without tables is kept, not dropped.
  EXPECT_TRUE(m.m_categories[1].m_englishTables.empty());

  ASSERT_EQ(s.m_dimensions.size(), 2u);
  EXPECT_EQ(s.m_dimensions[0].m_englishUnits, "ft");
  EXPECT_EQ(s.m_dimensions[0].m_value, -1.0);
  // The flag is 0 for a dimension without PERCENT groups and 1 for the one that has them.
  EXPECT_EQ(s.m_dimensions[0].m_percent, 0);
  const ShapeDbDimension& d = s.m_dimensions[1];
  EXPECT_EQ(d.m_percent, 1);
  EXPECT_EQ(d.m_percents, (std::vector<double>{0.0, 0.2}));
  ASSERT_EQ(d.m_inletsByPercent.size(), 2u);
  // Each percent lists four inlets, as many as the first entrance type of the material has.
  EXPECT_EQ(d.m_inletsByPercent[1].size(), 4u);
  ResetShapeDatabase();
}

// Feeds broken tables to Parse and expects each to be refused with a message that holds the given
// fragment. Add a case here when the format gets a new rule.
TEST(ShapeTableTest, RefusesWhatTheFormatForbids) {
  const std::string head = "SHAPE 1 S\nMATERIAL M\n  ENTRANCE E\n    INLET I\n";
  // Ends after UNITS, so a case can go straight on with parameters and sizes.
  const std::string table = "SHAPE 1 S\nMATERIAL M\n  CATEGORY\n    TABLE\n      UNITS English\n";
  struct Case {
    const char* label;
    std::string text;
    const char* fragment;
  };
  // Where a fragment has a line number, it counts from 1 in the joined text. Several cases are
  // valid tables changed in one place: "seven rows" cuts kEightRows before its A5 line, and
  // "eleven interpolation rows" leaves out HWD9, so KE, KS and nine HWD rows remain.
  const std::vector<Case> cases = {
      {"unknown keyword", head + "      POLYNOMIAL KE 1\n", "t.txt:5: unknown keyword"},
      {"row outside an inlet", "SHAPE 1 S\nMATERIAL M\n  POLY KE 1\n", "t.txt:3: POLY outside"},
      {"property before SHAPE", "ICON 1\nSHAPE 1 S\n", "t.txt:1: ICON before SHAPE"},
      {"second SHAPE", "SHAPE 1 S\nSHAPE 2 T\n", "a second SHAPE"},
      {"no SHAPE", "# only a comment\n", "no SHAPE"},
      {"decimal comma", head + "      POLY KE 0,5\n      POLY KS 0.5\n", "not a number"},
      {"seven rows", head + kEightRows.substr(0, kEightRows.rfind("      POLY A5")), "8 or 2 rows"},
      {"KE not first", head + "      POLY KS 0.5\n      POLY KE 0.5\n",
       "row 0 of the polynomial group is not KE"},
      {"row names out of order",
       head +
           "      POLY KE 0.5\n      POLY KS 0.5\n      POLY A1 1\n      POLY A0 1\n      POLY A2 1\n"
           "      POLY A3 1\n      POLY A4 1\n      POLY A5 1\n",
       "row 2 is \"A1\""},
      {"eleven interpolation rows",
       head + "      INTERP KE 0.5\n      INTERP KS 0.5\n      INTERP HWD0.5 1\n"
              "      INTERP HWD1 1\n      INTERP HWD2 1\n      INTERP HWD3 1\n"
              "      INTERP HWD4 1\n      INTERP HWD5 1\n      INTERP HWD6 1\n"
              "      INTERP HWD7 1\n      INTERP HWD8 1\n",
       "12 rows, not 11"},
      {"uneven columns", head + "      POLY KE 0.5 0.5\n      POLY KS 0.5\n",
       "differ in value count"},
      {"rows and ratios",
       head + "      POLY KE 0.2\n      POLY KS 0.5\n      RATIO R\n        VALUE 1\n"
              "        POLY KE 0.2\n        POLY KS 0.5\n",
       "holds rows and ratios"},
      {"inlet without rows", head, "has no coefficients"},
      {"two inlets of one name",
       head + "      POLY KE 0.2\n      POLY KS 0.5\n    INLET I\n      POLY KE 0.2\n"
              "      POLY KS 0.5\n",
       "two inlets named \"I\""},
      {"name as an absolute path", "SHAPE 1 S\nMATERIAL /M\n", "cannot begin or end with '/'"},
      {"size value count", table + "      PARAM Span | ft | m\n      SIZE 1 2\n",
       "gives 2 values for 1 parameter"},
      {"no unit for the table's system", table + "      PARAM Span | - | m\n      SIZE 1\n",
       "has no unit"},
      {"PARAM2 first", table + "      PARAM2 in | mm\n", "PARAM2 without a PARAM"},
      {"PARAM after SIZE",
       table + "      PARAM Span | ft | m\n      SIZE 1\n      PARAM Rise | ft | m\n",
       "after the first SIZE"},
      {"short outline", table + "      SIZE\n        PT 0 1 0 1 1 0\n", "outline of 2 points"},
      {"only some outlines", table + "      SIZE\n" + Outline19(1) + "      SIZE\n",
       "only some sizes"},
      {"table without UNITS", "SHAPE 1 S\nMATERIAL M\n  CATEGORY\n    TABLE\n", "without UNITS"},
      {"percent lacking an inlet of entrance type 1",
       head +
           "      POLY KE 0.2\n      POLY KS 0.5\n    INLET J\n      POLY KE 0.2\n      POLY KS 0.5\n"
           "DIMENSION Embedment Depth\n  PERCENT 0\n    INLET I\n      POLY KE 0.2\n      POLY KS 0.5\n",
       "lacks an inlet of entrance type 1"},
      {"percents of unequal inlet counts",
       "SHAPE 1 S\nDIMENSION D\n  PERCENT 0\n    INLET I\n      POLY KE 0.2\n      POLY KS 0.5\n"
       "  PERCENT 0.5\n",
       "percent 0.5 lists 0 inlets"},
      {"falling percents", "SHAPE 1 S\nDIMENSION D\n  PERCENT 0.5\n  PERCENT 0.2\n",
       "percents must rise"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all of them share the same two checks.
    SCOPED_TRACE(c.label);
    shapedb::ShapeSpec shape;
    std::string error;
    EXPECT_FALSE(Parse(c.text, shape, error));
    // The refusal alone would not be enough: a case could fail for a reason other than the one it
    // is meant to show.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(ShapeTableTest, ShapeCodesRunFromOneWithoutGaps) {
  // Makes shapes with just a code and a name, which is all these checks rely on.
  auto shapes = [](std::vector<int> codes) {
    std::vector<shapedb::ShapeSpec> list;
    for (int code : codes) {
      shapedb::ShapeSpec s;
      s.code = code;
      s.name = "S" + std::to_string(code) + (code == 7 ? "" : "x");
      list.push_back(s);
    }
    return list;
  };
  std::string error;
  // Codes in any order are accepted and sorted in place: 3, 1, 2 becomes 1, 2, 3.
  std::vector<shapedb::ShapeSpec> ordered = shapes({3, 1, 2});
  ASSERT_TRUE(shapedb::OrderShapes(ordered, error)) << error;
  EXPECT_EQ(ordered[0].code, 1);
  EXPECT_EQ(ordered[2].code, 3);
  // Code 2 is absent between 1 and 3.
  std::vector<shapedb::ShapeSpec> gap = shapes({1, 3});
  EXPECT_FALSE(shapedb::OrderShapes(gap, error));
  EXPECT_NE(error.find("gap"), std::string::npos) << error;
  std::vector<shapedb::ShapeSpec> repeat = shapes({1, 2, 2});
  EXPECT_FALSE(shapedb::OrderShapes(repeat, error));
  EXPECT_NE(error.find("repeats"), std::string::npos) << error;
}

// The generator and the program each have their own function for turning a percent into text. Both
// are held to the same literal names, so that neither can drift from the other: 50.0 must give
// "50" and 12.5 must give "12.5" in both.
TEST(ShapeTableTest, PercentGroupsAreNamedAsTheLoaderWritesNumbers) {
  struct Case {
    double value;
    const char* name;
  };
  for (const Case& c : std::vector<Case>{
           {0.0, "0"}, {0.2, "0.2"}, {0.5, "0.5"}, {12.5, "12.5"}, {50.0, "50"}, {100.0, "100"}}) {
    EXPECT_EQ(shapedb::PercentGroupName(c.value), c.name);
    EXPECT_EQ(DoubleToString(c.value), c.name);
  }
}

// Runs the generator; its standard error goes to a file.
int RunGenerator(const std::vector<std::string>& a_args, const std::string& a_errFile) {
  // The tool is taken from the build folder, so it must have been built before this test runs.
  const std::string tool = std::string(QV7_BINARY_DIR) + "/bin/shapedb_gen";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file is truncated at each run, so it holds the messages of the latest run only.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, a_errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {tool};
  args.insert(args.end(), a_args.begin(), a_args.end());
  std::vector<char*> argv;
  // The pointers go into the strings of args, which is complete by now and must outlive the spawn
  // call. The list ends with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly. The result is -1 both when the tool did not
  // start and when a signal ended it, which no exit status can equal.
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real tool in four steps that build on each other: a bad table beside a good one, the
// good one alone, a gap in the codes with the earlier output in place, and a call without the
// output option.
TEST(ShapeDbGeneratorTest, WritesOnlyWhenEveryTableIsSound) {
  qv7test::ScopedTempDir dir;
  const std::string good = dir.path() + "01_good.txt";
  const std::string bad = dir.path() + "02_bad.txt";
  const std::string out = dir.path() + "ShapeDB.dat";
  qv7test::WriteFileBytes(good, FullTable());
  qv7test::WriteFileBytes(
      bad,
      "SHAPE 2 Bad\nMATERIAL M\n  ENTRANCE E\n    INLET I\n      POLY KS 0.5\n      POLY KE 0.5\n");

  // One faulty table makes the whole run fail with status 1, although the other one is sound.
  EXPECT_EQ(RunGenerator({"--out", out, good, bad}, dir.path() + "err.txt"), 1);
  const std::string err = qv7test::ReadFileBytes(dir.path() + "err.txt");
  EXPECT_NE(err.find("02_bad.txt:4: inlet \"I\": row 0 of the polynomial group is not KE"),
            std::string::npos)
      << err;
  EXPECT_NE(access(out.c_str(), F_OK), 0) << "nothing is written";

  EXPECT_EQ(RunGenerator({"--out", out, good}, dir.path() + "err.txt"), 0)
      << qv7test::ReadFileBytes(dir.path() + "err.txt");
  // After a success no file with the ".partial" ending may remain beside the output.
  EXPECT_NE(access((out + ".partial").c_str(), F_OK), 0);
  // Emptied first, so that the name found can only come from the file just written.
  ResetShapeDatabase();
  LoadShapeDatabaseFrom(out);
  EXPECT_EQ(GetShapeNames(), std::vector<std::string>{"Test Arch"});
  ResetShapeDatabase();

  // A gap in the shape codes is refused as a whole and leaves the earlier file alone.
  qv7test::WriteFileBytes(bad, "SHAPE 3 Later\n");
  // The codes are now 1 and 3. Each table can be read by itself; it is the set that is refused.
  EXPECT_EQ(RunGenerator({"--out", out, good, bad}, dir.path() + "err.txt"), 1);
  EXPECT_NE(qv7test::ReadFileBytes(dir.path() + "err.txt").find("gap"), std::string::npos);
  // Loading the output again shows that it still holds the shape of the successful run.
  LoadShapeDatabaseFrom(out);
  EXPECT_EQ(GetShapeNames(), std::vector<std::string>{"Test Arch"});
  ResetShapeDatabase();

  // Without "--out" the tool answers 2, which sets a wrong call apart from refused tables.
  EXPECT_EQ(RunGenerator({good}, dir.path() + "err.txt"), 2);
}

}  // namespace

}  // namespace shapedb_gen_test_file
