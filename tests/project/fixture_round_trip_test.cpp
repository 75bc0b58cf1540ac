// Every bundled project and project fixture through the reader and the writer: what a save
// writes, the reader reads back completely into a project that saves as the same bytes, so no
// card is written in a form its own row does not read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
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

// The first line where two saves differ, both forms; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return std::string();
  size_t at = 0, line = 1;
  while (at < a.size() && at < b.size() && a[at] == b[at]) {
    if (a[at] == '\n') ++line;
    ++at;
  }
  const size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  auto lineAt = [&](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
  return "line " + std::to_string(line) + ": first [" + lineAt(a) + "] second [" + lineAt(b) + "]";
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

// Texts of every kind a person types (quotes, tabs, backslashes, blanks at either end,
// non-ASCII, a line that looks like a card) through save and read: each reads back as what the
// first save wrote, and a second save is the same to the byte.
TEST_F(FixtureRoundTrip, TypedTextsReadBackAsTheFirstSaveWroteThem) {
  const std::string fixture = std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7";
  const std::vector<std::string> pieces = {"a",    "Mill",        " ", "\t", "\"", "\\",
                                           "é",    "°",           "|", ",",  "'",  "x y",
                                           "\"\"", "ENDCROSSING", "5", "-",  "#",  "ENDPROJNOTES"};
  std::mt19937 random(9502);
  auto text = [&](bool lines) {
    std::string t;
    const int n = std::uniform_int_distribution<int>(0, 8)(random);
    for (int k = 0; k < n; ++k) {
      t += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
      if (lines && std::uniform_int_distribution<int>(0, 5)(random) == 0) t += "\r\n";
    }
    return t;
  };
  for (int trial = 0; trial < 300; ++trial) {
    Reset();
    ASSERT_TRUE(ReadProjectFile(fixture, true).Complete());
    ASSERT_GE(GetCrossingCount(), 1);
    ECrossing& crossing = g_crossings[0];
    ASSERT_FALSE(crossing.m_culverts.empty());
    g_projectTitle = text(false);
    g_projectDesigner = text(false);
    g_projectNotes = text(true);
    crossing.m_name = text(false);
    crossing.m_notes = text(true);
    crossing.m_culverts[0].m_name = text(false);
    ASSERT_TRUE(crossing.m_output.m_reachData);
    ASSERT_FALSE(crossing.m_output.m_reachData->m_reachGradations.empty());
    std::string& gradation =
        crossing.m_output.m_reachData->m_reachGradations[0].m_gradationTable.m_seriesName;
    gradation = text(false);
    const std::string typed = "title [" + g_projectTitle + "] designer [" + g_projectDesigner +
                              "] notes [" + g_projectNotes + "] crossing [" + crossing.m_name +
                              "] crossing notes [" + crossing.m_notes + "] culvert [" +
                              crossing.m_culverts[0].m_name + "] gradation [" + gradation + "]";
    SCOPED_TRACE(typed);
    const std::string first = m_dir.path() + "first.qv7";
    ASSERT_TRUE(daWriteQV7ProjectFile(first));
    Reset();
    const ProjectReadResult back = ReadProjectFile(first, true);
    ASSERT_TRUE(back.Complete()) << back.problem;
    const std::string second = m_dir.path() + "second.qv7";
    ASSERT_TRUE(daWriteQV7ProjectFile(second));
    const std::string difference =
        FirstDifference(qv7test::ReadFileBytes(first), qv7test::ReadFileBytes(second));
    ASSERT_EQ(difference, "");
  }
}

}  // namespace

}  // namespace fixture_round_trip_test_file
