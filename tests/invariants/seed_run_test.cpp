// A seed whose checks outrun the limit ends as a violation of its own kind, counted with the
// features it was drawn with, instead of holding up its shard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "crossing_fixtures.h"
#include "seed_run.h"

namespace seed_run_test_file {

namespace {

using namespace invariants;

TEST(SeedRunTest, ChecksPastTheLimitEndAsATimeLimitViolation) {
  qv7test::EnsureShapeDatabase();
  ResetProgramState();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_seed_run_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const GeneratedCrossing previous = GenerateCrossing(0);
  SeedRequest q;
  q.seed = 3;  // six culverts: its checks take seconds
  q.previous = &previous;
  q.limitSeconds = 1.0;  // s of processor time
  q.scratchFolder = scratch.string();
  q.outFolder = (scratch / "out").string();
  const SeedResult r = RunSeed(q);
  EXPECT_TRUE(r.accepted);
  // Ended by one of its limits, not by finishing its checks: on a busy machine the wall limit
  // can come first, and reaping a sanitized child takes a moment more.
  EXPECT_LT(r.seconds, kWallLimitFactor * q.limitSeconds + 5.0);
  ASSERT_FALSE(r.violations.empty());
  EXPECT_EQ(r.violations.back().kind, "runtime/time-limit");
  EXPECT_EQ(r.violations.back().invariant, kRuntime);
  EXPECT_EQ(r.features, GenerateCrossing(3).features);
  EXPECT_TRUE(std::filesystem::exists(scratch / "out" / "seed3.qv7")) << "written out to be opened";
  std::ostringstream line;
  PrintProgress(r, line);
  EXPECT_EQ(line.str().rfind("violation 3 runtime/time-limit | ", 0), 0u) << line.str();
  EXPECT_NE(line.str().find("\ncrossing 3 "), std::string::npos) << line.str();
  std::filesystem::remove_all(scratch);
  ResetProgramState();
}

TEST(SeedRunTest, ChecksWithinTheLimitReportWhatTheChildFound) {
  qv7test::EnsureShapeDatabase();
  ResetProgramState();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_seed_run_ok_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const GeneratedCrossing previous = GenerateCrossing(0);
  SeedRequest q;
  q.seed = 41;  // one culvert, no violation in the fixed set
  q.previous = &previous;
  q.limitSeconds = 60.0;
  q.scratchFolder = scratch.string();
  const SeedResult r = RunSeed(q);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.violations.empty()) << r.violations.front().kind;
  EXPECT_TRUE(r.features.count("culverts:1"));
  std::filesystem::remove_all(scratch);
  ResetProgramState();
}

// The progress lines the long run's tables are read from: a violation's cause and size (ft),
// for the classes of the reviewed list, and the rows shown as not converged.
TEST(SeedRunTest, ProgressLinesCarryCauseSizeAndRowsNotConverged) {
  SeedResult r;
  r.seed = 5;
  r.accepted = true;
  r.seconds = 1.5;
  r.features = {"units:US"};
  r.notConvergedRows = 2;
  r.violations = {{kMonotone, "monotone/headwater-falls", "falls from 104.16 to 103.47",
                   "S1t>S2n USU profiles tapered", 0.6904},
                  {kRuntime, "runtime/time-limit", "not done", "", 0.0}};
  std::ostringstream out;
  PrintProgress(r, out);
  EXPECT_EQ(out.str(),
            "violation 5 monotone/headwater-falls | cause S1t>S2n USU profiles tapered | size "
            "0.690 ft | falls from 104.16 to 103.47\n"
            "violation 5 runtime/time-limit | not done\n"
            "not-converged 5 2 rows\n"
            "crossing 5 1.50 s | monotone/headwater-falls runtime/time-limit |\tunits:US\n");
}

}  // namespace

}  // namespace seed_run_test_file
