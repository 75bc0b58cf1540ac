/*
 * Keeps charts in a process-wide registry by id and works out where everything in a chart's
 * picture goes. Callers fill a model's property maps; nothing derived from them is cached, so
 * Layout recomputes margins, legend band and axis ranges from the stored properties on each call.
 * Hit testing, pixel-to-value conversion and the answer for an unset axis end all go through that
 * layout at the client size, which is why they agree with one another. Drawing and window work are
 * handed out, to a registered renderer function and to a ChartHost. The renderer, the host and the
 * registry are plain globals without locking.
 */
#include "ui/plot/chart_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/desktop/message_service.h"
#include "ui/plot/plot_properties.h"

namespace {

// Null until the toolkit layer registers one; SaveImage then reports a message instead of writing.
ChartImageRenderer g_chartRenderer = nullptr;
ChartHost g_nullHost;
ChartHost* g_chartHost = nullptr;

// A function-local static is built on first use, so a chart can be created even while other
// globals are still being initialized.
std::map<ChartHandle, std::unique_ptr<ChartModel>>& Charts() {
  static std::map<ChartHandle, std::unique_ptr<ChartModel>> charts;
  return charts;
}
// Starts at 1 because 0 stands for no chart.
ChartHandle g_nextChartId = 1;

// The array getters return references, so a missing property needs an empty object that outlives
// the call.
const std::vector<int> kNoInts;
const std::vector<double> kNoDoubles;
const std::vector<std::string> kNoStrings;

// The four properties GetDouble answers from the layout when they were never set.
bool IsAxisEnd(int property) {
  return property == PlotProp::kXAxisLow || property == PlotProp::kXAxisHigh ||
         property == PlotProp::kYAxisLow || property == PlotProp::kYAxisHigh;
}

}  // namespace

void SetChartImageRenderer(ChartImageRenderer renderer) { g_chartRenderer = renderer; }
ChartImageRenderer GetChartImageRenderer() { return g_chartRenderer; }

ChartHost* GetChartHost() { return g_chartHost ? g_chartHost : &g_nullHost; }
// The pointer is only stored, so the host must outlive its use here; passing nullptr brings back
// the do-nothing host.
void SetChartHost(ChartHost* host) { g_chartHost = host; }

// ---------------------------------------------------------------- layout mapping

double ChartLayout::XToPixel(double x) const {
  double v = x;
  // The axis range is held in log10, so x is converted first. A value without a logarithm lands on
  // the left edge. With the range 0 to 2 between pixels 80 and 870, x = 10 gives v = 1 and pixel
  // 475.
  if (logX) v = x > 0 ? std::log10(x) : xLow;
  return left + (v - xLow) / (xHigh - xLow) * (right - left);
}

// Pixel rows grow downwards, so the normal axis measures from the bottom. With 0 to 100 between
// top 15 and bottom 590, y = 25 gives 446.25, or 158.75 when reversed.
double ChartLayout::YToPixel(double y) const {
  double t = (y - yLow) / (yHigh - yLow);
  return reverseY ? top + t * (bottom - top) : bottom - t * (bottom - top);
}

double ChartLayout::Y2ToPixel(double y) const {
  double t = (y - y2Low) / (y2High - y2Low);
  return reverseY ? top + t * (bottom - top) : bottom - t * (bottom - top);
}

// The inverse of XToPixel. Nothing is clamped: a pixel outside the plot rectangle yields a value
// beyond the axis range.
double ChartLayout::PixelToX(double px) const {
  double v = xLow + (px - left) / (right - left) * (xHigh - xLow);
  return logX ? std::pow(10.0, v) : v;
}

// Answers on the first y axis, also when a second one is shown.
double ChartLayout::PixelToY(double py) const {
  double t = reverseY ? (py - top) / (bottom - top) : (bottom - py) / (bottom - top);
  return yLow + t * (yHigh - yLow);
}

// A width of 900 gives 900 / 540, about 1.67; widths up to 540 give 1.
double ChartFileScale(int width) {
  return std::max(1.0, static_cast<double>(width) / kChartFileReferenceWidth);
}

void ChartLogicalSize(int width, int height, double scale, int& logicalWidth, int& logicalHeight) {
  // Written as a negation so that NaN also becomes 1.
  if (!(scale > 1.0)) scale = 1.0;
  // 900 x 645 at scale 1.667 gives 540 x 387. The lower bound of 1 keeps the scaled Layout from
  // dividing by zero.
  logicalWidth = std::max(1, static_cast<int>(std::lround(width / scale)));
  logicalHeight = std::max(1, static_cast<int>(std::lround(height / scale)));
}

// Aims at about eight steps of 1, 2, 5 or 10 times a power of ten. For 3 to 47 the raw step is
// 5.5, which rounds up to 10, so the axis runs from 0 to 50. On return niceHigh is meant to lie
// above niceLow, as the pixel mapping divides by their difference.
void NiceAxisRange(double low, double high, double& niceLow, double& niceHigh, double& step) {
  if (!std::isfinite(low) || !std::isfinite(high)) {
    low = 0;
    high = 1;
  }
  if (high < low) std::swap(low, high);
  // A single value has no extent to divide, so it is widened: 5 becomes 4.5 to 5.5, and 0 becomes
  // -1 to 1.
  if (high - low < 1e-12) {
    double pad = std::fabs(low) > 1e-12 ? std::fabs(low) * 0.1 : 1.0;
    low -= pad;
    high += pad;
  }
  double raw = (high - low) / 8.0;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double f = raw / mag;
  double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
  step = nice * mag;
  // The small tolerance keeps an end that already lies on a tick, but is off by rounding, from
  // gaining a whole extra step.
  niceLow = std::floor(low / step + 1e-9) * step;
  niceHigh = std::ceil(high / step - 1e-9) * step;
  if (niceHigh <= niceLow) niceHigh = niceLow + step;
}

// ---------------------------------------------------------------- model

ChartModel::ChartModel(ChartHandle id, int kind) : m_id(id), m_kind(kind) {}

void ChartModel::SetArray(int property, const std::vector<int>& values) {
  if (values.empty()) {
    // Clears the id in all three array maps, not just the int one. A non-empty list, by contrast,
    // replaces the int array and leaves arrays of the other types under the same id alone.
    ClearArray(property);
    return;
  }
  m_intArrays[property] = values;
}

void ChartModel::SetArray(int property, const std::vector<double>& values) {
  if (values.empty()) {
    ClearArray(property);
    return;
  }
  m_doubleArrays[property] = values;
}

void ChartModel::SetArray(int property, const std::vector<std::string>& values) {
  if (values.empty()) {
    ClearArray(property);
    return;
  }
  m_stringArrays[property] = values;
}

void ChartModel::SetArray(int property, double value) { SetDouble(property, value); }

int ChartModel::GetArraySize(int property) const {
  // If an id holds arrays of several types, doubles win, then ints, then texts.
  if (auto it = m_doubleArrays.find(property); it != m_doubleArrays.end())
    return static_cast<int>(it->second.size() * sizeof(double));
  if (auto it = m_intArrays.find(property); it != m_intArrays.end())
    return static_cast<int>(it->second.size() * sizeof(int));
  if (auto it = m_stringArrays.find(property); it != m_stringArrays.end()) {
    std::string joined;
    // Measures the joined form GetArray hands out: "ab" and "c" count 5, tabs included.
    GetArray(property, joined);
    return static_cast<int>(joined.size());
  }
  return -1;
}

bool ChartModel::GetArray(int property, std::vector<int>& out) const {
  auto it = m_intArrays.find(property);
  // On failure out keeps its former content, here and in the other two overloads.
  if (it == m_intArrays.end()) return false;
  out = it->second;
  return true;
}

bool ChartModel::GetArray(int property, std::vector<double>& out) const {
  auto it = m_doubleArrays.find(property);
  if (it == m_doubleArrays.end()) return false;
  out = it->second;
  return true;
}

bool ChartModel::GetArray(int property, std::string& out) const {
  auto it = m_stringArrays.find(property);
  if (it == m_stringArrays.end()) return false;
  out.clear();
  for (const auto& s : it->second) {
    out += s;
    out += '\t';
  }
  return true;
}

void ChartModel::SetArrayCell(int property, int index, int value) {
  if (index < 0) return;
  // Creates the array when the property has none yet.
  auto& v = m_intArrays[property];
  if (static_cast<size_t>(index) >= v.size()) v.resize(index + 1, 0);
  v[index] = value;
}

void ChartModel::SetArrayCell(int property, int index, double value) {
  if (index < 0) return;
  auto& v = m_doubleArrays[property];
  if (static_cast<size_t>(index) >= v.size()) v.resize(index + 1, 0.0);
  v[index] = value;
}

void ChartModel::SetArrayCell(int property, int index, const std::string& value) {
  if (index < 0) return;
  auto& v = m_stringArrays[property];
  if (static_cast<size_t>(index) >= v.size()) v.resize(index + 1);
  v[index] = value;
}

void ChartModel::SetInt(int property, int value) { m_ints[property] = value; }

int ChartModel::GetInt(int property) const {
  auto it = m_ints.find(property);
  return it == m_ints.end() ? 0 : it->second;
}

void ChartModel::SetString(int property, const std::string& text) { m_strings[property] = text; }

std::string ChartModel::GetString(int property) const {
  auto it = m_strings.find(property);
  return it == m_strings.end() ? std::string() : it->second;
}

// Only counts the calls; the stored properties stay as they are.
void ChartModel::Reinitialize() { ++m_reinitializeCount; }
// Asks for a redraw. Setters do not do this themselves, so a caller changes its properties first
// and then calls this once.
void ChartModel::ResetImage() { Host()->Invalidate(m_id); }
void ChartModel::CustomizeDialog() { Host()->Customize(m_id); }
void ChartModel::ExportDialog() { Host()->Export(m_id); }
void ChartModel::Maximize() { Host()->Maximize(m_id); }
void ChartModel::Print() { Host()->Print(m_id); }

// Drops the fixed ends of both axes; any other command id is ignored. The redraw is left to the
// caller.
void ChartModel::Command(int id) {
  if (id != PlotProp::kCommandFrameToData) return;
  // Without fixed ends the layout scales the axes to the points.
  for (int end :
       {PlotProp::kXAxisLow, PlotProp::kXAxisHigh, PlotProp::kYAxisLow, PlotProp::kYAxisHigh})
    m_doubles.erase(end);
}
int ChartModel::Operation23(int, int, int) const { return 0; }
bool ChartModel::Operation36(int, int) { return false; }

bool ChartModel::SaveImage(int width, int height, const std::string& path) {
  if (!g_chartRenderer) {
    ShowMessage(3, "No plot renderer is available; the image \"" + path + "\" was not written.");
    return false;
  }
  if (width <= 0 || height <= 0) {
    ShowMessage(3, "The image \"" + path + "\" was not written: its size is not positive.");
    return false;
  }
  // The renderer may fill in a reason, which is appended to the message when it is not empty.
  std::string error;
  if (!g_chartRenderer(*this, width, height, path, error)) {
    ShowMessage(3, "The image \"" + path + "\" was not written." +
                       (error.empty() ? std::string() : " " + error));
    return false;
  }
  return true;
}

void ChartModel::PixelToGraph(int& axis, int& px, int& py, double& gx, double& gy) const {
  // The axis is reported as 0, and px and py are only read. The result fits what the user sees
  // only if SetClientSize was given the shown size.
  axis = 0;
  ChartLayout layout = Layout(m_width, m_height);
  gx = layout.PixelToX(px);
  gy = layout.PixelToY(py);
}

ChartHotSpot ChartModel::HitTest(int x, int y) const {
  ChartHotSpot hit;
  const ChartLayout l = Layout(m_width, m_height);
  const int n = GetInt(PlotProp::kSubsetCount);
  const int m = GetInt(PlotProp::kPointCount);
  // The small margin lets a point at exactly the radius pass the strict comparison below. That
  // comparison also keeps the earlier of two equally near points.
  double best = PlotProp::kHotSpotRadius + 1e-9;
  for (int s = 0; s < n; ++s) {
    // Has to match the rule in Layout: with a second axis on, the last subset is the one measured
    // against it.
    const bool second = l.secondAxis && s == n - 1;
    for (int p = 0; p < m; ++p) {
      const double gx = XValue(s, p), gy = YValue(s, p);
      // Points that Layout leaves out of its ranges are skipped. Without the log test, XToPixel
      // would put x <= 0 on the left edge, where it could be hit.
      if (IsNoData(gx) || IsNoData(gy) || (l.logX && gx <= 0)) continue;
      const double px = l.XToPixel(gx), py = second ? l.Y2ToPixel(gy) : l.YToPixel(gy);
      if (px < l.left - 1 || px > l.right + 1 || py < l.top - 1 || py > l.bottom + 1)
        continue;  // clipped away
      const double d = std::hypot(px - x, py - y);
      if (d < best) {
        best = d;
        const int r = PlotProp::kHotSpotRadius;
        hit.type = PlotProp::kHotSpotPointType;
        hit.datum1 = s;
        hit.datum2 = p;
        hit.rect = {static_cast<int>(px) - r, static_cast<int>(py) - r, static_cast<int>(px) + r,
                    static_cast<int>(py) + r};
      }
    }
  }
  // Data points take precedence over the axis titles.
  if (hit.type != 0) return hit;
  auto inside = [x, y](const ChartRect& r) {
    // The area of an absent title is all zeros and fails the first test. Right and bottom edges
    // are exclusive.
    return r.right > r.left && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  if (inside(l.xTitleArea)) {
    hit.type = PlotProp::kHotSpotXAxisType;
    hit.rect = l.xTitleArea;
  } else if (inside(l.yTitleArea)) {
    hit.type = PlotProp::kHotSpotYAxisType;
    hit.rect = l.yTitleArea;
  }
  return hit;
}

void ChartModel::RecordMouse(int x, int y) {
  const ChartHotSpot h = HitTest(x, y);
  SetArray(PlotProp::kMousePosition, std::vector<int>{x, y});
  // The order of these seven numbers is what readers of the property rely on: rectangle, type,
  // then subset and point.
  SetArray(PlotProp::kHotSpot, std::vector<int>{h.rect.left, h.rect.top, h.rect.right,
                                                h.rect.bottom, h.type, h.datum1, h.datum2});
}

void ChartModel::SetSubsetPointCell(int property, int subset, int point, double value) {
  int m = GetInt(PlotProp::kPointCount);
  // A point beyond the count would land in the next subset's cells. The point count must be set
  // first; while it is 0, the call does nothing.
  if (subset < 0 || point < 0 || point >= m) return;
  // With 10 points per subset, subset 2 and point 3 go to index 23. Changing the point count later
  // does not move cells already stored.
  SetArrayCell(property, subset * m + point, value);
}

void ChartModel::SetDouble(int property, double value) { m_doubles[property] = value; }

// A stored value wins. An unset axis end costs a full layout, including a pass over the points.
// This does not recurse endlessly, because Layout reads an axis end only after HasDouble confirmed
// it.
double ChartModel::GetDouble(int property) const {
  auto it = m_doubles.find(property);
  if (it != m_doubles.end()) return it->second;
  if (IsAxisEnd(property)) {
    ChartLayout l = Layout(m_width, m_height);
    switch (property) {
      // A log axis keeps its range in log10, so an end of 2 is returned as 100.
      case PlotProp::kXAxisLow: return l.logX ? std::pow(10.0, l.xLow) : l.xLow;
      case PlotProp::kXAxisHigh: return l.logX ? std::pow(10.0, l.xHigh) : l.xHigh;
      case PlotProp::kYAxisLow: return l.yLow;
      default: return l.yHigh;
    }
  }
  return 0.0;
}

bool ChartModel::HasInt(int property) const { return m_ints.count(property) != 0; }
bool ChartModel::HasDouble(int property) const { return m_doubles.count(property) != 0; }
bool ChartModel::HasString(int property) const { return m_strings.count(property) != 0; }

// The reference is into the stored array, so copy it before clearing the property or destroying
// the chart.
const std::vector<int>& ChartModel::IntArray(int property) const {
  auto it = m_intArrays.find(property);
  return it == m_intArrays.end() ? kNoInts : it->second;
}
const std::vector<double>& ChartModel::DoubleArray(int property) const {
  auto it = m_doubleArrays.find(property);
  return it == m_doubleArrays.end() ? kNoDoubles : it->second;
}
const std::vector<std::string>& ChartModel::StringArray(int property) const {
  auto it = m_stringArrays.find(property);
  return it == m_stringArrays.end() ? kNoStrings : it->second;
}

void ChartModel::ClearArray(int property) {
  m_intArrays.erase(property);
  m_doubleArrays.erase(property);
  m_stringArrays.erase(property);
}

void ChartModel::SetClientSize(int width, int height) {
  // Each side is judged on its own: 0 x 500 changes the height alone and keeps the last width.
  if (width > 0) m_width = width;
  if (height > 0) m_height = height;
}

double ChartModel::XValue(int s, int p) const {
  int m = GetInt(PlotProp::kPointCount);
  const auto& x = DoubleArray(PlotProp::kXData);
  // Computed as size_t before the checks; the tests for negative s and p come first in the
  // condition, so a wrapped index is not used.
  size_t i = static_cast<size_t>(s) * m + p;
  return (s < 0 || p < 0 || p >= m || i >= x.size()) ? PlotProp::kNoData : x[i];
}

double ChartModel::YValue(int s, int p) const {
  int m = GetInt(PlotProp::kPointCount);
  const auto& y = DoubleArray(PlotProp::kYData);
  size_t i = static_cast<size_t>(s) * m + p;
  return (s < 0 || p < 0 || p >= m || i >= y.size()) ? PlotProp::kNoData : y[i];
}

bool ChartModel::IsNoData(double v) const {
  if (!std::isfinite(v) || v == PlotProp::kNoData) return true;
  // HasDouble is essential: GetDouble answers 0 for an unset marker, which would turn genuine
  // zeros into missing points.
  if (HasDouble(PlotProp::kNullDataValue) && v == GetDouble(PlotProp::kNullDataValue)) return true;
  if (HasDouble(PlotProp::kNullDataValueY) && v == GetDouble(PlotProp::kNullDataValueY))
    return true;
  return false;
}

ChartLayout ChartModel::Layout(int width, int height, double scale) const {
  int lw = 0, lh = 0;
  ChartLogicalSize(width, height, scale, lw, lh);
  // Margins are fixed pixel amounts, so laying out the smaller image and stretching the result
  // magnifies them too. At 1080 x 774 with scale 2, the left margin of 80 becomes 160.
  ChartLayout l = Layout(lw, lh);
  // Taken from the rounded logical size rather than from scale, so the stretched layout fills the
  // image exactly. Axis ranges are in graph units and stay unchanged.
  const double sx = static_cast<double>(width) / lw, sy = static_cast<double>(height) / lh;
  l.width = width;
  l.height = height;
  l.left *= sx;
  l.right *= sx;
  l.top *= sy;
  l.bottom *= sy;
  for (ChartRect* r : {&l.legendArea, &l.xTitleArea, &l.yTitleArea}) {
    r->left = static_cast<int>(std::lround(r->left * sx));
    r->right = static_cast<int>(std::lround(r->right * sx));
    r->top = static_cast<int>(std::lround(r->top * sy));
    r->bottom = static_cast<int>(std::lround(r->bottom * sy));
  }
  return l;
}

// Works in a fixed order: legend entries, margins, title areas, then axis ranges. Each margin step
// narrows what the earlier ones left, so the legend sits below the titles and beside the second
// axis.
ChartLayout ChartModel::Layout(int width, int height) const {
  ChartLayout l;
  l.width = width;
  l.height = height;
  l.logX = GetInt(PlotProp::kLogX) == PlotProp::kLogXOn;
  l.reverseY = GetInt(PlotProp::kReverseY) != 0;
  int n = GetInt(PlotProp::kSubsetCount);
  int m = GetInt(PlotProp::kPointCount);
  // Needs two subsets, since the last one moves to the second axis and the first must keep some
  // data.
  l.secondAxis = GetInt(PlotProp::kY2AxisOn) == 1 && n >= 2;

  // Legend entries decide whether a band is kept for the legend.
  const auto& legend = IntArray(PlotProp::kLegendSubsets);
  int entries = 0;
  for (int s : legend)
    if (s >= 0 && s < n) ++entries;
  // The longest entry's characters: a band of entries wide enough for it, so no label is cut.
  std::size_t longest = 0;
  const auto& labels = StringArray(PlotProp::kSubsetLabels);
  for (int s : legend)
    if (s >= 0 && s < n && s < static_cast<int>(labels.size()))
      longest = std::max(longest, labels[static_cast<size_t>(s)].size());
  // A list starting with -1 and naming no valid subset switches to the custom legend texts.
  if (entries == 0 && !legend.empty() && legend[0] == -1) {
    const auto& texts = StringArray(PlotProp::kCustomLegendText);
    entries = static_cast<int>(texts.size());
    for (const std::string& text : texts) longest = std::max(longest, text.size());
  }
  l.legendShown = entries > 0;

  double left = 80, right = width - 30.0, top = 15, bottom = height - 55.0;
  // A title of two lines (a report picture's long one) takes two title bands.
  const std::string& title = GetString(PlotProp::kMainTitle);
  if (!title.empty()) top += 26 * (1 + std::count(title.begin(), title.end(), '\n'));
  const std::string& subtitle = GetString(PlotProp::kSubTitle);
  if (!subtitle.empty()) top += 20 * (1 + std::count(subtitle.begin(), subtitle.end(), '\n'));
  if (l.secondAxis) right -= 70;
  if (l.legendShown) {
    int location = GetInt(PlotProp::kLegendLocation);
    const int entryWidth = 170, rowHeight = 20;
    // 2 puts the legend in a column at the left and 3 at the right; below, 0 is a band on top and
    // other values give one at the bottom.
    if (location == 2 || location == 3) {
      int rows = std::max(1, entries);
      int colHeight = rows * rowHeight + 10;
      if (location == 2) {
        l.legendArea = {10, static_cast<int>(top), 10 + entryWidth,
                        static_cast<int>(top) + colHeight};
        left += entryWidth + 10;
      } else {
        l.legendArea = {static_cast<int>(right) - entryWidth, static_cast<int>(top),
                        static_cast<int>(right), static_cast<int>(top) + colHeight};
        right -= entryWidth + 10;
      }
    } else {
      // The sample and gaps take 42 px, a character of the 11 px legend font about 7.
      const int widest = std::min(std::max(entryWidth, 42 + 7 * static_cast<int>(longest)),
                                  std::max(entryWidth, width - 40));
      // With width 900 and a longest label of 30 characters, an entry takes 252 px and three fit a
      // row. Five entries then need 2 rows and a band of 46 px.
      int perRow = std::max(1, (width - 40) / widest);
      int rows = (entries + perRow - 1) / perRow;
      int band = rows * rowHeight + 6;
      if (location == 0) {
        l.legendArea = {20, static_cast<int>(top), width - 20, static_cast<int>(top) + band};
        top += band;
      } else {
        l.legendArea = {20, height - band - 4, width - 20, height - 4};
        bottom -= band;
      }
    }
  }
  // Keeps the plot at least 10 px in each direction however small the image is, so the
  // pixel-to-value mapping has something to divide by.
  if (right < left + 10) right = left + 10;
  if (bottom < top + 10) bottom = top + 10;
  l.left = left;
  l.right = right;
  l.top = top;
  l.bottom = bottom;
  // A band under the x tick labels and one left of the y tick labels.
  if (!GetString(PlotProp::kXAxisTitle).empty())
    l.xTitleArea = {static_cast<int>(left), static_cast<int>(bottom) + 22, static_cast<int>(right),
                    static_cast<int>(bottom) + 42};
  if (!GetString(PlotProp::kYAxisTitle).empty())
    l.yTitleArea = {static_cast<int>(left) - 80, static_cast<int>(top), static_cast<int>(left) - 60,
                    static_cast<int>(bottom)};

  // Ranges: the set axis ends, else the data of the drawn points.
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300, y2min = 1e300, y2max = -1e300;
  for (int s = 0; s < n; ++s) {
    bool onSecond = l.secondAxis && s == n - 1;
    for (int p = 0; p < m; ++p) {
      double x = XValue(s, p), y = YValue(s, p);
      // A point lacking either coordinate affects neither axis.
      if (IsNoData(x) || IsNoData(y)) continue;
      if (l.logX) {
        if (x <= 0) continue;
        x = std::log10(x);
      }
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      if (onSecond) {
        y2min = std::min(y2min, y);
        y2max = std::max(y2max, y);
      } else {
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
      }
    }
  }
  // Widens the first y axis so that the marker line stays in view.
  if (GetInt(PlotProp::kMarkerLineOn) == 1 && HasDouble(PlotProp::kMarkerLineValue)) {
    double v = GetDouble(PlotProp::kMarkerLineValue);
    ymin = std::min(ymin, v);
    ymax = std::max(ymax, v);
  }
  double step = 1;
  // The limits are still crossed when no point counted; 0 to 1 is used, which on a log axis means
  // 1 to 10.
  if (xmin > xmax) {
    xmin = 0;
    xmax = 1;
  }
  if (l.logX) {
    // A log axis covers whole decades: x from 3 to 450 gives 0 to 3, that is 1 to 1000. If all
    // points lie at 100, both ends are 2 and the next line adds a decade.
    l.xLow = std::floor(xmin);
    l.xHigh = std::ceil(xmax);
    if (l.xHigh <= l.xLow) l.xHigh = l.xLow + 1;
  } else {
    NiceAxisRange(xmin, xmax, l.xLow, l.xHigh, step);
  }
  if (ymin > ymax) {
    ymin = 0;
    ymax = 1;
  }
  NiceAxisRange(ymin, ymax, l.yLow, l.yHigh, step);
  if (y2min > y2max) {
    y2min = 0;
    y2max = 1;
  }
  NiceAxisRange(y2min, y2max, l.y2Low, l.y2High, step);

  // Fixed ends apply as a pair. If one is missing, they are not in rising order, or a log axis
  // gets one that is not positive, the range from the data stays. Ends are used exactly as given,
  // without rounding to ticks.
  auto setRange = [this](int lowId, int highId, double& low, double& high, bool logScale) {
    if (!HasDouble(lowId) || !HasDouble(highId)) return;
    double a = GetDouble(lowId), b = GetDouble(highId);
    if (logScale) {
      if (a <= 0 || b <= 0) return;
      a = std::log10(a);
      b = std::log10(b);
    }
    if (b > a) {
      low = a;
      high = b;
    }
  };
  setRange(PlotProp::kXAxisLow, PlotProp::kXAxisHigh, l.xLow, l.xHigh, l.logX);
  setRange(PlotProp::kYAxisLow, PlotProp::kYAxisHigh, l.yLow, l.yHigh, false);
  return l;
}

// ---------------------------------------------------------------- registry

ChartHandle ChartCreate(int kind, int style, const ChartRect* rect, void* parent, int controlId) {
  (void)style, (void)parent, (void)controlId;
  ChartHandle id = g_nextChartId++;
  auto chart = std::make_unique<ChartModel>(id, kind);
  // Without a usable rectangle the chart keeps the default client size of its class.
  if (rect && rect->right > rect->left && rect->bottom > rect->top)
    chart->SetClientSize(rect->right - rect->left, rect->bottom - rect->top);
  Charts()[id] = std::move(chart);
  return id;
}

// Frees the model, so pointers obtained from FindChart become invalid. An unknown id is ignored.
void ChartDestroy(ChartHandle chart) { Charts().erase(chart); }

ChartModel* FindChart(ChartHandle chart) {
  if (chart == 0) return nullptr;
  auto it = Charts().find(chart);
  return it == Charts().end() ? nullptr : it->second.get();
}

// The id counter is left alone, so a handle kept from before cannot match a chart created
// afterwards.
void ResetCharts() { Charts().clear(); }
