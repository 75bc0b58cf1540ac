// A hydraulic jump whose roller runs over a break of a broken-back barrel: where it
// ends on the next slope, whether the barrel runs full after it, the rebuild of the
// joined profile and of both segments' lists, and the culvert's jump lists.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/barrel/culvert_calcs.h"
#include "engine/broken_back/calc.h"
#include "engine/records/qv7_output.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/xy_interpolate.h"

namespace brokenBack {

namespace {

constexpr double kSmallDrop = 0.00001;
// 23/30 as the jump-length limit 11.3 (1 - 0.7666666666666666 M) writes it: one ulp below the
// nearest double, which the limit's results depend on.
constexpr double kSlopedJumpFactor = 0.7666666666666666;
constexpr double kEndTolerance = 0.0001;

// Spacing of joined point i: the smaller distance to its neighbours.
double Spacing(const std::vector<double>& u, std::size_t i) {
  const std::size_t n = u.size();
  if (n < 2) return 0.01;
  if (i == 0) return std::fabs(u[1] - u[0]);
  if (i + 1 == n) return std::fabs(u[n - 1] - u[n - 2]);
  return std::min(std::fabs(u[i] - u[i - 1]), std::fabs(u[i + 1] - u[i]));
}

double Linear(double x, double x0, double y0, double x1, double y1) {
  if (x1 == x0) return y1;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

struct SevenLists {
  std::vector<double> station, depth, area, velocity, radius, n, frictionSlope;

  void Take(const BrokenBackCulvertData& d, std::size_t i) {
    auto put = [i](std::vector<double>& to, const std::vector<double>& from) {
      if (i < from.size()) to.push_back(from[i]);
    };
    put(station, d.m_stationVec);
    put(depth, d.m_depthVec);
    put(area, d.m_areaVec);
    put(velocity, d.m_velocityVec);
    put(radius, d.m_hydraulicRadiusVec);
    put(n, d.m_manningsNVec);
    put(frictionSlope, d.m_frictionSlopeVec);
  }
  void Add(double s, double y, double a, double v, double r, double mn, double sf) {
    station.push_back(s);
    depth.push_back(y);
    area.push_back(a);
    velocity.push_back(v);
    radius.push_back(r);
    n.push_back(mn);
    frictionSlope.push_back(sf);
  }
  void Into(BrokenBackCulvertData& d) const {
    d.m_stationVec = station;
    d.m_depthVec = depth;
    d.m_areaVec = area;
    d.m_velocityVec = velocity;
    d.m_hydraulicRadiusVec = radius;
    d.m_manningsNVec = n;
    d.m_frictionSlopeVec = frictionSlope;
  }
};

}  // namespace

void BrokenBackCalc::GetSectionAtDepth(EQV7CulvertCalcs& c, double depth, double& area,
                                       double& hydraulicRadius, double& manningsN, double& velocity,
                                       double& specificEnergy, double& frictionSlope) {
  c.ComputeGeometryAtDepth(depth);
  area = c.m_area;
  hydraulicRadius = c.m_hydraulicRadius;
  manningsN = c.GetCompositeManningsN();
  if (!(manningsN > 0.0)) manningsN = c.m_manningsN;
  const double q = c.m_culvertFlow;
  velocity = area > 0.0 ? q / area : 0.0;
  specificEnergy = velocity * velocity / kTwoG + depth;
  const double conveyance = kManningK * area * std::pow(hydraulicRadius, 2.0 / 3.0);
  frictionSlope = conveyance > 0.0 ? std::pow(q * manningsN / conveyance, 2.0) : 0.0;
}

void BrokenBackCalc::JoinJumpPoints(EQV7CulvertCalcs& culvert, int& culvertIndex) {
  // 1.
  culvert.m_jumpPlotStations.clear();
  culvert.m_jumpPlotElevations.clear();
  m_upperJumpAcrossBreak = false;
  m_middleJumpAcrossBreak = false;
  auto selected = [](const BrokenBackCulvertData& d) {
    return d.m_marchBothDirections && d.m_jumpInSegment && d.m_jumpPastEnd;
  };

  if (m_brokenBackType == 2) {
    // 2.
    if (selected(m_middleCalc.m_data)) {
      m_middleJumpAcrossBreak = true;
      ComputeJumpAcrossBreak(culvert, culvertIndex, m_middleCalc, m_lowerCalc);
    } else {
      m_middleCalc.m_data.m_jumpPastEnd = false;
    }
    if (selected(m_upperCalc.m_data)) {
      m_upperJumpAcrossBreak = true;
      ComputeJumpAcrossBreak(culvert, culvertIndex, m_upperCalc, m_middleCalc);
    } else {
      m_upperCalc.m_data.m_jumpPastEnd = false;
    }
  } else {
    // 3.
    if (selected(m_upperCalc.m_data)) {
      m_upperJumpAcrossBreak = true;
      ComputeJumpAcrossBreak(culvert, culvertIndex, m_upperCalc, m_lowerCalc);
    } else {
      m_upperCalc.m_data.m_jumpPastEnd = false;
    }
  }

  // 4. The segments' own jump points follow the break jumps.
  auto append = [&culvert](const std::shared_ptr<EQV7CulvertCalcs>& copy) {
    if (!copy) return;
    culvert.m_jumpPlotStations.insert(culvert.m_jumpPlotStations.end(),
                                      copy->m_jumpPlotStations.begin(),
                                      copy->m_jumpPlotStations.end());
    culvert.m_jumpPlotElevations.insert(culvert.m_jumpPlotElevations.end(),
                                        copy->m_jumpPlotElevations.begin(),
                                        copy->m_jumpPlotElevations.end());
  };
  const bool twoBreaks = m_brokenBackType == 2;
  if (!m_upperJumpAcrossBreak) append(m_upperCulvert);
  if (twoBreaks && !m_middleJumpAcrossBreak && !m_upperJumpAcrossBreak) append(m_middleCulvert);
  if (!(twoBreaks && m_middleJumpAcrossBreak)) append(m_lowerCulvert);
}

void BrokenBackCalc::ComputeJumpAcrossBreak(EQV7CulvertCalcs& culvert, int& /*culvertIndex*/,
                                            BrokenBackCulvertCalc& upstream,
                                            BrokenBackCulvertCalc& downstream) {
  const SiteData& site = culvert.m_siteData;
  const bool twoBreaks = m_brokenBackType == 2;
  const double rise = culvert.m_rise;
  const int a = upstream.m_data.m_segmentIndex;
  const int b = downstream.m_data.m_segmentIndex;

  // One frame for every comparison below: u, the horizontal distance from the
  // culvert's inlet station along the barrel, positive downstream. Site stations
  // (segment ends, the run's jump toe, the culvert's jump lists) give
  // u = sign * (station - inlet station); joined-profile stations are already
  // measured from the inlet station in the barrel's direction, so u = sign * station;
  // a segment's backwater stations are distances from that segment's upstream end.
  const double sign = site.m_inletStation > site.m_outletStation ? -1.0 : 1.0;
  auto frame = [&site, sign](double station) { return sign * (station - site.m_inletStation); };
  const double stationsOf[4] = {
      site.m_inletStation, twoBreaks ? site.m_upperBreakStation : site.m_breakStation,
      twoBreaks ? site.m_lowerBreakStation : site.m_breakStation, site.m_outletStation};
  const double elevationsOf[4] = {
      site.m_inletElevation, twoBreaks ? site.m_upperBreakElevation : site.m_breakElevation,
      twoBreaks ? site.m_lowerBreakElevation : site.m_breakElevation, site.m_outletElevation};
  // Ends of segment k are points k and k + 1 (the single break stands twice).
  const double xs = frame(stationsOf[a]);
  const double zs = elevationsOf[a];
  const double xb = frame(stationsOf[a + 1]);
  const double zb = elevationsOf[a + 1];
  const double xe = frame(stationsOf[b + 1]);
  const double ze = elevationsOf[b + 1];
  std::vector<double> u(m_profileStations.size());
  for (std::size_t i = 0; i < u.size(); ++i) u[i] = sign * m_profileStations[i];

  // 1.
  const double drop1 = zs - zb;
  const double drop2 = zb - ze;
  const double s1 = drop1 <= kSmallDrop || xb == xs ? drop1 : drop1 / (xb - xs);
  const double s2 = drop2 <= kSmallDrop || xe == xb ? drop2 : drop2 / (xe - xb);
  const double g = xe - xb;

  // 2.
  const double t = frame(upstream.m_data.m_jumpStation);
  double end = t + upstream.m_data.m_jumpLength;

  // 3.
  double wt = 0.0;
  double yt = 0.0;
  bool toeFound = false;
  std::size_t toeIndex = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const double s = Spacing(u, i);
    if (std::fabs(u[i] - t) <= s / 4.0) {
      toeFound = true;
      toeIndex = i;
      wt = m_profileElevations[i];
      yt = wt - (zs - (u[i] - xs) * s1);
    }
  }
  if (!toeFound) return;

  // Depth after the jump at a distance past the break.
  InterpolateXYQV::EXYInterpolate backwater;
  {
    std::vector<double> x(downstream.m_data.m_backwaterStations.rbegin(),
                          downstream.m_data.m_backwaterStations.rend());
    std::vector<double> y(downstream.m_data.m_backwaterDepths.rbegin(),
                          downstream.m_data.m_backwaterDepths.rend());
    if (x.size() == y.size() && !x.empty()) backwater.SetData(x, y);
  }
  auto depthAt = [&backwater](double past) {
    double y = 0.0;
    backwater.Interpolate(past, y, false);
    return y;
  };

  bool fullAfter = false;
  double endElevation = 0.0;
  double endDepth = 0.0;
  double past = 0.0;
  if (rise + zb < wt) {
    // 4. Full at the break.
    end = xb;
    past = 0.0;
    endElevation = rise + zb;
    endDepth = rise;
    fullAfter = true;
  } else {
    // 5.
    past = end - xb;
    double y2 = depthAt(past);
    double w2 = y2 + zb - s2 * past;
    // 6. The jump on the downstream slope.
    const double dz = (zs - (t - xs) * s1) - zb;
    const double f1 = upstream.m_data.m_jumpFroudeNumber;
    if (y2 > 0.0) {
      const double m = (y2 - dz) / y2;
      if (f1 < 11.3 * (1.0 - kSlopedJumpFactor * m)) {
        const double p = 6.0 * m * std::exp(1.0 - 6.0 * m);
        const double length = y2 * ((7.0 / 3.0) * (2.0 + p) - 0.05 * (f1 - 2.0) * (1.0 + 5.0 * p));
        if (length > 0.0) {
          end = t + length;
          past = end - xb;
          y2 = depthAt(past);
          w2 = y2 + zb - s2 * past;
        }
      }
    }
    endElevation = w2;
    endDepth = y2;
    // 7.
    if (rise <= y2 + 0.001) {
      fullAfter = true;
      double at = end;
      if (y2 != yt)
        at =
            std::clamp(t + (rise - yt) / (y2 - yt) * (end - t), std::min(t, end), std::max(t, end));
      end = at;
      past = end - xb;
      endElevation = zb - s2 * past + rise;
      endDepth = rise;
      if (past > g) {
        past = g;
        end = xb + g;
        endElevation = zb - s2 * g + rise;
      }
    }
    // 8.
    if (past > g) {
      const double atEnd = Linear(xe, t, wt, end, endElevation);
      endElevation = atEnd;
      endDepth = atEnd - (zb - s2 * g);
      past = g;
    }
    end = xb + past;
  }

  // 9. Rebuild the joined profile and both segments' lists.
  std::vector<double> newU;
  std::vector<double> newElevations;
  SevenLists upLists;
  SevenLists downLists;
  // Each joined point within a segment stands for that segment's next list point;
  // a dropped point uses its list point up without keeping it.
  std::size_t upCursor = 0;
  std::size_t downCursor = 0;
  auto match = [&](std::size_t i, bool keep) {
    const double x = u[i];
    const double lo = std::min(xs, xb), hi = std::max(xs, xb);
    if (x >= lo - kEndTolerance && x <= hi + kEndTolerance &&
        upCursor < upstream.m_data.m_stationVec.size()) {
      if (keep) upLists.Take(upstream.m_data, upCursor);
      ++upCursor;
    } else if (x >= xb - kEndTolerance && x <= xe + kEndTolerance) {
      if (keep) downLists.Take(downstream.m_data, downCursor);
      ++downCursor;
    }
  };
  bool dropping = fullAfter;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const double x = u[i];
    const double w = m_profileElevations[i];
    if (i < toeIndex) {
      newU.push_back(x);
      newElevations.push_back(w);
      match(i, true);
    } else if (i == toeIndex) {
      newU.push_back(x);
      newElevations.push_back(w);
      newU.push_back(end);
      newElevations.push_back(endElevation);
      match(i, true);
      double area = 0.0, radius = 0.0, n = 0.0, v = 0.0, e = 0.0, sf = 0.0;
      if (downstream.m_culvert)
        GetSectionAtDepth(*downstream.m_culvert, endDepth, area, radius, n, v, e, sf);
      downLists.Add(end - xb, endDepth, area, v, radius, n, sf);
    } else if (x < end - kEndTolerance) {
      match(i, false);  // inside the roller
    } else if (std::fabs(x - end) <= kEndTolerance) {
      match(i, false);  // the jump end stands in its place
    } else {
      const bool inDownstream = x >= xb && x <= xe;
      if (dropping && inDownstream) {
        const double crown = zb - (x - xb) * s2 + rise;
        if (w + kEndTolerance <= crown) {
          if (i + 1 == u.size()) {
            newU.push_back(x);
            newElevations.push_back(crown);
            match(i, true);
          } else {
            match(i, false);
          }
          continue;
        }
        dropping = false;
      }
      newU.push_back(x);
      newElevations.push_back(w);
      match(i, true);
    }
  }

  // 10.
  const std::size_t rows = static_cast<std::size_t>(kProfileRows);
  const std::size_t kept = std::min(newU.size(), rows);
  if (culvert.m_profileStations.size() < rows) culvert.m_profileStations.resize(rows);
  if (culvert.m_profileWaterSurface.size() < rows) culvert.m_profileWaterSurface.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    if (culvert.m_profileStations[r].empty())
      culvert.m_profileStations[r].resize(kProfileColumns, 0.0);
    if (culvert.m_profileWaterSurface[r].empty())
      culvert.m_profileWaterSurface[r].resize(kProfileColumns, 0.0);
    culvert.m_profileStations[r][0] = r < kept ? sign * newU[r] : 0.0;
    culvert.m_profileWaterSurface[r][0] = r < kept ? newElevations[r] : 0.0;
  }
  culvert.m_profilePointCount = static_cast<int>(kept);
  culvert.m_profileRowsInUse = static_cast<int>(kept);
  culvert.m_jumpPlotStations.push_back(site.m_inletStation + sign * t);
  culvert.m_jumpPlotStations.push_back(site.m_inletStation + sign * end);
  culvert.m_jumpPlotElevations.push_back(wt);
  culvert.m_jumpPlotElevations.push_back(endElevation);
  upLists.Into(upstream.m_data);
  downLists.Into(downstream.m_data);
  m_profileStations.clear();
  m_profileElevations.clear();
  for (std::size_t i = 0; i < kept; ++i) {
    m_profileStations.push_back(sign * newU[i]);
    m_profileElevations.push_back(newElevations[i]);
  }
}

}  // namespace brokenBack
