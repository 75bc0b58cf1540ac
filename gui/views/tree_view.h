#pragma once
// The view of the settings tree (ui/dialog/tree_control.h) and its pictures.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QPixmap>
#include <QTreeWidget>

#include "gui/view_host.h"
#include "ui/dialog/tree_control.h"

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

// The tree's picture strips (bitmaps 284 and 285): drawn, one square icon per image index.
QPixmap TreeIconStrip(int bitmapId, int iconSize);
