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

// One frame for every comparison of a jump over a break: u, the horizontal distance from the
// culvert's inlet station along the barrel, positive downstream. Site stations (segment ends,
// the run's jump toe, the culvert's jump lists) give u = sign * (station - inlet station);
// joined-profile stations are already measured from the inlet station in the barrel's
// direction, so u = sign * station; a segment's backwater stations are distances from that
// segment's upstream end.
struct BreakFrame {
  double U(double station) const { return sign * (station - inletStation); }

  double inletStation = 0.0;  // ft
  double sign = 1.0;
  // Upstream end of the upstream segment, the break, downstream end of the downstream
  // segment (ft, in u), and their invert elevations (ft).
  double xs = 0.0, zs = 0.0, xb = 0.0, zb = 0.0, xe = 0.0, ze = 0.0;
  double s1 = 0.0, s2 = 0.0;  // ft/ft: slopes of the two segments
  double g = 0.0;             // ft: length of the downstream segment
};

// The frame of the jump from segment a over its break into segment b.
BreakFrame FrameOfBreak(const SiteData& site, bool twoBreaks, int a, int b) {
  BreakFrame f;
  f.inletStation = site.m_inletStation;
  f.sign = site.m_inletStation > site.m_outletStation ? -1.0 : 1.0;
  const double stationsOf[4] = {
      site.m_inletStation, twoBreaks ? site.m_upperBreakStation : site.m_breakStation,
      twoBreaks ? site.m_lowerBreakStation : site.m_breakStation, site.m_outletStation};
  const double elevationsOf[4] = {
      site.m_inletElevation, twoBreaks ? site.m_upperBreakElevation : site.m_breakElevation,
      twoBreaks ? site.m_lowerBreakElevation : site.m_breakElevation, site.m_outletElevation};
  // Ends of segment k are points k and k + 1 (the single break stands twice).
  f.xs = f.U(stationsOf[a]);
  f.zs = elevationsOf[a];
  f.xb = f.U(stationsOf[a + 1]);
  f.zb = elevationsOf[a + 1];
  f.xe = f.U(stationsOf[b + 1]);
  f.ze = elevationsOf[b + 1];

  const double drop1 = f.zs - f.zb;
  const double drop2 = f.zb - f.ze;
  f.s1 = drop1 <= kSmallDrop || f.xb == f.xs ? drop1 : drop1 / (f.xb - f.xs);
  f.s2 = drop2 <= kSmallDrop || f.xe == f.xb ? drop2 : drop2 / (f.xe - f.xb);
  f.g = f.xe - f.xb;
  return f;
}

// The joined point that stands at the jump's toe t, its water surface wt and depth yt (ft).
struct JumpToe {
  bool found = false;
  std::size_t index = 0;
  double wt = 0.0;
  double yt = 0.0;
};

JumpToe FindJumpToe(const std::vector<double>& u, const std::vector<double>& elevations,
                    const BreakFrame& f, double t) {
  JumpToe toe;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const double s = Spacing(u, i);
    if (std::fabs(u[i] - t) <= s / 4.0) {
      toe.found = true;
      toe.index = i;
      toe.wt = elevations[i];
      toe.yt = toe.wt - (f.zs - (u[i] - f.xs) * f.s1);
    }
  }
  return toe;
}

// Where the roller ends (u, ft), its water surface and depth there (ft), and whether the
// downstream segment runs full after it.
struct JumpEnding {
  double end = 0.0;
  double elevation = 0.0;
  double depth = 0.0;
  bool fullAfter = false;
};

// The end of a jump from toe t (u, ft) of the given length (ft) and Froude number over the
// break into the downstream segment, whose backwater profile gives the depth after it.
JumpEnding EndOfJump(const BreakFrame& f, const JumpToe& toe, double t, double jumpLength,
                     double f1, double rise, const BrokenBackCulvertData& downstream) {
  const double xs = f.xs, zs = f.zs, xb = f.xb, zb = f.zb, xe = f.xe;
  const double s1 = f.s1, s2 = f.s2, g = f.g;
  const double wt = toe.wt, yt = toe.yt;
  double end = t + jumpLength;

  // Depth after the jump at a distance past the break.
  InterpolateXYQV::EXYInterpolate backwater;
  {
    std::vector<double> x(downstream.m_backwaterStations.rbegin(),
                          downstream.m_backwaterStations.rend());
    std::vector<double> y(downstream.m_backwaterDepths.rbegin(),
                          downstream.m_backwaterDepths.rend());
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
    // 7. Full where the surface after the jump reaches the crown.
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
    // 8. A jump past the downstream segment ends at its end, on the line from the toe.
    if (past > g) {
      const double atEnd = Linear(xe, t, wt, end, endElevation);
      endElevation = atEnd;
      endDepth = atEnd - (zb - s2 * g);
      past = g;
    }
    end = xb + past;
  }
  return {end, endElevation, endDepth, fullAfter};
}

// The joined profile rebuilt around a jump over a break (u, ft; elevations, ft), and both
// segments' lists.
struct JoinedAroundJump {
  std::vector<double> u;
  std::vector<double> elevations;
  SevenLists upLists;
  SevenLists downLists;
};

JoinedAroundJump JoinAroundJump(BrokenBackCalc& calc, const std::vector<double>& u,
                                const BreakFrame& f, const JumpToe& toe, const JumpEnding& ending,
                                double rise, BrokenBackCulvertCalc& upstream,
                                BrokenBackCulvertCalc& downstream) {
  const double xs = f.xs, xb = f.xb, xe = f.xe, zb = f.zb, s2 = f.s2;
  const std::size_t toeIndex = toe.index;
  const double end = ending.end;
  const double endElevation = ending.elevation;
  const double endDepth = ending.depth;
  JoinedAroundJump joined;
  std::vector<double>& newU = joined.u;
  std::vector<double>& newElevations = joined.elevations;
  SevenLists& upLists = joined.upLists;
  SevenLists& downLists = joined.downLists;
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
  bool dropping = ending.fullAfter;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const double x = u[i];
    const double w = calc.m_profileElevations[i];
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
        calc.GetSectionAtDepth(*downstream.m_culvert, endDepth, area, radius, n, v, e, sf);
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
  return joined;
}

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
  // 1.
  const BreakFrame f = FrameOfBreak(site, twoBreaks, upstream.m_data.m_segmentIndex,
                                    downstream.m_data.m_segmentIndex);
  const double sign = f.sign;
  std::vector<double> u(m_profileStations.size());
  for (std::size_t i = 0; i < u.size(); ++i) u[i] = sign * m_profileStations[i];

  // 2.
  const double t = f.U(upstream.m_data.m_jumpStation);

  // 3.
  const JumpToe toe = FindJumpToe(u, m_profileElevations, f, t);
  if (!toe.found) return;

  const JumpEnding ending = EndOfJump(f, toe, t, upstream.m_data.m_jumpLength,
                                      upstream.m_data.m_jumpFroudeNumber, rise, downstream.m_data);
  const double end = ending.end;

  // 9. Rebuild the joined profile and both segments' lists.
  const JoinedAroundJump joined =
      JoinAroundJump(*this, u, f, toe, ending, rise, upstream, downstream);
  const std::vector<double>& newU = joined.u;
  const std::vector<double>& newElevations = joined.elevations;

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
  culvert.m_jumpPlotElevations.push_back(toe.wt);
  culvert.m_jumpPlotElevations.push_back(ending.elevation);
  joined.upLists.Into(upstream.m_data);
  joined.downLists.Into(downstream.m_data);
  m_profileStations.clear();
  m_profileElevations.clear();
  for (std::size_t i = 0; i < kept; ++i) {
    m_profileStations.push_back(sign * newU[i]);
    m_profileElevations.push_back(newElevations[i]);
  }
}

}  // namespace brokenBack
