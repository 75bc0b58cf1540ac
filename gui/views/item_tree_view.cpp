/*
 * Shows the rows of the tree model as Qt items and turns mouse and keyboard input into calls on
 * the model. Input that concerns the model runs through input(), which lets the model act, copies
 * its state back into the items and then tells the owner. Each item carries its row number in
 * Qt::UserRole, which leads from a Qt item back to the model. While the state is being copied,
 * m_syncing and a signal blocker keep the view's own changes from returning to the model as if the
 * user had made them.
 */
#include "gui/views/item_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>

#include "gui/qt_text.h"

ItemTreeView::ItemTreeView(CItemTreeControl& model, std::function<void()> afterInput,
                           QWidget* parent)
    : QTreeWidget(parent), m_model(model), m_afterInput(std::move(afterInput)) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  const auto expand = [this](QTreeWidgetItem* item, bool expanded) {
    if (m_syncing) return;
    input([&] { m_model.UserExpand(item->data(0, Qt::UserRole).toInt(), expanded); });
  };
  connect(this, &QTreeWidget::itemExpanded, this,
          [expand](QTreeWidgetItem* item) { expand(item, true); });
  connect(this, &QTreeWidget::itemCollapsed, this,
          [expand](QTreeWidgetItem* item) { expand(item, false); });
  // Arrow keys move Qt's current row: the model takes it as a click on the label (and may refuse).
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
            if (m_syncing || !current) return;
            input([&] {
              m_model.UserLeftClick(current->data(0, Qt::UserRole).toInt(), ItemTreeHit::kLabel);
            });
          });
  syncFromModel();
}

// Any row outside the list, such as -1 for no selection or no parent, gives null.
QTreeWidgetItem* ItemTreeView::itemForRow(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_items.size() ? m_items[static_cast<size_t>(row)]
                                                               : nullptr;
}

// Deletes the items and makes them anew, so item pointers taken earlier are no longer valid
// afterwards.
void ItemTreeView::rebuild() {
  clear();
  m_items.clear();
  m_shown.clear();
  for (int r = 0; r < m_model.RowCount(); ++r) {
    const ItemTreeRow row = m_model.Row(r);
    // Looks among the items made so far, so a parent row has to come before its children; a row
    // whose parent isn't found goes to the top level.
    QTreeWidgetItem* parent = itemForRow(row.parent);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setData(0, Qt::UserRole, r);
    m_items.push_back(item);
    m_shown.emplace_back(row.parent, row.text);
  }
}

void ItemTreeView::syncFromModel() {
  m_syncing = true;
  const QSignalBlocker guard(this);
  // Only a changed row count, parent or text calls for new items; a change of check, expansion or
  // selection is written into the existing ones below.
  bool same = static_cast<int>(m_shown.size()) == m_model.RowCount();
  for (int r = 0; same && r < m_model.RowCount(); ++r) {
    const ItemTreeRow row = m_model.Row(r);
    same = m_shown[static_cast<size_t>(r)] == std::make_pair(row.parent, row.text);
  }
  if (!same) rebuild();
  for (int r = 0; r < m_model.RowCount(); ++r) {
    const ItemTreeRow row = m_model.Row(r);
    QTreeWidgetItem* item = m_items[static_cast<size_t>(r)];
    item->setText(0, ToQString(row.text));
    // Not user-checkable: Qt never toggles a box itself, the model does.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (row.enabled) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    // Of the positive state images, 2 shows a ticked box and the others an empty one.
    if (row.stateImage > 0)
      item->setCheckState(0, row.stateImage == 2 ? Qt::Checked : Qt::Unchecked);
    item->setExpanded(row.expanded);
  }
  QTreeWidgetItem* selected = itemForRow(m_model.SelectedRow());
  if (currentItem() != selected) setCurrentItem(selected);
  // Qt keeps the current item and the selection apart, so the selection is set on each item too;
  // without a selected row this clears them all.
  for (QTreeWidgetItem* item : m_items) item->setSelected(item == selected);
  m_syncing = false;
}

// Sorts a point by its x within the row. If the row's rectangle starts at 40 and its box ends at
// 56, then 30 is the button, 50 the state icon and 70 the label.
ItemTreeHit ItemTreeView::hitAt(const QPoint& at, int& row) const {
  QTreeWidgetItem* item = itemAt(at);
  row = item ? item->data(0, Qt::UserRole).toInt() : -1;
  if (!item) return ItemTreeHit::kNowhere;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(item);
  // The indicator is asked for whatever the item holds, so the style reckons a box area for each
  // row in the same way.
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = item->text(0);
  option.checkState = item->checkState(0);
  if (at.x() < option.rect.left()) return ItemTreeHit::kButton;
  const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
  if (at.x() <= box.right()) return ItemTreeHit::kStateIcon;
  return ItemTreeHit::kLabel;
}

// The order matters: the view takes over the model's answer, including a refused change, before
// the owner's callback runs and perhaps looks at either.
void ItemTreeView::input(const std::function<void()>& action) {
  action();
  syncFromModel();
  if (m_afterInput) m_afterInput();
}

void ItemTreeView::mousePressEvent(QMouseEvent* event) {
  int row = -1;
  const ItemTreeHit hit = hitAt(event->position().toPoint(), row);
  if (hit == ItemTreeHit::kButton && event->button() == Qt::LeftButton) {
    QTreeWidget::mousePressEvent(event);  // Qt opens or closes the branch; the model hears of it
    return;
  }
  // The base class doesn't see these presses, so the focus it would have taken is set here. A
  // press below the rows is forwarded as well, with row -1.
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::RightButton)
    input([&] { m_model.UserRightClick(row, hit); });
  else if (event->button() == Qt::LeftButton)
    input([&] { m_model.UserLeftClick(row, hit); });
}

void ItemTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second press, as the platform's tree counts it.
  mousePressEvent(event);
}

void ItemTreeView::keyPressEvent(QKeyEvent* event) {
  // Space goes to the model alone. Other keys go to Qt, whose move of the current row comes back
  // through currentItemChanged.
  if (event->key() == Qt::Key_Space) {
    input([&] { m_model.UserKeyDown(kKeyCodeSpace); });
    return;
  }
  QTreeWidget::keyPressEvent(event);
}
