// File Open, Save and Save As through scripted file dialogs and messages: merging several files,
// refusing other kinds, the offered name, fresh GUIDs only for a written file under a new name,
// and the titles, also in the select-crossing mode.
#include "project/project_file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/main_frame_link.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "shape_fixture.h"
#include "test_support.h"

namespace project_file_commands_test_file {

namespace {

// Sample inputs in the source tree. The tests here save and overwrite only copies in the temporary
// folder, so the samples stay the same from run to run.
const std::string kData = std::string(QV7_SOURCE_DIR) + "/tests/project/data/";

// Keeps titles and recent paths in the order they arrive, so a test can look at the last one with
// back() or show by the count that nothing was sent.
class TitleFrame : public MainFrameLink {
 public:
  void SetFrameTitle(const std::string& title) override { titles.push_back(title); }
  void AddRecentFile(const std::string& path) override { recent.push_back(path); }
  std::vector<std::string> titles;
  std::vector<std::string> recent;
};

// Copies the GUIDs out in store order, so a list taken before a save can be compared with the
// store after it.
std::vector<GuidValue> Guids() {
  std::vector<GuidValue> guids;
  for (const ECrossing& c : g_crossings) guids.push_back(c.GetCrossGuid());
  return guids;
}

// The project state is global, so it is emptied before and after a test. The members depend on
// their order: m_dir comes first because the two environment settings use its path, and m_frame
// stands before m_link, which points at it and so is destroyed earlier.
class ProjectFileCommandsTest : public ::testing::Test {
 protected:
  // Both copies hold the same two crossings, so a test that opens both expects 2 + 2 = 4 of them.
  void SetUp() override {
    ResetAll();
    m_project = Copy("golden_two_crossings.qv7", "first.qv7");
    m_second = Copy("golden_two_crossings.qv7", "second.qv7");
  }
  void TearDown() override { ResetAll(); }
  // Static and separate from SetUp because the table test also calls it half way through, to get a
  // project without a name. The frame, dialogs and messages of the fixture are not touched by it.
  static void ResetAll() {
    ResetProjectStore();
    ResetProjectCards();
    ResetAnalysisOptions();
    ResetCommandLineOptions();
    ResetProjectFileCommands();
    ResetShapeDatabase();
  }
  // The name is appended directly, so m_dir.path() has to end in a slash.
  std::string Copy(const std::string& from, const std::string& to) {
    const std::string path = m_dir.path() + to;
    qv7test::WriteFileBytes(path, qv7test::ReadFileBytes(kData + from));
    return path;
  }
  // Leaves a named project with two crossings. A failed ASSERT returns from this helper only, and
  // the calling test goes on.
  void OpenFirst() {
    m_dialogs.ExpectOpen({m_project});
    ASSERT_TRUE(OpenProjectFile(1));
    ASSERT_EQ(GetCrossingCount(), 2);
  }

  qv7test::ScopedTempDir m_dir;
  // Save As builds its offered folder from HOME, so HOME points into the temporary folder, away
  // from the real home of whoever runs the tests.
  qv7test::ScopedEnv m_home{"HOME", m_dir.path().c_str()};
  qv7test::ScopedEnv m_config{"XDG_CONFIG_HOME", (m_dir.path() + "config").c_str()};
  TitleFrame m_frame;
  ScopedMainFrameLink m_link{&m_frame};
  qv7test::ScriptedFileDialogs m_dialogs;
  qv7test::ScriptedMessages m_messages;
  std::string m_project, m_second;
};

// The second file is added to the first rather than replacing it, and the last one read gives the
// project its name and title.
TEST_F(ProjectFileCommandsTest, OpenMergesEveryChosenProjectAndTitlesTheLast) {
  m_dialogs.ExpectOpen({m_project, m_second});
  ASSERT_TRUE(OpenProjectFile(1));
  const FileDialogRequest& request = m_dialogs.calls().at(0).request;
  EXPECT_EQ(request.filter,
            "QV-7 Project File (*.qv7)|*.qv7|QV-7 Input Files (*.inp)|*.inp|All Files (*.*)|*.*||");
  // The argument of OpenProjectFile arrives as the filter index: 1 here, 2 in the test for older
  // input files.
  EXPECT_EQ(request.filterIndex, 1);
  EXPECT_TRUE(request.multiSelect);
  EXPECT_TRUE(request.mustExist);
  EXPECT_EQ(GetCrossingCount(), 4);
  EXPECT_TRUE(g_projectNamed);
  EXPECT_EQ(g_currentFileName, m_second);
  EXPECT_EQ(GetProjectFileName(), m_second);
  ASSERT_FALSE(m_frame.titles.empty());
  EXPECT_EQ(m_frame.titles.back(), "QV-7 - " + m_second);
}

// Stored as typed ("File1=g.qv7"), an entry named another file, or none, from another folder.
TEST_F(ProjectFileCommandsTest, RecentFilesAreStoredByTheirAbsolutePath) {
  // With a null buffer getcwd allocates the result, so it is copied into a string and freed.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  const std::string previous = cwd;
  std::free(cwd);
  ASSERT_EQ(chdir(m_dir.path().c_str()), 0);
  // The folder must exist, or the system could not resolve sub/../second.qv7.
  ASSERT_EQ(mkdir((m_dir.path() + "sub").c_str(), 0700), 0);
  // The result is kept and checked later: a failed ASSERT before the working directory is put back
  // would leave the following tests in the temporary folder.
  const bool opened = OpenProjectPaths({"first.qv7", "sub/../second.qv7"});
  NoteRecentFile("./first.qv7");
  ASSERT_EQ(chdir(previous.c_str()), 0);
  EXPECT_TRUE(opened);
  EXPECT_EQ(m_frame.recent, (std::vector<std::string>{m_project, m_second, m_project}));
}

// The text file stands last in the list but gives one message and nothing else: the open still
// succeeds, and the name and title come from the project before it.
TEST_F(ProjectFileCommandsTest, OpenRefusesOtherKindsAndStillReadsTheProject) {
  const std::string text = m_dir.path() + "notes.txt";
  qv7test::WriteFileBytes(text, "not a project\n");
  m_messages.Expect("Error reading file " + text);
  m_dialogs.ExpectOpen({m_project, text});
  ASSERT_TRUE(OpenProjectFile(1));
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_EQ(g_currentFileName, m_project);
  EXPECT_EQ(m_frame.titles.back(), "QV-7 - " + m_project);
}

// The kinds are 1 for qv7, 0 for inp and -1 for the rest, in either case of letters. Both slashes
// separate folders, so in "a.qv7/file" the dot belongs to the folder and the result is -1, while
// "a\b.qv7" gives 1.
TEST_F(ProjectFileCommandsTest, FileKindComesFromTheExtensionOfTheFileName) {
  const struct {
    const char* path;
    int kind;
  } cases[] = {
      {"C:\\a.b\\file", -1},    {"/home/a.b/file", -1}, {"SITE.QV7", 1}, {"x/site.qv7", 1},
      {"D:\\old\\MAIN.Inp", 0}, {"site.qv7.bak", -1},   {"site", -1},    {"site.", -1},
      {"a.qv7/file", -1},       {"a\\b.qv7", 1},        {".qv7", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetProjectFileExtensionKind(c.path), c.kind) << c.path;
}

// An input file fills the store but is not a project file to save back to: the name stays
// "untitled.qv7" and no title is sent. Its companion chan.tw is copied into the same folder.
TEST_F(ProjectFileCommandsTest, OpenReadsAnOlderInputFileWithoutNamingTheProject) {
  qv7test::InstallLegacyShapes();
  const std::string main = Copy("legacy/main.inp", "main.inp");
  Copy("legacy/chan.tw", "chan.tw");
  m_dialogs.ExpectOpen({main});
  ASSERT_TRUE(OpenProjectFile(2));
  EXPECT_EQ(m_dialogs.calls().at(0).request.filterIndex, 2);
  EXPECT_EQ(GetCrossingCount(), 1);
  EXPECT_FALSE(g_projectNamed);
  EXPECT_EQ(g_currentFileName, "untitled.qv7");
  EXPECT_TRUE(m_frame.titles.empty());
}

TEST_F(ProjectFileCommandsTest, CancelledOpenReadsNothing) {
  m_dialogs.ExpectCancel();
  EXPECT_FALSE(OpenProjectFile(1));
  EXPECT_EQ(GetCrossingCount(), 0);
  EXPECT_FALSE(g_projectNamed);
}

TEST_F(ProjectFileCommandsTest, SaveAsOfANewProjectOffersTheDocumentsFolderAndKeepsTheGuids) {
  OpenFirst();
  ResetProjectFileCommands();  // the crossings of a project that was never saved
  const std::vector<GuidValue> before = Guids();
  const std::string target = m_dir.path() + "saved.qv7";
  m_dialogs.ExpectSave(target);
  ASSERT_TRUE(SaveProjectAs());
  const FileDialogRequest& request = m_dialogs.calls().back().request;
  // The offer is made of HOME, the Documents folder and the current name, which is "untitled.qv7"
  // after the reset above.
  EXPECT_EQ(request.initialPath, m_dir.path() + "Documents/untitled.qv7");
  EXPECT_EQ(request.filter, "QV-7 Project File (*.qv7)| *.qv7||");
  EXPECT_EQ(request.defaultExtension, "qv7");
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_EQ(Guids(), before);
  EXPECT_TRUE(g_projectNamed);
  EXPECT_EQ(g_currentFileName, target);
  EXPECT_EQ(m_frame.titles.back(), "QV-7 - " + target);

  // Another run reads the same identities back.
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(target, true));
  EXPECT_EQ(Guids(), before);
}

// Saving a named project under another name makes a second project, so its crossings need
// identities of their own, the same ones in the file and in memory.
TEST_F(ProjectFileCommandsTest, SaveAsUnderANewNameRenewsEveryGuidInTheFileAndTheStore) {
  OpenFirst();
  const std::vector<GuidValue> before = Guids();
  const std::string target = m_dir.path() + "renamed.qv7";
  m_dialogs.ExpectSave(target);
  ASSERT_TRUE(SaveProjectAs());
  const std::vector<GuidValue> after = Guids();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_TRUE(after[i].valid);
    // Compared with both old GUIDs, not just the one at the same index, so GUIDs that merely
    // changed places would fail too.
    for (const GuidValue& old : before) EXPECT_NE(after[i], old);
  }
  EXPECT_NE(after[0], after[1]);
  // Without this reset the read would add to the crossings in memory, and the list would hold four
  // GUIDs instead of the two from the file.
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(target, true));
  EXPECT_EQ(Guids(), after);
}

TEST_F(ProjectFileCommandsTest, FailedSaveAsChangesNoGuidNameOrTitle) {
  OpenFirst();
  const std::vector<GuidValue> before = Guids();
  const std::size_t titles = m_frame.titles.size();
  const std::string folder = m_dir.path() + "a folder.qv7";
  // A folder already stands under the chosen name, so the file cannot be opened for writing,
  // whatever rights the test runs with.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  m_messages.ExpectContaining("Could not open the file");
  m_dialogs.ExpectSave(folder);
  EXPECT_FALSE(SaveProjectAs());
  EXPECT_EQ(Guids(), before);
  EXPECT_EQ(g_currentFileName, m_project);
  EXPECT_TRUE(g_projectNamed);
  // The count is compared, since a title sent again with the same text would not show in back().
  EXPECT_EQ(m_frame.titles.size(), titles);
}

TEST_F(ProjectFileCommandsTest, SaveOfANamedProjectAsksNothing) {
  OpenFirst();
  // The file is spoilt first, so the read below can succeed only if the save really wrote the
  // project.
  qv7test::WriteFileBytes(m_project, "replaced by the save\n");
  ASSERT_TRUE(SaveCurrentProject());
  EXPECT_EQ(m_dialogs.calls().size(), 1u);  // only the Open
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(m_project, true));
  EXPECT_EQ(GetCrossingCount(), 2);
}

TEST_F(ProjectFileCommandsTest, SelectModeKeepsItsTitleAndTheCommandLineName) {
  g_modeSelectCulvertWithMainDlg = true;
  // The name comes from the command line and stays, although the file opened and the file saved
  // are both others.
  g_selectModeProjectPath = "/host/site.qv7";
  const std::string title =
      "QV-7 - Select the Culvert Crossing you wish to use at this location and exit (saving is optional)";
  OpenFirst();
  EXPECT_EQ(g_currentFileName, "/host/site.qv7");
  EXPECT_EQ(m_frame.titles.back(), title);
  m_dialogs.ExpectSave(m_dir.path() + "copy.qv7");
  ASSERT_TRUE(SaveProjectAs());
  EXPECT_EQ(g_currentFileName, "/host/site.qv7");
  EXPECT_EQ(m_frame.titles.back(), title);
}

// Whether the project changed is judged by what a save would write: one file opened into an
// empty project and every successful save leave it unchanged; an edit of a crossing or of the
// project cards, a merge of another file, a failed save and an unsaved project holding crossings
// leave it changed.
TEST_F(ProjectFileCommandsTest, TheProjectCountsAsChangedOnlyAfterAnEditSinceItWasOpenedOrSaved) {
  // The steps run in order on one project and each starts from the state the one before it left,
  // so a step cannot be moved or dropped without checking those after it.
  const struct Step {
    const char* what;
    // A failed ASSERT in a step leaves only its lambda; the loop still checks the flag and runs
    // the next step.
    std::function<void()> act;
    bool modified;
  } steps[] = {
      {"nothing yet", [] {}, false},
      {"open one file", [this] { OpenFirst(); }, false},
      {"rename a crossing", [] { GetCrossing(0).m_name = "Renamed"; }, true},
      {"rename it back", [] { GetCrossing(0).m_name = "North Creek"; }, false},
      {"widen a roadway", [] { GetCrossing(1).m_roadway.m_topWidth += 2.0; }, true},
      {"save", [] { ASSERT_TRUE(SaveProject()); }, false},
      {"edit the notes", [] { g_projectNotes = "checked on site"; }, true},
      {"a save that fails",
       [this] {
         const std::string folder = m_dir.path() + "taken.qv7";
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         m_messages.ExpectContaining("Could not open the file");
         m_dialogs.ExpectSave(folder);
         EXPECT_FALSE(SaveProjectAs());
       },
       true},
      {"save as",
       [this] {
         m_dialogs.ExpectSave(m_dir.path() + "renamed.qv7");
         ASSERT_TRUE(SaveProjectAs());
       },
       false},
      {"merge another file",
       [this] {
         m_dialogs.ExpectOpen({m_second});
         ASSERT_TRUE(OpenProjectFile(1));
         // Two crossings plus the two merged ones. The project now holds more than either file, so
         // it counts as changed.
         ASSERT_EQ(GetCrossingCount(), 4);
       },
       true},
      {"save the merge as",
       [this] {
         m_dialogs.ExpectSave(m_dir.path() + "merged.qv7");
         ASSERT_TRUE(SaveProjectAs());
       },
       false},
      {"a project never saved",
       [this] {
         ResetAll();
         // Read straight into the store, past the file commands, so the project has crossings but
         // no name.
         ASSERT_TRUE(daReadQV7ProjectFile(m_project, true));
       },
       true},
      {"its first save as",
       [this] {
         m_dialogs.ExpectSave(m_dir.path() + "first.qv7");
         ASSERT_TRUE(SaveProjectAs());
       },
       false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(IsProjectModified(), step.modified) << "after: " << step.what;
  }
  EXPECT_TRUE(m_messages.AllConsumed());
}

}  // namespace

}  // namespace project_file_commands_test_file
