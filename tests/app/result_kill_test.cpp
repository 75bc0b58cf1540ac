// Open-run-save killed at random moments of its run leaves every result file whole, old or
// new, the new ones only ahead of the old in their rename order, and the project saved only
// beside three new ones: the bundled example's crossings, repeated, are computed
// while the kills land; one more run to its end leaves no temporary file behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace result_kill_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

constexpr int kCopies = 20;  // of the example's two crossings
constexpr int kKills = 8;
const char* const kResultNames[] = {"p.rst", "p.rsql", "p.plt"};

std::string Qv7() { return std::string(QV7_BINARY_DIR) + "/bin/qv7"; }

// The example with its crossing blocks repeated, each copy under GUIDs of its own.
std::string RepeatedExample() {
  const std::string example =
      ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7");
  const size_t first = example.find("STARTCROSSING");
  const size_t end = example.find("ENDPROJECTFILE");
  std::string head = example.substr(0, first);
  const std::string count = "NUMCROSSINGS         2";
  head.replace(head.find(count), count.size(),
               "NUMCROSSINGS         " + std::to_string(2 * kCopies));
  const std::string blocks = example.substr(first, end - first);
  std::string text = head;
  for (int k = 0; k < kCopies; ++k) {
    std::string copy = blocks;
    char tail[16];
    std::snprintf(tail, sizeof tail, "%012d", k);
    for (const char* guid : {"1f0a3b4c5d6e", "c3d4e5f60718"})
      copy.replace(copy.find(guid), 12, tail);
    // The two GUIDs of one copy differ in their first groups already.
    text += copy;
  }
  return text + "ENDPROJECTFILE";
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

TEST(ResultKill, ResultFilesAreAlwaysAllOldOrAllNewAndWhole) {
  const std::string old = RepeatedExample();
  qv7test::ScopedTempDir folder, home;
  const std::string dir = folder.path();
  const std::string project = dir + "p.qv7";
  auto restore = [&] {
    WriteFileBytes(project, old);
    for (const char* name : kResultNames)
      WriteFileBytes(dir + name, std::string("earlier ") + name + "\r\n");
  };

  // The run to its end gives the new files and the span the kills are spread over.
  restore();
  const auto start = std::chrono::steady_clock::now();
  const qv7test::ProgramRun whole =
      qv7test::RunProgram(Qv7(), {"-openrunsave", project}, home.path());
  const auto span = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::vector<std::string> fresh;
  for (const char* name : kResultNames) fresh.push_back(ReadFileBytes(dir + name));
  const std::string freshProject = ReadFileBytes(project);

  std::mt19937 random(76);
  const long long spanNs = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
  std::uniform_int_distribution<long long> moment(0, spanNs);
  int newOutcomes = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    restore();
    const int pid = qv7test::StartProgram(Qv7(), {"-openrunsave", project}, home.path());
    ASSERT_GT(pid, 0);
    const long long wait = moment(random);
    const timespec pause{static_cast<time_t>(wait / 1000000000),
                         static_cast<long>(wait % 1000000000)};
    nanosleep(&pause, nullptr);
    ::kill(pid, SIGKILL);
    qv7test::FinishProgram(pid, home.path(), 60);
    int kinds[2] = {0, 0};  // old, new
    bool oldSeen = false, newAfterOld = false;
    for (size_t f = 0; f < fresh.size(); ++f) {
      const std::string now = ReadFileBytes(dir + kResultNames[f]);
      const bool isOld = now == std::string("earlier ") + kResultNames[f] + "\r\n";
      EXPECT_TRUE(isOld || now == fresh[f])
          << kResultNames[f] << " is cut or mixed: " << now.size() << " bytes";
      ++kinds[isOld ? 0 : 1];
      if (!isOld && oldSeen) newAfterOld = true;
      oldSeen = oldSeen || isOld;
    }
    // The three are renamed back to back in this order, after all three reached the disk: a
    // kill in the microseconds between two renames leaves the first ones new and the rest old,
    // and nothing else; the project is saved only after the last.
    EXPECT_FALSE(newAfterOld) << kinds[0] << " old and " << kinds[1]
                              << " new result files, a new one after an old one";
    if (kinds[1] == 3) ++newOutcomes;
    const std::string nowProject = ReadFileBytes(project);
    EXPECT_TRUE(nowProject == old || (kinds[1] == 3 && nowProject == freshProject))
        << "the project saved beside " << kinds[0] << " old result files";
  }
  std::printf("%d of %d kills came after the results were replaced\n", newOutcomes, kKills);

  restore();
  const qv7test::ProgramRun last =
      qv7test::RunProgram(Qv7(), {"-openrunsave", project}, home.path());
  ASSERT_EQ(last.status, 0) << last.err;
  std::vector<std::string> names = Entries(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.plt", "p.qv7", "p.rsql", "p.rst"}));
}

// The order in which the run puts its files on the disk, read by a preloaded tracer: every
// result file is flushed before the first of them takes its place, the three renames follow
// each other with no flush between them (a flush there gives a kill, on a slow disk, time to
// land with some results new and some old), one flush of the folder puts them on the disk before
// the project is written, and the project takes its place as one flushed file and a flushed
// folder. That is every flush the protocol needs and no more: each costs the disk a round trip.
TEST(ResultKill, ResultFilesAreFlushedFirstAndRenamedBackToBack) {
  qv7test::ScopedTempDir folder, home;
  const std::string dir = folder.path();
  const std::string project = dir + "p.qv7";
  WriteFileBytes(project, RepeatedExample());
  // A first run in the fresh home writes the program's own data files there; the traced run
  // writes the project's files alone.
  ASSERT_EQ(qv7test::RunProgram(Qv7(), {"-openrunsave", project}, home.path()).status, 0);
  const std::string trace = home.path() + "trace.txt";
  qv7test::ProgramOptions options;
  options.env = {{"LD_PRELOAD", QV7_SYNC_TRACE_SHIM},
                 {"QV7_SYNC_TRACE", trace},
                 {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}};
  const qv7test::ProgramRun run =
      qv7test::RunProgram(Qv7(), {"-openrunsave", project}, home.path(), options);
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<std::string> lines;
  {
    const std::string text = ReadFileBytes(trace);
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
  }
  auto renameOf = [&](const std::string& name) -> long {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k] == "rename " + name) return static_cast<long>(k);
    return -1;
  };
  const long rst = renameOf("p.rst"), rsql = renameOf("p.rsql"), plt = renameOf("p.plt");
  const long qv7 = renameOf("p.qv7");
  ASSERT_GE(rst, 0) << ReadFileBytes(trace);
  ASSERT_GE(rsql, 0);
  ASSERT_GE(plt, 0);
  ASSERT_GE(qv7, 0);
  EXPECT_EQ(rsql, rst + 1) << "something between the first two renames";
  EXPECT_EQ(plt, rsql + 1) << "something between the last two renames";
  EXPECT_GT(qv7, plt);
  const std::vector<std::string> expected = {
      "sync",         "sync",          "sync",          // the three result files
      "rename p.rst", "rename p.rsql", "rename p.plt",  // back to back
      "sync",                                           // their folder
      "sync",         "rename p.qv7",  "sync",          // the project, then the folder again
  };
  EXPECT_EQ(lines, expected) << ReadFileBytes(trace);
}

}  // namespace

}  // namespace result_kill_test_file
