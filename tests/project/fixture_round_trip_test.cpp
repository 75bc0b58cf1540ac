// Every bundled project and project fixture through the reader and the writer: what a save
// writes, the reader reads back completely into a project that saves as the same bytes, so no
// card is written in a form its own row does not read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "test_support.h"

namespace fixture_round_trip_test_file {

namespace {

std::vector<std::string> ProjectFixtures() {
  const std::string root = QV7_SOURCE_DIR;
  std::vector<std::string> files;
  for (const char* folder : {"examples", "bench/data", "tests/project/data", "tests/reports/data",
                             "tests/invariants/found", "tests/fuzz/corpus/project_file"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/" + folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".qv7")
        files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FixtureRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    ResetProjectStore();
    ResetProjectCards();
    ResetAnalysisOptions();
  }

  qv7test::ScopedTempDir m_dir;
};

TEST_F(FixtureRoundTrip, EverySavedProjectReadsBackIntoTheSameBytes) {
  const std::vector<std::string> fixtures = ProjectFixtures();
  ASSERT_GE(fixtures.size(), 20u) << "the fixtures were not found";
  int saved = 0;
  for (const std::string& fixture : fixtures) {
    SCOPED_TRACE(fixture);
    Reset();
    if (!ReadProjectFile(fixture, true).Opened()) continue;
    const std::string first = m_dir.path() + "first.qv7";
    ASSERT_TRUE(daWriteQV7ProjectFile(first));
    const int crossings = GetCrossingCount();
    Reset();
    const ProjectReadResult back = ReadProjectFile(first, true);
    EXPECT_TRUE(back.Complete()) << back.problem;
    EXPECT_EQ(GetCrossingCount(), crossings);
    const std::string second = m_dir.path() + "second.qv7";
    ASSERT_TRUE(daWriteQV7ProjectFile(second));
    EXPECT_EQ(qv7test::ReadFileBytes(second), qv7test::ReadFileBytes(first));
    ++saved;
  }
  EXPECT_GE(saved, 20) << "most fixtures open";
}

}  // namespace

}  // namespace fixture_round_trip_test_file
