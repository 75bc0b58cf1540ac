#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/system/folders.h"
#include "support/test_support.h"

extern char** environ;

namespace temp_folders_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedEnv;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The number of a process that has ended and been reaped.
pid_t EndedProcessId() {
  char arg0[] = "/bin/true";
  char* argv[] = {arg0, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, arg0, nullptr, nullptr, argv, environ) != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

// A folder shaped like another process's folder, with its marker and contents.
void MakeProcessFolder(const std::string& path, pid_t markerPid) {
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  WriteFileBytes(path + "/.qv7-owner", std::to_string(markerPid) + "\n");
  WriteFileBytes(path + "/image.bmp", "BM");
  ASSERT_EQ(mkdir((path + "/sub").c_str(), 0700), 0);
  WriteFileBytes(path + "/sub/deep.txt", "x");
}

class TempFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessTempFolder();
    runtime = root.path() + "run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    tmpdirEnv = std::make_unique<ScopedEnv>("TMPDIR", (root.path() + "tmp").c_str());
    ASSERT_EQ(mkdir((root.path() + "tmp").c_str(), 0700), 0);
    runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtime.c_str());
    base = runtime + "/qv7/";
  }
  void TearDown() override { ResetProcessTempFolder(); }

  ScopedTempDir root;
  std::string runtime;
  std::string base;
  std::unique_ptr<ScopedEnv> tmpdirEnv;
  std::unique_ptr<ScopedEnv> runtimeEnv;
};

TEST_F(TempFoldersTest, SystemTempFolderFollowsTmpdir) {
  EXPECT_EQ(SystemTempFolder(), root.path() + "tmp/");
  ScopedEnv notADir("TMPDIR", (root.path() + "missing").c_str());
  EXPECT_EQ(SystemTempFolder(), "/tmp/");
  ScopedEnv unset("TMPDIR", nullptr);
  EXPECT_EQ(SystemTempFolder(), "/tmp/");
}

TEST_F(TempFoldersTest, ProcessFolderIsPrivateMarkedAndCached) {
  std::string folder, reason;
  ASSERT_TRUE(ProcessTempFolder(folder, reason)) << reason;
  const std::string prefix = base + "KDTA_" + std::to_string(getpid()) + "_";
  EXPECT_EQ(folder.compare(0, prefix.size(), prefix), 0) << folder;
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(ModeOf(base) & 07777, 0700u);
  EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
  EXPECT_EQ(ReadFileBytes(folder + kProcessFolderMarker), std::to_string(getpid()) + "\n");
  std::string again;
  ASSERT_TRUE(ProcessTempFolder(again, reason));
  EXPECT_EQ(again, folder);
}

TEST_F(TempFoldersTest, BaseFallsBackToThePerUserFolderUnderTheSystemTemp) {
  struct Case {
    const char* runtimeValue;  // nullptr: unset
  };
  const std::string file = root.path() + "plainfile";
  WriteFileBytes(file, "");
  for (const char* value : {static_cast<const char*>(nullptr), "relative/run", file.c_str()}) {
    ResetProcessTempFolder();
    ScopedEnv env("XDG_RUNTIME_DIR", value);
    std::string b, reason;
    ASSERT_TRUE(PrivateTempBase(b, reason)) << reason;
    EXPECT_EQ(b, root.path() + "tmp/qv7-" + std::to_string(geteuid()) + "/")
        << (value ? value : "unset");
  }
}

TEST_F(TempFoldersTest, StaleFolderOfAnEndedProcessIsRemovedWithItsContents) {
  const pid_t dead = EndedProcessId();
  ASSERT_GT(dead, 0);
  ASSERT_EQ(kill(dead, 0), -1);
  std::string folder, reason;
  ASSERT_TRUE(ProcessTempFolder(folder, reason)) << reason;
  const std::string stale = base + "KDTA_" + std::to_string(dead) + "_abcdef";
  MakeProcessFolder(stale, dead);
  // Links inside are removed as links; what they point at stays.
  const std::string outside = root.path() + "outside";
  ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
  WriteFileBytes(outside + "/precious.txt", "keep");
  ASSERT_EQ(symlink(outside.c_str(), (stale + "/sub/escape").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/precious.txt").c_str(), (stale + "/file-link").c_str()), 0);
  DeleteStaleProcessFolders();
  EXPECT_FALSE(Exists(stale));
  EXPECT_EQ(ReadFileBytes(outside + "/precious.txt"), "keep");
  EXPECT_TRUE(Exists(folder + kProcessFolderMarker));  // our own folder stays
}

TEST_F(TempFoldersTest, OnlyOurOwnMarkedFoldersOfEndedProcessesAreTouched) {
  const pid_t dead = EndedProcessId();
  ASSERT_GT(dead, 0);
  std::string b, reason;
  ASSERT_TRUE(PrivateTempBase(b, reason)) << reason;

  const std::string alive = base + "KDTA_" + std::to_string(getppid()) + "_alive1";
  MakeProcessFolder(alive, getppid());
  const std::string unmarked = base + "KDTA_" + std::to_string(dead) + "_nomark";
  ASSERT_EQ(mkdir(unmarked.c_str(), 0700), 0);
  WriteFileBytes(unmarked + "/keep.txt", "x");
  const std::string wrongMarker = base + "KDTA_" + std::to_string(dead) + "_other";
  MakeProcessFolder(wrongMarker, getpid());
  const std::string plainFile = base + "KDTA_" + std::to_string(dead);
  WriteFileBytes(plainFile, "not a folder");
  const std::string unrelated = base + "other_" + std::to_string(dead);
  MakeProcessFolder(unrelated, dead);
  const std::string noNumber = base + "KDTA_x";
  MakeProcessFolder(noNumber, dead);

  // A link named like a stale folder, pointing at a folder that looks stale.
  const std::string target = root.path() + "target";
  MakeProcessFolder(target, dead);
  const std::string link = base + "KDTA_" + std::to_string(dead) + "_link";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

  DeleteStaleProcessFolders();
  for (const std::string& kept :
       {alive, unmarked, wrongMarker, plainFile, unrelated, noNumber, link}) {
    EXPECT_TRUE(Exists(kept)) << kept;
  }
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(ReadFileBytes(target + "/sub/deep.txt"), "x");
  EXPECT_EQ(ReadFileBytes(target + "/.qv7-owner"), std::to_string(dead) + "\n");
}

TEST_F(TempFoldersTest, FolderOfAnotherUserIsLeft) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another uid";
  const pid_t dead = EndedProcessId();
  std::string b, reason;
  ASSERT_TRUE(PrivateTempBase(b, reason)) << reason;
  const std::string foreign = base + "KDTA_" + std::to_string(dead) + "_foreign";
  MakeProcessFolder(foreign, dead);
  ASSERT_EQ(chown(foreign.c_str(), 54321, 54321), 0);
  DeleteStaleProcessFolders();
  EXPECT_TRUE(Exists(foreign + "/sub/deep.txt"));
}

TEST_F(TempFoldersTest, UnsafeBaseIsRefused) {
  struct Case {
    const char* what;
    void (*prepare)(const std::string& base, const std::string& root);
    bool needsRoot;
  };
  const Case cases[] = {
      {"group-writable",
       [](const std::string& b, const std::string&) {
         mkdir(b.c_str(), 0700);
         chmod(b.c_str(), 0770);
       },
       false},
      {"readable by others",
       [](const std::string& b, const std::string&) {
         mkdir(b.c_str(), 0700);
         chmod(b.c_str(), 0704);
       },
       false},
      {"symlink",
       [](const std::string& b, const std::string& r) {
         const std::string elsewhere = r + "elsewhere";
         mkdir(elsewhere.c_str(), 0700);
         std::string linkPath = b.substr(0, b.size() - 1);
         symlink(elsewhere.c_str(), linkPath.c_str());
       },
       false},
      {"a file",
       [](const std::string& b, const std::string&) {
         WriteFileBytes(b.substr(0, b.size() - 1), "");
       },
       false},
      {"owned by another uid",
       [](const std::string& b, const std::string&) {
         mkdir(b.c_str(), 0700);
         chown(b.c_str(), 54321, 54321);
       },
       true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    ScopedTempDir local;
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", local.path().c_str());
    ResetProcessTempFolder();
    const std::string b = local.path() + "qv7/";
    c.prepare(b, local.path());
    std::string folder, reason, baseOut;
    EXPECT_FALSE(PrivateTempBase(baseOut, reason)) << c.what;
    EXPECT_FALSE(ProcessTempFolder(folder, reason)) << c.what;
    EXPECT_NE(reason.find(local.path() + "qv7"), std::string::npos) << c.what << ": " << reason;
    // Nothing of ours was made inside, nor did the cleanup touch anything.
    DeleteStaleProcessFolders();
    if (std::string(c.what) == "symlink") {
      DIR* d = opendir((local.path() + "elsewhere").c_str());
      ASSERT_NE(d, nullptr);
      int entries = 0;
      while (readdir(d) != nullptr) ++entries;
      closedir(d);
      EXPECT_EQ(entries, 2) << "the link's target stays empty";
    }
  }
}

}  // namespace

}  // namespace temp_folders_test_file
