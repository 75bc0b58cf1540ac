#pragma once
// Our own chart component: a store of chart properties keyed by numeric id (ints,
// doubles, texts and arrays of each), the layout of a chart in an image, and the
// registry that hands out chart ids. Ids are unique in the process and never reused;
// a destroyed chart's id answers nothing. No toolkit is linked here.

#include <map>
#include <string>
#include <vector>

// 0 means "no chart".
using ChartHandle = int;

struct ChartRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The plot rectangle of a chart in an image of a given size and the mapping between
// graph values and pixels. The renderer and ChartPixelToGraph share it.
struct ChartLayout {
  int width = 0;
  int height = 0;
  double left = 0, top = 0, right = 0, bottom = 0;  // plot rectangle, pixels
  double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;  // axis ranges (log10 of x on a log axis)
  double y2Low = 0, y2High = 1;                     // second axis, when on
  bool logX = false;
  bool reverseY = false;
  bool secondAxis = false;
  bool legendShown = false;
  ChartRect legendArea;
  // Where the axis titles are drawn (empty without a title); a click there hits the title.
  ChartRect xTitleArea;
  ChartRect yTitleArea;

  // Pixel of a graph value; the x value is taken in graph units (not log10).
  double XToPixel(double x) const;
  double YToPixel(double y) const;
  double Y2ToPixel(double y) const;
  double PixelToX(double px) const;
  double PixelToY(double py) const;
};

// The hot-spot record (property 2610) of a point in the chart's client area.
struct ChartHotSpot {
  ChartRect rect;  // the hot spot's extent
  int type = 0;    // 0 none, 5 a data point, 15 the X axis title, 16 the Y axis title
  int datum1 = 0;  // data point: subset
  int datum2 = 0;  // data point: point
};

// How much larger than on screen a chart is drawn into an image file of the given width:
// in proportion to the picture, as if it were kChartFileReferenceWidth px wide on screen, and
// never smaller than on screen. A 900 px plot placed 6 in wide in a report then prints its
// smallest text (11 px on screen) at 8.8 pt.
constexpr int kChartFileReferenceWidth = 540;  // px
double ChartFileScale(int width);
// The size in which a chart is laid out before it is magnified by scale into width x height.
void ChartLogicalSize(int width, int height, double scale, int& logicalWidth, int& logicalHeight);

// Drawing a chart into an image file belongs to the toolkit layer, which registers it.
class ChartModel;
using ChartImageRenderer = bool (*)(const ChartModel& chart, int width, int height,
                                    const std::string& path, std::string& error);
void SetChartImageRenderer(ChartImageRenderer renderer);
ChartImageRenderer GetChartImageRenderer();

// What a chart asks of the window that shows it. Headless, nothing happens.
class ChartHost {
 public:
  virtual ~ChartHost() = default;
  // The display-options and the export-and-print dialogs (ui/plot/chart_dialogs.h).
  virtual void Customize(ChartHandle) {}
  virtual void Export(ChartHandle) {}
  virtual void Maximize(ChartHandle) {}
  virtual void Print(ChartHandle) {}
  // The chart's picture at the size onto the clipboard.
  virtual void CopyImage(ChartHandle, int width, int height) { (void)width, (void)height; }
  // x, y in the chart's client pixels.
  virtual void ShowContextMenu(ChartHandle, int menuId, int x, int y) {
    (void)menuId, (void)x, (void)y;
  }
  virtual void Invalidate(ChartHandle) {}
  virtual bool IsLeftButtonDown() const { return false; }
};
// The host of charts that have none of their own; a do-nothing host when none is set. Not owned.
ChartHost* GetChartHost();
void SetChartHost(ChartHost* host);

class ChartModel {
 public:
  ChartModel(ChartHandle id, int kind);

  ChartHandle Id() const { return m_id; }
  int Kind() const { return m_kind; }

  // ---- the chart operations ----
  // Whole arrays; an empty list empties the property.
  void SetArray(int property, const std::vector<int>& values);
  void SetArray(int property, const std::vector<double>& values);
  void SetArray(int property, const std::vector<std::string>& values);
  // A double property set through the array operation with one element.
  void SetArray(int property, double value);
  // Size of an array: bytes for number arrays, characters for text arrays (each entry
  // followed by a tab); -1 when the property holds no array.
  int GetArraySize(int property) const;
  bool GetArray(int property, std::vector<int>& out) const;
  bool GetArray(int property, std::vector<double>& out) const;
  // The text array as one text, a tab after each entry.
  bool GetArray(int property, std::string& out) const;
  // One element; the array grows (0, 0.0 or "") to reach it. Negative indices do nothing.
  void SetArrayCell(int property, int index, int value);
  void SetArrayCell(int property, int index, double value);
  void SetArrayCell(int property, int index, const std::string& value);
  void SetInt(int property, int value);
  // 0 when never set.
  int GetInt(int property) const;
  void SetString(int property, const std::string& text);
  // Empty when never set.
  std::string GetString(int property) const;
  void Reinitialize();
  void ResetImage();
  void CustomizeDialog();
  void ExportDialog();
  void Maximize();
  void Print();
  int Operation23(int a, int b, int c) const;
  bool Operation36(int a, int b);
  // Writes the chart as an image file through the registered renderer.
  bool SaveImage(int width, int height, const std::string& path);
  // Mouse position to graph values, with the layout at the chart's client size.
  void PixelToGraph(int& axis, int& px, int& py, double& gx, double& gy) const;
  // What lies under a client pixel at the chart's client size: the nearest drawn data point
  // within kHotSpotRadius pixels, else an axis title, else nothing.
  ChartHotSpot HitTest(int x, int y) const;
  // The window's mouse input: the position (2637) and the hot spot under it (2610).
  void RecordMouse(int x, int y);
  // One value addressed by subset and point (index subset * points + point).
  void SetSubsetPointCell(int property, int subset, int point, double value);

  // ---- typed access ----
  void SetDouble(int property, double value);
  // For the four axis ends, the drawn range when they were never set; else 0.
  double GetDouble(int property) const;
  bool HasInt(int property) const;
  bool HasDouble(int property) const;
  bool HasString(int property) const;
  const std::vector<int>& IntArray(int property) const;
  const std::vector<double>& DoubleArray(int property) const;
  const std::vector<std::string>& StringArray(int property) const;
  // Empties every array under the id.
  void ClearArray(int property);
  // Forgets a double property (an axis end then follows the data again).
  void ClearDouble(int property) { m_doubles.erase(property); }

  // Layout of the chart in an image of the given size.
  ChartLayout Layout(int width, int height) const;
  // The same chart drawn magnified by about scale (text, lines and margins alike): the
  // layout of the smaller image LogicalSize gives, in the pixels of this one.
  ChartLayout Layout(int width, int height, double scale) const;
  void SetClientSize(int width, int height);
  int ClientWidth() const { return m_width; }
  int ClientHeight() const { return m_height; }
  // The window that shows the chart (not owned; nullptr: the process's host).
  void SetHost(ChartHost* host) { m_host = host; }
  ChartHost* Host() const { return m_host ? m_host : GetChartHost(); }
  // A command sent to the chart window (kCommandFrameToData frames the plot to its data).
  void Command(int id);

  // The window text of the host window (empty for a chart without window).
  std::string m_windowText;
  bool m_hasWindow = false;
  int m_reinitializeCount = 0;

  // Raw x or y of point p of subset s; kNoData when beyond the arrays.
  double XValue(int s, int p) const;
  double YValue(int s, int p) const;
  // True when the value marks a point without data.
  bool IsNoData(double v) const;

 private:
  ChartHandle m_id;
  int m_kind;
  int m_width = 900;
  int m_height = 645;
  ChartHost* m_host = nullptr;
  std::map<int, int> m_ints;
  std::map<int, double> m_doubles;
  std::map<int, std::string> m_strings;
  std::map<int, std::vector<int>> m_intArrays;
  std::map<int, std::vector<double>> m_doubleArrays;
  std::map<int, std::vector<std::string>> m_stringArrays;
};

// ---- registry ----
// Creates a chart with no window; the answer is its id (never reused).
ChartHandle ChartCreate(int kind, int style, const ChartRect* rect, void* parent, int controlId);
void ChartDestroy(ChartHandle chart);
// Null for 0, for an unknown id or for a destroyed chart.
ChartModel* FindChart(ChartHandle chart);
// Test fixtures: destroys every chart (ids still go on counting).
void ResetCharts();

// Steps of a readable axis: the step and the first and last tick covering [low, high].
void NiceAxisRange(double low, double high, double& niceLow, double& niceHigh, double& step);
