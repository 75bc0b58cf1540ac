// The crossing's curves: the downstream channel's rating (with its velocities), the total
// rating and the culverts' performance.
#include "reports/crossing_plots.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "foundation/settings/analysis_options.h"
#include "reports/crossing_plot_parts.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;
using namespace crossingplots;

namespace {

// The curves' windows open the results menu and draw plain: no border, no shading.
void ApplyCurveStyle(EPlot& plot) {
  plot.m_menuId = kMenuPlotResults;
  plot.m_menuEnabled = true;
  // The defaults go first so that the two settings below are laid over them. Callers set their
  // titles and axes after this function.
  plot.ApplyDefaults();
  plot.SetIntProperty(kBorderStyle, 0);
  plot.SetIntProperty(kShading, 0);
}

}  // namespace

void ECrossingPlots::PlotTailwaterRatingCurve() {
  const EQV7Output* source = Output();
  if (!source) return;
  const EQV7Output out = *source;  // a copy: the curve never changes the block
  if (!m_plot) CreatePlot("Downstream Channel Rating Curve");
  const bool si = GetUnitSystemFlag() != 0;
  EPlotData& data = Data();
  ApplyCurveStyle(*m_plot);
  m_plot->SetXAxisLabel(std::string("Discharge (") + PlotFlowUnit(si) + ")");
  m_plot->SetYAxisLabel(si ? "Water Surface Elevation (m)" : "Water Surface Elevation (ft)");
  m_plot->SetMainTitle("Downstream Channel Rating Curve");
  const int N = out.m_crossingFlow.GetNumFlows();
  // The last flow row, which the profile titles call overtopping, is left off the curve: 12 flows
  // give 11 points. The lower bound keeps an empty flow list from asking for -1 points.
  const int points = std::max(0, N - 1);
  data.Init(1, points, 0);
  data.SetSubsetColor(0, kBlue);
  m_plot->SetSubsetCode3271(0, kStyleLineMarkers);
  for (int i = 0; i < points; ++i) {
    double q = out.m_crossingFlow.GetFlowFromIndex(i), tw = At(out.m_TWELEV, i);
    if (si) {
      q = ConvertUnitsCString("cfs", "cms", q);
      tw = ConvertUnitsCString("ft", "m", tw);
    }
    data.SetPoint(0, i, q, tw);
  }
  data.SendToChart(m_plot->GetChart());
  m_plot->Redraw();
}

// Draws two curves over the same discharges: water level on the left axis and velocity on the
// second one. The rows come from the stored rating curve, not from the crossing's flow list, so no
// last row is dropped.
void ECrossingPlots::PlotTailwaterRatingCurveVelocity() {
  const EQV7Output* source = Output();
  if (!source) return;
  const EQV7Output out = *source;
  if (!m_plot) CreatePlot("");
  const bool si = GetUnitSystemFlag() != 0;
  EPlotData& data = Data();
  ApplyCurveStyle(*m_plot);
  const std::string yTitle = si ? "Water Surface Elevation (m)" : "Water Surface Elevation (ft)";
  const std::string vTitle = si ? "Velocity (m/s)" : "Velocity (ft/s)";
  m_plot->SetMainTitle("Downstream Channel Rating Curve");
  m_plot->SetXAxisLabel(std::string("Discharge (") + PlotFlowUnit(si) + ")");
  m_plot->SetYAxisLabel(yTitle);
  m_plot->SetStringProperty(kY2AxisTitle, vTitle);
  const TailwaterRatingCurve& curve = out.m_tailwaterRatingCurve;
  // A negative row count is taken as no rows, which leaves both curves empty.
  const int rows = std::max(0, curve.m_numRows);
  data.Init(2, rows, 0);
  data.SetSubsetLabel(0, yTitle);
  data.SetSubsetLabel(1, vTitle);
  m_plot->SetSubsetLabel(0, yTitle);
  m_plot->SetSubsetLabel(1, vTitle);
  data.SetSubsetColor(0, kBlue);
  data.SetSubsetColor(1, kRed);
  m_plot->SetSubsetCode3271(0, kStyleLineMarkers);
  m_plot->SetSubsetCode3271(1, kStyleLineMarkers);
  // Velocities and elevations differ in unit and size, so the second curve gets an axis of its
  // own.
  m_plot->SetIntProperty(kY2AxisOn, 1);
  for (int i = 0; i < rows; ++i) {
    double q = At(curve.m_flows, i), e = At(curve.m_elevations, i), v = At(curve.m_velocities, i);
    if (si) {
      q = ConvertUnitsCString("cfs", "cms", q);
      e = ConvertUnitsCString("ft", "m", e);
      // A velocity converts like a length because the seconds do not change: 10 ft/s becomes about
      // 3.05 m/s.
      v = ConvertUnitsCString("ft", "m", v);
    }
    data.SetPoint(0, i, q, e);
    data.SetPoint(1, i, q, v);
  }
  data.SendToChart(m_plot->GetChart());
  m_plot->m_legend.Apply(true, 0);
  m_plot->Redraw();
}

void ECrossingPlots::PlotTotalRatingCurve() {
  // Unlike the other curves, this one needs a plot that already exists and does nothing without
  // it.
  if (!m_plot || !m_crossing) return;
  const bool si = GetUnitSystemFlag() != 0;
  const EQV7Output& out = m_crossing->m_output;
  const int N = out.m_crossingFlow.GetNumFlows();
  std::vector<double> x, y;
  // Stops one row early, as the tailwater curve does. Writing the test as i + 1 < N also covers an
  // empty flow list.
  for (int i = 0; i + 1 < N; ++i) {
    double q = out.m_crossingFlow.GetFlowFromIndex(i), hw = At(out.m_headwaterElev, i);
    if (si) {
      q = ConvertUnitsCString("cfs", "cms", q);
      hw = ConvertUnitsCString("ft", "m", hw);
    }
    x.push_back(q);
    y.push_back(hw);
  }
  // PlotCurveSet reads these by position: main title, subtitle, y axis, x axis, then one label for
  // each curve.
  std::vector<std::string> texts = {
      "Total Rating Curve (Performance)", "Crossing: " + m_crossing->m_name,
      std::string("Headwater Elevation ") + (si ? "(m)" : "(ft)"),
      std::string("Total Discharge (") + PlotFlowUnit(si) + ")", "Headwater Elevation"};
  PlotCurveSet(1, {kBlack}, texts, {x}, {y}, {kStyleLineMarkers});
}

// Plots the inlet-control and outlet-control headwater of one culvert against the crossing's total
// discharge, so both curves share one x list.
void ECrossingPlots::PlotPerformanceCurve() {
  if (!m_crossing || m_culvertIndex < 0 ||
      static_cast<size_t>(m_culvertIndex) >= m_crossing->m_culverts.size())
    return;
  if (!m_plot) CreatePlot("Performance Curve");
  const bool si = GetUnitSystemFlag() != 0;
  const EQV7Output& out = m_crossing->m_output;
  const int ci = m_culvertIndex;
  const int N = out.m_crossingFlow.GetNumFlows();
  // The rows go no further than both the flow list and the inlet-control table reach.
  const int M = std::min(N, static_cast<int>(out.m_TICH.size()));
  const double zIn = At(out.m_inletInvertElev, ci);
  std::vector<double> x, yi, yo;
  for (int i = 0; i < M; ++i) {
    double q = out.m_crossingFlow.GetFlowFromIndex(i);
    // The tables hold depths above the inlet invert, so the invert is added to get elevations:
    // invert 100 and depth 4.5 plot at 104.5. The sum is made in feet and converted afterwards.
    double hi = zIn + At(out.m_TICH, i, ci), ho = zIn + At(out.m_TOCH, i, ci);
    if (si) {
      q = ConvertUnitsCString("cfs", "cms", q);
      hi = ConvertUnitsCString("ft", "m", hi);
      ho = ConvertUnitsCString("ft", "m", ho);
    }
    x.push_back(q);
    yi.push_back(hi);
    yo.push_back(ho);
  }
  std::vector<std::string> texts = {"Performance Curve",
                                    "Culvert: " + m_crossing->m_culverts[ci].m_name,
                                    std::string("Headwater Elevation ") + (si ? "(m)" : "(ft)"),
                                    std::string("Total Discharge (") + PlotFlowUnit(si) + ")",
                                    "Inlet Control Elev",
                                    "Outlet Control Elev"};
  // The culvert's own colour, as in its crossing's front view: inlet control with markers.
  PlotCurveSet(2, {CulvertColor(ci), CulvertColor(ci)}, texts, {x, x}, {yi, yo},
               {kStyleLineMarkers, kStyleLine});
  // Outlet control dashed: the two lines share the culvert's colour.
  m_plot->SetSubsetCode3270(1, kPatternDash);
  m_plot->Redraw();
}

// Draws a set of curves from parallel lists indexed by curve number. The lists may be shorter than
// count: a missing text becomes empty, and a missing colour or style is simply not set.
void ECrossingPlots::PlotCurveSet(int count, std::vector<int> colors,
                                  std::vector<std::string> texts,
                                  std::vector<std::vector<double>> xs,
                                  std::vector<std::vector<double>> ys, std::vector<int> codes) {
  if (!m_plot) return;
  if (count < 0) count = 0;
  // The longest x list among the curves to be drawn sets the number of places, as the chart data
  // takes one size for the whole set.
  size_t P = 0;
  for (int j = 0; j < count && j < static_cast<int>(xs.size()); ++j) P = std::max(P, xs[j].size());
  auto text = [&texts](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
  ApplyCurveStyle(*m_plot);
  m_plot->SetMainTitle(text(0));
  m_plot->SetSubTitle(text(1));
  m_plot->SetYAxisLabel(text(2));
  m_plot->SetXAxisLabel(text(3));
  m_plot->SetIntProperty(kFrameStyle, 0);
  m_plot->SetIntProperty(kGridStyle, 2);
  m_plot->SetIntProperty(kPlottingMethod, 2);
  EPlotData& data = Data();
  data.Init(count, static_cast<int>(P), 0);
  for (int j = 0; j < count; ++j) {
    if (j < static_cast<int>(xs.size())) {
      const auto& xj = xs[j];
      for (size_t p = 0; p < xj.size(); ++p) {
        // An x value without a matching y is kept as an empty point, so the later points stay in
        // their places.
        double yv = (j < static_cast<int>(ys.size()) && p < ys[j].size()) ? ys[j][p] : kNoData;
        data.SetPoint(j, static_cast<int>(p), xj[p], yv);
      }
    }
    // The first four texts are titles and axes, so curve 0 takes text 4 and curve 1 takes text 5.
    // A curve with no x list still gets its label.
    data.SetSubsetLabel(j, text(4 + j));
    if (j < static_cast<int>(colors.size())) data.SetSubsetColor(j, colors[j]);
    if (j < static_cast<int>(codes.size())) m_plot->SetSubsetCode3271(j, codes[j]);
  }
  data.SendToChart(m_plot->GetChart());
  m_plot->Redraw();
}
