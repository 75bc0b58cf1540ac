// The one-answer check of the files beside the tables: a run's own files agree, and a value
// changed in one of them is found, each under its own kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "crossing_fixtures.h"
#include "seed_run.h"

namespace one_answer_files_test_file {

namespace {

using namespace invariants;

// Replaces the first occurrence of what after the marker line.
std::string Changed(std::string text, const std::string& after, const std::string& what,
                    const std::string& with) {
  const size_t at = text.find(what, text.find(after));
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

TEST(OneAnswerFilesTest, ARunsOwnFilesAgreeAndAChangedValueIsFound) {
  qv7test::EnsureShapeDatabase();
  ResetProgramState();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_one_answer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  // Seed 41: one box barrel, no violation in the fixed set; U.S. units.
  CheckedCrossing c;
  std::string refusal;
  ASSERT_TRUE(DrawChecked(41, (scratch / "c.qv7").string(), c, refusal)) << refusal;
  ASSERT_EQ(c.generated.options.units, 0);
  for (const Violation& v : CheckOneAnswerFiles(c, scratch.string()))
    ADD_FAILURE() << v.kind << ": " << v.observed;

  struct Case {
    const char* kind;
    std::string RunOutput::*file;
    const char* after;
    const char* what;
    const char* with;
  };
  // Each change moves one value by far more than its rounding.
  const Case cases[] = {
      {"one-answer/plt-flow", &RunOutput::plt, "FlowProfile: 0",
       "FlowProfileFlow: ", "FlowProfileFlow: 9"},
      {"one-answer/plt-headwater", &RunOutput::plt, "Series:\tHeadwater", "EndSeries",
       "point:\t0 1\r\nEndSeries"},
      {"one-answer/rsql-flow", &RunOutput::rsql, "FlowProfile: 0",
       "FlowProfileFlow: ", "FlowProfileFlow: 9"},
      {"one-answer/rsql-culvert-headwater", &RunOutput::rsql, "FlowProfileName: Design Flow",
       "HeadwaterToDepth: ", "HeadwaterToDepth: 9"},
      {"one-answer/report-headwater-elevation", &RunOutput::rst, "Table: 1",
       "Headwater Elevation (ft), ", "Headwater Elevation (ft), 1"},
  };
  for (const Case& k : cases) {
    CheckedCrossing changed = c;
    changed.base.*k.file = Changed(c.base.*k.file, k.after, k.what, k.with);
    ASSERT_NE(changed.base.*k.file, c.base.*k.file) << k.kind;
    changed.tables = ParseTables(changed.base.rst);
    const std::vector<Violation> found = CheckOneAnswerFiles(changed, scratch.string());
    ASSERT_FALSE(found.empty()) << k.kind;
    EXPECT_EQ(found.front().kind, k.kind) << found.front().observed;
  }
  std::filesystem::remove_all(scratch);
  ResetProgramState();
}

}  // namespace

}  // namespace one_answer_files_test_file
