// The generated "ShapeDB.dat" beside the test binaries, loaded by our reader, plus one look at it
// with the HDF5 tools that shares no code with our reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "foundation/files/files_folders.h"
#include "foundation/shape_db/shape_db.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"

// POSIX leaves the declaration of this variable to the program. DumpHeader passes it on so that
// the child process inherits the environment.
extern char** environ;

namespace shape_db_seed_test_file {

namespace {

// The h5dump test opens this path directly. The fixture reaches the same file through the program
// folder, so the two must keep naming the same directory.
const std::string kShapeDb = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

// HW/D at zero slope from the stored row list KE, KS, A0..A5.
double Polynomial(const std::vector<ShapeDbValueList>& a_rows, double a_x) {
  // power holds a_x to the power i, starting at 1 for A0. For a_x = 2 the sum is A0 + 2 A1 + 4 A2
  // + 8 A3 + 16 A4 + 32 A5.
  double hw = 0.0, power = 1.0;
  for (int i = 0; i < 6; ++i) {
    // The offset 2 skips KE and KS. at() throws when a list has fewer than eight rows, so two-row
    // lists must be filtered out before the call.
    hw += a_rows.at(2 + i).m_values.at(0) * power;
    power *= a_x;
  }
  return hw;
}

// Loads the generated file afresh for each test and resets the global database and folders
// afterwards, so the tests can read g_shapeDatabase directly.
class ShapeDbSeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    SetProgramFolder(std::string(QV7_BINARY_DIR) + "/bin/");
    qv7test::ScriptedMessages quiet;  // the shipped file loads without a message
    LoadShapeDatabase();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies may
    // index the database without checking that it loaded.
    ASSERT_FALSE(g_shapeDatabase.empty()) << kShapeDb << " did not load";
  }
  void TearDown() override {
    ResetShapeDatabase();
    ResetFilesFolders();
  }
};

TEST_F(ShapeDbSeedTest, ElevenShapesInCodeOrder) {
  const std::vector<std::string> expected = {"Circular",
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
  EXPECT_EQ(GetShapeNames(), expected);
  // Index 4 is "User Defined", the fifth name in the list above.
  EXPECT_TRUE(g_shapeDatabase[4].m_defineGeometry);
  EXPECT_FALSE(g_shapeDatabase[0].m_defineGeometry);
}

TEST_F(ShapeDbSeedTest, CircularMaterialsEntranceTypesAndStraightRowsKeepTheirPositions) {
  const ShapeDbShape& circle = g_shapeDatabase.at(0);
  ASSERT_GE(circle.m_materials.size(), 4u);
  // Name and Manning's value expected for the first four materials. An empty name means that the
  // name is not compared, though the value still is.
  const std::vector<std::pair<std::string, double>> materials = {{"Concrete", 0.012},
                                                                 {"Corrugated Steel", 0.024},
                                                                 {"Corrugated Aluminum", 0.024},
                                                                 {"", 0.012}};
  // The published a0 of each eq number, and the eq order of each material's straight inlets.
  const std::vector<std::pair<int, double>> a0 = {{1, 0.187321}, {2, 0.107137}, {3, 0.167433},
                                                  {4, 0.108786}, {5, 0.114099}, {6, 0.063343},
                                                  {7, 0.08173},  {9, 0.087483}};
  // An eq number without an entry, such as 8, gives -1.0. No a0 in the table is negative, so a
  // wrong number in the order lists fails the comparison instead of passing by accident.
  auto a0Of = [&](int eq) {
    for (const auto& p : a0)
      if (p.first == eq) return p.second;
    return -1.0;
  };
  // HDPE's mitered row sits at position 3, where the stored case Early Hyd Jump reads it.
  const std::vector<std::vector<int>> order = {
      {9, 4, 5, 6, 7}, {1, 2, 3, 6, 7}, {1, 2, 3, 6, 7}, {1, 6, 9, 2, 7}};
  const std::vector<std::string> entrances = {"Straight", "Tapered Inlet, Circular Throat",
                                              "Side Tapered, Rectangular Face",
                                              "Slope Tapered, Rectangular Face"};
  for (std::size_t m = 0; m < 4; ++m) {
    SCOPED_TRACE("material " + std::to_string(m + 1));
    const ShapeDbMaterial& mat = circle.m_materials[m];
    if (!materials[m].first.empty()) {
      EXPECT_EQ(mat.m_name, materials[m].first);
    }
    EXPECT_EQ(mat.m_mannings, materials[m].second);
    EXPECT_TRUE(mat.m_categories.empty());
    // The sizes are asserted before the loops index them, because a short list would otherwise be
    // read past its end.
    ASSERT_EQ(mat.m_entranceTypes.size(), 4u);
    for (std::size_t e = 0; e < 4; ++e) EXPECT_EQ(mat.m_entranceTypes[e].m_name, entrances[e]);
    const std::vector<ShapeDbInlet>& straight = mat.m_entranceTypes[0].m_inlets;
    ASSERT_EQ(straight.size(), 5u);
    // Row 2 is A0, since KE and KS come first. The comparison is exact, so the file has to hold
    // the same double as the literal.
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(straight[i].m_polynomialCoefficients.at(2).m_values.at(0), a0Of(order[m][i]))
          << "inlet " << i << " should be eq " << order[m][i];
    EXPECT_EQ(mat.m_entranceTypes[1].m_inlets.size(), 5u);
    for (std::size_t e = 1; e < 4; ++e) {
      EXPECT_GE(mat.m_entranceTypes[e].m_inlets.size(), 2u);
      for (const ShapeDbInlet& in : mat.m_entranceTypes[e].m_inlets) {
        // Tapered inlets store KE and KS but no polynomial, so their lists have two rows, with 0.2
        // and 0.5 as the expected values.
        ASSERT_EQ(in.m_polynomialCoefficients.size(), 2u) << in.m_name;
        EXPECT_EQ(in.m_polynomialCoefficients[0].m_values.at(0), 0.2);
        EXPECT_EQ(in.m_polynomialCoefficients[1].m_values.at(0), 0.5);
      }
    }
  }
  ASSERT_GE(circle.m_dimensions.size(), 2u);
  EXPECT_EQ(circle.m_dimensions[0].m_name, "Diameter");
  EXPECT_EQ(circle.m_dimensions[1].m_name, "Embedment Depth");
}

TEST_F(ShapeDbSeedTest, EveryPolynomialListHasEightOrTwoRowsWithKeFirst) {
  int lists = 0;
  auto check = [&](const ShapeDbInlet& in, const std::string& where) {
    // The groups are pointers into the loaded database, which avoids copying the rows and is valid
    // because nothing changes the database while the check runs.
    std::vector<const std::vector<ShapeDbValueList>*> groups = {&in.m_polynomialCoefficients};
    for (const ShapeDbSpanRiseRatio& r : in.m_spanRiseRatios)
      groups.push_back(&r.m_polynomialCoefficients);
    for (const std::vector<ShapeDbValueList>* rows : groups) {
      // An empty list is accepted and left out of the count, so the total further down reflects
      // lists that were really checked.
      if (rows->empty()) continue;
      ++lists;
      EXPECT_TRUE(rows->size() == 8 || rows->size() == 2) << where << ": " << rows->size();
      EXPECT_EQ(rows->front().m_name, "KE") << where;
    }
  };
  // Inlets hang in two places, under the entrance types of a material and under the percents of a
  // dimension, and both are walked.
  for (const ShapeDbShape& s : g_shapeDatabase) {
    for (const ShapeDbMaterial& m : s.m_materials)
      for (const ShapeDbEntranceType& e : m.m_entranceTypes)
        for (const ShapeDbInlet& in : e.m_inlets)
          check(in, s.m_name + "/" + m.m_name + "/" + e.m_name + "/" + in.m_name);
    for (const ShapeDbDimension& d : s.m_dimensions)
      for (const std::vector<ShapeDbInlet>& inlets : d.m_inletsByPercent)
        for (const ShapeDbInlet& in : inlets)
          check(in, s.m_name + "/" + d.m_name + "/" + in.m_name);
  }
  // Without this lower bound the test would also pass on a database whose lists were all empty.
  EXPECT_GT(lists, 20);
}

TEST_F(ShapeDbSeedTest, ConcreteSquareEdgeRowAgreesWithTheSubmergedInletEquation) {
  // Submerged form HW/D = c X'^2 + Y with X' = Q/(A D^0.5) = 4X/pi for a circle of X = Q/D^2.5;
  // published constants for a concrete square edge in a headwall: c 0.0398, Y 0.67.
  const double pi = 3.14159265358979;
  const std::vector<ShapeDbValueList>& rows = g_shapeDatabase.at(0)
                                                  .m_materials.at(0)
                                                  .m_entranceTypes.at(0)
                                                  .m_inlets.at(0)
                                                  .m_polynomialCoefficients;
  ASSERT_EQ(rows.size(), 8u);
  for (double x : {4.0, 5.0, 6.0}) {
    // A circle has A = pi D^2 / 4, so Q / (A D^0.5) becomes 4 Q / (pi D^2.5). For X = 5 that is
    // about 6.37, and the equation gives 0.0398 * 40.5 + 0.67, about 2.28.
    const double xPrime = 4.0 * x / pi;
    // The polynomial and the submerged equation are different formulas for the same curve, so they
    // are only expected to agree within 0.02.
    EXPECT_NEAR(Polynomial(rows, x), 0.0398 * xPrime * xPrime + 0.67, 0.02) << "X " << x;
  }
}

TEST_F(ShapeDbSeedTest, EveryCircularPolynomialRisesFromPointOneToSix) {
  int curves = 0;
  for (const ShapeDbMaterial& m : g_shapeDatabase.at(0).m_materials) {
    for (const ShapeDbEntranceType& e : m.m_entranceTypes) {
      for (const ShapeDbInlet& in : e.m_inlets) {
        // Two-row lists hold no A0 to A5, and Polynomial would throw on them.
        if (in.m_polynomialCoefficients.size() != 8) continue;
        ++curves;
        double previous = Polynomial(in.m_polynomialCoefficients, 0.1);
        for (int step = 1; step <= 590; ++step) {
          // X is computed from the step number instead of being added up, so rounding does not
          // accumulate. Step 590 gives 0.1 + 5.9 = 6.0.
          const double x = 0.1 + 0.01 * step;
          const double hw = Polynomial(in.m_polynomialCoefficients, x);
          // The rise must be strict. Being fatal, the check stops at the first drop and does not
          // report hundreds of following points.
          ASSERT_GT(hw, previous) << m.m_name << "/" << in.m_name << " at X " << x;
          previous = hw;
        }
      }
    }
  }
  // Four circular materials with five straight inlets each make at least 20 curves, so the test
  // cannot pass by skipping them.
  EXPECT_GE(curves, 20);
}

// h5dump -H of one dataset, captured through a file.
std::string DumpHeader(const std::string& a_tool, const std::string& a_dataset,
                       const std::string& a_outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Redirects the child's standard output into a_outFile, emptying a file that already exists.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, a_outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {a_tool, "-H", "-d", a_dataset, kShapeDb};
  // The pointers refer to the strings in args, so args must stay alive and unchanged until the
  // spawn call is done. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so a_tool must be a path to the program. It reports failure
  // through its return value.
  const int rc = posix_spawn(&pid, a_tool.c_str(), &actions, nullptr, argv.data(), environ);
  // Released before the early return, so the failure path frees it as well.
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::string();
  int status = 0;
  // Waiting reaps the child and makes sure its output is complete before the file is read. A child
  // that was killed or exited with an error gives an empty string.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
  return qv7test::ReadFileBytes(a_outFile);
}

TEST(ShapeDbSeedFileTest, HeaderSeenByTheHdf5ToolsHasTheFormatsMarkerAndElevenNames) {
  const std::string tool = "/usr/bin/h5dump";
  // A missing tool fails the test on CI, where FAIL returns before the skip is reached, and skips
  // it elsewhere.
  if (access(tool.c_str(), X_OK) != 0) {
    if (qv7test::RunningUnderCI()) FAIL() << "h5dump is missing (package hdf5-tools)";
    GTEST_SKIP() << "h5dump is not installed";
  }
  qv7test::ScopedTempDir dir;
  const std::string type = DumpHeader(tool, "/File Type", dir.path() + "type.txt");
  ASSERT_FALSE(type.empty());
  EXPECT_NE(type.find("H5T_STRING"), std::string::npos) << type;
  EXPECT_NE(type.find("DATASPACE  SIMPLE { ( 1 ) / ( 1 ) }"), std::string::npos) << type;
  std::smatch size;
  // The match keeps iterators into type, so that string must not change while size is in use.
  ASSERT_TRUE(std::regex_search(type, size, std::regex("STRSIZE ([0-9]+);"))) << type;
  EXPECT_GE(std::stoi(size[1]), 5);

  const std::string names = DumpHeader(tool, "/Shape Names", dir.path() + "names.txt");
  EXPECT_NE(names.find("DATASPACE  SIMPLE { ( 11 ) / ( 11 ) }"), std::string::npos) << names;
}

}  // namespace

}  // namespace shape_db_seed_test_file
