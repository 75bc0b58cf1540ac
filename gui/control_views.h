#pragma once
// The Qt views of the controls with rules of their own (ui/edit_controls.h, ui/tab_dialog.h,
// ui/tree_control.h, ui/credits.h), the timer binding and the key-state tracker. Each view
// hands the user's input to its model and shows what the model holds; DialogHost makes them
// for those models and syncs them with the rest of the dialog.

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>

#include "platform/timer_service.h"
#include "ui/dialog/credits.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/item_tree_control.h"
#include "ui/dialog/tab_dialog.h"
#include "ui/dialog/tree_control.h"

class DialogHost;
class QTabBar;
class QTimer;

// A view DialogHost syncs by asking it to show its model.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual void syncFromModel() = 0;
};

// Makes the view of a control with its own rules; nullptr for the plain kinds. afterInput
// runs after each input handed to the model.
QWidget* MakeControlView(DialogControl& control, DialogHost& host, std::function<void()> afterInput);

class ZoltLineEdit : public QLineEdit, public ControlView {
  Q_OBJECT

 public:
  ZoltLineEdit(CEditZOLT& model, std::function<void()> afterInput, QWidget* parent);
  void syncFromModel() override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void pasteToModel();
  void noteSelection();
  CEditZOLT& m_model;
  std::function<void()> m_afterInput;
};

class ZoltComboBox : public QComboBox {
  Q_OBJECT

 public:
  ZoltComboBox(CComboBoxZOLT& model, QWidget* parent);
  void showPopup() override;

 private:
  CComboBoxZOLT& m_model;
};

// A tab bar over the page windows (one embedded DialogHost per page).
class TabView : public QWidget, public ControlView {
  Q_OBJECT

 public:
  TabView(zrs::CTabDialogZOLT& model, std::function<void()> afterInput, QWidget* parent);
  ~TabView() override;
  void syncFromModel() override;
  QTabBar* tabBar() const { return m_bar; }
  DialogHost* pageHost(int index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  zrs::CTabDialogZOLT& m_model;
  std::function<void()> m_afterInput;
  QTabBar* m_bar;
  std::vector<DialogHost*> m_pages;
  bool m_syncing = false;
};

class TreeView : public QTreeWidget, public ControlView {
  Q_OBJECT

 public:
  TreeView(ProfileDlgQV::CTreeCtrlFW& model, std::function<void()> afterInput, QWidget* parent);
  void syncFromModel() override;
  QTreeWidgetItem* itemFor(ProfileDlgQV::TreeItem handle) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  ProfileDlgQV::TreeHit hitAt(const QPoint& at, QTreeWidgetItem*& item) const;
  void rebuild();
  ProfileDlgQV::CTreeCtrlFW& m_model;
  std::function<void()> m_afterInput;
  std::map<ProfileDlgQV::TreeItem, QTreeWidgetItem*> m_items;
  std::vector<std::pair<ProfileDlgQV::TreeItem, std::string>> m_shown;
  int m_iconSize = -1;
  bool m_syncing = false;
};

// A dialog's own tree (ui/item_tree_control.h): its rows with their check boxes; clicks, the
// space bar and expanding go to the model, which alone changes a box.
class ItemTreeView : public QTreeWidget, public ControlView {
  Q_OBJECT

 public:
  ItemTreeView(CItemTreeControl& model, std::function<void()> afterInput, QWidget* parent);
  void syncFromModel() override;
  QTreeWidgetItem* itemForRow(int row) const;
  // Where a point of the viewport lies on a row (row -1: none).
  ItemTreeHit hitAt(const QPoint& at, int& row) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();
  void input(const std::function<void()>& action);
  CItemTreeControl& m_model;
  std::function<void()> m_afterInput;
  std::vector<QTreeWidgetItem*> m_items;  // by row
  std::vector<std::pair<int, std::string>> m_shown;  // parent and text of each row
  bool m_syncing = false;
};

// The tree's picture strips (bitmaps 284 and 285): drawn, one square icon per image index.
QPixmap TreeIconStrip(int bitmapId, int iconSize);

// Scrolls an off-screen picture one row per tick as the model asks.
class CreditsView : public QWidget, public ControlView {
  Q_OBJECT

 public:
  CreditsView(CCredits& model, QWidget* parent);
  void syncFromModel() override;
  const QImage& picture() const { return m_picture; }
  // A text line drawn whole once, as large as fits the line's height and the width; the ticks
  // copy it in row by row as they do a bitmap's.
  static QImage RenderCreditsText(const CreditsLine& line, int width, const QColor& back);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void drawTick(const CreditsTick& tick);
  CCredits& m_model;
  QImage m_picture;
  QImage m_lineImage;
  const CreditsLine* m_lineOf = nullptr;
  std::string m_lineText;
};

// Credits bitmaps are Qt resources: ":/credits/<name>", or ":/credits/<id>.png" for
// "__RC_ID__<id>".
bool LookUpCreditsBitmap(const std::string& resource, QImage& image);

class QtTimerService : public TimerService {
 public:
  ~QtTimerService() override;
  void Start(const void* owner, int id, int intervalMs, std::function<void()> callback) override;
  void Stop(const void* owner, int id) override;

 private:
  std::map<std::pair<const void*, int>, QTimer*> m_timers;
};

// Watches the application's key presses so that the models can ask whether Tab or Esc is held.
class KeyStateTracker : public QObject {
  Q_OBJECT

 public:
  bool isDown(int key) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_tab = false;
  bool m_escape = false;
};
