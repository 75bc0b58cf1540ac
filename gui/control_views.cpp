// The views of the edit, tab, tree and credits controls; the timer and key-state bindings.
#include "gui/control_views.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTimer>

#include "gui/dialog_host.h"
#include "gui/qt_services.h"

// ---------------------------------------------------------------- factory

QWidget* MakeControlView(DialogControl& control, DialogHost& host, std::function<void()> afterInput) {
  // Only a single-line edit gets its view here; a multi-line one, like any control type not tested
  // below, ends in nullptr, which the caller has to handle. The new view becomes a child of host.
  // afterInput is moved only in a branch that returns, so no later test sees it emptied.
  if (auto* edit = dynamic_cast<CEditZOLT*>(&control); edit && !edit->IsMultiLine())
    return new ZoltLineEdit(*edit, std::move(afterInput), &host);
  if (auto* tab = dynamic_cast<zrs::CTabDialogZOLT*>(&control)) return new TabView(*tab, std::move(afterInput), &host);
  if (auto* tree = dynamic_cast<ProfileDlgQV::CTreeCtrlFW*>(&control))
    return new TreeView(*tree, std::move(afterInput), &host);
  if (auto* items = dynamic_cast<CItemTreeControl*>(&control))
    return new ItemTreeView(*items, std::move(afterInput), &host);
  if (auto* credits = dynamic_cast<CCredits*>(&control)) return new CreditsView(*credits, &host);
  return nullptr;
}

// ---------------------------------------------------------------- edits

ZoltLineEdit::ZoltLineEdit(CEditZOLT& model, std::function<void()> afterInput, QWidget* parent)
    : QLineEdit(parent), m_model(model), m_afterInput(std::move(afterInput)) {
  setDragEnabled(false);
  setAcceptDrops(false);  // a drop would pass by the filters
  setMouseTracking(true);
}

void ZoltLineEdit::syncFromModel() {
  // Blocked for the whole pass, so that the model's own values are not announced as edits by the
  // user.
  const QSignalBlocker guard(this);
  const QString text = ToQString(m_model.Text());
  // setText moves the caret to the end and drops the undo history, so it runs only when the text
  // really differs.
  if (this->text() != text) setText(text);
  setReadOnly(m_model.IsReadOnly());
  // Follows setText, which would undo the selection. SelStart 2 and SelEnd 5 select three
  // characters; equal ends mean a bare caret.
  const int start = m_model.SelStart(), end = m_model.SelEnd();
  if (end > start) setSelection(start, end - start);
  else if (cursorPosition() != start || hasSelectedText()) setCursorPosition(start);
}

// Carries the widget's caret or selection to the model. This has to happen before a character or a
// paste goes in, since the model replaces what it believes to be selected. Without a selection
// both ends are the caret.
void ZoltLineEdit::noteSelection() {
  if (hasSelectedText()) m_model.SetSel(selectionStart(), selectionStart() + static_cast<int>(selectedText().size()));
  else m_model.SetSel(cursorPosition(), cursorPosition());
}

bool ZoltLineEdit::event(QEvent* event) {
  // Every key goes to the edit: no shortcut of the window acts on it.
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as an ordinary key press instead of looking
    // for a shortcut. Tab and Backtab are left out, so they can still move the focus.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

// The model does the pasting, not QLineEdit, so its rules for the text hold here too. The order
// counts: selection to the model, paste, result back to the widget, and only then afterInput,
// which may look at both.
void ZoltLineEdit::pasteToModel() {
  noteSelection();
  m_model.Paste();
  syncFromModel();
  if (m_afterInput) m_afterInput();
}

void ZoltLineEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    event->ignore();  // the dialog's (which asks the edit first)
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteToModel();
    return;
  }
  const QString typed = event->text();
  // Text typed with Control or Meta held is a command and goes on to QLineEdit below. Alt is not
  // in the mask, so a character it produces still counts as typing.
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (printable) {
    // The model may refuse or change a character, so the widget is brought up to date after each
    // one and the next goes in at the caret the model left. The model takes bytes: é arrives as
    // two TypeChar calls, C3 and A9.
    for (const QChar c : typed) {
      noteSelection();
      const QByteArray bytes = QString(c).toUtf8();
      for (char b : bytes) m_model.TypeChar(b);
      syncFromModel();
    }
    if (m_afterInput) m_afterInput();
    return;
  }
  // Editing and moving keys the edit handles itself; the model takes the resulting text.
  const QString before = text();
  QLineEdit::keyPressEvent(event);
  if (text() != before) {
    // Both are taken now, because setText(before) replaces the text and moves the caret.
    const QString after = text();
    const int caret = cursorPosition();
    {
      const QSignalBlocker guard(this);
      setText(before);  // the model decides what is shown
    }
    m_model.EditKeyResult(FromQString(after), caret);
    syncFromModel();
    if (m_afterInput) m_afterInput();
  } else {
    // The text is the same, so the key at most moved the caret or changed the selection.
    noteSelection();
  }
}

void ZoltLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  for (const QChar c : commit) {
    noteSelection();
    for (char b : QString(c).toUtf8()) m_model.TypeChar(b);
  }
  syncFromModel();
  // While a text is still being composed the events carry no committed characters; those do not
  // count as input.
  if (!commit.isEmpty() && m_afterInput) m_afterInput();
  event->accept();
}

void ZoltLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The base class sets the caret or selection first; noteSelection then passes on the finished
  // state.
  QLineEdit::mouseReleaseEvent(event);
  noteSelection();
}

void ZoltLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  // Stands in for QLineEdit's own menu, whose commands would change the text without asking the
  // model.
  QMenu menu(this);
  QAction* cut = menu.addAction(tr("Cu&t"));
  QAction* copy = menu.addAction(tr("&Copy"));
  QAction* paste = menu.addAction(tr("&Paste"));
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select &All"));
  cut->setEnabled(hasSelectedText() && !isReadOnly());
  copy->setEnabled(hasSelectedText());
  paste->setEnabled(!isReadOnly());
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == copy) {
    QLineEdit::copy();
  } else if (chosen == cut) {
    // Cut is a copy followed by a removal in the model's text. With 2 to 5 selected in "abcdefg"
    // the model is handed "abfg" and the caret 2, and the widget then shows what the model made of
    // it.
    QLineEdit::copy();
    noteSelection();
    std::string text = m_model.Text();
    text.erase(static_cast<size_t>(m_model.SelStart()), static_cast<size_t>(m_model.SelEnd() - m_model.SelStart()));
    m_model.EditKeyResult(text, m_model.SelStart());
    syncFromModel();
    if (m_afterInput) m_afterInput();
  } else if (chosen == paste) {
    pasteToModel();
  } else if (chosen == all) {
    selectAll();
    noteSelection();
  }
}

ZoltComboBox::ZoltComboBox(CComboBoxZOLT& model, QWidget* parent) : QComboBox(parent), m_model(model) {}

void ZoltComboBox::showPopup() {
  // The model works out the width of the list from the style's frame and scroll bar sizes. It is
  // set before the popup opens, so the list appears at that width at once.
  const int width = m_model.OnDropDown(style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this),
                                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
  view()->setMinimumWidth(width);
  QComboBox::showPopup();
}

// ---------------------------------------------------------------- tab dialog

TabView::TabView(zrs::CTabDialogZOLT& model, std::function<void()> afterInput, QWidget* parent)
    : QWidget(parent), m_model(model), m_afterInput(std::move(afterInput)), m_bar(new QTabBar(this)) {
  m_bar->setDrawBase(true);
  m_bar->setFocusPolicy(Qt::TabFocus);
  for (int i = 0; i < model.GetPageCount(); ++i) {
    // Each page is a dialog of its own, run by an embedded host. The hosts are children of this
    // view, so Qt deletes them with it and m_pages does not own them.
    auto* host = new DialogHost(*model.GetPage(i), this, true);
    host->startEmbedded();
    m_pages.push_back(host);
    // A Tab pressed in a control of a page has to pass through eventFilter here. The filter
    // reaches the widgets that exist now, so the page must have been started first; a widget added
    // later would not have it.
    for (QWidget* child : host->findChildren<QWidget*>()) child->installEventFilter(this);
  }
  connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
    // syncFromModel moves the bar as well; without this test that would come back as a click by
    // the user.
    if (m_syncing) return;
    m_model.UserSelectTab(index);
    if (m_afterInput) m_afterInput();
    // The model may have settled on another tab than the one clicked, so the bar is set from it
    // once more.
    syncFromModel();
  });
  // The signal covers the whole application, and now is null when no widget has the focus. A page
  // counts only when its own model has a focused control, and the search ends at the first page
  // that does.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (DialogHost* page : m_pages)
      if (now && page->isAncestorOf(now) && page->model().GetFocusId() != 0) {
        // A control of a page has the focus: for the dialog the tab control has it.
        if (auto* owner = dynamic_cast<DialogHost*>(parentWidget())) owner->model().UserFocus(m_model.Id());
        return;
      }
  });
  syncFromModel();
}

TabView::~TabView() = default;

DialogHost* TabView::pageHost(int index) const {
  return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void TabView::syncFromModel() {
  // Stays set for the whole pass, because adding, removing and selecting tabs can each emit
  // currentChanged.
  m_syncing = true;
  const auto& texts = m_model.TabTexts();
  while (m_bar->count() > static_cast<int>(texts.size())) m_bar->removeTab(m_bar->count() - 1);
  // Surplus tabs are gone by now. With 2 tabs and 3 texts, labels 0 and 1 are compared and the
  // third is added; an unchanged label is left alone.
  for (size_t i = 0; i < texts.size(); ++i) {
    if (static_cast<int>(i) >= m_bar->count()) m_bar->addTab(ToQString(texts[i]));
    else if (m_bar->tabText(static_cast<int>(i)) != ToQString(texts[i])) m_bar->setTabText(static_cast<int>(i), ToQString(texts[i]));
  }
  m_bar->setCurrentIndex(m_model.GetCurSel());
  // Leaves 2 px free at the left, the top and the right: in a view 300 px wide the bar gets 296.
  m_bar->setGeometry(2, 2, width() - 4, m_bar->sizeHint().height());
  for (size_t i = 0; i < m_pages.size(); ++i) {
    zrs::CPropertyPageZOLT& page = *m_model.GetPage(static_cast<int>(i));
    // The page hosts are children of this view, so the rectangle is taken in the view's own
    // coordinates.
    const ControlRect& r = page.PageRect();
    m_pages[i]->setGeometry(r.left, r.top, r.width, r.height);
    m_pages[i]->refresh();
    m_pages[i]->setVisible(page.IsPageVisible());
    // Comes after setVisible, since a hidden widget cannot take the focus. The hasFocus test keeps
    // a repeated sync from setting it again.
    if (page.IsPageVisible() && page.GetFocusId() != 0)
      if (QWidget* w = m_pages[i]->widgetFor(page.GetFocusId()); w && !w->hasFocus()) w->setFocus(Qt::TabFocusReason);
  }
  m_syncing = false;
}

void TabView::paintEvent(QPaintEvent*) {
  // The frame of the pages, below the tabs.
  QPainter p(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // Begins at the lower edge of the bar, so the tabs sit on the frame: with the bar's bottom at 25
  // and a view 200 px high, the frame is 175 px high.
  frame.rect = QRect(0, m_bar->geometry().bottom(), width(), height() - m_bar->geometry().bottom());
  frame.tabBarSize = m_bar->size();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

bool TabView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with the modifier is taken as well.
      const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      if (m_model.PreTranslateTab(shift)) {
        syncFromModel();
        if (m_afterInput) m_afterInput();
        // The model has taken the step, so the key stops here; otherwise Qt would move the focus a
        // second time. When the model declines, the key goes on as usual.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- tree

namespace {
// Each item carries its model handle under this role. Handle 0 stands for no item throughout the
// view.
constexpr int kHandleRole = Qt::UserRole + 1;
}

// Draws the pictures side by side, so that picture i can be cut out at x = i * iconSize; at size
// 16 the third begins at 32. The shapes are fractions of iconSize and grow with it, while the pen
// keeps its width.
QPixmap TreeIconStrip(int bitmapId, int iconSize) {
  // Three pictures: 0 a blank page, 1 user settings (a person), 2 system settings (a gear).
  QPixmap strip(3 * iconSize, iconSize);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = iconSize;
  // The bitmap id changes nothing but the thickness of the outlines.
  const double pen = bitmapId == 285 ? 2.0 : 1.0;
  p.setPen(QPen(QColor(60, 60, 60), pen));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(QRectF(0.2 * s, 0.1 * s, 0.6 * s, 0.8 * s));
  p.setBrush(QColor(70, 120, 190));
  p.drawEllipse(QRectF(s + 0.32 * s, 0.08 * s, 0.36 * s, 0.36 * s));
  // Qt counts angles in sixteenths of a degree, so this is the upper half of the ellipse: the
  // shoulders, from 0.5 to 0.95 of the height.
  p.drawChord(QRectF(s + 0.12 * s, 0.5 * s, 0.76 * s, 0.9 * s), 0, 180 * 16);
  p.setBrush(QColor(150, 150, 160));
  p.drawEllipse(QRectF(2 * s + 0.15 * s, 0.15 * s, 0.7 * s, 0.7 * s));
  p.setBrush(QColor(250, 250, 250));
  p.drawEllipse(QRectF(2 * s + 0.37 * s, 0.37 * s, 0.26 * s, 0.26 * s));
  return strip;
}

TreeView::TreeView(ProfileDlgQV::CTreeCtrlFW& model, std::function<void()> afterInput, QWidget* parent)
    : QTreeWidget(parent), m_model(model), m_afterInput(std::move(afterInput)) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  // What a double click does and when a label may be edited is up to the model, so Qt's own
  // reactions to both are switched off.
  setExpandsOnDoubleClick(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    // itemChanged also fires when a sync sets texts or icons. Only a change to the item whose
    // label the model is editing ends an edit.
    if (m_syncing || m_model.EditingItem() == 0) return;
    if (item->data(0, kHandleRole).toInt() != m_model.EditingItem()) return;
    m_model.UserEndLabelEdit(FromQString(item->text(0)), false);
    // Shows the label the model holds now, which need not be the one typed.
    syncFromModel();
    if (m_afterInput) m_afterInput();
  });
  syncFromModel();
}

QTreeWidgetItem* TreeView::itemFor(ProfileDlgQV::TreeItem handle) const {
  const auto it = m_items.find(handle);
  return it == m_items.end() ? nullptr : it->second;
}

void TreeView::rebuild() {
  // clear() deletes the items, so the map that points to them has to be emptied with it. This runs
  // within syncFromModel while m_syncing is set, because setting data on an item in the tree emits
  // itemChanged.
  clear();
  m_items.clear();
  m_shown.clear();
  // Goes depth first, and each new item appends itself to its parent, so the model's order of
  // children is kept. into is null only at the top level.
  std::function<void(ProfileDlgQV::TreeItem, QTreeWidgetItem*)> add = [&](ProfileDlgQV::TreeItem parent,
                                                                          QTreeWidgetItem* into) {
    for (ProfileDlgQV::TreeItem h : m_model.GetChildren(parent)) {
      auto* item = into ? new QTreeWidgetItem(into) : new QTreeWidgetItem(this);
      item->setData(0, kHandleRole, h);
      // editItem opens an editor only on an item with this flag; NoEditTriggers still keeps the
      // user from starting one directly.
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
  // Only the handles and their order are compared. A changed label alone does not rebuild the
  // tree; it is put into the existing item below, which keeps the items and the scroll position.
  if (wanted.size() != m_shown.size() || [&] {
        for (size_t i = 0; i < wanted.size(); ++i)
          if (wanted[i].first != m_shown[i].first) return true;
        return false;
      }())
    rebuild();
  const int size = m_model.GetIconSize();
  if (size > 0) setIconSize(QSize(size, size));
  // Without an icon size the strip stays null, and the loop then leaves the icons alone.
  const QPixmap strip = size > 0 ? TreeIconStrip(m_model.GetBitmapId(), size) : QPixmap();
  for (auto& [handle, item] : m_items) {
    const QString text = ToQString(m_model.GetItemText(handle));
    // The item being edited is passed over, since setting its text would put the old label back
    // into the open editor.
    if (item->text(0) != text && m_model.EditingItem() != handle) item->setText(0, text);
    const int image = m_model.GetItemImage(handle);
    if (!strip.isNull() && image >= 0 && image < 3) item->setIcon(0, QIcon(strip.copy(image * size, 0, size, size)));
    item->setExpanded(m_model.IsExpanded(handle));
  }
  m_shown = wanted;
  QTreeWidgetItem* selected = itemFor(m_model.GetSelectedItem());
  if (currentItem() != selected) setCurrentItem(selected);
  // setCurrentItem can change the selection by itself, so it is set item by item afterwards: the
  // model's item alone, or none when it names no item on show.
  for (auto& [handle, item] : m_items) item->setSelected(item == selected);
  // Comes last, when texts and selection are settled. The state test keeps a sync during an open
  // edit from starting it again.
  if (QTreeWidgetItem* editing = itemFor(m_model.EditingItem()); editing && state() != QAbstractItemView::EditingState)
    editItem(editing, 0);
  m_syncing = false;
}

ProfileDlgQV::TreeHit TreeView::hitAt(const QPoint& at, QTreeWidgetItem*& item) const {
  item = itemAt(at);
  if (!item) return ProfileDlgQV::TreeHit::kNowhere;
  // The row's rectangle begins right of the indentation. With its left edge at 20, icons of 16 px
  // and a label of 50 px, the icon part ends at 40 and the label part at 98: x = 39 is kIcon, 40
  // is kLabel and 98 is kRightOfItem.
  const QRect row = visualItemRect(item);
  const int iconRight = row.left() + (item->icon(0).isNull() ? 0 : iconSize().width() + 4);
  const QFontMetrics metrics(font());
  const int labelRight = iconRight + metrics.horizontalAdvance(item->text(0)) + 8;
  // The whole indentation counts as the button, whether or not the item shows one.
  if (at.x() < row.left()) return ProfileDlgQV::TreeHit::kButton;
  if (at.x() < iconRight) return ProfileDlgQV::TreeHit::kIcon;
  if (at.x() < labelRight) return ProfileDlgQV::TreeHit::kLabel;
  return ProfileDlgQV::TreeHit::kRightOfItem;
}

void TreeView::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = nullptr;
  const ProfileDlgQV::TreeHit hit = hitAt(event->position().toPoint(), item);
  const ProfileDlgQV::TreeItem handle = item ? item->data(0, kHandleRole).toInt() : 0;
  // The base class is not called, so Qt neither selects nor expands anything by itself; the effect
  // of the press comes back from the model through the sync. A press beside the items is passed on
  // as handle 0 with kNowhere.
  if (event->button() == Qt::RightButton) m_model.UserRButtonDown(handle, hit);
  else if (event->button() == Qt::LeftButton) m_model.UserLButtonDown(handle, hit);
  syncFromModel();
  if (m_afterInput) m_afterInput();
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = nullptr;
  const ProfileDlgQV::TreeHit hit = hitAt(event->position().toPoint(), item);
  m_model.UserLButtonDblClk(item ? item->data(0, kHandleRole).toInt() : 0, hit);
  // Neither expands nor collapses.
}

void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  // A changed label reaches the model through itemChanged, so only a cancelled edit is reported
  // here, with an empty text and true for cancelled. Without it the model would still hold the
  // item as being edited, and the next sync would open the editor again.
  if (m_model.EditingItem() != 0 && hint == QAbstractItemDelegate::RevertModelCache) {
    m_model.UserEndLabelEdit(std::string(), true);
    syncFromModel();
  }
}

// ---------------------------------------------------------------- a dialog's own tree

ItemTreeView::ItemTreeView(CItemTreeControl& model, std::function<void()> afterInput, QWidget* parent)
    : QTreeWidget(parent), m_model(model), m_afterInput(std::move(afterInput)) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The column follows its contents instead of the view's width, so a long row brings up the
  // horizontal scroll bar rather than being cut.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  const auto expand = [this](QTreeWidgetItem* item, bool expanded) {
    // A sync opens and closes branches too; those must not go back to the model as input.
    if (m_syncing) return;
    input([&] { m_model.UserExpand(item->data(0, Qt::UserRole).toInt(), expanded); });
  };
  connect(this, &QTreeWidget::itemExpanded, this, [expand](QTreeWidgetItem* item) { expand(item, true); });
  connect(this, &QTreeWidget::itemCollapsed, this, [expand](QTreeWidgetItem* item) { expand(item, false); });
  // Arrow keys move Qt's current row: the model takes it as a click on the label (and may refuse).
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    // current is null when the tree has no current row, as after clear().
    if (m_syncing || !current) return;
    input([&] { m_model.UserLeftClick(current->data(0, Qt::UserRole).toInt(), ItemTreeHit::kLabel); });
  });
  syncFromModel();
}

QTreeWidgetItem* ItemTreeView::itemForRow(int row) const {
  // Out of range gives nullptr, which rebuild takes as a top-level row and syncFromModel as
  // nothing selected.
  return row >= 0 && static_cast<size_t>(row) < m_items.size() ? m_items[static_cast<size_t>(row)] : nullptr;
}

void ItemTreeView::rebuild() {
  clear();
  m_items.clear();
  m_shown.clear();
  // Parents are looked up among the items made so far, so a parent's row has to come before the
  // rows of its children; a child listed earlier would land at the top level.
  for (int r = 0; r < m_model.RowCount(); ++r) {
    const ItemTreeRow row = m_model.Row(r);
    QTreeWidgetItem* parent = itemForRow(row.parent);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    // The row number is the item's identity: its index in m_items and what clicks report to the
    // model. It holds only until the next rebuild.
    item->setData(0, Qt::UserRole, r);
    m_items.push_back(item);
    m_shown.emplace_back(row.parent, row.text);
  }
}

void ItemTreeView::syncFromModel() {
  m_syncing = true;
  const QSignalBlocker guard(this);
  bool same = static_cast<int>(m_shown.size()) == m_model.RowCount();
  for (int r = 0; same && r < m_model.RowCount(); ++r) {
    const ItemTreeRow row = m_model.Row(r);
    // Parent and text decide whether the items still fit. Check marks, enabling and expansion are
    // not compared, because the loop below sets them in place.
    same = m_shown[static_cast<size_t>(r)] == std::make_pair(row.parent, row.text);
  }
  if (!same) rebuild();
  for (int r = 0; r < m_model.RowCount(); ++r) {
    const ItemTreeRow row = m_model.Row(r);
    // After the check above there is one item for each model row, in row order, so the row number
    // can index directly.
    QTreeWidgetItem* item = m_items[static_cast<size_t>(r)];
    item->setText(0, ToQString(row.text));
    // Not user-checkable: Qt never toggles a box itself, the model does.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (row.enabled) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    // State 2 is a ticked box and any other positive value an empty one; 0 sets no check state.
    if (row.stateImage > 0) item->setCheckState(0, row.stateImage == 2 ? Qt::Checked : Qt::Unchecked);
    item->setExpanded(row.expanded);
  }
  QTreeWidgetItem* selected = itemForRow(m_model.SelectedRow());
  if (currentItem() != selected) setCurrentItem(selected);
  for (QTreeWidgetItem* item : m_items) item->setSelected(item == selected);
  m_syncing = false;
}

ItemTreeHit ItemTreeView::hitAt(const QPoint& at, int& row) const {
  QTreeWidgetItem* item = itemAt(at);
  row = item ? item->data(0, Qt::UserRole).toInt() : -1;
  if (!item) return ItemTreeHit::kNowhere;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(item);
  // The option is given a check box whatever the row shows, so that the style can tell where the
  // box lies. A row without one therefore reports kStateIcon in that place too.
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = item->text(0);
  option.checkState = item->checkState(0);
  if (at.x() < option.rect.left()) return ItemTreeHit::kButton;
  const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
  // Everything from the row's left edge to the right edge of the box counts as the box, the margin
  // before it included.
  if (at.x() <= box.right()) return ItemTreeHit::kStateIcon;
  return ItemTreeHit::kLabel;
}

// The common path for user input: the model acts first, the view then shows what came of it, and
// afterInput runs last, so its receiver finds both in step.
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
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::RightButton) input([&] { m_model.UserRightClick(row, hit); });
  else if (event->button() == Qt::LeftButton) input([&] { m_model.UserLeftClick(row, hit); });
}

void ItemTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second press, as the platform's tree counts it.
  mousePressEvent(event);
}

void ItemTreeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    input([&] { m_model.UserKeyDown(kKeyCodeSpace); });
    return;
  }
  // Qt handles the remaining keys; a change of the current row comes back to the model through
  // currentItemChanged.
  QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- credits

bool LookUpCreditsBitmap(const std::string& resource, QImage& image) {
  const std::string prefix = kCreditsResourceIdPrefix;
  QString path;
  // A name with the prefix carries a number, any other is used as the file name itself. The cast
  // keeps the low 16 bits, so 65537 leads to 1.png.
  if (resource.compare(0, prefix.size(), prefix) == 0) {
    int id = 0;
    if (std::sscanf(resource.c_str() + prefix.size(), "%d", &id) != 1) return false;
    path = QString(":/credits/%1.png").arg(static_cast<quint16>(id));
  } else {
    path = ":/credits/" + ToQString(resource);
  }
  image = QImage(path);
  // A path without a readable picture gives a null image, which is how failure shows.
  return !image.isNull();
}

CreditsView::CreditsView(CCredits& model, QWidget* parent) : QWidget(parent), m_model(model) {
  // The model learns picture sizes only through this callback and hands each scroll step to the
  // hook below. The hook captures this, so the view has to live as long as the model ticks.
  m_model.SetBitmapLookup([](const std::string& resource, int& width, int& height) {
    QImage image;
    if (!LookUpCreditsBitmap(resource, image)) return false;
    width = image.width();
    height = image.height();
    return true;
  });
  m_model.SetTickHook([this](const CreditsTick& tick) { drawTick(tick); });
  // Qt no longer clears the background before a paint, so paintEvent has to fill it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CreditsView::syncFromModel() { update(); }

void CreditsView::showEvent(QShowEvent* event) {
  m_model.SetWindowShown(true);
  QWidget::showEvent(event);
}

void CreditsView::hideEvent(QHideEvent* event) {
  m_model.SetWindowShown(false);
  QWidget::hideEvent(event);
}

namespace {
QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

void CreditsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Read before OnPaint, which can initialise the model: false here with a successful OnPaint
  // marks the start of the scrolling, when a fresh picture is needed.
  const bool wasInitialised = m_model.IsInitialised();
  if (!m_model.OnPaint()) {
    p.fillRect(rect(), ToQColor(m_model.m_backColor));
    return;
  }
  if (!wasInitialised || m_picture.isNull()) {
    // The picture keeps the size the control had when the scrolling began.
    m_picture = QImage(size(), QImage::Format_RGB32);
    m_picture.fill(ToQColor(m_model.m_backColor));
  }
  p.drawImage(0, 0, m_picture);
}

void CreditsView::drawTick(const CreditsTick& tick) {
  // Before the first successful paint there is no picture to scroll.
  if (m_picture.isNull()) return;
  const int w = m_picture.width(), h = m_picture.height();
  if (h < 2) return;
  // Up one pixel row, then a fresh background row at the bottom.
  const qsizetype line = m_picture.bytesPerLine();
  // Source and target overlap, which memmove allows and memcpy does not. At a height of 100, rows
  // 1 to 99 move to 0 to 98, and the bottom row is then painted over.
  std::memmove(m_picture.bits(), m_picture.bits() + line, static_cast<size_t>(line) * (h - 1));
  QPainter p(&m_picture);
  p.fillRect(0, h - 1, w, 1, ToQColor(m_model.m_backColor));
  const CreditsLine& l = *tick.line;
  if (l.kind == CreditsLineKind::kBitmap) {
    QImage image;
    // rowsFed counts from 1, so the first tick draws image row 0, and once the image is used up
    // only background follows. The image is centred: 140 px in a width of 100 starts at -20 and
    // loses the same on both sides.
    if (LookUpCreditsBitmap(l.bitmap, image) && tick.rowsFed - 1 < image.height())
      p.drawImage(QPoint((w - image.width()) / 2, h - 1), image, QRect(0, tick.rowsFed - 1, image.width(), 1));
  } else if (!l.text.empty()) {
    // Drawn once per line: drawing the whole text again at every tick laid its antialiased
    // edges over each other.
    if (tick.rowsFed == 1 || m_lineOf != &l || m_lineText != l.text || m_lineImage.width() != w) {
      // Also drawn again when the line, its text or the width differs from what the kept image
      // shows, so a stale image is not fed in when the first row was missed.
      m_lineImage = RenderCreditsText(l, w, ToQColor(m_model.m_backColor));
      m_lineOf = &l;
      m_lineText = l.text;
    }
    if (tick.rowsFed - 1 < m_lineImage.height())
      p.drawImage(QPoint(0, h - 1), m_lineImage, QRect(0, tick.rowsFed - 1, w, 1));
  }
  p.end();
  // Only asks for a repaint; paintEvent then copies the finished picture.
  update();
}

QImage CreditsView::RenderCreditsText(const CreditsLine& line, int width, const QColor& back) {
  constexpr int kSideMargin = 4;  // px kept free on either side
  const QString text = ToQString(line.text);
  QFont font("Arial");
  font.setWeight(line.weight >= 700 ? QFont::Bold : QFont::Thin);
  font.setUnderline(line.underline);
  // The largest pixel size whose glyphs, descenders included, fit the line's height and whose
  // text fits the width: a cut line is unreadable.
  int size = std::max(line.height, 1);
  // Tries one pixel less each time until both tests hold; at a width of 300 the text may take 292
  // px. Size 1 is accepted without a test.
  for (; size > 1; --size) {
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    if (metrics.height() <= line.height && metrics.horizontalAdvance(text) <= width - 2 * kSideMargin) break;
  }
  // Needed when the search ran down to 1, because the loop leaves before setting that size.
  font.setPixelSize(size);
  // At least 1 by 1, as an image without extent is null and cannot be painted on.
  QImage image(std::max(width, 1), std::max(line.height, 1), QImage::Format_RGB32);
  image.fill(back);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(ToQColor(line.color));
  painter.drawText(image.rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
  return image;
}

// ---------------------------------------------------------------- timers and keys

QtTimerService::~QtTimerService() {
  // The timers have no parent, so the map is their owner and has to delete those still in it.
  for (auto& [key, timer] : m_timers) delete timer;
}

void QtTimerService::Start(const void* owner, int id, int intervalMs, std::function<void()> callback) {
  // Starting under a key already in use replaces that timer. Without the stop its map entry would
  // be overwritten and the old timer would go on firing.
  Stop(owner, id);
  auto* timer = new QTimer;
  timer->setInterval(intervalMs);
  // The timer is also the context of the connection, so the callback goes away with it.
  QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
  m_timers[{owner, id}] = timer;
  timer->start();
}

void QtTimerService::Stop(const void* owner, int id) {
  // Owner and id form the key together, so two owners may use the same id.
  const auto it = m_timers.find({owner, id});
  if (it == m_timers.end()) return;
  // Stopping from the timer's own callback: the timer goes once the callback returned.
  it->second->stop();
  it->second->deleteLater();
  // Erased at once, so a callback can start a new timer under the same key while the old one still
  // waits for its deletion.
  m_timers.erase(it);
}

bool KeyStateTracker::isDown(int key) const {
  if (key == kKeyCodeTab) return m_tab;
  if (key == kKeyCodeEscape) return m_escape;
  // Only Tab and Escape are tracked; any other key reads as not pressed.
  return false;
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    // A held key can repeat as pairs of release and press. Ignoring these keeps it down until it
    // is really let go.
    if (!key->isAutoRepeat()) {
      // With Shift the same key arrives as Backtab, so either form sets and clears the one flag.
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) m_tab = down;
      if (key->key() == Qt::Key_Escape) m_escape = down;
    }
  }
  // The filter only watches: the base class returns false, and the event goes on to its widget.
  return QObject::eventFilter(watched, event);
}
