// The main window: the menu bar and four toolbars from the command table, the three option
// boxes, a two-pane status bar, the "Project Explorer" dock with the project tree, and the
// MDI area the plot windows open in. It renders the frame controller and the tree model and
// forwards the user's input to them.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QStandardItemModel>

#include "app/frame/main_frame_controller.h"
#include "app/frame/main_window_placement.h"
#include "dialogs/project_tree.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QTreeView;
class SettingsStore;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Becomes the main-frame link and the tree link; the store keeps the placement and the recent
  // files (not owned; null keeps nothing).
  explicit MainWindow(SettingsStore* settings = nullptr);
  ~MainWindow() override;

  MainFrameController& Controller() { return m_controller; }
  ProjectTreeModel& Tree() { return m_tree; }
  QTreeView* TreeView() const { return m_treeView; }
  QDockWidget* TreeDock() const { return m_dock; }
  QMdiArea* MdiArea() const { return m_mdi; }
  QComboBox* UnitsBox() const { return m_unitsBox; }
  QComboBox* OutletBox() const { return m_outletBox; }
  QComboBox* ExitLossBox() const { return m_exitLossBox; }
  // The menu item of a command id; null for none.
  QAction* MenuAction(int id) const;
  // The tree row of a model node.
  QModelIndex TreeIndex(int node) const;

  // The stored placement applied and the window shown (startUpShowCommand: 1 normal ...).
  void RestorePlacementAndShow(int startUpShowCommand = kShowNormal);
  // The window's placement as it would be stored now.
  WindowPlacement CurrentPlacement() const;

  // Re-reads the boxes, title, menus and tree from their models.
  void Refresh();
  // The title the window shows: the frame's title with the modified mark's place ("[*]"), and
  // the view window's own title in brackets while that window is maximised.
  QString ComposedTitle() const;
  // The enabled and ticked rules onto the menus and toolbar buttons (after every command,
  // notification and selection change, and on a timer).
  void UpdateCommandStates();
  static constexpr int kCommandUpdateMs = 250;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbars();
  void BuildStatusBar();
  void BuildTree();
  void AddWindowCommands();
  static constexpr int kProjectExplorerId = 32899;
  static constexpr int kStatusBarId = 59393;
  void UpdateMenu(QMenu* menu);
  void FillRecentFiles();
  void RefreshTree();
  void RefreshBoxes();
  // The composed title and the modified mark, when they differ from what is shown.
  void RefreshTitle();
  void ClearMenuBarIcon();
  QAction* MakeAction(int id, const QString& text, bool toolbarButton);
  bool TreeMouse(QEvent* event);
  int NodeAt(const QPoint& viewportPos, TreeHit& hit) const;

  MainFrameController m_controller;
  ProjectTreeModel m_tree;
  SettingsStore* m_settings;
  std::map<int, QAction*> m_menuActions;
  std::vector<QToolBar*> m_toolbars;
  QMenu* m_fileMenu = nullptr;
  QAction* m_recentPlaceholder = nullptr;
  std::vector<QAction*> m_recentActions;
  QComboBox* m_unitsBox = nullptr;
  QComboBox* m_outletBox = nullptr;
  QComboBox* m_exitLossBox = nullptr;
  QLabel* m_secondPane = nullptr;
  QDockWidget* m_dock = nullptr;
  QTreeView* m_treeView = nullptr;
  QStandardItemModel m_treeItems;
  std::vector<QStandardItem*> m_nodeItems;  // by model node
  QMdiArea* m_mdi = nullptr;
  bool m_refreshingTree = false;
  bool m_editCommitting = false;
  bool m_closeAccepted = false;
  bool m_wasMaximised = false;  // before the window went minimised
  bool m_treeCreated = false;
  bool m_settingTitle = false;
};
