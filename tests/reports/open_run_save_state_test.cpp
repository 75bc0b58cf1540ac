// A second open-run-save of a saved project changes nothing: the same project file and the
// same result files, byte for byte. The pass draws the front view, so a picture that wrote
// into a culvert record, or an analysis that left its record different from what it read,
// shows here. Every shape of the database is embedded, with and without the culvert's
// embedded-outline list, behind a plain pipe so that the embedded barrel is not in column 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "embedded_barrel.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "open_run_save_pass.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/crossing_analysis.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"
#include "sanitizer_sets.h"
#include "test_support.h"
#include "ui/plot/plot.h"

namespace open_run_save_state_test_file {

namespace {

constexpr int kEmbeddedColumn = 1;

// The crossing of the plot suites with a second culvert of the shape, embedded a fifth of its
// rise; false when the database gives the shape no usable size.
bool EmbeddedCrossing(int shape, bool withList, ECrossing& x) {
  x = qv7test::StandardPlotCrossing();
  EQV7CulvertCalcs c = qv7test::CircularCulvert("Embedded", 4.0, 100.5, 99.5);
  c.m_roadwayStation = 70;
  if (!qv7test::MakeEmbeddedBarrel(c, kEmbeddedColumn, shape, 1, 1)) return false;
  if (withList) {
    for (int k = 1; k <= c.m_numShapeCoords; ++k)
      c.AddEmbedCoordinate(c.m_shapeStations[k][kEmbeddedColumn],
                           c.m_shapeCrowns[k][kEmbeddedColumn],
                           c.m_shapeInverts[k][kEmbeddedColumn]);
  }
  x.m_culverts.push_back(c);
  return true;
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
      // The sanitizer pass runs each shape in one unit system, the shapes taking them by turns.
      if (qv7test::kSanitizerPass && units != shape % 2) continue;
      for (bool withList : {false, true}) {
        const std::string name =
            g_shapeDatabase[static_cast<size_t>(shape - 1)].m_name +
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

        const qv7test::OpenRunSaveFiles first = qv7test::OpenRunSavePass(path);
        const qv7test::OpenRunSaveFiles second = qv7test::OpenRunSavePass(path);
        EXPECT_EQ(first.notComputed, 0u) << name;
        EXPECT_EQ(first.project, second.project) << name;
        EXPECT_EQ(first.rst, second.rst) << name;
        EXPECT_EQ(first.rsql, second.rsql) << name;
        EXPECT_EQ(first.plt, second.plt) << name;
        ++covered;
      }
    }
  }
  // Every shape of the database in both unit systems, each with and without its list.
  EXPECT_EQ(covered,
            (qv7test::kSanitizerPass ? 1 : 2) * 2 * static_cast<int>(g_shapeDatabase.size()));
}

}  // namespace

}  // namespace open_run_save_state_test_file
