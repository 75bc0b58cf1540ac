#include "reports/crossing_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "foundation/numbers/xy_interpolate.h"
#include "reports/crossing_analysis.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;

namespace {

// The pair the returned lists carry where a line breaks.
constexpr double kListGap = -999.0;

constexpr int kBlack = 0x000000;
constexpr int kBrown = 0x006699;
constexpr int kRed = 0x0000FF;
constexpr int kDarkGreen = 0x006400;
constexpr int kBlue = 0xFF0000;
constexpr int kViolet = 0xE1258F;
constexpr int kLightGreen = 0xA0F02E;

// Names of any length: the text is sized to what the format needs.
std::string Format(const char* format, const std::string& text, double value, const char* unit) {
  int n = std::snprintf(nullptr, 0, format, text.c_str(), value, unit);
  if (n < 0) return std::string();
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&out[0], out.size(), format, text.c_str(), value, unit);
  out.resize(static_cast<size_t>(n));
  return out;
}

double At(const std::vector<double>& v, int i, double fallback = 0.0) {
  return (i >= 0 && static_cast<size_t>(i) < v.size()) ? v[i] : fallback;
}
double At(const std::vector<std::vector<double>>& t, int i, int c, double fallback = 0.0) {
  return (i >= 0 && static_cast<size_t>(i) < t.size()) ? At(t[i], c, fallback) : fallback;
}

// One series: its chart points (kNoData where a point stays empty) and the lists returned.
struct Series {
  std::string name;
  int color = 0;
  int style = kStyleLine;
  int pattern = kPatternSolid;
  std::vector<double> cx, cy;
  std::vector<double> rx, ry;

  void Add(double x, double y) {
    cx.push_back(x);
    cy.push_back(y);
    rx.push_back(x);
    ry.push_back(y);
  }
  // An empty chart point; the returned lists get the gap pair only when asked.
  void Gap(bool mark) {
    cx.push_back(kNoData);
    cy.push_back(kNoData);
    if (mark) {
      rx.push_back(kListGap);
      ry.push_back(kListGap);
    }
  }
  // Chart points only (a segment that is not drawn keeps its places).
  void Skip(int count) {
    for (int i = 0; i < count; ++i) {
      cx.push_back(kNoData);
      cy.push_back(kNoData);
    }
  }
};

}  // namespace

int DesignFlowIndex(const crossingFlow::ECrossingFlow& flows) {
  const int listed = flows.GetNumFlows() - 1;  // the last entry is the overtopping discharge
  const int design = flows.GetIndexFromFlow(flows.m_designFlow);
  if (design >= 0 && design < listed) return design;
  // The three flows of that method are the list: a design flow outside it is none.
  if (flows.m_dischargeMethod == crossingFlow::kMinDesignMax) return -1;
  return listed > 0 ? listed - 1 : -1;
}

bool DesignFlowGiven(const crossingFlow::ECrossingFlow& flows) {
  const int design = flows.GetIndexFromFlow(flows.m_designFlow);
  return design >= 0 && design < flows.GetNumFlows() - 1;
}

const char* PlotFlowUnit(bool si) { return si ? "m\u00B3/s" : "cfs"; }

std::string StandInFlowLabel(const crossingFlow::ECrossingFlow& flows, bool si) {
  const int f = DesignFlowIndex(flows);
  if (DesignFlowGiven(flows) || f < 0) return std::string();
  std::string name = flows.GetFlowNameFromIndex(f);
  if (name.empty()) name = "Discharge";
  double q = flows.GetFlowFromIndex(f);
  if (si) q = ConvertUnitsCString("cfs", "cms", q);
  return Format(si ? "%s, %.2lf %s" : "%s, %.1lf %s", name, q, PlotFlowUnit(si)) +
         "; no design flow given";
}

int CulvertColor(int culvertIndex) {
  // Purple, teal, maroon, olive, grey, dark pink (0x00BBGGRR): apart from the water lines'
  // blue, red and green, the roadway's brown and from each other in print.
  static const int kColors[] = {0x800080, 0x808000, 0x000080, 0x008080, 0x606060, 0x7F00C0};
  const int n = static_cast<int>(sizeof kColors / sizeof kColors[0]);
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
    bool drawn = false;
    for (int p = 0; p < m && !drawn; ++p)
      drawn = !chart->IsNoData(chart->XValue(s, p)) && !chart->IsNoData(chart->YValue(s, p));
    std::string text = labels[static_cast<size_t>(s)];
    for (const char* piece : {": Y-Top", ": Y-Bottom", ", barrel "}) {
      const std::size_t at = text.find(piece);
      if (at != std::string::npos && at > 0) {
        text.erase(at);
        grouped = true;
      }
    }
    if (!drawn || text.empty() || std::find(texts.begin(), texts.end(), text) != texts.end())
      continue;
    texts.push_back(text);
    listed.push_back(s);
    listedColors.push_back(s < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(s)]
                                                               : 0);
  }
  if (texts.size() > 1) {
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
    if (title.size() <= longest || title.find('\n') != std::string::npos) continue;
    std::size_t best = std::string::npos;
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
      if (l.secondAxis && s == n - 1) continue;
      for (int p = 0; p < m; ++p) {
        const double x = chart->XValue(s, p), y = chart->YValue(s, p);
        if (!chart->IsNoData(x) && !chart->IsNoData(y)) top = std::max(top, y);
      }
    }
    const double span = l.yHigh - l.yLow;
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

ECrossingPlots::~ECrossingPlots() {
  m_crossing = nullptr;
  m_plotData = nullptr;
  m_plot = nullptr;
  m_outputOverride = nullptr;
}

void ECrossingPlots::CreatePlot(const std::string& title) {
  m_plot = new EPlot(kChartKind, title, nullptr, false, false);
  m_ownData = std::make_unique<EPlotData>();
  m_plotData = m_ownData.get();
  m_createdPlot = true;
}

EPlotData& ECrossingPlots::Data() {
  if (!m_plotData) {
    m_ownData = std::make_unique<EPlotData>();
    m_plotData = m_ownData.get();
  }
  return *m_plotData;
}

const EQV7Output* ECrossingPlots::Output() const {
  if (m_outputOverride) return m_outputOverride;
  return m_crossing ? &m_crossing->m_output : nullptr;
}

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

void ECrossingPlots::PlotProfile() {
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  BuildProfilePlot(names, xs, ys);
}

// ---------------------------------------------------------------- profile

void ECrossingPlots::BuildProfilePlot(std::vector<std::string>& names,
                                      std::vector<std::vector<double>>& xs,
                                      std::vector<std::vector<double>>& ys) {
  if (!m_crossing || m_culvertIndex < 0 ||
      static_cast<size_t>(m_culvertIndex) >= m_crossing->m_culverts.size())
    return;
  ECrossing& crossing = *m_crossing;
  const int ci = m_culvertIndex;
  const bool si = GetUnitSystemFlag() != 0;
  const double E =
      ConvertUnitsCString("in", si ? "m" : "ft", crossing.m_culverts[ci].m_embedmentDepth);

  CrossingAnalysis& analysis = GetCrossingAnalysis();
  CrossingProfileShare own;
  CrossingProfileShare& share = m_share ? *m_share : own;
  if (!share.found) share.inputValid = analysis.ValidateCrossingData(crossing, true, false) == 0;
  if (!share.inputValid) {
    share.found = true;
    return;
  }
  analysis.AnalyzeCrossing(crossing, false);

  EQV7CulvertCalcs& culvert = crossing.m_culverts[ci];
  EQV7Output& out = crossing.m_output;
  const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;
  if (!share.found) share.designFlowIndex = DesignFlowIndex(flows);
  share.found = true;

  int f = -1;
  double Q = 0.0;
  if (m_useFlowIndex) {
    f = m_flowIndex;
    Q = flows.GetFlowFromIndex(f);
  } else {
    f = share.designFlowIndex;
    Q = f >= 0 ? flows.GetFlowFromIndex(f) : flows.m_designFlow;
  }
  if (si) Q = ConvertUnitsCString("cfs", "cms", Q);
  const char* flowUnit = PlotFlowUnit(si);
  // A chosen row is named as the results list it: its own name, else what kind of flow it is.
  std::string flowName = "Design Discharge";
  if (m_useFlowIndex) {
    const std::string named = flows.GetFlowNameFromIndex(f);
    if (!named.empty())
      flowName = named;
    else if (f == flows.GetNumFlows() - 1)
      flowName = "Overtopping";
    else if (f != share.designFlowIndex)
      flowName = "Discharge";
  }
  // A stand-in for a design flow the input does not give is named for what it is.
  const std::string standIn = m_useFlowIndex ? std::string() : StandInFlowLabel(flows, si);
  const std::string title =
      "Crossing - " + crossing.m_name + ", " +
      (standIn.empty() ? Format(si ? "%s - %.2lf %s" : "%s - %.1lf %s", flowName, Q, flowUnit)
                       : standIn);

  if (!m_plot) CreatePlot(title);
  EPlotData& data = Data();
  m_plot->m_menuId = kMenuPlotCulvert;
  m_plot->m_menuEnabled = true;
  ApplyPlotStyle();
  if (ChartModel* chart = m_plot->Chart())
    if (chart->m_hasWindow) chart->m_windowText = title;
  m_plot->SetXAxisLabel(si ? "Station (m)" : "Station (ft)");
  m_plot->SetYAxisLabel(si ? "Elevation (m)" : "Elevation (ft)");
  m_plot->SetMainTitle(title);

  double q = 0.0;
  if (f != -1) {
    q = At(out.m_QP, f, ci);
    double qShown = si ? ConvertUnitsCString("cfs", "cms", q) : q;
    m_plot->SetSubTitle(Format(si ? "Culvert - %s, Culvert Discharge - %.2lf %s"
                                  : "Culvert - %s, Culvert Discharge - %.1lf %s",
                               culvert.m_name, qShown, flowUnit));
    analysis.ComputeWaterSurfaceProfile(culvert, f, ci, crossing);
  }

  // Geometry in U.S. units; mirrored, then converted.
  const int bbType = culvert.m_brokenBackData.m_brokenBackType;
  const bool single = bbType == 1, twin = bbType == 2;
  double zIn = At(out.m_inletInvertElev, ci), zOut = At(out.m_outletInvertElev, ci);
  double R = culvert.m_rise;
  double xIn, xOut;
  if (culvert.m_siteData.m_siteDataOption == 1) {
    xIn = At(out.m_barrelInletStation, ci);
    xOut = At(out.m_barrelOutletStation, ci);
  } else {
    xIn = culvert.m_siteData.m_inletStation;
    xOut = culvert.m_siteData.m_outletStation;
  }
  double dc = f != -1 ? At(out.m_TDCO, f, ci) : 0.0;
  double dn = f != -1 ? At(out.m_TDNO, f, ci) : 0.0;
  const RoadwayData& road = crossing.m_roadway;
  const bool constantRoad = road.m_roadwayType == 1;
  double C = road.m_crestElevation, zMin = 0.0, zMax = 0.0;
  if (!constantRoad) {
    int np =
        std::min<int>(road.GetNumPoints(),
                      static_cast<int>(std::min(road.m_stations.size(), road.m_elevations.size())));
    if (np > 0) {
      std::vector<double> sx(road.m_stations.begin(), road.m_stations.begin() + np);
      std::vector<double> sy(road.m_elevations.begin(), road.m_elevations.begin() + np);
      zMin = *std::min_element(sy.begin(), sy.end());
      zMax = *std::max_element(sy.begin(), sy.end());
      InterpolateXYQV::EXYInterpolate interp;
      C = 0.0;
      if (interp.SetData(sx, sy)) interp.Interpolate(culvert.m_roadwayStation, C, false);
    } else {
      C = 0.0;
    }
  }
  double a = (std::fabs(xOut - xIn) - road.m_topWidth) / 2.0;
  double xb = culvert.m_siteData.m_breakStation, zb = culvert.m_siteData.m_breakElevation;
  double xu = culvert.m_siteData.m_upperBreakStation, zu = culvert.m_siteData.m_upperBreakElevation;
  double xl = culvert.m_siteData.m_lowerBreakStation, zl = culvert.m_siteData.m_lowerBreakElevation;
  const auto& bb = culvert.m_brokenBackData;
  double nUp = bb.m_upperBarrel.m_normalDepth, nMid = bb.m_middleBarrel.m_normalDepth,
         nLow = bb.m_lowerBarrel.m_normalDepth;
  double cUp = bb.m_upperBarrel.m_criticalDepth, cMid = bb.m_middleBarrel.m_criticalDepth,
         cLow = bb.m_lowerBarrel.m_criticalDepth;
  std::vector<double> jumpX = culvert.m_jumpPlotStations, jumpY = culvert.m_jumpPlotElevations;
  std::vector<double> venaX = culvert.m_contractionPlotStations,
                      venaY = culvert.m_contractionPlotElevations;

  const int profileCount = static_cast<int>(
      std::min(out.m_profilePlotDistances.size(), out.m_profilePlotElevations.size()));
  int P = std::max(profileCount, 6);
  if (!constantRoad) P = std::max(P, 8);
  if (single) P = std::max(P, 7);
  if (twin) P = std::max(P, 9);

  const bool mirrored = xIn > xOut;
  const double sign = mirrored ? -1.0 : 1.0;
  if (mirrored) {
    xIn = -xIn;
    xOut = -xOut;
    xb = -xb;
    xu = -xu;
    xl = -xl;
    for (double& v : jumpX) v = -v;
    for (double& v : venaX) v = -v;
  }
  auto L = [si](double v) { return si ? ConvertUnits("ft", "m", v) : v; };
  zIn = L(zIn), zOut = L(zOut), R = L(R), xIn = L(xIn), xOut = L(xOut), a = L(a), C = L(C);
  zMin = L(zMin), zMax = L(zMax), xb = L(xb), zb = L(zb), xu = L(xu), zu = L(zu), xl = L(xl),
  zl = L(zl);
  nUp = L(nUp), nMid = L(nMid), nLow = L(nLow), cUp = L(cUp), cMid = L(cMid), cLow = L(cLow);
  dc = L(dc), dn = L(dn);
  for (double& v : jumpX) v = L(v);
  for (double& v : jumpY) v = L(v);
  for (double& v : venaX) v = L(v);
  for (double& v : venaY) v = L(v);
  const double length = xOut - xIn;

  const bool embedded = culvert.IsEmbedded();
  const bool hasJump = !culvert.m_jumpPlotStations.empty();
  const bool hasVena = !culvert.m_contractionPlotStations.empty();
  bool fullFlow = false;
  if (f != -1) {
    const auto& t = out.m_flowTypeTextTable;
    std::string text = (f < static_cast<int>(t.size()) && ci < static_cast<int>(t[f].size()))
                           ? t[f][ci]
                           : std::string();
    fullFlow = (text.size() >= 2 && IEquals(text.substr(0, 2), "FF")) ||
               GetOutletControlOptionValue() == 1;
  }

  std::vector<Series> series(8);
  series[0] = {"Barrel", CulvertColor(ci), kStyleLineMarkers, kPatternDashDot, {}, {}, {}, {}};
  series[1] = {"Embankment", kBrown, kStyleLineMarkers, kPatternNone, {}, {}, {}, {}};
  series[2] = {"Critical", kRed, kStyleLine, kPatternLongDash, {}, {}, {}, {}};
  series[3] = {"Normal", kDarkGreen, kStyleLine, kPatternDot, {}, {}, {}, {}};
  series[4] = {"Profile", kBlue, kStyleLineMarkers, kPatternCircle, {}, {}, {}, {}};
  series[5] = {"Tailwater", kBlue, kStyleLine, kPatternDash, {}, {}, {}, {}};
  series[6] = {"Headwater", kBlue, kStyleLine, kPatternSolid, {}, {}, {}, {}};
  series[7] = {"Streambed", kBrown, kStyleLineMarkers, kPatternDot, {}, {}, {}, {}};
  Series embedment{"Embedment", kBrown, kStyleLineMarkers, kPatternDashDotDot, {}, {}, {}, {}};
  Series minMax{"Embankment Min/Max", kBrown, kStyleLine, kPatternNone, {}, {}, {}, {}};
  Series jump{"Hydraulic Jump", kViolet, kStyleHeavyLine, kPatternCircle, {}, {}, {}, {}};
  Series vena{"Vena Contracta", kLightGreen, kStyleMarkers, kPatternCircle, {}, {}, {}, {}};

  // Barrel outline.
  Series& barrel = series[0];
  barrel.Add(xIn, zIn - E);
  barrel.Add(xIn, zIn + R - E);
  if (single) barrel.Add(xb, zb + R - E);
  if (twin) {
    barrel.Add(xu, zu + R - E);
    barrel.Add(xl, zl + R - E);
  }
  barrel.Add(xOut, zOut + R - E);
  barrel.Add(xOut, zOut - E);
  if (single) barrel.Add(xb, zb - E);
  if (twin) {
    barrel.Add(xl, zl - E);
    barrel.Add(xu, zu - E);
  }
  barrel.Add(xIn, zIn - E);

  Series& embankment = series[1];
  embankment.Add(xIn, zIn + R - E);
  embankment.Add(xIn + a, C);
  embankment.Add(xOut - a, C);
  embankment.Add(xOut, zOut + R - E);

  // Without a flow there are no depths to draw: Critical and Normal stay empty.
  if (f != -1) {
    Series& critical = series[2];
    if (single) {
      critical.Add(xIn, zIn + cUp);
      critical.Add(xb, zb + cUp);
      critical.Gap(true);
      critical.Add(xb, zb + cLow);
      critical.Add(xOut, zOut + cLow);
    } else if (twin) {
      critical.Add(xIn, zIn + cUp);
      critical.Add(xu, zu + cUp);
      critical.Gap(true);
      critical.Add(xu, zu + cMid);
      critical.Add(xl, zl + cMid);
      critical.Gap(true);
      critical.Add(xl, zl + cLow);
      critical.Add(xOut, zOut + cLow);
    } else {
      critical.Add(xIn, zIn + dc);
      critical.Add(xOut, zOut + dc);
    }
    double v = At(out.m_TWCRITELEV, f, kUndefinedValue);
    if (v != kUndefinedValue) {
      v = L(v);
      critical.Gap(false);
      critical.Add(xOut + length / 4.0, v);
      critical.Add(xOut, v);
    }

    Series& normal = series[3];
    auto segment = [&normal](double depth, double x1, double z1, double x2, double z2) {
      if (depth >= 0) {
        normal.Add(x1, z1 + depth);
        normal.Add(x2, z2 + depth);
      } else {
        normal.Skip(2);
      }
    };
    if (single) {
      segment(nUp, xIn, zIn, xb, zb);
      normal.Gap(false);
      segment(nLow, xb, zb, xOut, zOut);
    } else if (twin) {
      segment(nUp, xIn, zIn, xu, zu);
      normal.Gap(false);
      segment(nMid, xu, zu, xl, zl);
      normal.Gap(false);
      segment(nLow, xl, zl, xOut, zOut);
    } else {
      segment(dn, xIn, zIn, xOut, zOut);
    }

    Series& profile = series[4];
    if (fullFlow) {
      profile.Add(xIn, zIn + R - E);
      if (single) profile.Add(xb, zb + R - E);
      if (twin) {
        profile.Add(xu, zu + R - E);
        profile.Add(xl, zl + R - E);
      }
      profile.Add(xOut, zOut + R - E);
    } else if (q <= 0 && profileCount == 0) {
      profile.Add(xIn, zIn);
      if (single) profile.Add(xb, zb);
      if (twin) {
        profile.Add(xu, zu);
        profile.Add(xl, zl);
      }
      profile.Add(xOut, zOut);
    } else {
      for (int i = 0; i < profileCount; ++i)
        profile.Add(L(sign * out.m_profilePlotDistances[i]), L(out.m_profilePlotElevations[i]));
    }

    const double TW = L(At(out.m_TWELEV, f));
    double xe = xOut;
    if (TW > zOut + R) {
      double denom = C - zOut - R;
      xe = denom == 0.0 ? xOut : xOut - a * (TW - zOut - R) / denom;
    }
    series[5].Add(xOut + length / 4.0, TW);
    series[5].Add(xe, TW);

    const double HW = L(At(out.m_headwaterElev, f));
    const double crown = zIn + R - E;
    double xh = xIn;
    if (HW <= crown) {
      xh = xIn;
    } else if (HW > C) {
      xh = xIn + a;
    } else {
      double denom = C - crown;
      xh = denom == 0.0 ? xIn + a : xIn + a * (HW - crown) / denom;
    }
    series[6].Add(xIn - length / 4.0, HW);
    series[6].Add(xh, HW);

    if (!g_optNoTailwater) {
      const double zCh = L(crossing.m_tailwaterChannel.m_invertElevation);
      series[7].Add(xOut + length / 4.0, zCh);
      series[7].Add(xOut, zCh);
    }
  }

  if (embedded) {
    embedment.Add(xIn, zIn);
    embedment.Add(xOut, zOut);
  }
  if (!constantRoad) {
    minMax.Add(xIn, zIn + R - E);
    minMax.Add(xIn + a, zMin);
    minMax.Add(xOut - a, zMin);
    minMax.Add(xOut, zOut + R - E);
    minMax.Add(xOut - a, zMax);
    minMax.Add(xIn + a, zMax);
    minMax.Add(xIn, zIn + R - E);
  }
  if (hasJump && !fullFlow) {
    const size_t count = std::min(jumpX.size(), jumpY.size());
    if (count >= 2) {
      for (size_t i = 0; i < count; ++i) {
        jump.Add(jumpX[i], jumpY[i]);
        if (i % 2 == 1) jump.Gap(true);
      }
    }
  }
  // Two points need two values in both lists.
  if (hasVena && venaX.size() >= 2 && venaY.size() >= 2) {
    vena.Add(xIn + venaX[0], venaY[0]);
    vena.Add(xIn + venaX[1], venaY[1]);
  }

  // Subsets in order; the optional ones take the next free index.
  std::vector<const Series*> subsets;
  for (const auto& s : series) subsets.push_back(&s);
  int embedmentSubset = -1, jumpSubset = -1, venaSubset = -1;
  if (embedded) {
    embedmentSubset = static_cast<int>(subsets.size());
    subsets.push_back(&embedment);
  }
  if (!constantRoad) subsets.push_back(&minMax);
  if (hasJump) {
    jumpSubset = static_cast<int>(subsets.size());
    subsets.push_back(&jump);
  }
  if (hasVena) {
    venaSubset = static_cast<int>(subsets.size());
    subsets.push_back(&vena);
  }

  data.Init(static_cast<int>(subsets.size()), P, 0);
  for (size_t s = 0; s < subsets.size(); ++s) {
    const Series& sr = *subsets[s];
    const int j = static_cast<int>(s);
    data.SetSubsetLabel(j, sr.name);
    data.SetSubsetColor(j, sr.color);
    m_plot->SetSubsetCode3271(j, sr.style);
    m_plot->SetSubsetCode3270(j, sr.pattern);
    for (size_t p = 0; p < sr.cx.size(); ++p)
      data.SetPoint(j, static_cast<int>(p), sr.cx[p], sr.cy[p]);
  }

  // The returned lists: the eight fixed series and Embedment always, the rest when present.
  auto give = [&](const Series& s) {
    names.push_back(s.name);
    xs.push_back(s.rx);
    ys.push_back(s.ry);
  };
  for (const auto& s : series) give(s);
  give(embedment);
  if (!constantRoad) give(minMax);
  if (hasJump) give(jump);
  if (hasVena) give(vena);

  for (int id : {kZoomStyle, kAllowZooming, kAllowRotation, kAllowCustomize, kAllowExport,
                 kAllowPopupMenu, kAllowDataDrag, kAllowPlotting, kAllowMaximize})
    m_plot->SetIntProperty(id, 0);
  data.SendToChart(m_plot->GetChart());
  for (int s = 2; s <= 7; ++s) m_plot->m_legend.SetSubsetShown(s, true);
  if (embedmentSubset >= 0) m_plot->m_legend.SetSubsetShown(embedmentSubset, true);
  if (jumpSubset >= 0) m_plot->m_legend.SetSubsetShown(jumpSubset, true);
  if (venaSubset >= 0) m_plot->m_legend.SetSubsetShown(venaSubset, true);
  m_plot->Redraw();
  if (mirrored) m_plot->SetIntProperty(kAbsoluteXLabels, 1);
}

// ---------------------------------------------------------------- curves

void ECrossingPlots::PlotTailwaterRatingCurve() {
  const EQV7Output* source = Output();
  if (!source) return;
  const EQV7Output out = *source;  // a copy: the curve never changes the block
  if (!m_plot) CreatePlot("Downstream Channel Rating Curve");
  const bool si = GetUnitSystemFlag() != 0;
  EPlotData& data = Data();
  m_plot->m_menuId = kMenuPlotResults;
  m_plot->m_menuEnabled = true;
  m_plot->ApplyDefaults();
  m_plot->SetIntProperty(kBorderStyle, 0);
  m_plot->SetIntProperty(kShading, 0);
  m_plot->SetXAxisLabel(std::string("Discharge (") + PlotFlowUnit(si) + ")");
  m_plot->SetYAxisLabel(si ? "Water Surface Elevation (m)" : "Water Surface Elevation (ft)");
  m_plot->SetMainTitle("Downstream Channel Rating Curve");
  const int N = out.m_crossingFlow.GetNumFlows();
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

void ECrossingPlots::PlotTailwaterRatingCurveVelocity() {
  const EQV7Output* source = Output();
  if (!source) return;
  const EQV7Output out = *source;
  if (!m_plot) CreatePlot("");
  const bool si = GetUnitSystemFlag() != 0;
  EPlotData& data = Data();
  m_plot->m_menuId = kMenuPlotResults;
  m_plot->m_menuEnabled = true;
  m_plot->ApplyDefaults();
  m_plot->SetIntProperty(kBorderStyle, 0);
  m_plot->SetIntProperty(kShading, 0);
  const std::string yTitle = si ? "Water Surface Elevation (m)" : "Water Surface Elevation (ft)";
  const std::string vTitle = si ? "Velocity (m/s)" : "Velocity (ft/s)";
  m_plot->SetMainTitle("Downstream Channel Rating Curve");
  m_plot->SetXAxisLabel(std::string("Discharge (") + PlotFlowUnit(si) + ")");
  m_plot->SetYAxisLabel(yTitle);
  m_plot->SetStringProperty(kY2AxisTitle, vTitle);
  const TailwaterRatingCurve& curve = out.m_tailwaterRatingCurve;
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
  m_plot->SetIntProperty(kY2AxisOn, 1);
  for (int i = 0; i < rows; ++i) {
    double q = At(curve.m_flows, i), e = At(curve.m_elevations, i), v = At(curve.m_velocities, i);
    if (si) {
      q = ConvertUnitsCString("cfs", "cms", q);
      e = ConvertUnitsCString("ft", "m", e);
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
  if (!m_plot || !m_crossing) return;
  const bool si = GetUnitSystemFlag() != 0;
  const EQV7Output& out = m_crossing->m_output;
  const int N = out.m_crossingFlow.GetNumFlows();
  std::vector<double> x, y;
  for (int i = 0; i + 1 < N; ++i) {
    double q = out.m_crossingFlow.GetFlowFromIndex(i), hw = At(out.m_headwaterElev, i);
    if (si) {
      q = ConvertUnitsCString("cfs", "cms", q);
      hw = ConvertUnitsCString("ft", "m", hw);
    }
    x.push_back(q);
    y.push_back(hw);
  }
  std::vector<std::string> texts = {
      "Total Rating Curve (Performance)", "Crossing: " + m_crossing->m_name,
      std::string("Headwater Elevation ") + (si ? "(m)" : "(ft)"),
      std::string("Total Discharge (") + PlotFlowUnit(si) + ")", "Headwater Elevation"};
  PlotCurveSet(1, {kBlack}, texts, {x}, {y}, {kStyleLineMarkers});
}

void ECrossingPlots::PlotPerformanceCurve() {
  if (!m_crossing || m_culvertIndex < 0 ||
      static_cast<size_t>(m_culvertIndex) >= m_crossing->m_culverts.size())
    return;
  if (!m_plot) CreatePlot("Performance Curve");
  const bool si = GetUnitSystemFlag() != 0;
  const EQV7Output& out = m_crossing->m_output;
  const int ci = m_culvertIndex;
  const int N = out.m_crossingFlow.GetNumFlows();
  const int M = std::min(N, static_cast<int>(out.m_TICH.size()));
  const double zIn = At(out.m_inletInvertElev, ci);
  std::vector<double> x, yi, yo;
  for (int i = 0; i < M; ++i) {
    double q = out.m_crossingFlow.GetFlowFromIndex(i);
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

void ECrossingPlots::PlotCurveSet(int count, std::vector<int> colors,
                                  std::vector<std::string> texts,
                                  std::vector<std::vector<double>> xs,
                                  std::vector<std::vector<double>> ys, std::vector<int> codes) {
  if (!m_plot) return;
  if (count < 0) count = 0;
  size_t P = 0;
  for (int j = 0; j < count && j < static_cast<int>(xs.size()); ++j) P = std::max(P, xs[j].size());
  auto text = [&texts](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
  m_plot->m_menuId = kMenuPlotResults;
  m_plot->m_menuEnabled = true;
  m_plot->ApplyDefaults();
  m_plot->SetIntProperty(kBorderStyle, 0);
  m_plot->SetIntProperty(kShading, 0);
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
        double yv = (j < static_cast<int>(ys.size()) && p < ys[j].size()) ? ys[j][p] : kNoData;
        data.SetPoint(j, static_cast<int>(p), xj[p], yv);
      }
    }
    data.SetSubsetLabel(j, text(4 + j));
    if (j < static_cast<int>(colors.size())) data.SetSubsetColor(j, colors[j]);
    if (j < static_cast<int>(codes.size())) m_plot->SetSubsetCode3271(j, codes[j]);
  }
  data.SendToChart(m_plot->GetChart());
  m_plot->Redraw();
}
