// The main window under real Qt input (offscreen): its toolbars, boxes, dock and menus from the
// command table, an option chosen in a box, culverts selected and renamed in the tree by the
// mouse, the close routine's answers, the stored placement, and the whole interactive start.
#include "app/frame/qt/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>

#include <sys/stat.h>

#include "app/frame/qt/frame_icons.h"
#include "app/frame/qt/interactive_start.h"
#include "app/qv7_app.h"
#include "channel/profile_database.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/files/help_topics.h"
#include "foundation/shape_db/shape_db.h"
#include "gui/dialog_host.h"
#include "gui/plot_windows.h"
#include "gui/qt_services.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/system/process.h"
#include "platform/system/settings_store.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "crossing_sheet.h"
#include "scripted_messages.h"
#include "scripted_file_dialogs.h"
#include "ui/scripted_dialogs.h"
#include "dialogs/startup_dialogs.h"
#include "main_frame_state.h"
#include "test_support.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/modal.h"
#include "ui/menu_resources.h"
#include "ui/plot/plot.h"

namespace main_window_test_file {

namespace {

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

void ResetAll() { qv7test::ResetMainFrameState(); }

std::vector<int> CommandIds(const QWidget& owner) {
  std::vector<int> ids;
  for (const QAction* action : owner.actions()) {
    const QVariant id = action->property("commandId");
    if (id.isValid()) ids.push_back(id.toInt());
  }
  return ids;
}

// What the title bar shows: the window system's title once the window exists, else the title
// with Qt's "[*]" place of the modified mark filled as Qt fills it.
std::string ShownTitle(const QWidget& window) {
  if (window.windowHandle()) return window.windowHandle()->title().toStdString();
  QString title = window.windowTitle();
  title.replace("[*]", window.isWindowModified() ? "*" : "");
  return title.toStdString();
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  void LoadExample() {
    m_path = m_dir.path() + "two_crossings.qv7";
    qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
    ASSERT_TRUE(daReadQV7ProjectFile(m_path, true));
    g_projectNamed = true;
    g_currentFileName = m_path;
    SetAllCrossingsComputed(true);
    RebuildProjectTree();
  }
  // Clicks the label of the culvert's (or crossing's) row.
  void ClickItem(MainWindow& window, int crossing, int culvert,
                 Qt::MouseButton button = Qt::LeftButton) {
    const QModelIndex index = window.TreeIndex(window.Tree().Find(crossing, culvert));
    ASSERT_TRUE(index.isValid());
    QRect rect = window.TreeView()->visualRect(index);
    QTest::mouseClick(window.TreeView()->viewport(), button, {},
                      QPoint(rect.left() + 40, rect.center().y()));
  }

  qv7test::ScopedTempDir m_dir;
  qv7test::ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.path().c_str()};
  // After a start that installed its own bindings: this suite's again.
  void RestoreSuiteBindings() {
    InstallQtServices();
    SetMessageService(&m_messages);
    SetFileDialogService(nullptr);
    SetModalRunner(nullptr);
    SetPlotHostFactory(nullptr);
  }
  qv7test::ScriptedMessages m_messages;
  std::string m_path;
};

TEST_F(MainWindowTest, ToolbarsBoxesDockAndMenusAsTheTableLists) {
  MainWindow window;
  window.show();
  const char* names[] = {"Macros", "Culvert", "Views", "Map Tools"};
  for (std::size_t b = 0; b < 4; ++b) {
    auto* bar = window.findChild<QToolBar*>(names[b]);
    ASSERT_NE(bar, nullptr) << names[b];
    EXPECT_EQ(bar->windowTitle(), names[b]);
    EXPECT_EQ(CommandIds(*bar), FrameToolbars()[b].buttons);
    EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
    // A button follows its command's rule; one without a handler is never disabled for want of it.
    for (QAction* action : bar->actions()) {
      const int id = action->property("commandId").toInt();
      EXPECT_EQ(action->isEnabled(), !window.Controller().Commands().HasHandler(id) ||
                                         window.Controller().Commands().IsEnabled(id))
          << id;
    }
  }
  const struct {
    QComboBox* box;
    int width;
    std::vector<const char*> texts;
  } boxes[] = {
      {window.UnitsBox(), 140, {"U.S. Customary Units", "SI Units (Metric)"}},
      {window.OutletBox(), 140, {"Outlet Control: Profiles", "Outlet Control: Full Flow"}},
      {window.ExitLossBox(), 160, {"Exit Loss: Standard Method", "Exit Loss: USU Method"}},
  };
  for (const auto& b : boxes) {
    ASSERT_NE(b.box, nullptr);
    EXPECT_EQ(b.box->parentWidget(), window.findChild<QToolBar*>("Macros"));
    // The listed width, wider only where an entry would be clipped.
    EXPECT_GE(b.box->width(), b.width);
    int widest = 0;
    for (const char* text : b.texts)
      widest = std::max(widest, b.box->fontMetrics().horizontalAdvance(text));
    EXPECT_GT(b.box->width(), widest + 16);
    if (b.box->width() > b.width) {
      EXPECT_LT(b.box->width(), widest + 80);
    }
    ASSERT_EQ(b.box->count(), static_cast<int>(b.texts.size()));
    for (int i = 0; i < b.box->count(); ++i)
      EXPECT_EQ(b.box->itemText(i).toStdString(), b.texts[i]);
  }
  EXPECT_EQ(window.OutletBox()->currentIndex(), 0);  // the database's default: profiles

  EXPECT_EQ(window.TreeDock()->windowTitle(), "Project Explorer");
  EXPECT_EQ(window.dockWidgetArea(window.TreeDock()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(window.TreeDock()->allowedAreas(), Qt::AllDockWidgetAreas);
  EXPECT_EQ(window.statusBar()->findChildren<QLabel*>("StatusPane2").size(), 1);
  EXPECT_EQ(ShownTitle(window), "QV-7");

  std::vector<std::string> titles;
  for (QAction* menu : window.menuBar()->actions()) titles.push_back(menu->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Display", "&Culvert", "&Units",
                                              "&Outlet Control Option", "&Exit Loss Option", "&Map",
                                              "&Help"}));
  for (int id : {57600, 57601, 57603, 57604, 57665})
    EXPECT_TRUE(window.MenuAction(id)->isEnabled()) << id;
  for (int id : {57607, 32937, 32807, 32812, 32982})
    EXPECT_FALSE(window.MenuAction(id)->isEnabled()) << id;
  for (int id : {32966, 32968, 57664, 32899}) EXPECT_TRUE(window.MenuAction(id)->isEnabled()) << id;
  EXPECT_FALSE(window.findChild<QToolBar*>("Culvert")
                   ->actions()
                   .at(2)
                   ->isEnabled());  // Analyze: nothing current
  EXPECT_EQ(window.MenuAction(57600)->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(window.MenuAction(57600)->statusTip(), "Create a new document");
  EXPECT_EQ(static_cast<QWidget*>(window.MdiArea()), window.centralWidget());
  // "Project Explorer" shows its tick while the explorer is shown.
  window.UpdateCommandStates();
  EXPECT_EQ(window.MenuAction(32899)->isChecked(), window.TreeDock()->isVisible());
  window.TreeDock()->hide();
  window.UpdateCommandStates();
  EXPECT_FALSE(window.MenuAction(32899)->isChecked());
  window.MenuAction(32899)->trigger();
  window.UpdateCommandStates();
  EXPECT_TRUE(window.TreeDock()->isVisible());
  EXPECT_TRUE(window.MenuAction(32899)->isChecked());
}

TEST_F(MainWindowTest, EveryToolbarButtonHasAPictureOfItsOwnAndTheWindowsTheProgramsIcon) {
  MainWindow window;
  std::vector<std::pair<int, QImage>> pictures;
  for (const char* name : {"Macros", "Culvert", "Views", "Map Tools"}) {
    auto* bar = window.findChild<QToolBar*>(name);
    ASSERT_NE(bar, nullptr) << name;
    for (QAction* action : bar->actions()) {
      const int id = action->property("commandId").toInt();
      if (id == 0) continue;
      EXPECT_FALSE(action->icon().isNull()) << id;
      EXPECT_FALSE(action->toolTip().isEmpty()) << id;  // the tooltips stay as they were
      pictures.emplace_back(
          id, action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32));
    }
  }
  // No two buttons look alike.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i].second, pictures[j].second)
          << pictures[i].first << " and " << pictures[j].first;
  // The windows' title bars, the plot windows' among them, show the program's icon.
  ASSERT_FALSE(QApplication::windowIcon().isNull());
  const QImage program = ProgramIcon().pixmap(32, 32).toImage();
  EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage(), program);
  EXPECT_EQ(window.windowIcon().pixmap(32, 32).toImage(), program);
}

TEST_F(MainWindowTest, LargeIconsWidenTheBoxes) {
  EProfileDatabase::Instance().SetIconSizePreference(2);
  ASSERT_EQ(EProfileDatabase::Instance().GetIconSize(), 32);
  MainWindow window;
  EXPECT_EQ(window.findChild<QToolBar*>("Culvert")->iconSize(), QSize(32, 32));
  EXPECT_GE(window.UnitsBox()->width(), 245);
  EXPECT_GE(window.OutletBox()->width(), 245);
  EXPECT_GE(window.ExitLossBox()->width(), 285);
}

TEST_F(MainWindowTest, ChoosingTheUsuExitLossMarksEveryCrossingNotComputed) {
  LoadExample();
  MainWindow window;
  window.show();
  QComboBox* box = window.ExitLossBox();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);  // "Exit Loss: USU Method"
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_EQ(GetExitLossOptionValue(), 1);
  for (const ECrossing& c : g_crossings) EXPECT_FALSE(c.m_computed);
}

TEST_F(MainWindowTest, ClicksSelectRenameAndOpenTheTreeMenu) {
  LoadExample();
  MainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.TreeIndex(0).data().toString().toStdString(), "Project - " + m_path);
  EXPECT_EQ(window.TreeIndex(window.Tree().Find(1, -1)).data().toString(), "Hillside Drop");

  ClickItem(window, 0, 1);
  EXPECT_EQ(GetCurrentCrossingIndex(), 0);
  EXPECT_EQ(GetCurrentCulvertIndex(), 1);
  const QModelIndex west = window.TreeIndex(window.Tree().Find(0, 1));
  EXPECT_EQ(window.TreeView()->currentIndex(), west);
  EXPECT_TRUE(west.data(Qt::FontRole).value<QFont>().bold());

  // A slow second click opens the label editor after the double-click time.
  ClickItem(window, 0, 1);
  QLineEdit* editor = nullptr;
  QTRY_VERIFY_WITH_TIMEOUT(
      (editor = window.TreeView()->findChild<QLineEdit*>()) != nullptr && editor->isVisible(),
      3000);
  editor->selectAll();
  QTest::keyClicks(editor, "North Pipe");
  QTest::keyClick(editor, Qt::Key_Return);  // the view commits the editor from its queue
  QTRY_COMPARE(QString::fromStdString(GetCrossing(0).m_culverts[1].m_name), QString("North Pipe"));
  QTRY_COMPARE(window.TreeIndex(window.Tree().Find(0, 1)).data().toString(), QString("North Pipe"));

  // A double click opens the input dialog on the selection (the first click selected it).
  std::vector<int> dialogs;
  GetDialogEntries().crossingInput = [&](int c, int u, int mode) {
    dialogs.insert(dialogs.end(), {c, u, mode});
    return 1;
  };
  const QModelIndex crossing = window.TreeIndex(window.Tree().Find(1, -1));
  const QRect rect = window.TreeView()->visualRect(crossing);
  ClickItem(window, 1, -1);
  QTest::mouseDClick(window.TreeView()->viewport(), Qt::LeftButton, {},
                     QPoint(rect.left() + 40, rect.center().y()));
  EXPECT_EQ(dialogs, (std::vector<int>{1, -1, 1}));

  // The context menu's Duplicate on a culvert, chosen through the menu service.
  struct ChooseDuplicate : PopupMenuService {
    int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint) override {
      shown = items;
      return ID_TREE_DUPLICATE;
    }
    std::vector<PopupMenuItem> shown;
  } menus;
  PopupMenuService* previous = GetPopupMenuService();
  SetPopupMenuService(&menus);
  ClickItem(window, 1, 0, Qt::RightButton);
  SetPopupMenuService(previous);
  EXPECT_EQ(GetCulvertCount(1), 2);
  ASSERT_FALSE(menus.shown.empty());
  EXPECT_EQ(menus.shown[0].text, "&Culvert Crossing Data");
  EXPECT_NE(window.Tree().Find(1, 1), -1);
}

TEST_F(MainWindowTest, CloseAsksCancelKeepsTheWindowNoClosesAndWritesThePlacement) {
  LoadExample();
  MapSettingsStore settings;
  MainWindow window(&settings);
  window.setGeometry(120, 80, 900, 650);
  window.show();
  m_messages.Expect("Do you want to save the current project before exiting?", kAnswerCancel);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_TRUE(settings.values.empty());

  m_messages.Expect("Do you want to save the current project before exiting?", kAnswerNo);
  window.MenuAction(ID_APP_EXIT)->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(GetCrossingCount(), 0);
  const std::pair<std::string, std::string> key{"Settings", "MainWndPos"};
  EXPECT_EQ(settings.values[key], "0,1,-1,-1,-1,-1,120,80,1020,730");
  EXPECT_TRUE(m_messages.AllConsumed());
}

TEST_F(MainWindowTest, TheStoredPlacementIsRestoredByTheShowCommandRule) {
  const struct {
    const char* stored;
    int startUp;
    bool maximised, minimised;
  } cases[] = {
      {"2,3,-1,-1,-1,-1,100,100,900,700", 1, true, false},
      {"2,3,-1,-1,-1,-1,100,100,900,700", 2, false, true},  // a minimised start wins
      {"0,1,-1,-1,-1,-1,100,100,900,700", 5, false, false},
      {"0,1,-1,-1,-1,-1,100,100,900", 1, false, false},  // nine numbers: ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    MapSettingsStore settings;
    settings.values[{"Settings", "MainWndPos"}] = c.stored;
    MainWindow window(&settings);
    window.RestorePlacementAndShow(c.startUp);
    EXPECT_EQ(window.isMaximized(), c.maximised);
    EXPECT_EQ(window.isMinimized(), c.minimised);
    if (std::string(c.stored).size() > 30) {
      EXPECT_EQ(window.normalGeometry(), QRect(100, 100, 800, 600));
      const WindowPlacement now = window.CurrentPlacement();
      EXPECT_EQ(now.left, 100);
      EXPECT_EQ(now.bottom, 700);
      EXPECT_EQ(now.showCommand, c.maximised ? 3u : c.minimised ? 2u : 1u);
    }
  }
}

TEST_F(MainWindowTest, TheRecentFilesAreListedAndOpenTheirFile) {
  m_path = m_dir.path() + "recent.qv7";
  qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
  MapSettingsStore settings;
  {
    MainWindow window(&settings);
    EXPECT_EQ(window.MenuAction(ID_FILE_MRU_FILE1), nullptr);  // none: the item stays disabled
  }
  settings.values[{"Recent File List", "File1"}] = m_path;
  MainWindow window(&settings);
  QAction* recent = window.MenuAction(ID_FILE_MRU_FILE1);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->text().toStdString(), "&1 " + m_path);
  recent->trigger();
  EXPECT_EQ(GetCrossingCount(), 2);
  EXPECT_EQ(ShownTitle(window), "QV-7 - " + m_path);
}

TEST_F(MainWindowTest, AnOpenedFileJoinsTheRecentFilesInTheMenuAndTheSettings) {
  m_path = m_dir.path() + "opened.qv7";
  qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
  MapSettingsStore settings;
  settings.values[{"Recent File List", "File1"}] = "/old/one.qv7";
  {
    MainWindow window(&settings);
    ASSERT_TRUE(OpenProjectPaths({m_path}));
    QAction* first = window.MenuAction(ID_FILE_MRU_FILE1);
    QAction* second = window.MenuAction(ID_FILE_MRU_FILE1 + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text().toStdString(), "&1 " + m_path);
    EXPECT_EQ(second->text().toStdString(), "&2 /old/one.qv7");
    window.UpdateCommandStates();
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ((settings.values[{"Recent File List", "File1"}]), m_path);
    EXPECT_EQ((settings.values[{"Recent File List", "File2"}]), "/old/one.qv7");
  }
  // The next start lists them as left.
  MainWindow next(&settings);
  ASSERT_NE(next.MenuAction(ID_FILE_MRU_FILE1), nullptr);
  EXPECT_EQ(next.MenuAction(ID_FILE_MRU_FILE1)->text().toStdString(), "&1 " + m_path);
}

// The interactive start through StartUp, with the window linked in place of the module's: the
// tree shows the project, then the window is closed with "No".
int g_treeRows = -1;
std::string g_title;
int g_inputDialogsOpened = 0;
bool g_projectUnchanged = false;
std::vector<int> g_shownAtStart;  // current crossing, culvert and view type
int StartWithTimedClose(const std::vector<std::string>& args) {
  return RunInteractiveStart(args, [](MainWindow& window) {
    g_shownAtStart = {GetCurrentCrossingIndex(), GetCurrentCulvertIndex(),
                      window.Controller().ViewType()};
    g_treeRows = window.TreeView()->model()->rowCount(window.TreeIndex(0));
    g_title = ShownTitle(window);
    // A double click on Mill Creek opens the real input dialog on it; Cancel leaves the
    // project as read.
    struct CancelAll : ModalRunner {
      int Run(CDialogZOLT&) override {
        ++opened;
        return IDCANCEL;
      }
      int opened = 0;
    } cancel;
    std::string before;
    for (const ECrossing& x : g_crossings) before += qv7test::CrossingCards(x);
    ModalRunner* previous = GetModalRunner();
    SetModalRunner(&cancel);
    const QModelIndex mill = window.TreeIndex(window.Tree().Find(0, -1));
    const QRect rect = window.TreeView()->visualRect(mill);
    const QPoint at(rect.left() + 40, rect.center().y());
    QTest::mouseClick(window.TreeView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.TreeView()->viewport(), Qt::LeftButton, {}, at);
    SetModalRunner(previous);
    std::string after;
    for (const ECrossing& x : g_crossings) after += qv7test::CrossingCards(x);
    g_projectUnchanged = before == after;
    g_inputDialogsOpened = cancel.opened;
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  });
}

TEST_F(MainWindowTest, TheInteractiveStartShowsTheProjectAndEndsWhenTheWindowCloses) {
  const std::string path = m_dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(path, qv7test::ReadFileBytes(kExample));
  SetInteractiveRunner(&StartWithTimedClose);
  testing::internal::CaptureStdout();
  // RunInteractiveStart installs the Qt bindings: the scripted answer is put back over them.
  struct Rescript : MessageService {
    int Show(int, const std::string& text, MessageButtons, int) override {
      asked = text;
      return kAnswerNo;
    }
    std::string asked;
  } answers;
  QTimer::singleShot(0, [&answers] { SetMessageService(&answers); });
  const int status = StartUp({path});
  testing::internal::GetCapturedStdout();
  SetInteractiveRunner(nullptr);
  // Back to this suite's bindings.
  RestoreSuiteBindings();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(g_treeRows, 2);
  // Opened as File › Open opens a project: the first crossing's first culvert, its side view
  // (the reader leaves the last crossing current).
  EXPECT_EQ(g_shownAtStart, (std::vector<int>{0, 0, 0}));
  // A maximised view window adds its own title in brackets.
  EXPECT_EQ(g_title.rfind("QV-7 - two_crossings.qv7", 0), 0u) << g_title;
  EXPECT_EQ(g_inputDialogsOpened, 1);
  EXPECT_TRUE(g_projectUnchanged) << "Cancel in the input dialog changed the project";
  // Nothing changed since the start read the file: nothing to ask.
  EXPECT_EQ(answers.asked, "");
  EXPECT_EQ(g_commandLineProjectPath, path);
  EXPECT_EQ(GetCrossingCount(), 0);
  // The placement went to the settings file of the configuration folder.
  EXPECT_NE(qv7test::ReadFileBytes(m_dir.path() + "QV-7/QV-7.ini").find("MainWndPos="),
            std::string::npos);
}

// The start without a project: the welcome dialog on the shown window. Each case scripts the
// dialogs in the hook (after the start installed its own bindings) and records what opened.
struct WelcomeCase {
  std::function<void(qv7test::ScriptedDialogs&, qv7test::ScriptedFileDialogs&)> script;
  std::vector<int> inputDialogs;    // (crossing, culvert) of each input dialog opened
  std::vector<int> welcomeChoices;  // the choice each welcome dialog opened with
};
WelcomeCase* g_welcome = nullptr;
std::vector<int> g_inputs;
std::vector<int> g_choicesShown;
std::unique_ptr<qv7test::ScriptedDialogs> g_dialogScript;
std::unique_ptr<qv7test::ScriptedFileDialogs> g_fileScript;
int StartWithWelcomeScript(const std::vector<std::string>& args) {
  return RunInteractiveStart(args, [](MainWindow& window) {
    g_dialogScript = std::make_unique<qv7test::ScriptedDialogs>();
    g_fileScript = std::make_unique<qv7test::ScriptedFileDialogs>();
    GetDialogEntries().crossingInput = [](int c, int u, int) {
      g_inputs.insert(g_inputs.end(), {c, u});
      return IDCANCEL;
    };
    g_welcome->script(*g_dialogScript, *g_fileScript);
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  });
}

TEST_F(MainWindowTest, WithoutAProjectTheWelcomeDialogOpensAndContinueDoesWhatItsChoiceSays) {
  const auto recordChoice = [](DialogDriver& d) {
    g_choicesShown.push_back(d.dialog().IsButtonChecked(CDlgStartup::kOpenFileId) ? 1 : 0);
  };
  WelcomeCase cases[] = {
      // The defaults: a new crossing's input dialog; the list is disabled, the hidden box too.
      {[recordChoice](qv7test::ScriptedDialogs& dialogs, qv7test::ScriptedFileDialogs&) {
         dialogs.Expect(CDlgStartup::kTemplateId, [recordChoice](DialogDriver& d) {
           recordChoice(d);
           EXPECT_EQ(d.dialog().GetTitle(), "Welcome to QV-7");
           EXPECT_FALSE(d.dialog().GetControl(CDlgStartup::kFileKindListId)->IsEnabled());
           EXPECT_FALSE(d.dialog().GetControl(CDlgStartup::kDoNotShowId)->IsVisible());
           EXPECT_TRUE(d.dialog().IsButtonChecked(CDlgStartup::kAddCrossingId));
           d.click(IDOK);
         });
       },
       {-1, -1},
       {0}},
      // Open an existing file, cancelled: the dialog again with the same choice; closed, nothing.
      {[recordChoice](qv7test::ScriptedDialogs& dialogs, qv7test::ScriptedFileDialogs& files) {
         dialogs.Expect(CDlgStartup::kTemplateId, [recordChoice](DialogDriver& d) {
           recordChoice(d);
           d.click(CDlgStartup::kOpenFileId);
           EXPECT_TRUE(d.dialog().GetControl(CDlgStartup::kFileKindListId)->IsEnabled());
           EXPECT_FALSE(d.dialog().GetControl(CDlgStartup::kAddCrossingId)->IsEnabled());
           d.choose(CDlgStartup::kFileKindListId, 1);
           d.click(IDOK);
         });
         files.ExpectCancel();
         dialogs.Expect(CDlgStartup::kTemplateId, [recordChoice](DialogDriver& d) {
           recordChoice(d);
           EXPECT_EQ(d.dialog().List(CDlgStartup::kFileKindListId)->GetCurSel(), 1);
           d.closeBox();
         });
       },
       {},
       {0, 1}},
  };
  SetInteractiveRunner(&StartWithWelcomeScript);
  for (WelcomeCase& c : cases) {
    g_welcome = &c;
    g_inputs.clear();
    g_choicesShown.clear();
    EXPECT_EQ(StartUp({}), 0);
    EXPECT_EQ(g_inputs, c.inputDialogs);
    EXPECT_EQ(g_choicesShown, c.welcomeChoices);
    if (g_fileScript) {
      EXPECT_EQ(g_fileScript->calls().size(), c.inputDialogs.empty() ? 1u : 0u);
    }
    g_dialogScript.reset();
    g_fileScript.reset();
    ResetAll();
  }
  SetInteractiveRunner(nullptr);
  RestoreSuiteBindings();
}

int StartAndRename(const std::vector<std::string>& args) {
  return RunInteractiveStart(args, [](MainWindow& window) {
    GetCrossing(0).m_name = "Renamed Creek";
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  });
}

TEST_F(MainWindowTest, TheShortSwitchSSavesOnCloseWithoutAsking) {
  const std::string path = m_dir.path() + "saved.qv7";
  qv7test::WriteFileBytes(path, qv7test::ReadFileBytes(kExample));
  SetInteractiveRunner(&StartAndRename);
  struct NoQuestions : MessageService {
    int Show(int, const std::string& text, MessageButtons, int answer) override {
      asked.push_back(text);
      return answer;
    }
    std::vector<std::string> asked;
  } answers;
  QTimer::singleShot(0, [&answers] { SetMessageService(&answers); });
  testing::internal::CaptureStdout();
  EXPECT_EQ(StartUp({"-S", path}), 0);
  testing::internal::GetCapturedStdout();
  SetInteractiveRunner(nullptr);
  RestoreSuiteBindings();
  EXPECT_TRUE(answers.asked.empty()) << answers.asked.front();
  EXPECT_NE(qv7test::ReadFileBytes(path).find("STARTCROSSING        \"Renamed Creek\""),
            std::string::npos);
}

// A new user's first session: qv7 with no project, the welcome dialog's "Open an existing file",
// a culvert picked in the tree (its profile shows), Analyze Crossing, Create Report, Save As,
// close. The results dialog and the report generator are other windows' work: recording doubles
// stand in for them here.
struct FirstSession {
  std::string example, copy;
  std::vector<std::string> steps;
  std::string shownAtOpen;  // the crossing current (selected in the tree, drawn in the view)
  std::unique_ptr<qv7test::ScriptedDialogs> dialogs;
  std::unique_ptr<qv7test::ScriptedFileDialogs> files;
  std::unique_ptr<qv7test::ScriptedMessages> messages;
};
FirstSession* g_session = nullptr;
int StartFirstSession(const std::vector<std::string>& args) {
  return RunInteractiveStart(args, [](MainWindow& window) {
    FirstSession& s = *g_session;
    s.dialogs = std::make_unique<qv7test::ScriptedDialogs>();
    s.files = std::make_unique<qv7test::ScriptedFileDialogs>();
    s.messages = std::make_unique<qv7test::ScriptedMessages>();
    s.dialogs->Expect(CDlgStartup::kTemplateId, [](DialogDriver& d) {
      d.click(CDlgStartup::kOpenFileId);
      d.click(IDOK);
    });
    s.files->ExpectOpen({s.example});
    GetDialogEntries().crossingOutput = [](int flag) {
      g_session->steps.push_back("results " + std::to_string(flag) + " of " +
                                 GetCurrentCrossing().m_name);
      return IDOK;
    };
    GetDialogEntries().reportGenerator = [] {
      g_session->steps.push_back("report generator");
      return IDOK;
    };
    QTimer::singleShot(0, &window, [&window] {
      FirstSession& session = *g_session;
      session.steps.push_back(ShownTitle(window));
      session.shownAtOpen =
          GetCurrentCrossingIndex() >= 0 ? GetCurrentCrossing().m_name : std::string();
      const QModelIndex west = window.TreeIndex(window.Tree().Find(0, 1));
      const QRect rect = window.TreeView()->visualRect(west);
      QTest::mouseClick(window.TreeView()->viewport(), Qt::LeftButton, {},
                        QPoint(rect.left() + 40, rect.center().y()));
      if (window.Controller().ViewPlot() && window.Controller().ViewType() == 0)
        session.steps.push_back("profile");
      window.UpdateCommandStates();
      if (window.MenuAction(32937)->isEnabled()) window.MenuAction(32937)->trigger();
      window.MenuAction(32928)->trigger();
      session.files->ExpectSave(session.copy);
      window.MenuAction(ID_FILE_SAVE_AS)->trigger();
      // Saved just now: closing asks nothing.
      window.close();
    });
  });
}

TEST_F(MainWindowTest, AFirstSessionFromTheWelcomeDialogToSaveAs) {
  FirstSession session;
  session.example = m_dir.path() + "two_crossings.qv7";
  session.copy = m_dir.path() + "my_copy.qv7";
  qv7test::WriteFileBytes(session.example, qv7test::ReadFileBytes(kExample));
  g_session = &session;
  SetInteractiveRunner(&StartFirstSession);
  EXPECT_EQ(StartUp({}), 0);
  SetInteractiveRunner(nullptr);
  EXPECT_TRUE(session.messages->AllConsumed());
  session.dialogs.reset();
  session.files.reset();
  session.messages.reset();
  g_session = nullptr;
  RestoreSuiteBindings();
  // The title names the crossing the tree selected and the view draws: as File › Open shows a
  // project, the first crossing's first culvert in its side view.
  EXPECT_EQ(session.shownAtOpen, "Mill Creek");
  EXPECT_EQ(session.steps,
            (std::vector<std::string>{"QV-7 - " + session.example +
                                          " - [Crossing - Mill Creek, Design Discharge - 75.0 cfs]",
                                      "profile", "results 2 of Mill Creek", "report generator"}));
  EXPECT_EQ(qv7test::ReadFileBytes(session.copy).rfind("QV7PROJECTFILE", 0), 0u);
}

// The title names the file and the view shown now, follows Save As and Close, and marks unsaved
// changes; the view window's own title names the crossing selected in the tree.
TEST_F(MainWindowTest, TheTitleNamesTheFileAndTheViewShownAndMarksUnsavedChanges) {
  m_path = m_dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
  QtPlotHostFactory views;  // the views' windows, as the windowed start installs them
  SetPlotHostFactory(&views);
  MainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(OpenProjectPaths({m_path}));
  QApplication::processEvents();
  const auto expectTitle = [&](const std::string& file, const std::string& crossing,
                               bool modified) {
    QApplication::processEvents();
    window.UpdateCommandStates();
    const std::string shown = ShownTitle(window);
    const std::string head = "QV-7 - " + file + (modified ? "*" : "");
    EXPECT_EQ(shown.rfind(head + " - [", 0), 0u) << shown;
    QMdiSubWindow* view = window.MdiArea()->activeSubWindow();
    ASSERT_NE(view, nullptr) << shown;
    EXPECT_EQ(shown, head + " - [" + view->windowTitle().toStdString() + "]");
    EXPECT_NE(view->windowTitle().toStdString().find(crossing), std::string::npos)
        << view->windowTitle().toStdString();
    EXPECT_EQ(window.isWindowModified(), modified);
  };
  // What the tree selected on opening is what the title names.
  ASSERT_GE(GetCurrentCrossingIndex(), 0);
  expectTitle(m_path, GetCurrentCrossing().m_name, false);
  for (int crossing : {0, 1, 0}) {
    ClickItem(window, crossing, -1);
    ASSERT_EQ(GetCurrentCrossingIndex(), crossing);
    expectTitle(m_path, GetCrossing(crossing).m_name, false);
  }
  ClickItem(window, 1, 0);  // a culvert: its profile, of the same crossing
  expectTitle(m_path, GetCrossing(1).m_name, false);

  GetCrossing(1).m_notes = "checked on site";
  expectTitle(m_path, GetCrossing(1).m_name, true);

  qv7test::ScriptedFileDialogs files;
  const std::string copy = m_dir.path() + "my copy.qv7";
  files.ExpectSave(copy);
  window.MenuAction(ID_FILE_SAVE_AS)->trigger();
  expectTitle(copy, GetCrossing(1).m_name, false);

  window.MenuAction(ID_FILE_CLOSE)->trigger();  // nothing changed: no question
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window.UpdateCommandStates();
  EXPECT_EQ(GetCrossingCount(), 0);
  // The closed project's path and view are gone.
  EXPECT_EQ(ShownTitle(window), "QV-7");
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_TRUE(m_messages.AllConsumed());
  SetPlotHostFactory(nullptr);
}

// A maximised view's window icon would sit at the menu bar's left and push File sideways.
TEST_F(MainWindowTest, TheMenuBarKeepsItsPlaceWhileViewsOpenAndClose) {
  m_path = m_dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
  QtPlotHostFactory views;
  SetPlotHostFactory(&views);
  MainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QMenuBar* bar = window.menuBar();
  QAction* file = bar->actions().at(0);
  const QRect before = bar->actionGeometry(file);
  const auto expectInPlace = [&](const char* when) {
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(bar->cornerWidget(Qt::TopLeftCorner), nullptr) << when;
    EXPECT_EQ(bar->actionGeometry(file), before) << when;
  };
  ASSERT_TRUE(OpenProjectPaths({m_path}));
  ASSERT_NE(window.MdiArea()->activeSubWindow(), nullptr);
  ASSERT_TRUE(window.MdiArea()->activeSubWindow()->isMaximized());
  expectInPlace("a maximised view");
  ClickItem(window, 1, -1);
  expectInPlace("another crossing's view");
  window.MdiArea()->closeAllSubWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  expectInPlace("no view");
  ClickItem(window, 0, 0);
  expectInPlace("a view again");
  SetPlotHostFactory(nullptr);
}

// File Close, New and Exit ask to save only when the project changed since it was opened or saved.
TEST_F(MainWindowTest, TheSaveQuestionComesOnlyAfterAChangeSinceTheLastOpenOrSave) {
  const char* kNewQuestion = "Do you want to save the current project?";
  const char* kExitQuestion = "Do you want to save the current project before exiting?";
  const struct Case {
    const char* name;
    bool edit;          // a crossing renamed after the open
    int saveCommand;    // 0 none, else the command that saves
    int closeCommand;   // File Close, New or Exit
    const char* asked;  // nullptr: no question
  } cases[] = {
      {"opened, closed", false, 0, ID_FILE_CLOSE, nullptr},
      {"opened, exit", false, 0, ID_APP_EXIT, nullptr},
      {"saved, new", false, ID_FILE_SAVE, ID_FILE_NEW, nullptr},
      {"edited, saved, closed", true, ID_FILE_SAVE, ID_FILE_CLOSE, nullptr},
      {"edited, saved as, exit", true, ID_FILE_SAVE_AS, ID_APP_EXIT, nullptr},
      {"edited, closed", true, 0, ID_FILE_CLOSE, kNewQuestion},
      {"edited, new", true, 0, ID_FILE_NEW, kNewQuestion},
      {"edited, exit", true, 0, ID_APP_EXIT, kExitQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    qv7test::ScriptedMessages messages;
    qv7test::ScriptedFileDialogs files;
    m_path = m_dir.path() + "prompt.qv7";
    qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
    MainWindow window;
    window.show();
    ASSERT_TRUE(OpenProjectPaths({m_path}));
    if (c.edit) GetCrossing(0).m_name = "Renamed Creek";
    if (c.saveCommand == ID_FILE_SAVE_AS) files.ExpectSave(m_dir.path() + "prompt copy.qv7");
    if (c.saveCommand != 0) window.MenuAction(c.saveCommand)->trigger();
    if (c.asked) messages.Expect(c.asked, kAnswerNo);
    window.MenuAction(c.closeCommand)->trigger();
    EXPECT_EQ(GetCrossingCount(), 0);
    EXPECT_TRUE(messages.AllConsumed());
    EXPECT_TRUE(files.calls().size() == (c.saveCommand == ID_FILE_SAVE_AS ? 1u : 0u));
  }
}

// A modal dialog keeps the main window open, asking nothing and losing nothing, until it ends.
TEST_F(MainWindowTest, TheMainWindowStaysOpenWhileAModalDialogRuns) {
  LoadExample();
  MainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  GetCrossing(0).m_name = "Typed but not saved";
  bool closedWhileOpen = true;
  bool visibleAfterExit = false;
  int crossingsAfterExit = -1;
  QTimer::singleShot(0, [&] {
    auto* host = qobject_cast<DialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->parentWidget(), &window);
    closedWhileOpen = window.close();
    window.MenuAction(ID_APP_EXIT)->trigger();
    visibleAfterExit = window.isVisible();
    crossingsAfterExit = GetCrossingCount();
    host->model().EndDialog(IDOK);
    host->refresh();
  });
  CDialogZOLT dialog(
      DialogTemplate{702,
                     "Culvert Crossing",
                     160,
                     60,
                     false,
                     {{ControlKind::kButton, IDOK, "OK", 50, 40, 50, 14, kStyleDefault}}});
  QtModalRunner runner;
  EXPECT_EQ(runner.Run(dialog), IDOK);
  EXPECT_FALSE(closedWhileOpen);
  EXPECT_TRUE(visibleAfterExit);
  EXPECT_EQ(crossingsAfterExit, 2);
  EXPECT_TRUE(m_messages.AllConsumed()) << "a question was asked while the dialog was open";
  // Afterwards the close routine runs as ever.
  m_messages.Expect("Do you want to save the current project before exiting?", kAnswerNo);
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(m_messages.AllConsumed());
}

// Help under the windowed start, with the manual beside the program: Help, the toolbar's Help
// and a dialog's Help each open it (a stub desktop opener and a stub PDF viewer record what they
// were given).
int g_helpStatus = -1;
int StartAndAskForHelp(const std::vector<std::string>& args) {
  return RunInteractiveStart(args, [](MainWindow& window) {
    window.MenuAction(32809)->trigger();  // Help > QV-7 Help
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
      for (QAction* action : bar->actions())
        if (action->property("commandId").toInt() == 32820)
          action->trigger();  // the toolbar's Help
    }
    g_helpStatus = LaunchHelpTopic(GetDialogHelpId(151)) ? 1 : 0;  // the results dialog's Help
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  });
}

TEST_F(MainWindowTest, EveryHelpOpensTheManualBesideTheProgramUnderTheWindowedStart) {
  const std::string program = m_dir.path() + "program/";
  ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
  const std::string manual = program + "QV-7 User's Manual.pdf";
  qv7test::WriteFileBytes(manual, "%PDF-1.4 placeholder\n");
  const std::string bin = m_dir.path() + "bin/";
  ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
  const std::string openerRecord = m_dir.path() + "opener.out";
  const std::string viewerRecord = m_dir.path() + "viewer.out";
  const auto writeRecorder = [](const std::string& path, const std::string& record) {
    qv7test::WriteFileBytes(
        path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + record + "'\n");
    ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
  };
  writeRecorder(bin + "xdg-open", openerRecord);
  writeRecorder(bin + "pdf-viewer", viewerRecord);
  qv7test::ScopedEnv path("PATH", (bin + ":/usr/bin:/bin").c_str());
  qv7test::ScopedEnv viewer("QV7_PDF_VIEWER", (bin + "pdf-viewer").c_str());
  // As in the module, which keeps its own folders: the program folder is known, the manual's not.
  SetProgramFolder(program);
  ResetHelpTopics();
  SetInteractiveRunner(&StartAndAskForHelp);
  struct NoMessages : MessageService {
    int Show(int, const std::string& text, MessageButtons, int answer) override {
      shown.push_back(text);
      return answer;
    }
    std::vector<std::string> shown;
  } messages;
  QTimer::singleShot(0, [&messages] { SetMessageService(&messages); });
  g_helpStatus = -1;
  const std::string project = m_dir.path() + "help.qv7";
  qv7test::WriteFileBytes(project, qv7test::ReadFileBytes(kExample));
  testing::internal::CaptureStdout();
  EXPECT_EQ(StartUp({project}), 0);
  testing::internal::GetCapturedStdout();
  SetInteractiveRunner(nullptr);
  RestoreSuiteBindings();
  ResetLaunchedProcesses();  // waits for the stubs
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
  EXPECT_EQ(g_helpStatus, 1);
  EXPECT_EQ(qv7test::ReadFileBytes(openerRecord), manual + "\n" + manual + "\n");
  EXPECT_EQ(qv7test::ReadFileBytes(viewerRecord),
            "--named-dest=" + GetHelpTopicName(8) + "\n" + manual + "\n");
  ResetFilesFolders();
  ResetHelpTopics();
}

}  // namespace

}  // namespace main_window_test_file
