/*
 * Mirrors a tree model in a Qt tree widget and turns presses and label edits into model calls.
 * Each item stores its model handle, and m_items leads from a handle back to its item. After a
 * press or an accepted edit the model acts first, then syncFromModel updates the widget, then
 * afterInput runs. The sync recreates the items only when the sequence of handles has changed, and
 * m_syncing keeps its own item changes from being taken for a user's edit.
 */
#include "gui/views/tree_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>

#include "gui/qt_text.h"

namespace {
constexpr int kHandleRole = Qt::UserRole + 1;
}

QPixmap TreeIconStrip(int bitmapId, int iconSize) {
  // Three pictures: 0 a blank page, 1 user settings (a person), 2 system settings (a gear).
  QPixmap strip(3 * iconSize, iconSize);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = iconSize;
  // The bitmap id changes only the outline width: 2 for 285 and 1 for any other id.
  const double pen = bitmapId == 285 ? 2.0 : 1.0;
  p.setPen(QPen(QColor(60, 60, 60), pen));
  p.setBrush(QColor(250, 250, 250));
  // Shapes are placed in fractions of the icon size, and adding s or 2 * s moves them to the
  // second or third square. At size 16 the third picture starts at x 32.
  p.drawRect(QRectF(0.2 * s, 0.1 * s, 0.6 * s, 0.8 * s));
  p.setBrush(QColor(70, 120, 190));
  p.drawEllipse(QRectF(s + 0.32 * s, 0.08 * s, 0.36 * s, 0.36 * s));
  // Qt counts these angles in sixteenths of a degree, so this is the upper half of the ellipse,
  // with its flat side at 0.95 of the icon height.
  p.drawChord(QRectF(s + 0.12 * s, 0.5 * s, 0.76 * s, 0.9 * s), 0, 180 * 16);
  p.setBrush(QColor(150, 150, 160));
  p.drawEllipse(QRectF(2 * s + 0.15 * s, 0.15 * s, 0.7 * s, 0.7 * s));
  p.setBrush(QColor(250, 250, 250));
  p.drawEllipse(QRectF(2 * s + 0.37 * s, 0.37 * s, 0.26 * s, 0.26 * s));
  return strip;
}

TreeView::TreeView(ProfileDlgQV::CTreeCtrlFW& model, std::function<void()> afterInput,
                   QWidget* parent)
    : QTreeWidget(parent), m_model(model), m_afterInput(std::move(afterInput)) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setExpandsOnDoubleClick(false);
  // With Qt's own triggers off, an editor opens only through editItem in syncFromModel, once the
  // model names an item as being edited.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The signal also fires for changes other than a finished edit, so only the item the model is
  // editing may pass.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (m_syncing || m_model.EditingItem() == 0) return;
    if (item->data(0, kHandleRole).toInt() != m_model.EditingItem()) return;
    m_model.UserEndLabelEdit(FromQString(item->text(0)), false);
    syncFromModel();
    if (m_afterInput) m_afterInput();
  });
  syncFromModel();
}

QTreeWidgetItem* TreeView::itemFor(ProfileDlgQV::TreeItem handle) const {
  const auto it = m_items.find(handle);
  return it == m_items.end() ? nullptr : it->second;
}

// clear() deletes the items, so the pointers in m_items must go with it. Parents are added before
// their children, in the same depth-first order that syncFromModel collects.
void TreeView::rebuild() {
  clear();
  m_items.clear();
  m_shown.clear();
  std::function<void(ProfileDlgQV::TreeItem, QTreeWidgetItem*)> add =
      [&](ProfileDlgQV::TreeItem parent, QTreeWidgetItem* into) {
        for (ProfileDlgQV::TreeItem h : m_model.GetChildren(parent)) {
          auto* item = into ? new QTreeWidgetItem(into) : new QTreeWidgetItem(this);
          item->setData(0, kHandleRole, h);
          // Without this flag editItem would open no editor on the item.
          item->setFlags(item->flags() | Qt::ItemIsEditable);
          m_items[h] = item;
          m_shown.emplace_back(h, m_model.GetItemText(h));
          add(h, item);
        }
      };
  add(ProfileDlgQV::kTreeRoot, nullptr);
}

void TreeView::syncFromModel() {
  m_syncing = true;
  std::vector<std::pair<ProfileDlgQV::TreeItem, std::string>> wanted;
  std::function<void(ProfileDlgQV::TreeItem)> collect = [&](ProfileDlgQV::TreeItem parent) {
    for (ProfileDlgQV::TreeItem h : m_model.GetChildren(parent)) {
      wanted.emplace_back(h, m_model.GetItemText(h));
      collect(h);
    }
  };
  collect(ProfileDlgQV::kTreeRoot);
  // Only the handles are compared: 1, 2, 3 against 1, 3, 2 rebuilds, while a changed text keeps
  // the items and is set below.
  if (wanted.size() != m_shown.size() || [&] {
        for (size_t i = 0; i < wanted.size(); ++i)
          if (wanted[i].first != m_shown[i].first) return true;
        return false;
      }())
    rebuild();
  const int size = m_model.GetIconSize();
  if (size > 0) setIconSize(QSize(size, size));
  const QPixmap strip = size > 0 ? TreeIconStrip(m_model.GetBitmapId(), size) : QPixmap();
  for (auto& [handle, item] : m_items) {
    const QString text = ToQString(m_model.GetItemText(handle));
    // The item being edited keeps its text, so a sync during the edit does not overwrite it.
    if (item->text(0) != text && m_model.EditingItem() != handle) item->setText(0, text);
    const int image = m_model.GetItemImage(handle);
    if (!strip.isNull() && image >= 0 && image < 3)
      item->setIcon(0, QIcon(strip.copy(image * size, 0, size, size)));
    item->setExpanded(m_model.IsExpanded(handle));
  }
  m_shown = wanted;
  QTreeWidgetItem* selected = itemFor(m_model.GetSelectedItem());
  if (currentItem() != selected) setCurrentItem(selected);
  // Leaves just the model's item selected, or none when its handle has no item.
  for (auto& [handle, item] : m_items) item->setSelected(item == selected);
  // A sync can run while the editor is already open; the state test prevents opening it again.
  if (QTreeWidgetItem* editing = itemFor(m_model.EditingItem());
      editing && state() != QAbstractItemView::EditingState)
    editItem(editing, 0);
  m_syncing = false;
}

// Sorts a point by its x position within the row. With the row starting at 20, a 16 pixel icon and
// a text 50 wide, the icon zone ends at 40 and the label zone at 98: x 10 is the button, 30 the
// icon, 60 the label and 120 right of the item. On empty space item comes back null.
ProfileDlgQV::TreeHit TreeView::hitAt(const QPoint& at, QTreeWidgetItem*& item) const {
  item = itemAt(at);
  if (!item) return ProfileDlgQV::TreeHit::kNowhere;
  const QRect row = visualItemRect(item);
  const int iconRight = row.left() + (item->icon(0).isNull() ? 0 : iconSize().width() + 4);
  const QFontMetrics metrics(font());
  const int labelRight = iconRight + metrics.horizontalAdvance(item->text(0)) + 8;
  if (at.x() < row.left()) return ProfileDlgQV::TreeHit::kButton;
  if (at.x() < iconRight) return ProfileDlgQV::TreeHit::kIcon;
  if (at.x() < labelRight) return ProfileDlgQV::TreeHit::kLabel;
  return ProfileDlgQV::TreeHit::kRightOfItem;
}

// The base handler is not called, so Qt neither selects nor expands by itself; the sync shows what
// the model decided. A press on empty space passes handle 0.
void TreeView::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = nullptr;
  const ProfileDlgQV::TreeHit hit = hitAt(event->position().toPoint(), item);
  const ProfileDlgQV::TreeItem handle = item ? item->data(0, kHandleRole).toInt() : 0;
  if (event->button() == Qt::RightButton)
    m_model.UserRButtonDown(handle, hit);
  else if (event->button() == Qt::LeftButton)
    m_model.UserLButtonDown(handle, hit);
  syncFromModel();
  if (m_afterInput) m_afterInput();
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = nullptr;
  const ProfileDlgQV::TreeHit hit = hitAt(event->position().toPoint(), item);
  m_model.UserLButtonDblClk(item ? item->data(0, kHandleRole).toInt() : 0, hit);
  // Neither expands nor collapses.
}

// The base call comes first, so the editor is closed before the sync looks at the view's state.
// Only a cancelled edit is reported here; an accepted text arrives through itemChanged.
void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  if (m_model.EditingItem() != 0 && hint == QAbstractItemDelegate::RevertModelCache) {
    m_model.UserEndLabelEdit(std::string(), true);
    syncFromModel();
  }
}
