#pragma once
// The data set a plot builder fills and sends to a chart in one pass, and the
// legend settings every plot holds (applied to its chart in plot.cpp).

#include <string>
#include <vector>

#include "ui/plot/chart_model.h"

class EPlot;

constexpr double kPlotNoMarker = -9999999.0;

class EPlotData {
 public:
  EPlotData() = default;

  void Init(int subsetCount, int pointsPerSubset, int xMode);
  // Only in x mode 0; indices beyond the lists are ignored.
  void SetPoint(int subset, int point, double x, double y);
  void SetSubsetLabel(int subset, const std::string& text);
  void SetSubsetColor(int subset, int color);
  // Clears the chart and writes counts, labels, colours and values; nothing for a null chart.
  void SendToChart(ChartHandle chart) const;

  double m_markerValue = kPlotNoMarker;
  int m_pointsPerSubset = 0;
  int m_subsetCount = 0;
  int m_xMode = 0;  // 0 x values and labels per subset, 1 no x values and one shared label list
  std::vector<std::vector<double>> m_xValues;
  std::vector<std::vector<double>> m_yValues;
  std::vector<std::string> m_subsetLabels;
  std::vector<std::vector<std::string>> m_pointLabels;
  std::vector<int> m_subsetColors;
};

struct ECustomLegendEntry {
  int m_color = 0;     // written to 2627
  std::string m_text;  // written to 2626
  int m_kind = 0;      // written to 2625
};

class EPlotLegend {
 public:
  void SetSubsetShown(int subset, bool flag);
  // location -1 keeps the stored location.
  void Apply(bool show, int location);

  bool m_shown = false;
  bool m_custom = false;
  bool m_needsSizing = true;
  EPlot* m_owner = nullptr;
  int m_location = 1;  // 0 top, 1 bottom, 2 left, 3 right
  std::vector<unsigned char> m_subsetFlags;
  std::vector<ECustomLegendEntry> m_customEntries;
};
