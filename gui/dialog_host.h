#pragma once
// DialogHost, the one Qt window that shows any dialog model (CDialogZOLT): a widget per control
// at the model's rectangle (no layouts), a SheetView for each grid, the model's title, minimum
// and size, in the dialog font. Input goes to the model's user-input entry points; after each
// input, and once for any number of changes made by code, every widget is set from the model
// (under QSignalBlocker, so setting a widget is never taken for input). Resizing goes to the
// model, which moves its controls; the widgets follow. Enter, Esc and the close box are the
// model's. When the model ends, the window closes with its result. The host holds no state of
// its own that the model does not hold. Plot windows it owns outlive it: when it closes they pass
// to its own owner (the main window at the last), still shown and closable.
//
// A dialog that needs more than these widgets adds a small view in gui/, still without logic.

#include <vector>

#include <QDialog>

#include "gui/view_host.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/modal.h"

class SheetView;

class DialogHost : public QDialog, public ViewHost {
  Q_OBJECT

 public:
  // The model must outlive the host. Embedded: a child window inside another dialog's window
  // (a property page), started with startEmbedded.
  explicit DialogHost(CDialogZOLT& model, QWidget* parent = nullptr, bool embedded = false);
  ~DialogHost() override;

  QWidget& hostWidget() override { return *this; }
  CDialogZOLT& model() override { return m_model; }
  // BeginModal, the widgets, show; returns at once (tests and the gallery drive the window
  // with QTest). False, showing nothing, when the dialog ended during its initialisation.
  bool start();
  // start, then the window's modal loop; answers the dialog's result.
  int run();
  // An embedded page: the widgets of a model its owner already initialised, no focus taken.
  void startEmbedded();
  // Every widget set from the model now.
  void refresh() override { sync(); }

  // The widget of the (first) control with the id; nullptr when none.
  QWidget* widgetFor(int id) const override;
  SheetView* sheetFor(int id) const override;
  ViewHost* embedPage(CDialogZOLT& page, QWidget* parent) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  // Esc and the close box come here: they are the model's Cancel path.
  void reject() override;
  void done(int result) override;

 private:
  void build();
  QWidget* makeWidget(DialogControl& control);
  // Every widget set from the model; the window closes when the model ended.
  void sync();
  void syncControl(DialogControl& control, QWidget* widget);
  void afterInput();
  void queueSync();
  int idOf(QObject* widget) const;
  // A resizable dialog whose list boxes cut an item, or whose grids wrap a label or note to fit,
  // grows (within the screen) until they show them whole on one line; the model shares the width
  // out. Run at the start and when a list's items change.
  void growForContents();
  // The plot windows owned by this window close with it.
  void closeOwnedPlots();

  CDialogZOLT& m_model;
  std::vector<QWidget*> m_widgets;  // parallel to the model's controls
  bool m_syncing = false;
  bool m_syncPending = false;
  bool m_started = false;
  bool m_minimized = false;
  bool m_embedded = false;
  bool m_listItemsChanged = false;
  bool m_growing = false;
};

// The window a new modal dialog or message box belongs to: the active window when the user can
// reach it (the innermost modal dialog, or a window that dialog owns), else the innermost modal
// dialog, else the main window. Never null while a main window exists, so a dialog opened before
// the event loop has made a window active still blocks the main window.
QWidget* ModalDialogOwner();

// The Qt binding of RunModal: the dialog in a DialogHost over ModalDialogOwner, window-modally.
class QtModalRunner : public ModalRunner {
 public:
  int Run(CDialogZOLT& dialog) override;
};
