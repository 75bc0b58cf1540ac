// The main window's command table and dispatch: the toolbars' ids in order, prompts split into
// status text and tooltip, a menu item without a handler disabled while a toolbar button never
// is, and the File, recent-file and tree commands reaching the project through the controller.
#include "app/frame/frame_commands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/frame/main_frame_controller.h"
#include "channel/profile_database.h"
#include "dialogs/project_tree.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/shape_db/shape_db.h"
#include "main_frame_state.h"
#include "platform/desktop/popup_menu.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "scripted_file_dialogs.h"
#include "scripted_menus.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/menu_resources.h"

namespace frame_commands_test_file {

namespace {

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

TEST(FrameCommandTable, ToolbarsHoldTheirButtonsInOrderWithEveryButtonInTheTable) {
  const std::vector<ToolbarLayout>& bars = FrameToolbars();
  ASSERT_EQ(bars.size(), 4u);
  const std::vector<std::pair<std::string, std::vector<int>>> expected = {
      {"Macros", {32814, 32815, 32816, 32817, 32820, 32987, 32988}},
      {"Culvert", {32810, 32834, 32937, 32949, 32953, 32958, 32938, 32928}},
      {"Views", {32827, 32833, 32829}},
      {"Map Tools", {32912, 32920, 32947, 32924, 32914}},
  };
  for (std::size_t b = 0; b < bars.size(); ++b) {
    EXPECT_EQ(bars[b].name, expected[b].first);
    EXPECT_EQ(bars[b].buttons, expected[b].second);
    for (std::size_t slot = 0; slot < bars[b].buttons.size(); ++slot) {
      const FrameCommand* c = FindFrameCommand(bars[b].buttons[slot]);
      ASSERT_NE(c, nullptr) << bars[b].buttons[slot];
      EXPECT_EQ(c->toolbar, bars[b].name);
      EXPECT_EQ(c->toolbarSlot, static_cast<int>(slot));
    }
  }
  // Ids are unique (0 marks separators) and every menu item has a text.
  std::set<int> ids;
  for (const FrameCommand& c : FrameCommandTable()) {
    if (c.id == 0) continue;
    EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    EXPECT_FALSE(c.menuText.empty()) << c.id;
  }
}

// The letter after '&' picks the item from the keyboard: two alike in one menu reach only the
// first. The Toolbars submenu sits in the Display menu.
TEST(FrameCommandTable, MnemonicsAreUniqueInEveryMenu) {
  std::map<FrameMenu, std::vector<std::string>> menus;
  for (const FrameCommand& c : FrameCommandTable())
    if (c.id != 0 && c.menu != FrameMenu::kNone) menus[c.menu].push_back(c.menuText);
  menus[FrameMenu::kDisplay].push_back(FrameMenuTitle(FrameMenu::kToolbars));
  const auto key = [](const std::string& text) {
    const std::size_t amp = text.find('&');
    return amp == std::string::npos || amp + 1 >= text.size()
               ? '\0'
               : static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
  };
  for (const auto& [menu, texts] : menus) {
    std::set<char> seen;
    for (const std::string& text : texts)
      if (key(text) != '\0') {
        EXPECT_TRUE(seen.insert(key(text)).second) << FrameMenuTitle(menu) << ": " << text;
      }
  }
  std::set<char> bar;
  for (FrameMenu menu :
       {FrameMenu::kFile, FrameMenu::kDisplay, FrameMenu::kCulvert, FrameMenu::kUnits,
        FrameMenu::kOutlet, FrameMenu::kExitLoss, FrameMenu::kMap, FrameMenu::kHelp})
    EXPECT_TRUE(bar.insert(key(FrameMenuTitle(menu))).second) << FrameMenuTitle(menu);
  // The stations dialog is reached from the Culvert menu.
  const FrameCommand* stations = FindFrameCommand(32945);
  ASSERT_NE(stations, nullptr);
  EXPECT_EQ(stations->menu, FrameMenu::kCulvert);
}

TEST(FrameCommandTable, PromptsAndShortcutsAsListed) {
  const struct {
    int id;
    const char *status, *tooltip, *menuText, *shortcut;
  } cases[] = {
      {57600, "Create a new document", "New", "&New\tCtrl+N", "Ctrl+N"},
      {32814, "Start a new project file", "New", "New", ""},
      {57601, "Open an existing document", "Open", "&Open...\tCtrl+O", "Ctrl+O"},
      {57603, "Save the active document", "Save", "&Save\tCtrl+S", "Ctrl+S"},
      {57604, "Save the active document with a new name", "Save As", "Save &As...", ""},
      {57665, "Quit the application; prompts to save documents", "Exit", "E&xit", ""},
      {32914,
       "Add a crossing, hold down the [CTRL] key to add assign a point to the selected crossing",
       "Add Crossing", "Add Crossing", ""},
      {32988, "", "", "Settings", ""},  // no prompt of its own
      {59393, "Show or hide the status bar", "Toggle StatusBar", "&Status Bar", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const FrameCommand* command = FindFrameCommand(c.id);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(PromptStatusText(command->prompt), c.status);
    EXPECT_EQ(PromptTooltip(command->prompt), c.tooltip);
    EXPECT_EQ(command->menuText, c.menuText);
    EXPECT_EQ(command->shortcut, c.shortcut);
  }
  EXPECT_EQ(FindFrameCommand(0), nullptr);
  EXPECT_EQ(FindFrameCommand(12345), nullptr);
}

TEST(FrameCommandDispatch, WithoutAHandlerNothingRunsAndTheMenuItemIsDisabled) {
  FrameCommandDispatch commands;
  int runs = 0;
  bool allowed = false;
  commands.SetHandler(1, [&] { ++runs; });
  commands.SetHandler(
      2, [&] { ++runs; }, [&] { return allowed; }, [&] { return true; });
  EXPECT_TRUE(commands.IsEnabled(1));
  EXPECT_FALSE(commands.IsEnabled(3));
  EXPECT_FALSE(commands.Run(3));
  EXPECT_TRUE(commands.Run(1));
  EXPECT_FALSE(commands.Run(2));  // its rule says no
  allowed = true;
  EXPECT_TRUE(commands.Run(2));
  EXPECT_EQ(runs, 2);
  PopupMenuItem item = PopupMenuItem::Command(3, "x");
  commands.Update(item);
  EXPECT_FALSE(item.enabled);
  item = PopupMenuItem::Command(2, "y");
  commands.Update(item);
  EXPECT_TRUE(item.enabled);
  EXPECT_TRUE(item.checked);
  commands.SetHandler(1, {});
  EXPECT_FALSE(commands.HasHandler(1));
}

class FrameCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    qv7test::ResetMainFrameState();
    ResetShapeDatabase();
  }
  std::string CopyOfExample(const std::string& name) {
    const std::string path = m_dir.path() + name;
    qv7test::WriteFileBytes(path, qv7test::ReadFileBytes(kExample));
    return path;
  }

  qv7test::ScopedTempDir m_dir;
  qv7test::ScopedEnv m_home{"HOME", m_dir.path().c_str()};
  qv7test::ScriptedMessages m_messages;
  qv7test::ScriptedFileDialogs m_dialogs;
};

TEST_F(FrameCommandsTest, FileCommandsHaveHandlersAndTheRestOfTheMenusAreDisabled) {
  MainFrameController frame;
  for (int id : {57600, 32814, 57602, 57601, 32815, 57603, 32816, 57604, 57665})
    EXPECT_TRUE(frame.Commands().IsEnabled(id)) << id;
  // Print without a view plot, Analyze without a crossing, the two Help items without a handler,
  // the window's own Display items without a window, and the Culvert menu's Delete without a tree.
  for (int id : {57607, 32899, 32937, 32807, 32812, 32982, 32983, 32850})
    EXPECT_FALSE(frame.Commands().IsEnabled(id)) << id;
  for (int id : {32989, 32966, 32968, 32809, 57664})
    EXPECT_TRUE(frame.Commands().IsEnabled(id)) << id;
  // The recent-file entry is disabled while the list is empty.
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_FILE_MRU_FILE1));
}

TEST_F(FrameCommandsTest, OpeningAndSavingPutTheFileFirstInTheRecentFiles) {
  const std::string a = CopyOfExample("a.qv7");
  const std::string b = CopyOfExample("b.qv7");
  const std::string c = CopyOfExample("c.qv7");
  const std::string saved = CopyOfExample("saved.qv7");
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  int changes = 0;
  frame.onRecentFilesChanged = [&] { ++changes; };
  using Files = std::vector<std::string>;

  m_dialogs.ExpectOpen({a});
  frame.OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(frame.RecentFiles(), (Files{a}));
  m_dialogs.ExpectOpen({b, c});  // each file read, in order
  m_messages.ExpectContaining("add the crossings of the opened file", kAnswerYes);
  frame.OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(frame.RecentFiles(), (Files{c, b, a}));
  m_dialogs.ExpectSave(c);        // a merge is saved through Save As
  frame.OnCommand(ID_FILE_SAVE);  // the current file, c, already first
  EXPECT_EQ(frame.RecentFiles(), (Files{c, b, a}));
  m_dialogs.ExpectSave(saved);
  frame.OnCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(frame.RecentFiles(), (Files{saved, c, b, a}));
  m_messages.ExpectContaining("add the crossings of the opened file", kAnswerNo);
  frame.OnCommand(ID_FILE_MRU_FILE1 + 3);  // a, from the list: first again, once
  EXPECT_EQ(frame.RecentFiles(), (Files{a, saved, c, b}));
  EXPECT_TRUE(frame.Commands().IsEnabled(ID_FILE_MRU_FILE1 + 3));
  EXPECT_EQ(changes, 6);  // every open and save told the window

  // A cancelled Save As names no file.
  m_dialogs.ExpectCancel();
  frame.OnCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(frame.RecentFiles(), (Files{a, saved, c, b}));
}

// A merge adds crossings and nothing else: an SI project keeps its name, title and unit system
// (and Save As offers its own file), and the question's default opens the file on its own.
TEST_F(FrameCommandsTest, AMergeKeepsTheCurrentProjectsNameAndUnitsAndNoIsTheDefault) {
  const std::string si = CopyOfExample("si.qv7");
  std::string text = qv7test::ReadFileBytes(si);
  const std::string usUnits = "UNITS                0";
  ASSERT_NE(text.find(usUnits), std::string::npos);
  text.replace(text.find(usUnits), usUnits.size(), "UNITS                1");
  qv7test::WriteFileBytes(si, text);
  const std::string us = CopyOfExample("us.qv7");
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);

  m_dialogs.ExpectOpen({si});
  frame.OnCommand(ID_FILE_OPEN);
  ASSERT_TRUE(IsSIUnits());
  const int own = GetCrossingCount();
  ASSERT_GT(own, 0);
  const std::string title = frame.Title();
  EXPECT_NE(title.find("si.qv7"), std::string::npos) << title;
  const double width = GetCrossing(0).m_tailwaterChannel.m_bottomWidth;  // ft, stored

  m_dialogs.ExpectOpen({us});
  m_messages.Expect(
      "Do you want to add the crossings of the opened file to the current project?\n\n"
      "Yes adds them to the current project, which keeps its name, its units and its options; "
      "No closes the current project first.",
      kAnswerYes);
  frame.OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(GetCrossingCount(), 2 * own);
  EXPECT_TRUE(IsSIUnits()) << "the unit system stays the current project's";
  EXPECT_EQ(frame.UnitsBox().selection, 1);
  EXPECT_EQ(GetCrossing(0).m_tailwaterChannel.m_bottomWidth, width) << "nothing converted";
  EXPECT_EQ(g_currentFileName, si);
  EXPECT_EQ(frame.Title(), title);
  m_dialogs.ExpectSave(si);
  frame.OnCommand(ID_FILE_SAVE);  // a merge is saved through Save As, offering its own file
  ASSERT_FALSE(m_dialogs.calls().empty());
  EXPECT_TRUE(m_dialogs.calls().back().save);
  EXPECT_EQ(m_dialogs.calls().back().request.initialPath, si);

  m_dialogs.ExpectOpen({us});
  m_messages.ExpectContaining("add the crossings of the opened file");  // Enter: the default
  frame.OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(GetCrossingCount(), own) << "opened on its own";
  EXPECT_FALSE(IsSIUnits());
  EXPECT_EQ(g_currentFileName, us);
  EXPECT_TRUE(m_messages.AllConsumed());
}

TEST_F(FrameCommandsTest, OpenSaveAndRecentFilesGoThroughTheProjectFileCommands) {
  const std::string first = CopyOfExample("first.qv7");
  const std::string second = CopyOfExample("second.qv7");
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);

  m_dialogs.ExpectOpen({first});
  frame.OnCommand(ID_TOOLBAR_OPEN);
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_EQ(frame.Title(), "QV-7 - " + first);

  // Save of the named project writes it without a dialog.
  std::remove(first.c_str());
  frame.OnCommand(ID_FILE_SAVE);
  EXPECT_FALSE(qv7test::ReadFileBytes(first).empty());

  frame.SetRecentFiles({second, first, second, first, second});
  EXPECT_EQ(frame.RecentFiles().size(), 4u);
  EXPECT_TRUE(frame.Commands().IsEnabled(ID_FILE_MRU_FILE1 + 3));
  m_messages.ExpectContaining("add the crossings of the opened file", kAnswerYes);
  frame.OnCommand(ID_FILE_MRU_FILE1);
  EXPECT_EQ(GetCrossingCount(), 4);  // Open adds the file's crossings
  EXPECT_EQ(frame.Title(), "QV-7 - " + first) << "to the project, which keeps its name";
  frame.SetRecentFiles({});
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_FILE_MRU_FILE1));

  // New asks first; Cancel keeps everything.
  m_messages.Expect("Do you want to save the current project?", kAnswerCancel);
  frame.OnCommand(ID_FILE_NEW);
  EXPECT_EQ(GetCrossingCount(), 4);
  m_messages.Expect("Do you want to save the current project?", kAnswerNo);
  frame.OnCommand(ID_FILE_CLOSE);
  EXPECT_EQ(GetCrossingCount(), 0);
  EXPECT_EQ(frame.Title(), "QV-7");
  EXPECT_TRUE(m_messages.AllConsumed());
}

TEST_F(FrameCommandsTest, TreeCommandsReachTheAttachedTree) {
  AddDefaultCrossing();
  AddDefaultCulvert(0);
  AddDefaultCrossing();
  SelectCrossing(-1);
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  ProjectTreeModel tree;
  ASSERT_TRUE(tree.Create());
  frame.AttachTree(&tree);
  RebuildProjectTree();

  // A crossing selected: the Culvert menu's Delete and Duplicate are off, the tree's are on.
  tree.SelectNode(tree.Find(0, -1));
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_CULVERT_DELETE));
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_CULVERT_DUPLICATE));
  EXPECT_TRUE(frame.Commands().IsEnabled(ID_TREE_DELETE));
  tree.SelectNode(tree.Find(0, 1));
  EXPECT_TRUE(frame.Commands().IsEnabled(ID_CULVERT_DELETE));

  frame.OnCommand(ID_CULVERT_DUPLICATE);
  EXPECT_EQ(GetCulvertCount(0), 3);
  m_messages.Expect("Delete the culvert \"Culvert 1(Copy)\" of the crossing \"Crossing 1\"?",
                    kAnswerYes);
  frame.OnCommand(ID_CULVERT_DELETE);
  EXPECT_EQ(GetCulvertCount(0), 2);

  int renames = 0;
  tree.onEditLabel = [&](int) { ++renames; };
  frame.OnCommand(ID_TREE_RENAME);
  EXPECT_EQ(renames, 1);

  std::vector<int> inputDialogs;
  GetDialogEntries().crossingInput = [&](int c, int, int) {
    inputDialogs.push_back(c);
    return 1;
  };
  tree.SelectNode(tree.Find(1, -1));
  frame.OnCommand(ID_TREE_ADD_CULVERT);
  EXPECT_EQ(GetCulvertCount(1), 2);
  EXPECT_EQ(inputDialogs, std::vector<int>{1});
  RebuildProjectTree();  // as the input dialog does when it closes

  // The tree's context menu: items without a handler are disabled, the second stays enabled,
  // and the choice runs through the frame.
  qv7test::ScriptedMenus menus;
  menus.ChooseId(ID_TREE_DELETE);
  m_messages.Expect("Delete the crossing \"Crossing 2\" and its 2 culverts?", kAnswerYes);
  tree.RightButtonDown(tree.Find(1, -1), TreeHit::kLabel, ScreenPoint{});
  ASSERT_EQ(menus.shown().size(), 1u);
  const std::vector<PopupMenuItem>& shown = menus.shown()[0];
  ASSERT_GE(shown.size(), 2u);
  EXPECT_TRUE(shown[0].enabled);  // Culvert Crossing Data on the crossing the menu opened on
  EXPECT_TRUE(shown[1].enabled);
  EXPECT_EQ(GetCrossingCount(), 1);

  frame.AttachTree(nullptr);
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_TREE_DELETE));
}

}  // namespace

}  // namespace frame_commands_test_file
