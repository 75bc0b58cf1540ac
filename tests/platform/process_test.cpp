#include "platform/system/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/desktop/main_frame_link.h"
#include "support/test_support.h"

namespace process_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;

class LaunchProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLaunchedProcesses(); }
  void TearDown() override { ResetLaunchedProcesses(); }
  ScopedTempDir dir;
};

char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST_F(LaunchProcessTest, WaitedRunGivesTheExitStatus) {
  struct Row {
    const char* script;
    int expected;
  };
  const Row rows[] = {
      {"exit 0", 0},
      {"exit 3", 3},
      {"exit 255", 255},
      {"kill -TERM $$", 128 + 15},
      {"kill -KILL $$", 128 + 9},
  };
  for (const Row& r : rows) {
    int code = 1;
    EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", r.script}, "", false, false, &code)) << r.script;
    EXPECT_EQ(code, r.expected) << r.script;
  }
  // No exit-code variable is fine too.
  EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 4"}, "", false, false, nullptr));
}

TEST_F(LaunchProcessTest, ProgramIsFoundOnPath) {
  int code = 1;
  EXPECT_TRUE(LaunchProcess({"sh", "-c", "exit 6"}, "", false, false, &code));
  EXPECT_EQ(code, 6);
}

TEST_F(LaunchProcessTest, StartFailureReturnsFalseAndKeepsThePresetCode) {
  const std::string notExecutable = dir.path() + "plain.txt";
  qv7test::WriteFileBytes(notExecutable, "just text\n");
  const std::string noFormat = dir.path() + "noformat";
  qv7test::WriteFileBytes(noFormat, "echo started > " + dir.path() + "ran\n");
  ASSERT_EQ(chmod(noFormat.c_str(), 0700), 0);
  const std::vector<std::vector<std::string>> argvs = {
      {"/no/such/program"}, {"qv7-no-such-program-on-path"}, {notExecutable}, {noFormat}, {}, {""}};
  for (const auto& argv : argvs) {
    for (bool noWait : {false, true}) {
      int code = 1;
      EXPECT_FALSE(LaunchProcess(argv, "", false, noWait, &code)) << (argv.empty() ? "" : argv[0]);
      EXPECT_EQ(code, 1);
    }
  }
  EXPECT_EQ(LastUnwaitedProcessId(), 0);
  // A file without an interpreter line is never handed to a shell.
  EXPECT_NE(access((dir.path() + "ran").c_str(), F_OK), 0);
  int code = 1;
  EXPECT_FALSE(
      LaunchProcess({"/bin/sh", "-c", "exit 0"}, dir.path() + "missing/", false, false, &code));
  EXPECT_EQ(code, 1);
}

TEST_F(LaunchProcessTest, WorkingFolderIsHonoured) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  int code = 1;
  ASSERT_TRUE(
      LaunchProcess({"/bin/sh", "-c", "pwd -P > where.txt"}, dir.path(), false, false, &code));
  EXPECT_EQ(code, 0);
  char* real = realpath(dir.path().c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(ReadFileBytes(dir.path() + "where.txt"), std::string(real) + "\n");
  free(real);
  // Our own current folder is not changed by the launch.
  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(cwd, after);
}

TEST_F(LaunchProcessTest, ArgumentsArriveAsSeparateElements) {
  const std::string out = dir.path() + "args.txt";
  int code = 1;
  ASSERT_TRUE(
      LaunchProcess({"/bin/sh", "-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\"",
                     out, "it's a test", "  two  blanks ", "$HOME;|&", ""},
                    "", false, false, &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(out), "[it's a test]\n[  two  blanks ]\n[$HOME;|&]\n[]\n");
}

TEST_F(LaunchProcessTest, NoDescriptorOfOursIsInherited) {
  const int fd = open((dir.path() + "held.txt").c_str(), O_WRONLY | O_CREAT, 0600);  // no O_CLOEXEC
  ASSERT_GE(fd, 3);
  int code = 1;
  const std::string probe = "[ -e /proc/self/fd/" + std::to_string(fd) + " ] && exit 9; exit 0";
  EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", probe}, "", false, false, &code));
  EXPECT_EQ(code, 0);
  close(fd);
}

class RecordingLink : public MainFrameLink {
 public:
  int minimised = 0;
  void MinimiseMainWindow() override { ++minimised; }
};

TEST_F(LaunchProcessTest, MinimisingGoesThroughTheLink) {
  RecordingLink link;
  {
    ScopedMainFrameLink scope(&link);
    EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 0"}, "", false, false, nullptr));
    EXPECT_EQ(link.minimised, 0);
    EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 0"}, "", true, false, nullptr));
    EXPECT_EQ(link.minimised, 1);
    EXPECT_FALSE(LaunchProcess({"/no/such/program"}, "", true, false, nullptr));
    EXPECT_EQ(link.minimised, 1);
  }
  // Without a main window a minimising launch still runs.
  int code = 1;
  EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 2"}, "", true, false, &code));
  EXPECT_EQ(code, 2);
}

TEST_F(LaunchProcessTest, UnwaitedChildReturnsAtOnceAndIsReapedByTheNextLaunch) {
  const std::string go = dir.path() + "go";
  // The child waits (bounded) for the test's signal file, so it is surely still
  // running when the launch returns.
  const std::string script =
      "i=0; while [ ! -e \"$0\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done";
  int code = 1;
  ASSERT_TRUE(LaunchProcess({"/bin/sh", "-c", script, go}, "", false, true, &code));
  EXPECT_EQ(code, 1);  // nothing is written without a wait
  const pid_t pid = LastUnwaitedProcessId();
  ASSERT_GT(pid, 0);
  EXPECT_NE(ProcessState(pid), 'Z');
  EXPECT_EQ(kill(pid, 0), 0);

  qv7test::WriteFileBytes(go, "");
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT),
            0);  // exited, not reaped
  EXPECT_EQ(ProcessState(pid), 'Z');

  EXPECT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 0"}, "", false, false, nullptr));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(LastUnwaitedProcessId(), 0);
}

TEST_F(LaunchProcessTest, ChildStillRunningAtTheNextLaunchIsReapedLater) {
  const std::string go = dir.path() + "go";
  const std::string script =
      "i=0; while [ ! -e \"$0\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done";
  ASSERT_TRUE(LaunchProcess({"/bin/sh", "-c", script, go}, "", false, true, nullptr));
  const pid_t first = LastUnwaitedProcessId();
  ASSERT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 0"}, "", false, false, nullptr));
  EXPECT_EQ(LastUnwaitedProcessId(), first);  // still running, still tracked

  qv7test::WriteFileBytes(go, "");
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(first), &info, WEXITED | WNOWAIT), 0);
  ASSERT_TRUE(LaunchProcess({"/bin/sh", "-c", "exit 0"}, "", false, false, nullptr));
  int status = 0;
  EXPECT_EQ(waitpid(first, &status, WNOHANG), -1);
  EXPECT_EQ(LastUnwaitedProcessId(), 0);
}

}  // namespace

}  // namespace process_test_file
