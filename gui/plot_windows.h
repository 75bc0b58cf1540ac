#pragma once
// The plot windows: ChartView draws a chart model through the plot renderer at its own size and
// turns mouse input into the chart's notifications; CPlotWindow (an MDI child) and CPlotWindowTop
// (a top-level window owned by the main window) host one ChartView each and stand in the plot-host
// registry (ui/plot/plot_hosts.h). QtPlotHostFactory makes them for new plots.
//
// A host window deletes itself when it closes: the main frame hears of it first, then the host
// leaves the registry and its chart is destroyed; the plot itself lives on.

#include <utility>
#include <vector>

#include <QMdiSubWindow>
#include <QWidget>

#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"

class QMdiArea;

class ChartView : public QWidget, public ChartHost {
  Q_OBJECT

 public:
  // Becomes the chart's host; the chart's client size follows the view's size.
  explicit ChartView(ChartHandle chart, QWidget* parent = nullptr);
  ~ChartView() override;
  ChartHandle chart() const { return m_chart; }

  // ---- ChartHost ----
  void Customize(ChartHandle chart) override;  // Display Options
  void Export(ChartHandle chart) override;     // Export/Print
  void Maximize(ChartHandle chart) override;
  void Print(ChartHandle chart) override;
  void CopyImage(ChartHandle chart, int width, int height) override;
  // The menu resource through the pop-up menu service; a chosen command goes to the main frame.
  void ShowContextMenu(ChartHandle chart, int menuId, int x, int y) override;
  void Invalidate(ChartHandle chart) override;
  bool IsLeftButtonDown() const override;

 signals:
  // A notification the plot did not handle (answered 0) goes on to the host window.
  void unhandledNotification(int code);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A right click (or the menu key) opens the plot's menu at the mouse, as a double click does.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Records the mouse in the chart and sends the notification to the chart's plot.
  void notify(int code, const QPoint& at);

  ChartHandle m_chart;
};

// What both host windows share: the chart view, the registry's calls, and the close box.
template <class Window>
class PlotHostOf : public Window, public PlotHostWindow {
 public:
  ChartView* view() const { return m_view; }
  // The notifications the plot left unhandled, in order (the host's own handling).
  const std::vector<int>& unhandled() const { return m_unhandled; }

  void ShowWindow() override { Window::show(); }
  void HideWindow() override { Window::hide(); }
  void CloseWindow() override { Window::close(); }
  bool IsWindowVisible() const override { return Window::isVisible(); }

 protected:
  template <class... Args>
  explicit PlotHostOf(bool topLevel, Args&&... args)
      : Window(std::forward<Args>(args)...), PlotHostWindow(topLevel) {
    Window::setAttribute(Qt::WA_DeleteOnClose);
  }
  // The view of the host's chart, once the chart exists.
  ChartView* MakeView() {
    m_view = new ChartView(Chart(), this);
    QObject::connect(m_view, &ChartView::unhandledNotification, this,
                     [this](int code) { m_unhandled.push_back(code); });
    return m_view;
  }
  void closeEvent(QCloseEvent* event) override {
    OnHostClosing();
    Window::closeEvent(event);
  }

 private:
  ChartView* m_view = nullptr;
  std::vector<int> m_unhandled;
};

class CPlotWindow : public PlotHostOf<QMdiSubWindow> {
 public:
  CPlotWindow() : PlotHostOf<QMdiSubWindow>(false) {}
  // Adds the window to the area, maximised, or at the rectangle (the area's coordinates); makes
  // its chart. False when the chart could not be made.
  bool CreateHost(int kind, const std::string& title, int plotId, const ChartRect* rect,
                  QMdiArea* area);
  void BringWindowToTop() override;
};

class CPlotWindowTop : public PlotHostOf<QWidget> {
 public:
  // owner: the window the plot stays above (the main window, or the modal dialog that opened
  // it); may be null.
  // A dialog-type window: X11 window managers keep only those (not plain windows) above their
  // owner; it keeps its minimise, maximise and close boxes.
  static constexpr Qt::WindowFlags kWindowFlags =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
      Qt::WindowCloseButtonHint;
  explicit CPlotWindowTop(QWidget* owner) : PlotHostOf<QWidget>(true, owner, kWindowFlags) {}
  // At the rectangle (screen pixels, left, top, right, bottom), or else over the middle half
  // of the main window (the owner without one, the screen without either); makes its chart and
  // shows.
  bool CreateHost(int kind, const std::string& title, int plotId, const ChartRect* rect);
  void BringWindowToTop() override;

 protected:
  // Escape closes the plot, as the close box does.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

class QtPlotHostFactory : public PlotHostFactory {
 public:
  // An MDI child in the plot area when a non-top-level plot asks and an area is set, else a
  // top-level window: no plot is left without a window. A top-level window is owned by the
  // running modal dialog when there is one (so that dialog leaves it usable), else by the main
  // window.
  PlotHostWindow* CreateHost(int kind, const std::string& title, int plotId, const ChartRect* rect,
                             bool topLevel) override;
};

// The main window hands over its MDI area and itself (not owned; nullptr when they go away).
void SetPlotMdiArea(QMdiArea* area);
QMdiArea* GetPlotMdiArea();
void SetPlotMainWindow(QWidget* window);
// The set window, else the MDI area's window, else the active window.
QWidget* GetPlotMainWindow();
