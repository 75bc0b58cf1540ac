// The Qt service bindings.
#include "gui/qt_services.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <map>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include "gui/dialog_host.h"
#include "gui/modeless_dialog_host.h"
#include "gui/plot_renderer.h"
#include "gui/plot_windows.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/modal.h"
#include "ui/plot/plot.h"

// Recurses into submenus with the same ids map, so one lookup finds a command at any depth.
// Separators and submenu titles get no entry in it.
void FillQMenu(QMenu& menu, const std::vector<PopupMenuItem>& items, std::map<QAction*, int>& ids) {
  for (const PopupMenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    // A non-empty submenu makes the item a title: its id and check mark are not used.
    if (!item.submenu.empty()) {
      QMenu* sub = menu.addMenu(ToQString(item.text));
      sub->setEnabled(item.enabled);
      FillQMenu(*sub, item.submenu, ids);
      continue;
    }
    QAction* action = menu.addAction(ToQString(item.text));
    action->setEnabled(item.enabled);
    // An unchecked item stays a plain action; only a checked one is made checkable.
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    ids[action] = item.id;
  }
}

namespace {

// Owns every service object. The setters in InstallQtServices get raw pointers into it, so it has
// to stay in place until RemoveQtServices has cleared them.
struct QtBindings {
  QtPopupMenuService menus;
  QtClipboardService clipboard;
  // Made on the heap at install time, because it needs the application font and has no default
  // constructor.
  std::unique_ptr<QtTextMetrics> metrics;
  QtMessageService messages;
  QtBusyHook busy;
  QtScreenDpi dpi;
  QtBeep beep;
  QtFileDialogService files;
  QtImageFileService images;
  QtModalRunner modal;
  QtPlotHostFactory plots;
  QtModelessPresenter modeless;
  QtTimerService timers;
  KeyStateTracker keys;
};
// Null before the first install and again after RemoveQtServices.
std::unique_ptr<QtBindings> g_bindings;

// Message boxes and file dialogs belong where a modal dialog would: above the window they block.
QWidget* DialogParent() { return ModalDialogOwner(); }

// The part shared by opening and saving; the callers set the accept mode and file mode first.
// Empty request fields leave Qt's defaults alone.
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
  if (!request.title.empty()) dialog.setWindowTitle(ToQString(request.title));
  const QString filter = ToQtFileFilter(request.filter);
  if (!filter.isEmpty()) {
    // Takes apart what ToQtFileFilter joined, so the separator must be the same in both.
    const QStringList filters = filter.split(";;");
    dialog.setNameFilters(filters);
    // The request counts filters from 1: 2 selects filters[1], while 0 or a number past the end
    // selects nothing.
    const int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
  }
  if (request.anyLetterCase) {
    // Qt's own dialog matches names without regard to case; a desktop's native one may not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  }
  std::string ext = request.defaultExtension;
  // Qt is given the suffix without its dot: ".txt" becomes "txt".
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (!ext.empty()) dialog.setDefaultSuffix(ToQString(ext));
  // Has to follow the DontUseNativeDialog choice above, since the detail view it looks for belongs
  // to Qt's own dialog.
  FitFileDialogColumns(dialog);
  if (!request.initialPath.empty()) {
    const QString initial = ToQString(request.initialPath);
    // A trailing slash marks a folder: "/data/" opens there with no name filled in, "/data/a.txt"
    // opens /data with a.txt selected, and "/data" counts as a file named data in the root.
    if (request.initialPath.back() == '/') {
      dialog.setDirectory(initial);
    } else {
      dialog.setDirectory(QFileInfo(initial).absolutePath());
      dialog.selectFile(QFileInfo(initial).fileName());
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- menus, clipboard, metrics

void FitFileDialogColumns(QFileDialog& dialog) {
  // Qt's own dialog (no desktop dialog on a bare window manager) opens too narrow for its detail
  // columns: Size, Type and Date take what their texts need, the name the rest.
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  // With a native dialog there is no such view, and the size is left to the desktop.
  if (!details) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  // Starts at 1 because column 0, the name, was set to stretch above.
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  const QScreen* screen = dialog.screen();
  // On a screen with 800 x 600 available the dialog becomes 800 x 520; without a screen the full
  // wanted size stands.
  const QSize room = screen ? screen->availableSize() : QSize(kFileDialogWidth, kFileDialogHeight);
  dialog.resize(std::min(kFileDialogWidth, room.width()),
                std::min(kFileDialogHeight, room.height()));
}

// Blocks until the menu closes, then turns the chosen action back into its command id.
int QtPopupMenuService::Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) {
  QMenu menu;
  std::map<QAction*, int> ids;
  FillQMenu(menu, items, ids);
  QAction* chosen = menu.exec(QPoint(at.x, at.y));
  const auto it = ids.find(chosen);
  // A dismissed menu yields a null action, which is not in the map, so 0 means nothing was chosen.
  // A command with id 0 could not be told from that.
  return it == ids.end() ? 0 : it->second;
}

std::string QtClipboardService::GetText() {
  return FromQString(QGuiApplication::clipboard()->text());
}

void QtClipboardService::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

// Works on a copy, so m_font keeps its own weight. The number goes to Qt as it stands, without any
// mapping.
QFont QtTextMetrics::FontAt(int weight) const {
  QFont font = m_font;
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

// Measures in fractions of a pixel: 41.2 gives 42.
int QtTextMetrics::TextWidth(const std::string& text, int weight) const {
  // Rounded up: a column sized to its text must not elide it.
  return static_cast<int>(
      std::ceil(QFontMetricsF(FontAt(weight)).horizontalAdvance(ToQString(text))));
}

// The distance from one baseline to the next, so it includes the font's leading as well as its
// height.
int QtTextMetrics::LineHeight(int weight) const {
  return QFontMetrics(FontAt(weight)).lineSpacing();
}

// ---------------------------------------------------------------- messages, cursor, DPI, bell

int QtMessageService::Show(int severity, const std::string& text, MessageButtons buttons,
                           int defaultAnswer) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (severity) {
    case 0: icon = QMessageBox::Information; break;
    case 1: icon = QMessageBox::Question; break;
    case 2: icon = QMessageBox::Warning; break;
    case 3: icon = QMessageBox::Critical; break;
    default: break;
  }
  QMessageBox box(icon, QStringLiteral("QV-7"), ToQString(text), QMessageBox::NoButton,
                  DialogParent());
  // Ties each button to the caller's answer code, so the result does not depend on Qt's own button
  // values.
  std::map<QAbstractButton*, int> answers;
  auto add = [&](QMessageBox::StandardButton which, int answer) {
    QAbstractButton* b = box.addButton(which);
    answers[b] = answer;
    // When defaultAnswer matches none of the buttons, the choice of default is left to Qt.
    if (answer == defaultAnswer) box.setDefaultButton(static_cast<QPushButton*>(b));
    return b;
  };
  if (buttons == MessageButtons::YesNoCancel) {
    add(QMessageBox::Yes, kAnswerYes);
    add(QMessageBox::No, kAnswerNo);
    // As the escape button, Cancel is also what Esc and closing the window answer.
    box.setEscapeButton(add(QMessageBox::Cancel, kAnswerCancel));
  } else {
    box.setEscapeButton(add(QMessageBox::Ok, kAnswerOk));
  }
  box.exec();
  const auto it = answers.find(box.clickedButton());
  // If no known button was clicked, the answer is the one the escape button would give.
  return it == answers.end() ? (buttons == MessageButtons::YesNoCancel ? kAnswerCancel : kAnswerOk)
                             : it->second;
}

// Qt keeps override cursors on a stack, so each Begin needs its own End; with nested pairs the
// wait cursor stays until the outermost End.
void QtBusyHook::Begin() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtBusyHook::End() { QApplication::restoreOverrideCursor(); }

// Rounds to the nearest whole number, 119.6 to 120, and falls back to 96 when there is no primary
// screen.
int QtScreenDpi::HorizontalDpi() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
}

int QtScreenDpi::VerticalDpi() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

void QtBeep::Beep() { QApplication::beep(); }

// ---------------------------------------------------------------- file dialogs

QString ToQtFileFilter(const std::string& filter) {
  // A pair named "Text files (*.txt)" with the patterns *.txt and *.log becomes "Text files (*.txt
  // *.log)". When no pairs are parsed the result is empty, and SetUpFileDialog then sets no
  // filter.
  QStringList out;
  for (const FileFilter& f : ParseFileFilter(filter)) {
    // Qt reads the patterns from the parentheses; those of the pair are the ones that count.
    QString name = ToQString(f.name);
    const int paren = name.lastIndexOf('(');
    // The test is paren > 0, not >= 0, so a name that is nothing but parentheses is kept instead
    // of becoming empty.
    if (paren > 0 && name.endsWith(')')) name = name.left(paren).trimmed();
    QStringList patterns;
    for (const std::string& p : f.patterns) patterns << ToQString(p);
    out << name + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

// Appends the chosen files to paths without clearing it first; a cancelled dialog leaves it as it
// was.
bool QtFileDialogService::OpenFiles(const FileDialogRequest& request,
                                    std::vector<std::string>& paths) {
  QFileDialog dialog(DialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // multiSelect counts only together with mustExist, as AnyFile stands for a single name that need
  // not exist.
  if (request.mustExist)
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
  else
    dialog.setFileMode(QFileDialog::AnyFile);
  SetUpFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (const QString& f : dialog.selectedFiles()) paths.push_back(FromQString(f));
  return !paths.empty();
}

// Changes path only when it returns true.
bool QtFileDialogService::SaveFile(const FileDialogRequest& request, std::string& path) {
  QFileDialog dialog(DialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's option is the negative of the request's flag, hence the inversion.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  SetUpFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = FromQString(dialog.selectedFiles().front());
  return true;
}

// ---------------------------------------------------------------- picture files

QImage ToQImage(const ImageData& image) {
  // An empty picture becomes a null QImage, which FromQImage turns back into an empty ImageData.
  if (image.IsEmpty()) return QImage();
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    // Pixels are stored unchanged as 32-bit QRgb values, alpha in the top byte.
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width; ++x) line[x] = image.At(x, y);
  }
  return out;
}

ImageData FromQImage(const QImage& source) {
  ImageData image;
  if (source.isNull()) return image;
  // Whatever the source format, each pixel is one QRgb after this, which the row copy below relies
  // on.
  const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
  image.width = argb.width();
  image.height = argb.height();
  // The cast comes before the product, so that 50000 x 50000 is computed in size_t and does not
  // overflow int. Rows lie one after another without padding; row y starts at y * width.
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    std::copy(line, line + image.width,
              image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width);
  }
  return image;
}

// Leaves image untouched when the file cannot be loaded.
bool QtImageFileService::Read(const std::string& path, ImageData& image) {
  QImage read;
  if (!read.load(ToQString(path)) || read.isNull()) return false;
  image = FromQImage(read);
  return true;
}

bool QtImageFileService::WriteBitmap(const std::string& path, const ImageData& image) {
  if (image.IsEmpty()) return false;
  // RGB32 drops the alpha channel before the file is written.
  return ToQImage(image).convertToFormat(QImage::Format_RGB32).save(ToQString(path), "BMP");
}

// ---------------------------------------------------------------- application

void PrepareWidgetApplication() {
  // Must run after the QApplication is made, because on Unix its constructor takes the locale from
  // the environment. With "C", printf and strtod use a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  // Must come before the first DialogFont call, which measures the font once and keeps the result.
  InstallFontSubstitutions();
  // One font for every window, as the dialogs are laid out for it.
  QApplication::setFont(DialogFont());
}

bool EnsureWidgetApplication() {
  // An application that exists already is only checked, not prepared; its maker calls
  // PrepareWidgetApplication.
  if (QCoreApplication::instance())
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "qv7";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
  PrepareWidgetApplication();
  return true;
}

// Deletes at once, unlike Stop, so the service must not be destroyed from inside a timer callback.
QtTimerService::~QtTimerService() {
  for (auto& [key, timer] : m_timers) delete timer;
}

void QtTimerService::Start(const void* owner, int id, int intervalMs,
                           std::function<void()> callback) {
  // Starting a pair that is already running replaces its timer, interval and callback.
  Stop(owner, id);
  // Has no parent: m_timers owns it until Stop or the destructor. It fires repeatedly, as it is
  // not single-shot.
  auto* timer = new QTimer;
  timer->setInterval(intervalMs);
  // With the timer as context object, the connection and the stored callback go when the timer
  // does.
  QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
  m_timers[{owner, id}] = timer;
  timer->start();
}

void QtTimerService::Stop(const void* owner, int id) {
  const auto it = m_timers.find({owner, id});
  if (it == m_timers.end()) return;
  // Stopping from the timer's own callback: the timer goes once the callback returned.
  it->second->stop();
  it->second->deleteLater();
  // The entry goes right away, so a callback may call Stop and then Start with the same pair and
  // get a new timer.
  m_timers.erase(it);
}

// Only Tab and Esc are tracked; other keys report as not held.
bool KeyStateTracker::isDown(int key) const {
  if (key == kKeyCodeTab) return m_tab;
  if (key == kKeyCodeEscape) return m_escape;
  return false;
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    // A held key can produce repeated release and press events; skipping them keeps the flag
    // steady until the real release.
    if (!key->isAutoRepeat()) {
      // Shift+Tab arrives as Key_Backtab, so both codes count as the Tab key.
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) m_tab = down;
      if (key->key() == Qt::Key_Escape) m_escape = down;
    }
  }
  // Only observes: the base class returns false, and the event goes on to its target.
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- installing

void InstallQtServices() {
  g_bindings = std::make_unique<QtBindings>();
  // The font is copied now, so PrepareWidgetApplication has to have set it before; later font
  // changes do not reach the metrics.
  g_bindings->metrics = std::make_unique<QtTextMetrics>(QApplication::font());
  SetPopupMenuService(&g_bindings->menus);
  SetClipboardService(&g_bindings->clipboard);
  SetTextMetricsService(g_bindings->metrics.get());
  SetMessageService(&g_bindings->messages);
  SetBusyHook(&g_bindings->busy);
  SetScreenDpiSource(&g_bindings->dpi);
  SetBeepService(&g_bindings->beep);
  SetFileDialogService(&g_bindings->files);
  SetImageFileService(&g_bindings->images);
  SetModalRunner(&g_bindings->modal);
  SetPlotHostFactory(&g_bindings->plots);
  SetModelessDialogPresenter(&g_bindings->modeless);
  SetTimerService(&g_bindings->timers);
  // A filter on the application object sees key events whichever window has the focus.
  qApp->installEventFilter(&g_bindings->keys);
  // Captures a raw pointer into g_bindings, so the query must be cleared before the bindings go.
  SetKeyStateQuery([keys = &g_bindings->keys](int key) { return keys->isDown(key); });
}

// Unregisters everything first and destroys the objects last, so no service pointer outlives its
// target.
void RemoveQtServices() {
  SetPopupMenuService(nullptr);
  SetClipboardService(nullptr);
  SetTextMetricsService(nullptr);
  SetMessageService(nullptr);
  SetBusyHook(nullptr);
  SetScreenDpiSource(nullptr);
  SetBeepService(nullptr);
  SetFileDialogService(nullptr);
  SetImageFileService(nullptr);
  SetModalRunner(nullptr);
  SetPlotHostFactory(nullptr);
  SetModelessDialogPresenter(nullptr);
  SetTimerService(nullptr);
  SetKeyStateQuery(nullptr);
  // Null when nothing was installed or after an earlier removal. Otherwise the QApplication must
  // still exist here.
  if (g_bindings) qApp->removeEventFilter(&g_bindings->keys);
  g_bindings.reset();
}
