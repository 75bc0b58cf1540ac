// Writing through a file replacement: only bytes that were all written can take the target's
// place; a short write is kept as a failure until the end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/files/file_replacement.h"
#include "support/test_support.h"

namespace file_replacement_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

std::size_t EntriesIn(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += !e.is_directory();
  return n;
}

TEST(FileReplacementWrite, AWholeWriteReplacesTheTarget) {
  ScopedTempDir dir;
  const std::string target = dir.path() + "grid.txt";
  WriteFileBytes(target, "old\r\n");
  FileReplacement file;
  ASSERT_TRUE(file.Begin(target));
  EXPECT_TRUE(file.Write("first line\r\n"));
  EXPECT_TRUE(file.Write(std::string("second\0line\r\n", 13)));
  EXPECT_EQ(ReadFileBytes(target), "old\r\n") << "nothing replaced before the commit";
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadFileBytes(target), std::string("first line\r\nsecond\0line\r\n", 25));
  EXPECT_FALSE(file.Write("late")) << "nothing is written after the commit";
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(FileReplacementWrite, AShortWriteKeepsTheOlderFile) {
  ScopedTempDir dir;
  const std::string target = dir.path() + "p.table";
  WriteFileBytes(target, "old\r\n");
  // In a child: the file size limit stops the write after 8 bytes, as a full disk would.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int failures = 0;
    {
      FileReplacement file;
      if (!file.Begin(target)) _exit(10);
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{8, 8};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
      failures += file.Write(std::string(100, 'x')) ? 1 : 0;  // must fail
      failures += file.Write("") ? 1 : 0;                     // the failure is kept
      failures += file.Commit() ? 1 : 0;                      // and ends the replacement
    }
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write was reported as written";
  EXPECT_EQ(ReadFileBytes(target), "old\r\n");
  EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the temporary file is removed";
}

}  // namespace

}  // namespace file_replacement_test_file
