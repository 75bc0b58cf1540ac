/*
 * Holds a grid of subsets by points and copies it to a chart in one pass. Init comes first: it
 * sizes the lists, and the setters only write into cells that already exist, ignoring other
 * indices. SendToChart then flattens each subset and point into one running index and finishes
 * with the marker line, which does not depend on the points.
 */
#include "ui/plot/plot_data.h"

#include "ui/plot/plot_properties.h"

using namespace PlotProp;

// Negative counts become 0. Values start as kNoData, so a point that is not set later goes to the
// chart as missing, not as zero.
void EPlotData::Init(int subsetCount, int pointsPerSubset, int xMode) {
  if (subsetCount < 0) subsetCount = 0;
  if (pointsPerSubset < 0) pointsPerSubset = 0;
  m_subsetCount = subsetCount;
  m_pointsPerSubset = pointsPerSubset;
  m_xMode = xMode;
  m_subsetLabels.assign(subsetCount, " ");
  m_subsetColors.assign(subsetCount, 0x00FF00);
  m_yValues.assign(subsetCount, std::vector<double>(pointsPerSubset, kNoData));
  if (xMode == 0) {
    m_xValues.assign(subsetCount, std::vector<double>(pointsPerSubset, kNoData));
    m_pointLabels.assign(subsetCount, std::vector<std::string>(pointsPerSubset));
  } else {
    m_pointLabels.assign(1, std::vector<std::string>(pointsPerSubset));
  }
}

// The x list decides whether the point exists; y is checked against its own list because both are
// public and may differ in size.
void EPlotData::SetPoint(int subset, int point, double x, double y) {
  if (subset < 0 || point < 0 || static_cast<size_t>(subset) >= m_xValues.size()) return;
  if (static_cast<size_t>(point) >= m_xValues[subset].size()) return;
  m_xValues[subset][point] = x;
  if (static_cast<size_t>(subset) < m_yValues.size() &&
      static_cast<size_t>(point) < m_yValues[subset].size())
    m_yValues[subset][point] = y;
}

void EPlotData::SetSubsetLabel(int subset, const std::string& text) {
  if (subset >= 0 && static_cast<size_t>(subset) < m_subsetLabels.size())
    m_subsetLabels[subset] = text;
}

void EPlotData::SetSubsetColor(int subset, int color) {
  if (subset >= 0 && static_cast<size_t>(subset) < m_subsetColors.size())
    m_subsetColors[subset] = color;
}

namespace {
void ClearChartData(ChartModel& chart) {
  chart.SetInt(kPointCount, 0);
  chart.SetInt(kSubsetCount, 0);
  chart.ClearArray(kXData);
  chart.ClearArray(kYData);
}
}  // namespace

void EPlotData::SendToChart(ChartHandle handle) const {
  ChartModel* chart = FindChart(handle);
  if (!chart) return;
  const int n = m_subsetCount, m = m_pointsPerSubset;
  // An empty data set clears the chart only if it now has both subsets and points.
  if (n == 0) {
    if (chart->GetInt(kSubsetCount) != 0 && chart->GetInt(kPointCount) != 0) {
      chart->SetArrayCell(kLegendSubsets, 0, -1);
      ClearChartData(*chart);
    }
  } else if (n > 0 && (!m_xValues.empty() || !m_pointLabels.empty()) && !m_yValues.empty()) {
    ClearChartData(*chart);
    chart->SetInt(kSubsetCount, n);
    chart->SetInt(kPointCount, m);
    for (int j = 0; j < n; ++j) {
      chart->SetArray(kNullDataValue, kNoData);
      chart->SetArray(kNullDataValueY, kNoData);
      // The mask drops the top byte, so 0xFF00FF00 is sent as 0x0000FF00.
      if (!m_subsetColors.empty() && static_cast<size_t>(j) < m_subsetColors.size())
        chart->SetArrayCell(kSubsetColors, j, m_subsetColors[j] & 0x00FFFFFF);
      if (static_cast<size_t>(j) < m_subsetLabels.size())
        chart->SetArrayCell(kSubsetLabels, j, m_subsetLabels[j]);
      for (int l = 0; l < m; ++l) {
        // Subsets lie one after another: with m = 5, point 3 of subset 2 goes to cell 13.
        int i = j * m + l;
        if (!m_xValues.empty() && static_cast<size_t>(j) < m_xValues.size() &&
            static_cast<size_t>(l) < m_xValues[j].size())
          chart->SetArrayCell(kXData, i, m_xValues[j][l]);
        if (static_cast<size_t>(j) < m_pointLabels.size() &&
            static_cast<size_t>(l) < m_pointLabels[j].size())
          chart->SetArrayCell(kPointLabels, i, m_pointLabels[j][l]);
        if (!m_yValues.empty() && static_cast<size_t>(j) < m_yValues.size() &&
            static_cast<size_t>(l) < m_yValues[j].size())
          chart->SetArrayCell(kYData, i, m_yValues[j][l]);
      }
    }
  }
  // The exact comparison works because kPlotNoMarker is assigned, not calculated. This also runs
  // for an empty data set.
  if (m_markerValue == kPlotNoMarker) {
    chart->SetInt(kMarkerLineOn, 0);
  } else {
    chart->SetInt(kMarkerLineOn, 1);
    chart->SetInt(kMarkerLineStyle, 180);
    chart->SetInt(kMarkerLineWidth, 8);
    chart->SetArray(kMarkerLineValue, m_markerValue);
    chart->SetInt(kMarkerLineAxis, 0);
    chart->SetInt(kShowAnnotations, 1);
  }
}
