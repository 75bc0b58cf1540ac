/*
 * Keeps track of the windows that hold plot charts, in one list for MDI children and one for
 * top-level windows, and works out where plot windows go. GetPlotHost returns the chart of a
 * listed host or has the factory create one, then lists and registers it. When a host closes, it
 * leaves the lists and its chart is destroyed. The lists hold plain pointers and nothing here
 * deletes a host through them.
 */
#include "ui/plot/plot_hosts.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/desktop/main_frame_link.h"
#include "ui/plot/plot_properties.h"

PlotHostLists g_plotHosts;

namespace {

PlotHostFactory* g_factory = nullptr;

// Static initialisation runs on the thread that starts the program.
const std::thread::id g_uiThread = std::this_thread::get_id();

// Takes the pointer out without deleting the host. A host that is not listed is no error, so
// removing it twice does no harm.
bool Remove(std::vector<PlotHostWindow*>& list, PlotHostWindow* host) {
  auto it = std::find(list.begin(), list.end(), host);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

PlotHostWindow* FindByPlotId(const std::vector<PlotHostWindow*>& list, int plotId) {
  for (PlotHostWindow* h : list)
    if (h->PlotId() == plotId) return h;
  return nullptr;
}

PlotHostWindow* FindByChart(const std::vector<PlotHostWindow*>& list, ChartHandle chart) {
  for (PlotHostWindow* h : list)
    if (h->Chart() == chart) return h;
  return nullptr;
}

}  // namespace

void SetPlotHostFactory(PlotHostFactory* factory) { g_factory = factory; }
PlotHostFactory* GetPlotHostFactory() { return g_factory; }

bool IsUiThread() { return std::this_thread::get_id() == g_uiThread; }

PlotHostWindow::~PlotHostWindow() {
  // By pointer, from either list: a top-level host destroyed without closing must not stay behind.
  Remove(g_plotHosts.mdiChildren, this);
  Remove(g_plotHosts.topLevel, this);
  GetWindowRegistry().Unregister(this);
  // After OnHostClosing the handle is 0, so the chart is not destroyed a second time.
  if (m_chart != 0) ChartDestroy(m_chart);
}

// On failure the handle is 0 and m_plotId keeps its old value.
bool PlotHostWindow::CreateChart(int kind, int plotId, const std::string& title, int width,
                                 int height) {
  const ChartRect client{0, 0, width, height};
  m_chart = ChartCreate(kind, 0, &client, this, plotId);
  ChartModel* chart = FindChart(m_chart);
  if (!chart) {
    m_chart = 0;
    return false;
  }
  chart->m_hasWindow = true;
  chart->m_windowText = title;
  m_plotId = plotId;
  return true;
}

// The main frame is told first, while the host is still listed and its chart still exists. The
// chart goes last, and its handle is zeroed for the destructor.
void PlotHostWindow::OnHostClosing() {
  if (MainFrameLink* link = GetMainFrameLink()) link->OnPlotWindowClosed(m_plotId, m_chart);
  UnlinkPlotHost(m_plotId, m_chart);
  Remove(g_plotHosts.topLevel, this);
  Remove(g_plotHosts.mdiChildren, this);
  if (m_chart != 0) ChartDestroy(m_chart);
  m_chart = 0;
}

// Returns 0 when no host can be made. An existing plot id is found before the thread check, so
// another thread can get its chart but cannot create one; kind, title and rect are then ignored.
ChartHandle GetPlotHost(int kind, const std::string& title, int plotId, int selector, void*,
                        const ChartRect* rect, bool topLevel) {
  if (selector == -1) {
    if (PlotHostWindow* h = FindByPlotId(g_plotHosts.mdiChildren, plotId)) return h->Chart();
    if (PlotHostWindow* h = FindByPlotId(g_plotHosts.topLevel, plotId)) return h->Chart();
  }
  if (!IsUiThread()) return 0;
  if (selector != -1) return 0;  // the window-property form is not used
  PlotHostFactory* factory = GetPlotHostFactory();
  // Without a factory the chart has no host and is in neither list; ClosePlotHost then destroys it
  // by its handle.
  if (!factory) return ChartCreate(kind, 0, rect, nullptr, plotId);
  PlotHostWindow* host = factory->CreateHost(kind, title, plotId, rect, topLevel);
  if (!host) return 0;
  auto& list = host->IsTopLevel() ? g_plotHosts.topLevel : g_plotHosts.mdiChildren;
  // New hosts go to the front, so the searches meet the newest first.
  list.insert(list.begin(), host);
  GetWindowRegistry().Register(host->IsTopLevel() ? kWindowKindPlotTop : kWindowKindPlot, host);
  return host->Chart();
}

// MDI children are matched by chart, top-level hosts by plot id. The host is returned still open,
// or null if neither list has it.
PlotHostWindow* UnlinkPlotHost(int plotId, ChartHandle chart) {
  if (PlotHostWindow* h = FindByChart(g_plotHosts.mdiChildren, chart)) {
    Remove(g_plotHosts.mdiChildren, h);
    return h;
  }
  if (PlotHostWindow* h = FindByPlotId(g_plotHosts.topLevel, plotId)) {
    Remove(g_plotHosts.topLevel, h);
    return h;
  }
  return nullptr;
}

void ClosePlotHost(int plotId, ChartHandle chart) {
  PlotHostWindow* host = FindByChart(g_plotHosts.mdiChildren, chart);
  if (!host) host = FindByPlotId(g_plotHosts.topLevel, plotId);
  if (host)
    host->CloseWindow();
  else if (chart != 0)
    ChartDestroy(chart);
}

// Half the main window's size, centred on it: a window from 0,0 to 1200,800 gives 300,200 to
// 900,600.
ChartRect DefaultTopLevelPlotRect(const ChartRect& mainWindow) {
  const int w = std::abs(mainWindow.right - mainWindow.left);
  const int h = std::abs(mainWindow.bottom - mainWindow.top);
  const int left = mainWindow.left + w / 4;
  const int top = mainWindow.top + h / 4;
  return ChartRect{left, top, left + w / 2, top + h / 2};
}

// Tries right, left, below and above the dialog at full size, then a reduced size on one side, and
// overlaps the dialog only as a last resort. With a screen 1000 wide and a dialog from 300 to 700,
// a width of 280 fits on the right, from 700 to 980.
ChartRect PlotRectBesideDialog(const ChartRect& dialog, const ChartRect& screen, int width,
                               int height, const ChartRect& keepClear) {
  // Cutting the size to the screen first keeps the upper bounds in the clamps below from falling
  // under the lower ones, which std::clamp requires.
  width = std::min(width, screen.right - screen.left);
  height = std::min(height, screen.bottom - screen.top);
  const auto into = [&](int left, int top, int w, int h) {
    left = std::clamp(left, screen.left, screen.right - w);
    top = std::clamp(top, screen.top, screen.bottom - h);
    return ChartRect{left, top, left + w, top + h};
  };
  const int right = screen.right - dialog.right, left = dialog.left - screen.left;
  const int below = screen.bottom - dialog.bottom, above = dialog.top - screen.top;
  if (right >= width) return into(dialog.right, dialog.top, width, height);
  if (left >= width) return into(dialog.left - width, dialog.top, width, height);
  if (below >= height) return into(dialog.left, dialog.bottom, width, height);
  if (above >= height) return into(dialog.left, dialog.top - height, width, height);
  // A side that holds nearly all of it takes it a little narrower or lower.
  const int across = std::max(right, left), upDown = std::max(below, above);
  // The side needs three quarters of the width and at least as large a share as above or below,
  // compared by cross-multiplying. For 400 by 300 with 300 beside and 200 below, 90000 beats 80000
  // and the side wins; with 250 below, 100000 wins and the next test takes it.
  if (4 * across >= 3 * width && across * height >= upDown * width)
    return right >= left ? into(dialog.right, dialog.top, right, height)
                         : into(dialog.left - left, dialog.top, left, height);
  if (4 * upDown >= 3 * height)
    return below >= above ? into(dialog.left, dialog.bottom, width, below)
                          : into(dialog.left, dialog.top - above, width, above);
  // No side holds it: at its size against the screen's edge on the roomier side, over the
  // dialog's far part, and off the rows the buttons are on.
  ChartRect place =
      into(right >= left ? screen.right - width : screen.left, dialog.top, width, height);
  // An empty keepClear counts as clear, and edges that only touch do not overlap.
  const bool clear = keepClear.right <= keepClear.left || keepClear.bottom <= keepClear.top ||
                     place.right <= keepClear.left || place.left >= keepClear.right ||
                     place.bottom <= keepClear.top || place.top >= keepClear.bottom;
  if (clear) return place;
  // The heights of the free bands above and below keepClear. The upper one is tried first; if
  // neither is high enough, the plot shrinks to the larger, but never below a height of 1.
  const int over = keepClear.top - screen.top, under = screen.bottom - keepClear.bottom;
  if (over >= height) return into(place.left, keepClear.top - height, width, height);
  if (under >= height) return into(place.left, keepClear.bottom, width, height);
  // Not even that: as high as the roomier band allows, the buttons still in sight.
  return over >= under ? into(place.left, screen.top, width, std::max(1, over))
                       : into(place.left, keepClear.bottom, width, std::max(1, under));
}

// Only empties the lists; hosts are not closed and the factory stays set.
void ResetPlotHosts() {
  g_plotHosts.mdiChildren.clear();
  g_plotHosts.topLevel.clear();
}
