// SheetView: the editors over its cells and the forwarding of input to the grid model (its
// painting is in sheet_view_paint.cpp).
#include "gui/views/sheet_view.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include "gui/qt_text.h"
#include "gui/views/grid_conversions.h"
#include "platform/desktop/beep.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/grid_column_fit.h"
#include "ui/grid/grid_refusal_texts.h"

namespace {

// Given to the tooltip as its display time, in place of Qt's own, which depends on the text's
// length.
constexpr int kRefusalShowMs = 6000;  // how long a refused edit's reason stays up

// Only Shift and Ctrl are passed on; other modifiers such as Alt are dropped here.
unsigned Modifiers(Qt::KeyboardModifiers mods) {
  unsigned out = 0;
  if (mods & Qt::ShiftModifier) out |= kModShift;
  if (mods & Qt::ControlModifier) out |= kModCtrl;
  return out;
}

// The grid's code of a key; 0 for keys the grid leaves alone (characters come as text).
int GridKeyOf(const QKeyEvent* event) {
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  switch (event->key()) {
    case Qt::Key_Tab:
    // Both directions share one code; KeyModifiers adds the Shift that tells them apart.
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_F2: return kKeyF2;
    // Without Ctrl these letters give 0, so they go on as ordinary typed text.
    case Qt::Key_C: return ctrl ? kKeyC : 0;
    case Qt::Key_V: return ctrl ? kKeyV : 0;
    case Qt::Key_X: return ctrl ? kKeyX : 0;
    default: return 0;
  }
}

unsigned KeyModifiers(const QKeyEvent* event) {
  unsigned mods = Modifiers(event->modifiers());
  // Backtab already means Shift+Tab, so Shift is set even where the event doesn't carry it.
  if (event->key() == Qt::Key_Backtab) mods |= kModShift;
  return mods;
}

// The key event of a Tab or Shift+Tab press, which the widgets would take for focus moves.
QKeyEvent* TabKeyPress(QEvent* event) {
  // Only the press counts; the shortcut query and the release of the same key take their usual
  // way.
  if (event->type() != QEvent::KeyPress) return nullptr;
  auto* key = static_cast<QKeyEvent*>(event);
  return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ? key : nullptr;
}

}  // namespace

// The base of the editors over a cell: Tab and Shift+Tab go to the grid, not to the focus chain.
template <class Widget>
class CellEditor : public Widget {
 public:
  // The view comes first for the editor itself; the remaining arguments go to the Qt widget's
  // constructor.
  template <class... Args>
  explicit CellEditor(SheetView* view, Args&&... args)
      : Widget(std::forward<Args>(args)...), m_view(view) {}

 protected:
  bool event(QEvent* event) override {
    // Caught here and not in keyPressEvent, because QWidget::event uses Tab to move the focus
    // before that handler would see it.
    if (QKeyEvent* tab = TabKeyPress(event)) {
      m_view->forwardKey(tab);
      return true;
    }
    return Widget::event(event);
  }

  SheetView* m_view;
};

namespace {

// Keeps out of the line editor what the edited cell refuses (letters in a number cell) as it is
// typed; the editor then reports the rejected input, which beeps.
class CellTextValidator : public QValidator {
 public:
  CellTextValidator(CSpreadSheetZOLT& model, QObject* parent)
      : QValidator(parent), m_model(model) {}
  // Invalid makes the line edit turn the keystroke down and emit inputRejected. Intermediate lets
  // the text stand for now: its characters are all allowed, but the cell doesn't accept it as a
  // whole yet.
  State validate(QString& input, int&) const override {
    const InPlaceEdit& edit = m_model.GetInPlaceEdit();
    const CGridCellBase* cell = m_model.GetCell(edit.cell.row, edit.cell.col);
    // With no cell to ask, the text passes.
    if (cell == nullptr) return Acceptable;
    for (const char32_t c : input.toUcs4())
      if (!cell->AcceptsCharacter(c)) return Invalid;
    return cell->AcceptsText(FromQString(input)) ? Acceptable : Intermediate;
  }

 private:
  CSpreadSheetZOLT& m_model;
};

}  // namespace

// The line editor over a text, integer or number cell.
class CellLineEdit : public CellEditor<QLineEdit> {
 public:
  // A child of the viewport, so the model's cell rectangles serve directly as its geometry.
  explicit CellLineEdit(SheetView* view) : CellEditor<QLineEdit>(view, view->viewport()) {
    setFrame(false);
    setValidator(new CellTextValidator(view->model(), this));
    connect(this, &QLineEdit::inputRejected, this, [view] { view->editorRefusedInput(); });
    hide();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Up, Down and the page keys would do nothing useful in one line, so the grid gets them. Left,
    // Right, Home and End stay here and move the caret.
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: m_view->forwardKey(event); return;
      default: QLineEdit::keyPressEvent(event);
    }
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    // When the sync hides the editor this is called too, and editorLostFocus leaves at once.
    m_view->editorLostFocus();
  }
};

// The open option list of a drop-down cell.
class CellOptionList : public CellEditor<QListWidget> {
 public:
  explicit CellOptionList(SheetView* view) : CellEditor<QListWidget>(view, view) {
    // As a popup the list is a window of its own, placed in screen coordinates, and a press
    // outside closes it; hideEvent is then how the view learns of it.
    setWindowFlags(Qt::Popup);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hide();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Plain arrows move within the list; with Ctrl held they go to the grid, as Return and Escape
    // do in any case.
    const bool navigation = GridKeyOf(event) != 0 && IsNavigationKey(GridKeyOf(event));
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape ||
        (navigation && (event->modifiers() & Qt::ControlModifier))) {
      m_view->forwardKey(event);
      return;
    }
    QListWidget::keyPressEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    QListWidget::hideEvent(event);
    m_view->listHidden();
  }
};

namespace {

// A scroll bar as thick as the model reckons when it fits the columns and rows to the client
// area; the style's own extent would leave them a few pixels off.
class GridScrollBar : public QScrollBar {
 public:
  GridScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}
  // Only the thickness is replaced; the length stays the style's.
  QSize sizeHint() const override {
    QSize size = QScrollBar::sizeHint();
    if (orientation() == Qt::Vertical)
      size.setWidth(kGridScrollBarWidth);
    else
      size.setHeight(kGridScrollBarHeight);
    return size;
  }
};

}  // namespace

SheetView::SheetView(CSpreadSheetZOLT& model, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model) {
  setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  m_line = new CellLineEdit(this);
  m_list = new CellOptionList(this);
  // textEdited is emitted for the user's edits but not for setText, so the text a sync puts in
  // doesn't return to the model.
  connect(m_line, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_model.SetEditText(FromQString(text)); });
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // currentRowChanged also comes when the sync fills the list or sets its row, and those changes
    // must not count as a choice.
    if (!m_syncing) m_model.SelectEditOption(row);
  });
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (m_model.GetInPlaceEdit().editor != InPlaceEditor::kList) return;
    m_model.SelectEditOption(m_list->row(item));
    // The text is read after the option was selected, so it is the model's text and not the list
    // item's. The sync below then closes the list.
    m_model.EndInPlaceEdit(m_model.GetInPlaceEdit().text, 0);
    syncFromModel();
  });
  m_model.SetRedrawHook([this] {
    viewport()->update();
    // Editors and scroll bars follow changes made by code once control returns to the loop
    // (one sync for any number of changes); changes made by input are followed at once, as
    // every forwarding call syncs, and the sync's own changes queue nothing.
    if (m_syncing || m_syncPending) return;
    m_syncPending = true;
    // Having the view as context, the call is dropped if the view is destroyed before it runs.
    QTimer::singleShot(0, this, [this] {
      m_syncPending = false;
      syncFromModel();
    });
  });
  setEnabled(m_model.IsGridEnabled());
}

// The model is only referred to and may live on, so its hook must not keep a pointer to this view.
SheetView::~SheetView() { m_model.SetRedrawHook(nullptr); }

void SheetView::setImages(const QList<QPixmap>& images) {
  m_images = images;
  // The first image's size is given for the whole list; an empty list gives 0 by 0.
  const QSize size = images.isEmpty() ? QSize(0, 0) : images.front().size();
  m_model.SetImageListSize(size.width(), size.height());
}

void SheetView::fitRowsToWindow() {
  m_model.SetClientSize(viewport()->width(), viewport()->height());
  // The result is the height to take off the view: at 300 high, a result of 7 makes it 293. The
  // client size has to be set first, so that the reckoning uses the present viewport.
  const int cut = m_model.PreSubclassWindow();
  if (cut > 0) resize(width(), height() - cut);
  syncFromModel();
}

QRect SheetView::cellRect(int row, int col) const {
  GridRect rect;
  // The empty rectangle is not valid, which callers can test for, as showRefusal does.
  if (!m_model.GetCellRect(row, col, rect)) return QRect();
  return ToQRect(rect);
}

QLineEdit* SheetView::lineEditor() const { return m_line->isVisible() ? m_line : nullptr; }

QListWidget* SheetView::optionList() const { return m_list->isVisible() ? m_list : nullptr; }

// Asks for the whole grid up to 900 by 600, plus the frame. A grid of 1200 by 400 with a frame of
// 1 gives 902 by 402.
QSize SheetView::sizeHint() const {
  const int frame = 2 * frameWidth();
  return QSize(std::min(m_model.GetTotalWidth(), 900) + frame,
               std::min(m_model.GetTotalHeight(), 600) + frame);
}

// ---- sync ----

void SheetView::syncFromModel() {
  // Work below can lead back here, as when a scroll bar appears and resizes the viewport; the
  // inner call ends at once and the outer one carries on.
  if (m_syncing) return;
  m_syncing = true;
  if (isEnabled() != m_model.IsGridEnabled()) setEnabled(m_model.IsGridEnabled());
  // Columns come first because their widths decide the scroll ranges, and the editors come last
  // because their place depends on both.
  if (m_fitColumns) fitColumns();
  syncScrollBars();
  syncEditors();
  viewport()->update();
  m_syncing = false;
  // After the flag is cleared, as the message is shown over a view that already agrees with the
  // model.
  showNewRefusal();
}

void SheetView::setFitColumnsToText(bool on) {
  m_fitColumns = on;
  // Whether the columns are to fill the client width is judged anew at the next fit.
  m_fillClient = false;
  syncFromModel();
}

int SheetView::unwrappedShortfall() const {
  if (!m_fitColumns) return 0;
  // From the view's own geometry: a hidden view's viewport learns its size only when shown.
  const QScrollBar* bar = verticalScrollBar();
  const int room = contentsRect().width() - (bar->isVisibleTo(this) ? bar->sizeHint().width() : 0);
  // How many pixels are lacking to show the columns unwrapped. With 500 needed, 480 inside the
  // frame and a bar of 17, the room is 463 and the result 37; with room to spare it is 0.
  return std::max(0, GridUnwrappedWidth(m_model) - room);
}

void SheetView::fitColumns() {
  // Columns the owner fitted to its client width (its control's reckoning) are to fill the
  // viewport, whatever size it takes: the window's growth and loss go to the value column.
  if (!m_fillClient)
    m_fillClient =
        m_model.GetClientWidth() > 0 && m_model.GetTotalWidth() == m_model.GetClientWidth();
  // Set after the test above, which needs the client width that was in force until now; setting it
  // earlier would make the test compare with the new one.
  m_model.SetClientSize(viewport()->width(), viewport()->height());
  // The fit is worked out again only when the last one can't be kept; whichever results is noted
  // for the next sync.
  if (!GridKeepFit(m_model, m_lastFit)) GridFitToClient(m_model, m_fillClient);
  m_lastFit = GridFitOf(m_model);
}

void SheetView::showNewRefusal() {
  // Counting the refusals, not comparing them, lets the same refusal show again when it happens
  // twice. The count is noted before the message is looked for, so each one is handled once.
  if (m_model.GetRefusalCount() == m_refusalsShown) return;
  m_refusalsShown = m_model.GetRefusalCount();
  const auto& refusal = m_model.GetLastRefusal();
  if (!refusal) return;
  showRefusal(refusal->cell, ToQString(refusal->Message()));
}

void SheetView::editorRefusedInput() {
  // The validator stopped this input before it reached the model, so no refusal is counted there,
  // and the sound and message come from here.
  Beep();
  // The edit goes on: only the reason.
  showRefusal(m_model.GetInPlaceEdit().cell, ToQString(kNumberCharactersOnly));
}

void SheetView::showRefusal(CellId at, const QString& text) {
  m_refusalText = text;
  // Beside the cell, which shows its old text again; it goes with the next move of the mouse
  // away from the cell or after a while, and blocks nothing.
  const QRect cell = cellRect(at.row, at.col);
  // If the cell has no rectangle, the message is placed by the whole viewport instead.
  const QRect anchor = cell.isValid() ? cell : viewport()->rect();
  QToolTip::showText(viewport()->mapToGlobal(anchor.bottomLeft()), m_refusalText, viewport(),
                     anchor, kRefusalShowMs);
}

void SheetView::syncScrollBars() {
  const Qt::ScrollBarPolicy policy =
      m_model.GetScrollBarsShown() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
  if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
  // A change of policy can show or hide a bar and so resize the viewport, which is why the size is
  // passed on after it and before the ranges are read.
  m_model.SetClientSize(viewport()->width(), viewport()->height());
  // Not under signal blockers: the scroll area shows and hides its bars on their range
  // signals. The sync's own value changes are ignored by scrollContentsBy.
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, m_model.GetMaxScrollX());
  // A page is the part that scrolls: 600 wide with 80 fixed gives 520. It stays at least 1 when
  // the fixed columns fill the viewport.
  h->setPageStep(std::max(1, viewport()->width() - m_model.GetFixedWidth()));
  // A quarter of a column, so 21 for a width of 80; the added 1 keeps the step above zero for very
  // narrow columns.
  h->setSingleStep(m_model.GetDefaultColumnWidth() / 4 + 1);
  // Must follow setRange, since a scroll bar cuts its value to the range it has at that moment.
  h->setValue(m_model.GetScrollX());
  v->setRange(0, m_model.GetMaxScrollY());
  v->setPageStep(std::max(1, viewport()->height() - m_model.GetFixedHeight()));
  v->setSingleStep(std::max(1, m_model.GetDefaultRowHeight()));
  v->setValue(m_model.GetScrollY());
}

void SheetView::syncEditors() {
  const InPlaceEdit& edit = m_model.GetInPlaceEdit();
  const CGridCellBase* cell = m_model.GetCell(edit.cell.row, edit.cell.col);

  if (edit.editor == InPlaceEditor::kLine && cell != nullptr) {
    // Text, font and caret are set only when the editor opens or moves to another cell, so a sync
    // in mid-edit doesn't disturb the typing. The geometry follows on every sync, as the cell may
    // have scrolled or changed size.
    const bool fresh = !m_line->isVisible() || m_lineCell != edit.cell;
    m_line->setGeometry(ToQRect(m_model.GetEditRect()));
    if (fresh) {
      m_lineCell = edit.cell;
      m_line->setFont(FontAtWeight(font(), cell->GetFontWeight()));
      m_line->setText(ToQString(edit.text));
      // An edit begun by typing a character already holds it, so the caret goes behind it and the
      // next one is added. Otherwise everything is selected and typing replaces it.
      if (IsTypedCharacter(edit.startKey))
        m_line->end(false);
      else
        m_line->selectAll();
      m_line->show();
      m_line->setFocus(Qt::OtherFocusReason);
    }
  } else if (m_line->isVisible()) {
    m_lineCell = CellId{};
    // Read before hiding, because hiding the editor takes its focus away. The grid takes the focus
    // back only if the editor had it, and not from some other widget.
    const bool hadFocus = m_line->hasFocus();
    m_line->hide();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
  }

  if (edit.editor == InPlaceEditor::kList && cell != nullptr) {
    const bool fresh = !m_list->isVisible() || m_listCell != edit.cell;
    if (fresh) {
      m_listCell = edit.cell;
      m_list->clear();
      for (const std::string& option : edit.options) m_list->addItem(ToQString(option));
      m_list->setFont(font());
      const QRect cellArea = ToQRect(m_model.GetEditRect());
      const QRect listArea = ToQRect(m_model.GetListRect());
      // At least as wide as the cell, and wider if the model asks for it.
      const int width = std::max(cellArea.width(), m_model.GetListDroppedWidth());
      // QRect's bottom is the last row inside: a cell at 40 with height 20 ends at 59, so one more
      // puts the list at 60, right below it.
      const QPoint at = viewport()->mapToGlobal(cellArea.bottomLeft() + QPoint(0, 1));
      // The model's list rectangle is taken to include the cell, so its height comes off: 120 less
      // 20 leaves 100.
      m_list->setGeometry(at.x(), at.y(), width, listArea.height() - cellArea.height());
      m_list->show();
      m_list->setFocus(Qt::PopupFocusReason);
    }
    // This emits currentRowChanged, which the handler ignores during a sync.
    if (m_list->currentRow() != edit.selected) m_list->setCurrentRow(edit.selected);
  } else if (m_list->isVisible()) {
    m_listCell = CellId{};
    m_list->hide();
    setFocus(Qt::OtherFocusReason);
  }
}

void SheetView::editorLostFocus() {
  // Does nothing when the sync itself hid the editor or the model has already ended the edit, as
  // after a key; otherwise the edit would be ended twice.
  if (m_syncing || m_model.GetInPlaceEdit().editor != InPlaceEditor::kLine) return;
  m_model.EndInPlaceEdit(FromQString(m_line->text()), 0);
  syncFromModel();
}

void SheetView::listHidden() {
  // The same guard as for the line editor: a list closed by the sync or by a finished edit needs
  // no second end.
  if (m_syncing || m_model.GetInPlaceEdit().editor != InPlaceEditor::kList) return;
  // Closed by a press elsewhere: the list's selected option is the edit's end.
  m_model.EndInPlaceEdit(m_model.GetInPlaceEdit().text, 0);
  syncFromModel();
}

// ---- input ----

void SheetView::applyKeyResult(KeyResult result) {
  // The editors are brought up to date before the focus moves on, so an edit that the key ended is
  // already closed by then.
  syncFromModel();
  if (result == KeyResult::kFocusNext)
    focusNextPrevChild(true);
  else if (result == KeyResult::kFocusPrevious)
    focusNextPrevChild(false);
}

void SheetView::forwardKey(QKeyEvent* event) {
  // The model gets the line's present text before the key, so a key that ends the edit works on
  // what is on screen.
  if (m_model.GetInPlaceEdit().editor == InPlaceEditor::kLine)
    m_model.SetEditText(FromQString(m_line->text()));
  const int key = GridKeyOf(event);
  KeyResult result = key != 0 ? m_model.OnKeyDown(key, KeyModifiers(event)) : KeyResult::kIgnored;
  // A key the grid doesn't use may still be typing. Only while no edit is open and Ctrl is up is
  // it taken as a character, and it then counts as handled.
  if (result == KeyResult::kIgnored && !m_model.IsEditing() &&
      !(event->modifiers() & Qt::ControlModifier)) {
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
      // Through UCS-4, so a character outside the basic plane arrives whole and not as half of a
      // surrogate pair. Only the first character of the text is passed.
      m_model.OnChar(static_cast<char32_t>(text.toUcs4().value(0)));
      result = KeyResult::kHandled;
    }
  }
  // keyPressEvent reads this flag to decide whether the base class gets the key.
  if (result == KeyResult::kIgnored)
    event->ignore();
  else
    event->accept();
  applyKeyResult(result);
}

bool SheetView::event(QEvent* event) {
  if (QKeyEvent* tab = TabKeyPress(event)) {
    forwardKey(tab);
    return true;
  }
  return QAbstractScrollArea::event(event);
}

bool SheetView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = ToQString(m_model.GetTitleTip(ToGridPoint(help->pos())));
    // An empty tip means there is nothing to show here; a tip still up from another cell is hidden
    // as well.
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      const CellId cell = m_model.HitTest(ToGridPoint(help->pos()));
      GridRect area;
      m_model.GetMergedRect(cell.row, cell.col, area);
      // The area is the whole merged cell, so the tip stays while the mouse moves within it and
      // goes when it leaves.
      QToolTip::showText(help->globalPos(), tip, viewport(), ToQRect(area));
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void SheetView::keyPressEvent(QKeyEvent* event) {
  forwardKey(event);
  if (!event->isAccepted()) QAbstractScrollArea::keyPressEvent(event);
}

void SheetView::mousePressEvent(QMouseEvent* event) {
  const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
  // Passed before the press, because the window may have moved since the last one.
  m_model.SetScreenOrigin(ScreenPoint{origin.x(), origin.y()});
  if (event->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    m_model.OnLButtonDown(ToGridPoint(event->position().toPoint()), Modifiers(event->modifiers()));
    syncFromModel();
  }
  event->accept();
}

void SheetView::mouseMoveEvent(QMouseEvent* event) {
  const GridPoint at = ToGridPoint(event->position().toPoint());
  // The model hears of movement only during a drag with the left button; without it, a move
  // changes nothing but the cursor's shape.
  if (event->buttons() & Qt::LeftButton) {
    m_model.OnMouseMove(at, Modifiers(event->modifiers()));
    syncFromModel();
  }
  switch (m_model.GetCursorAt(at)) {
    case GridCursor::kFillHandle: viewport()->setCursor(Qt::CrossCursor); break;
    case GridCursor::kSizeColumn: viewport()->setCursor(Qt::SplitHCursor); break;
    case GridCursor::kSizeRow: viewport()->setCursor(Qt::SplitVCursor); break;
    case GridCursor::kArrow: viewport()->unsetCursor(); break;
  }
}

void SheetView::mouseReleaseEvent(QMouseEvent* event) {
  const GridPoint at = ToGridPoint(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    m_model.OnLButtonUp(at, Modifiers(event->modifiers()));
  } else if (event->button() == Qt::RightButton) {
    setFocus(Qt::MouseFocusReason);
    const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
    m_model.SetScreenOrigin(ScreenPoint{origin.x(), origin.y()});
    // The right button acts on its release, and the screen origin is refreshed just before for the
    // same reason as on a press.
    m_model.OnRightClick(at, Modifiers(event->modifiers()));
  }
  syncFromModel();
  event->accept();
}

void SheetView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Qt sends this in place of the second press, so the model has already had a full press and
    // release for the first click.
    m_model.OnLButtonDblClk(ToGridPoint(event->position().toPoint()),
                            Modifiers(event->modifiers()));
    syncFromModel();
  }
  event->accept();
}

void SheetView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Passed on even when the resize comes from within a sync, where the call below returns at once.
  m_model.SetClientSize(viewport()->width(), viewport()->height());
  syncFromModel();
}

void SheetView::scrollContentsBy(int, int) {
  // Values set by syncScrollBars already come from the model; only the user's scrolling is passed
  // back. The base isn't called and no pixels are shifted, as the sync repaints the viewport.
  if (m_syncing) return;
  m_model.SetScrollPos(horizontalScrollBar()->value(), verticalScrollBar()->value());
  syncFromModel();
}

void SheetView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Carries an enabling or disabling from outside, including one through a parent widget, to the
  // model. The sync's own setEnabled is left out, and so is a state the model already has.
  if (event->type() == QEvent::EnabledChange && !m_syncing &&
      isEnabled() != m_model.IsGridEnabled())
    m_model.EnableGrid(isEnabled());
}
