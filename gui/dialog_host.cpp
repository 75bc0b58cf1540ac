// The dialog host: widgets made and set from the dialog model, input forwarded to it.
#include "gui/dialog_host.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTextCursor>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QTextCursor>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "gui/views/control_views.h"
#include "gui/help_marks.h"
#include "gui/plot_windows.h"
#include "gui/qt_text.h"
#include "gui/views/sheet_view.h"
#include "ui/dialog/edit_controls.h"

namespace {

// A caption's mnemonic marks dropped for a label ("&&" is a literal '&').
QString LabelText(const std::string& text) {
  QString out;
  const QString in = ToQString(text);
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') out += '&';
      ++i;
      if (i < in.size() && in[i] != '&') out += in[i];
      continue;
    }
    out += in[i];
  }
  return out;
}

// Line breaks are CR LF in the model and LF in the widgets.
// A multi-line edit shows CR LF as one line break and gives its breaks back as LF.
QString ToWidgetText(const std::string& text) { return ToQString(text).replace("\r\n", "\n"); }
std::string FromWidgetText(const QString& text) { return FromQString(text); }

// A position in the widget's text as a byte offset of the model's UTF-8 text, whose CR LF is one
// character there.
int ModelOffset(const std::string& text, int position) {
  int widget = 0;
  size_t i = 0;
  while (i < text.size() && widget < position) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    const size_t length = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 1;
    widget += length == 4 ? 2 : 1;  // beyond the basic plane: two UTF-16 units
    i += length;
  }
  return static_cast<int>(std::min(i, text.size()));
}

// A byte offset of the model's UTF-8 text as a position in the widget's text.
int WidgetPosition(const std::string& text, int offset) {
  const size_t end = std::min(text.size(), static_cast<size_t>(std::max(offset, 0)));
  return static_cast<int>(ToWidgetText(text.substr(0, end)).size());
}

QStyle::StandardPixmap IconPixmap(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::kInformation: return QStyle::SP_MessageBoxInformation;
    case DialogIcon::kQuestion: return QStyle::SP_MessageBoxQuestion;
    case DialogIcon::kWarning: return QStyle::SP_MessageBoxWarning;
    case DialogIcon::kError: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_ComputerIcon;
  }
}

void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  QStringList wanted;
  for (const std::string& s : items) wanted << ToQString(s);
  QStringList present;
  for (int i = 0; i < box->count(); ++i) present << box->itemText(i);
  if (present == wanted) return;
  box->clear();
  box->addItems(wanted);
}

bool SetItems(QListWidget* list, const std::vector<std::string>& items) {
  QStringList wanted;
  for (const std::string& s : items) wanted << ToQString(s);
  QStringList present;
  for (int i = 0; i < list->count(); ++i) present << list->item(i)->text();
  if (present == wanted) return false;
  list->clear();
  list->addItems(wanted);
  return true;
}

}  // namespace

// A list box that knows how wide its items are: an item cut at the right shows its whole text
// as a tip, and the window can be sized to show them all.
class ListBoxView : public QListWidget {
 public:
  using QListWidget::QListWidget;

  int widestItemWidth() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (int i = 0; i < count(); ++i)
      widest = std::max(widest, itemDelegate()->sizeHint(option, indexFromItem(item(i))).width());
    return widest;
  }
  // The width the items get inside the frame, less a vertical scroll bar when they need one.
  int itemRoom() const {
    const int frame = 2 * frameWidth();
    int room = width() - frame;
    const int rowHeight = count() > 0 ? std::max(1, sizeHintForRow(0)) : 0;
    if (count() * rowHeight > height() - frame)
      room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return room;
  }

 protected:
  bool viewportEvent(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* hit = itemAt(help->pos());
    const QRect shown = hit ? visualItemRect(hit) : QRect();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int needed = hit ? itemDelegate()->sizeHint(option, indexFromItem(hit)).width() : 0;
    if (hit && (shown.left() < 0 || shown.left() + needed > viewport()->width())) {
      QToolTip::showText(help->globalPos(), hit->text(), viewport(), shown);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
};

namespace {

// True when the window is the owner or is owned by it, at any depth.
bool IsOwnedWindowOf(const QWidget* window, const QWidget* owner) {
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}

}  // namespace

DialogHost::DialogHost(CDialogZOLT& model, QWidget* parent, bool embedded)
    : QDialog(parent), m_model(model), m_embedded(embedded) {
  setFont(DialogFont());
  m_model.SetChangeHook([this] { queueSync(); });
  if (embedded) {
    setWindowFlags(Qt::Widget);
    return;
  }
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (m_model.IsResizable()) flags |= Qt::WindowMinMaxButtonsHint;
  setWindowFlags(flags);
}

DialogHost::~DialogHost() {
  closeOwnedPlots();
  m_model.SetChangeHook(nullptr);
}

void DialogHost::closeOwnedPlots() {
  // A plot shows what its dialog holds: it goes with the dialog. Closing tells the frame and
  // deletes the window; the list is taken first, as closing changes the children.
  std::vector<QPointer<QWidget>> plots;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget->isWindow() && dynamic_cast<PlotHostWindow*>(widget))
      plots.emplace_back(widget);
  }
  for (const QPointer<QWidget>& plot : plots)
    if (plot) plot->close();
}

void DialogHost::done(int result) {
  closeOwnedPlots();
  QDialog::done(result);
}

bool DialogHost::start() {
  if (!m_model.BeginModal()) return false;
  if (!m_embedded) m_model.WidenForTitle();
  build();
  m_started = true;
  resize(m_model.ClientWidth(), m_model.ClientHeight());
  sync();
  if (m_model.IsEnded()) return false;
  growForContents();
  show();
  if (QWidget* w = widgetFor(m_model.GetFocusId())) {
    const QSignalBlocker guard(w);
    m_syncing = true;
    w->setFocus(Qt::OtherFocusReason);
    m_syncing = false;
  }
  return true;
}

void DialogHost::startEmbedded() {
  build();
  m_started = true;
  sync();
  show();
}

int DialogHost::run() {
  // Modal to its owner's windows only: a parentless window beside it (the validation list) and
  // the plot windows it owns stay usable.
  setWindowModality(Qt::WindowModal);
  if (!start()) return m_model.GetResult();
  if (m_model.IsEnded()) return m_model.GetResult();
  exec();
  return m_model.GetResult();
}

QWidget* DialogHost::widgetFor(int id) const {
  const auto& controls = m_model.Controls();
  for (size_t i = 0; i < controls.size() && i < m_widgets.size(); ++i)
    if (controls[i]->Id() == id) return m_widgets[i];
  return nullptr;
}

ViewHost* DialogHost::embedPage(CDialogZOLT& page, QWidget* parent) {
  auto* host = new DialogHost(page, parent, true);
  host->startEmbedded();
  return host;
}

SheetView* DialogHost::sheetFor(int id) const { return qobject_cast<SheetView*>(widgetFor(id)); }

int DialogHost::idOf(QObject* widget) const {
  const auto& controls = m_model.Controls();
  for (size_t i = 0; i < controls.size() && i < m_widgets.size(); ++i)
    if (m_widgets[i] == widget) return controls[i]->Id();
  return 0;
}

// ---------------------------------------------------------------- widgets

void DialogHost::build() {
  for (const auto& control : m_model.Controls()) {
    QWidget* w = makeWidget(*control);
    w->installEventFilter(this);
    m_widgets.push_back(w);
  }
  // Group boxes lie under the controls they frame.
  for (size_t i = 0; i < m_widgets.size(); ++i)
    if (m_model.Controls()[i]->Kind() == ControlKind::kGroupBox) m_widgets[i]->lower();
}

QWidget* DialogHost::makeWidget(DialogControl& control) {
  const int id = control.Id();
  if (QWidget* view = MakeControlView(control, *this, [this] { afterInput(); })) {
    if (auto* line = qobject_cast<QLineEdit*>(view)) line->setMouseTracking(true);
    return view;
  }
  switch (control.Kind()) {
    case ControlKind::kButton: {
      auto* b = new QPushButton(this);
      b->setAutoDefault(false);  // Enter is the model's
      connect(b, &QPushButton::clicked, this, [this, id] {
        m_model.UserClick(id);
        afterInput();
      });
      return b;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      QAbstractButton* b = control.Kind() == ControlKind::kCheckBox
                               ? static_cast<QAbstractButton*>(new QCheckBox(this))
                               : new QRadioButton(this);
      b->setAutoExclusive(false);  // the model clears the group
      connect(b, &QAbstractButton::clicked, this, [this, id] {
        m_model.UserClick(id);
        afterInput();
      });
      return b;
    }
    case ControlKind::kEdit: {
      auto& edit = static_cast<CEditControl&>(control);
      if (edit.IsMultiLine()) {
        auto* e = new QPlainTextEdit(this);
        auto* zolt = dynamic_cast<CEditZOLT*>(&edit);
        // The widget's caret and selection, as byte offsets of the model's text.
        auto noteCursor = [e, zolt] {
          if (!zolt) return;
          const QTextCursor cursor = e->textCursor();
          zolt->SetSel(ModelOffset(zolt->Text(), cursor.anchor()),
                       ModelOffset(zolt->Text(), cursor.position()));
        };
        connect(e, &QPlainTextEdit::textChanged, this, [this, id, e, noteCursor] {
          if (m_syncing) return;
          m_model.UserSetText(id, FromWidgetText(e->toPlainText()));
          noteCursor();
          afterInput();
        });
        connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, noteCursor] {
          if (!m_syncing) noteCursor();
        });
        e->setMouseTracking(true);
        return e;
      }
      auto* e = new QLineEdit(this);
      if (edit.IsDigitsOnly())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
      connect(e, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        m_model.UserSetText(id, FromQString(text));
        afterInput();
      });
      e->setMouseTracking(true);
      return e;
    }
    case ControlKind::kGroupBox: return new QGroupBox(this);
    case ControlKind::kComboBox: {
      auto& list = static_cast<CListControl&>(control);
      auto* zolt = dynamic_cast<CComboBoxZOLT*>(&list);
      QComboBox* c = zolt ? new ZoltComboBox(*zolt, this) : new QComboBox(this);
      c->setEditable(!list.IsDropDownList());
      connect(c, &QComboBox::activated, this, [this, id](int index) {
        m_model.UserChoose(id, index);
        afterInput();
      });
      if (c->lineEdit()) {
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, id](const QString& text) {
          m_model.UserSetText(id, FromQString(text));
          afterInput();
        });
      }
      c->setMouseTracking(true);
      return c;
    }
    case ControlKind::kListBox: {
      auto& list = static_cast<CListControl&>(control);
      auto* l = new ListBoxView(this);
      if (list.IsMultiSelect()) {
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        connect(l, &QListWidget::itemClicked, this, [this, id, l](QListWidgetItem* item) {
          m_model.UserToggleSelection(id, l->row(item));
          afterInput();
        });
      } else {
        connect(l, &QListWidget::currentRowChanged, this, [this, id](int row) {
          if (m_syncing || row < 0) return;
          m_model.UserChoose(id, row);
          afterInput();
        });
      }
      connect(l, &QListWidget::itemDoubleClicked, this, [this, id] {
        m_model.UserDoubleClick(id);
        afterInput();
      });
      return l;
    }
    case ControlKind::kDateTime: {
      auto* d = new QDateTimeEdit(this);
      d->setCalendarPopup(true);
      const QLocale locale;
      QString format = locale.dateFormat(QLocale::ShortFormat);
      if (control.HasStyle(kStyleShowTime))
        format += " " + locale.timeFormat(QLocale::LongFormat).remove(" t");
      d->setDisplayFormat(format.trimmed());
      if (control.HasStyle(kStyleRight)) d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, id](const QDateTime& value) {
        if (m_syncing) return;
        const QDate date = value.date();
        const QTime time = value.time();
        m_model.UserSetDate(id, DialogDate{date.year(), date.month(), date.day(), time.hour(),
                                           time.minute(), time.second()});
        afterInput();
      });
      return d;
    }
    case ControlKind::kSizeGrip: return new QSizeGrip(this);
    case ControlKind::kIcon: return new QLabel(this);
    case ControlKind::kGrid: {
      auto& grid = static_cast<CGridControl&>(control);
      auto* view = new SheetView(grid.Grid(), this);
      // A grid that asked for an image list by its size (the parameter sheets) shows the help marks.
      if (grid.Grid().GetImageWidth() > 0)
        view->setImages(HelpMarkImages(grid.Grid().GetImageWidth()));
      // The border the model leaves around the grid's client area.
      view->setFrameStyle(QFrame::Box | QFrame::Plain);
      view->setLineWidth(CGridControl::kBorder);
      // The grid measures its text with the application's font (the text-metrics service).
      view->setFont(QApplication::font());
      // Widths written for another font would cut the texts; the window's growth goes to the values.
      view->setFitColumnsToText(true);
      return view;
    }
    case ControlKind::kStatic:
    default: {
      auto* l = new QLabel(this);
      l->setTextFormat(Qt::PlainText);
      return l;
    }
  }
}

void DialogHost::queueSync() {
  if (m_syncing || m_syncPending || !m_started) return;
  m_syncPending = true;
  QTimer::singleShot(0, this, [this] {
    m_syncPending = false;
    sync();
  });
}

void DialogHost::afterInput() { sync(); }

void DialogHost::sync() {
  if (m_syncing || !m_started) return;
  m_syncing = true;
  setWindowTitle(ToQString(m_model.GetTitle()));
  int minWidth = 0, minHeight = 0;
  if (!m_model.IsResizable()) {
    setFixedSize(m_model.ClientWidth(), m_model.ClientHeight());
  } else if (m_model.GetMinTrackSize(minWidth, minHeight)) {
    setMinimumSize(minWidth, minHeight);
  }
  const auto& controls = m_model.Controls();
  for (size_t i = 0; i < controls.size() && i < m_widgets.size(); ++i)
    syncControl(*controls[i], m_widgets[i]);
  if (QWidget* focus = widgetFor(m_model.GetFocusId())) {
    // A control inside the focused one (a page's grid inside a tab control) keeps the focus.
    const QWidget* now = QApplication::focusWidget();
    const bool held = focus->hasFocus() || (now && focus->isAncestorOf(now));
    if (isVisible() && !held && focus->isEnabled() && focus->isVisible())
      focus->setFocus(Qt::OtherFocusReason);
  }
  m_syncing = false;
  if (m_listItemsChanged && isVisible()) growForContents();
  if (m_model.IsEnded() && isVisible()) done(m_model.GetResult());
}

void DialogHost::growForContents() {
  m_listItemsChanged = false;
  if (m_embedded || !m_model.IsResizable() || m_growing) return;
  m_growing = true;
  // The model decides which controls take the width; each pass asks for what the most cut list
  // or grid still lacks, scaled by the share of the growth it got in the pass before.
  const QScreen* shown = screen();
  const int widest =
      shown ? shown->availableGeometry().width() - (frameGeometry().width() - width()) : width();
  double share = 1.0;
  for (int pass = 0; pass < 4; ++pass) {
    QWidget* worst = nullptr;
    int shortfall = 0;
    for (QWidget* w : m_widgets) {
      if (!w->isVisibleTo(this)) continue;
      int lack = 0;
      if (auto* list = dynamic_cast<ListBoxView*>(w)) {
        lack = list->widestItemWidth() - list->itemRoom();
      } else if (auto* sheet = dynamic_cast<SheetView*>(w)) {
        lack = sheet->unwrappedShortfall();
      }
      if (lack > shortfall) {
        shortfall = lack;
        worst = w;
      }
    }
    if (worst == nullptr) break;
    const int grow = std::min(static_cast<int>(std::ceil(shortfall / share)), widest - width());
    if (grow <= 0) break;
    const int before = worst->width();
    const int newWidth = width() + grow;
    m_model.OnSize(SIZE_RESTORED, newWidth, height());
    resize(newWidth, height());
    sync();
    const int gained = worst->width() - before;
    if (gained <= 0) break;
    share = static_cast<double>(gained) / grow;
  }
  m_growing = false;
}

void DialogHost::syncControl(DialogControl& control, QWidget* w) {
  const QSignalBlocker guard(w);
  const ControlRect& r = control.Rect();
  QRect geometry(r.left, r.top, r.width, r.height);
  if (auto* view = dynamic_cast<ControlView*>(w)) {
    if (w->geometry() != geometry) w->setGeometry(geometry);
    view->syncFromModel();
    if (w->isEnabled() != control.IsEnabled()) w->setEnabled(control.IsEnabled());
    if (w->isVisibleTo(this) != control.IsVisible()) w->setVisible(control.IsVisible());
    return;
  }
  const QString text = ToQString(control.Text());
  switch (control.Kind()) {
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      if (b->text() != text) b->setText(text);
      if (auto* push = qobject_cast<QPushButton*>(b))
        push->setDefault(control.HasStyle(kStyleDefault));
      if (auto* check = dynamic_cast<CCheckControl*>(&control)) b->setChecked(check->IsChecked());
      break;
    }
    case ControlKind::kEdit: {
      auto& edit = static_cast<CEditControl&>(control);
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text) e->setText(text);
        e->setReadOnly(edit.IsReadOnly());
      } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        const QString shown = ToWidgetText(control.Text());
        const QString before = p->toPlainText();
        if (before != shown) {
          // A growing log takes only its new lines, so long logs stay cheap to show.
          if (!before.isEmpty() && shown.startsWith(before)) {
            QTextCursor end(p->document());
            end.movePosition(QTextCursor::End);
            end.insertText(shown.mid(before.size()));
          } else {
            p->setPlainText(shown);
          }
          // A caret the model keeps at the end of the text stays in view there.
          const auto* zolt = dynamic_cast<const CEditZOLT*>(&control);
          if (zolt && zolt->SelEnd() >= static_cast<int>(control.Text().size())) {
            p->moveCursor(QTextCursor::End);
            p->ensureCursorVisible();
          }
        }
        p->setReadOnly(edit.IsReadOnly());
        // A multi-line house edit keeps its selection in the model.
        if (auto* zolt = dynamic_cast<CEditZOLT*>(&edit)) {
          QTextCursor cursor = p->textCursor();
          const int anchor = WidgetPosition(control.Text(), zolt->SelStart());
          const int position = WidgetPosition(control.Text(), zolt->SelEnd());
          if (cursor.anchor() != anchor || cursor.position() != position) {
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            p->setTextCursor(cursor);
            p->ensureCursorVisible();
          }
        }
      }
      break;
    }
    case ControlKind::kStatic: {
      auto* l = static_cast<QLabel*>(w);
      const QString shown = LabelText(control.Text());
      if (l->text() != shown) l->setText(shown);
      Qt::Alignment align = Qt::AlignTop;
      align |= control.HasStyle(kStyleCenter)  ? Qt::AlignHCenter
               : control.HasStyle(kStyleRight) ? Qt::AlignRight
                                               : Qt::AlignLeft;
      l->setAlignment(align);
      // A label taller than one line wraps its words, as the dialogs' statics do.
      l->setWordWrap(r.height >= 2 * l->fontMetrics().height());
      if (control.HasStyle(kStyleSunken)) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
    }
    case ControlKind::kGroupBox: {
      auto* g = static_cast<QGroupBox*>(w);
      if (g->title() != text) g->setTitle(text);
      break;
    }
    case ControlKind::kComboBox: {
      auto& list = static_cast<CListControl&>(control);
      auto* c = static_cast<QComboBox*>(w);
      SetItems(c, list.Items());
      c->setCurrentIndex(list.GetCurSel());
      if (c->isEditable() && c->currentText() != text) c->setEditText(text);
      // The template's height is the dropped list's; the closed box is as tall as it needs.
      geometry.setHeight(c->sizeHint().height());
      break;
    }
    case ControlKind::kListBox: {
      auto& list = static_cast<CListControl&>(control);
      auto* l = static_cast<QListWidget*>(w);
      if (SetItems(l, list.Items())) m_listItemsChanged = true;
      for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(list.GetSel(i));
      if (!list.IsMultiSelect()) l->setCurrentRow(list.GetCurSel());
      break;
    }
    case ControlKind::kDateTime: {
      const DialogDate& d = static_cast<CDateTimeControl&>(control).GetDate();
      static_cast<QDateTimeEdit*>(w)->setDateTime(
          QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second)));
      break;
    }
    case ControlKind::kIcon: {
      auto* l = static_cast<QLabel*>(w);
      const int size = std::min(r.width, r.height);
      const DialogIcon icon = static_cast<CIconControl&>(control).Icon();
      if (icon == DialogIcon::kHelpMark)
        l->setPixmap(HelpMarkImages(size).value(0));  // on a white ground
      else
        l->setPixmap(style()->standardIcon(IconPixmap(icon)).pixmap(size, size));
      break;
    }
    default: break;
  }
  if (w->geometry() != geometry) w->setGeometry(geometry);
  if (w->isEnabled() != control.IsEnabled()) w->setEnabled(control.IsEnabled());
  if (w->isVisibleTo(this) != control.IsVisible()) w->setVisible(control.IsVisible());
}

// ---------------------------------------------------------------- input

bool DialogHost::eventFilter(QObject* watched, QEvent* event) {
  if (!m_syncing && m_started) {
    const int id = idOf(watched);
    if (id != 0 && event->type() == QEvent::FocusIn) {
      m_model.UserFocus(id);
      queueSync();
    } else if (id != 0 && event->type() == QEvent::MouseMove) {
      m_model.OnControlMouseMove(id);
    } else if (id != 0 && event->type() == QEvent::KeyPress &&
               qobject_cast<QRadioButton*>(watched)) {
      // The radios are not exclusive in Qt (the model keeps the group), so Qt's arrow keys
      // would only move the focus; as on a desktop, they select.
      const int key = static_cast<QKeyEvent*>(event)->key();
      const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                       : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                   : 0;
      if (step != 0 && m_model.UserArrowKey(id, step)) {
        afterInput();
        if (QWidget* w = widgetFor(m_model.GetFocusId())) w->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DialogHost::keyPressEvent(QKeyEvent* event) {
  if (m_embedded) {
    // A page's Enter and Esc are its dialog's.
    event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_model.PressEnter();
      afterInput();
      return;
    case Qt::Key_Escape:
      m_model.PressEscape();
      afterInput();
      return;
    default: QDialog::keyPressEvent(event);
  }
}

void DialogHost::reject() {
  // The close box (and any other reject): the model decides whether the window closes.
  m_model.CloseBox();
  afterInput();
}

void DialogHost::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!m_started || m_syncing || m_minimized) return;
  m_model.OnSize(isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, width(), height());
  sync();
}

void DialogHost::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  const QPoint origin = m_embedded ? mapToGlobal(QPoint(0, 0)) : frameGeometry().topLeft();
  m_model.SetWindowOrigin(origin.x(), origin.y());
}

void DialogHost::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !m_started) return;
  if (isMinimized()) {
    m_minimized = true;
    m_model.OnSize(SIZE_MINIMIZED, 0, 0);
  } else if (m_minimized) {
    m_minimized = false;
    m_model.OnSize(isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, width(), height());
    sync();
  }
}

QWidget* ModalDialogOwner() {
  QWidget* active = QApplication::activeWindow();
  QWidget* modal = QApplication::activeModalWidget();
  if (active && (!modal || IsOwnedWindowOf(active, modal))) return active;
  if (modal) return modal;
  return GetPlotMainWindow();
}

int QtModalRunner::Run(CDialogZOLT& dialog) {
  DialogHost host(dialog, ModalDialogOwner());
  return host.run();
}
