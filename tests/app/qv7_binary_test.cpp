// The qv7 executable end to end: the verification mode with the built-in suites, the same
// start-up on the stub world, and the modes still to come.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <cxxtest/RealDescriptions.h>

#include "test_support.h"
#include "verification/zr_cxxtest.h"

namespace qv7_binary_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

using RunResult = qv7test::ProgramRun;

// Runs a program of the build with the per-user folders inside a_home.
RunResult RunProgram(const std::string& a_program, const std::vector<std::string>& a_args,
                     const std::string& a_home,
                     const std::map<std::string, std::string>& a_extraEnv = {}) {
  qv7test::ProgramOptions options;
  options.env = a_extraEnv;
  return qv7test::RunProgram(std::string(QV7_BINARY_DIR) + "/bin/" + a_program, a_args, a_home,
                             options);
}

// The unit-level suites this build registers (4 once the Manning's n suite is in).
unsigned RegisteredUnitSuites() {
  CxxTest::RealWorldDescription world;
  world.activateAllTests();
  unsigned n = 0;
  for (const CxxTest::SuiteDescription* s = world.firstSuite(); s; s = s->next()) {
    if (zrs::SuiteLevelName(s->suiteName()) == "UnitTest") n += s->numTests();
  }
  return n;
}

const char* const kOptionsLine =
    "Verification options: units U.S. customary, outlet control 2 (Profiles), exit loss 0 "
    "(Standard Method), MAXITERATION 285\n";

TEST(Qv7Binary, UnitLevelRunsTheBuiltInSuitesHeadless) {
  ScopedTempDir home;
  const RunResult r = RunProgram("qv7", {"-launch_tests", "1"}, home.path());
  const unsigned n = RegisteredUnitSuites();
  ASSERT_GE(n, 3u);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "QV-7 Commandline called with following arguments:\n"
            "\tlaunch_tests\t1\n" +
                std::string(kOptionsLine) + "Running " + std::to_string(n) + " tests" +
                std::string(n, '.') + "OK!\n OK!\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFileBytes(home.path() + "qv7/zrs_test_log.txt"), " OK!\n");

  // The first start wrote the settings database, every missing folder level included; the
  // next start reads it and leaves its bytes as they are.
  const std::string database = home.path() + "data/Brenlow/QV7/DatabaseQV.qdb";
  const std::string firstStart =
      "DATABASE\r\nDEFAULTUNITS         0\r\nDEFAULTOUTLETPROFILES 1\r\n"
      "DEFAULTEXITLOSSSTANDARD 1\r\nICONSIZEPREF         0\r\nENDDATABASE\r\n";
  EXPECT_EQ(ReadFileBytes(database), firstStart);
  struct stat before;
  ASSERT_EQ(::stat(database.c_str(), &before), 0);
  const RunResult again = RunProgram("qv7", {"-launch_tests", "1"}, home.path());
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(ReadFileBytes(database), firstStart);
  struct stat after;
  ASSERT_EQ(::stat(database.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced by a rewrite
}

TEST(Qv7Binary, SettingsOfTheUserDoNotChangeTheVerification) {
  ScopedTempDir clean;
  const RunResult reference = RunProgram("qv7", {"-T1"}, clean.path());
  ASSERT_EQ(reference.status, 0) << reference.out;

  // Start-up defaults of SI units, full-flow outlet control and the USU exit loss, in the
  // settings database; and the same choices in the settings file.
  ScopedTempDir home;
  const std::string profile =
      "DATABASE\nDEFAULTUNITS 1\nDEFAULTOUTLETPROFILES 0\nDEFAULTEXITLOSSSTANDARD 0\n"
      "ENDDATABASE\n";
  ASSERT_EQ(::mkdir((home.path() + "data").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((home.path() + "data/Brenlow").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((home.path() + "data/Brenlow/QV7").c_str(), 0700), 0);
  WriteFileBytes(home.path() + "data/Brenlow/QV7/DatabaseQV.qdb", profile);
  ASSERT_EQ(::mkdir((home.path() + "config").c_str(), 0700), 0);
  WriteFileBytes(home.path() + "config/QV-7.ini", "[Settings]\nUnits=1\nExitLoss=1\n");
  const RunResult r = RunProgram("qv7", {"-T1"}, home.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, reference.out);
  EXPECT_EQ(ReadFileBytes(home.path() + "data/Brenlow/QV7/DatabaseQV.qdb"), profile);
}

TEST(Qv7Binary, FailingStubMakesExitStatusOneAndLeavesNoOk) {
  ScopedTempDir home;
  ASSERT_EQ(::mkdir((home.path() + "qv7").c_str(), 0700), 0);
  WriteFileBytes(home.path() + "qv7/zrs_test_log.txt", " OK!\n");
  const RunResult r = RunProgram("qv7_stubworld", {"-launch_tests"}, home.path(),
                                 {{"QV7_STUB_FAIL", "LowFlowDataIntermediateTests"}});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("Running 8 tests"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nFailed 1 of 8 tests\nSuccess rate: 87%\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" OK!"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFileBytes(home.path() + "qv7/zrs_test_log.txt"), "");
}

// An " OK!" in the log always belongs to the last run: whatever stands at the log's name or
// however its folder is set, a failing run leaves none there, never blocks on a pipe, and a
// log it could not write is named on standard error with status 3.
TEST(Qv7Binary, TheLogNeverKeepsAnOldOkAfterAFailingRun) {
  int uid = -1, gid = -1;
  const bool asUser =
      qv7test::UnprivilegedUser(uid, gid) &&
      qv7test::UserCanRun(uid, gid, std::string(QV7_BINARY_DIR) + "/bin/qv7_stubworld");
  const struct {
    const char* name;
    bool needsUser;  // permissions bind only an unprivileged user
    std::function<void(const std::string& folder, const std::string& log)> plant;
    int status;
    bool logEmpty;  // else: no log is left at the name
  } cases[] = {
      {"link to a file reading OK", false,
       [](const std::string& folder, const std::string& log) {
         WriteFileBytes(folder + "target", " OK!\n");
         ASSERT_EQ(::symlink((folder + "target").c_str(), log.c_str()), 0);
       },
       1, true},
      {"pipe without a reader", false,
       [](const std::string&, const std::string& log) {
         ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
       },
       1, true},
      {"folder others may read", false,
       [](const std::string& folder, const std::string& log) {
         WriteFileBytes(log, " OK!\n");
         ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
       },
       3, false},
      {"read-only folder, writable log", true,
       [](const std::string& folder, const std::string& log) {
         WriteFileBytes(log, " OK!\n");
         ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
       },
       1, true},
      {"read-only folder and log", true,
       [](const std::string& folder, const std::string& log) {
         WriteFileBytes(log, " OK!\n");
         ASSERT_EQ(::chmod(log.c_str(), 0400), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
       },
       3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsUser && !asUser && ::geteuid() == 0) continue;  // no user to run it as
    ScopedTempDir home;
    const std::string folder = home.path() + "qv7/";
    const std::string log = folder + "zrs_test_log.txt";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    qv7test::ProgramOptions options;
    options.env = {{"QV7_STUB_FAIL", "LowFlowDataIntermediateTests"}};
    options.timeoutSeconds = 30;
    if (c.needsUser && ::geteuid() == 0) {
      options.uid = uid;
      options.gid = gid;
      for (const std::string& p : {home.path(), folder}) ASSERT_EQ(::chown(p.c_str(), uid, gid), 0);
    }
    c.plant(folder, log);
    if (options.uid >= 0 && ::access(log.c_str(), F_OK) == 0) {
      ASSERT_EQ(::lchown(log.c_str(), uid, gid), 0);
    }
    const RunResult r = qv7test::RunProgram(std::string(QV7_BINARY_DIR) + "/bin/qv7_stubworld",
                                            {"-launch_tests"}, home.path(), options);
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find("\nFailed 1 of 8 tests\n"), std::string::npos) << r.out;
    if (c.status == 3) {
      EXPECT_NE(r.err.find("The verification log could not be written: "), std::string::npos)
          << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    struct stat st {};
    const bool present = ::lstat(log.c_str(), &st) == 0;
    if (c.logEmpty) {
      ASSERT_TRUE(present);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(ReadFileBytes(log), "");
    } else if (present) {
      // Left only where nothing could remove it, and then the status said so.
      EXPECT_EQ(c.status, 3);
      EXPECT_TRUE(c.needsUser);
    }
    if (::lstat((folder + "target").c_str(), &st) == 0) {
      EXPECT_EQ(ReadFileBytes(folder + "target"), " OK!\n");
    }
  }
}

TEST(Qv7Binary, LevelsThroughTheWholeStartUp) {
  const struct {
    std::vector<std::string> args;
    const char* heading;
  } cases[] = {
      {{"-launch_tests", "2"}, "Running 4 tests...."},
      {{"-T", "1"}, "Running 4 tests...."},
      {{"-T3"}, "Running 0 tests"},
      {{"-Automation"}, "Running 4 tests...."},
      {{"-launch_tests", "foo", "2"}, "Running 4 tests...."},
      // Without a level every suite runs (a level that is none, such as 7, is refused).
      {{"-launch_tests"}, "Running 8 tests........"},
      {{"-launch_tests", "8"}, "Running 0 tests"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
    ScopedTempDir home;
    const RunResult r = RunProgram("qv7_stubworld", c.args, home.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string(c.heading) + "OK!\n"), std::string::npos) << r.out;
  }
}

TEST(Qv7Binary, ModesStillToComeSayNotAvailableAndHostModesNeedTheirProject) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{}, 4, "The main window needs a display.\n"},
      {{"p.qv7"}, 4, "The main window needs a display.\n"},
      {{"-TS3"}, 4, "The main window needs a display.\n"},
      // An unreadable project: neither dialog mode shows or writes anything.
      {{"-open_dlg", "0", "0", "0", "p.qv7"},
       2,
       "Error: The file p.qv7 does not exist and cannot be read!\n"
       "The project file p.qv7 could not be read; nothing was shown or written\n"},
      {{"-open_dlg_guid", "p.qv7"},
       2,
       "Error: The file p.qv7 does not exist and cannot be read!\n"
       "The project file p.qv7 could not be read; nothing was shown or written\n"},
      // Without a display the select mode ends before it would create its file.
      {{"-select_culvert_with_main_dlg", "missing_folder/p.qv7"},
       4,
       "The main window needs a display.\n"},
      // Without its values it ends at once, saying why.
      {{"-open_dlg", "p.qv7"},
       0,
       "-open_dlg takes the crossing, culvert and dialog numbers and then the project file; "
       "nothing was shown\n"},
      // The host modes read their project first.
      {{"-buildflowtwtable", "p.qv7"},
       2,
       "Error: The file p.qv7 does not exist and cannot be read!\n"},
      {{"-buildhwtwtable", "p.qv7"},
       2,
       "Error: The file p.qv7 does not exist and cannot be read!\n"},
      {{"-runsharedmemory", "memoryname", "QV7MAP", "p.qv7"},
       2,
       "Error: The file p.qv7 does not exist and cannot be read!\n"},
      {{"-buildfullreport", "p.qv7"},
       2,
       "Error: The file p.qv7 does not exist and cannot be read!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    ScopedTempDir home;
    const RunResult r = RunProgram("qv7", c.args, home.path());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out.rfind("QV-7 Commandline called with following arguments:\n", 0), 0u) << r.out;
  }
}

TEST(Qv7Binary, AnOpenDialogIndexPastTheEndShowsNothingAndLeavesTheFileAndHelpPrintsTheModes) {
  ScopedTempDir home;
  const std::string path = home.path() + "three.qv7";
  qv7test::WriteFileBytes(path,
                          qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) +
                                                 "/examples/open_run_save/two_crossings.qv7"));
  const std::string before = qv7test::ReadFileBytes(path);
  const RunResult r = RunProgram("qv7", {"-open_dlg", "5", "0", "0", path}, home.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(qv7test::ReadFileBytes(path), before);

  const RunResult help = RunProgram("qv7", {"--help"}, home.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* word :
       {"-open_dlg ", "-open_dlg_guid", "-select_culvert_with_main_dlg", "-buildfullreport",
        "Exit statuses", "  5 the host", "  6 a crossing", "  8 an unexpected", "255"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  // The short switch prints the same, and opens no window.
  const RunResult shortHelp = RunProgram("qv7", {"-h"}, home.path());
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
}

}  // namespace

}  // namespace qv7_binary_test_file
