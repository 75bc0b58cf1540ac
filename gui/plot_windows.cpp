// The plot windows and the chart view.
#include "gui/plot_windows.h"

#include <QApplication>
#include <QPushButton>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include "gui/plot_renderer.h"
#include "gui/qt_text.h"
#include "gui/view_host.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/popup_menu.h"
#include "ui/menu_resources.h"
#include "ui/plot/chart_dialogs.h"
#include "ui/plot/plot_properties.h"

namespace {

// A QPointer turns null when its widget is destroyed, so the checks below hold even if nobody
// resets these.
QPointer<QMdiArea> g_mdiArea;
QPointer<QWidget> g_mainWindow;

// A ChartRect's right and bottom lie one past the last pixel: left 10 and right 110 make a width
// of 100, while the resulting QRect::right() is 109.
QRect ToQRect(const ChartRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

void SetPlotMdiArea(QMdiArea* area) { g_mdiArea = area; }
QMdiArea* GetPlotMdiArea() { return g_mdiArea; }
void SetPlotMainWindow(QWidget* window) { g_mainWindow = window; }

// Null when nothing is set and no window is active; CPlotWindowTop accepts that as its owner.
QWidget* GetPlotMainWindow() {
  if (g_mainWindow) return g_mainWindow;
  if (g_mdiArea) return g_mdiArea->window();
  return QApplication::activeWindow();
}

// ---------------------------------------------------------------- chart view

ChartView::ChartView(ChartHandle chart, QWidget* parent) : QWidget(parent), m_chart(chart) {
  // Without tracking, Qt reports moves only while a button is held, and the plot would miss plain
  // hovering.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole area
  setFocusPolicy(Qt::ClickFocus);
  // The view keeps a handle and looks the model up at each use, since the chart can be gone before
  // the view is.
  if (ChartModel* model = FindChart(m_chart)) model->SetHost(this);
}

// Detaches the view so that the chart does not keep a pointer to a destroyed host.
ChartView::~ChartView() {
  if (ChartModel* model = FindChart(m_chart)) model->SetHost(nullptr);
}

// Renders the whole chart anew at the view's current size on each paint. As the widget is declared
// opaque, the area must be filled even when the chart no longer exists.
void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ChartModel* model = FindChart(m_chart);
  if (!model) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  painter.drawImage(0, 0, RenderChartImage(*model, width(), height()));
}

// Keeps the chart's client size equal to the size paintEvent renders at.
void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (ChartModel* model = FindChart(m_chart)) model->SetClientSize(width(), height());
}

// The position is recorded before the dispatch, so that the plot's handler can read it from the
// chart. An answer of 0 passes the code on to the host window, which stores it.
void ChartView::notify(int code, const QPoint& at) {
  ChartModel* model = FindChart(m_chart);
  if (!model) return;
  model->RecordMouse(at.x(), at.y());
  if (DispatchChartNotification(code, m_chart) == 0) emit unhandledNotification(code);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  notify(PlotProp::kNotifyButtonDown, at);
  // Looked up again because the button-down handler may have destroyed the chart. A hit type of 0
  // means nothing lies under the mouse; otherwise the hot-spot notification follows the
  // button-down one.
  const ChartModel* model = FindChart(m_chart);
  if (model && model->HitTest(at.x(), at.y()).type != 0) notify(PlotProp::kNotifyHotSpot, at);
}

// The base version is not called, as it would forward to mousePressEvent and send a second
// button-down.
void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    notify(PlotProp::kNotifyDoubleClick, event->position().toPoint());
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu key carries no useful mouse position, so the middle of the view stands in for it.
  const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->pos() : rect().center();
  notify(PlotProp::kNotifyDoubleClick, at);
  event->accept();
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  notify(PlotProp::kNotifyMouseMove, event->position().toPoint());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    notify(PlotProp::kNotifyButtonUp, event->position().toPoint());
}

void ChartView::Customize(ChartHandle chart) { RunDisplayOptions(chart); }

void ChartView::Export(ChartHandle chart) { RunExportPrint(chart); }

void ChartView::Maximize(ChartHandle) {
  // Inside a host window the view's parent is that host, and it is the host that has to grow, not
  // the view within it.
  QWidget* host = parentWidget() ? parentWidget() : this;
  host->showMaximized();
}

void ChartView::Print(ChartHandle chart) {
  const ChartModel* model = FindChart(chart);
  if (!model) return;
  QPrinter printer;
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, window());
  if (dialog.exec() != QDialog::Accepted) return;
  // A view that has no size yet prints at 900 x 645.
  const QImage image =
      RenderChartImage(*model, width() > 0 ? width() : 900, height() > 0 ? height() : 645);
  QPainter painter(&printer);
  const QRect page = painter.viewport();
  QSize size = image.size();
  // Fits the picture to the page without distortion: 900 x 600 on a page of 3000 x 2400 becomes
  // 3000 x 2000, placed at the top left.
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  // With the window set to the image's rectangle, drawing at (0, 0) in image pixels is stretched
  // to the viewport set above.
  painter.setWindow(image.rect());
  painter.drawImage(0, 0, image);
}

// Rendered anew at the size asked for, which need not be the view's own.
void ChartView::CopyImage(ChartHandle chart, int width, int height) {
  if (const ChartModel* model = FindChart(chart))
    QGuiApplication::clipboard()->setImage(RenderChartImage(*model, width, height));
}

void ChartView::ShowContextMenu(ChartHandle, int menuId, int x, int y) {
  std::vector<PopupMenuItem> items = LoadPopupMenu(menuId);
  if (items.empty()) return;
  // Brings the items up to date before they are shown.
  UpdatePopupMenu(items);
  const QPoint screen = mapToGlobal(QPoint(x, y));
  const int chosen = ShowPopupMenu(items, ScreenPoint{screen.x(), screen.y()});
  // Zero means the menu was closed without a choice.
  if (chosen == 0) return;
  if (MainFrameLink* link = GetMainFrameLink()) link->OnCommand(chosen);
}

// Schedules a repaint and carries a changed window text over to the title bar. An empty text
// leaves the title as it is.
void ChartView::Invalidate(ChartHandle) {
  update();
  if (const ChartModel* model = FindChart(m_chart)) {
    const QString title = ToQString(model->m_windowText);
    if (!title.isEmpty() && window()->windowTitle() != title) {
      // For an MDI child window() is the main window, so the child's own title has to be set
      // through the parent.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(title);
      else
        window()->setWindowTitle(title);
    }
  }
}

bool ChartView::IsLeftButtonDown() const {
  return (QApplication::mouseButtons() & Qt::LeftButton) != 0;
}

// ---------------------------------------------------------------- MDI child host

bool CPlotWindow::CreateHost(int kind, const std::string& title, int plotId, const ChartRect* rect,
                             QMdiArea* area) {
  setWindowTitle(ToQString(title));
  setWindowIcon(QApplication::windowIcon());
  area->addSubWindow(this);
  // Without a rectangle the window will be maximised, so the chart starts at the size of the
  // area's visible part.
  const QSize client = rect ? ToQRect(*rect).size() : area->viewport()->size();
  // The chart must exist before MakeView, which builds the view from its handle. On failure the
  // window is already in the area, and the factory deletes it.
  if (!CreateChart(kind, plotId, title, std::max(1, client.width()), std::max(1, client.height())))
    return false;
  setWidget(MakeView());
  if (rect) {
    setGeometry(ToQRect(*rect));
    show();
  } else {
    showMaximized();
  }
  return true;
}

void CPlotWindow::BringWindowToTop() {
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
  raise();
}

// ---------------------------------------------------------------- top-level host

bool CPlotWindowTop::CreateHost(int kind, const std::string& title, int plotId,
                                const ChartRect* rect) {
  QRect place;
  QWidget* owner = parentWidget();
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  // Any owner other than the main window is treated as a dialog whose plot should not cover it.
  if (owner && owner != g_mainWindow.data() && screen) {
    // A dialog's plot: beside it, so that its buttons stay in sight; a rectangle the dialog asks
    // for gives the plot's size (its corner is the dialog's own).
    // Frames reckoned as the dialog's own: the window manager gives the plot the same.
    const QRect main = g_mainWindow ? g_mainWindow->geometry() : screen->availableGeometry();
    const QSize size =
        rect ? ToQRect(*rect).size()
             : QSize(std::max(320, main.width() / 2), std::max(240, main.height() / 2));
    const QRect dialog = owner->frameGeometry();
    // The thickness of the dialog's frame on each side: a frame starting at x = 100 around
    // contents starting at 105 gives a left margin of 5.
    const QMargins frame(
        owner->geometry().left() - dialog.left(), owner->geometry().top() - dialog.top(),
        dialog.right() - owner->geometry().right(), dialog.bottom() - owner->geometry().bottom());
    // The rectangle around all visible push buttons of the dialog, in screen coordinates. Buttons
    // in other windows below the owner are left out.
    QRect buttons;
    for (const QPushButton* b : owner->findChildren<QPushButton*>())
      if (b->isVisible() && b->window() == owner)
        buttons |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    const QRect room = screen->availableGeometry();
    // Adds the width to the left edge because QRect::right() is one pixel short of the right edge
    // that a ChartRect uses.
    const auto chartRect = [](const QRect& r) {
      return ChartRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    // Placement is reckoned with the frame: contents of 640 x 480 with margins of 5, 30, 5 and 5
    // ask for 650 x 515.
    const QRect outer = ToQRect(PlotRectBesideDialog(
        chartRect(dialog), chartRect(room), size.width() + frame.left() + frame.right(),
        size.height() + frame.top() + frame.bottom(),
        buttons.isEmpty() ? ChartRect{} : chartRect(buttons)));
    // setGeometry takes the area inside the frame, so the margins come off again.
    place = outer.marginsRemoved(frame);
  } else if (rect) {
    place = ToQRect(*rect);
  } else {
    // The main window's middle half, whichever window owns the plot.
    const QWidget* frame = g_mainWindow ? g_mainWindow.data() : parentWidget();
    QRect main;
    if (frame)
      main = frame->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
      main = screen->availableGeometry();
    else
      main = QRect(0, 0, 1024, 768);
    place = ToQRect(DefaultTopLevelPlotRect(ChartRect{
        main.left(), main.top(), main.left() + main.width(), main.top() + main.height()}));
  }
  setWindowTitle(ToQString(title));
  setGeometry(place);
  if (!CreateChart(kind, plotId, title, std::max(1, place.width()), std::max(1, place.height())))
    return false;
  // The view did not exist when the window got its geometry, so resizeEvent could not size it; it
  // is done here, before the window shows.
  MakeView()->setGeometry(QRect(QPoint(0, 0), size()));
  show();
  return true;
}

void CPlotWindowTop::BringWindowToTop() {
  raise();
  activateWindow();
}

void CPlotWindowTop::keyPressEvent(QKeyEvent* event) {
  // Escape with a modifier goes to the base class like other keys. Closing runs closeEvent, which
  // reports to the registry, and then the window deletes itself.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CPlotWindowTop::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The chart covers the whole client area.
  if (view()) view()->setGeometry(rect());
}

// ---------------------------------------------------------------- factory

PlotHostWindow* QtPlotHostFactory::CreateHost(int kind, const std::string& title, int plotId,
                                              const ChartRect* rect, bool topLevel) {
  // A plot meant for the MDI area becomes a top-level window when no area is set.
  if (!topLevel && g_mdiArea) {
    auto* window = new CPlotWindow();
    // A window that is returned deletes itself when closed, so the caller must not delete it. One
    // whose chart could not be made is deleted here, and the caller gets null.
    if (window->CreateHost(kind, title, plotId, rect, g_mdiArea)) return window;
    delete window;
    return nullptr;
  }
  // A plot asked for while a modal dialog runs belongs to that dialog, or the dialog would block
  // it; it closes with the dialog.
  auto* modal = dynamic_cast<ViewHost*>(QApplication::activeModalWidget());
  // A modal widget that is not a ViewHost does not become the owner; the main window is used then.
  QWidget* owner = modal ? &modal->hostWidget() : GetPlotMainWindow();
  auto* window = new CPlotWindowTop(owner);
  if (window->CreateHost(kind, title, plotId, rect)) return window;
  delete window;
  return nullptr;
}
