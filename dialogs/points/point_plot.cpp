/*
 * Builds a plot window from point lists and keeps it open after the caller returns. OpenPointPlot
 * sets up the EPlot, gathers the lines in an EPlotData, sends them to the chart and moves the plot
 * into one static list. The pointers that it and LastPointPlot return are borrowed from that list
 * and end with ClosePointPlots.
 */
#include "dialogs/points/point_plot.h"

#include <algorithm>
#include <memory>

#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"

namespace {

constexpr int kPlotSize = 500;   // px
constexpr int kBlue = 0xFF0000;  // as the chart takes colours: 0x00BBGGRR

std::vector<std::unique_ptr<EPlot>>& PointPlots() {
  // Never destroyed: the plots' charts and windows go before the process's statics do.
  static auto* plots = new std::vector<std::unique_ptr<EPlot>>();
  return *plots;
}

}  // namespace

EPlot* OpenPointPlot(const std::string& title, const std::string& xTitle, const std::string& yTitle,
                     const std::vector<PointPlotLine>& lines, int x, int y) {
  using namespace PlotProp;
  const ChartRect rect{x, y, x + kPlotSize, y + kPlotSize};
  auto plot = std::make_unique<EPlot>(kChartKind, title, &rect, true, false);
  plot->ApplyDefaults();
  plot->SetIntProperty(kBorderStyle, 0);
  plot->SetIntProperty(kShading, 0);
  plot->SetXAxisLabel(xTitle);
  plot->SetYAxisLabel(yTitle);
  plot->m_menuId = kMenuPlotResults;
  plot->m_menuEnabled = true;
  size_t points = 0;
  // The count goes by x alone: lines of 3 and 7 x values give 7, and no lines give 0.
  for (const PointPlotLine& line : lines) points = std::max(points, line.x.size());
  EPlotData data;
  data.Init(static_cast<int>(lines.size()), static_cast<int>(points), 0);
  for (size_t s = 0; s < lines.size(); ++s) {
    const int subset = static_cast<int>(s);
    data.SetSubsetColor(subset, kBlue);
    plot->SetSubsetCode3271(subset, kStyleLineMarkers);
    if (!lines[s].label.empty()) data.SetSubsetLabel(subset, lines[s].label);
    // Stops at the shorter of the two vectors, so neither is read past its end: 5 x and 4 y values
    // give 4 points.
    for (size_t p = 0; p < lines[s].x.size() && p < lines[s].y.size(); ++p)
      data.SetPoint(subset, static_cast<int>(p), lines[s].x[p], lines[s].y[p]);
  }
  data.SendToChart(plot->GetChart());
  plot->Redraw();
  PointPlots().push_back(std::move(plot));
  return PointPlots().back().get();
}

EPlot* LastPointPlot() { return PointPlots().empty() ? nullptr : PointPlots().back().get(); }

void ClosePointPlots() { PointPlots().clear(); }
