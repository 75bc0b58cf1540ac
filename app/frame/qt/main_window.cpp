// The main window's widgets over the frame controller and the project tree model.
#include "app/frame/qt/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "app/frame/qt/frame_icons.h"
#include "channel/profile_database.h"
#include "gui/dialog_host.h"
#include "gui/views/image_window_view.h"
#include "gui/plot_windows.h"
#include "gui/qt_services.h"
#include "platform/system/settings_store.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"

namespace {

// The item data that holds a node's number in the tree model. The view's signals and the mouse
// handling use it to get from an item back to its node.
constexpr int kNodeRole = Qt::UserRole + 1;
const char kCommandIdProperty[] = "commandId";

// Gives 0 for an action without the property, such as a separator, a submenu's entry or the action
// that holds a combo box; the update loops skip those.
int CommandIdOf(const QAction* action) {
  const QVariant id = action->property(kCommandIdProperty);
  return id.isValid() ? id.toInt() : 0;
}

// The label editor's end goes to the tree model, which renames the item; the view's items are
// re-read from the model, never written by the editor.
class TreeLabelDelegate : public QStyledItemDelegate {
 public:
  TreeLabelDelegate(QObject* parent, std::function<void(const std::string&)> commit)
      : QStyledItemDelegate(parent), m_commit(std::move(commit)) {}
  // Leaves the given item model untouched on purpose: the text goes to the commit callback, and
  // the new name appears when the tree is read again.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) m_commit(FromQString(line->text()));
  }

 private:
  std::function<void(const std::string&)> m_commit;
};

}  // namespace

// The hooks are set first, then the widgets are built, then the commands that act on those
// widgets, and last the tree and the states are filled. The store is kept as a plain pointer and
// not deleted here, so it must outlive the window; with null, neither recent files nor placement
// are read or written.
MainWindow::MainWindow(SettingsStore* settings) : m_settings(settings) {
  setObjectName("MainWindow");
  // The plot windows and dialogs take the application's icon: the program's, not the toolkit's.
  QApplication::setWindowIcon(ProgramIcon());
  setWindowIcon(QApplication::windowIcon());
  m_tree.Create();
  m_tree.SetDoubleClickTime(QApplication::doubleClickInterval());
  m_controller.AttachTree(&m_tree);
  SetMainFrameLink(&m_controller);

  m_controller.onChanged = [this] { Refresh(); };
  m_controller.onCloseWindow = [this] {
    // Set before close(), so that the closeEvent it raises does not ask the controller a second
    // time.
    m_closeAccepted = true;
    close();  // inside closeEvent Qt ignores the nested call
  };
  m_controller.modalDialogOpen = [] {
    // Just a DialogHost counts as an open dialog. Another modal widget, such as a message box,
    // answers false and is not brought to the front.
    auto* dialog = qobject_cast<DialogHost*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    dialog->raise();
    dialog->activateWindow();
    return true;
  };
  m_controller.onRestoreWindow = [this] {
    // Acts on a minimised window alone, and brings it back maximised if it was so before;
    // changeEvent keeps that fact.
    if (isMinimized()) m_wasMaximised ? showMaximized() : showNormal();
  };
  m_controller.onMinimiseWindow = [this] { showMinimized(); };
  m_controller.createImageWindow = [this](const std::string& title) -> CImageWnd* {
    // The view area is created further down in this constructor; the lambda reads m_mdi when it is
    // called, so that order does no harm. The controller gets the window's model, or null when no
    // window was made.
    CImageWindow* window = CreateImageWindow(title, m_mdi);
    return window ? &window->model() : nullptr;
  };
  m_controller.retitleImageWindow = [](CImageWnd* model, const std::string& title) {
    // The controller knows an image window by its model alone, so the widget is found by comparing
    // model addresses over the application's widgets.
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* window = qobject_cast<CImageWindow*>(widget);
      if (window && &window->model() == model) window->setWindowTitle(ToQString(title));
    }
  };
  m_controller.closeImageWindow = [](CImageWnd* model) {
    // The window's own close tells the frame, which has already forgotten it.
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* window = qobject_cast<CImageWindow*>(widget);
      if (window && &window->model() == model) {
        window->CloseWindow();
        // The search stops here because closing may delete widgets that the list still names.
        break;
      }
    }
  };
  m_controller.ctrlShiftDown = [] {
    // Asks the window system for the keys held at this moment, not the state recorded with the
    // last event.
    const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
    return held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::ShiftModifier);
  };
  m_tree.onChanged = [this] {
    m_controller.DropValidation();
    // The label editor is still on its item while the rename is reported: re-read afterwards.
    if (m_editCommitting) {
      // RefreshTree deletes the items, including the one whose editor is still at work. A zero
      // timer runs it from the event loop after the editor's call has returned, and the window as
      // context cancels it if the window goes first.
      QTimer::singleShot(0, this, [this] { RefreshTree(); });
    } else {
      RefreshTree();
    }
  };
  m_tree.onEditLabel = [this](int node) {
    const QModelIndex index = TreeIndex(node);
    // An explicit edit() works although BuildTree turns off the view's own edit triggers.
    if (index.isValid()) m_treeView->edit(index);
  };

  // Loaded before the hook below is set, so that reading the list cannot write it back, and before
  // BuildMenus, which fills the File menu from it.
  if (m_settings) m_controller.SetRecentFiles(ReadRecentFiles(*m_settings));
  m_controller.onRecentFilesChanged = [this] {
    if (m_settings) WriteRecentFiles(*m_settings, m_controller.RecentFiles());
    FillRecentFiles();
  };
  BuildMenus();
  BuildToolbars();
  BuildStatusBar();
  BuildTree();
  m_mdi = new QMdiArea(this);
  m_mdi->setObjectName("ViewArea");
  // The title names the view window: it follows the window shown and its title.
  connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub) {
      // The same view window is activated many times; taking the filter off first keeps it
      // installed once.
      sub->removeEventFilter(this);
      sub->installEventFilter(this);
    }
    QTimer::singleShot(0, this, [this] { ClearMenuBarIcon(); });
    RefreshTitle();
  });
  setCentralWidget(m_mdi);
  SetPlotMdiArea(m_mdi);
  SetPlotMainWindow(this);
  resize(1280, 800);  // the first start; later ones restore the stored placement
  AddWindowCommands();
  // Comes after the view and the hooks: a change the model reports here goes through onChanged to
  // RefreshTree, which needs both.
  m_tree.OnTreeRebuild();
  Refresh();
  // Qt has no idle pass: the rules also run on a short timer, for changes no command reports.
  auto* timer = new QTimer(this);
  timer->setInterval(kCommandUpdateMs);
  connect(timer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  timer->start();
}

// Registers the commands that show or hide parts of this window. In each, the first function does
// the work and the last one answers the tick, read from the widget itself, so a bar closed by
// other means loses its tick too.
void MainWindow::AddWindowCommands() {
  FrameCommandDispatch& commands = m_controller.Commands();
  commands.SetHandler(
      kProjectExplorerId,
      [this] {
        m_dock->show();
        // With nothing selected the first node is chosen, so the keyboard has an item to start
        // from.
        if (m_tree.Selected() < 0) m_tree.SelectNode(0);
        m_treeView->setFocus();
      },
      {}, [this] { return m_dock && m_dock->isVisible(); });
  commands.SetHandler(
      kStatusBarId, [this] { statusBar()->setVisible(!statusBar()->isVisible()); }, {},
      [this] { return statusBar()->isVisible(); });
  // The names must equal the layout names that BuildToolbars sets as object names. With no match
  // the command does nothing and stays unticked.
  const std::pair<int, const char*> toolbars[] = {
      {32896, "Macros"}, {32895, "Culvert"}, {32898, "Views"}, {32936, "Map Tools"}};
  for (const auto& [id, name] : toolbars) {
    // The lambdas run long after this loop, so they hold their own copy of the name.
    const QString objectName = name;
    commands.SetHandler(
        id,
        [this, objectName] {
          QToolBar* bar = findChild<QToolBar*>(objectName);
          if (!bar) return;
          if (bar->isVisible()) {
            bar->hide();
          } else {
            // A floating bar docks again at its default place.
            if (bar->isFloating()) addToolBar(Qt::TopToolBarArea, bar);
            bar->show();
          }
        },
        {},
        [this, objectName] {
          QToolBar* bar = findChild<QToolBar*>(objectName);
          return bar && bar->isVisible();
        });
  }
}

// Brings menus, buttons, the title and the Save As text into line with the controller. It runs
// from Refresh and again on each tick of the timer, so whatever it asks should be quick and free
// of side effects.
void MainWindow::UpdateCommandStates() {
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) UpdateMenu(menu);
  const FrameCommandDispatch& commands = m_controller.Commands();
  for (QToolBar* bar : m_toolbars) {
    for (QAction* action : bar->actions()) {
      const int id = CommandIdOf(action);
      // A button without a handler is never disabled for want of one.
      if (id == 0 || !commands.HasHandler(id)) continue;
      action->setEnabled(commands.IsEnabled(id));
      const bool ticked = commands.IsTicked(id);
      // setChecked has no effect on an action that isn't checkable, so this comes first. A button
      // that was ticked once stays checkable, which lets the next line untick it.
      action->setCheckable(ticked || action->isCheckable());
      // A click toggles a checkable button by itself; this puts the command's real state back.
      action->setChecked(ticked);
    }
  }
  RefreshTitle();
  if (QAction* saveAs = MenuAction(ID_FILE_SAVE_AS)) {
    const std::string text = m_controller.MenuText(ID_FILE_SAVE_AS);
    // Keeps the part before the tab, as BuildMenus does: "Name\tKey" becomes "Name", and a text
    // without a tab stays whole.
    saveAs->setText(ToQString(text.substr(0, text.find('\t'))));
  }
}

// Unhooks the window while its members still exist, so that nothing reported during destruction
// calls into it. The shared links are cleared just where they still point here; a window that has
// taken them over keeps its own.
MainWindow::~MainWindow() {
  m_tree.onChanged = nullptr;
  m_tree.onEditLabel = nullptr;
  m_controller.onChanged = nullptr;
  m_controller.AttachTree(nullptr);
  if (GetMainFrameLink() == &m_controller) SetMainFrameLink(nullptr);
  if (GetPlotMdiArea() == m_mdi) SetPlotMdiArea(nullptr);
  if (GetPlotMainWindow() == this) SetPlotMainWindow(nullptr);
}

// Makes the actions of menus, toolbars and the recent-file list. The id stored on the action is
// what the update loops look for, and a trigger passes it to the controller. An id without a table
// entry still works, but has no tip or shortcut.
QAction* MainWindow::MakeAction(int id, const QString& text, bool toolbarButton) {
  auto* action = new QAction(text, this);
  action->setProperty(kCommandIdProperty, id);
  const FrameCommand* command = FindFrameCommand(id);
  if (command) {
    action->setStatusTip(ToQString(PromptStatusText(command->prompt)));
    const std::string tip = PromptTooltip(command->prompt);
    // With an empty tip Qt goes on using the action's text as its tooltip.
    if (!tip.empty()) action->setToolTip(ToQString(tip));
    // A menu action and a button can stand for the same command. Qt treats one key on two active
    // actions as ambiguous and triggers neither, so the button goes without.
    if (!toolbarButton && !command->shortcut.empty())
      action->setShortcut(QKeySequence(ToQString(command->shortcut)));
  }
  connect(action, &QAction::triggered, this, [this, id] { m_controller.OnCommand(id); });
  return action;
}

// Creates the menus in menu-bar order, then walks the command table once, so entries appear in
// table order. A table entry's menu must be among those created here, as a lookup of another would
// give a null menu.
void MainWindow::BuildMenus() {
  std::map<FrameMenu, QMenu*> menus;
  for (FrameMenu which :
       {FrameMenu::kFile, FrameMenu::kDisplay, FrameMenu::kCulvert, FrameMenu::kUnits,
        FrameMenu::kOutlet, FrameMenu::kExitLoss, FrameMenu::kMap, FrameMenu::kHelp}) {
    QMenu* menu = menuBar()->addMenu(ToQString(FrameMenuTitle(which)));
    menus[which] = menu;
    if (which == FrameMenu::kDisplay) {
      // Added before any table entry, so the submenu stands first in its parent menu.
      menus[FrameMenu::kToolbars] = menu->addMenu(ToQString(FrameMenuTitle(FrameMenu::kToolbars)));
      connect(menus[FrameMenu::kToolbars], &QMenu::aboutToShow, this,
              [this, m = menus[FrameMenu::kToolbars]] { UpdateMenu(m); });
    }
    // Ticks and enabled states are worked out again as the menu opens, without waiting for the
    // timer.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
  }
  m_fileMenu = menus[FrameMenu::kFile];
  for (const FrameCommand& c : FrameCommandTable()) {
    if (c.menu == FrameMenu::kNone) continue;
    QMenu* menu = menus[c.menu];
    // An id of 0 marks a separator in the table.
    if (c.id == 0) {
      menu->addSeparator();
      continue;
    }
    if (c.id == ID_FILE_MRU_FILE1) {
      // The placeholder holds the list's place; the entries go before it.
      m_recentPlaceholder = menu->addAction(ToQString(c.menuText));
      m_recentPlaceholder->setEnabled(false);
      continue;
    }
    // The shortcut after the tab is dropped because MakeAction sets the real one, which Qt
    // displays itself.
    const QString text = ToQString(c.menuText.substr(0, c.menuText.find('\t')));
    QAction* action = MakeAction(c.id, text, false);
    menu->addAction(action);
    m_menuActions[c.id] = action;
  }
  // Needs the File menu and the placeholder, both set above.
  FillRecentFiles();
}

// Rebuilds the list from the controller: at start-up and after each change it reports.
void MainWindow::FillRecentFiles() {
  for (QAction* action : m_recentActions) {
    m_fileMenu->removeAction(action);
    // Deleted later, not at once: a click on one of these entries may be what led here, with its
    // signal still being delivered.
    action->deleteLater();
  }
  m_recentActions.clear();
  const std::vector<std::string>& files = m_controller.RecentFiles();
  // The disabled placeholder is seen just when the list is empty.
  m_recentPlaceholder->setVisible(files.empty());
  for (std::size_t k = 0; k < files.size(); ++k) {
    // Ids follow on from the first: entry k = 2 gets ID_FILE_MRU_FILE1 + 2 and the label "&3" with
    // its path. Inserting each one before the placeholder keeps the list's order.
    const int id = ID_FILE_MRU_FILE1 + static_cast<int>(k);
    QAction* action = MakeAction(id, QString("&%1 %2").arg(k + 1).arg(ToQString(files[k])), false);
    m_fileMenu->insertAction(m_recentPlaceholder, action);
    m_recentActions.push_back(action);
    m_menuActions[id] = action;
  }
}

// The icon size is read once, when the bars are built; it also sets the listed width of the combo
// boxes, with 32 px and more counting as large.
void MainWindow::BuildToolbars() {
  const int iconSize = EProfileDatabase::Instance().GetIconSize();
  const bool large = iconSize >= 32;
  for (const ToolbarLayout& layout : FrameToolbars()) {
    QToolBar* bar = addToolBar(ToQString(layout.name));
    // AddWindowCommands finds the bar by this name.
    bar->setObjectName(ToQString(layout.name));
    bar->setIconSize(QSize(iconSize, iconSize));
    m_toolbars.push_back(bar);
    for (int id : layout.buttons) {
      const FrameCommand* command = FindFrameCommand(id);
      // The text comes from the prompt's tooltip, else from the menu text without its "&" and
      // shortcut; an id without a table entry leaves it empty.
      QString text = command ? ToQString(PromptTooltip(command->prompt)) : QString();
      if (text.isEmpty() && command)
        text = ToQString(command->menuText).remove('&').section('\t', 0, 0);
      QAction* action = MakeAction(id, text, true);
      action->setIcon(ToolbarIcon(id, iconSize));
      bar->addAction(action);
    }
    if (layout.name != "Macros") continue;
    const auto addBox = [&](const char* name, int controlId, int width, const OptionBox& box) {
      bar->addSeparator();
      auto* combo = new QComboBox(bar);
      combo->setObjectName(name);
      combo->setProperty(kCommandIdProperty, controlId);
      // The entries keep the controller's order, since the chosen index is passed back to it as it
      // is.
      for (const std::string& entry : box.entries) combo->addItem(ToQString(entry));
      // The listed width, or wider where the font's entries would be clipped.
      combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      combo->setFixedWidth(std::max(width, combo->sizeHint().width()));
      bar->addWidget(combo);
      return combo;
    };
    m_unitsBox = addBox("UnitsBox", ID_UNITS_BOX, large ? 245 : 140, m_controller.UnitsBox());
    m_outletBox =
        addBox("OutletControlBox", ID_OUTLET_BOX, large ? 245 : 140, m_controller.OutletBox());
    m_exitLossBox =
        addBox("ExitLossBox", ID_EXIT_LOSS_BOX, large ? 285 : 160, m_controller.ExitLossBox());
    // The activated signal comes from the user's choice alone, not from setCurrentIndex, so a
    // refresh of the boxes does not look like a new choice.
    connect(m_unitsBox, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { m_controller.ChooseUnits(i); });
    connect(m_outletBox, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { m_controller.ChooseOutletControl(i); });
    connect(m_exitLossBox, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { m_controller.ChooseExitLoss(i); });
  }
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  m_secondPane = new QLabel(bar);
  m_secondPane->setObjectName("StatusPane2");
  m_secondPane->setMinimumWidth(120);
  m_secondPane->setFrameShape(QFrame::StyledPanel);
  // A permanent widget keeps its place at the right, where the commands' passing status tips do
  // not cover it.
  bar->addPermanentWidget(m_secondPane);
}

// The view shows a copy of the tree model, held in m_treeItems. Clicks, expansion and renames go
// to m_tree, and its onChanged brings the result back through RefreshTree.
void MainWindow::BuildTree() {
  m_dock = new QDockWidget("Project Explorer", this);
  m_dock->setObjectName("ProjectExplorer");
  m_dock->setAllowedAreas(Qt::AllDockWidgetAreas);
  m_treeView = new QTreeView(m_dock);
  m_treeView->setObjectName("ProjectTree");
  m_treeView->setHeaderHidden(true);
  // Long names scroll rather than being cut short.
  m_treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Otherwise the only column would be stretched to the view's width, and long names could not
  // scroll.
  m_treeView->header()->setStretchLastSection(false);
  // Setting the model gives the view a new selection model, so the connection to that one is made
  // later in this method.
  m_treeView->setModel(&m_treeItems);
  // Renaming starts from the tree model alone, through onEditLabel.
  m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
  m_treeView->setMinimumSize(200, 200);
  // Mouse events arrive at the viewport, not at the tree view itself.
  m_treeView->viewport()->installEventFilter(this);
  auto* delegate = new TreeLabelDelegate(m_treeView, [this](const std::string& text) {
    // Held up during the call, so that a change reported from inside it puts off RefreshTree.
    m_editCommitting = true;
    m_tree.EndLabelEdit(true, text);
    m_editCommitting = false;
  });
  m_treeView->setItemDelegate(delegate);
  connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
    // The editor also closes after a successful commit. The edit is cancelled just when the model
    // still has a node in editing, as after Escape.
    if (m_tree.EditingNode() >= 0) m_tree.EndLabelEdit(false, std::string());
  });
  connect(m_treeView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    // RefreshTree expands items as well; without the flag those signals would be written back into
    // the model while it is being read.
    if (!m_refreshingTree) m_tree.SetExpanded(index.data(kNodeRole).toInt(), true);
  });
  connect(m_treeView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (!m_refreshingTree) m_tree.SetExpanded(index.data(kNodeRole).toInt(), false);
  });
  m_dock->setWidget(m_treeView);
  addDockWidget(Qt::LeftDockWidgetArea, m_dock);
  resizeDocks({m_dock}, {220}, Qt::Horizontal);
  // Keyboard moves go to the model as a click on the item would.
  connect(m_treeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!m_refreshingTree && current.isValid())
              m_tree.SelectNode(current.data(kNodeRole).toInt());
          });
}

QAction* MainWindow::MenuAction(int id) const {
  const auto it = m_menuActions.find(id);
  return it == m_menuActions.end() ? nullptr : it->second;
}

// Node numbers index the items made by the last RefreshTree. A negative number (nothing selected)
// or one past the end gives an invalid index, which callers check.
QModelIndex MainWindow::TreeIndex(int node) const {
  if (node < 0 || static_cast<std::size_t>(node) >= m_nodeItems.size()) return {};
  return m_nodeItems[static_cast<std::size_t>(node)]->index();
}

void MainWindow::UpdateMenu(QMenu* menu) {
  const FrameCommandDispatch& commands = m_controller.Commands();
  for (QAction* action : menu->actions()) {
    const int id = CommandIdOf(action);
    if (id == 0) continue;
    action->setEnabled(commands.IsEnabled(id));
    const bool ticked = commands.IsTicked(id);
    // Unlike a toolbar button, an unticked menu entry is made plain again, so it shows no empty
    // check box.
    action->setCheckable(ticked);
    action->setChecked(ticked);
  }
}

// Puts the controller's selections into the boxes. They must exist by now, which is why
// BuildToolbars runs before the first Refresh.
void MainWindow::RefreshBoxes() {
  const std::pair<QComboBox*, const OptionBox*> boxes[] = {
      {m_unitsBox, &m_controller.UnitsBox()},
      {m_outletBox, &m_controller.OutletBox()},
      {m_exitLossBox, &m_controller.ExitLossBox()}};
  for (const auto& [combo, box] : boxes) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(box->selection);
  }
}

void MainWindow::Refresh() {
  RefreshBoxes();
  UpdateCommandStates();
}

QString MainWindow::ComposedTitle() const {
  // "[*]" is Qt's place for the modified mark, shown after setWindowModified(true). With a
  // maximised view called "Plot" the result is the controller's title, then "[*] - [Plot]".
  QString title = ToQString(m_controller.Title()) + "[*]";
  const QMdiSubWindow* view = m_mdi ? m_mdi->activeSubWindow() : nullptr;
  if (view && view->isMaximized() && !view->windowTitle().isEmpty())
    title += " - [" + view->windowTitle() + "]";
  return title;
}

void MainWindow::RefreshTitle() {
  // Setting the title raises a change event in this same window; the flag keeps changeEvent from
  // answering the window's own change.
  if (m_settingTitle) return;
  m_settingTitle = true;
  const QString title = ComposedTitle();
  // The timer comes here again and again, so title and mark are set just when they differ.
  if (windowTitle() != title) setWindowTitle(title);
  const bool modified = m_controller.ShowsModified();
  if (isWindowModified() != modified) setWindowModified(modified);
  m_settingTitle = false;
}

// Rebuilds all items from the tree model, then restores expansion and selection from it, so the
// view keeps no state of its own across a change.
void MainWindow::RefreshTree() {
  m_refreshingTree = true;
  m_treeItems.clear();
  // The clear above deleted the old items, so the list of pointers is replaced at once.
  m_nodeItems.assign(m_tree.NodeCount(), nullptr);
  for (std::size_t id = 0; id < m_tree.NodeCount(); ++id) {
    const TreeNode& node = m_tree.Node(static_cast<int>(id));
    auto* item = new QStandardItem(TreeImage(node.image), ToQString(node.text));
    item->setData(static_cast<int>(id), kNodeRole);
    if (node.bold) {
      QFont font = m_treeView->font();
      font.setBold(true);
      item->setFont(font);
    }
    m_nodeItems[id] = item;
    // A parent must have a lower number than its children: one not made yet is still null here,
    // and the child would land at the top level. The item model owns the items once they are
    // appended.
    if (node.parent >= 0 && m_nodeItems[static_cast<std::size_t>(node.parent)])
      m_nodeItems[static_cast<std::size_t>(node.parent)]->appendRow(item);
    else
      m_treeItems.appendRow(item);
  }
  // A second pass, because an item can be expanded only after its children are in place.
  for (std::size_t id = 0; id < m_tree.NodeCount(); ++id) {
    const TreeNode& node = m_tree.Node(static_cast<int>(id));
    if (!node.children.empty()) m_treeView->setExpanded(m_nodeItems[id]->index(), node.expanded);
  }
  const QModelIndex selected = TreeIndex(m_tree.Selected());
  if (selected.isValid()) {
    m_treeView->selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
  } else {
    m_treeView->selectionModel()->clearSelection();
  }
  // From here on the view's signals count as the user's again.
  m_refreshingTree = false;
  Refresh();
}

int MainWindow::NodeAt(const QPoint& pos, TreeHit& hit) const {
  hit = TreeHit::kNowhere;
  const QModelIndex index = m_treeView->indexAt(pos);
  if (!index.isValid()) {
    // Left of an item, in the indentation: its expand button when it has children.
    const QModelIndex row =
        m_treeView->indexAt(QPoint(m_treeView->viewport()->width() / 2, pos.y()));
    // An empty area gives -1 with kNowhere.
    if (!row.isValid()) return -1;
    // The button is the one indentation step just left of the item: with the item at 40 and a step
    // of 20, x from 20 to 39 counts. Further left the row's node is still returned, but as
    // kNowhere.
    const QRect rect = m_treeView->visualRect(row);
    if (pos.x() < rect.left() && pos.x() >= rect.left() - m_treeView->indentation() &&
        m_treeItems.hasChildren(row))
      hit = TreeHit::kButton;
    return row.data(kNodeRole).toInt();
  }
  const QRect rect = m_treeView->visualRect(index);
  const int iconRight = rect.left() + m_treeView->iconSize().width() + 4;
  hit = pos.x() < iconRight ? TreeHit::kIcon : TreeHit::kLabel;
  return index.data(kNodeRole).toInt();
}

// True means the event is used up and the view's own selection and editing never see it. The cast
// relies on eventFilter passing nothing but presses and double clicks.
bool MainWindow::TreeMouse(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = mouse->position().toPoint();
  TreeHit hit = TreeHit::kNowhere;
  const int node = NodeAt(pos, hit);
  if (hit == TreeHit::kButton && mouse->button() == Qt::LeftButton) {
    const QModelIndex index = TreeIndex(node);
    // Changes the view, whose expanded or collapsed signal then tells the model. The second of two
    // quick clicks arrives as a double click and also toggles, so no click is lost.
    m_treeView->setExpanded(index, !m_treeView->isExpanded(index));
    return true;
  }
  if (mouse->button() == Qt::LeftButton) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      m_tree.LeftDoubleClick(node, hit);
    } else {
      m_tree.LeftButtonDown(node, hit);
    }
    return true;
  }
  // The position goes along in screen coordinates, not the viewport's. A right double click is
  // left to the view.
  if (mouse->button() == Qt::RightButton && event->type() == QEvent::MouseButtonPress) {
    const QPoint global = mouse->globalPosition().toPoint();
    m_tree.RightButtonDown(node, hit, ScreenPoint{global.x(), global.y()});
    return true;
  }
  return false;
}

// Watches two kinds of object: the view windows, whose title and state changes are noted and
// passed on, and the tree's viewport, whose mouse events go to the tree model instead of the view.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (qobject_cast<QMdiSubWindow*>(watched) &&
      (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowStateChange)) {
    // After the view window's own handling, which may have put another title on this window.
    QTimer::singleShot(0, this, [this] {
      ClearMenuBarIcon();
      RefreshTitle();
    });
    return QMainWindow::eventFilter(watched, event);
  }
  if (m_treeView && watched == m_treeView->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (TreeMouse(event)) return true;
        break;
      case QEvent::MouseButtonRelease: return true;  // the press did the work
      default: break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ClearMenuBarIcon() {
  // A maximised view puts its window icon at the menu bar's left and pushes File sideways each
  // time a view opens or closes; the window's own buttons at the right corner stay.
  QWidget* icon = menuBar()->cornerWidget(Qt::TopLeftCorner);
  if (!icon) return;
  menuBar()->setCornerWidget(nullptr, Qt::TopLeftCorner);
  // Hidden, not deleted: the view area made this widget and may still hold on to it.
  icon->hide();
}

void MainWindow::changeEvent(QEvent* event) {
  // The view area writes its own titles on this window (a maximised child's, or the title it had
  // before): the composed title is put back.
  if (event->type() == QEvent::WindowTitleChange && !m_settingTitle &&
      windowTitle() != ComposedTitle())
    QTimer::singleShot(0, this, [this] { RefreshTitle(); });
  // The earlier state is known just at the moment of minimising, so it is kept here for the
  // restore command and for the placement stored on closing.
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    m_wasMaximised = change->oldState().testFlag(Qt::WindowMaximized);
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The controller can refuse, and the window then stays open. After onCloseWindow the answer is
  // already given and it is not asked again.
  if (!m_closeAccepted && !m_controller.Close()) {
    event->ignore();
    return;
  }
  // Written only once the close is certain, while the window still has its geometry. A store that
  // refuses the value does not hold up the close.
  if (m_settings) WriteMainWindowPlacement(*m_settings, CurrentPlacement());
  event->accept();
}

WindowPlacement MainWindow::CurrentPlacement() const {
  // The normal rectangle is stored even for a minimised or maximised window, so a later restore
  // has a size to go back to; without a valid one the current geometry serves.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  // Minimised is tested first, since Qt can keep the maximised state set on a minimised window.
  const WindowShowState state = isMinimized()   ? WindowShowState::kMinimised
                                : isMaximized() ? WindowShowState::kMaximised
                                                : WindowShowState::kNormal;
  // Right and bottom are computed because QRect::right() is one less: left 100 and width 800 give
  // 900, not 899. RestorePlacementAndShow subtracts again and gets 800, so the window does not
  // shrink from run to run.
  return PlacementOfWindow(state, m_wasMaximised, normal.left(), normal.top(),
                           normal.left() + normal.width(), normal.top() + normal.height());
}

void MainWindow::RestorePlacementAndShow(int startUpShowCommand) {
  // The start-up command alone decides when there is no store; otherwise the state read below
  // replaces it.
  WindowShowState state = ShowStateFor(startUpShowCommand, 0);
  if (m_settings) {
    const StartPlacement start = ReadMainWindowPlacement(*m_settings, startUpShowCommand);
    state = start.state;
    if (start.restored) {
      const WindowPlacement& p = start.placement;
      // An empty or reversed rectangle, such as four zeros, is passed over, and the size set in
      // the constructor stays.
      if (p.right > p.left && p.bottom > p.top)
        setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
      m_wasMaximised = (p.flags & kPlacementRestoreToMaximised) != 0;
    }
  }
  // The window is shown after its geometry is set, so a maximised start still has the stored
  // rectangle as its normal size.
  switch (state) {
    case WindowShowState::kMinimised: showMinimized(); break;
    case WindowShowState::kMaximised: showMaximized(); break;
    case WindowShowState::kNormal: show(); break;
  }
}
