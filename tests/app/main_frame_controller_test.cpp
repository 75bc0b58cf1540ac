// The main frame without its window: the option boxes against the options and notifications,
// the close routine and New with scripted answers, on the stored two-crossing project.
#include "app/frame/main_frame_controller.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "channel/profile_database.h"
#include "dialogs/project_tree.h"
#include "dialogs/startup_dialogs.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/text/text_helpers.h"
#include "main_frame_state.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/scripted_dialogs.h"
#include "ui/plot/image_window.h"

namespace main_frame_controller_test_file {

namespace {

// Tests copy these bytes into the test folder and open the copy, so a save under test lands there
// and not on the stored project. It holds two crossings, and the first has no culverts, which the
// side view test relies on.
const std::string kGolden =
    std::string(QV7_SOURCE_DIR) + "/tests/project/data/golden_two_crossings.qv7";
// Asked by the close routine of the window. File New, File Close and File Open on a changed
// project ask the shorter question below, so a test must script the one that belongs to its path.
const char kExitQuestion[] = "Do you want to save the current project before exiting?";
const char kNewQuestion[] = "Do you want to save the current project?";

// Shared setup for the frame tests. The options, the project and the modes live in globals, so
// they are reset both before and after each test. The members are built before SetUp and destroyed
// after TearDown, so both resets run while HOME still points into the test folder.
class MainFrameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() { qv7test::ResetMainFrameState(); }
  // The stored project, named after a copy in the test folder, every crossing computed.
  void LoadProject() {
    // The ASSERT lines below end only this helper when they fail; the calling test goes on. Tests
    // that depend on the two crossings therefore check the count again through their own
    // expectations.
    m_path = m_dir.path() + "project.qv7";
    qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kGolden));
    ASSERT_TRUE(daReadQV7ProjectFile(m_path, true));
    ASSERT_EQ(GetCrossingCount(), 2);
    // The name and the path are set by hand so that a Save has a target and needs no Save As
    // dialog. The frame is not involved, so its title does not show this file.
    g_projectNamed = true;
    g_currentFileName = m_path;
    // Starts from "computed" so that a later AnyComputed() of false shows that the step under test
    // cleared the marks.
    SetAllCrossingsComputed(true);
  }
  // True as soon as one crossing is computed. It is also false for a project without crossings, so
  // a false result says something only while crossings are loaded.
  static bool AnyComputed() {
    for (const ECrossing& c : g_crossings)
      if (c.m_computed) return true;
    return false;
  }
  // Asks only whether the path can be examined, so a folder counts as existing too.
  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }

  // Must stay ahead of m_home, whose initializer reads its path; members are built in the order of
  // declaration and destroyed in reverse, so HOME is given back before the folder object goes.
  qv7test::ScopedTempDir m_dir;
  qv7test::ScopedEnv m_home{"HOME", m_dir.path().c_str()};
  qv7test::ScriptedMessages m_messages;
  qv7test::ScriptedFileDialogs m_dialogs;
  std::string m_path;
};

TEST_F(MainFrameControllerTest, BoxesListTheirEntriesAndStartOnTheDatabaseDefaults) {
  const struct {
    bool si, profiles, standard;
    int units, outlet, exitLoss;  // box selections
    // The option value, which is not the index in the box: the profiles method is 2 and stands at
    // entry 0, full flow is 1 and stands at entry 1. For units and exit loss, value and index
    // agree.
    int outletMethod;
  } cases[] = {
      {false, true, true, 0, 0, 0, 2},
      {true, false, false, 1, 1, 1, 1},
      {false, true, false, 0, 0, 1, 2},
  };
  for (const auto& c : cases) {
    // Without this the options left by the row before could pass for values taken from the
    // database.
    ResetAnalysisOptions();
    EProfileDatabase db;
    db.SetDefaultUnits(c.si);
    db.SetDefaultOutletProfiles(c.profiles);
    db.SetDefaultExitLossStandard(c.standard);
    // Built only after the defaults are stored, because the constructor is what carries them into
    // the boxes and the options; no other call on the frame comes before the checks.
    MainFrameController frame;
    EXPECT_EQ(frame.UnitsBox().entries,
              (std::vector<std::string>{"U.S. Customary Units", "SI Units (Metric)"}));
    EXPECT_EQ(frame.OutletBox().entries,
              (std::vector<std::string>{"Outlet Control: Profiles", "Outlet Control: Full Flow"}));
    EXPECT_EQ(frame.ExitLossBox().entries,
              (std::vector<std::string>{"Exit Loss: Standard Method", "Exit Loss: USU Method"}));
    EXPECT_EQ(frame.UnitsBox().selection, c.units);
    EXPECT_EQ(frame.OutletBox().selection, c.outlet);
    EXPECT_EQ(frame.ExitLossBox().selection, c.exitLoss);
    EXPECT_EQ(GetOutletControlOptionValue(), c.outletMethod);
    EXPECT_EQ(IsSIUnits() != 0, c.si);
    EXPECT_EQ(GetExitLossOptionValue(), c.standard ? 0 : 1);
  }
  // The loop compares indexes and texts separately; here the selected index is used to look up its
  // text, which ties the two together.
  EProfileDatabase db;
  db.SetDefaultOutletProfiles(true);
  MainFrameController frame;
  EXPECT_EQ(frame.OutletBox().entries[static_cast<std::size_t>(frame.OutletBox().selection)],
            "Outlet Control: Profiles");
}

TEST_F(MainFrameControllerTest, ChoosingAnEntrySetsTheOptionAndMarksEveryCrossingNotComputed) {
  LoadProject();
  MainFrameController frame;
  int refreshes = 0;
  frame.onRefreshViews = [&] { ++refreshes; };
  ScopedMainFrameLink link(&frame);

  // One choice must give exactly one refresh of the views, counted from the callback set above.
  frame.ChooseExitLoss(1);  // "Exit Loss: USU Method"
  EXPECT_EQ(GetExitLossOptionValue(), 1);
  EXPECT_FALSE(AnyComputed());
  EXPECT_EQ(refreshes, 1);

  // The options are not reset between rows, so each row builds on the one before. Starting from
  // exit loss 1, the first row turns units to 1, the second sets the outlet option to 1 and the
  // third brings it back to 2. Selection 5 lies beyond the two entries: the outlet option stays at
  // 2, and the crossings are still marked not computed.
  const struct {
    int box, selection;
    int units, outlet, exitLoss;  // options afterwards
  } cases[] = {
      {0, 1, 1, 2, 1}, {1, 1, 1, 1, 1}, {1, 0, 1, 2, 1},
      {1, 5, 1, 2, 1}, {2, 0, 1, 2, 0}, {0, 0, 0, 2, 0},
  };
  for (const auto& c : cases) {
    // Renewed for each row, otherwise the marks cleared by the first choice would satisfy all
    // later rows.
    SetAllCrossingsComputed(true);
    if (c.box == 0) frame.ChooseUnits(c.selection);
    if (c.box == 1) frame.ChooseOutletControl(c.selection);
    if (c.box == 2) frame.ChooseExitLoss(c.selection);
    EXPECT_EQ(IsSIUnits(), c.units) << c.box << " " << c.selection;
    EXPECT_EQ(GetOutletControlOptionValue(), c.outlet) << c.box << " " << c.selection;
    EXPECT_EQ(GetExitLossOptionValue(), c.exitLoss) << c.box << " " << c.selection;
    EXPECT_FALSE(AnyComputed());
  }
}

TEST_F(MainFrameControllerTest, NotificationsSelectTheMatchingEntries) {
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  EXPECT_FALSE(frame.RecreateImage());
  // The setters take no frame; the link made above is the connection through which a change of an
  // option reaches the boxes.
  SetUnitSystemFlag(1);
  EXPECT_EQ(frame.UnitsBox().selection, 1);
  SetOutletControlOptionValue(1);
  EXPECT_EQ(frame.OutletBox().selection, 1);
  SetOutletControlOptionValue(7);  // no entry: the box stays
  EXPECT_EQ(frame.OutletBox().selection, 1);
  SetExitLossOptionValue(1);
  EXPECT_EQ(frame.ExitLossBox().selection, 1);

  LoadProject();
  // A notification that a value was loaded is checked for three effects: the box moves, the option
  // takes the value, and the crossings lose their computed mark. The boxes stood at entry 1 before
  // the project was loaded, so entry 0 is a visible change.
  NotifyUnitsLoaded(0);
  EXPECT_EQ(frame.UnitsBox().selection, 0);
  EXPECT_EQ(IsSIUnits(), 0);
  EXPECT_FALSE(AnyComputed());
  SetAllCrossingsComputed(true);
  // Value 2 belongs to entry 0, so this also checks the translation from option value to box
  // index.
  NotifyOutletOptionLoaded(2);
  EXPECT_EQ(frame.OutletBox().selection, 0);
  EXPECT_EQ(GetOutletControlOptionValue(), 2);
  EXPECT_FALSE(AnyComputed());
  SetAllCrossingsComputed(true);
  NotifyExitLossLoaded(0);
  EXPECT_EQ(frame.ExitLossBox().selection, 0);
  EXPECT_EQ(GetExitLossOptionValue(), 0);
  EXPECT_FALSE(AnyComputed());
  EXPECT_TRUE(frame.RecreateImage());  // the read of the project ended with its notification
}

TEST_F(MainFrameControllerTest, CloseAsksAndStaysOpenUnlessTheProjectIsSafe) {
  // Where a Yes would save: kNamed has a file to write, kUnnamed must go through Save As, and
  // kNamedDirectory names a folder, which cannot be opened as a file for writing.
  enum Setup { kNamed, kUnnamed, kNamedDirectory };
  const struct {
    const char* name;
    Setup setup;
    int answer;
    bool cancelSaveAs;
    bool closed;
    bool written;
  } cases[] = {
      {"cancel", kNamed, kAnswerCancel, false, false, false},
      {"no", kNamed, kAnswerNo, false, true, false},
      {"yes named", kNamed, kAnswerYes, false, true, true},
      {"yes unnamed, save as cancelled", kUnnamed, kAnswerYes, true, false, false},
      {"yes, save fails", kNamedDirectory, kAnswerYes, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProjectStore();
    ResetProjectFileCommands();
    LoadProject();
    // Overwrites the copy after it was read, so any save to it shows as a difference from this
    // text, even when the saved project equals the loaded one.
    qv7test::WriteFileBytes(m_path, "before\n");
    // Takes away the name but keeps the two crossings, so there is still something to ask about.
    if (c.setup == kUnnamed) StartUntitledProject();
    if (c.setup == kNamedDirectory) {
      g_currentFileName = m_dir.path() + "folder";
      ::mkdir(g_currentFileName.c_str(), 0700);
    }
    MainFrameController frame;
    bool windowClosed = false;
    frame.onCloseWindow = [&] { windowClosed = true; };
    // The scripted messages are queued in the order in which they must appear: the question first,
    // then, for the folder, the report of the failed save.
    m_messages.Expect(kExitQuestion, c.answer);
    if (c.cancelSaveAs) m_dialogs.ExpectCancel();
    if (c.setup == kNamedDirectory) m_messages.ExpectContaining("Could not open the file");
    EXPECT_EQ(frame.Close(), c.closed);
    EXPECT_EQ(windowClosed, c.closed);
    // The project is emptied only when the close goes through. After a cancel or a failed save
    // both crossings must still be there, or the user's work would be lost.
    EXPECT_EQ(GetCrossingCount(), c.closed ? 0 : 2);
    EXPECT_EQ(qv7test::ReadFileBytes(m_path) != "before\n", c.written);
    EXPECT_TRUE(m_messages.AllConsumed());
  }
}

TEST_F(MainFrameControllerTest, CloseWritesWithoutAskingOnSaveOnExitAndAsksNothingInAHostMode) {
  LoadProject();
  const std::string target = m_dir.path() + "command-line.qv7";
  // With save-on-exit the project goes to the command line's path, not to the current file name,
  // and no question is scripted.
  g_saveOnExit = true;
  g_commandLineProjectPath = target;
  MainFrameController frame;
  EXPECT_TRUE(frame.Close());
  EXPECT_EQ(GetCrossingCount(), 0);
  // Reading the file back proves it holds the whole project, and it also loads the two crossings
  // again that the second close below needs.
  ASSERT_TRUE(daReadQV7ProjectFile(target, true));
  EXPECT_EQ(GetCrossingCount(), 2);

  g_saveOnExit = false;
  g_modeSharedMemory = true;
  EXPECT_TRUE(frame.Close());
  EXPECT_EQ(GetCrossingCount(), 0);
  // Covers both closes above: neither the save on exit nor the host mode may show a message.
  EXPECT_TRUE(m_messages.calls().empty());
}

TEST_F(MainFrameControllerTest, SelectModePrintsTheCurrentCrossingAndWritesTheProject) {
  // The first close runs without a project: both lines are still printed and the file is still
  // written. The printed text has no line break after the GUID, and the comparison is exact.
  g_modeSelectCulvertWithMainDlg = true;
  g_commandLineProjectPath = m_dir.path() + "select.qv7";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(RunCloseRoutine(true).closed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CROSSING NAME: \nCROSSING GUID: 00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Exists(g_commandLineProjectPath));

  LoadProject();
  g_saveOnExit = true;
  SelectCrossing(1);
  // Name and GUID are copied before the close, so the expected text does not depend on the project
  // still being loaded afterwards.
  const std::string name = GetCrossing(1).m_name;
  const std::string guid = GuidToString(GetCrossing(1).GetCrossGuid());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(RunCloseRoutine(true).closed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CROSSING NAME: " + name + "\nCROSSING GUID: " + guid);
  // 32 hexadecimal digits and 4 dashes, without surrounding braces.
  EXPECT_EQ(guid.size(), 36u);
}

// A close handed its modes follows them, whatever modes were installed.
TEST_F(MainFrameControllerTest, HandedCloseModesDecideOverTheInstalledOnes) {
  // Three closes share this target. The modes passed as the second argument decide each time,
  // while the global mode flags say something else.
  const std::string target = m_dir.path() + "command-line.qv7";
  CloseModes select;
  select.selectMode = true;
  LoadProject();
  g_commandLineProjectPath = target;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(RunCloseRoutine(false, select).written);
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("CROSSING NAME: ", 0), 0u);
  EXPECT_TRUE(Exists(target));

  // A host mode handed in: save-on-exit writes nothing back.
  std::remove(target.c_str());
  LoadProject();
  // Stays set for the last close as well, where it is the reason for the write.
  g_saveOnExit = true;
  CloseModes host;
  host.hostMode = true;
  EXPECT_TRUE(RunCloseRoutine(false, host).closed);
  EXPECT_FALSE(Exists(target));
  EXPECT_EQ(GetCrossingCount(), 0);

  // The installed host mode, not handed in: the project is written.
  LoadProject();
  // The global flag says host mode, but the default CloseModes handed in does not. If the flag
  // were consulted, save-on-exit would be skipped, as in the close before.
  g_modeSharedMemory = true;
  EXPECT_TRUE(RunCloseRoutine(false, CloseModes()).written);
  EXPECT_TRUE(Exists(target));
}

TEST_F(MainFrameControllerTest, NewStartsAnUntitledProjectOrLeavesItUnchanged) {
  LoadProject();
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  // Set by hand because LoadProject bypasses the frame. With it, the three choices below and the
  // project title, every value that New resets differs from its default beforehand.
  frame.SetFrameTitle("QV-7 - " + m_path);
  frame.ChooseUnits(1);
  frame.ChooseOutletControl(1);
  frame.ChooseExitLoss(1);
  g_projectTitle = "Title";

  // Yes on an unnamed project with a cancelled Save As: nothing changes.
  StartUntitledProject();
  m_messages.Expect(kNewQuestion, kAnswerYes);
  m_dialogs.ExpectCancel();
  frame.NewProject();
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_EQ(frame.Title(), "QV-7 - " + m_path);
  EXPECT_EQ(GetOutletControlOptionValue(), 1);
  EXPECT_EQ(g_projectTitle, "Title");

  // No gives up the project without saving; from here on the title, view, boxes, options, name and
  // date must be those of a fresh project.
  m_messages.Expect(kNewQuestion, kAnswerNo);
  frame.NewProject();
  EXPECT_EQ(GetCrossingCount(), 0);
  EXPECT_EQ(frame.Title(), "QV-7");
  EXPECT_EQ(frame.ViewType(), 0);
  EXPECT_EQ(frame.UnitsBox().selection, 0);
  EXPECT_EQ(frame.OutletBox().selection, 0);
  EXPECT_EQ(frame.ExitLossBox().selection, 0);
  EXPECT_EQ(IsSIUnits(), 0);
  EXPECT_EQ(GetOutletControlOptionValue(), 2);
  EXPECT_EQ(GetExitLossOptionValue(), 0);
  EXPECT_EQ(g_projectTitle, "");
  EXPECT_EQ(g_currentFileName, "untitled.qv7");
  EXPECT_FALSE(g_projectNamed);
  // -1 stands for no current crossing.
  EXPECT_EQ(GetCurrentCrossingIndex(), -1);
  // The project date is the local calendar date. The tm fields count years from 1900 and months
  // from 0, hence the additions below.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_TRUE(g_projectDate.valid);
  EXPECT_EQ(g_projectDate.year, local.tm_year + 1900);
  EXPECT_EQ(g_projectDate.month, local.tm_mon + 1);
  EXPECT_EQ(g_projectDate.day, local.tm_mday);

  // An empty project asks nothing.
  frame.NewProject();
  EXPECT_TRUE(m_messages.AllConsumed());
}

TEST_F(MainFrameControllerTest, NewAndCloseTakeTheUnitSystemFromTheSettings) {
  for (const bool si : {false, true}) {
    LoadProject();
    EProfileDatabase db;
    db.SetDefaultUnits(si);
    MainFrameController frame;
    // Chooses the opposite of the stored default, so the unit system found after the close can
    // come only from the settings. With SI as the default, entry 0 is chosen here and entry 1 is
    // expected afterwards.
    frame.ChooseUnits(si ? 0 : 1);
    // File Close asks the same question as New, not the one for leaving the program.
    m_messages.Expect(kNewQuestion, kAnswerNo);
    frame.Commands().Invoke(ID_FILE_CLOSE);
    EXPECT_EQ(IsSIUnits() != 0, si);
    EXPECT_EQ(frame.UnitsBox().selection, si ? 1 : 0);
  }
}

// File Open with a project in the window: the project another file joins is never saved over
// either file without the user choosing it in Save As.
TEST_F(MainFrameControllerTest, OpenAsksWhetherTheOpenedCrossingsJoinTheProject) {
  const struct {
    const char* name;
    bool modified;
    int answer;     // to the add question
    int crossings;  // afterwards
    bool named;     // Save writes without asking
    bool onOther;   // the current file is the opened one; a merge keeps the project's own
  } cases[] = {
      {"yes adds", false, kAnswerYes, 4, false, false},
      {"no closes first", false, kAnswerNo, 2, true, true},
      {"cancel keeps", false, kAnswerCancel, 2, true, false},
      {"changed: save prompt first, then yes", true, kAnswerYes, 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs its own clean state, since a merge leaves an unnamed project with four
    // crossings behind.
    ResetAll();
    LoadProject();
    // Only the row marked as modified may get the save prompt; the others must go straight to the
    // add question.
    MarkProjectUnmodified();
    const std::string other = m_dir.path() + "other.qv7";
    // The opened file has the same content as the project, so a merge gives 2 + 2 = 4 crossings
    // and a replacement gives 2.
    qv7test::WriteFileBytes(other, qv7test::ReadFileBytes(kGolden));
    const std::string originalBytes = qv7test::ReadFileBytes(m_path);
    MainFrameController frame;
    ScopedMainFrameLink link(&frame);
    if (c.modified) {
      // The name is changed directly in the crossing, with no call that marks the project; this
      // alone must bring up the save prompt. It has to be scripted before the add question because
      // it comes first.
      GetCrossing(0).m_name = "Edited";
      m_messages.Expect(kNewQuestion, kAnswerNo);
    }
    m_dialogs.ExpectOpen({other});
    m_messages.ExpectContaining("add the crossings of the opened file", c.answer);
    frame.Commands().Invoke(ID_FILE_OPEN);
    EXPECT_TRUE(m_messages.AllConsumed());
    EXPECT_EQ(GetCrossingCount(), c.crossings);
    EXPECT_EQ(g_projectNamed, c.named);
    // A merge keeps the project's own path as the current file but loses the named state, so a
    // plain Save cannot write over it. In the cancel row the title is bare only because
    // LoadProject never set one.
    EXPECT_EQ(g_currentFileName, c.onOther ? other : m_path);
    EXPECT_EQ(frame.Title(), c.onOther ? "QV-7 - " + other : std::string("QV-7"));
    // A merge counts as a change, since no file holds the combined crossings. After No or Cancel
    // on an unchanged project there is nothing to save.
    EXPECT_EQ(IsProjectModified(), c.crossings == 4 || c.modified);

    // Ctrl+S on a merge opens Save As; cancelled, neither file changed.
    if (!c.named) m_dialogs.ExpectCancel();
    // Four crossings occur in exactly the rows that end unnamed, so the cancelled Save As scripted
    // above is used up here and nowhere left over.
    if (c.crossings == 4) {
      frame.Commands().Invoke(ID_FILE_SAVE);
      EXPECT_EQ(qv7test::ReadFileBytes(other), qv7test::ReadFileBytes(kGolden));
      EXPECT_EQ(qv7test::ReadFileBytes(m_path), originalBytes);
    }
  }
}

TEST_F(MainFrameControllerTest, OpenOnAnEmptyProjectAsksNothingAndSeveralFilesMakeAnUnnamedMerge) {
  const std::string first = m_dir.path() + "first.qv7";
  const std::string second = m_dir.path() + "second.qv7";
  qv7test::WriteFileBytes(first, qv7test::ReadFileBytes(kGolden));
  qv7test::WriteFileBytes(second, qv7test::ReadFileBytes(kGolden));
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  // One file opened into an empty project becomes the current project: it is named and has nothing
  // to save.
  ASSERT_TRUE(frame.OpenFiles({first}));
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_TRUE(g_projectNamed);
  EXPECT_FALSE(IsProjectModified());

  frame.Commands().Invoke(ID_FILE_CLOSE);  // unchanged: closes without asking
  // With two files no single one can be the project's file, so the result is unnamed although the
  // project was empty before.
  ASSERT_TRUE(frame.OpenFiles({first, second}));
  EXPECT_EQ(GetCrossingCount(), 4);
  EXPECT_FALSE(g_projectNamed);
  EXPECT_TRUE(m_messages.calls().empty());
}

// The reader leaves the last crossing read current; the window opens on the first crossing, on
// its first culvert's side view whatever view culverts showed before, with or without a tree.
TEST_F(MainFrameControllerTest, OpenShowsTheSideViewOfTheFirstCrossingsFirstCulvert) {
  // A second source is needed because the first crossing of the stored project has no culverts.
  const std::string withCulverts =
      std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
  const struct {
    const char* name;
    // A reference is enough here: both strings outlive the table.
    const std::string& source;
    bool withTree;
    int culvert;   // current afterwards
    int viewType;  // 0 side, 1 front
  } cases[] = {
      {"culverts, no tree", withCulverts, false, 0, 0},
      {"culverts, tree", withCulverts, true, 0, 0},
      {"first crossing without culverts, tree", kGolden, true, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    const std::string path = m_dir.path() + "opened.qv7";
    qv7test::WriteFileBytes(path, qv7test::ReadFileBytes(c.source));
    MainFrameController frame;
    ScopedMainFrameLink link(&frame);
    ProjectTreeModel tree;
    if (c.withTree) {
      ASSERT_TRUE(tree.Create());
      frame.AttachTree(&tree);
    }
    // Builds a project that differs from the defaults to be checked: a culvert is selected and the
    // front view is chosen. Opening must override that choice.
    AddDefaultCrossing();
    AddDefaultCulvert(0);
    SelectCulvert(0);
    frame.SetViewType(3);
    frame.ChooseViewType(1);  // culverts now show the front view
    // Leaves the add question as the only one. Its No closes this default project first, so the
    // count of 2 below means that none of it remains.
    MarkProjectUnmodified();
    m_messages.ExpectContaining("add the crossings of the opened file", kAnswerNo);
    ASSERT_TRUE(frame.OpenFiles({path}));
    ASSERT_EQ(GetCrossingCount(), 2);
    EXPECT_EQ(GetCurrentCrossingIndex(), 0);
    EXPECT_EQ(GetCurrentCulvertIndex(), c.culvert);
    EXPECT_EQ(frame.ViewType(), c.viewType);
    // The side view needs a current culvert; a crossing without one falls back to the front view,
    // type 1, which is available in both cases.
    EXPECT_EQ(frame.SideViewAvailable(), c.culvert == 0);
    EXPECT_TRUE(frame.FrontViewAvailable());
    EXPECT_NE(frame.ViewPlot(), nullptr);
    EXPECT_FALSE(IsProjectModified());
    if (c.withTree) {
      // The tree must select the same pair of crossing and culvert that is current, with -1 when
      // there is no culvert.
      EXPECT_EQ(tree.Selected(), tree.Find(0, c.culvert));
      // The tree is declared after the frame and so is destroyed first; it is detached while it
      // still exists, so the frame keeps no pointer to it.
      frame.AttachTree(nullptr);
    }
  }
}

// File › Open starts in the open project's folder; an unnamed project leaves the folder to the
// dialog.
TEST_F(MainFrameControllerTest, FileOpenStartsInTheProjectsFolder) {
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  // One cancel for each of the two File Open commands; only the path each request starts with
  // matters here.
  m_dialogs.ExpectCancel().ExpectCancel();
  frame.Commands().Invoke(ID_FILE_OPEN);
  LoadProject();
  MarkProjectUnmodified();
  frame.Commands().Invoke(ID_FILE_OPEN);
  ASSERT_EQ(m_dialogs.calls().size(), 2u);
  EXPECT_EQ(m_dialogs.calls()[0].request.initialPath, "");
  // The test folder's path ends with '/', and the request must keep that ending, which marks it as
  // a folder and not a file to preselect.
  EXPECT_EQ(m_dialogs.calls()[1].request.initialPath, m_dir.path());
  EXPECT_EQ(m_dialogs.calls()[1].request.initialPath.back(), '/');
}

// The welcome dialog's Open shows the opened project as File › Open does: the reader leaves the
// last crossing current, the window starts on the first crossing's first culvert.
TEST_F(MainFrameControllerTest, TheWelcomeDialogsOpenShowsTheFirstCrossing) {
  const std::string path = m_dir.path() + "welcome.qv7";
  qv7test::WriteFileBytes(path,
                          qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) +
                                                 "/examples/open_run_save/two_crossings.qv7"));
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  ProjectTreeModel tree;
  ASSERT_TRUE(tree.Create());
  frame.AttachTree(&tree);
  // Two scripts work together: this one picks Open in the welcome dialog and confirms it, and the
  // file dialog script below then supplies the path. Both must be in place before the dialog is
  // shown.
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(CDlgStartup::kTemplateId, [](DialogDriver& d) {
    d.click(CDlgStartup::kOpenFileId);
    d.click(IDOK);
  });
  m_dialogs.ExpectOpen({path});
  ShowWelcomeDialog(0, 0);
  ASSERT_EQ(GetCrossingCount(), 2);
  EXPECT_EQ(GetCurrentCrossingIndex(), 0);
  EXPECT_EQ(GetCurrentCulvertIndex(), 0);
  EXPECT_EQ(frame.ViewType(), 0);
  EXPECT_EQ(tree.Selected(), tree.Find(0, 0));
  frame.AttachTree(nullptr);
}

TEST_F(MainFrameControllerTest, TheMarkFollowsTheUsersChangesAndTheTitlesNameTheCurrentFile) {
  // The titles and the window are declared before the frame, so they outlive it and the callbacks
  // below, which hold references to them.
  std::vector<std::string> imageTitles;
  std::unique_ptr<CImageWnd> image;
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  // The test owns the image window and the frame gets only a plain pointer, so the window must be
  // released through closeImageWindow.
  frame.createImageWindow = [&](const std::string& title) {
    image = std::make_unique<CImageWnd>();
    imageTitles.push_back(title);
    return image.get();
  };
  // Writes to the same list as the creation, so the list shows the titles in the order in which
  // they were given.
  frame.retitleImageWindow = [&](CImageWnd*, const std::string& title) {
    imageTitles.push_back(title);
  };
  frame.closeImageWindow = [&](CImageWnd*) { image.reset(); };

  // Nothing to save: switching units on an empty project marks nothing.
  frame.NewProject();
  frame.ChooseUnits(1);
  EXPECT_FALSE(frame.ShowsModified());
  frame.ChooseUnits(0);

  // The first Save As of a new project clears the mark, and the plan view names the file.
  AddDefaultCrossing();
  EXPECT_TRUE(frame.ShowsModified());
  // View type 2 opens the image window while the project is still unnamed, which gives the first
  // title in the list.
  frame.ChooseViewType(2);
  const std::string first = m_dir.path() + "first.qv7";
  m_dialogs.ExpectSave(first);
  frame.Commands().Invoke(ID_FILE_SAVE_AS);
  EXPECT_FALSE(frame.ShowsModified());
  EXPECT_EQ(frame.Title(), "QV-7 - " + first);
  const std::string second = m_dir.path() + "second.qv7";
  m_dialogs.ExpectSave(second);
  frame.Commands().Invoke(ID_FILE_SAVE_AS);
  EXPECT_EQ(frame.Title(), "QV-7 - " + second);
  EXPECT_FALSE(frame.ShowsModified());

  // Close: the titles name no file.
  frame.Commands().Invoke(ID_FILE_CLOSE);
  EXPECT_EQ(frame.Title(), "QV-7");
  // One title from the creation, one from each Save As and one from the close: four in all, with
  // no repeated retitling in between.
  EXPECT_EQ(imageTitles, (std::vector<std::string>{"QV-7 Project", "Project: " + first,
                                                   "Project: " + second, "QV-7 Project"}));
  // A named project whose crossings all went still has something to save.
  g_projectNamed = true;
  MarkProjectUnmodified();
  AddDefaultCrossing();
  // Takes the project with one crossing as the saved state, so deleting it is a change. The empty
  // project at the start of this test showed no mark because it had no name.
  MarkProjectUnmodified();
  DeleteAllCrossings();
  EXPECT_TRUE(frame.ShowsModified());
}

TEST_F(MainFrameControllerTest, NewAfterAFailedSaveLeavesTheProject) {
  LoadProject();
  // A folder as the current file makes the save fail after the Yes. New must then stop, or the
  // crossings would be gone without having been written.
  g_currentFileName = m_dir.path() + "folder";
  ASSERT_EQ(::mkdir(g_currentFileName.c_str(), 0700), 0);
  MainFrameController frame;
  m_messages.Expect(kNewQuestion, kAnswerYes);
  m_messages.ExpectContaining("Could not open the file");
  frame.NewProject();
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_TRUE(g_projectNamed);
}

}  // namespace

}  // namespace main_frame_controller_test_file
