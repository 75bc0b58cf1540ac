/*
 * Holds what the crossing plots share: the choice of design flow, culvert colours, the refitting
 * of a finished chart for a report picture, and the set-up of ECrossingPlots. That class works on
 * a crossing, plot and plot data handed in by the caller, or makes its own plot and data when
 * asked. PrepareReportPicture reads labels, points and axis settings back from the chart, so it
 * has to run after the data has been sent there.
 */
#include "reports/crossing_plots.h"

#include <algorithm>
#include <cstring>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "reports/crossing_plot_parts.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;
using namespace crossingplots;

// Picks the flow a plot shows. With 12 entries, 11 are listed: a design flow at index 4 gives 4. A
// design flow that is not among them gives 10, the last listed flow, or -1 under the minimum,
// design and maximum method. With nothing listed the result is -1, so callers must test for it.
int DesignFlowIndex(const crossingFlow::ECrossingFlow& flows) {
  const int listed = flows.GetNumFlows() - 1;  // the last entry is the overtopping discharge
  const int design = flows.GetIndexFromFlow(flows.m_designFlow);
  if (design >= 0 && design < listed) return design;
  // The three flows of that method are the list: a design flow outside it is none.
  if (flows.m_dischargeMethod == crossingFlow::kMinDesignMax) return -1;
  return listed > 0 ? listed - 1 : -1;
}

// Applies the same range test as DesignFlowIndex but without its fallback, which tells a real
// design flow from a substitute.
bool DesignFlowGiven(const crossingFlow::ECrossingFlow& flows) {
  const int design = flows.GetIndexFromFlow(flows.m_designFlow);
  return design >= 0 && design < flows.GetNumFlows() - 1;
}

const char* PlotFlowUnit(bool si) { return si ? "m\u00B3/s" : "cfs"; }

// Text for a plot drawn at a substitute flow, such as "Discharge, 250.0 cfs; no design flow
// given". It is empty when the design flow is listed or when there is no flow at all.
std::string StandInFlowLabel(const crossingFlow::ECrossingFlow& flows, bool si) {
  const int f = DesignFlowIndex(flows);
  if (DesignFlowGiven(flows) || f < 0) return std::string();
  std::string name = flows.GetFlowNameFromIndex(f);
  if (name.empty()) name = "Discharge";
  double q = flows.GetFlowFromIndex(f);
  // Flows are held in cfs; SI output is converted and gets two decimals instead of one.
  if (si) q = ConvertUnitsCString("cfs", "cms", q);
  return Format(si ? "%s, %.2lf %s" : "%s, %.1lf %s", name, q, PlotFlowUnit(si)) +
         "; no design flow given";
}

int CulvertColor(int culvertIndex) {
  // Purple, teal, maroon, olive, grey, dark pink (0x00BBGGRR): apart from the water lines'
  // blue, red and green, the roadway's brown and from each other in print.
  static const int kColors[] = {0x800080, 0x808000, 0x000080, 0x008080, 0x606060, 0x7F00C0};
  const int n = static_cast<int>(sizeof kColors / sizeof kColors[0]);
  // The colours repeat after six culverts. The second modulo brings negative indices into range:
  // -1 % 6 is -1 in C++, and (-1 + 6) % 6 is 5.
  return kColors[((culvertIndex % n) + n) % n];
}

// Characters of a title that one line of a 900 px picture holds in the title font.
constexpr std::size_t kLongTitle = 60;
// Likewise in the subtitle font.
constexpr std::size_t kLongSubtitle = 90;

void PrepareReportPicture(EPlot& plot) {
  using namespace PlotProp;
  ChartModel* chart = plot.Chart();
  if (!chart) return;
  const int n = chart->GetInt(kSubsetCount);
  const int m = chart->GetInt(kPointCount);
  // One legend entry per series: the pieces of a barrel outline (its halves, its other
  // barrels) are one culvert's, named by the culvert alone.
  const std::vector<std::string>& labels = chart->StringArray(kSubsetLabels);
  const std::vector<int>& colors = chart->IntArray(kSubsetColors);
  std::vector<std::string> texts;
  std::vector<int> listed, listedColors;
  bool grouped = false;
  for (int s = 0; s < n && s < static_cast<int>(labels.size()); ++s) {
    // A series counts as drawn once one point has both coordinates; a series without any gets no
    // legend entry.
    bool drawn = false;
    for (int p = 0; p < m && !drawn; ++p)
      drawn = !chart->IsNoData(chart->XValue(s, p)) && !chart->IsNoData(chart->YValue(s, p));
    std::string text = labels[static_cast<size_t>(s)];
    // Cuts the label at each piece in turn: "Main, barrel 2: Y-Top" becomes "Main, barrel 2", then
    // "Main". A piece at position 0 is left, as cutting there would leave no name.
    for (const char* piece : {": Y-Top", ": Y-Bottom", ", barrel "}) {
      const std::size_t at = text.find(piece);
      if (at != std::string::npos && at > 0) {
        text.erase(at);
        grouped = true;
      }
    }
    // The first drawn series of a name supplies its colour; later ones with the same name are
    // dropped.
    if (!drawn || text.empty() || std::find(texts.begin(), texts.end(), text) != texts.end())
      continue;
    texts.push_back(text);
    listed.push_back(s);
    listedColors.push_back(s < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(s)]
                                                               : 0);
  }
  // With a single entry the legend settings stay as they were.
  if (texts.size() > 1) {
    // Shortened names no longer match the chart's own labels, so they go in as custom texts with
    // their colours. Otherwise the subset numbers are enough, and custom texts left from before
    // are removed.
    if (grouped) {
      chart->SetArray(kLegendSubsets, std::vector<int>{-1});
      chart->SetArray(kCustomLegendText, texts);
      chart->SetArray(kCustomLegendColor, listedColors);
    } else {
      chart->ClearArray(kCustomLegendText);
      chart->SetArray(kLegendSubsets, listed);
    }
    chart->SetInt(kLegendLocation, 1);
  }
  // A long title or subtitle wraps at the separator nearest its middle; the drawing shrinks a
  // line that is still too wide rather than cutting it.
  for (const int property : {kMainTitle, kSubTitle}) {
    std::string title = chart->GetString(property);
    const std::size_t longest = property == kMainTitle ? kLongTitle : kLongSubtitle;
    // A title that already has a line break is left alone, so a second run does not break it
    // again.
    if (title.size() <= longest || title.find('\n') != std::string::npos) continue;
    std::size_t best = std::string::npos;
    // Commas are tried first; a space is used only when the title holds no ", ". The comma stays
    // at the end of the first line.
    for (const char* separator : {", ", " "}) {
      for (std::size_t at = title.find(separator); at != std::string::npos;
           at = title.find(separator, at + 1)) {
        const auto distance = [&title](std::size_t a) {
          return a > title.size() / 2 ? a - title.size() / 2 : title.size() / 2 - a;
        };
        if (best == std::string::npos || distance(at) < distance(best)) best = at;
      }
      if (best != std::string::npos) {
        title.replace(best, std::strlen(separator),
                      std::string(separator[0] == ',' ? ",\n" : "\n"));
        chart->SetString(property, title);
        break;
      }
    }
  }
  // Room above the highest line: a line at the axis end would lie on the frame.
  if (!chart->HasDouble(kYAxisLow) && !chart->HasDouble(kYAxisHigh)) {
    const ChartLayout l = chart->Layout(900, 645);
    double top = -1e300;
    for (int s = 0; s < n; ++s) {
      // With a second axis the last subset is measured on that one, so its values say nothing
      // about the height needed here.
      if (l.secondAxis && s == n - 1) continue;
      for (int p = 0; p < m; ++p) {
        const double x = chart->XValue(s, p), y = chart->YValue(s, p);
        if (!chart->IsNoData(x) && !chart->IsNoData(y)) top = std::max(top, y);
      }
    }
    const double span = l.yHigh - l.yLow;
    // On an axis from 0 to 100 a highest value of 98 leaves 2, less than the required 4, so a new
    // range is sought for 0 to 104. The low end keeps its present value. A top still at -1e300
    // means no point was found.
    if (top > -1e300 && span > 0 && l.yHigh - top < 0.04 * span) {
      double low, high, step;
      NiceAxisRange(l.yLow, top + 0.06 * span, low, high, step);
      chart->SetDouble(kYAxisLow, l.yLow);
      chart->SetDouble(kYAxisHigh, high);
    }
  }
  plot.Redraw();
}

// ---------------------------------------------------------------- construction

ECrossingPlots::ECrossingPlots(ECrossing* crossing, int culvertIndex, EPlotData* plotData,
                               EPlot* plot)
    : m_crossing(crossing), m_culvertIndex(culvertIndex), m_plotData(plotData), m_plot(plot) {}

ECrossingPlots::ECrossingPlots(ECrossing* crossing, EPlotData* plotData, EPlot* plot)
    : m_crossing(crossing), m_plotData(plotData), m_plot(plot) {}

ECrossingPlots::ECrossingPlots(EPlotData* plotData, EPlot* plot)
    : m_plotData(plotData), m_plot(plot) {}

// Only drops the pointers: crossing, plot and override are not deleted here.
ECrossingPlots::~ECrossingPlots() {
  m_crossing = nullptr;
  m_plotData = nullptr;
  m_plot = nullptr;
  m_outputOverride = nullptr;
}

// Replaces the plot and data pointers given at construction; the new data belongs to this object.
void ECrossingPlots::CreatePlot(const std::string& title) {
  m_plot = new EPlot(kChartKind, title, nullptr, false, false);
  m_ownData = std::make_unique<EPlotData>();
  m_plotData = m_ownData.get();
  m_createdPlot = true;
}

// Creates the data on first use, so the reference is valid even when the constructor got a null
// pointer.
EPlotData& ECrossingPlots::Data() {
  if (!m_plotData) {
    m_ownData = std::make_unique<EPlotData>();
    m_plotData = m_ownData.get();
  }
  return *m_plotData;
}

// An override wins over the crossing's own results. With neither the result is null, which callers
// must check.
const EQV7Output* ECrossingPlots::Output() const {
  if (m_outputOverride) return m_outputOverride;
  return m_crossing ? &m_crossing->m_output : nullptr;
}

// The defaults come first, since applied later they could undo the settings below.
void ECrossingPlots::ApplyPlotStyle() {
  if (!m_plot) return;
  m_plot->ApplyDefaults();
  m_plot->SetIntProperty(kFrameStyle, 0);
  m_plot->SetIntProperty(kGridStyle, 2);
  m_plot->SetIntProperty(kGraphMargins, 3);
  m_plot->SetIntProperty(kFixedFonts, 1);
  m_plot->SetIntProperty(kShowXTicks, 0);
  m_plot->SetIntProperty(kShowYTicks, 0);
  m_plot->SetIntProperty(kShowTableAnnotations, 0);
  m_plot->SetIntProperty(kXAxisLabelsVertical, 0);
  m_plot->SetIntProperty(kXAxisGridOn, 0);
  m_plot->SetStringProperty(kTitleFontName, "Arial");
  m_plot->SetIntProperty(kBorderStyle, 0);
  m_plot->m_legend.Apply(false, -1);
  m_plot->SetIntProperty(kShading, 0);
}
