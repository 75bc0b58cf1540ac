#pragma once
// The plot-host registry: the windows that charts live in, found by plot id and made on demand.
// Two lists of host windows, MDI children and top-level windows, newest first. The registry
// links and unlinks hosts and never owns them: a host window deletes itself when it closes.
// The windows themselves are made by the installed PlotHostFactory (the Qt one in
// gui/plot_windows.h); without one, plots get charts without a window (batch runs, reports).

#include <string>
#include <vector>

#include "ui/plot/chart_model.h"
#include "ui/window_registry.h"

// What the registry knows of a host window; the toolkit's window classes derive from it.
class PlotHostWindow : public ModelessWindow {
 public:
  explicit PlotHostWindow(bool topLevel) : m_topLevel(topLevel) {}
  // Leaves the lists and the window registry and destroys the chart when it still exists.
  ~PlotHostWindow() override;
  PlotHostWindow(const PlotHostWindow&) = delete;
  PlotHostWindow& operator=(const PlotHostWindow&) = delete;

  bool IsTopLevel() const { return m_topLevel; }
  int PlotId() const { return m_plotId; }  // -1 until the host is made
  ChartHandle Chart() const { return m_chart; }

 protected:
  // The last step of making a host: its chart at the client size; false when there is none.
  bool CreateChart(int kind, int plotId, const std::string& title, int width, int height);
  // The close box: the main frame learns of it while the window still exists, the host leaves
  // the lists and its chart is destroyed; the window then deletes itself.
  void OnHostClosing();

 private:
  bool m_topLevel;
  int m_plotId = -1;
  ChartHandle m_chart = 0;
};

// Makes the windows that plots live in (gui/plot_windows.h has the Qt one). Without a
// factory installed, plots get charts without a window (batch runs, reports).
class PlotHostFactory {
 public:
  virtual ~PlotHostFactory() = default;
  // A new host window of the plot with its chart, shown; nullptr when the window or its chart
  // could not be made (the half-made window is deleted). The registry below links it.
  virtual PlotHostWindow* CreateHost(int kind, const std::string& title, int plotId,
                                     const ChartRect* rect, bool topLevel) = 0;
};
// Not owned; nullptr: charts without windows.
void SetPlotHostFactory(PlotHostFactory* factory);
PlotHostFactory* GetPlotHostFactory();

struct PlotHostLists {
  std::vector<PlotHostWindow*> mdiChildren;  // newest first
  std::vector<PlotHostWindow*> topLevel;     // newest first
};
extern PlotHostLists g_plotHosts;

// The chart of the plot's host. Selector -1 (the only form used): an existing host of the plot
// id answers its chart and nothing is made; off the main thread the answer is 0; otherwise a new
// host is made and linked at the head of its list (0 when it could not be made). Other
// selectors (the window-property form) answer 0.
ChartHandle GetPlotHost(int kind, const std::string& title, int plotId, int selector, void* parent,
                        const ChartRect* rect, bool topLevel);
// Removes from the MDI list the first host with the chart, or else from the top-level list
// the first with the plot id; answers it, nullptr when none.
PlotHostWindow* UnlinkPlotHost(int plotId, ChartHandle chart);
// Closes the host as its close box would (MDI by chart, else top-level by plot id); a chart
// without a host is destroyed.
void ClosePlotHost(int plotId, ChartHandle chart);
// Where a top-level plot goes without a rectangle: the middle half of the main window
// (left + w/4, top + h/4, w/2 by h/2). Rectangles are left, top, right, bottom.
ChartRect DefaultTopLevelPlotRect(const ChartRect& mainWindow);
// Where a dialog's plot of the size goes: beside the dialog (right of it, else left of it, else
// below, else above), moved into the screen, a little narrower or lower (by a quarter at most)
// on a side that nearly holds it; when no side holds it, at its size against the
// screen's edge on the roomier side, over the dialog's far part but never over keepClear (the
// area of the dialog's buttons; an empty rectangle keeps nothing clear), lowered only when the
// screen has no room above or below the buttons for it.
ChartRect PlotRectBesideDialog(const ChartRect& dialog, const ChartRect& screen, int width,
                               int height, const ChartRect& keepClear = ChartRect{});
// True on the thread that started the program.
bool IsUiThread();

// Test fixtures: forgets every host (they are not deleted).
void ResetPlotHosts();
