#include "engine/broken_back/section_geometry.h"

#include <cmath>
#include <cstddef>

#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/records/table_access.h"

namespace brokenBack {

namespace {

struct Point {
  double station;    // ft
  double elevation;  // ft
};

using qv7Tables::At;

int BreakCount(const EQV7CulvertCalcs& culvert) {
  const int type = culvert.m_brokenBackData.m_brokenBackType;
  return type == 1 || type == 2 ? type : 0;
}

// Inlet, break point(s), outlet, between the given ends.
std::vector<Point> SectionPoints(const EQV7CulvertCalcs& culvert, Point inlet, Point outlet) {
  const SiteData& s = culvert.m_siteData;
  std::vector<Point> points{inlet};
  if (BreakCount(culvert) == 2) {
    points.push_back({s.m_upperBreakStation, s.m_upperBreakElevation});
    points.push_back({s.m_lowerBreakStation, s.m_lowerBreakElevation});
  } else {
    points.push_back({s.m_breakStation, s.m_breakElevation});
  }
  points.push_back(outlet);
  return points;
}

}  // namespace

double BarrelLengthAlongSections(const EQV7CulvertCalcs& culvert, const EQV7Output& output,
                                 int column) {
  if (BreakCount(culvert) == 0) return At(output.m_barrelLength, column);
  const SiteData& s = culvert.m_siteData;
  const bool toes = s.m_siteDataOption == 1;
  const Point inlet{toes ? At(output.m_barrelInletStation, column) : s.m_inletStation,
                    At(output.m_inletInvertElev, column)};
  const Point outlet{toes ? At(output.m_barrelOutletStation, column) : s.m_outletStation,
                     At(output.m_outletInvertElev, column)};
  const std::vector<Point> points = SectionPoints(culvert, inlet, outlet);
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].station - points[i - 1].station,
                         points[i].elevation - points[i - 1].elevation);
  return length;
}

std::vector<double> SectionSlopes(const EQV7CulvertCalcs& culvert) {
  if (BreakCount(culvert) == 0) return {};
  const SiteData& s = culvert.m_siteData;
  const bool toes = s.m_siteDataOption == 1;
  const Point inlet{toes ? s.m_upstreamStation : s.m_inletStation,
                    toes ? s.m_upstreamElevation : s.m_inletElevation};
  const Point outlet{toes ? s.m_downstreamStation : s.m_outletStation,
                     toes ? s.m_downstreamElevation : s.m_outletElevation};
  const std::vector<Point> points = SectionPoints(culvert, inlet, outlet);
  std::vector<double> slopes;
  for (std::size_t i = 1; i < points.size(); ++i)
    slopes.push_back((points[i - 1].elevation - points[i].elevation) /
                     (points[i].station - points[i - 1].station));
  return slopes;
}

}  // namespace brokenBack
