// The runner's selection rules, printer and log, on a world of eight stub suites.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "stub_control.h"
#include "test_support.h"
#include "verification/verification_log.h"
#include "verification/zr_cxxtest.h"
#include "verification/zr_cxxtest_impl.h"
#include "verification/zr_test_printer.h"

namespace runner_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedEnv;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;
using Names = std::vector<std::string>;

// Listed in run order, because Stubs().ran is compared element by element and the range cases pick
// by position counted from 0. Inserting or moving a suite shifts their expected names: stride 3
// with offset 0 takes positions 0, 3 and 6.
const Names kAll = {"ChannelCalcsUnitTests",        "InterpolateXYUnitTests",
                    "ManningsNUnitTests",           "RunCulvertAnalysisIntermediateTests",
                    "RunAnalysisIntermediateTests", "LowFlowDataIntermediateTests",
                    "ReachDataIntermediateTests",   "RunSequentDepthUnitTests"};
// Positions 0, 1, 2 and 7 of kAll, still in run order. The last suite stands apart from the
// others, so a level selection is not one unbroken stretch of the list.
const Names kUnit = {"ChannelCalcsUnitTests", "InterpolateXYUnitTests", "ManningsNUnitTests",
                     "RunSequentDepthUnitTests"};
const Names kIntermediate = {"RunCulvertAnalysisIntermediateTests", "RunAnalysisIntermediateTests",
                             "LowFlowDataIntermediateTests", "ReachDataIntermediateTests"};

std::string ReadText(const std::string& path) { return ReadFileBytes(path); }

// The runner and the stub state are both shared by the whole process, so each test resets them on
// the way in and on the way out. Output goes to a string, time comes from the stubs and the log
// lies in a temporary folder, so a run can be compared to the exact character.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStubs();
    Runner().Reset();
    zrs::SetVerificationOutput(&m_out);
    // Time passes only when RunStub adds a suite's durationMs to nowMs, so a test of 61 seconds
    // costs no real waiting and the printed seconds are exact.
    zrs::SetVerificationClock([] { return Stubs().nowMs; });
    // The name is appended without a separator, so path() has to end in a slash for the log to lie
    // inside the folder.
    m_logPath = m_dir.path() + "zrs_test_log.txt";
    zrs::SetVerificationLogPath(m_logPath);
  }
  void TearDown() override {
    // The runner was given the address of m_out, which dies with the fixture. It has to be let go
    // before the next test or a later run writes.
    zrs::ResetVerificationHooks();
    zrs::SetVerificationLogPath(std::string());
    Runner().Reset();
    ResetStubs();
  }

  // Reaches the getters that the tests call on the implementation class, such as GetTestFilter.
  // The temporary pointer is gone on return, so the reference is good only because Instance()
  // keeps the one runner alive. The cast result is dereferenced unchecked;
  // InstanceIsOneSharedRunner is the test that shows it is not null.
  static zrs::ZrCxxTestImpl& Runner() {
    return *std::dynamic_pointer_cast<zrs::ZrCxxTestImpl>(zrs::ZrCxxTest::Instance());
  }
  int Run() { return zrs::ZrCxxTest::Instance()->RunTests(); }
  std::string Output() const { return m_out.str(); }

  ScopedTempDir m_dir;
  std::string m_logPath;
  std::ostringstream m_out;
};

TEST_F(RunnerTest, InstanceIsOneSharedRunner) {
  // The other tests set options through one Instance() call and run through another, which works
  // only if both calls give the same object.
  EXPECT_EQ(zrs::ZrCxxTest::Instance().get(), zrs::ZrCxxTest::Instance().get());
  EXPECT_NE(std::dynamic_pointer_cast<zrs::ZrCxxTestImpl>(zrs::ZrCxxTest::Instance()), nullptr);
}

TEST_F(RunnerTest, LevelNamesAndLevelOfASuite) {
  // A name's position is its level number: UnitTest is 1, IntermediateTest 2, MachineSpecific 6.
  // Reordering the names would change what SetLevel selects.
  EXPECT_EQ(zrs::ZrCxxTest::Instance()->GetLevelNames(),
            (Names{"Experimental", "UnitTest", "IntermediateTest", "IntermediateDaily",
                   "WebService", "Unstable", "MachineSpecific"}));
  // A suite takes the level whose name occurs in its own, and UnitTest when none does.
  // ExperimentalIntermediateTest contains the names at 0 and 2 and gets 0;
  // NightlyIntermediateDaily contains only the one at 3.
  const struct {
    const char* suite;
    const char* level;
  } cases[] = {
      {"ChannelCalcsUnitTests", "UnitTest"},
      {"ReachDataIntermediateTests", "IntermediateTest"},
      {"dummyTest", "UnitTest"},
      {"NoLevelInName", "UnitTest"},
      {"ExperimentalIntermediateTest", "Experimental"},  // first in index order wins
      {"NightlyIntermediateDaily", "IntermediateDaily"},
      {"unittest", "UnitTest"},  // case-sensitive: no level name, so the default
  };
  for (const auto& c : cases) EXPECT_EQ(zrs::SuiteLevelName(c.suite), c.level) << c.suite;
}

TEST_F(RunnerTest, SetLevelStoresEightAsMachineSpecific) {
  auto runner = zrs::ZrCxxTest::Instance();
  runner->SetLevel(8);
  EXPECT_EQ(runner->GetLevel(), 6);
  // 7 lies one past the last name's index, 6, and is kept as it is. The selection table shows it
  // running every level, so it must not be folded into 6 as 8 is.
  runner->SetLevel(7);
  EXPECT_EQ(runner->GetLevel(), 7);
  runner->SetLevel(-1);
  EXPECT_EQ(runner->GetLevel(), -1);
}

TEST_F(RunnerTest, SettersAndResetToInitialValues) {
  auto runner = zrs::ZrCxxTest::Instance();
  runner->SetRange(3, 2);
  runner->SetMachineReadableOutput(true);
  runner->SetOption(true);
  runner->SetTestFilter({"A", "A", "B"});
  runner->SetLevelFilter({"UnitTest"});
  int stride = 0, offset = 0;
  // Both values come back through reference parameters, stride first, in the same order as
  // SetRange takes them.
  runner->GetRange(stride, offset);
  EXPECT_EQ(stride, 3);
  EXPECT_EQ(offset, 2);
  EXPECT_TRUE(runner->GetMachineReadableOutput());
  EXPECT_EQ(Runner().GetTestFilter().size(), 2u);  // duplicates collapse
  runner->SetTestFilter({"C"});
  EXPECT_EQ(Runner().GetTestFilter().count("A"), 0u);  // emptied first
  runner->Reset();
  // After a reset both range values are -1, the same pair the selection table passes for a case
  // without a range.
  runner->GetRange(stride, offset);
  EXPECT_EQ(stride, -1);
  EXPECT_EQ(offset, -1);
  EXPECT_FALSE(runner->GetMachineReadableOutput());
  EXPECT_FALSE(Runner().GetOption());
  EXPECT_TRUE(Runner().GetTestFilter().empty());
  EXPECT_TRUE(Runner().GetLevelFilter().empty());
}

// One row of the selection table. A level of -1 means no level, an empty filter means that its
// setter is not called, and an empty expected list means that no suite may run.
struct SelectionCase {
  const char* name;
  int level;
  Names levelFilter;
  Names testFilter;
  int stride;
  int offset;
  Names expected;
};

// The rows share one runner and nothing resets it between them, so each row also depends on the
// previous run having put the options back. Stride 4 with offset 9 shows the wrapping: 9 leaves 1
// when divided by 4, so positions 1 and 5 run. A level filter replaces the level, whereas a test
// filter narrows it: at level 2 ChannelCalcsUnitTests is dropped although it is named.
TEST_F(RunnerTest, SelectionTable) {
  const SelectionCase cases[] = {
      {"no level", -1, {}, {}, -1, -1, kAll},
      {"level 1", 1, {}, {}, -1, -1, kUnit},
      {"level 2", 2, {}, {}, -1, -1, kIntermediate},
      {"level 3", 3, {}, {}, -1, -1, {}},
      {"level 6", 6, {}, {}, -1, -1, {}},
      {"level 7 runs every level", 7, {}, {}, -1, -1, kAll},
      {"level 8 is 6", 8, {}, {}, -1, -1, {}},
      {"suite filter",
       -1,
       {},
       {"RunAnalysisIntermediateTests"},
       -1,
       -1,
       {"RunAnalysisIntermediateTests"}},
      {"test filter",
       -1,
       {},
       {"RunSequentDepthUnitTests::testRunSequentDepths"},
       -1,
       -1,
       {"RunSequentDepthUnitTests"}},
      {"wrong test name", -1, {}, {"RunSequentDepthUnitTests::testOther"}, -1, -1, {}},
      {"unknown suite", -1, {}, {"NoSuchSuite"}, -1, -1, {}},
      // Position 5 is number 4, which the range alone would drop.
      {"test filter ignores the range",
       -1,
       {},
       {"RunAnalysisIntermediateTests"},
       2,
       1,
       {"RunAnalysisIntermediateTests"}},
      {"stride 2 offset 1",
       -1,
       {},
       {},
       2,
       1,
       {"InterpolateXYUnitTests", "RunCulvertAnalysisIntermediateTests",
        "LowFlowDataIntermediateTests", "RunSequentDepthUnitTests"}},
      {"stride 3 offset 0",
       -1,
       {},
       {},
       3,
       0,
       {"ChannelCalcsUnitTests", "RunCulvertAnalysisIntermediateTests",
        "ReachDataIntermediateTests"}},
      {"offset beyond the suites counts back",
       -1,
       {},
       {},
       4,
       9,
       {"InterpolateXYUnitTests", "LowFlowDataIntermediateTests"}},
      {"stride 0", -1, {}, {}, 0, 1, kAll},
      {"stride -1", -1, {}, {}, -1, 5, kAll},
      {"level filter", -1, {"IntermediateTest"}, {}, -1, -1, kIntermediate},
      {"level filter with a level", 1, {"IntermediateTest"}, {}, -1, -1, kIntermediate},
      {"level and range", 1, {}, {}, 2, 0, {"ChannelCalcsUnitTests", "ManningsNUnitTests"}},
      {"level and test filter",
       2,
       {},
       {"ChannelCalcsUnitTests", "ReachDataIntermediateTests"},
       -1,
       -1,
       {"ReachDataIntermediateTests"}},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // RunStub appends to ran, so without this the suites of earlier rows would still be in the
    // list.
    ResetStubs();
    auto runner = zrs::ZrCxxTest::Instance();
    runner->SetLevel(c.level);
    if (!c.levelFilter.empty()) runner->SetLevelFilter(c.levelFilter);
    if (!c.testFilter.empty()) runner->SetTestFilter(c.testFilter);
    runner->SetRange(c.stride, c.offset);
    // The result is the number of failed tests, so a row that selects nothing gives 0 as well.
    EXPECT_EQ(runner->RunTests(), 0);
    EXPECT_EQ(Stubs().ran, c.expected);
    // Every run ends with the initial options.
    EXPECT_EQ(runner->GetLevel(), -1);
    EXPECT_TRUE(Runner().GetLevelFilter().empty());
    EXPECT_TRUE(Runner().GetTestFilter().empty());
    // The record of the run is cleared along with the options, which is why the stubs copy the
    // level and the list of tests while the run is still going on.
    EXPECT_FALSE(runner->HasRun());
    EXPECT_TRUE(runner->GetTestsRun().empty());
  }
}

TEST_F(RunnerTest, LevelFilterSetsTheLevelDuringTheRun) {
  auto runner = zrs::ZrCxxTest::Instance();
  // The names stand for levels 2 and 5, but no suite in this world is of level 5, so only the four
  // intermediate ones run.
  runner->SetLevelFilter({"IntermediateTest", "Unstable"});
  EXPECT_EQ(runner->RunTests(), 0);
  EXPECT_EQ(Stubs().ran, kIntermediate);
  // Read by RunStub from inside each test. Neither the initial -1 nor the 5 of the second name may
  // show up here.
  EXPECT_EQ(Stubs().levelsSeen, (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(runner->GetLevel(), -1);
}

TEST_F(RunnerTest, TestsRunListNamesSuiteAndTest) {
  auto runner = zrs::ZrCxxTest::Instance();
  runner->SetTestFilter({"InterpolateXYUnitTests", "ManningsNUnitTests::testClass"});
  EXPECT_EQ(runner->RunTests(), 0);
  // Each stub overwrites testsRunSeen, so this is the list as the last one saw it. Its own entry
  // is already there, which means a test is listed before its body runs.
  EXPECT_EQ(Stubs().testsRunSeen,
            (Names{"InterpolateXYUnitTests::testIt", "ManningsNUnitTests::testClass"}));
}

TEST_F(RunnerTest, PassingRunPrintsDotsAndWritesTheLog) {
  WriteFileBytes(m_logPath, "stale\n");
  zrs::ZrCxxTest::Instance()->SetLevel(1);
  EXPECT_EQ(Run(), 0);
  // One dot for each passed test, then the printer's own OK!, then the line with the leading
  // space. Only that last line goes to the log as well.
  EXPECT_EQ(Output(), "Running 4 tests....OK!\n OK!\n");
  EXPECT_EQ(ReadText(m_logPath), " OK!\n");
}

TEST_F(RunnerTest, OneSelectedTestSaysTestInTheSingular) {
  zrs::ZrCxxTest::Instance()->SetTestFilter({"ManningsNUnitTests"});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Output(), "Running 1 test.OK!\n OK!\n");
}

TEST_F(RunnerTest, RunWithoutTestsLeavesTheLogAlone) {
  WriteFileBytes(m_logPath, " OK!\nfrom before\n");
  zrs::ZrCxxTest::Instance()->SetLevel(3);
  EXPECT_EQ(Run(), 0);
  // With nothing selected the line with the leading space is missing and the log keeps its old
  // content, so an empty run can neither confirm nor clear an earlier result.
  EXPECT_EQ(Output(),
            "Running 0 tests"
            "OK!\n");
  EXPECT_EQ(ReadText(m_logPath), " OK!\nfrom before\n");
}

TEST_F(RunnerTest, FailedRunReportsCountAndRateAndClearsAStaleLog) {
  WriteFileBytes(m_logPath, " OK!\n");
  Stubs().failSuite = "LowFlowDataIntermediateTests";
  EXPECT_EQ(Run(), 1);
  const std::string out = Output();
  // The failing suite is at position 5, so five dots come before its report and the two suites
  // behind it add two more afterwards.
  EXPECT_NE(out.find("Running 8 tests....."), std::string::npos) << out;
  EXPECT_NE(out.find("\nIn LowFlowDataIntermediateTests::testClass:\n"), std::string::npos) << out;
  // RunStub compares 1.0 with 2.0 and allows 0.5. The text carries both the source expressions and
  // the values.
  EXPECT_NE(
      out.find("Error: Expected (computed == 2.0) up to 0.5 (0.5000), found (1.0000 != 2.0000)"),
      std::string::npos)
      << out;
  // The row of dots after the failure is ended before the count.
  EXPECT_NE(out.find("..\nFailed 1 of 8 tests\nSuccess rate: 87%\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(" OK!"), std::string::npos);
  EXPECT_EQ(ReadText(m_logPath), "");
}

TEST_F(RunnerTest, FailingLastTestEndsWithoutAnExtraBlankLine) {
  Stubs().failSuite = "RunSequentDepthUnitTests";
  zrs::ZrCxxTest::Instance()->SetTestFilter({"RunSequentDepthUnitTests"});
  EXPECT_EQ(Run(), 1);
  const std::string out = Output();
  // No dot follows the report here, so the count comes straight after the report's own line end.
  // Compare the failure in mid-run, where the row of dots has to be ended first.
  EXPECT_NE(out.find("2.0000)\nFailed 1 of 1 test\nSuccess rate: 0%\n"), std::string::npos) << out;
}

// The limit is strict: 60000 ms prints only the dot, while 60010 ms prints 60.01 seconds. The
// timing line starts on a new line after the dot, and the closing OK! then follows on its own
// line.
TEST_F(RunnerTest, TimingLineOnlyForPassingTestsOverSixtySeconds) {
  const struct {
    const char* name;
    double ms;
    bool fail;
    const char* expected;
  } cases[] = {
      {"61 s", 61000, false,
       "Running 1 test.\nInterpolateXYUnitTests testIt Took 61.00 seconds.\nOK!\n OK!\n"},
      {"exactly 60 s", 60000, false, "Running 1 test.OK!\n OK!\n"},
      {"just over 60 s", 60010, false,
       "Running 1 test.\nInterpolateXYUnitTests testIt Took 60.01 seconds.\nOK!\n OK!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStubs();
    // The cases share one stream, and the comparison is with the whole output, so the text of the
    // case before must go.
    m_out.str("");
    Stubs().durationMs["InterpolateXYUnitTests"] = c.ms;
    zrs::ZrCxxTest::Instance()->SetTestFilter({"InterpolateXYUnitTests"});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Output(), c.expected);
  }
}

TEST_F(RunnerTest, FailingSlowTestPrintsNeitherDotNorTiming) {
  Stubs().durationMs["InterpolateXYUnitTests"] = 61000;
  Stubs().failSuite = "InterpolateXYUnitTests";
  zrs::ZrCxxTest::Instance()->SetTestFilter({"InterpolateXYUnitTests", "ManningsNUnitTests"});
  EXPECT_EQ(Run(), 1);
  const std::string out = Output();
  EXPECT_EQ(out.find("Took"), std::string::npos) << out;
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // output begins with the text. The line end right after the word tests leaves no room for a dot.
  EXPECT_EQ(out.rfind("Running 2 tests\n", 0), 0u) << out;  // no dot before the report
  // The single dot belongs to ManningsNUnitTests, which passes after the report. One failure in
  // two gives 50%.
  EXPECT_NE(out.find("2.0000)\n.\nFailed 1 of 2 tests\nSuccess rate: 50%\n"), std::string::npos)
      << out;
}

TEST_F(RunnerTest, ExceptionInsideACheckIsReportedThereAndTheTestGoesOn) {
  Stubs().throwInCheckSuite = "ManningsNUnitTests";
  zrs::ZrCxxTest::Instance()->SetLevel(1);
  EXPECT_EQ(Run(), 1);
  const std::string out = Output();
  EXPECT_NE(out.find("In ManningsNUnitTests::testClass:\n"), std::string::npos) << out;
  EXPECT_NE(out.find("stub_control.cpp("), std::string::npos) << out;
  EXPECT_NE(out.find("Error: Test failed: Unhandled exception"), std::string::npos) << out;
  // The stub sets this flag on the line after the throwing check, so it is true only if the check
  // caught the exception and the body carried on.
  EXPECT_TRUE(Stubs().checkedAfterThrow);
  EXPECT_EQ(Stubs().ran, kUnit);
}

TEST_F(RunnerTest, ExceptionLeavingATestFailsItAndTheNextTestRuns) {
  Stubs().throwOutOfTestSuite = "ChannelCalcsUnitTests";
  zrs::ZrCxxTest::Instance()->SetLevel(1);
  EXPECT_EQ(Run(), 1);
  const std::string out = Output();
  EXPECT_NE(out.find("Error: Test failed: Exception thrown from test"), std::string::npos) << out;
  // RunStub records the suite before it throws, so the thrower is in the list too. The three names
  // behind it show that the run went on.
  EXPECT_EQ(Stubs().ran, kUnit);
  EXPECT_NE(out.find("Failed 1 of 4 tests\nSuccess rate: 75%\n"), std::string::npos) << out;
}

TEST_F(RunnerTest, MachineReadableOutputIsTheDependencysXml) {
  auto runner = zrs::ZrCxxTest::Instance();
  runner->SetMachineReadableOutput(true);
  runner->SetLevel(1);
  EXPECT_EQ(runner->RunTests(), 0);
  const std::string out = Output();
  EXPECT_NE(out.find("<testsuite"), std::string::npos) << out;
  EXPECT_NE(out.find("name=\"testRunSequentDepths\""), std::string::npos) << out;
  EXPECT_EQ(out.find("Running"), std::string::npos) << out;
  // The switch to XML lasts for one run; the reset at the end of the run turns it off like the
  // other options.
  EXPECT_FALSE(runner->GetMachineReadableOutput());
}

TEST_F(RunnerTest, LogIsPrivateAndNeverFollowsALink) {
  zrs::ZrCxxTest::Instance()->SetLevel(1);
  EXPECT_EQ(Run(), 0);
  struct stat st {};
  ASSERT_EQ(::stat(m_logPath.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Whatever stands at the log's name, a failing run leaves no " OK!" readable there, never
// writes through a link and never waits on a pipe; what cannot be replaced is reported.
TEST_F(RunnerTest, AFailingRunLeavesNoOldOkWhateverStandsAtTheLogsName) {
  const std::string target = m_dir.path() + "elsewhere.txt";
  const struct {
    const char* name;
    std::function<void(const std::string&)> plant;
    // True where the log cannot be put in place and the problem text must name the path. Of these
    // cases only the folder is one.
    bool reported;
  } cases[] = {
      {"link to a file reading OK",
       [&](const std::string& log) {
         WriteFileBytes(target, " OK!\n");
         ASSERT_EQ(::symlink(target.c_str(), log.c_str()), 0);
       },
       false},
      {"dangling link",
       [&](const std::string& log) {
         ASSERT_EQ(::symlink((m_dir.path() + "nowhere").c_str(), log.c_str()), 0);
       },
       false},
      {"pipe without a reader",
       [](const std::string& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, false},
      {"file nobody may write",
       [](const std::string& log) {
         WriteFileBytes(log, " OK!\n");
         ASSERT_EQ(::chmod(log.c_str(), 0400), 0);
       },
       false},
      {"folder", [](const std::string& log) { ASSERT_EQ(::mkdir(log.c_str(), 0700), 0); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStubs();
    Runner().Reset();
    // The problem text outlasts a run, so it is cleared here; otherwise one case's report could be
    // taken for the next one's.
    zrs::ResetVerificationLogProblem();
    ::unlink(target.c_str());
    // Planting needs the name to be free. The end of the loop sees to that with two calls, since
    // unlink removes files, links and pipes but not a folder, which takes rmdir.
    c.plant(m_logPath);
    Stubs().failSuite = "LowFlowDataIntermediateTests";
    EXPECT_EQ(Run(), 1);
    struct stat st {};
    if (c.reported) {
      EXPECT_NE(zrs::VerificationLogProblem().find(m_logPath), std::string::npos);
    } else {
      EXPECT_EQ(zrs::VerificationLogProblem(), "");
      // lstat looks at the name itself. With stat, a link left in place would pass as the regular
      // file it points to.
      ASSERT_EQ(::lstat(m_logPath.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(ReadText(m_logPath), "");
    }
    // The target exists only in the first case. If it is there it must still read as planted,
    // which shows that nothing was written or emptied through the link.
    if (::lstat(target.c_str(), &st) == 0) {
      EXPECT_EQ(ReadText(target), " OK!\n");
    }
    ::unlink(m_logPath.c_str());
    ::rmdir(m_logPath.c_str());
  }
}

TEST_F(RunnerTest, MissingLogFolderIsReported) {
  zrs::SetVerificationLogPath(m_dir.path() + "no/such/folder/zrs_test_log.txt");
  zrs::ResetVerificationLogProblem();
  zrs::ZrCxxTest::Instance()->SetLevel(1);
  EXPECT_EQ(Run(), 0);  // the tests themselves never depend on the log
  EXPECT_NE(Output().find(" OK!\n"), std::string::npos);
  // The run still returns 0 and prints its OK line, so this text is the only sign in the test that
  // the log was not written.
  EXPECT_NE(zrs::VerificationLogProblem().find("no/such/folder"), std::string::npos);
}

TEST_F(RunnerTest, DefaultLogLivesInThePerUserFolder) {
  zrs::SetVerificationLogPath(std::string());
  // Set after the path was cleared and before it is asked for, so the test holds only if the
  // variable is read when the path is looked up.
  ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.path().c_str());
  EXPECT_EQ(zrs::VerificationLogPath(), m_dir.path() + "qv7/zrs_test_log.txt");
}

}  // namespace

}  // namespace runner_test_file
