// Mode dispatch in process: the verification rows hand their level to the runner and turn
// its failure count into the exit status; later modes say they are not available.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <typeinfo>
#include <string>
#include <vector>

#include "app/qv7_app.h"
#include "channel/profile_database.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "reports/host_result_files.h"
#include "test_support.h"
#include "verification/zr_cxxtest.h"

namespace dispatch_test_file {

namespace {

class FakeRunner : public zrs::ZrCxxTest {
 public:
  explicit FakeRunner(int failures) : m_failures(failures) {}
  void Reset() override {}
  int RunTests() override {
    ++runs;
    return m_failures;
  }
  bool HasRun() const override { return runs > 0; }
  void SetLevel(int a_level) override { level = a_level; }
  void SetOption(bool) override {}
  void SetMachineReadableOutput(bool) override {}
  void SetRange(int, int) override {}
  void SetTestFilter(const std::vector<std::string>&) override {}
  void SetLevelFilter(const std::vector<std::string>&) override {}
  int GetLevel() const override { return level; }
  std::vector<std::string> GetLevelNames() const override { return {}; }
  void GetRange(int&, int&) const override {}
  bool GetMachineReadableOutput() const override { return false; }
  std::vector<std::string> GetTestsRun() const override { return {}; }

  int level = -99;
  int runs = 0;

 private:
  int m_failures;
};

class DispatchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetInteractiveRunner(nullptr);
    SetVerificationRunner(nullptr);
    ResetCommandLineOptions();
    ResetAnalysisOptions();
    ResetHostResultFiles();
  }
  // No display: the interactive rows end at once instead of opening a window.
  qv7test::ScopedEnv m_display{"DISPLAY", nullptr};
  qv7test::ScopedEnv m_wayland{"WAYLAND_DISPLAY", nullptr};
  qv7test::ScopedEnv m_platform{"QT_QPA_PLATFORM", nullptr};
};

std::vector<std::string> g_interactiveWords;
int RecordInteractive(const std::vector<std::string>& words) {
  g_interactiveWords = words;
  return 0;
}

TEST_F(DispatchTest, WithADisplayTheInteractiveRowsOpenTheWindow) {
  SetInteractiveRunner(&RecordInteractive);
  const struct {
    std::vector<std::string> args;
    int status;
    bool window;
  } cases[] = {
      {{}, kExitDone, true},
      {{"p.qv7"}, kExitDone, true},
      {{"-cmdTest", "p.qv7"}, kExitDone, true},
      {{"-select_culvert_with_main_dlg",
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7"},
       kExitDone,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      ResetCommandLineOptions();
      g_interactiveWords = {"(not run)"};
      qv7test::ScopedEnv display(variable, "x");
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      EXPECT_EQ(StartUp(c.args), c.status);
      testing::internal::GetCapturedStdout();
      const std::string err = testing::internal::GetCapturedStderr();
      if (c.window) {
        EXPECT_EQ(g_interactiveWords, c.args);
        EXPECT_EQ(err, "");
      } else {
        EXPECT_EQ(g_interactiveWords, std::vector<std::string>{"(not run)"});
      }
    }
  }
}

TEST_F(DispatchTest, VerificationStatusAndLevel) {
  const struct {
    std::vector<std::string> args;
    int failures;
    int status;
    int level;
  } cases[] = {
      {{"-launch_tests", "2"}, 3, 1, 2},
      {{"-launch_tests", "2"}, 0, 0, 2},
      {{"-Automation"}, 0, 0, 1},
      {{"/Automation", "-launch_tests", "3"}, 1, 1, 1},  // "Automation" comes first
      {{"-T3"}, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ResetCommandLineOptions();
    auto runner = std::make_shared<FakeRunner>(c.failures);
    SetVerificationRunner(runner);
    EXPECT_EQ(StartUp(c.args), c.status);
    EXPECT_EQ(runner->runs, 1);
    EXPECT_EQ(runner->level, c.level);
  }
}

TEST_F(DispatchTest, LaterModesRunNothing) {
  // Without a display; an unreadable project is status 2 for "open_dlg".
  const std::vector<std::pair<std::vector<std::string>, int>> lines = {
      {{}, kExitModeNotAvailable},
      {{"-open_dlg", "0", "0", "0", "p.qv7"}, kExitProjectUnreadable},
      {{"-select_culvert_with_main_dlg", "missing_folder/p.qv7"}, kExitModeNotAvailable}};
  for (const auto& [args, status] : lines) {
    SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0]);
    ResetCommandLineOptions();
    auto runner = std::make_shared<FakeRunner>(0);
    SetVerificationRunner(runner);
    EXPECT_EQ(StartUp(args), status);
    EXPECT_EQ(runner->runs, 0);
  }
  ResetCommandLineOptions();
  EXPECT_EQ(StartUp({"-open_dlg", "p.qv7"}), kExitDone);
  // The full report reads its project first.
  ResetCommandLineOptions();
  EXPECT_EQ(StartUp({"-buildfullreport", "p.qv7"}), kExitProjectUnreadable);
}

TEST_F(DispatchTest, StartUpTakesTheSettingsDefaultsAndTheCloseSavesThem) {
  qv7test::ScopedTempDir dir;
  qv7test::ScopedEnv data("XDG_DATA_HOME", (dir.path() + "data").c_str());
  const std::string folder = dir.path() + "data/Brenlow/QV7/";
  MakeFolderLevels(folder);
  qv7test::WriteFileBytes(folder + "DatabaseQV.qdb",
                          "DATABASE\nDEFAULTUNITS 1\nDEFAULTOUTLETPROFILES 0\n"
                          "DEFAULTEXITLOSSSTANDARD 0\nENDDATABASE\n");
  ResetProfileDatabase();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartUp({}), kExitModeNotAvailable);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "The main window needs a display.\n");
  EXPECT_EQ(IsSIUnits(), 1);
  EXPECT_EQ(GetOutletControlOptionValue(), 1);
  EXPECT_EQ(GetExitLossOptionValue(), 1);

  // Unmodified settings are not written; modified ones are, first thing of the close.
  EXPECT_TRUE(CloseProjectForBatch());
  EXPECT_EQ(qv7test::ReadFileBytes(folder + "DatabaseQV.qdb").find('\r'), std::string::npos);
  EProfileDatabase::Instance().SetIconSizePreference(1);
  EProfileDatabase::Instance().SetSettingsModified();
  EXPECT_TRUE(CloseProjectForBatch());
  EXPECT_EQ(qv7test::ReadFileBytes(folder + "DatabaseQV.qdb"),
            "DATABASE\r\nDEFAULTUNITS         1\r\nDEFAULTOUTLETPROFILES 0\r\n"
            "DEFAULTEXITLOSSSTANDARD 0\r\nICONSIZEPREF         1\r\nENDDATABASE\r\n");
  ResetProfileDatabase();
}

// An exception that leaves a mode (the full disk's bad_cast of a stream once did) ends the run
// with its reason and a status, never with an abort.
TEST(LastHandler, AnExceptionLeavingARunGivesItsReasonAndAStatus) {
  EXPECT_EQ(RunReportingUncaught([] { return kExitWriteFailed; }), kExitWriteFailed);
  const struct {
    std::function<int()> run;
    const char* message;
  } cases[] = {
      {[]() -> int { throw std::bad_cast(); },
       "QV-7 stopped on an unexpected error: std::bad_cast"},
      {[]() -> int { throw std::bad_alloc(); },
       "QV-7 stopped: there was not enough memory for the run"},
      {[]() -> int { throw 5; }, "QV-7 stopped on an unexpected error\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportingUncaught(c.run), kExitUnexpectedError);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos)
        << c.message;
  }
}

}  // namespace

}  // namespace dispatch_test_file
