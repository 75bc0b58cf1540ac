/*
 * Draws the front view of a crossing, with roadway, design headwater and barrel outlines, and the
 * low-flow depth or velocity plot. The front view first counts the subsets and the largest point
 * count, sizes the plot data with them, then fills the subsets in order: roadway 0, headwater 1,
 * barrels from 2. Each barrel routine gets the running subset by reference and leaves it on the
 * last one it used; the caller then steps past it. The counting pass and the drawing loop must
 * therefore agree on how many subsets each shape takes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "project/project_store.h"
#include "reports/crossing_plots.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;

namespace {

// Colours are 0x00BBGGRR, with red in the low byte: 0x006699 is red 0x99, green 0x66, blue 0.
constexpr int kBrown = 0x006699;
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The outline routines work in feet and give metres in SI.
double Scale() { return IsSIUnits() ? 0.3048 : 1.0; }

bool IsSelected(int culvertIndex) { return culvertIndex == GetCurrentCulvertIndex(); }

// Builds names such as "Main, barrel 2: Y-Top". The barrel index counts from 0 and the first
// barrel gets no number. PrepareReportPicture cuts names at ", barrel ", ": Y-Top" and ":
// Y-Bottom", so these texts must stay in step with it.
std::string BarrelLabel(const EQV7CulvertCalcs& culvert, int barrel, const char* part) {
  std::string label = culvert.m_name;
  if (barrel != 0) label += ", barrel " + std::to_string(barrel + 1);
  if (part != nullptr) label += std::string(": ") + part;
  return label;
}

// A row or column outside the table reads as 0, so short or empty tables need no check by the
// caller.
double Cell(const EQV7CulvertCalcs::Table& t, int row, int column) {
  if (row < 0 || static_cast<size_t>(row) >= t.size()) return 0.0;
  if (column < 0 || static_cast<size_t>(column) >= t[row].size()) return 0.0;
  return t[row][column];
}

// One station across the barrel, with the height of the outline above and below it, relative to
// the barrel's own origin.
struct OutlinePoint {
  double x, top, bottom;
};

// Y-Top and Y-Bottom halves of an outline, each closed at both ends.
void PutHalves(EPlotData& data, int subset, const std::vector<OutlinePoint>& pts, double x0,
               double base) {
  // With no points nothing is drawn, and front() and back() below need at least one.
  if (pts.empty()) return;
  const double k = Scale();
  const OutlinePoint& first = pts.front();
  const OutlinePoint& last = pts.back();
  int p = 0;
  // The upper half starts at the first bottom and ends at the last bottom, which draws the side
  // walls. For points (0, top 3, bottom 0) and (6, 3, 0) it runs (0,0), (0,3), (6,3), (6,0). Each
  // half takes two points more than the outline has.
  data.SetPoint(subset, p++, k * (x0 + first.x), k * (base + first.bottom));
  for (const auto& q : pts) data.SetPoint(subset, p++, k * (x0 + q.x), k * (base + q.top));
  data.SetPoint(subset, p++, k * (x0 + last.x), k * (base + last.bottom));
  // The lower half goes into the next subset, numbered from 0 again, and climbs to the tops at
  // both ends.
  p = 0;
  data.SetPoint(subset + 1, p++, k * (x0 + first.x), k * (base + first.top));
  for (const auto& q : pts) data.SetPoint(subset + 1, p++, k * (x0 + q.x), k * (base + q.bottom));
  data.SetPoint(subset + 1, p++, k * (x0 + last.x), k * (base + last.top));
}

std::vector<OutlinePoint> TabulatedPoints(const EQV7CulvertCalcs& culvert, int culvertIndex) {
  std::vector<OutlinePoint> pts;
  // The outline lies in rows 1 to N, one column per culvert; row 0 is not read. The cap keeps N
  // inside the table's row limit even if the stated count is larger.
  const int N = std::min(culvert.m_numShapeCoords, kOutlineRows - 1);
  for (int i = 1; i <= N; ++i)
    pts.push_back({Cell(culvert.m_shapeStations, i, culvertIndex),
                   Cell(culvert.m_shapeCrowns, i, culvertIndex),
                   Cell(culvert.m_shapeInverts, i, culvertIndex)});
  return pts;
}

}  // namespace

// Also used at the start of PlotCrossingFrontView, which sets its titles and legend entries
// afterwards.
void ApplyFrontViewStyle(EPlot* plot) {
  if (!plot) return;
  plot->SetIntProperty(kFrameStyle, 0);
  plot->SetIntProperty(kGridStyle, 2);
  plot->SetIntProperty(kGraphMargins, 3);
  plot->SetIntProperty(kFixedFonts, 1);
  plot->SetIntProperty(kShowXTicks, 0);
  plot->SetIntProperty(kShowYTicks, 0);
  plot->SetIntProperty(kShowTableAnnotations, 0);
  plot->SetIntProperty(kXAxisLabelsVertical, 0);
  plot->SetIntProperty(kXAxisGridOn, 0);
  plot->SetStringProperty(kTitleFontName, "Arial");
  plot->SetIntProperty(kBorderStyle, 0);
  plot->m_legend.Apply(false, -1);
  plot->SetIntProperty(kShading, 0);
}

// One closed subset of 361 points, one per degree, the last repeating the first; the point index
// is the angle, so the data must hold 361 points. The span is the diameter and z the lowest point:
// span 4, z 100 and x0 10 put the centre at (12, 102). The subset number is left unchanged.
void PlotCircularBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int, int barrel,
                        int& subset, double z, double x0) {
  const double k = Scale();
  const double r = culvert.m_span / 2.0;
  const double cx = x0 + r, cy = z + r;
  for (int deg = 0; deg <= 360; ++deg) {
    double a = deg * kDegree;
    data.SetPoint(subset, deg, k * (cx + r * std::cos(a)), k * (cy + r * std::sin(a)));
  }
  data.SetSubsetLabel(subset, BarrelLabel(culvert, barrel, nullptr));
}

// One subset of five points, with the first corner repeated to close the box. The lower left
// corner is (x0, z), and the subset number is left unchanged.
void PlotBoxBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int, int barrel, int& subset,
                   double z, double x0) {
  const double k = Scale();
  const double B = culvert.m_span, R = culvert.m_rise;
  const double pts[5][2] = {{x0, z}, {x0, z + R}, {x0 + B, z + R}, {x0 + B, z}, {x0, z}};
  for (int p = 0; p < 5; ++p) data.SetPoint(subset, p, k * pts[p][0], k * pts[p][1]);
  data.SetSubsetLabel(subset, BarrelLabel(culvert, barrel, nullptr));
}

// Takes two subsets, the upper and the lower half of the tabulated outline, and leaves the number
// on the second.
void PlotTabulatedBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int culvertIndex,
                         int barrel, int& subset, double z, double x0) {
  std::vector<OutlinePoint> pts = TabulatedPoints(culvert, culvertIndex);
  double d = 99999999.0;
  // Finds the lowest bottom so that it can be placed at z: with a lowest bottom of 0.5 and z 100
  // the base is 99.5. With no points the large start value stays, but PutHalves then returns
  // before using it.
  for (const auto& q : pts) d = std::min(d, q.bottom);
  PutHalves(data, subset, pts, x0, z - d);
  data.SetSubsetLabel(subset, BarrelLabel(culvert, barrel, "Y-Top"));
  data.SetSubsetLabel(subset + 1, BarrelLabel(culvert, barrel, "Y-Bottom"));
  ++subset;
}

// Takes three subsets: the upper and lower halves of the outline, then the streambed fill. The
// outline points come from the shape code: computed for a circle or box, read from the cut
// coordinates for code 5, and from the shape database otherwise.
void PlotEmbeddedBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int culvertIndex,
                        int barrel, int& subset, double z, double x0) {
  const double B = culvert.m_span, R = culvert.m_rise;
  // The embedment depth is held in inches while the outline is in feet: 12 gives 1.
  const double E = ConvertUnitsCString("in", "ft", culvert.m_embedmentDepth);
  std::vector<OutlinePoint> pts;
  const int shape = culvert.m_shapeCode;
  // Angles 0 to 180 in steps of 10 give 19 points, running from the right edge to the left. Each
  // carries the upper and the lower arc at the same x: for r 2 the 90 degree point is x 2, top 4,
  // bottom 0. With the two closing points that makes 21 per half, inside the 22 reserved by the
  // caller.
  if (shape == 1) {
    const double r = B / 2.0;
    for (int deg = 0; deg <= 180; deg += 10) {
      double a = deg * kDegree;
      pts.push_back({r * std::cos(a) + r, r * std::sin(a) + r, r - r * std::sin(a)});
    }
  } else if (shape == 2 || shape == 11) {
    // The doubled end stations make vertical walls, and the halves meet at mid-height R / 2.
    pts = {{0, R / 2, R / 2}, {0, R, 0}, {B, R, 0}, {B, R / 2, R / 2}};
  } else if (shape == 5) {
    const int count = culvert.GetNumEmbedCoordinates();
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        pts.push_back({culvert.GetEmbedCoordinateX(i), culvert.GetEmbedCoordinateY(i),
                       culvert.GetEmbedCoordinateZ(i)});
    } else {
      // Not yet cut by an analysis: the tables still hold the uncut outline.
      pts = TabulatedPoints(culvert, culvertIndex);
    }
  } else {
    ShapeDbSelection sel = culvert.GetShapeDbSelection();
    // The selection counts shape and material from 1, but category, size table and size from 0, so
    // only the first two are shifted. An index out of range at any level leaves the point list
    // empty, and no outline is drawn.
    const int si = sel.m_shape - 1, mi = sel.m_material - 1;
    if (si >= 0 && static_cast<size_t>(si) < g_shapeDatabase.size()) {
      const auto& materials = g_shapeDatabase[si].m_materials;
      if (mi >= 0 && static_cast<size_t>(mi) < materials.size()) {
        const auto& cats = materials[mi].m_categories;
        if (sel.m_category >= 0 && static_cast<size_t>(sel.m_category) < cats.size()) {
          const auto& tables = cats[sel.m_category].m_englishTables;
          if (sel.m_sizeTable >= 0 && static_cast<size_t>(sel.m_sizeTable) < tables.size()) {
            const auto& sets = tables[sel.m_sizeTable].m_pointSets;
            if (sel.m_size >= 0 && static_cast<size_t>(sel.m_size) < sets.size()) {
              const auto& set = sets[sel.m_size];
              size_t count = set.size();
              int valid = tables[sel.m_sizeTable].m_pointCount;
              // A positive point count limits how much of the set is used; 0 or less means the
              // whole set.
              if (valid > 0) count = std::min(count, static_cast<size_t>(valid));
              for (size_t i = 0; i < count; ++i)
                pts.push_back({set[i].x, set[i].top, set[i].bottom});
            }
          }
        }
      }
    }
  }
  double C = 99999999.0;
  for (const auto& q : pts) C = std::min(C, q.bottom);
  // Puts the lowest point of the outline E below z, so z is the streambed level inside the barrel.
  // With z 100, E 1 and a lowest bottom of 0 the barrel bottom lies at 99.
  PutHalves(data, subset, pts, x0, z - E - C);
  data.SetSubsetLabel(subset, BarrelLabel(culvert, barrel, "Y-Top"));
  data.SetSubsetLabel(subset + 1, BarrelLabel(culvert, barrel, "Y-Bottom"));

  // The streambed fill inside the barrel, from the tabulated outline.
  const double k = Scale();
  const int fill = subset + 2;
  // For original shape code 5 the table values are plotted as elevations without any shift; for
  // other shapes they are heights above the barrel bottom and get z - E added.
  const bool asElevations = culvert.m_originalShapeCode == 5;
  const int N = std::min(culvert.m_numShapeCoords, kOutlineRows - 1);
  for (int i = 1; i <= N; ++i) {
    double x = Cell(culvert.m_shapeStations, i, culvertIndex);
    double b = Cell(culvert.m_shapeInverts, i, culvertIndex);
    data.SetPoint(fill, i, k * (x0 + x), k * (asElevations ? b : b + z - E));
  }
  data.SetSubsetLabel(fill, BarrelLabel(culvert, barrel, "Embedment"));
  // Leaves the number on the last subset used, as the calling loop expects.
  subset = fill;
}

void PlotCrossingFrontView(const ECrossing& crossing, EPlot* plot, const std::string& title,
                           const std::string& subtitle, int menuId) {
  if (!plot) return;
  const bool si = IsSIUnits() != 0;
  const EQV7Output& out = crossing.m_output;
  // The index into the output's flow results, or -1 when there is no flow to show; the headwater
  // line is then left without points.
  const int f = DesignFlowIndex(out.m_crossingFlow);
  const RoadwayData& road = crossing.m_roadway;
  // The stated count is cut to the shorter of the two arrays, so the loops below can index both
  // without a check.
  const int roadPoints =
      std::min<int>(road.GetNumPoints(),
                    static_cast<int>(std::min(road.m_stations.size(), road.m_elevations.size())));

  // Starts at 2 for the roadway and the design headwater. Two plain circular barrels and one
  // embedded barrel then give 2 + 2 * 1 + 3 = 7.
  int S = 2;
  int P = roadPoints;
  for (const auto& c : crossing.m_culverts) {
    const int barrels = std::max(0, c.m_siteData.m_numberOfBarrels);
    const bool embedded = c.m_embedmentDepth > 0;
    // Must match what the drawing loop consumes: outline halves and fill for an embedded barrel,
    // one closed line for a circle or box, two halves for the rest. Embedment is tested first in
    // both places, since it overrides the shape.
    int per = embedded                                                            ? 3
              : (c.m_shapeCode == 1 || c.m_shapeCode == 2 || c.m_shapeCode == 11) ? 1
                                                                                  : 2;
    S += barrels * per;
    // A culvert without barrels draws nothing and must not raise the point count.
    if (barrels == 0) continue;
    if (embedded)
      P = std::max(P, 22);
    else if (c.m_shapeCode == 1 || c.m_shapeCode == 3)
      P = std::max(P, 361);
    else if (c.m_shapeCode == 2 || c.m_shapeCode == 11)
      P = std::max(P, 5);
    else
      P = std::max(P, 22);
  }
  EPlotData data;
  // The size is fixed here, so both totals have to be complete before the first point is set.
  data.Init(S, P, 0);

  // A menu id of -1 leaves the plot's own menu settings as they are.
  if (menuId != -1) {
    plot->m_menuId = menuId;
    plot->m_menuEnabled = true;
  }
  ApplyFrontViewStyle(plot);
  plot->SetIntProperty(kBorderStyle, 0);
  plot->SetIntProperty(kShading, 0);
  plot->SetXAxisLabel(si ? "Station (m)" : "Station (ft)");
  plot->SetYAxisLabel(si ? "Elevation (m)" : "Elevation (ft)");
  plot->SetMainTitle(title);
  plot->SetSubTitle(subtitle + " (Not to scale)");

  // Converts roadway and headwater values only; the barrel routines take feet and scale their
  // points themselves.
  auto L = [si](double v) { return si ? ConvertUnits("ft", "m", v) : v; };
  const double firstStation = road.m_stations.empty() ? 0.0 : road.m_stations[0];
  data.SetSubsetLabel(0, "Roadway");
  data.SetSubsetColor(0, kBrown);
  plot->SetSubsetCode3271(0, kStyleLineMarkers);
  // Roadway type 1 has one crest elevation, so two points, crest length apart, describe it; other
  // types follow the listed stations and elevations.
  if (road.m_roadwayType == 1) {
    data.SetPoint(0, 1, L(firstStation), L(road.m_crestElevation));
    data.SetPoint(0, 2, L(firstStation + road.m_crestLength), L(road.m_crestElevation));
  } else {
    for (int i = 0; i < roadPoints; ++i)
      data.SetPoint(0, i, L(road.m_stations[i]), L(road.m_elevations[i]));
  }
  data.SetSubsetLabel(1, "Design Headwater");
  plot->SetSubsetCode3271(1, kStyleLine);
  if (f != -1) {
    data.SetSubsetColor(1, kBlue);
    const double hw =
        f < static_cast<int>(out.m_headwaterElev.size()) ? out.m_headwaterElev[f] : 0.0;
    if (road.m_roadwayType == 1) {
      data.SetPoint(1, 1, L(firstStation), L(hw));
      data.SetPoint(1, 2, L(firstStation + road.m_crestLength), L(hw));
    } else {
      // The headwater is a level line, so the same elevation is repeated at each roadway station.
      for (int i = 0; i < roadPoints; ++i) data.SetPoint(1, i, L(road.m_stations[i]), L(hw));
    }
  }

  int subset = 2;
  // The legend has one entry per barrel, named by its culvert; its other outline parts stay out.
  std::vector<bool> inLegend(static_cast<std::size_t>(S), false);
  inLegend[0] = inLegend[1] = true;
  for (size_t ci = 0; ci < crossing.m_culverts.size(); ++ci) {
    const EQV7CulvertCalcs& c = crossing.m_culverts[ci];
    const int index = static_cast<int>(ci);
    const int n = std::max(0, c.m_siteData.m_numberOfBarrels);
    const double B = c.m_span, G = c.m_barrelSpacing;
    const double z = ci < out.m_inletInvertElev.size() ? out.m_inletInvertElev[ci] : 0.0;
    const bool selected = IsSelected(index);
    const bool embedded = c.m_embedmentDepth > 0;
    // Centres the row of barrels on the culvert's station. Three barrels of span 4 with gaps of 2
    // are 16 wide: at station 50 the first starts at 42, the next at 48 and 54, and the last ends
    // at 58.
    double x0 = c.m_roadwayStation - ((n - 1) * G + n * B) / 2.0;
    for (int k = 0; k < n && subset < S; ++k, x0 += G + B) {
      // Kept because the barrel routines move the running number, while the colour, label and
      // legend entry below belong to the barrel's first subset.
      const int first = subset;
      const int color = selected ? kRed : CulvertColor(index);
      data.SetSubsetColor(first, color);
      plot->SetSubsetCode3271(first, kStyleLineMarkers);
      if (embedded) {
        data.SetSubsetColor(first + 1, color);
        data.SetSubsetColor(first + 2, selected ? kRed : kBrown);
        plot->SetSubsetCode3271(first + 1, kStyleLineMarkers);
        plot->SetSubsetCode3271(first + 2, kStyleLineMarkers);
        PlotEmbeddedBarrel(data, c, index, k, subset, z, x0);
      } else if (c.m_shapeCode == 1) {
        PlotCircularBarrel(data, c, index, k, subset, z, x0);
      } else if (c.m_shapeCode == 2 || c.m_shapeCode == 11) {
        PlotBoxBarrel(data, c, index, k, subset, z, x0);
      } else {
        data.SetSubsetColor(first + 1, color);
        plot->SetSubsetCode3271(first + 1, kStyleLineMarkers);
        PlotTabulatedBarrel(data, c, index, k, subset, z, x0);
      }
      plot->SetSubsetCode3271(subset, kStyleLineMarkers);
      // Replaces the "Y-Top" label set by the outline routines, so the legend names the barrel
      // rather than half of its outline.
      data.SetSubsetLabel(first, BarrelLabel(c, k, nullptr));
      inLegend[static_cast<std::size_t>(first)] = true;
      ++subset;
    }
  }

  data.SendToChart(plot->GetChart());
  for (int s = 0; s < S; ++s)
    plot->m_legend.SetSubsetShown(s, inLegend[static_cast<std::size_t>(s)]);
  plot->Redraw();
  plot->m_legend.Apply(true, 0);
}

// Plots the given values against the distance of each slice centre over half the span. The flag
// atLowFlow picks the slice width and the title; a nonzero velocity picks the velocity texts,
// units and colour instead of those for depth.
void PlotLowFlowHydraulics(bool atLowFlow, int velocity, const std::vector<double>& values,
                           EPlot* plot, AOP::LowFlowData lowFlow) {
  if (!plot) return;
  const bool si = IsSIUnits() != 0;
  const double w = atLowFlow ? lowFlow.m_sliceWidthQl : lowFlow.m_sliceWidthQh;
  // Only half the slices are plotted; an odd count rounds down, so 9 slices give 4 points.
  const int n = lowFlow.m_numSlices / 2;
  std::vector<double> positions;
  const double half = si ? ConvertUnits("ft", "m", w / 2.0) : w / 2.0;
  const double step = si ? ConvertUnits("ft", "m", w) : w;
  double position = half;
  // Positions are slice centres: a width of 2 ft and 10 slices give 1, 3, 5, 7 and 9 ft. Half
  // width and step are converted beforehand, so the sum is already in the plot's unit.
  for (int i = 0; i < n; ++i, position += step) positions.push_back(position);

  std::string title = std::string("Low Flow Hydraulics ") + (velocity ? "Velocity" : "Depth") +
                      " Plot at " + (atLowFlow ? "Low Flow" : "High Flow");
  const char* unit = si ? " (m)" : " (ft)";
  plot->ApplyDefaults();
  plot->SetIntProperty(kBorderStyle, 0);
  plot->SetIntProperty(kShading, 0);
  plot->SetXAxisLabel(std::string("Distance Along Culvert Half-Span") + unit);
  plot->SetYAxisLabel(velocity ? (si ? "Flow Velocity (m/s)" : "Flow Velocity (ft/s)")
                               : std::string("Flow Depth") + unit);
  plot->SetMainTitle(title);
  plot->m_menuId = kMenuPlotResults;
  plot->m_menuEnabled = true;

  EPlotData data;
  data.Init(1, n, 0);
  data.SetSubsetColor(0, velocity ? kRed : kBlue);
  // The legend names what is drawn, not the distance it is drawn over.
  data.SetSubsetLabel(0, velocity ? "Flow Velocity" : "Flow Depth");
  plot->SetSubsetCode3271(0, kStyleLineMarkers);
  // Stops at the shorter of slices and values, so a short value list leaves the remaining slices
  // without a point.
  for (int i = 0; i < n && static_cast<size_t>(i) < values.size(); ++i)
    data.SetPoint(0, i, positions[i], si ? ConvertUnits("ft", "m", values[i]) : values[i]);
  data.SendToChart(plot->GetChart());
  plot->m_legend.SetSubsetShown(0, true);
  plot->m_legend.SetSubsetShown(1, true);
  plot->Redraw();
  plot->m_legend.Apply(true, 0);
}
