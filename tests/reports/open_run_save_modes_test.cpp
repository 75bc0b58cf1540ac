// Open-run-save with and without the profile pictures is one run: the pictures are drawn in
// addition, and the project and result files are the same, byte for byte. Both modes read,
// check, analyse and write the same crossings; only the mode flag differs. The crossings are
// the bundled examples and generated crossings with and without an embedded barrel, each saved
// in both unit systems.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "crossing_generator.h"
#include "embedded_barrel.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/crossing_analysis.h"
#include "reports/host_result_files.h"
#include "open_run_save_pass.h"
#include "sanitizer_sets.h"
#include "test_support.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"

namespace open_run_save_modes_test_file {

namespace {

// The toolkit's renderer only reads the chart; this one does the same and leaves a file.
bool EmptyPicture(const ChartModel&, int, int, const std::string& path, std::string&) {
  std::ofstream(path, std::ios::binary) << "";
  return true;
}

// A bundled project (source, read as it stands, header and options included) or a generated
// crossing with its options.
struct Case {
  std::string name;
  std::string source;
  std::vector<ECrossing> crossings;
  invariants::ProjectOptions options;
  int kind = 0;  // 0 a project file, 1 a generated crossing, 2 one with an embedded barrel
};

void ApplyOptions(const invariants::ProjectOptions& options) {
  SetUnitSystemFlag(static_cast<unsigned char>(options.units));
  SetOutletControlOptionValue(options.outletControl);
  SetExitLossOptionValue(options.exitLoss);
}

bool PassesInputCheck(const ECrossing& source) {
  ECrossing x = source;
  std::vector<std::string> titles, messages;
  return !ValidateCrossingForRun(x, titles, messages);
}

std::vector<Case> ProjectCases() {
  std::vector<Case> cases;
  for (const char* file : {"/examples/open_run_save/two_crossings.qv7",
                           "/examples/aop/aop_crossings.qv7", "/bench/data/one_pipe.qv7"}) {
    Case c;
    c.name = file;
    c.source = std::string(QV7_SOURCE_DIR) + file;
    cases.push_back(c);
  }
  return cases;
}

// Writes the case in the unit system given into both paths.
bool WriteCase(const Case& c, int units, const std::vector<std::string>& paths) {
  ResetProjectStore();
  ResetAnalysisOptions();
  std::vector<ECrossing> crossings = c.crossings;
  if (c.source.empty()) {
    invariants::ProjectOptions options = c.options;
    options.units = units;
    ApplyOptions(options);
  } else {
    if (!ReadProjectFile(c.source, true).Complete()) return false;
    crossings = g_crossings;
    SetUnitSystemFlag(static_cast<unsigned char>(units));
  }
  for (const std::string& path : paths) {
    std::vector<ECrossing> copy = crossings;
    if (!WriteProjectFile(path, copy)) return false;
  }
  return true;
}

// Generated crossings the input check accepts: seed 13 (an embedded barrel whose tapered-inlet
// table differed between the modes) and the first few of each kind, with and without an
// embedded barrel.
std::vector<Case> GeneratedCases(int perKind) {
  std::vector<Case> cases;
  int embedded = 0, plain = 0;
  bool seed13Embedded = false;
  for (std::uint64_t seed = 1; seed < 400 && (embedded < perKind || plain < perKind || seed <= 13);
       ++seed) {
    const invariants::GeneratedCrossing g = invariants::GenerateCrossing(seed);
    ApplyOptions(g.options);
    if (!PassesInputCheck(g.crossing)) continue;
    const bool withEmbedded = qv7test::HasEmbeddedBarrel(g.crossing);
    int& count = withEmbedded ? embedded : plain;
    if (count >= perKind && seed != 13) continue;
    if (seed == 13) seed13Embedded = withEmbedded;
    ++count;
    Case c;
    c.name = "seed " + std::to_string(seed) + (withEmbedded ? ", embedded" : ", not embedded");
    c.crossings = {g.crossing};
    c.options = g.options;
    c.kind = withEmbedded ? 2 : 1;
    cases.push_back(c);
  }
  EXPECT_GE(embedded, perKind);
  EXPECT_GE(plain, perKind);
  EXPECT_TRUE(seed13Embedded);
  ResetAnalysisOptions();
  return cases;
}

class OpenRunSaveModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_renderer = GetChartImageRenderer();
    SetChartImageRenderer(&EmptyPicture);
    ResetAnalysisOptions();
    ResetPlotState();
    ResetProjectStore();
    ResetHostResultFiles();
    SetCrossingAnalysis(nullptr);
    qv7test::EnsureShapeDatabase();
  }
  void TearDown() override {
    SetChartImageRenderer(m_renderer);
    ResetHostResultFiles();
    ResetAnalysisOptions();
    ResetPlotState();
    ResetProjectStore();
  }
  ChartImageRenderer m_renderer = nullptr;
};

TEST_F(OpenRunSaveModesTest, WithPicturesGivesTheSameProjectAndResultFiles) {
  ASSERT_FALSE(g_shapeDatabase.empty());
  std::vector<Case> cases = ProjectCases();
  for (Case& c : GeneratedCases(3)) cases.push_back(std::move(c));
  int compared = 0;
  int turns[3] = {0, 0, 0};
  for (const Case& c : cases) {
    const int turn = turns[c.kind]++;
    for (int units = 0; units <= 1; ++units) {
      // The sanitizer pass runs each case in one unit system, the cases of each kind taking
      // them by turns.
      if (qv7test::kSanitizerPass && units != turn % 2) continue;
      const std::string name = c.name + (units ? ", SI" : ", U.S.");
      qv7test::ScopedTempDir plain, plots;
      ASSERT_TRUE(
          WriteCase(c, units, {plain.path() + "crossing.qv7", plots.path() + "crossing.qv7"}))
          << name;

      const qv7test::OpenRunSaveFiles without =
          qv7test::OpenRunSavePass(plain.path() + "crossing.qv7", false);
      const qv7test::OpenRunSaveFiles with =
          qv7test::OpenRunSavePass(plots.path() + "crossing.qv7", true);
      EXPECT_EQ(without.notComputed, 0u) << name;
      EXPECT_EQ(without.pictures, 0u) << name;
      EXPECT_GT(with.pictures, 0u) << name;
      EXPECT_EQ(without.rst, with.rst) << name;
      EXPECT_EQ(without.rsql, with.rsql) << name;
      EXPECT_EQ(without.plt, with.plt) << name;
      EXPECT_EQ(without.project, with.project) << name;
      ++compared;
    }
  }
  // Three projects and at least three generated crossings of each kind (seed 13 among the
  // embedded ones), in both unit systems (in the sanitizer pass each in one, by turns).
  EXPECT_GE(compared, (qv7test::kSanitizerPass ? 1 : 2) * (3 + 6));
}

}  // namespace

}  // namespace open_run_save_modes_test_file
