/*
 * Puts a plot object in front of a chart model: settings go down as numbered properties, and chart
 * notifications come back up by handle. The constructor obtains the chart and enters the plot in
 * g_plotList, where DispatchChartNotification finds it and passes the code to OnChartNotify. That
 * method runs point drags and line tracking through one drag state shared by all plots, calling
 * the hooks a derived plot can replace. The legend keeps its own settings and writes them to the
 * chart only in Apply. A plot may have no chart model, so accessors test Chart() before using it.
 */
#include "ui/plot/plot.h"

#include <algorithm>
#include <cstdio>

#include "foundation/text/text_helpers.h"
#include "platform/desktop/main_frame_link.h"
#include "ui/dialog/modal.h"
#include "ui/plot/plot_hosts.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;

// Counts up for each plot built and is not lowered when one is deleted, so an id is not reused
// until ResetPlotState.
int g_plotCounter = 0;
// Holds plain pointers and owns nothing: the constructor adds a plot and the destructor takes it
// out.
std::vector<EPlot*> g_plotList;

namespace {

// One state for the whole program, so only one drag or line can be in progress at a time,
// whichever plot receives the notification.
PlotDragState g_dragState;

// Falls back to the general chart host when the handle has no model, so that a host can still be
// asked about the mouse button or a menu.
ChartHost* HostOf(ChartHandle chart) {
  ChartModel* model = FindChart(chart);
  return model ? model->Host() : GetChartHost();
}

}  // namespace

PlotDragState& GetPlotDragState() { return g_dragState; }

// Empties the list without deleting the plots in it. The next plot built gets id 1 again.
void ResetPlotState() {
  g_plotCounter = 0;
  g_plotList.clear();
  g_dragState = PlotDragState();
}

// ---------------------------------------------------------------- construction

EPlot::EPlot(int chartKind, const std::string& title, const ChartRect* rect, bool topLevel,
             bool doubleClickHint) {
  // Incremented before use, so the first plot is number 1 and, without a title, is called "Plot
  // 1".
  m_plotId = ++g_plotCounter;
  if (title.empty()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Plot %d", m_plotId);
    m_title = buffer;
  } else {
    m_title = title;
  }
  if (doubleClickHint) m_title += " - Double click in plot for options";
  m_chart = GetPlotHost(chartKind, m_title, m_plotId, -1, nullptr, rect, topLevel);
  if (ChartModel* chart = Chart()) chart->m_windowText = m_title;
  m_legend.m_owner = this;
  g_plotList.push_back(this);
  // Runs last because it writes to the chart obtained above. Inside a constructor virtual calls
  // reach EPlot's own versions, so a derived class has to apply its own style after this
  // constructor has finished.
  ApplyDefaults();
}

EPlot::~EPlot() {
  // The frame must not keep a current plot that is gone.
  if (MainFrameLink* link = GetMainFrameLink()) link->OnPlotDeleted(this);
  if (m_chart != 0) RemovePlotsByChart(m_chart);
  // Still needed after RemovePlotsByChart, which is skipped for a plot whose handle is 0.
  g_plotList.erase(std::remove(g_plotList.begin(), g_plotList.end(), this), g_plotList.end());
  m_rightMenuItems.clear();
  m_legend.m_subsetFlags.clear();
  m_legend.m_customEntries.clear();
}

// ---------------------------------------------------------------- virtual hooks

void EPlot::SetPlotOption(int value) {
  SetIntProperty(kPlotOption, value);
  Redraw();
}

void EPlot::OnLineCompleted(int, const PlotPoint*) {}

// The default returns false, so a mouse move writes nothing to the chart. An override returns true
// to accept the move, flags the coordinates to store, and may alter the current point, which is
// passed by reference.
bool EPlot::OnPointMoved(int, int, const PlotPoint&, PlotPoint&, bool& xChanged, bool& yChanged) {
  xChanged = false;
  yChanged = false;
  return false;
}

// Returns whether tracking goes on. Mode 0 with stop false shows the line from start to current
// and returns true; stop removes it and returns false without completing anything. Mode 1 hands
// both end points to OnLineCompleted and returns false, which ends the tracking.
bool EPlot::TrackLine(int mode, const PlotPoint& start, const PlotPoint& current, bool stop) {
  ChartModel* chart = Chart();
  auto clear = [&]() {
    if (!chart) return;
    chart->SetArrayCell(kTrackLineX, 0, 0.0);
    chart->SetArrayCell(kTrackLineY, 0, 0.0);
    chart->Host()->Invalidate(m_chart);
  };
  if (stop) {
    clear();
    return false;
  }
  if (mode == 0) {
    if (chart) {
      chart->SetInt(kTrackLineOn, 1);
      chart->SetInt(kTrackLineShow, 1);
      chart->SetArray(kTrackLineX, std::vector<double>{start.x, current.x});
      chart->SetArray(kTrackLineY, std::vector<double>{start.y, current.y});
      chart->SetArray(kTrackLineKinds, std::vector<int>{kTrackLineKindStart, kTrackLineKindEnd});
      chart->SetArray(kTrackLineColors, std::vector<int>{0, 0});
      chart->Host()->Invalidate(m_chart);
    }
    return true;
  }
  clear();
  PlotPoint points[2] = {start, current};
  OnLineCompleted(2, points);
  HostOf(m_chart)->Invalidate(m_chart);
  return mode != 1;
}

void EPlot::OnPointDragEnded(int, int, const PlotPoint&, const PlotPoint&) {}

void EPlot::GetSubsetLabels(std::vector<std::string>& labels) {
  GetStringArray(kSubsetLabels, labels);
}

void EPlot::GetPlotValues(std::vector<std::vector<double>>& xs,
                          std::vector<std::vector<double>>& ys) {
  int n = 0, m = 0;
  GetIntProperty(kSubsetCount, n);
  GetIntProperty(kPointCount, m);
  std::vector<double> x, y;
  GetDoubleArray(kXData, x);
  GetDoubleArray(kYData, y);
  // Returns with the caller's vectors untouched, so they should be passed in empty.
  if (x.empty() || y.empty() || n <= 0 || m <= 0) return;
  xs.assign(n, std::vector<double>(m, 0.0));
  ys.assign(n, std::vector<double>(m, 0.0));
  for (int s = 0; s < n; ++s) {
    for (int p = 0; p < m; ++p) {
      // The chart data is one flat array, subset after subset: with 3 points per subset, point 2
      // of subset 1 is element 1 * 3 + 2 = 5. Cells past the end of a short array stay 0.0.
      size_t i = static_cast<size_t>(s) * m + p;
      if (i < x.size()) xs[s][p] = x[i];
      if (i < y.size()) ys[s][p] = y[i];
    }
  }
}

void EPlot::ApplyPlotStyle() { ApplyFrameStyle(); }

void EPlot::OnHotSpot(PlotHotSpot& hotSpot) {
  // Reads the spot again from the chart and overwrites the argument, so the caller sees the
  // current one.
  hotSpot = ReadHotSpot();
  if (hotSpot.type == kHotSpotXAxisType || hotSpot.type == kHotSpotYAxisType) EditAxisTitles();
}

// The two flags are the drag state's own dragging and tracking fields. An override sets startDrag
// to move the hit point or startLine to begin a line; the default declines both.
void EPlot::OnPointHit(int, int, const PlotPoint&, bool& startDrag, bool& startLine) {
  startDrag = false;
  startLine = false;
}

bool EPlot::ApplyDefaults() {
  if (!Chart()) return false;
  ApplyPlotStyle();
  static const int kDefaults[][2] = {
      {kDefault2932, 0}, {kDefault2170, 1},  {kDefault2155, 1},     {kDefault2921, 1},
      {kDefault2180, 0}, {kDefault2431, 7},  {kDefault3057, 0},     {kDefault3210, 1},
      {kDefault2622, 1}, {kGraphMargins, 3}, {kShowAnnotations, 1}, {kDefault3017, 1},
      {kDefault2928, 1}, {kDefault3066, 1},  {kDefault2632, 0},     {kDefault2240, 0},
      {kDefault3652, 1}, {kDefault3069, 1},  {kPlottingMethod, 0},  {kDefault3090, 17},
      {kDefault2185, 1}, {kBorderStyle, 3},  {kDefault3083, 1},     {kDefault3083, 1},
      {kDefault3200, 0}, {kDefault2621, 0},  {kDefault2620, 0},     {kDefault3615, 0},
      {kDefault3050, 0}, {kDefault2938, 1}};
  // Runs after ApplyPlotStyle, so where both set a property the table wins: a border style of 0
  // chosen there would become 3 here.
  for (const auto& d : kDefaults) SetIntProperty(d[0], d[1]);
  SetMainTitle("");
  SetSubTitle("");
  SetXAxisLabel("");
  SetYAxisLabel("");
  return true;
}

void EPlot::ApplyFrameStyle() { SetIntProperty(kFrameStyle, 3); }

void EPlot::ApplyPlainStyle() {
  SetIntProperty(kBorderStyle, 0);
  SetIntProperty(kDefault3210, 0);
  SetIntProperty(kDefault2622, 0);
  SetIntProperty(kFrameStyle, 3);
  SetIntProperty(kDefault2185, 0);
  SetStringProperty(kFontName, "Arial");
  SetIntProperty(kShading, 0);
  SetIntProperty(kDefault2621, 0);
}

// ---------------------------------------------------------------- setters

void EPlot::SetMainTitle(const std::string& text) { SetStringProperty(kMainTitle, text); }
void EPlot::SetSubTitle(const std::string& text) { SetStringProperty(kSubTitle, text); }
void EPlot::SetXAxisLabel(const std::string& text) { SetStringProperty(kXAxisTitle, text); }
void EPlot::SetYAxisLabel(const std::string& text) { SetStringProperty(kYAxisTitle, text); }

std::string EPlot::GetXAxisLabel() const {
  ChartModel* chart = Chart();
  return chart ? chart->GetString(kXAxisTitle) : "None";
}

std::string EPlot::GetYAxisLabel() const {
  ChartModel* chart = Chart();
  return chart ? chart->GetString(kYAxisTitle) : "None";
}

void EPlot::SetIntProperty(int id, int value) {
  if (ChartModel* chart = Chart()) chart->SetInt(id, value);
}

void EPlot::SetDoubleProperty(int id, double value) {
  if (ChartModel* chart = Chart()) chart->SetArray(id, value);
}

void EPlot::SetStringProperty(int id, const std::string& text) {
  if (ChartModel* chart = Chart()) chart->SetString(id, text);
}

// Without a chart it returns false and leaves value as it was, so a caller's initial value serves
// as the default.
bool EPlot::GetIntProperty(int id, int& value) const {
  ChartModel* chart = Chart();
  if (!chart) return false;
  value = chart->GetInt(id);
  return true;
}

bool EPlot::GetBoolProperty(int id, bool& value) const {
  int v = 0;
  if (!GetIntProperty(id, v)) return false;
  value = v != 0;
  return true;
}

bool EPlot::GetStringProperty(int id, std::string& text) const {
  ChartModel* chart = Chart();
  if (!chart) return false;
  text = chart->GetString(id);
  return true;
}

bool EPlot::GetArrayProperty(int id, std::vector<int>& values) const {
  ChartModel* chart = Chart();
  return chart && chart->GetArray(id, values);
}

bool EPlot::GetDoubleArray(int id, std::vector<double>& values) const {
  values.clear();
  ChartModel* chart = Chart();
  if (!chart) return false;
  int bytes = chart->GetArraySize(id);
  if (bytes <= 0) return false;
  // The chart reports the size in bytes, so 16 bytes make 2 values. The result keeps that length:
  // a shorter read leaves zeros at the end and a longer one is cut.
  values.resize(bytes / sizeof(double));
  std::vector<double> read;
  if (!chart->GetArray(id, read)) return false;
  std::copy_n(read.begin(), std::min(read.size(), values.size()), values.begin());
  return true;
}

void EPlot::GetStringArray(int id, std::vector<std::string>& values) const {
  values.clear();
  ChartModel* chart = Chart();
  if (!chart) return;
  if (chart->GetArraySize(id) == -1) return;
  std::string text;
  if (!chart->GetArray(id, text)) return;
  // Only spaces are trimmed, so that a closing tab stays and still ends the last label.
  // "Flow\tHead\tRest" gives Flow and Head, since Rest has no tab after it.
  TrimRightChars(text, " ");
  for (;;) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) break;  // text after the last tab is dropped
    values.push_back(text.substr(0, tab));
    text = text.substr(tab + 1);
    TrimLeftChars(text, kWhiteSpaceChars);
  }
}

void EPlot::SetIntArrayCell(int id, int index, int value) {
  if (ChartModel* chart = Chart()) chart->SetArrayCell(id, index, value);
}

void EPlot::ClearArrayProperty(int id) {
  if (ChartModel* chart = Chart()) chart->ClearArray(id);
}

void EPlot::SetSubsetLabel(int subset, const std::string& text) {
  if (ChartModel* chart = Chart()) chart->SetArrayCell(kSubsetLabels, subset, std::string(text));
}

void EPlot::SetSubsetCode3270(int subset, int code) {
  SetIntArrayCell(kSubsetPattern, subset, code);
}
void EPlot::SetSubsetCode3271(int subset, int code) { SetIntArrayCell(kSubsetStyle, subset, code); }

void EPlot::Redraw() {
  ChartModel* chart = Chart();
  if (!chart) return;
  chart->Reinitialize();
  chart->ResetImage();
}

bool EPlot::SaveImageFile(const std::string& path, int width, int height) {
  ChartModel* chart = Chart();
  if (!chart) return false;
  return chart->SaveImage(width, height, path);
}

bool EPlot::RenderFixedSizeImage(int a, int b) {
  ChartModel* chart = Chart();
  return chart && chart->Operation36(a, b);
}

int EPlot::ChartOperation23(int a, int b, int c) {
  ChartModel* chart = Chart();
  return chart ? chart->Operation23(a, b, c) : 0;
}

void EPlot::ShowContextMenu(int x, int y) {
  if (m_chart) HostOf(m_chart)->ShowContextMenu(m_chart, m_menuId, x, y);
}

// ---------------------------------------------------------------- plot menu actions

void EPlot::ShowDisplayOptions() {
  if (ChartModel* chart = Chart()) chart->CustomizeDialog();
  // Releases the current plot, which the double click set before it opened the menu.
  SelectCurrentPlot(nullptr);
}

void EPlot::ShowExportDialog() {
  if (ChartModel* chart = Chart()) chart->ExportDialog();
  SelectCurrentPlot(nullptr);
}

void EPlot::FramePlot() {
  if (ChartModel* chart = Chart()) {
    // The framing command runs with margins of 3, after which the plot's own setting is put back.
    const int margins = chart->GetInt(kGraphMargins);
    chart->SetInt(kGraphMargins, 3);
    chart->Command(kCommandFrameToData);
    chart->SetInt(kGraphMargins, margins);
  }
  OnPlotChanged();
  Redraw();
  SelectCurrentPlot(nullptr);
}

namespace {

// Shared ending of the legend commands. The legend writes its arrays first, so that OnPlotChanged
// and the redraw work with the new state.
void ApplyLegend(EPlot& plot, bool show, int location) {
  plot.m_legend.Apply(show, location);
  plot.OnPlotChanged();
  plot.Redraw();
  SelectCurrentPlot(nullptr);
}

}  // namespace

// The location -1 means no change, so the legend keeps its last side while hidden.
void EPlot::HideLegend() { ApplyLegend(*this, false, -1); }
void EPlot::SetLegendTop() { ApplyLegend(*this, true, 0); }
void EPlot::SetLegendBottom() { ApplyLegend(*this, true, 1); }
void EPlot::SetLegendLeft() { ApplyLegend(*this, true, 2); }
void EPlot::SetLegendRight() { ApplyLegend(*this, true, 3); }

void EPlot::Maximize() {
  if (ChartModel* chart = Chart()) chart->Maximize();
  SelectCurrentPlot(nullptr);
}

void EPlot::RefreshPlot() {
  Redraw();
  SelectCurrentPlot(nullptr);
}

void EPlot::SetAsDisplayDefaults() {
  StoreAsDefaults();
  SelectCurrentPlot(nullptr);
}

void EPlot::CommitChanges() {
  OnPlotChanged();
  Redraw();
  SelectCurrentPlot(nullptr);
}

void EPlot::Print() {
  if (ChartModel* chart = Chart()) chart->Print();
}

// ---------------------------------------------------------------- notifications

PlotPoint EPlot::MouseGraphPoint() const {
  // Stays at its default value when there is no chart. Otherwise the mouse position in pixels is
  // converted to the units of the axes.
  PlotPoint p;
  ChartModel* chart = Chart();
  if (!chart) return p;
  const auto& mouse = chart->IntArray(kMousePosition);
  int px = mouse.size() > 0 ? mouse[0] : 0;
  int py = mouse.size() > 1 ? mouse[1] : 0;
  int axis = 0;
  chart->PixelToGraph(axis, px, py, p.x, p.y);
  return p;
}

PlotHotSpot EPlot::ReadHotSpot() const {
  PlotHotSpot h;
  ChartModel* chart = Chart();
  if (!chart) return h;
  const auto& r = chart->IntArray(kHotSpot);
  // Cells the chart did not supply read as 0. The first four are the rectangle, then the type,
  // then two numbers whose meaning depends on the type.
  auto at = [&](size_t i) { return i < r.size() ? r[i] : 0; };
  h.rect = {at(0), at(1), at(2), at(3)};
  h.type = at(4);
  h.datum1 = at(5);
  h.datum2 = at(6);
  return h;
}

// Returns 1 for a notification that was handled and 0 for one left to the sender. The usual drag
// is button down, moves, button up; a tracked line instead runs from one click to the next, with
// the button released between them.
int EPlot::OnChartNotify(int code) {
  PlotDragState& st = g_dragState;
  switch (code) {
    case kNotifyButtonDown: {
      // While a line is tracked, this press is its end point. It completes the line and returns
      // before it can be taken for a new hit.
      if (st.tracking) {
        st.current = MouseGraphPoint();
        st.tracking = TrackLine(1, st.start, st.current, false);
        return 1;
      }
      st.start = MouseGraphPoint();
      PlotHotSpot h = ReadHotSpot();
      if (h.type == kHotSpotPointType) {
        st.subset = h.datum1;
        st.point = h.datum2;
      } else if (h.type == kHotSpotPointLabelType) {
        // A point label carries the point number in its first datum and no subset, hence -1. Any
        // other spot gives -1 for both, and OnPointHit is still called with the start position.
        st.subset = -1;
        st.point = h.datum1;
      } else {
        st.subset = -1;
        st.point = -1;
      }
      OnPointHit(st.subset, st.point, st.start, st.dragging, st.tracking);
      return 1;
    }
    case kNotifyHotSpot: {
      PlotHotSpot h = ReadHotSpot();
      OnHotSpot(h);
      return 1;
    }
    case kNotify3966: OnChartEvent3966(); return 1;
    case kNotify3974: OnChartEvent3974(); return 1;
    case kNotifyDoubleClick: {
      // A quick second click while a line is tracked must not open the menu, so it is swallowed
      // here.
      if (st.tracking) return 1;
      if (!m_menuEnabled) return 0;
      ChartModel* chart = Chart();
      int x = 0, y = 0;
      if (chart) {
        const auto& mouse = chart->IntArray(kMousePosition);
        x = mouse.size() > 0 ? mouse[0] : 0;
        y = mouse.size() > 1 ? mouse[1] : 0;
      }
      // The frame has to know the current plot before the menu appears, since its commands act on
      // that plot.
      SelectCurrentPlot(this);
      ShowContextMenu(x, y);
      return 1;
    }
    case kNotifyMouseMove: {
      ChartModel* chart = Chart();
      if (st.dragging) {
        st.current = MouseGraphPoint();
        if (chart) {
          double xl = chart->GetDouble(kXAxisLow), xh = chart->GetDouble(kXAxisHigh);
          double yl = chart->GetDouble(kYAxisLow), yh = chart->GetDouble(kYAxisHigh);
          // Keeps the dragged point within five axis spans of the visible range: an axis from 0 to
          // 10 allows -50 to 60. The min and max are there for an axis whose low end is greater
          // than its high end, because std::clamp requires its lower bound not to exceed the
          // upper.
          double xs = xh - xl, ys = yh - yl;
          st.current.x = std::clamp(st.current.x, std::min(xl - 5 * xs, xh + 5 * xs),
                                    std::max(xl - 5 * xs, xh + 5 * xs));
          st.current.y = std::clamp(st.current.y, std::min(yl - 5 * ys, yh + 5 * ys),
                                    std::max(yl - 5 * ys, yh + 5 * ys));
        }
        bool xChanged = false, yChanged = false;
        if (OnPointMoved(st.subset, st.point, st.start, st.current, xChanged, yChanged) && chart) {
          chart->SetInt(kAllowDataHotSpots, 0);
          // Only the coordinates the hook flagged are written, so an override can confine a point
          // to vertical or horizontal movement.
          if (xChanged) chart->SetSubsetPointCell(kXData, st.subset, st.point, st.current.x);
          if (yChanged) chart->SetSubsetPointCell(kYData, st.subset, st.point, st.current.y);
          chart->Host()->Invalidate(m_chart);
        }
      } else if (st.tracking) {
        st.current = MouseGraphPoint();
        // Moving with the left button held passes stop as true and abandons the line; moving with
        // it released stretches the line to the mouse.
        st.tracking = TrackLine(0, st.start, st.current, HostOf(m_chart)->IsLeftButtonDown());
      }
      return 1;
    }
    case kNotifyButtonUp:
      if (st.dragging) {
        // Cleared before the hook runs, so that a mouse move arriving while the hook is busy, for
        // instance in a dialog, does not go on moving the point.
        st.dragging = false;
        OnPointDragEnded(st.subset, st.point, st.start, st.current);
      }
      return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------- registry

EPlot* FindPlotByChart(ChartHandle chart) {
  // Plots without a chart have handle 0 as well, so a search for 0 could return one of them.
  if (chart == 0) return nullptr;
  for (EPlot* p : g_plotList)
    if (p->GetChart() == chart) return p;
  return nullptr;
}

void RemovePlotsByChart(ChartHandle chart) {
  // Ids are gathered and the plots unlisted before any host is closed, so a notification sent
  // during the closing finds no plot. The plot objects themselves are not deleted.
  std::vector<int> plotIds;
  for (EPlot* p : g_plotList)
    if (p->GetChart() == chart) plotIds.push_back(p->GetPlotId());
  g_plotList.erase(std::remove_if(g_plotList.begin(), g_plotList.end(),
                                  [chart](EPlot* p) { return p->GetChart() == chart; }),
                   g_plotList.end());
  for (int id : plotIds) ClosePlotHost(id, chart);
}

int DispatchChartNotification(int code, ChartHandle chart) {
  EPlot* plot = FindPlotByChart(chart);
  return plot ? plot->OnChartNotify(code) : 0;
}

void SelectCurrentPlot(EPlot* plot) {
  if (MainFrameLink* link = GetMainFrameLink()) link->OnSetCurrentPlot(plot);
}

// ---------------------------------------------------------------- legend

void EPlotLegend::SetSubsetShown(int subset, bool flag) {
  // Changes only the flags; the chart shows the result after the next Apply. The first call sizes
  // the list to the subset count with every flag off, so with 4 subsets, showing subset 2 leaves
  // only that one listed. A later subset beyond the end extends the list, with the gap off.
  if (subset < 0) return;
  if (m_needsSizing) {
    int n = 0;
    if (m_owner) m_owner->GetIntProperty(kSubsetCount, n);
    m_subsetFlags.assign(n > 0 ? n : 0, 0);
    m_needsSizing = false;
  }
  if (static_cast<size_t>(subset) >= m_subsetFlags.size()) m_subsetFlags.resize(subset + 1, 0);
  m_subsetFlags[subset] = flag ? 1 : 0;
}

void EPlotLegend::Apply(bool show, int location) {
  // Remembered even when there is no owner or chart to write it to.
  if (location != -1) m_location = location;
  if (!m_owner) return;
  ChartModel* chart = m_owner->Chart();
  if (!chart) return;
  if (!show) {
    m_shown = false;
    chart->ClearArray(kCustomLegendText);
    chart->ClearArray(kCustomLegendColor);
    chart->ClearArray(kCustomLegendKind);
    // A single -1 means that no subset is listed. It is also used with custom entries, which then
    // stand alone in the legend.
    chart->SetArray(kLegendSubsets, std::vector<int>{-1});
    return;
  }
  m_shown = true;
  if (m_custom) {
    for (size_t i = 0; i < m_customEntries.size(); ++i) {
      chart->SetArrayCell(kCustomLegendColor, static_cast<int>(i), m_customEntries[i].m_color);
      chart->SetArrayCell(kCustomLegendKind, static_cast<int>(i), m_customEntries[i].m_kind);
      chart->SetArrayCell(kCustomLegendText, static_cast<int>(i), m_customEntries[i].m_text);
    }
    chart->SetArray(kLegendSubsets, std::vector<int>{-1});
  } else {
    // Subsets beyond the flag list (sized once) are not listed when a list exists.
    int n = chart->GetInt(kSubsetCount);
    std::vector<int> listed;
    for (int i = 0; i < n; ++i) {
      // An empty flag list means nobody has chosen yet, and then all subsets are listed.
      bool on = m_subsetFlags.empty() ||
                (static_cast<size_t>(i) < m_subsetFlags.size() && m_subsetFlags[i] != 0);
      if (on) listed.push_back(i);
    }
    // Element k of 2624 for each listed subset; a stale tail from a longer list goes.
    chart->ClearArray(kLegendSubsets);
    for (size_t k = 0; k < listed.size(); ++k)
      chart->SetArrayCell(kLegendSubsets, static_cast<int>(k), listed[k]);
  }
  chart->SetInt(kLegendLocation, m_location);
}

// Gives -1 when the chart has no plot or model, or when its legend is hidden. The shown flag has
// to be tested because hiding leaves the location property in the chart unchanged.
int GetPlotLegendLocation(ChartHandle chart) {
  EPlot* plot = FindPlotByChart(chart);
  const ChartModel* model = FindChart(chart);
  if (!plot || !model || !plot->m_legend.m_shown) return -1;
  return model->GetInt(PlotProp::kLegendLocation);
}
