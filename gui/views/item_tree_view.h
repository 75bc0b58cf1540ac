#pragma once
// The view of a dialog's own tree (ui/dialog/item_tree_control.h).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QTreeWidget>

#include "gui/view_host.h"
#include "ui/dialog/item_tree_control.h"

// A dialog's own tree (ui/dialog/item_tree_control.h): its rows with their check boxes; clicks, the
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
  std::vector<QTreeWidgetItem*> m_items;             // by row
  std::vector<std::pair<int, std::string>> m_shown;  // parent and text of each row
  bool m_syncing = false;
};
