#pragma once
// The plot wrapper: one object that owns one chart and reaches it only through the
// chart operations and property ids (ui/plot/plot_properties.h). Plots are found by
// chart id; every plot gets a process-unique id.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/plot/chart_model.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_hosts.h"

class EPlot;

struct PlotPoint {
  double x = 0.0;
  double y = 0.0;
};

class ERightMenuItem {
 public:
  virtual ~ERightMenuItem() = default;
  virtual std::string GetTypeName() const { return "Generic"; }
  std::vector<std::unique_ptr<ERightMenuItem>> m_subItems;
};

// The hot-spot record of property 2610.
struct PlotHotSpot {
  ChartRect rect;
  int type = 0;
  int datum1 = 0;
  int datum2 = 0;
};

class EPlot {
 public:
  EPlot(int chartKind, const std::string& title, const ChartRect* rect, bool topLevel,
        bool doubleClickHint);
  virtual ~EPlot();
  EPlot(const EPlot&) = delete;
  EPlot& operator=(const EPlot&) = delete;

  // ---- virtual operations ----
  virtual void SetPlotOption(int value);
  virtual void OnLineCompleted(int count, const PlotPoint* points);
  virtual bool OnPointMoved(int subset, int point, const PlotPoint& start, PlotPoint& newPoint,
                            bool& xChanged, bool& yChanged);
  virtual bool TrackLine(int mode, const PlotPoint& start, const PlotPoint& current, bool stop);
  virtual void OnPointDragEnded(int subset, int point, const PlotPoint& start,
                                const PlotPoint& end);
  virtual void GetSubsetLabels(std::vector<std::string>& labels);
  virtual void GetPlotValues(std::vector<std::vector<double>>& xs,
                             std::vector<std::vector<double>>& ys);
  virtual std::string GetTypeName() const { return "Generic"; }
  virtual void ApplyPlotStyle();
  virtual void OnHotSpot(PlotHotSpot& hotSpot);
  virtual int OnChartEvent3974() { return -9999999; }
  virtual void OnChartEvent3966() {}
  virtual void OnPointHit(int subset, int point, const PlotPoint& graphPoint, bool& startDrag,
                          bool& startLine);
  virtual void StoreAsDefaults() {}
  virtual bool ApplyDefaults();
  virtual void ApplyFrameStyle();
  virtual void ApplyPlainStyle();
  virtual void OnPlotChanged() {}

  // ---- typed setters (nothing without a chart) ----
  void SetMainTitle(const std::string& text);
  void SetSubTitle(const std::string& text);
  void SetXAxisLabel(const std::string& text);
  void SetYAxisLabel(const std::string& text);
  // "None" without a chart.
  std::string GetXAxisLabel() const;
  std::string GetYAxisLabel() const;
  void SetIntProperty(int id, int value);
  void SetDoubleProperty(int id, double value);
  void SetStringProperty(int id, const std::string& text);
  bool GetIntProperty(int id, int& value) const;
  bool GetBoolProperty(int id, bool& value) const;
  bool GetStringProperty(int id, std::string& text) const;
  bool GetArrayProperty(int id, std::vector<int>& values) const;
  bool GetDoubleArray(int id, std::vector<double>& values) const;
  // Splits a text array at its tabs; text after the last tab is dropped.
  void GetStringArray(int id, std::vector<std::string>& values) const;
  void SetIntArrayCell(int id, int index, int value);
  void ClearArrayProperty(int id);
  void SetSubsetLabel(int subset, const std::string& text);
  void SetSubsetCode3270(int subset, int code);
  void SetSubsetCode3271(int subset, int code);
  void Redraw();
  // False, with a message, when no renderer is bound or the file is not written.
  bool SaveImageFile(const std::string& path, int width, int height);
  bool RenderFixedSizeImage(int a, int b);
  int ChartOperation23(int a, int b, int c);
  // Clicking an axis title: the Axis Titles dialog; on OK both titles are set.
  void EditAxisTitles();
  void ShowContextMenu(int x, int y);

  // ---- the plot menu's actions; each but Print ends by telling the frame no plot is current ----
  void ShowDisplayOptions();  // the chart's display-options dialog
  void ShowExportDialog();    // the chart's export and print dialog
  // Frames the plot to its data; the graph-margin setting is kept as it was.
  void FramePlot();
  void HideLegend();
  void SetLegendTop();
  void SetLegendBottom();
  void SetLegendLeft();
  void SetLegendRight();
  void Maximize();
  void RefreshPlot();
  void SetAsDisplayDefaults();
  // After an edit through the plot menu: OnPlotChanged, Redraw, no current plot.
  void CommitChanges();
  void Print();  // sends nothing

  // Handles a chart notification; 1 handled, 0 not.
  int OnChartNotify(int code);

  ChartHandle GetChart() const { return m_chart; }
  ChartModel* Chart() const { return FindChart(m_chart); }
  int GetPlotId() const { return m_plotId; }
  const std::string& GetTitle() const { return m_title; }

  EPlotLegend m_legend;
  int m_menuId = 0;
  bool m_menuEnabled = false;
  // Decimals View Values shows for x, y and the second y axis; -1 shows each number in full.
  std::array<int, 3> m_valueDecimals{{-1, -1, -1}};
  std::vector<std::unique_ptr<ERightMenuItem>> m_rightMenuItems;

 protected:
  ChartHandle m_chart = 0;
  int m_plotId = 0;
  std::string m_title;

 private:
  // Mouse position (2637) converted to graph values.
  PlotPoint MouseGraphPoint() const;
  PlotHotSpot ReadHotSpot() const;
};

// Menu resources the builders use (their items: ui/menu_resources.h).
constexpr int kMenuPlotCulvert = 188;  // "PLOTCULVERT"
constexpr int kMenuPlotResults = 189;  // "PLOTRESULTS"
constexpr int kMenuFrontView = 211;

extern int g_plotCounter;
extern std::vector<EPlot*> g_plotList;

EPlot* FindPlotByChart(ChartHandle chart);
// -1 for a null chart, a chart no live plot owns, or a hidden legend; else the legend
// location (0 top, 1 bottom, 2 left, 3 right).
int GetPlotLegendLocation(ChartHandle chart);
// Removes every plot of the chart from g_plotList and closes its host.
void RemovePlotsByChart(ChartHandle chart);
int DispatchChartNotification(int code, ChartHandle chart);
// Tells the main window (through its link) which plot is current.
void SelectCurrentPlot(EPlot* plot);

// The process-wide drag and tracking state of chart notifications.
struct PlotDragState {
  bool dragging = false;
  bool tracking = false;
  int subset = -1;
  int point = -1;
  PlotPoint start;
  PlotPoint current;
};
PlotDragState& GetPlotDragState();

// Test fixtures: counter 0, empty plot list (plots are not deleted), drag state cleared.
void ResetPlotState();
