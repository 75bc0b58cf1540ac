// A second open-run-save of a saved project changes nothing: the same project file and the
// same result files, byte for byte. The pass draws the front view, so a picture that wrote
// into a culvert record, or an analysis that left its record different from what it read,
// shows here. Every shape of the database is embedded, with and without the culvert's
// embedded-outline list, behind a plain pipe so that the embedded barrel is not in column 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "embedded_barrel.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/crossing_analysis.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"
#include "test_support.h"
#include "ui/plot/plot.h"

namespace open_run_save_state_test_file {

namespace {

constexpr int kEmbeddedColumn = 1;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The crossing of the plot suites with a second culvert of the shape, embedded a fifth of its
// rise; false when the database gives the shape no usable size.
bool EmbeddedCrossing(int shape, bool withList, ECrossing& x) {
  x = qv7test::StandardPlotCrossing();
  EQV7CulvertCalcs c = qv7test::CircularCulvert("Embedded", 4.0, 100.5, 99.5);
  c.m_roadwayStation = 70;
  if (!qv7test::MakeEmbeddedBarrel(c, kEmbeddedColumn, shape, 1, 1)) return false;
  if (withList) {
    for (int k = 1; k <= c.m_numShapeCoords; ++k)
      c.AddEmbedCoordinate(c.m_shapeStations[k][kEmbeddedColumn], c.m_shapeCrowns[k][kEmbeddedColumn],
                           c.m_shapeInverts[k][kEmbeddedColumn]);
  }
  x.m_culverts.push_back(c);
  return true;
}

struct Saved {
  std::string project, rst, rsql, plt;
  int notComputed = 0;
};

// One open-run-save pass over the file, as the command line runs it: read, check, compute,
// write the result files (the front view among them), save.
Saved OpenRunSave(const std::string& path) {
  ResetProjectStore();
  ResetHostResultFiles();
  EXPECT_TRUE(ReadProjectFile(path, true).Opened());
  EOutputTableVector::SetResultFileNames(path);
  const HostResultStatus status = WriteHostResultFiles(g_crossings, false, [](ECrossing& x) {
    std::vector<std::string> titles, messages;
    return !ValidateCrossingForRun(x, titles, messages);
  });
  EXPECT_TRUE(status.allWritten) << status.error;
  EXPECT_TRUE(WriteProjectFile(path, g_crossings));
  const std::string stem = path.substr(0, path.size() - 4);
  return {FileText(path), FileText(stem + ".rst"), FileText(stem + ".rsql"), FileText(stem + ".plt"),
          static_cast<int>(status.crossingsNotComputed)};
}

class OpenRunSaveStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetProjectStore();
    ResetHostResultFiles();
    SetCrossingAnalysis(nullptr);
    qv7test::EnsureShapeDatabase();
  }
  void TearDown() override {
    ResetHostResultFiles();
    ResetAnalysisOptions();
    ResetPlotState();
    ResetProjectStore();
  }
};

TEST_F(OpenRunSaveStateTest, ASecondPassOverAnEmbeddedBarrelChangesNothing) {
  ASSERT_FALSE(g_shapeDatabase.empty());
  int covered = 0;
  for (int units = 0; units <= 1; ++units) {
    for (int shape = 1; shape <= static_cast<int>(g_shapeDatabase.size()); ++shape) {
      for (bool withList : {false, true}) {
        const std::string name = g_shapeDatabase[static_cast<size_t>(shape - 1)].m_name +
                                 (withList ? ", with its outline list" : ", without an outline list") +
                                 (units ? ", SI" : ", U.S.");
        ECrossing x(false);
        if (!EmbeddedCrossing(shape, withList, x)) continue;
        std::vector<std::string> titles, messages;
        if (ValidateCrossingForRun(x, titles, messages)) continue;  // refused input says so itself
        qv7test::ScopedTempDir dir;
        const std::string path = dir.path() + "embedded.qv7";
        ResetProjectStore();
        SetUnitSystemFlag(static_cast<unsigned char>(units));
        g_crossings.push_back(x);
        ASSERT_TRUE(WriteProjectFile(path, g_crossings)) << name;

        const Saved first = OpenRunSave(path);
        const Saved second = OpenRunSave(path);
        EXPECT_EQ(first.notComputed, 0) << name;
        EXPECT_EQ(first.project, second.project) << name;
        EXPECT_EQ(first.rst, second.rst) << name;
        EXPECT_EQ(first.rsql, second.rsql) << name;
        EXPECT_EQ(first.plt, second.plt) << name;
        ++covered;
      }
    }
  }
  // Every shape of the database in both unit systems, each with and without its list.
  EXPECT_EQ(covered, 2 * 2 * static_cast<int>(g_shapeDatabase.size()));
}

}  // namespace

}  // namespace open_run_save_state_test_file
