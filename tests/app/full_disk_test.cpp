// The batch modes on a nearly full disk: a small tmpfs filled to a few kilobytes (a file-size
// limit where the tests may not mount). Each run must end with status 3 and the system's
// reason, keep the earlier files as they were and leave nothing of its own behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace full_disk_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

constexpr long long kDiskBytes = 2 << 20;
// Without a tmpfs: no file of the run may grow past this, which the result and report
// files do; the project (read only) may be larger.
constexpr long long kFileSizeLimit = 6 << 10;

std::string Qv7() { return std::string(QV7_BINARY_DIR) + "/bin/qv7"; }
std::string Example() {
  return ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7");
}

// Every entry under the folder with its bytes (a folder as "<folder>").
void Contents(const std::string& dir, const std::string& prefix,
              std::map<std::string, std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && name != "filler") names.push_back(name);
  }
  closedir(d);
  for (const std::string& name : names) {
    struct stat st;
    if (lstat((dir + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      out[prefix + name] = "<folder>";
      Contents(dir + name + "/", prefix + name + "/", out);
    } else {
      out[prefix + name] = ReadFileBytes(dir + name);
    }
  }
}

std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> out;
  Contents(dir, "", out);
  return out;
}

struct Mode {
  const char* name;
  std::vector<std::string> args;               // before the project
  std::map<std::string, std::string> earlier;  // files of an earlier run, by name
  long long fitsFrom;                          // free bytes from which the run may succeed
  // On standard error; nullptr: the system's reason. The drawing system gives none for a
  // picture it could not save.
  const char* message;
};

class FullDisk : public testing::TestWithParam<long long> {};

TEST_P(FullDisk, EveryBatchModeFailsWithTheReasonAndKeepsTheEarlierFiles) {
  const long long freeBytes = GetParam();
  const Mode modes[] = {
      {"open-run-save",
       {"-openrunsave"},
       {{"p.rst", "earlier rst\r\n"}, {"p.rsql", "earlier rsql\r\n"}, {"p.plt", "earlier plt\r\n"}},
       24 << 10,
       nullptr},
      // Each picture takes some 1.7 MB.
      {"full report",
       {"-buildfullreport", "GENERATE"},
       {{"p.docx", "earlier document"}},
       kDiskBytes,
       "the report was not made and an earlier document was left as it is"},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    if (freeBytes >= mode.fitsFrom) continue;
    qv7test::ScopedTempDir folder, home;
    const std::string dir = folder.path() + "disk/";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    qv7test::SmallDisk disk(dir, kDiskBytes);
    qv7test::ProgramOptions options;
    if (!disk.mounted()) {
      if (freeBytes > 0) GTEST_SKIP() << "no tmpfs: only the file-size limit row runs";
      options.fileSizeLimit = kFileSizeLimit;
    }
    WriteFileBytes(dir + "p.qv7", Example());
    for (const auto& [name, bytes] : mode.earlier) WriteFileBytes(dir + name, bytes);
    if (disk.mounted()) disk.LeaveFree(freeBytes);
    const auto before = Contents(dir);

    std::vector<std::string> args = mode.args;
    args.push_back(dir + "p.qv7");
    const qv7test::ProgramRun run = qv7test::RunProgram(Qv7(), args, home.path(), options);

    EXPECT_EQ(run.status, 3) << run.out << run.err;
    const char* reason = mode.message     ? mode.message
                         : disk.mounted() ? "No space left on device"
                                          : "File too large";
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("successfully"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("The document was written"), std::string::npos) << run.out;
    const auto after = Contents(dir);
    for (const auto& [name, bytes] : before) {
      const auto now = after.find(name);
      ASSERT_NE(now, after.end()) << name << " was removed";
      EXPECT_TRUE(now->second == bytes) << name << " changed";
    }
    for (const auto& entry : after)
      EXPECT_TRUE(before.count(entry.first)) << entry.first << " was left behind";
  }
}

std::string FreeName(const testing::TestParamInfo<long long>& info) {
  return "Free" + std::to_string(info.param / 1024) + "KB";
}

INSTANTIATE_TEST_SUITE_P(Space, FullDisk,
                         testing::Values(0LL, 8LL << 10, 100LL << 10, 1000LL << 10), FreeName);

}  // namespace

}  // namespace full_disk_test_file
