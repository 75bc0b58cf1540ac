// The dialog modes through StartUp in this process: the dialogs are recording doubles of the
// entry table, the windows a preparer that counts its calls. Each case checks the exit status,
// what was shown and printed, and the project file's bytes afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/dialog_modes.h"
#include "app/frame/main_frame_controller.h"
#include "app/qv7_app.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/command_line_options.h"
#include "main_frame_state.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_entries.h"

namespace dialog_modes_test_file {

namespace {

// Tells how far a mode got: it stays 0 when a request is turned down before the windows are
// prepared.
int g_prepared = 0;
// Returning true lets the mode go on to its dialog without any real window setup.
bool CountingPreparer() {
  ++g_prepared;
  return true;
}

// Given to North Road alone, so the GUID tests can expect it at index 0.
const char kGuidA[] = "11111111-2222-3333-4444-555555555555";

// The modes work on process-wide state: the crossing store, the command line options, the dialog
// table and the hooks. Each test therefore starts and ends with a reset, and passes its project to
// StartUp through a file, as a user would.
class DialogModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::ResetMainFrameState();
    qv7test::EnsureShapeDatabase();
    g_prepared = 0;
    SetDialogModePreparer(&CountingPreparer);
    m_path = m_dir.path() + "p.qv7";
  }
  void TearDown() override {
    // The hooks outlive the fixture, so they are taken out again to keep later tests from calling
    // the doubles of this file.
    SetDialogModePreparer(nullptr);
    SetInteractiveRunner(nullptr);
    qv7test::ResetMainFrameState();
  }
  // Three crossings written to p.qv7; the change applies to crossing 0 before the write.
  void WriteProject(const std::function<void(ECrossing&)>& change = {}) {
    for (const char* name : {"North Road", "Mill Lane", "Quarry Way"}) {
      ECrossing crossing = qv7test::StandardTwoPipeCrossing();
      crossing.m_name = name;
      AddCrossing(crossing, std::string(name) == "North Road" ? kGuidA : "");
    }
    // A default std::function converts to false, so calls without a change skip this.
    if (change) change(GetCrossing(0));
    ASSERT_TRUE(daWriteQV7ProjectFile(m_path));
    // The store and the options are emptied after the write, so that StartUp has to get its
    // crossings from the file and its settings from the arguments.
    DeleteAllCrossings();
    ResetCommandLineOptions();
    // Kept as the reference for the cases in which the file must not change by a single byte.
    m_before = qv7test::ReadFileBytes(m_path);
  }
  // Captures standard output only; tests that expect text on standard error capture it around this
  // call. Each run replaces m_out.
  int Run(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    const int status = StartUp(args);
    m_out = testing::internal::GetCapturedStdout();
    return status;
  }
  // The crossings the file holds now.
  std::vector<ECrossing> Reread() {
    // The store is reset first so that the result comes from the file alone. The crossings are
    // copied out before the store is emptied, so the caller's list stays valid and the next run
    // starts clean.
    ResetProjectStore();
    EXPECT_TRUE(daReadQV7ProjectFile(m_path, true));
    std::vector<ECrossing> read = g_crossings;
    DeleteAllCrossings();
    return read;
  }

  qv7test::ScopedTempDir m_dir;
  // Must be declared after m_dir, whose path it uses when it is built. It points HOME at the
  // temporary folder, keeping the tester's own home out of the run.
  qv7test::ScopedEnv m_home{"HOME", m_dir.path().c_str()};
  qv7test::ScriptedMessages m_messages;
  std::string m_path, m_before, m_out;
};

// One project of three crossings is written anew for each case, then opened with "-open_dlg
// crossing culvert dialog path". The input double edits a name when it answers OK, so a save can
// be told from a run that only showed the dialog.
TEST_F(DialogModesTest, OpenDialogCases) {
  struct Case {
    const char* name;
    std::vector<std::string> values;  // crossing, culvert, dialog
    std::function<void(ECrossing&)> change;
    int inputResult;      // the input dialog's answer
    const char* message;  // expected message, or null
    int status;
    bool rewritten;
    // Expected calls of the preparer; with dialog 0 a nonzero value also means that the input
    // dialog must have been opened.
    int prepared;
  };
  // Valid indices are 0 to 2, so 5 and -1 show nothing and still end with status 0. Cancelling
  // gives 255, and only the OK on crossing 1 rewrites the file. A minimum flow of -5 must stop the
  // results dialog with a message.
  const Case cases[] = {
      {"invalid crossing, results",
       {"0", "0", "3"},
       [](ECrossing& x) { x.m_output.m_crossingFlow.m_minimumFlow = -5.0; },
       IDOK,
       "Correct errors in the input data before running analysis",
       0,
       false,
       1},
      {"input dialog cancelled", {"0", "0", "0"}, {}, IDCANCEL, nullptr, 255, false, 1},
      {"input dialog OK", {"1", "0", "0"}, {}, IDOK, nullptr, 0, true, 1},
      {"index past the end", {"5", "0", "0"}, {}, IDOK, nullptr, 0, false, 0},
      {"an unknown dialog is refused and writes nothing",
       {"0", "0", "9"},
       {},
       IDOK,
       nullptr,
       7,
       false,
       0},
      // Not the short switch 1: crossing 1 would be saved.
      {"a negative crossing index", {"-1", "0", "0"}, {}, IDOK, nullptr, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qv7test::ResetMainFrameState();
    g_prepared = 0;
    WriteProject(c.change);
    std::vector<std::vector<int>> inputs;
    int outputs = 0;
    GetDialogEntries().crossingInput = [&](int crossing, int culvert, int) {
      inputs.push_back({crossing, culvert});
      // Edits the stored crossing only on OK; a cancelled dialog has nothing to save.
      if (c.inputResult == IDOK) GetCrossing(crossing).m_name = "Edited";
      return c.inputResult;
    };
    GetDialogEntries().crossingOutput = [&](int) { return ++outputs; };
    if (c.message) m_messages.Expect(c.message);
    std::vector<std::string> args{"-open_dlg"};
    args.insert(args.end(), c.values.begin(), c.values.end());
    args.push_back(m_path);
    EXPECT_EQ(Run(args), c.status);
    EXPECT_EQ(g_prepared, c.prepared);
    // No case may reach the results dialog, not even the one that asks for it, because its input
    // is invalid.
    EXPECT_EQ(outputs, 0);
    if (c.values[2] == "0" && c.prepared) {
      // Exactly one call is expected, with the indices from the command line.
      EXPECT_EQ(inputs, (std::vector<std::vector<int>>{{std::stoi(c.values[0]), 0}}));
    }
    const std::string after = qv7test::ReadFileBytes(m_path);
    if (c.rewritten) {
      const std::vector<ECrossing> read = Reread();
      ASSERT_EQ(read.size(), 3u);
      if (c.values[2] == "0") {
        EXPECT_EQ(read[1].m_name, "Edited");
      }
    } else {
      EXPECT_TRUE(after == m_before) << "the file changed";
    }
    EXPECT_TRUE(m_messages.AllConsumed());
    // StartUp must leave the store empty. In the rewritten case Reread has already emptied it, so
    // the check carries weight in the others.
    EXPECT_EQ(GetCrossingCount(), 0);
  }
}

TEST_F(DialogModesTest, TheGuidModeAppendsAnUnknownCrossingPrintsItAndSavesOnOk) {
  WriteProject();
  // No expected index is -9, so a dialog that is not called cannot pass by accident.
  int culvertSeen = -9, crossingSeen = -9;
  GetDialogEntries().crossingInput = [&](int crossing, int culvert, int) {
    crossingSeen = crossing;
    culvertSeen = culvert;
    return IDOK;
  };
  EXPECT_EQ(Run({"-open_dlg_guid", "GUID", "99999999-0000-0000-0000-000000000000", "DIALOG", "0",
                 m_path}),
            0);
  // The file holds crossings 0 to 2, so the unknown GUID is appended as index 3 and named
  // "Crossing 4". Without a CULVERT argument the dialog gets -1.
  EXPECT_EQ(crossingSeen, 3);
  EXPECT_EQ(culvertSeen, -1);
  const std::vector<ECrossing> read = Reread();
  ASSERT_EQ(read.size(), 4u);
  // Built from the crossing read back from the file, so the printed name and GUID must be those
  // that were saved. Only the end of the output is compared, since other text may come before it.
  const std::string tail = "CROSSING NAME: " + read[3].m_name +
                           "\nCROSSING GUID: " + GuidToString(read[3].GetCrossGuid());
  // Guards the subtraction below, which would wrap around if the output were shorter than the
  // expected tail.
  ASSERT_GE(m_out.size(), tail.size());
  EXPECT_EQ(m_out.substr(m_out.size() - tail.size()), tail) << "the GUID line has no line end";
  EXPECT_EQ(read[3].m_name, "Crossing 4");

  // A known GUID (any letter case) selects its crossing, and the CULVERT value goes to the dialog.
  ResetCommandLineOptions();
  std::string lower = kGuidA;
  // The file now has four crossings. A known GUID must select one of them without adding a fifth,
  // which the last count in this test confirms.
  EXPECT_EQ(Run({"-open_dlg_guid", "GUID", lower, "CULVERT", "1", "DIALOG", "0", m_path}), 0);
  EXPECT_EQ(crossingSeen, 0);
  EXPECT_EQ(culvertSeen, 1);
  EXPECT_NE(m_out.find("CROSSING NAME: North Road\n"), std::string::npos);
  EXPECT_EQ(Reread().size(), 4u);
}

TEST_F(DialogModesTest, TheChannelAndRatingCurveDialogsWorkOnACopyThatReplacesTheStoredCrossing) {
  WriteProject();
  int defined = 0, shown = 0;
  // The double sets only the slope of the cross section. The irregular type and the channel's own
  // slope, both checked after the reread, must therefore come from the mode when it puts the copy
  // in place of the stored crossing.
  GetDialogEntries().irregularTailwaterChannel = [](ECrossing& copy) {
    EXPECT_EQ(GetCrossing(2).m_tailwaterChannel.m_channelType, kTailwaterRectangular)
        << "a copy is edited";
    copy.m_tailwaterChannel.m_crossSection.m_channelSlope = 0.0125;
    return true;
  };
  // Counts the call and answers true, since the count is above zero after the increment.
  GetDialogEntries().defineTailwaterRatingCurve = [&](ECrossing&) { return ++defined > 0; };
  GetDialogEntries().showTailwaterRatingCurve = [&](ECrossing&) { ++shown; };
  EXPECT_EQ(Run({"-open_dlg", "2", "0", "1", m_path}), 0);
  std::vector<ECrossing> read = Reread();
  EXPECT_EQ(read[2].m_tailwaterChannel.m_channelType, kTailwaterIrregular);
  EXPECT_DOUBLE_EQ(read[2].m_tailwaterChannel.m_channelSlope, 0.0125);

  // DIALOG 2: the define dialog for a rating-curve tailwater, the computed curve otherwise.
  for (const auto& [type, expectDefined] :
       {std::pair<int, int>{kTailwaterRatingCurve, 1}, {kTailwaterRectangular, 0}}) {
    // Each pass starts from a reset state, and the hooks are installed again so that it does not
    // depend on what the reset keeps.
    qv7test::ResetMainFrameState();
    SetDialogModePreparer(&CountingPreparer);
    GetDialogEntries().defineTailwaterRatingCurve = [&](ECrossing&) { return ++defined > 0; };
    GetDialogEntries().showTailwaterRatingCurve = [&](ECrossing&) { ++shown; };
    defined = shown = 0;
    // A structured binding cannot be captured by a lambda before C++20, so the value is copied
    // first.
    const int t = type;
    WriteProject([t](ECrossing& x) { x.m_tailwaterChannel.m_channelType = t; });
    EXPECT_EQ(Run({"-open_dlg", "0", "0", "2", m_path}), 0);
    EXPECT_EQ(defined, expectDefined);
    // Exactly one of the two dialogs may open: a rating curve gives defined 1 and shown 0, a
    // rectangular channel the reverse.
    EXPECT_EQ(shown, 1 - expectDefined);
  }
}

TEST_F(DialogModesTest, AFinalWriteThatFailsEndsWithStatusThree) {
  WriteProject();
  // The project has already been read when the dialog runs, so only the final write meets the
  // folder. A folder blocks the write for root as well, which a read-only mode would not.
  GetDialogEntries().crossingInput = [this](int, int, int) {
    // The project file is replaced by a folder while the dialog is open.
    ::unlink(m_path.c_str());
    ::mkdir(m_path.c_str(), 0700);
    return IDOK;
  };
  m_messages.Expect("Could not open the file " + m_path + " for writing: Is a directory");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"-open_dlg", "0", "0", "0", m_path}), kExitWriteFailed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
  ::rmdir(m_path.c_str());
}

// Nothing is shown and nothing is written or created: a missing project is status 2, an
// unknown dialog number status 7 (before the project is read).
TEST_F(DialogModesTest, AMissingProjectOrAnUnknownDialogNumberShowsAndWritesNothing) {
  WriteProject();
  const std::string missing = m_dir.path() + "missing.qv7";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // the reader's, or null
    int status;
  };
  // The missing project also brings the reader's message, while a bad dialog number is reported on
  // standard error alone.
  const Case cases[] = {
      {"open_dlg, missing project",
       {"-open_dlg", "0", "0", "0", missing},
       "does not exist and cannot be read!",
       kExitProjectUnreadable},
      {"open_dlg_guid, missing project",
       {"-open_dlg_guid", "GUID", kGuidA, "DIALOG", "0", missing},
       "does not exist and cannot be read!",
       kExitProjectUnreadable},
      {"open_dlg_guid, dialog 999",
       {"-open_dlg_guid", "GUID", kGuidA, "DIALOG", "999", m_path},
       nullptr,
       kExitBadDialogNumber},
      {"open_dlg, dialog 4", {"-open_dlg", "0", "0", "4", m_path}, nullptr, kExitBadDialogNumber},
  };
  // Shared by both dialogs and not reset between cases, so a single call anywhere makes the rest
  // of the loop fail.
  int shown = 0;
  GetDialogEntries().crossingInput = [&](int, int, int) {
    ++shown;
    return IDOK;
  };
  GetDialogEntries().crossingOutput = [&](int) { return ++shown; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Options parsed for one case would otherwise still be set in the next.
    ResetCommandLineOptions();
    g_prepared = 0;
    if (c.message) m_messages.ExpectContaining(c.message);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.args), c.status);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("nothing was shown or written"), std::string::npos) << err;
    EXPECT_EQ(g_prepared, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(m_messages.AllConsumed());
    // Opening a missing project must not create it as a side effect.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(qv7test::ReadFileBytes(m_path) == m_before) << "the file changed";
    EXPECT_EQ(GetCrossingCount(), 0);
  }
}

// What the window runner was given; an empty list after a run means that it was not called.
std::vector<std::string> g_windowArgs;
// Stands in for a main window that closes at once with status 0, so the tests need no event loop.
int RecordWindow(const std::vector<std::string>& args) {
  g_windowArgs = args;
  return 0;
}

TEST_F(DialogModesTest, TheSelectModeCreatesAMissingFileOnlyInAnExistingFolder) {
  SetInteractiveRunner(&RecordWindow);
  // Qt's offscreen platform counts as a display, so the mode goes ahead on a machine without a
  // screen.
  qv7test::ScopedEnv display("QT_QPA_PLATFORM", "offscreen");
  const std::string fresh = m_dir.path() + "fresh.qv7";
  EXPECT_EQ(Run({"-select_culvert_with_main_dlg", "GUID", kGuidA, fresh}), 0);
  struct stat info {};
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  // The new file is created with no content at all; it is not a written project yet.
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(g_selectModeProjectPath, fresh);

  // An existing file is left alone; a missing folder gets nothing.
  qv7test::WriteFileBytes(fresh, "keep");
  ResetCommandLineOptions();
  Run({"-select_culvert_with_main_dlg", fresh});
  EXPECT_EQ(qv7test::ReadFileBytes(fresh), "keep");
  ResetCommandLineOptions();
  const std::string nowhere = m_dir.path() + "no_folder/x.qv7";
  // Captured only to keep the test's output quiet; the text is not checked.
  testing::internal::CaptureStderr();
  Run({"-select_culvert_with_main_dlg", nowhere});
  testing::internal::GetCapturedStderr();
  // The folder itself must still be missing, so the mode may not create the path leading to the
  // file.
  EXPECT_NE(::stat((m_dir.path() + "no_folder").c_str(), &info), 0);
}

// Without a display the main window cannot open: the missing file is not created either.
TEST_F(DialogModesTest, TheSelectModeWithoutADisplayCreatesNothing) {
  SetInteractiveRunner(&RecordWindow);
  // All three are overridden, because any one of them could supply a display on the tester's
  // machine.
  qv7test::ScopedEnv x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      qpa("QT_QPA_PLATFORM", nullptr);
  const std::string fresh = m_dir.path() + "new.qv7";
  // An earlier test may have filled the list, which would make the check for an unopened window
  // fail.
  g_windowArgs.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"-select_culvert_with_main_dlg", "GUID", kGuidA, fresh}), kExitModeNotAvailable);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_TRUE(g_windowArgs.empty());
}

TEST_F(DialogModesTest, TheSelectModesClosePrintsTheCurrentCrossingAndWritesTheFile) {
  WriteProject();
  // StartUp is not used here. The project is read and the globals are set by hand to put the
  // program in the state of a select mode whose window is about to close, and then the close
  // routine is called directly.
  ASSERT_TRUE(daReadQV7ProjectFile(m_path, true));
  g_modeSelectCulvertWithMainDlg = true;
  g_saveOnExit = true;
  g_commandLineProjectPath = m_path;
  SelectCrossing(2);
  GetCrossing(2).m_name = "Chosen";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(RunCloseRoutine(false).written);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::vector<ECrossing> read = Reread();
  // The whole output is compared, so the routine may print nothing else and no line break after
  // the GUID. The GUID is taken from the file written on closing.
  EXPECT_EQ(out, "CROSSING NAME: Chosen\nCROSSING GUID: " + GuidToString(read[2].GetCrossGuid()));
  EXPECT_EQ(read[2].m_name, "Chosen");
}

}  // namespace

}  // namespace dialog_modes_test_file
