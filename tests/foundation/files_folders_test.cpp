/*
 * Checks path splitting, folder creation, file kinds, unique temporary names, and the lookup of
 * the temporary, documents and program folders. The path tests are plain tables of input and
 * expected output. The others work on real files in a temporary folder, and their fixtures reset
 * the module's global state before and after each test. The temporary-folder tests also redirect
 * the environment variables that decide where those folders lie, so results depend on the test's
 * own tree and not on the user's.
 */
#include "foundation/files/files_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "foundation/files/help_topics.h"
#include "platform/system/folders.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"

namespace files_folders_test_file {

namespace {

using qv7test::ScopedEnv;
using qv7test::ScopedTempDir;
using qv7test::ScriptedMessages;
using qv7test::WriteFileBytes;

// Follows symbolic links, as stat does, and is false when the path cannot be examined.
bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name is what follows the last slash of either kind, so a path that ends in a slash gives an
// empty name.
TEST(PathHelpersTest, GetFileName) {
  struct Row {
    const char* path;
    const char* name;
  };
  const Row rows[] = {
      {"C:/data/run.qv7", "run.qv7"},
      {"C:\\data\\run.qv7", "run.qv7"},
      {"run.qv7", "run.qv7"},
      {"/home/u/a b.hyd", "a b.hyd"},
      {"folder/", ""},
      {"", ""},
      {"a\\b/c", "c"},
  };
  for (const Row& r : rows) EXPECT_EQ(GetFileName(r.path), r.name) << r.path;
}

// Mode 0 keeps the separators as they are, 1 turns them into backslashes and 2 into forward
// slashes; the other modes tried give an empty string. The closing separator belongs to the
// result, and a bare file name has no folder.
TEST(PathHelpersTest, GetDirectoryModes) {
  struct Row {
    const char* path;
    int mode;
    const char* folder;
  };
  const Row rows[] = {
      {"C:\\a/b\\c.txt", 0, "C:\\a/b\\"},
      {"C:\\a/b\\c.txt", 1, "C:\\a\\b\\"},
      {"C:\\a/b\\c.txt", 2, "C:/a/b/"},
      {"C:\\a/b\\c.txt", 3, ""},
      {"C:\\a/b\\c.txt", -1, ""},
      {"c.txt", 0, ""},
      {"c.txt", 1, ""},
      {"c.txt", 2, ""},
      {"/home/u/p.qv7", 0, "/home/u/"},
      {"C:\\a/b/c.txt", 0, "C:\\a/b/"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GetDirectory(r.path, r.mode), r.folder) << r.path << " mode " << r.mode;
}

// A known extension is found without regard to case and may stand inside the name: "my.pdf.backup"
// holds .pdf, so its last part is cut and "my.pdf" remains. "notes.doc" holds none and stays
// whole. RemoveKnownExtension cuts likewise but keeps the folder.
TEST(PathHelpersTest, BaseNameCutsOnlyNamesHoldingAKnownExtension) {
  struct Row {
    const char* path;
    const char* base;
  };
  const Row rows[] = {
      {"Project.QV7", "Project"},  {"report.docx", "report"},      {"notes.doc", "notes.doc"},
      {"my.pdf.backup", "my.pdf"}, {"C:\\runs\\flow.HYD", "flow"}, {"/tmp/table.XLSX", "table"},
      {"readme.TXT", "readme"},    {"image.bmp", "image.bmp"},     {"noextension", "noextension"},
      {"dir.qv7/file", "file"},
  };
  for (const Row& r : rows) EXPECT_EQ(GetFileBaseName(r.path), r.base) << r.path;
  EXPECT_EQ(RemoveKnownExtension("C:\\runs/flow.qv7"), "C:\\runs/flow");
  EXPECT_EQ(RemoveKnownExtension("notes.doc"), "notes.doc");
}

TEST(PathHelpersTest, ReplaceCharReplacesEveryOccurrence) {
  std::string s = "a/b/c/";
  ReplaceChar(s, '/', '\\');
  EXPECT_EQ(s, "a\\b\\c\\");
}

class FilesFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFilesFolders();
    ResetHelpTopics();
  }
  void TearDown() override {
    ResetFilesFolders();
    ResetHelpTopics();
  }
  ScopedTempDir dir;
};

// 0 means created, 1 already there, 2 access denied and 4 a missing parent; a failure without a
// code of its own, here ENOTDIR, comes back as the errno value.
TEST_F(FilesFoldersTest, MakeDirectoryCodes) {
  EXPECT_EQ(MakeDirectory(dir.path() + "new"), 0);
  EXPECT_TRUE(IsDir(dir.path() + "new"));
  EXPECT_EQ(MakeDirectory(dir.path() + "new"), 1);
  EXPECT_EQ(MakeDirectory(dir.path() + "missing/child"), 4);
  // Root passes over permission bits, so mode 0500 would not stop it from creating the child.
  if (geteuid() != 0) {
    ASSERT_EQ(mkdir((dir.path() + "locked").c_str(), 0500), 0);
    EXPECT_EQ(MakeDirectory(dir.path() + "locked/child"), 2);
  }
  WriteFileBytes(dir.path() + "file", "");
  EXPECT_EQ(MakeDirectory(dir.path() + "file/child"), ENOTDIR);
}

TEST_F(FilesFoldersTest, FileExistsMeansReadableFile) {
  WriteFileBytes(dir.path() + "present.txt", "x");
  EXPECT_TRUE(FileExists(dir.path() + "present.txt"));
  EXPECT_FALSE(FileExists(dir.path() + "absent.txt"));
  EXPECT_FALSE(FileExists(dir.path()));
  // Told apart by stat alone: a pipe with no writer is never opened (that would block).
  ASSERT_EQ(mkfifo((dir.path() + "pipe").c_str(), 0600), 0);
  // The link target is relative to the link's own folder. GetPathKind judges what a link leads to,
  // so a dangling link counts as missing.
  ASSERT_EQ(symlink("present.txt", (dir.path() + "link").c_str()), 0);
  ASSERT_EQ(symlink("absent.txt", (dir.path() + "dangling").c_str()), 0);
  const struct {
    std::string path;
    PathKind kind;
  } kinds[] = {{dir.path() + "present.txt", PathKind::kRegularFile},
               {dir.path() + "link", PathKind::kRegularFile},
               {dir.path() + "absent.txt", PathKind::kMissing},
               {dir.path() + "dangling", PathKind::kMissing},
               {dir.path(), PathKind::kFolder},
               {dir.path() + "pipe", PathKind::kOther},
               {"/dev/zero", PathKind::kOther}};
  for (const auto& k : kinds) {
    EXPECT_EQ(GetPathKind(k.path), k.kind) << k.path;
    EXPECT_EQ(FileExists(k.path), k.kind == PathKind::kRegularFile) << k.path;
  }
  if (geteuid() != 0) {
    WriteFileBytes(dir.path() + "secret.txt", "x");
    // Write permission alone is not enough: a regular file that cannot be read does not exist for
    // FileExists.
    ASSERT_EQ(chmod((dir.path() + "secret.txt").c_str(), 0200), 0);
    EXPECT_FALSE(FileExists(dir.path() + "secret.txt"));
  }
}

TEST_F(FilesFoldersTest, UniqueNamesInAGivenFolder) {
  // 32 hexadecimal digits and 4 hyphens make the 36 characters counted below.
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::set<std::string> seen;
  // The dot is added when the caller leaves it out, so both spellings end in ".rpt". The folder
  // takes 10 characters and the identifier 36, which puts the extension at position 46.
  for (const char* ext : {".rpt", "rpt"}) {
    std::string name;
    ASSERT_TRUE(MakeUniqueTempFileName(ext, name, "/work/out/"));
    ASSERT_EQ(name.size(), std::string("/work/out/").size() + 36 + 4) << name;
    EXPECT_EQ(name.compare(0, 10, "/work/out/"), 0);
    EXPECT_TRUE(std::regex_match(name.substr(10, 36), shape)) << name;
    EXPECT_EQ(name.substr(46), ".rpt");
    seen.insert(name.substr(10, 36));
  }
  std::string bare;
  ASSERT_TRUE(MakeUniqueTempFileName("", bare, "/f/"));
  EXPECT_EQ(bare.size(), 3u + 36u);
  seen.insert(bare.substr(3));
  for (int i = 0; i < 50; ++i) {
    std::string name;
    ASSERT_TRUE(MakeUniqueTempFileName("bmp", name, "/f/"));
    seen.insert(name);
  }
  // Two names from the extension loop, one bare name and 50 from the last loop; a repeat within
  // that last loop would lower the count.
  EXPECT_EQ(seen.size(), 53u);
  EXPECT_FALSE(IsDir("/work/out"));  // names only: nothing is created
}

// Points TMPDIR and XDG_RUNTIME_DIR at two separate folders, so a test can tell which one a path
// came from. The base SetUp runs first to clear remembered state. The variables' holders are
// destroyed before the base's dir, since derived members go first.
class PrivateTempTest : public FilesFoldersTest {
 protected:
  void SetUp() override {
    FilesFoldersTest::SetUp();
    ASSERT_EQ(mkdir((dir.path() + "tmp").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir.path() + "run").c_str(), 0700), 0);
    tmpdir = std::make_unique<ScopedEnv>("TMPDIR", (dir.path() + "tmp").c_str());
    runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (dir.path() + "run").c_str());
  }
  std::unique_ptr<ScopedEnv> tmpdir;
  std::unique_ptr<ScopedEnv> runtime;
};

TEST_F(PrivateTempTest, UniqueNameDefaultsToTheProcessFolder) {
  std::string folder;
  ASSERT_TRUE(GetProcessTempFolder(folder));
  // The 8 extra characters are "run/qv7/": the process folder lies under the runtime folder, not
  // under TMPDIR.
  EXPECT_EQ(folder.compare(0, dir.path().size() + 8, dir.path() + "run/qv7/"), 0) << folder;
  std::string name;
  ASSERT_TRUE(MakeUniqueTempFileName(".bmp", name));
  EXPECT_EQ(name.compare(0, folder.size(), folder), 0);
  EXPECT_EQ(name.size(), folder.size() + 36 + 4);
  EXPECT_EQ(GetSystemTempPath(), dir.path() + "tmp/");
}

// An empty folder still yields "." and "..", while one that cannot be opened yields an empty set,
// so comparing with those two names also proves that the folder could be read.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// Puts a base folder that must be refused in place, asks for the process folder and for a name,
// and then looks for stray entries in each place a fallback could have written to.
TEST_F(PrivateTempTest, UnsafeBaseGivesFalseAndAMessageAndNothingInTheCurrentFolder) {
  const std::string base = dir.path() + "run/qv7";
  const std::string elsewhere = dir.path() + "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  struct Case {
    const char* what;
    const char* reason;
    bool needsRoot;
  };
  const Case cases[] = {
      {"group-writable", "other users have access", false},
      {"symlink", "symbolic link", false},
      {"owned by another uid", "belongs to another user", true},
  };
  // Work from an empty current folder of our own, so nothing else writes there.
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ScopedTempDir here;
  ASSERT_EQ(chdir(here.path().c_str()), 0);
  for (const Case& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    // Starts each case without anything remembered from the one before.
    ResetFilesFolders();
    const std::string what = c.what;
    if (what == "symlink") {
      // The link's target is a private folder of our own, so the link itself is the only ground
      // for refusal.
      ASSERT_EQ(symlink(elsewhere.c_str(), base.c_str()), 0);
    } else {
      ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
      if (what == "group-writable") {
        // A separate chmod, because mkdir's mode is reduced by the umask: 0770 under 022 would
        // become 0750.
        ASSERT_EQ(chmod(base.c_str(), 0770), 0);
      }
      if (c.needsRoot) {
        ASSERT_EQ(chown(base.c_str(), 54321, 54321), 0);
      }
    }
    {
      ScriptedMessages messages;
      // One message for each of the two failing calls; the second failure is reported again.
      messages.ExpectContaining(base + "/").ExpectContaining(base + "/");
      std::string folder;
      EXPECT_FALSE(GetProcessTempFolder(folder)) << c.what;
      std::string name;
      EXPECT_FALSE(MakeUniqueTempFileName(".bmp", name)) << c.what;
      ASSERT_EQ(messages.calls().size(), 2u);
      EXPECT_EQ(messages.calls()[0].severity, 3);
      EXPECT_NE(messages.calls()[0].text.find(c.reason), std::string::npos)
          << messages.calls()[0].text;
    }
    EXPECT_EQ(Entries(here.path()), (std::set<std::string>{".", ".."})) << c.what;
    EXPECT_EQ(Entries(elsewhere), (std::set<std::string>{".", ".."})) << c.what;
    if (what == "symlink") {
      // unlink removes the link and leaves its target; rmdir would fail on a link.
      ASSERT_EQ(unlink(base.c_str()), 0);
    } else {
      EXPECT_EQ(Entries(base), (std::set<std::string>{".", ".."})) << c.what;
      ASSERT_EQ(rmdir(base.c_str()), 0);
    }
  }
  // Go back before the destructor of here runs at the end of the test.
  ASSERT_EQ(chdir(cwd), 0);
}

// The cleanup must spare the folder of the running process, which is still in use.
TEST_F(PrivateTempTest, DeleteStaleTempFoldersKeepsOurOwn) {
  std::string folder;
  ASSERT_TRUE(GetProcessTempFolder(folder));
  DeleteStaleTempFolders();
  EXPECT_TRUE(IsDir(folder));
}

TEST_F(FilesFoldersTest, DocumentsFolderFromTheUserDirsFile) {
  const std::string home = dir.path() + "home";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv config("XDG_CONFIG_HOME", (dir.path() + "config").c_str());

  // Without a user-dirs file: ~/Documents, created.
  std::string path;
  ASSERT_TRUE(GetDocumentsFilePath(path, "a.qv7"));
  EXPECT_EQ(path, home + "/Documents/a.qv7");
  EXPECT_TRUE(IsDir(home + "/Documents"));

  ASSERT_EQ(mkdir((dir.path() + "config").c_str(), 0700), 0);
  // The value is quoted, holds a blank and starts with $HOME, which must be expanded. Neither "My
  // Papers" nor "qv" exists yet, so both levels have to be created.
  WriteFileBytes(
      dir.path() + "config/user-dirs.dirs",
      "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/My Papers/qv\"\n");
  // There is no reset since the first call, so the new file must be noticed without one.
  ASSERT_TRUE(GetDocumentsFilePath(path, "b.qv7"));
  EXPECT_EQ(path, home + "/My Papers/qv/b.qv7");
  EXPECT_TRUE(IsDir(home + "/My Papers/qv"));

  const std::string absolute = dir.path() + "elsewhere";
  WriteFileBytes(dir.path() + "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + absolute + "\"\n");
  ASSERT_TRUE(GetDocumentsFilePath(path, "c.qv7"));
  EXPECT_EQ(path, absolute + "/c.qv7");
}

TEST_F(FilesFoldersTest, DocumentsFolderNeedsAHome) {
  ScopedEnv noHome("HOME", nullptr);
  std::string path = "unchanged";
  EXPECT_FALSE(GetDocumentsFilePath(path, "a.qv7"));
  // On failure the caller's string keeps its old value.
  EXPECT_EQ(path, "unchanged");
}

TEST_F(FilesFoldersTest, StartUpSetsProgramAndManualFolders) {
  InitProgramFolders();
  const std::string folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Holds only while the test binary is named test_foundation.
  EXPECT_TRUE(FileExists(folder + "test_foundation"));  // this very test program
  EXPECT_EQ(g_manualFolder, folder);

  SetProgramFolder(dir.path() + "prog");
  // The closing slash is added when the given folder lacks it, so callers can append a file name
  // directly.
  EXPECT_EQ(GetProgramFolder(), dir.path() + "prog/");
}

}  // namespace

}  // namespace files_folders_test_file
