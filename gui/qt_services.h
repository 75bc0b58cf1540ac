#pragma once
// The Qt bindings of the platform services: pop-up menus (QMenu), the desktop clipboard
// (QClipboard), text metrics measured with a real font, message boxes (QMessageBox, the
// severity choosing the icon), the wait cursor, the screen's DPI, the bell, open and save file
// dialogs (QFileDialog), picture files (QImage), window timers (QTimer) and the held-key
// state. Windowed modes install them once with InstallQtServices, which also installs the
// dialog host as the modal runner and the plot windows as the plot-host factory; batch modes
// keep the console bindings.

#include <functional>
#include <map>
#include <utility>

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include "gui/qt_text.h"
#include "platform/desktop/beep.h"
#include "platform/desktop/busy_hook.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/image_files.h"
#include "platform/desktop/message_service.h"
#include "platform/desktop/popup_menu.h"
#include "platform/desktop/screen_metrics.h"
#include "platform/desktop/text_metrics.h"
#include "platform/system/timer_service.h"

class QAction;
class QFileDialog;
class QMenu;
class QTimer;

// Adds the items to a QMenu as the popup-menu service shows them; ids maps each command action.
void FillQMenu(QMenu& menu, const std::vector<PopupMenuItem>& items, std::map<QAction*, int>& ids);

class QtPopupMenuService : public PopupMenuService {
 public:
  // Runs QMenu::exec at the point; separators, check marks, disabled items and submenus as given.
  int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) override;
};

class QtClipboardService : public ClipboardService {
 public:
  std::string GetText() override;
  void SetText(const std::string& text) override;
};

class QtTextMetrics : public TextMetricsService {
 public:
  explicit QtTextMetrics(const QFont& font) : m_font(font) {}
  int TextWidth(const std::string& text, int weight) const override;
  int LineHeight(int weight) const override;
  // The font at a cell's weight (400 normal, 700 bold).
  QFont FontAt(int weight) const;

 private:
  QFont m_font;
};

// Severity 0 information, 1 question, 2 warning, 3 error icons; other values none.
class QtMessageService : public MessageService {
 public:
  int Show(int severity, const std::string& text, MessageButtons buttons,
           int defaultAnswer) override;
};

class QtBusyHook : public BusyHook {
 public:
  void Begin() override;
  void End() override;
};

class QtScreenDpi : public ScreenDpiSource {
 public:
  int HorizontalDpi() const override;
  int VerticalDpi() const override;
};

class QtBeep : public BeepService {
 public:
  void Beep() override;
};

class QtFileDialogService : public FileDialogService {
 public:
  bool OpenFiles(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFile(const FileDialogRequest& request, std::string& path) override;
};

class QtImageFileService : public ImageFileService {
 public:
  bool Read(const std::string& path, ImageData& image) override;
  bool WriteBitmap(const std::string& path, const ImageData& image) override;
};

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

// The Qt form of a file filter: "Name (*.a *.b);;..." with the patterns the pairs give.
QString ToQtFileFilter(const std::string& filter);
// Qt's own file dialog at a size (px, within the screen) whose detail columns show whole.
inline constexpr int kFileDialogWidth = 860;
inline constexpr int kFileDialogHeight = 520;
void FitFileDialogColumns(QFileDialog& dialog);
QImage ToQImage(const ImageData& image);
ImageData FromQImage(const QImage& image);

// Starts a QApplication when none exists (EnsureGuiApplication accepts it), forces LC_NUMERIC
// to "C" and maps the dialog and plot fonts to the installed sans face. False when another kind
// of application (a QGuiApplication without widgets) runs already.
bool EnsureWidgetApplication();
// The locale and font mapping of EnsureWidgetApplication, for a QApplication made elsewhere.
void PrepareWidgetApplication();

// Installs every Qt binding, the modal runner, the modeless-dialog presenter and the plot-host
// factory (a QApplication must exist).
void InstallQtServices();
// Restores the console bindings.
void RemoveQtServices();
