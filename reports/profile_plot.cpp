// The water-surface profile of one culvert at one flow: the barrel and the embankment, the
// critical, normal and computed water lines, tailwater, headwater and streambed, and the
// embedment, the roadway's range, a hydraulic jump and the vena contracta where they apply.
#include "reports/crossing_plots.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "foundation/numbers/xy_interpolate.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plot_parts.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;
using namespace crossingplots;

namespace {

// The pair the returned lists carry where a line breaks.
constexpr double kListGap = -999.0;

// One series: its chart points (kNoData where a point stays empty) and the lists returned.
struct Series {
  std::string name;
  int color = 0;
  int style = kStyleLine;
  int pattern = kPatternSolid;
  // cx and cy feed the chart, rx and ry go back to the caller. They are kept apart because a break
  // in a line is written differently in the two, and some breaks are not passed to the caller at
  // all.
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
    // The returned lists are left alone, so after a skipped segment they hold fewer entries than
    // the chart does.
    for (int i = 0; i < count; ++i) {
      cx.push_back(kNoData);
      cy.push_back(kNoData);
    }
  }
};

// The flow a profile shows (-1: none) and the title that names it.
struct ProfileFlow {
  int index = -1;
  std::string title;
};

// Settles which flow row the plot reads and builds its title. With useFlowIndex the caller's row
// is taken as it is; otherwise the design row is used, and an index of -1 tells BuildProfilePlot
// to leave out the water lines.
ProfileFlow ChooseProfileFlow(const crossingFlow::ECrossingFlow& flows, bool useFlowIndex,
                              int flowIndex, int designFlowIndex, bool si,
                              const std::string& crossingName) {
  int f = -1;
  double Q = 0.0;
  if (useFlowIndex) {
    f = flowIndex;
    Q = flows.GetFlowFromIndex(f);
  } else {
    f = designFlowIndex;
    // When the design flow has no row of its own, the title still needs a discharge, so the value
    // comes from m_designFlow while f stays -1.
    Q = f >= 0 ? flows.GetFlowFromIndex(f) : flows.m_designFlow;
  }
  if (si) Q = ConvertUnitsCString("cfs", "cms", Q);
  const char* flowUnit = PlotFlowUnit(si);
  // A chosen row is named as the results list it: its own name, else what kind of flow it is.
  std::string flowName = "Design Discharge";
  if (useFlowIndex) {
    // The order of the tests matters: a row's own name wins, then the last row counts as
    // overtopping, even if it is also the design row. With 12 unnamed flows, row 11 reads
    // "Overtopping", and the design row elsewhere keeps "Design Discharge".
    const std::string named = flows.GetFlowNameFromIndex(f);
    if (!named.empty())
      flowName = named;
    else if (f == flows.GetNumFlows() - 1)
      flowName = "Overtopping";
    else if (f != designFlowIndex)
      flowName = "Discharge";
  }
  // A stand-in for a design flow the input does not give is named for what it is.
  const std::string standIn = useFlowIndex ? std::string() : StandInFlowLabel(flows, si);
  const std::string title =
      "Crossing - " + crossingName + ", " +
      (standIn.empty() ? Format(si ? "%s - %.2lf %s" : "%s - %.1lf %s", flowName, Q, flowUnit)
                       : standIn);
  return {f, title};
}

// The profile's points in display units, mirrored so that the water flows to the right.
struct ProfileGeometry {
  bool single = false, twin = false;  // one break, two breaks
  bool constantRoad = false, embedded = false, hasJump = false, hasVena = false;
  bool mirrored = false;
  // Multiplies the computed profile distances later, in AddWaterSurface, because those are read
  // straight from the output block and have not been mirrored with the rest.
  double sign = 1.0;  // of the stations the profile was computed in
  double E = 0.0;     // embedment
  // zIn and zOut are the levels that water depths are added to. R is the culvert's rise, C the
  // road's crest level, and a the horizontal run of the embankment slope from a barrel end to the
  // road's edge.
  double zIn = 0.0, zOut = 0.0, R = 0.0, xIn = 0.0, xOut = 0.0, a = 0.0, C = 0.0;
  double zMin = 0.0, zMax = 0.0;
  double xb = 0.0, zb = 0.0, xu = 0.0, zu = 0.0, xl = 0.0, zl = 0.0;
  double nUp = 0.0, nMid = 0.0, nLow = 0.0, cUp = 0.0, cMid = 0.0, cLow = 0.0;
  double dc = 0.0, dn = 0.0;
  double length = 0.0;
  std::vector<double> jumpX, jumpY, venaX, venaY;
  int profileCount = 0;
  int points = 0;  // of each subset
};

// The road's crest over the culvert and its lowest and highest points (ft).
void RoadwayLevels(const RoadwayData& road, double roadwayStation, double& C, double& zMin,
                   double& zMax) {
  // The declared number of points is cut to the shorter of the two lists, so the iterator ranges
  // below cannot run past the end of either.
  int np =
      std::min<int>(road.GetNumPoints(),
                    static_cast<int>(std::min(road.m_stations.size(), road.m_elevations.size())));
  if (np > 0) {
    std::vector<double> sx(road.m_stations.begin(), road.m_stations.begin() + np);
    std::vector<double> sy(road.m_elevations.begin(), road.m_elevations.begin() + np);
    zMin = *std::min_element(sy.begin(), sy.end());
    zMax = *std::max_element(sy.begin(), sy.end());
    InterpolateXYQV::EXYInterpolate interp;
    // Zero is what the crest keeps if the interpolation refuses the points. With no road points at
    // all C is also zero, and zMin and zMax keep the caller's values.
    C = 0.0;
    if (interp.SetData(sx, sy)) interp.Interpolate(roadwayStation, C, false);
  } else {
    C = 0.0;
  }
}

// Geometry in U.S. units; mirrored, then converted. E is in display units already.
ProfileGeometry ProfileGeometryOf(const ECrossing& crossing, const EQV7CulvertCalcs& culvert,
                                  const EQV7Output& out, int f, int ci, bool si, double E) {
  // The order of work is fixed: collect in feet, negate the stations if needed, convert, and take
  // the length last. E stays out of the conversion because converting it here would do so twice.
  ProfileGeometry g;
  g.E = E;
  const int bbType = culvert.m_brokenBackData.m_brokenBackType;
  g.single = bbType == 1;
  g.twin = bbType == 2;
  g.zIn = At(out.m_inletInvertElev, ci), g.zOut = At(out.m_outletInvertElev, ci);
  g.R = culvert.m_rise;
  // Option 1 takes the barrel ends from the computed output for this culvert; other options use
  // the stations given in the site data.
  if (culvert.m_siteData.m_siteDataOption == 1) {
    g.xIn = At(out.m_barrelInletStation, ci);
    g.xOut = At(out.m_barrelOutletStation, ci);
  } else {
    g.xIn = culvert.m_siteData.m_inletStation;
    g.xOut = culvert.m_siteData.m_outletStation;
  }
  // Without a flow there is no row to read, so both depths stay zero, and BuildProfilePlot does
  // not draw them.
  g.dc = f != -1 ? At(out.m_TDCO, f, ci) : 0.0;
  g.dn = f != -1 ? At(out.m_TDNO, f, ci) : 0.0;
  const RoadwayData& road = crossing.m_roadway;
  g.constantRoad = road.m_roadwayType == 1;
  g.C = road.m_crestElevation;
  // For a road of varying height this overwrites the crest level just set with the road's height
  // at the culvert's own station, and fills in the lowest and highest points.
  if (!g.constantRoad) RoadwayLevels(road, culvert.m_roadwayStation, g.C, g.zMin, g.zMax);
  // What the road's top leaves of the barrel length is split evenly between the two slopes. A 100
  // ft barrel under a 40 ft top gives (100 - 40) / 2 = 30 ft on each side. It is a distance, so
  // mirroring does not touch it.
  g.a = (std::fabs(g.xOut - g.xIn) - road.m_topWidth) / 2.0;
  const auto& site = culvert.m_siteData;
  g.xb = site.m_breakStation, g.zb = site.m_breakElevation;
  g.xu = site.m_upperBreakStation, g.zu = site.m_upperBreakElevation;
  g.xl = site.m_lowerBreakStation, g.zl = site.m_lowerBreakElevation;
  const auto& bb = culvert.m_brokenBackData;
  g.nUp = bb.m_upperBarrel.m_normalDepth, g.nMid = bb.m_middleBarrel.m_normalDepth,
  g.nLow = bb.m_lowerBarrel.m_normalDepth;
  g.cUp = bb.m_upperBarrel.m_criticalDepth, g.cMid = bb.m_middleBarrel.m_criticalDepth,
  g.cLow = bb.m_lowerBarrel.m_criticalDepth;
  g.jumpX = culvert.m_jumpPlotStations, g.jumpY = culvert.m_jumpPlotElevations;
  g.venaX = culvert.m_contractionPlotStations, g.venaY = culvert.m_contractionPlotElevations;

  // The two lists are read in pairs, so the shorter one sets how many profile points can be used.
  g.profileCount = static_cast<int>(
      std::min(out.m_profilePlotDistances.size(), out.m_profilePlotElevations.size()));
  g.points = std::max(g.profileCount, 6);
  if (!g.constantRoad) g.points = std::max(g.points, 8);
  if (g.single) g.points = std::max(g.points, 7);
  if (g.twin) g.points = std::max(g.points, 9);

  // A barrel whose inlet station is the larger one is turned round by changing signs. Inlet 200
  // and outlet 100 become -200 and -100, so the outlet lies to the right and the length comes out
  // as +100.
  g.mirrored = g.xIn > g.xOut;
  g.sign = g.mirrored ? -1.0 : 1.0;
  if (g.mirrored) {
    g.xIn = -g.xIn;
    g.xOut = -g.xOut;
    g.xb = -g.xb;
    g.xu = -g.xu;
    g.xl = -g.xl;
    for (double& v : g.jumpX) v = -v;
    for (double& v : g.venaX) v = -v;
  }
  auto L = [si](double v) { return si ? ConvertUnits("ft", "m", v) : v; };
  // The conversion works in place through pointers. A new length or level added to the geometry
  // has to join this list, or it would stay in feet on a metric plot.
  for (double* v : {&g.zIn,  &g.zOut, &g.R,   &g.xIn,  &g.xOut, &g.a,  &g.C,  &g.zMin,
                    &g.zMax, &g.xb,   &g.zb,  &g.xu,   &g.zu,   &g.xl, &g.zl, &g.nUp,
                    &g.nMid, &g.nLow, &g.cUp, &g.cMid, &g.cLow, &g.dc, &g.dn})
    *v = L(*v);
  for (auto* list : {&g.jumpX, &g.jumpY, &g.venaX, &g.venaY})
    for (double& v : *list) v = L(v);
  // Taken after mirroring and conversion, so it is not negative and is in display units. A quarter
  // of it is how far the pool and channel lines reach beyond the barrel.
  g.length = g.xOut - g.xIn;

  g.embedded = culvert.IsEmbedded();
  // This looks at the stations alone. The series then has its place in the chart and the lists
  // even if AddOptionalSeries finds no points to put in it.
  g.hasJump = !culvert.m_jumpPlotStations.empty();
  g.hasVena = !culvert.m_contractionPlotStations.empty();
  return g;
}

// Whether the barrel flows full at flow f (the flow type's text, or the option that says so).
bool ShowsFullFlow(const EQV7Output& out, int f, int ci) {
  // This comes before the option is asked, so a plot without a flow is not shown as full even when
  // the option is 1.
  if (f == -1) return false;
  const auto& t = out.m_flowTypeTextTable;
  std::string text = (f < static_cast<int>(t.size()) && ci < static_cast<int>(t[f].size()))
                         ? t[f][ci]
                         : std::string();
  // The first two letters decide, so FF further along in the text does not count. A row or culvert
  // outside the table gives an empty text, which leaves the decision to the option.
  return (text.size() >= 2 && IEquals(text.substr(0, 2), "FF")) ||
         GetOutletControlOptionValue() == 1;
}

// The eight series every profile has, in their subset order, and the four it may have.
struct ProfileSeries {
  // BuildProfilePlot fills these by number and the legend is switched on by number, so a change of
  // order has to be made in the constructor and in both those places.
  std::vector<Series> fixed;
  Series embedment{"Embedment", kBrown, kStyleLineMarkers, kPatternDashDotDot, {}, {}, {}, {}};
  Series minMax{"Embankment Min/Max", kBrown, kStyleLine, kPatternNone, {}, {}, {}, {}};
  Series jump{"Hydraulic Jump", kViolet, kStyleHeavyLine, kPatternCircle, {}, {}, {}, {}};
  Series vena{"Vena Contracta", kLightGreen, kStyleMarkers, kPatternCircle, {}, {}, {}, {}};

  explicit ProfileSeries(int culvertIndex) : fixed(8) {
    fixed[0] = {
        "Barrel", CulvertColor(culvertIndex), kStyleLineMarkers, kPatternDashDot, {}, {}, {}, {}};
    fixed[1] = {"Embankment", kBrown, kStyleLineMarkers, kPatternNone, {}, {}, {}, {}};
    fixed[2] = {"Critical", kRed, kStyleLine, kPatternLongDash, {}, {}, {}, {}};
    fixed[3] = {"Normal", kDarkGreen, kStyleLine, kPatternDot, {}, {}, {}, {}};
    fixed[4] = {"Profile", kBlue, kStyleLineMarkers, kPatternCircle, {}, {}, {}, {}};
    fixed[5] = {"Tailwater", kBlue, kStyleLine, kPatternDash, {}, {}, {}, {}};
    fixed[6] = {"Headwater", kBlue, kStyleLine, kPatternSolid, {}, {}, {}, {}};
    fixed[7] = {"Streambed", kBrown, kStyleLineMarkers, kPatternDot, {}, {}, {}, {}};
  }
};

// Walks the barrel as a closed outline: up at the inlet, along the crown, down at the outlet and
// back along the bottom. The shell lies E below the levels in zIn and zOut: with zIn 100, rise 5
// and E 1, the bottom is at 99 and the crown at 104.
void AddBarrelAndEmbankment(const ProfileGeometry& g, Series& barrel, Series& embankment) {
  const double E = g.E;
  barrel.Add(g.xIn, g.zIn - E);
  barrel.Add(g.xIn, g.zIn + g.R - E);
  if (g.single) barrel.Add(g.xb, g.zb + g.R - E);
  if (g.twin) {
    barrel.Add(g.xu, g.zu + g.R - E);
    barrel.Add(g.xl, g.zl + g.R - E);
  }
  barrel.Add(g.xOut, g.zOut + g.R - E);
  barrel.Add(g.xOut, g.zOut - E);
  if (g.single) barrel.Add(g.xb, g.zb - E);
  if (g.twin) {
    // On the way back the breaks come in reverse order, lower before upper; otherwise the outline
    // would cross itself.
    barrel.Add(g.xl, g.zl - E);
    barrel.Add(g.xu, g.zu - E);
  }
  barrel.Add(g.xIn, g.zIn - E);

  // The embankment starts at the inlet crown, climbs over the distance a to the crest, runs level
  // across the road and falls to the outlet crown.
  embankment.Add(g.xIn, g.zIn + g.R - E);
  embankment.Add(g.xIn + g.a, g.C);
  embankment.Add(g.xOut - g.a, g.C);
  embankment.Add(g.xOut, g.zOut + g.R - E);
}

// Critical depth along each barrel segment and in the downstream channel (twCritical, ft;
// kUndefinedValue: none); normal depth where the segment has one.
void AddDepthLines(const ProfileGeometry& g, double twCritical, bool si, Series& critical,
                   Series& normal) {
  if (g.single) {
    critical.Add(g.xIn, g.zIn + g.cUp);
    critical.Add(g.xb, g.zb + g.cUp);
    // Each segment has its own critical depth, so the line jumps at a break in slope. The gap
    // keeps the two depths from being joined by an upright stroke, and the returned lists carry
    // the break too.
    critical.Gap(true);
    critical.Add(g.xb, g.zb + g.cLow);
    critical.Add(g.xOut, g.zOut + g.cLow);
  } else if (g.twin) {
    critical.Add(g.xIn, g.zIn + g.cUp);
    critical.Add(g.xu, g.zu + g.cUp);
    critical.Gap(true);
    critical.Add(g.xu, g.zu + g.cMid);
    critical.Add(g.xl, g.zl + g.cMid);
    critical.Gap(true);
    critical.Add(g.xl, g.zl + g.cLow);
    critical.Add(g.xOut, g.zOut + g.cLow);
  } else {
    critical.Add(g.xIn, g.zIn + g.dc);
    critical.Add(g.xOut, g.zOut + g.dc);
  }
  // The test must come before the conversion, since a converted marker would no longer equal
  // kUndefinedValue and would be drawn as a level.
  if (twCritical != kUndefinedValue) {
    const double v = si ? ConvertUnits("ft", "m", twCritical) : twCritical;
    // The chart breaks between the barrel and the channel, but the returned lists run on without a
    // gap pair.
    critical.Gap(false);
    critical.Add(g.xOut + g.length / 4.0, v);
    critical.Add(g.xOut, v);
  }

  auto segment = [&normal](double depth, double x1, double z1, double x2, double z2) {
    // A negative depth means the segment has no normal depth, while zero is drawn on the invert.
    // Skipping two places keeps later segments where they were: a barrel with two breaks takes 2 +
    // 1 + 2 + 1 + 2 = 8 chart places either way.
    if (depth >= 0) {
      normal.Add(x1, z1 + depth);
      normal.Add(x2, z2 + depth);
    } else {
      normal.Skip(2);
    }
  };
  if (g.single) {
    segment(g.nUp, g.xIn, g.zIn, g.xb, g.zb);
    normal.Gap(false);
    segment(g.nLow, g.xb, g.zb, g.xOut, g.zOut);
  } else if (g.twin) {
    segment(g.nUp, g.xIn, g.zIn, g.xu, g.zu);
    normal.Gap(false);
    segment(g.nMid, g.xu, g.zu, g.xl, g.zl);
    normal.Gap(false);
    segment(g.nLow, g.xl, g.zl, g.xOut, g.zOut);
  } else {
    segment(g.dn, g.xIn, g.zIn, g.xOut, g.zOut);
  }
}

// The computed water surface: at the crown when the barrel flows full, on the inverts when
// nothing flows and nothing was computed, else the profile's own points.
void AddWaterSurface(const ProfileGeometry& g, const EQV7Output& out, double q, bool fullFlow,
                     bool si, Series& profile) {
  auto L = [si](double v) { return si ? ConvertUnits("ft", "m", v) : v; };
  // Full flow is tested first, so it hides any computed points. The line then follows the crown
  // through the breaks in slope.
  if (fullFlow) {
    profile.Add(g.xIn, g.zIn + g.R - g.E);
    if (g.single) profile.Add(g.xb, g.zb + g.R - g.E);
    if (g.twin) {
      profile.Add(g.xu, g.zu + g.R - g.E);
      profile.Add(g.xl, g.zl + g.R - g.E);
    }
    // The discharge is still in cfs here, which does no harm as it is compared with zero alone.
    profile.Add(g.xOut, g.zOut + g.R - g.E);
  } else if (q <= 0 && g.profileCount == 0) {
    profile.Add(g.xIn, g.zIn);
    if (g.single) profile.Add(g.xb, g.zb);
    if (g.twin) {
      profile.Add(g.xu, g.zu);
      profile.Add(g.xl, g.zl);
    }
    profile.Add(g.xOut, g.zOut);
  } else {
    // With a flow but no computed points the loop does not run and the series stays empty. The
    // points are still in feet and unmirrored, hence the sign and the conversion.
    for (int i = 0; i < g.profileCount; ++i)
      profile.Add(L(g.sign * out.m_profilePlotDistances[i]), L(out.m_profilePlotElevations[i]));
  }
}

// Tailwater and headwater (display units) drawn out to where they meet the embankment.
void AddPoolLines(const ProfileGeometry& g, double TW, double HW, Series& tailwater,
                  Series& headwater) {
  double xe = g.xOut;
  // Higher tailwater is carried back up the slope in proportion. With zOut 98, R 5, C 113, a 30
  // and TW 108, the line ends 30 * 5 / 10 = 15 short of the outlet. A crest level with the crown
  // would divide by zero, so the line then stops at the outlet.
  if (TW > g.zOut + g.R) {
    double denom = g.C - g.zOut - g.R;
    xe = denom == 0.0 ? g.xOut : g.xOut - g.a * (TW - g.zOut - g.R) / denom;
  }
  tailwater.Add(g.xOut + g.length / 4.0, TW);
  tailwater.Add(xe, TW);

  const double crown = g.zIn + g.R - g.E;
  double xh = g.xIn;
  // Up to the crown the headwater ends at the barrel's face, and above the crest it stops at the
  // road's near edge. Between them it follows the slope: crown 104, crest 114, a 30 and HW 109
  // give xIn + 15.
  if (HW <= crown) {
    xh = g.xIn;
  } else if (HW > g.C) {
    xh = g.xIn + g.a;
  } else {
    double denom = g.C - crown;
    xh = denom == 0.0 ? g.xIn + g.a : g.xIn + g.a * (HW - crown) / denom;
  }
  headwater.Add(g.xIn - g.length / 4.0, HW);
  headwater.Add(xh, HW);
}

void AddOptionalSeries(const ProfileGeometry& g, bool fullFlow, ProfileSeries& lines) {
  if (g.embedded) {
    lines.embedment.Add(g.xIn, g.zIn);
    lines.embedment.Add(g.xOut, g.zOut);
  }
  if (!g.constantRoad) {
    Series& minMax = lines.minMax;
    // One closed outline holds both extremes: out over the road's lowest level, then back over its
    // highest.
    minMax.Add(g.xIn, g.zIn + g.R - g.E);
    minMax.Add(g.xIn + g.a, g.zMin);
    minMax.Add(g.xOut - g.a, g.zMin);
    minMax.Add(g.xOut, g.zOut + g.R - g.E);
    minMax.Add(g.xOut - g.a, g.zMax);
    minMax.Add(g.xIn + g.a, g.zMax);
    minMax.Add(g.xIn, g.zIn + g.R - g.E);
  }
  // The jump's points are taken in pairs, with a gap after the second of each, so four points give
  // two separate strokes. When the barrel is full the series stays empty.
  if (g.hasJump && !fullFlow) {
    const size_t count = std::min(g.jumpX.size(), g.jumpY.size());
    if (count >= 2) {
      for (size_t i = 0; i < count; ++i) {
        lines.jump.Add(g.jumpX[i], g.jumpY[i]);
        if (i % 2 == 1) lines.jump.Gap(true);
      }
    }
  }
  // Two points need two values in both lists.
  if (g.hasVena && g.venaX.size() >= 2 && g.venaY.size() >= 2) {
    // The contraction's stations are offsets from the inlet, unlike the jump's, which are used as
    // they stand.
    lines.vena.Add(g.xIn + g.venaX[0], g.venaY[0]);
    lines.vena.Add(g.xIn + g.venaX[1], g.venaY[1]);
  }
}

// The series into the chart, and into the returned lists: the eight fixed series and
// Embedment always, the rest when present.
void SendProfileSeries(const ProfileSeries& lines, const ProfileGeometry& g, EPlot& plot,
                       EPlotData& data, std::vector<std::string>& names,
                       std::vector<std::vector<double>>& xs, std::vector<std::vector<double>>& ys) {
  // Subsets in order; the optional ones take the next free index.
  std::vector<const Series*> subsets;
  for (const auto& s : lines.fixed) subsets.push_back(&s);
  // -1 means the series is not in the chart, and its legend entry is then left alone.
  int embedmentSubset = -1, jumpSubset = -1, venaSubset = -1;
  if (g.embedded) {
    embedmentSubset = static_cast<int>(subsets.size());
    subsets.push_back(&lines.embedment);
  }
  if (!g.constantRoad) subsets.push_back(&lines.minMax);
  if (g.hasJump) {
    jumpSubset = static_cast<int>(subsets.size());
    subsets.push_back(&lines.jump);
  }
  if (g.hasVena) {
    venaSubset = static_cast<int>(subsets.size());
    subsets.push_back(&lines.vena);
  }

  data.Init(static_cast<int>(subsets.size()), g.points, 0);
  for (size_t s = 0; s < subsets.size(); ++s) {
    const Series& sr = *subsets[s];
    const int j = static_cast<int>(s);
    data.SetSubsetLabel(j, sr.name);
    data.SetSubsetColor(j, sr.color);
    plot.SetSubsetCode3271(j, sr.style);
    plot.SetSubsetCode3270(j, sr.pattern);
    for (size_t p = 0; p < sr.cx.size(); ++p)
      data.SetPoint(j, static_cast<int>(p), sr.cx[p], sr.cy[p]);
  }

  // Names, x lists and y lists grow together, so one index serves all three.
  auto give = [&](const Series& s) {
    names.push_back(s.name);
    xs.push_back(s.rx);
    ys.push_back(s.ry);
  };
  for (const auto& s : lines.fixed) give(s);
  // Embedment goes back even when it is empty, so list positions can differ from chart subsets.
  // With a constant road, no embedment and a jump, the jump is chart subset 8 but list entry 9.
  give(lines.embedment);
  if (!g.constantRoad) give(lines.minMax);
  if (g.hasJump) give(lines.jump);
  if (g.hasVena) give(lines.vena);

  for (int id : {kZoomStyle, kAllowZooming, kAllowRotation, kAllowCustomize, kAllowExport,
                 kAllowPopupMenu, kAllowDataDrag, kAllowPlotting, kAllowMaximize})
    plot.SetIntProperty(id, 0);
  data.SendToChart(plot.GetChart());
  // Barrel and embankment, subsets 0 and 1, are not switched on here, and neither is the minimum
  // and maximum outline.
  for (int s = 2; s <= 7; ++s) plot.m_legend.SetSubsetShown(s, true);
  if (embedmentSubset >= 0) plot.m_legend.SetSubsetShown(embedmentSubset, true);
  if (jumpSubset >= 0) plot.m_legend.SetSubsetShown(jumpSubset, true);
  if (venaSubset >= 0) plot.m_legend.SetSubsetShown(venaSubset, true);
  plot.Redraw();
  // Mirrored stations are negative in the chart, so the axis is asked for absolute values: -150
  // then reads 150.
  if (g.mirrored) plot.SetIntProperty(kAbsoluteXLabels, 1);
}

}  // namespace

// Draws the plot for callers that have no use for the returned lists.
void ECrossingPlots::PlotProfile() {
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  BuildProfilePlot(names, xs, ys);
}

// Checks and analyses the crossing, chooses the flow, computes its water surface, then gathers the
// geometry and sends the series. If the culvert index or the input check fails, it returns with
// the three lists untouched.
void ECrossingPlots::BuildProfilePlot(std::vector<std::string>& names,
                                      std::vector<std::vector<double>>& xs,
                                      std::vector<std::vector<double>>& ys) {
  if (!m_crossing || m_culvertIndex < 0 ||
      static_cast<size_t>(m_culvertIndex) >= m_crossing->m_culverts.size())
    return;
  ECrossing& crossing = *m_crossing;
  const int ci = m_culvertIndex;
  const bool si = GetUnitSystemFlag() != 0;
  // The embedment depth is held in inches and goes straight to display units, feet or metres.
  const double E =
      ConvertUnitsCString("in", si ? "m" : "ft", crossing.m_culverts[ci].m_embedmentDepth);

  CrossingAnalysis& analysis = GetCrossingAnalysis();
  CrossingProfileShare own;
  // A shared record lets several plots of one crossing check the input and look up the design row
  // once. Without one, a local record makes this call do both itself. The share must not be
  // carried over to another crossing.
  CrossingProfileShare& share = m_share ? *m_share : own;
  if (!share.found) share.inputValid = analysis.ValidateCrossingData(crossing, true, false) == 0;
  if (!share.inputValid) {
    share.found = true;
    return;
  }
  // The analysis is asked for on each call that passes the check, shared record or not, and comes
  // before the flows are read from the output.
  analysis.AnalyzeCrossing(crossing, false);

  EQV7CulvertCalcs& culvert = crossing.m_culverts[ci];
  EQV7Output& out = crossing.m_output;
  const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;
  if (!share.found) share.designFlowIndex = DesignFlowIndex(flows);
  share.found = true;

  const ProfileFlow shown = ChooseProfileFlow(flows, m_useFlowIndex, m_flowIndex,
                                              share.designFlowIndex, si, crossing.m_name);
  const int f = shown.index;
  if (!m_plot) CreatePlot(shown.title);
  EPlotData& data = Data();
  m_plot->m_menuId = kMenuPlotCulvert;
  m_plot->m_menuEnabled = true;
  ApplyPlotStyle();
  if (ChartModel* chart = m_plot->Chart())
    if (chart->m_hasWindow) chart->m_windowText = shown.title;
  m_plot->SetXAxisLabel(si ? "Station (m)" : "Station (ft)");
  m_plot->SetYAxisLabel(si ? "Elevation (m)" : "Elevation (ft)");
  m_plot->SetMainTitle(shown.title);

  double q = 0.0;
  if (f != -1) {
    // q stays in cfs for AddWaterSurface; the converted copy serves the subtitle alone.
    q = At(out.m_QP, f, ci);
    double qShown = si ? ConvertUnitsCString("cfs", "cms", q) : q;
    m_plot->SetSubTitle(Format(si ? "Culvert - %s, Culvert Discharge - %.2lf %s"
                                  : "Culvert - %s, Culvert Discharge - %.1lf %s",
                               culvert.m_name, qShown, PlotFlowUnit(si)));
    // This has to come before ProfileGeometryOf, which copies the profile, jump and contraction
    // data out of the culvert and the output block.
    analysis.ComputeWaterSurfaceProfile(culvert, f, ci, crossing);
  }

  const ProfileGeometry g = ProfileGeometryOf(crossing, culvert, out, f, ci, si, E);
  const bool fullFlow = ShowsFullFlow(out, f, ci);
  ProfileSeries lines(ci);
  AddBarrelAndEmbankment(g, lines.fixed[0], lines.fixed[1]);
  // Without a flow there are no depths to draw: Critical and Normal stay empty.
  if (f != -1) {
    auto L = [si](double v) { return si ? ConvertUnits("ft", "m", v) : v; };
    // The channel's critical level goes in unconverted because AddDepthLines must first compare it
    // with the undefined marker. The pool levels below are converted here.
    AddDepthLines(g, At(out.m_TWCRITELEV, f, kUndefinedValue), si, lines.fixed[2], lines.fixed[3]);
    AddWaterSurface(g, out, q, fullFlow, si, lines.fixed[4]);
    AddPoolLines(g, L(At(out.m_TWELEV, f)), L(At(out.m_headwaterElev, f)), lines.fixed[5],
                 lines.fixed[6]);
    if (!m_checks.noTailwater) {
      const double zCh = L(crossing.m_tailwaterChannel.m_invertElevation);
      lines.fixed[7].Add(g.xOut + g.length / 4.0, zCh);
      lines.fixed[7].Add(g.xOut, zCh);
    }
  }
  // These need no flow: embedment and the road's range are drawn even when the water lines are
  // left out.
  AddOptionalSeries(g, fullFlow, lines);
  SendProfileSeries(lines, g, *m_plot, data, names, xs, ys);
}
