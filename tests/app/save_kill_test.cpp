// A save killed at any moment leaves the project whole, old or new: open-run-save on a large
// generated project is killed with SIGKILL at moments spread over its save, and one more run
// leaves no temporary file of the project behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace save_kill_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

constexpr int kCrossings = 100;
constexpr int kRoadwayPoints = 100;  // a save of some 25,000 writes for the kills to land in
constexpr int kKillMoments = 10;

// Crossings without culverts (nothing to compute) with long roadway profiles. The first line
// after the header is no card: the program's save drops it, so old and new differ.
std::string GeneratedProject() {
  std::string text =
      "QV7PROJECTFILE80\r\nGENERATED for the kill test\r\nUNITS                0\r\n";
  text += "PROJTITLE            Kill test\r\nNUMCROSSINGS         " + std::to_string(kCrossings) +
          "\r\n";
  char line[128];
  for (int c = 0; c < kCrossings; ++c) {
    std::snprintf(line, sizeof line, "STARTCROSSING        \"Crossing %d\"\r\n", c + 1);
    text += line;
    text += "ROADWAYSHAPE         2\r\nROADWIDTH            40.000000\r\n";
    text += "NUMSTATIONS          " + std::to_string(kRoadwayPoints) + "\r\n";
    for (int p = 0; p < kRoadwayPoints; ++p) {
      std::snprintf(line, sizeof line, "%-20s %-10lf %-10lf\r\n",
                    p == 0 ? "ROADWAYSECDATA" : "ROADWAYPOINT", p * 2.0, 110.0 + (p % 7) * 0.25);
      text += line;
    }
    std::snprintf(line, sizeof line, "CROSSGUID            5d1c2f6a-8e3b-4a7c-9d2e-%012d\r\n", c);
    text += line;
    std::snprintf(line, sizeof line, "ENDCROSSING          \"Crossing %d\"\r\n", c + 1);
    text += line;
  }
  return text + "ENDPROJECTFILE";
}

// Temporary files of saves of p.qv7 in the folder.
std::vector<std::string> SaveFiles(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind("p.qv7.", 0) == 0 && name.size() > 10 &&
          name.substr(name.size() - 4) == ".tmp")
        names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// Size of the temporary file of the save that process pid is making, -1 without one; its
// path is kept once found.
long long SaveFileSize(const std::string& dir, int pid, std::string& path) {
  if (path.empty()) {
    const std::string mark = "p.qv7." + std::to_string(pid) + ".";
    for (const std::string& name : SaveFiles(dir))
      if (name.rfind(mark, 0) == 0) path = dir + name;
  }
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

std::string Qv7() { return std::string(QV7_BINARY_DIR) + "/bin/qv7"; }

TEST(SaveKill, ProjectIsAlwaysOldOrNewWholeAndNoTemporaryFileStays) {
  const std::string old = GeneratedProject();
  qv7test::ScopedTempDir folder, home;
  const std::string dir = folder.path();
  const std::string project = dir + "p.qv7";
  // The new version writes every card of the old and more: the old size spreads the moments
  // over the save.
  const long long saveSize = static_cast<long long>(old.size());
  std::vector<std::string> outcomes;
  int killedWithTemporary = 0;
  for (int moment = 0; moment < kKillMoments; ++moment) {
    if (outcomes.empty() || outcomes.back() != old) WriteFileBytes(project, old);
    // Moment k: once the save has written k tenths of the old file's size (0: when it starts).
    const long long threshold = saveSize * moment / kKillMoments;
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MODIFY), 0);
    const int pid = qv7test::StartProgram(Qv7(), {"-openrunsave", project}, home.path());
    ASSERT_GT(pid, 0);
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(ended, 0);
    bool killed = false;
    std::string saveFile;
    for (;;) {
      pollfd ready[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
      // Events come with every write; the long wait only guards against a hang.
      if (poll(ready, 2, 60000) <= 0 || ready[1].revents != 0) break;
      char events[4096];
      while (read(watch, events, sizeof events) > 0) {}
      if (SaveFileSize(dir, pid, saveFile) >= threshold) {
        killed = kill(pid, SIGKILL) == 0;
        break;
      }
    }
    close(ended);
    close(watch);
    if (killed && !SaveFiles(dir).empty()) ++killedWithTemporary;
    qv7test::FinishProgram(pid, home.path(), 60);
    outcomes.push_back(ReadFileBytes(project));
  }
  std::printf("%d of %d kills left a temporary file behind\n", killedWithTemporary, kKillMoments);

  // One more run to its end gives the new version, and leaves nothing of the killed saves.
  WriteFileBytes(project, old);
  const qv7test::ProgramRun last =
      qv7test::RunProgram(Qv7(), {"-openrunsave", project}, home.path());
  ASSERT_EQ(last.status, 0) << last.err;
  const std::string fresh = ReadFileBytes(project);
  ASSERT_NE(fresh, old);
  EXPECT_TRUE(SaveFiles(dir).empty()) << SaveFiles(dir).front();
  for (size_t k = 0; k < outcomes.size(); ++k) {
    EXPECT_TRUE(outcomes[k] == old || outcomes[k] == fresh)
        << "after kill " << k << " the project is neither the old nor the new version, "
        << outcomes[k].size() << " bytes";
  }
}

}  // namespace

}  // namespace save_kill_test_file
