// A table run killed at any moment leaves every table and grid file whole, the older one or
// the new one: the table modes run on the example and are killed with SIGKILL at random
// moments over a whole run; one more run to its end gives the new files and leaves no
// temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "qv7_process.h"
#include "test_support.h"

namespace table_kill_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
const char* const kGuids[] = {"5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e",
                              "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718"};

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> TemporaryFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
  }
  return names;
}

struct ModeCase {
  const char* why;
  std::vector<std::string> args;   // the mode and its settings, the project after them
  std::vector<std::string> files;  // written beside the project, by name
  int kills;                       // runs killed at random moments
};

TEST(TableKill, EveryFileIsOldOrNewWholeAfterAKillAndTheNextRunCompletesIt) {
  const ModeCase modes[] = {
      {"flow tables", {"-buildflowtwtable", "TWINC", "10"}, {"p.table"}, 8},
      // A grid cell costs a whole flow search: few cells, fewer kills.
      {"head-tailwater grids",
       {"-buildhwtwtable", "HWINC", "10", "TWINC", "10"},
       {"p.table", std::string(kGuids[0]) + ".txt", std::string(kGuids[1]) + ".txt"},
       5},
  };
  const unsigned seed = std::random_device()();
  std::printf("kill moments seeded with %u\n", seed);
  std::mt19937 random(seed);
  for (const ModeCase& mode : modes) {
    qv7test::ScopedTempDir home;
    // The new files, and how long a whole run takes, from a run in a folder of its own.
    std::vector<std::string> fresh;
    std::chrono::steady_clock::duration whole;
    {
      qv7test::ScopedTempDir clean;
      WriteFileBytes(clean.path() + "p.qv7", ReadFileBytes(kExample));
      std::vector<std::string> args = mode.args;
      args.push_back(clean.path() + "p.qv7");
      const auto start = std::chrono::steady_clock::now();
      const qv7test::Qv7Result r = qv7test::RunQv7(args, home.path());
      whole = std::chrono::steady_clock::now() - start;
      ASSERT_EQ(r.status, 0) << mode.why << r.out << r.err;
      for (const std::string& f : mode.files) fresh.push_back(ReadFileBytes(clean.path() + f));
    }

    qv7test::ScopedTempDir folder;
    const std::string dir = folder.path();
    const std::string project = dir + "p.qv7";
    WriteFileBytes(project, ReadFileBytes(kExample));
    std::vector<std::string> args = mode.args;
    args.push_back(project);
    const auto projectTime = std::filesystem::last_write_time(project);
    int killedRunning = 0;
    for (int k = 0; k < mode.kills; ++k) {
      // Older files, older than the project (so that a grid is computed again).
      std::vector<std::string> older;
      for (const std::string& f : mode.files) {
        older.push_back("an older " + f + " of the user\r\n");
        WriteFileBytes(dir + f, older.back());
        std::filesystem::last_write_time(dir + f, projectTime - std::chrono::hours(1));
      }
      std::uniform_int_distribution<long long> moment(
          0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
      const int pid = qv7test::StartProgram(qv7test::Qv7Program(), args, home.path());
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      kill(pid, SIGKILL);
      const qv7test::Qv7Result r = qv7test::FinishProgram(pid, home.path(), 60);
      if (r.status == 128 + SIGKILL) ++killedRunning;
      for (std::size_t i = 0; i < mode.files.size(); ++i) {
        const std::string now =
            FileExists(dir + mode.files[i]) ? ReadFileBytes(dir + mode.files[i]) : "(none)";
        EXPECT_TRUE(now == older[i] || now == fresh[i])
            << mode.why << ", kill " << k << ": " << mode.files[i]
            << " is neither the older file nor the new one, " << now.size() << " bytes";
      }
    }
    std::printf("%s: %d of %d kills landed while the run went on\n", mode.why, killedRunning,
                mode.kills);
    EXPECT_GT(killedRunning, 0) << mode.why;

    // The files as the last kill left them: a grid left older is computed again, one left new
    // is up to date; the run ends with the new files and removes what the killed runs left.
    const qv7test::Qv7Result last = qv7test::RunQv7(args, home.path());
    ASSERT_EQ(last.status, 0) << mode.why << last.out << last.err;
    for (std::size_t i = 0; i < mode.files.size(); ++i) {
      // A grid run writes no table blocks: it leaves the table it found as it was.
      const bool kept =
          mode.args[0] == std::string("-buildhwtwtable") && mode.files[i] == "p.table";
      const std::string expected =
          kept ? "an older " + mode.files[i] + " of the user\r\n" : fresh[i];
      EXPECT_EQ(ReadFileBytes(dir + mode.files[i]), expected) << mode.why << ": " << mode.files[i];
    }
    const std::vector<std::string> left = TemporaryFiles(dir);
    EXPECT_TRUE(left.empty()) << mode.why << ": " << left.front();
  }
}

}  // namespace

}  // namespace table_kill_test_file
