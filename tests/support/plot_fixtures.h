#pragma once
// The profile plot of the standard plot crossing at its middle flow (30 cfs), as the plot
// window suites, the gallery and the plot-window benchmark draw it. Header-only; needs the
// reports layer and the shape database.

#include <memory>

#include "crossing_fixtures.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plots.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"

namespace qv7test {

// The process-wide state a plot suite starts and ends with: default options, no plots, charts or
// hosts, an empty project store and the built-in crossing analysis.
inline void ResetPlotSuiteState() {
  ResetAnalysisOptions();
  ResetPlotState();
  ResetCharts();
  ResetPlotHosts();
  ResetProjectStore();
  SetCrossingAnalysis(nullptr);
}

// Analyses the crossing (set to StandardPlotCrossing) and builds its profile plot; null when the
// crossing was refused.
inline std::unique_ptr<EPlot> StandardProfilePlot(ECrossing& crossing) {
  EnsureShapeDatabase();
  crossing = StandardPlotCrossing();
  ECrossingPlots builder(&crossing, 0, nullptr, nullptr);
  builder.m_useFlowIndex = true;
  builder.m_flowIndex = 1;
  builder.PlotProfile();
  return std::unique_ptr<EPlot>(builder.m_plot);
}

}  // namespace qv7test
