// Surveyed sections and elliptical conduits: 20-entry water-surface tables, Lotter's composite
// n, and vertical walls where the flow does not fit the section.
#include "channel/irregular_section.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "channel/channel_log.h"
#include "foundation/numbers/finite_guard.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/units.h"
#include "foundation/numbers/xy_interpolate.h"

namespace ChannelCalcs {

namespace {

constexpr int kTableSize = 20;
constexpr int kMaxSearchPasses = 500;

const char* const kNoWallsMessage =
    "The channel is not capable of this flow and vertical cannot be added!";

bool NearZero(double a_value, double a_tolerance) { return std::fabs(a_value) <= a_tolerance; }

void Log(bool a_silent, const char* a_message) {
  if (!a_silent) LogChannelMessage(a_message, 48);
}

struct Geometry {
  double area = 0;
  double topWidth = 0;
  double perimeter = 0;
  double compositeN = 0;
};

Geometry GeometryAt(const WorkingSection& a_section, double a_wse) {
  const SectionGeometry g = IrregularSectionGeometry(a_section.stations, a_section.elevations,
                                                     a_section.manningsN, {a_wse});
  return {g.area[0], g.topWidth[0], g.wettedPerimeter[0], g.compositeN[0]};
}

// Both ends are included, so 20 entries make 19 gaps: 100 to 119 gives steps of 1.
std::vector<double> TableElevations(double a_low, double a_high) {
  std::vector<double> wse(kTableSize);
  for (int k = 0; k < kTableSize; ++k) wse[k] = a_low + k * (a_high - a_low) / (kTableSize - 1);
  return wse;
}

double ManningFlow(double a_area, double a_perimeter, double a_n, double a_slope) {
  return kManningK / a_n * a_area * std::pow(a_area / a_perimeter, 2.0 / 3.0) * std::sqrt(a_slope);
}

// A section without a free surface has no top width; 0 is returned instead of dividing by it.
double CriticalFlow(double a_area, double a_topWidth) {
  if (a_topWidth == 0) return 0;
  return std::sqrt(kGravity * a_area * a_area * a_area / a_topWidth);
}

// Replaces the calculator's own Manning's n with the composite value, also for trial levels during
// a search.
void StoreGeometry(EChannelCalcs& a_calc, const Geometry& a_g) {
  a_calc.m_areaOfFlow = a_g.area;
  a_calc.m_topWidth = a_g.topWidth;
  a_calc.m_wettedPerimeter = a_g.perimeter;
  a_calc.m_manningsN = a_g.compositeN;
}

}  // namespace

// Walks the section in point order for each water surface; a segment is dry, wet or cut by the
// surface. Output entries match a_wse by index, and a dry section gives zeros. Stations may run
// backwards: area is signed by direction, so on a closed outline the part above the upper arc
// cancels out, and the sign is dropped at the end.
SectionGeometry IrregularSectionGeometry(const std::vector<double>& a_stations,
                                         const std::vector<double>& a_elevations,
                                         const std::vector<double>& a_manningsN,
                                         const std::vector<double>& a_wse) {
  SectionGeometry out;
  const std::size_t points = std::min(a_stations.size(), a_elevations.size());
  for (const double wse : a_wse) {
    double signedArea = 0, perimeter = 0, topWidth = 0;
    bool inRun = false;
    double runStart = 0;
    // Lotter runs: consecutive wet segments of equal n.
    struct Run {
      double n, perimeter, area;
    };
    std::vector<Run> runs;
    bool runOpen = false;
    for (std::size_t i = 0; i + 1 < points; ++i) {
      const double s1 = a_stations[i], s2 = a_stations[i + 1];
      const double d1 = wse - a_elevations[i], d2 = wse - a_elevations[i + 1];
      // A point exactly at the surface counts as dry. In the two mixed cases below, one depth is
      // thus above 0 and the other is not, so the divisor cannot be 0.
      const bool wet1 = d1 > 0, wet2 = d2 > 0;
      if (!wet1 && !wet2) {
        runOpen = false;
        continue;
      }
      const double length = std::hypot(s2 - s1, a_elevations[i + 1] - a_elevations[i]);
      double area = 0, wetLength = 0;
      if (wet1 && wet2) {
        area = (d1 + d2) / 2 * (s2 - s1);
        wetLength = length;
        if (!inRun) {
          inRun = true;
          runStart = s1;
        }
      } else if (wet1) {
        // Similar triangles place the crossing: depths 2 and -2 over 10 ft give the fraction 0.5,
        // a crossing 5 ft along and an area of 0.5 * 2 * 5 = 5.
        const double fraction = d1 / (d1 - d2);
        const double crossing = s1 + (s2 - s1) * fraction;
        area = 0.5 * d1 * (crossing - s1);
        wetLength = length * fraction;
        if (!inRun) runStart = s1;
        // Each separate pool adds its own width, so dry ground between two pools is left out.
        topWidth += std::fabs(crossing - runStart);
        inRun = false;
      } else {
        const double fraction = d2 / (d2 - d1);
        const double crossing = s2 - (s2 - s1) * fraction;
        area = 0.5 * d2 * (s2 - crossing);
        wetLength = length * fraction;
        inRun = true;
        runStart = crossing;
      }
      signedArea += area;
      perimeter += wetLength;
      // A run's area is later divided by its perimeter, so a sliver starts no run; its area and
      // length are already in the totals.
      if (NearZero(wetLength, 1e-6)) continue;
      // A segment without an n gets 0. The sum below is then not finite, the composite n stays 0,
      // and the normal-flow routines return false.
      const double n = i < a_manningsN.size() ? a_manningsN[i] : 0.0;
      if (runOpen && runs.back().n == n) {
        runs.back().perimeter += wetLength;
        runs.back().area += area;
      } else {
        runs.push_back({n, wetLength, area});
        runOpen = true;
      }
    }
    // A water surface above the last point closes the run at that point.
    if (inRun && points > 0) topWidth += std::fabs(a_stations[points - 1] - runStart);

    const double area = std::fabs(signedArea);
    // Composite n after Lotter (1933): the section conveys the sum of its runs' flows.
    double lotterSum = 0;
    // A vertical wall has length but no area: as a run of its own it adds nothing to this sum, yet
    // its length counts in the total perimeter.
    for (const Run& r : runs) {
      lotterSum += r.perimeter * std::pow(std::fabs(r.area) / r.perimeter, 5.0 / 3.0) / r.n;
    }
    double compositeN = 0;
    if (lotterSum != 0 && std::isfinite(lotterSum) && perimeter > 0) {
      // With a single run the terms cancel and the result is that run's n.
      compositeN = perimeter * std::pow(area / perimeter, 5.0 / 3.0) / lotterSum;
    }
    out.area.push_back(area);
    out.topWidth.push_back(topWidth);
    out.wettedPerimeter.push_back(perimeter);
    out.compositeN.push_back(compositeN);
  }
  return out;
}

// Raises a vertical wall at both ends; the three vectors must be equally long. The old last
// point's n was unused and now belongs to the right wall, while the new last point gets an unused
// 0. Elevations 5, 0, 5 with a wall to 8 become 8, 5, 0, 5, 8, with the end stations doubled.
void AppendWallPoints(double a_wallElevation, WorkingSection& a_section, double a_wallN) {
  if (a_section.stations.empty()) return;
  const double first = a_section.stations.front();
  const double last = a_section.stations.back();
  a_section.manningsN.back() = a_wallN;
  a_section.stations.insert(a_section.stations.begin(), first);
  a_section.elevations.insert(a_section.elevations.begin(), a_wallElevation);
  a_section.manningsN.insert(a_section.manningsN.begin(), a_wallN);
  a_section.stations.push_back(last);
  a_section.elevations.push_back(a_wallElevation);
  a_section.manningsN.push_back(0.0);
}

// Returns the wall top, which the searches take as their new upper bound. If a table from 100 to
// 110 extrapolates to 112, the wall ends at 112 + 5 = 117, with half the table's height as
// reserve.
double AddVerticalWalls(double a_flow, const std::vector<double>& a_flows,
                        const std::vector<double>& a_wse, WorkingSection& a_section,
                        double a_wallN) {
  const double highest = *std::max_element(a_wse.begin(), a_wse.end());
  const double lowest = *std::min_element(a_wse.begin(), a_wse.end());
  double wse = highest;
  InterpolateXYQV::EXYInterpolate table(a_flows, a_wse);
  // A flat end segment cannot extrapolate; the table top then stands in.
  if (!table.Interpolate(a_flow, wse, true) || !std::isfinite(wse)) wse = highest;
  const double wall = wse + (highest - lowest) / 2;
  AppendWallPoints(wall, a_section, a_wallN);
  return wall;
}

bool IrregularFlowFromDepth(EChannelCalcs& a_calc, WorkingSection& a_section, double a_low,
                            double a_high) {
  const double depth = a_calc.m_depth;
  if (depth > a_high - a_low) {
    // The wall n is read at the brim before the walls change the section. They rise to twice the
    // depth above the bottom, so the water surface stays below their top.
    const double wallN = GeometryAt(a_section, a_high).compositeN;
    AppendWallPoints(a_low + 2 * depth, a_section, wallN);
  }
  const Geometry g = GeometryAt(a_section, a_low + depth);
  StoreGeometry(a_calc, g);
  if (NearZero(g.compositeN, 1e-6) || NearZero(g.perimeter, 1e-6)) return false;
  a_calc.m_flow = ManningFlow(g.area, g.perimeter, g.compositeN, a_calc.m_longSlope);
  a_calc.StoreCommonResults(depth);
  return true;
}

// Finds the water surface that carries the flow: compute a table of levels, bracket the flow
// between two of them, interpolate, test, and spread the next table over that gap. On true the
// geometry at a_wse is stored in the calculator. Walls added here stay in a_section for the
// critical-depth search that follows.
bool IrregularNormalDepth(EChannelCalcs& a_calc, WorkingSection& a_section, double a_low,
                          double a_high, bool a_silent, double& a_wse) {
  const double q = a_calc.GetFlow();
  const double slope = a_calc.m_longSlope;
  const double range0 = a_high - a_low;
  // lowFlow belongs to the level low; it starts at 0 because the section is dry at its lowest
  // point.
  double low = a_low, high = a_high, lowFlow = 0;
  // Both extremes are kept over all passes, so walls are added only while no level tried so far
  // carried the flow.
  double largest = -std::numeric_limits<double>::infinity();
  double smallest = std::numeric_limits<double>::infinity();
  bool haveEstimate = false;
  double estimate = a_low;
  if (!AllFinite({q, slope, a_low, a_high})) return false;

  for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
    bool widened = false;
    if (NearZero(high - low, 1e-5)) {
      const double newHigh = 5 * (low + 1);
      double newLow = 2 * low - newHigh;
      if (newLow < 0) {
        newLow = 0;
        lowFlow = 0;
      }
      low = newLow;
      high = newHigh;
      widened = true;
    }
    const std::vector<double> wse = TableElevations(low, high);
    const double spacing = (high - low) / (kTableSize - 1);
    const SectionGeometry g = IrregularSectionGeometry(a_section.stations, a_section.elevations,
                                                       a_section.manningsN, wse);
    // Entry 0 reuses the flow saved for the lower end, and the loop below starts at 1: at the dry
    // bottom the composite n is 0, which would end the search as a failure.
    std::vector<double> flows(kTableSize, lowFlow);
    if (widened) {
      flows[0] = (g.area[0] == 0 || g.compositeN[0] == 0 || g.wettedPerimeter[0] == 0)
                     ? 0
                     : ManningFlow(g.area[0], g.wettedPerimeter[0], g.compositeN[0], slope);
    }
    for (int k = 1; k < kTableSize; ++k) {
      StoreGeometry(a_calc, {g.area[k], a_calc.m_topWidth, g.wettedPerimeter[k], g.compositeN[k]});
      if (NearZero(g.compositeN[k], 1e-6) || NearZero(g.wettedPerimeter[k], 1e-6)) return false;
      flows[k] = ManningFlow(g.area[k], g.wettedPerimeter[k], g.compositeN[k], slope);
      largest = std::max(largest, flows[k]);
      smallest = std::min(smallest, flows[k]);
    }

    if (q - largest > 1e-6 || smallest - q > 1e-6) {
      if (q >= largest - 1e-5) {
        // End points on one station mean a closed outline such as the ellipse, where walls would
        // enclose no width.
        if (NearZero(a_section.stations.front() - a_section.stations.back(), 1e-5)) {
          // Logged in silent calls too: the caller's only hint why the search failed.
          LogChannelMessage(kNoWallsMessage, 0);
          return false;
        }
        high = AddVerticalWalls(q, flows, wse, a_section, g.compositeN[kTableSize - 1]);
        continue;
      }
      if (widened) continue;
    }

    bool bracketed = false;
    // Takes the lowest gap in which the flow rises past q. Flows of 40 and 60 at levels 3 and 4
    // give the estimate 3.25 for q = 45.
    for (int k = 0; k + 1 < kTableSize; ++k) {
      if ((flows[k] <= q || NearZero(flows[k] - q, 1e-6)) && flows[k + 1] - q > 1e-6) {
        estimate = wse[k] + (q - flows[k]) / (flows[k + 1] - flows[k]) * (wse[k + 1] - wse[k]);
        low = wse[k];
        high = wse[k + 1];
        lowFlow = flows[k];
        bracketed = true;
        haveEstimate = true;
        break;
      }
    }
    if (!bracketed) {
      // The flow sits on a table entry, or the table is not monotonic: an entry equal to the
      // flow is the answer; otherwise a repeat of this pass could not do better.
      for (int k = 0; k < kTableSize; ++k) {
        if (NearZero(flows[k] - q, 1e-6)) {
          StoreGeometry(a_calc, {g.area[k], g.topWidth[k], g.wettedPerimeter[k], g.compositeN[k]});
          a_wse = wse[k];
          return !NearZero(g.compositeN[k], 1e-6) && !NearZero(g.wettedPerimeter[k], 1e-6);
        }
      }
      // An estimate from an earlier pass is still tested once below; without a new bracket the
      // search then ends.
      if (!haveEstimate) return false;
    }

    const Geometry at = GeometryAt(a_section, estimate);
    StoreGeometry(a_calc, at);
    if (NearZero(at.compositeN, 1e-6) || NearZero(at.perimeter, 1e-6)) return false;
    const double flowAt = ManningFlow(at.area, at.perimeter, at.compositeN, slope);
    // Ends on the flow error or once the spacing is a millionth of the section's height. For a 10
    // ft section the spacing shrinks 19-fold per pass and gets there on the fifth, if no walls
    // were added.
    if (std::fabs((q - flowAt) / q) <= 1e-6 || std::fabs(spacing / range0) <= 1e-6) {
      a_wse = estimate;
      return true;
    }
    if (!bracketed) return false;
  }
  (void)a_silent;
  return false;
}

// The same table search on critical flow. It writes only the critical results, so the stored
// normal-flow geometry survives, and it reports no failure: when the passes run out, the latest
// estimate is used.
void IrregularCriticalDepth(EChannelCalcs& a_calc, WorkingSection& a_section, double a_low,
                            double a_high, double a_tolerance) {
  const double q = a_calc.GetFlow();
  const double range0 = a_high - a_low;
  double low = a_low, high = a_high;
  double largest = -std::numeric_limits<double>::infinity();
  double estimate = a_low;
  Geometry at;
  // A flow or bound that is no number cannot be bracketed: no pass is run.
  const bool searchable = AllFinite({q, a_low, a_high});
  for (int pass = 0; searchable && pass < kMaxSearchPasses; ++pass) {
    const std::vector<double> wse = TableElevations(low, high);
    const double spacing = (high - low) / (kTableSize - 1);
    const SectionGeometry g = IrregularSectionGeometry(a_section.stations, a_section.elevations,
                                                       a_section.manningsN, wse);
    std::vector<double> critical(kTableSize);
    for (int k = 0; k < kTableSize; ++k) {
      critical[k] = CriticalFlow(g.area[k], g.topWidth[k]);
      largest = std::max(largest, critical[k]);
    }
    if (largest < q) {
      high = AddVerticalWalls(q, critical, wse, a_section, g.compositeN[kTableSize - 1]);
      estimate = wse[kTableSize - 1];
      at = GeometryAt(a_section, estimate);
      continue;
    }
    estimate = wse[0];
    for (int k = 0; k + 1 < kTableSize; ++k) {
      if (critical[k] <= q && q < critical[k + 1]) {
        estimate =
            wse[k] + (q - critical[k]) / (critical[k + 1] - critical[k]) * (wse[k + 1] - wse[k]);
        low = wse[k];
        high = wse[k + 1];
        break;
      }
    }
    at = GeometryAt(a_section, estimate);
    const double qc = CriticalFlow(at.area, at.topWidth);
    if (std::fabs((q - qc) / q) <= a_tolerance || std::fabs(spacing / range0) <= a_tolerance) break;
  }
  // The search works in elevations; the depth is counted from the lowest point.
  a_calc.m_criticalDepth = estimate - a_low;
  a_calc.m_criticalVelocity = q / at.area;
  a_calc.m_criticalSlope = std::pow(
      q * at.compositeN / (kManningK * at.area * std::pow(at.area / at.perimeter, 2.0 / 3.0)), 2);
  a_calc.m_criticalTopWidth = at.topWidth;
}

// Traces the outline from the crown down the right side to the bottom and up the left side,
// centred on elevation 0. The section's former points are replaced, while m_numPoints stays as it
// was.
void GenerateEllipsePoints(EChannelCalcs& a_calc) {
  const double rise = a_calc.m_rise;
  // Each step divides both 180 and 360, so the bottom and the closing crown point are always on
  // the outline. A rise of 5 gives 10-degree steps and 37 points.
  const int spacing = rise > 10 ? 2 : rise > 7 ? 5 : rise > 4 ? 10 : rise > 3 ? 15 : 20;
  ChannelCrossSection& s = a_calc.m_channel.m_crossSection;
  s.m_stations.clear();
  s.m_elevations.clear();
  s.m_manningsN.clear();
  // Whole degrees counted as integers, so the closing 360-degree point is never missed.
  for (int degrees = 0; degrees <= 360; degrees += spacing) {
    const double angle = ConvertUnits("degrees", "radians", degrees);
    s.m_stations.push_back(std::sin(angle) * a_calc.m_span / 2);
    s.m_elevations.push_back(std::cos(angle) * rise / 2);
    s.m_manningsN.push_back(a_calc.m_manningsN);
  }
}

// Solves for flow or depth first and for critical depth last, on a working copy, so added walls do
// not reach the stored section. At least one point is required, since front, back and the minimum
// are read directly.
bool EChannelCalcs::SolveCustomSection(bool a_silent) {
  const bool ellipse = m_channelType == kEllipticalConduit;
  if (ellipse) GenerateEllipsePoints(*this);
  const ChannelCrossSection& s = m_channel.m_crossSection;
  const std::size_t points = std::min(s.m_stations.size(), s.m_elevations.size());
  WorkingSection section;
  section.stations.assign(s.m_stations.begin(), s.m_stations.begin() + points);
  section.elevations.assign(s.m_elevations.begin(), s.m_elevations.begin() + points);
  section.manningsN = s.m_manningsN;
  section.manningsN.resize(points, 0.0);
  const double low = *std::min_element(section.elevations.begin(), section.elevations.end());
  // Water spills over the lower end first, so that end sets the capacity: ends at 105 and 103 over
  // a bottom at 95 give 8 ft.
  const double high = std::min(section.elevations.front(), section.elevations.back());
  const double capacity = high - low;

  const char* const kCriticalNotice =
      "The critical depth computed from the input parameters entered exceeds the channel's "
      "capacity.  The Flume Works assumed vertical walls at the ends of your cross section to "
      "determine the critical depth.";

  if (m_calcType == HydCalcs::kCalcFlowFromDepth) {
    if (ellipse && m_depth > m_rise) {
      if (!a_silent) m_flow = 0;
      Log(a_silent,
          "The depth entered is greater than the pipe's rise. Either increase the pipe rise,or "
          "decrease the depth");
      return false;
    }
    if (!IrregularFlowFromDepth(*this, section, low, high)) return false;
    IrregularCriticalDepth(*this, section, low, high, 1e-6);
    // At most one notice is logged; the critical-depth one appears only when the entered depth
    // itself fits.
    if (m_depth > capacity) {
      Log(a_silent,
          "The depth entered exceeded the channel's capacity.  The Flume Works assumed vertical "
          "walls at the ends of your cross section.");
    } else if (m_criticalDepth > capacity) {
      Log(a_silent, kCriticalNotice);
    }
    return true;
  }

  double wse = 0;
  if (!IrregularNormalDepth(*this, section, low, high, a_silent, wse)) return false;
  m_depth = wse - low;
  StoreCommonResults(m_depth);
  IrregularCriticalDepth(*this, section, low, high, 0.0001);
  if (m_depth > capacity) {
    if (ellipse && m_depth > m_rise) {
      if (!a_silent) m_flow = 0;
      Log(a_silent,
          "This channel will not handle that flow.  Either increase the pipe rise or span,or "
          "decrease the flow");
      return false;
    }
    Log(a_silent,
        "The flowrate entered exceeded the channel's capacity.  The Flume Works assumed vertical "
        "walls at the ends of your cross section.");
  } else if (m_criticalDepth > capacity) {
    Log(a_silent, kCriticalNotice);
  }
  return true;
}

}  // namespace ChannelCalcs
