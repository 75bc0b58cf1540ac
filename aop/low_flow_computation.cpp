// The low-flow hydraulics check of a crossing's first culvert: the crossing analysed twice
// at the design flows with the bed n iterated, then at the low and the high flow the
// station of highest average barrel velocity, its water surface cut into slices with
// velocities from a lateral adjustment curve and depths from the barrel outline, and the
// widest band of slices that meet both thresholds. Results always travel through the
// crossing's own low-flow record, which the culvert computation fills.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "aop_data/low_flow_data.h"
#include "aop/reach_computation.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/busy_hook.h"

namespace AOP {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kBareCurveRatio = 0.8;      // top width / rise between curves 0 and 1
constexpr double kEmbeddedCurveRatio = 0.2;  // embedment / rise between curves 2 and 3
constexpr double kNotEmbedded = 0.0001;      // in: an embedment not above it is none
constexpr int kCircleShape = 1;
constexpr int kBoxShape = 2;
constexpr int kCirclePoints = 19;                       // every 10 degrees from 180 to 0
constexpr double kDegreeFactor = 0.017453277777777776;  // rad per degree, as the outline is drawn
constexpr double kWallStep = 0.0001;     // ft: a bottom that rises less ends the lower wall
constexpr std::size_t kFirstColumn = 0;  // the first culvert's column of the point tables

double EntryOr0(const std::vector<double>& values, std::size_t i) {
  return i < values.size() ? values[i] : 0.0;
}

// The first culvert takes the outline of a bare circle or box, drawn from its span and rise.
bool DrawnOutline(const EQV7CulvertCalcs& culvert) {
  return !(culvert.m_embedmentDepth > kNotEmbedded) &&
         (culvert.m_shapeCode == kCircleShape || culvert.m_shapeCode == kBoxShape);
}

// The station of highest average velocity (strictly greater, so the first of equal ones
// wins and only positive velocities count) among those with a top width and a depth.
void FindHighest(const std::vector<double>& velocities, const std::vector<double>& topWidths,
                 const std::vector<double>& depths, int& station, double& velocity,
                 double& topWidth, double& depth) {
  for (std::size_t i = 0; i < velocities.size(); ++i) {
    if (i >= topWidths.size() || i >= depths.size()) continue;
    if (velocities[i] > velocity) {
      station = static_cast<int>(i);
      velocity = velocities[i];
      topWidth = topWidths[i];
      depth = depths[i];
    }
  }
}

}  // namespace

bool LowFlowData::Compute() {
  ScopedBusyCursor busy;
  if (m_crossing == nullptr || !m_crossing->m_output.m_lowFlowData) return false;
  ECrossing& crossing = *m_crossing;
  // Held here: the record stays alive even if an analysis replaced the crossing's pointer.
  const std::shared_ptr<LowFlowData> shared = crossing.m_output.m_lowFlowData;

  if (!m_computed) {
    m_thresholdMetBothFlows = false;
    m_thresholdMetQl = false;
    m_thresholdMetQh = false;
    m_computed = true;
    shared->m_computed = true;

    SetFlowsFromIndices();
    m_upperBedGradation.UpdateDValuesFromSeries();
    m_lowerBedGradation.UpdateDValuesFromSeries();
    FillUnsetLowerBed(*this);
    // In inches here; the high-flow bed check puts them in feet.
    m_bedD50 = m_upperBedGradation.m_d50;
    m_lowerBedD50 = m_lowerBedGradation.m_d50;

    CopyFlowsToCrossing();
    SetBedRoughnessIteration(true);
    *shared = *this;

    if (m_flowLow != m_flowHigh && m_flowHigh != m_flowPeak && m_flowLow != m_flowPeak) {
      RunAopAnalysis(crossing);
      *this = *shared;
      ComputeBedStabilityQh();
      ComputeBedStabilityQp();
      DesignLowerBed();

      // Again over the bed just designed.
      SetBedRoughnessIteration(true);
      *shared = *this;
      RunAopAnalysis(crossing);
      *this = *shared;

      ComputeMaxCulvertVelocity();
      ComputeMinCulvertDepth();
      ComputeEmbedment();
      FindHighestVelocities();
      SelectAdjustmentCurves();
      ComputeSlices();
      EvaluateThresholds();
    }
  }

  shared->SetBedRoughnessIteration(false);
  SetBedRoughnessIteration(false);
  return true;
}

void LowFlowData::CopyFlowsToCrossing() {
  if (m_crossing == nullptr || !m_crossing->m_output.m_lowFlowData) return;
  LowFlowData& own = *m_crossing->m_output.m_lowFlowData;
  own.m_flowLow = m_flowLow;
  own.m_flowHigh = m_flowHigh;
  own.m_flowPeak = m_flowPeak;
  own.m_flowLowIndex = m_flowLowIndex;
  own.m_flowHighIndex = m_flowHighIndex;
  own.m_flowPeakIndex = m_flowPeakIndex;
}

void LowFlowData::ComputeMaxCulvertVelocity() {
  m_maxCulvertVelocity = 0.0;
  for (double v : m_highVelocityProfile) m_maxCulvertVelocity = std::max(m_maxCulvertVelocity, v);
}

void LowFlowData::ComputeMinCulvertDepth() {
  m_minDepthInCulvert = kLargest;
  for (double d : m_lowDepthProfile) m_minDepthInCulvert = std::min(m_minDepthInCulvert, d);
}

bool LowFlowData::FindHighestVelocities() {
  m_highestAveVelocityQl = 0.0;
  m_highestAveVelocityQh = 0.0;
  FindHighest(m_lowVelocityProfile, m_lowTopWidthProfile, m_lowDepthProfile,
              m_highVelocityStationQl, m_highestAveVelocityQl, m_topWidthForHighVelocityQl,
              m_depthForHighVelocityQl);
  FindHighest(m_highVelocityProfile, m_highTopWidthProfile, m_highDepthProfile,
              m_highVelocityStationQh, m_highestAveVelocityQh, m_topWidthForHighVelocityQh,
              m_depthForHighVelocityQh);
  // Without a slice to compute (a hand-edited count below 2) no slice has a width.
  const bool slices = GetComputedSliceCount() > 0;
  m_sliceWidthQl = slices ? m_topWidthForHighVelocityQl / m_numSlices : 0.0;
  m_sliceWidthQh = slices ? m_topWidthForHighVelocityQh / m_numSlices : 0.0;
  return true;
}

void LowFlowData::SelectAdjustmentCurves() {
  const double rise = GetCulvertRise();  // ft
  const bool embedded = m_crossing != nullptr && !m_crossing->m_culverts.empty() &&
                        m_crossing->m_culverts[0].IsEmbedded();
  // Written as "below the ratio" so that a ratio that is not a number takes curve 1 or 3.
  if (!embedded) {
    m_selectedCurveQl = m_topWidthForHighVelocityQl / rise < kBareCurveRatio ? 0 : 1;
    m_selectedCurveQh = m_topWidthForHighVelocityQh / rise < kBareCurveRatio ? 0 : 1;
  } else {
    const double embedment = ConvertUnits("in", "ft", m_crossing->m_culverts[0].m_embedmentDepth);
    m_selectedCurveQl = m_selectedCurveQh = embedment / rise < kEmbeddedCurveRatio ? 2 : 3;
  }
  ResampleAdjustmentCurve(m_sliceFactorsQl, m_selectedCurveQl);
  ResampleAdjustmentCurve(m_sliceFactorsQh, m_selectedCurveQh);
}

void LowFlowData::ResampleAdjustmentCurve(std::vector<double>& factors, int curve) const {
  const int n = GetComputedSliceCount();
  factors.resize(static_cast<std::size_t>(n), 0.0);
  const AdjustmentCurve& c =
      m_velocityAdjustmentCurves[static_cast<std::size_t>(std::clamp(curve, 0, 3))];
  const int m = kAdjustmentCurveEntries;
  for (int j = 0; j < n; ++j) {
    // The curve's entries stand at positions 0 to m - 1; the slices at j m / n.
    const double p = static_cast<double>(j) * m / n;
    if (p >= m - 1) {
      factors[static_cast<std::size_t>(j)] = c[m - 1];
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(p);
    factors[static_cast<std::size_t>(j)] = c[i] + (p - static_cast<double>(i)) * (c[i + 1] - c[i]);
  }
}

bool LowFlowData::ComputeSlices() {
  m_sliceVelocityQl.clear();
  m_sliceVelocityQh.clear();
  m_sliceDepthQl.clear();
  m_sliceDepthQh.clear();
  const std::size_t n = static_cast<std::size_t>(GetComputedSliceCount());
  for (std::size_t i = 0; i < n; ++i) {
    m_sliceVelocityQl.push_back(EntryOr0(m_sliceFactorsQl, i) * m_highestAveVelocityQl);
    m_sliceVelocityQh.push_back(EntryOr0(m_sliceFactorsQh, i) * m_highestAveVelocityQh);
  }
  ComputeSliceDepths();
  // A barrel without an outline has no water surface to cut.
  if (m_outlineX.size() < 2) {
    m_sliceVelocityQl.clear();
    m_sliceVelocityQh.clear();
  }
  return true;
}

void LowFlowData::BuildBarrelOutline(std::vector<double>& x, std::vector<double>& top,
                                     std::vector<double>& bottom) const {
  x.clear();
  top.clear();
  bottom.clear();
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return;
  const EQV7CulvertCalcs& c = m_crossing->m_culverts[0];
  auto add = [&](double px, double ptop, double pbottom) {
    x.push_back(px);
    top.push_back(ptop);
    bottom.push_back(pbottom);
  };

  if (DrawnOutline(c)) {
    if (c.m_shapeCode == kCircleShape) {
      const double r = c.m_span / 2.0;
      for (int i = 0; i < kCirclePoints; ++i) {
        const double a = (180.0 - 10.0 * i) * kDegreeFactor;
        add(r * std::cos(a) + r, r + r * std::sin(a), r - r * std::sin(a));
      }
    } else {
      add(0.0, c.m_rise / 2.0, c.m_rise / 2.0);
      add(0.0, c.m_rise, 0.0);
      add(c.m_span, c.m_rise, 0.0);
      add(c.m_span, c.m_rise / 2.0, c.m_rise / 2.0);
    }
    return;
  }

  // The point set the analysis left (rows 1 to the point count), closed at both ends by
  // its end points with top and bottom exchanged.
  struct Point {
    double x, top, bottom;  // ft
  };
  std::vector<Point> points;
  for (int row = 1; row <= c.m_workingPointCount; ++row) {
    const std::size_t r = static_cast<std::size_t>(row);
    if (r >= c.m_shapeStations.size() || r >= c.m_shapeCrowns.size() ||
        r >= c.m_shapeInverts.size())
      break;
    if (kFirstColumn >= c.m_shapeStations[r].size() || kFirstColumn >= c.m_shapeCrowns[r].size() ||
        kFirstColumn >= c.m_shapeInverts[r].size()) {
      break;
    }
    points.push_back({c.m_shapeStations[r][kFirstColumn], c.m_shapeCrowns[r][kFirstColumn],
                      c.m_shapeInverts[r][kFirstColumn]});
  }
  if (points.empty()) return;
  add(points.front().x, points.front().bottom, points.front().top);
  for (const Point& p : points) add(p.x, p.top, p.bottom);
  add(points.back().x, points.back().bottom, points.back().top);
}

void LowFlowData::ComputeSliceDepths() {
  m_crownIndex = -1;
  m_invertElevation = kLargest;
  m_crownElevation = 0.0;
  m_outlineX.clear();
  m_outlineTop.clear();
  m_outlineBottom.clear();
  m_wallX.clear();
  m_wallElevation.clear();
  m_wallXAscending.clear();
  m_wallElevationAscending.clear();
  m_wallInterpolator = InterpolateXYQV::EXYInterpolate();
  m_bedInterpolator = InterpolateXYQV::EXYInterpolate();

  BuildBarrelOutline(m_outlineX, m_outlineTop, m_outlineBottom);
  std::vector<double>& x = m_outlineX;
  std::vector<double>& top = m_outlineTop;
  std::vector<double>& bottom = m_outlineBottom;
  // A first point that shares its position with the second is dropped, except in the
  // drawn box: there it is the wall's mid-height point, and dropping it would move the
  // left wall to the far side of the barrel.
  const bool box = m_crossing != nullptr && !m_crossing->m_culverts.empty() &&
                   DrawnOutline(m_crossing->m_culverts[0]) &&
                   m_crossing->m_culverts[0].m_shapeCode == kBoxShape;
  if (!box && x.size() > 2 && x[0] == x[1]) {
    x.erase(x.begin());
    top.erase(top.begin());
    bottom.erase(bottom.begin());
  }
  const std::size_t n = x.size();
  if (n < 2) {
    m_sliceDepthQl.clear();
    m_sliceDepthQh.clear();
    return;
  }

  for (std::size_t i = 0; i < n; ++i) {
    m_invertElevation = std::min(m_invertElevation, bottom[i]);
    if (m_crownIndex < 0 || top[i] > m_crownElevation) {
      m_crownElevation = top[i];
      m_crownIndex = static_cast<int>(i);
    }
  }

  // The left wall: the upper part from the crown outward, the junction, the lower part
  // while the bottom changes, and one more point where the bottom rises again.
  auto wall = [this](double px, double z) {
    m_wallX.push_back(px);
    m_wallElevation.push_back(z);
  };
  for (int k = m_crownIndex; k >= 1; --k)
    wall(x[static_cast<std::size_t>(k)], top[static_cast<std::size_t>(k)]);
  const std::size_t h = n / 2;
  if (m_wallElevation.empty() || m_wallElevation.back() != bottom[0]) wall(x[1], bottom[1]);
  for (std::size_t i = 1; i < h; ++i) {
    if (bottom[i] != bottom[i - 1]) wall(x[i], bottom[i]);
  }
  const std::size_t last = h < 2 ? 1 : h;
  if (last < n && bottom[last] + kWallStep > bottom[last - 1]) wall(x[last], bottom[last]);

  m_wallXAscending.assign(m_wallX.rbegin(), m_wallX.rend());
  m_wallElevationAscending.assign(m_wallElevation.rbegin(), m_wallElevation.rend());
  m_wallInterpolator.SetData(m_wallElevationAscending, m_wallXAscending);
  m_bedInterpolator.SetData(x, bottom);

  ComputeSliceDepthsForFlow(m_depthForHighVelocityQl, m_topWidthForHighVelocityQl, m_sliceDepthQl);
  ComputeSliceDepthsForFlow(m_depthForHighVelocityQh, m_topWidthForHighVelocityQh, m_sliceDepthQh);
}

void LowFlowData::ComputeSliceDepthsForFlow(double depth, double topWidth,
                                            std::vector<double>& out) const {
  out.clear();
  const int n = GetComputedSliceCount();
  if (n < 1) return;
  const double w = topWidth / m_numSlices;     // ft
  const double z = m_invertElevation + depth;  // ft, the water surface
  double left = 0.0;  // ft, where the surface meets the left wall; 0 without a wall
  m_wallInterpolator.Interpolate(z, left, false);
  for (int i = 0; i < n; ++i) {
    const double centre = left + w / 2.0 + i * w;
    double bed = 0.0;
    m_bedInterpolator.Interpolate(centre, bed, false);
    out.push_back(z - bed);
  }
}

bool LowFlowData::EvaluateThreshold(const std::vector<double>& velocities,
                                    const std::vector<double>& depths, double sliceWidth,
                                    std::vector<int>& states, double& passableWidth) const {
  states.clear();
  passableWidth = 0.0;
  const std::size_t n = std::min(velocities.size(), depths.size());
  if (n == 0) return false;

  int best = 0;
  int run = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool slow = m_maxThresholdVelocity > velocities[i];
    const bool deep = depths[i] > m_minThresholdDepth;
    const int state = slow ? (deep ? kSliceThresholdMet : kSliceTooShallow)
                           : (deep ? kSliceTooFast : kSliceTooFastAndShallow);
    states.push_back(state);
    if (state == kSliceThresholdMet) {
      ++run;
    } else {
      best = std::max(best, run);
      run = 0;
    }
  }
  // The band still open at the centreline goes on in the mirror half.
  if (states.back() == kSliceThresholdMet) best = std::max(best, 2 * run);
  passableWidth = best * sliceWidth;
  return passableWidth > m_minThresholdWidth;
}

bool LowFlowData::EvaluateThresholds() {
  m_thresholdMetQl = EvaluateThreshold(m_sliceVelocityQl, m_sliceDepthQl, m_sliceWidthQl,
                                       m_sliceStatesQl, m_passableWidthQl);
  m_thresholdMetQh = EvaluateThreshold(m_sliceVelocityQh, m_sliceDepthQh, m_sliceWidthQh,
                                       m_sliceStatesQh, m_passableWidthQh);
  if (m_thresholdMetQl && m_thresholdMetQh) m_thresholdMetBothFlows = true;
  return m_thresholdMetBothFlows;
}

}  // namespace AOP
