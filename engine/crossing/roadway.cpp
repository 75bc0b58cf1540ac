// Roadway overtopping: every wetted segment of the crest profile is a broad-crested
// weir whose coefficient depends on the surface, the head and the submergence.

#include <algorithm>
#include <cmath>

#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"

namespace {

constexpr int kWeirTablePoints = 9;
// Below this ratio of head to top width the coefficient follows the head itself.
constexpr double kHeadToWidthLimit = 0.15;

// Broad-crested weir coefficients kf (ft^0.5/s in Q = kf L H^1.5) and the submergence factor kt
// (dimensionless): the nine-point tables of the overtopping weir, read from the discharge-coefficient
// chart for roadway overtopping of the standard highway culvert design manual, 2nd ed. (2001),
// which takes it from the bridge-waterways design manual (1978).
// Free-flow kf by head H (ft), used while H/L < 0.15.
const double kPavedHeads[kWeirTablePoints] = {0, 0.15, 0.35, 0.45, 0.65, 1.0, 2.0, 3.0, 4.0};
const double kPavedHeadKf[kWeirTablePoints] = {2.88,  2.95,  3.0,   3.02, 3.03,
                                               3.031, 3.034, 3.037, 3.04};
const double kGravelHeads[kWeirTablePoints] = {0, 0.2, 0.52, 0.9, 1.45, 2.0, 2.3, 3.12, 4.0};
const double kGravelHeadKf[kWeirTablePoints] = {2.5, 2.6, 2.7, 2.8, 2.9, 2.975, 3.0, 3.035, 3.04};
const double kHeadCap = 3.04;

// Free-flow kf by H/L (dimensionless), from 0.15 on; the same chart (2001).
const double kWidthRatios[kWeirTablePoints] = {0.15, 0.16, 0.18, 0.2, 0.22, 0.24, 0.26, 0.28, 0.3};
const double kPavedRatioKf[kWeirTablePoints] = {3.05,  3.055, 3.065, 3.075, 3.08,
                                                3.085, 3.087, 3.09,  3.095};
const double kGravelRatioKf[kWeirTablePoints] = {2.95,  2.96, 2.98, 3.0,  3.025,
                                                 3.045, 3.06, 3.08, 3.095};
const double kRatioCap = 3.095;

// kt by submergence (TW - segment mid elevation) / H; both surfaces share the kt column; the same
// chart (2001).
const double kPavedSubmergence[kWeirTablePoints] = {0.815, 0.845, 0.87,  0.915, 0.948,
                                                    0.962, 0.979, 0.988, 1.0};
const double kOtherSubmergence[kWeirTablePoints] = {0.75,  0.8,   0.84,  0.88, 0.928,
                                                    0.949, 0.963, 0.975, 1.0};
const double kSubmergenceKt[kWeirTablePoints] = {1.0, 0.985, 0.965, 0.9, 0.8, 0.7, 0.6, 0.5, 0};

}  // namespace

double InterpolateWeirTable(double x, const double* xs, const double* ys) {
  int k = kWeirTablePoints - 1;  // 0-based upper point of the segment
  for (int j = 1; j < kWeirTablePoints - 1; ++j) {
    if (x < xs[j]) {
      k = j;
      break;
    }
  }
  return (x - xs[k]) * ys[k - 1] / (xs[k - 1] - xs[k]) +
         (x - xs[k - 1]) * ys[k] / (xs[k] - xs[k - 1]);
}

void RoadwayData::EnsureProfilePoints() {
  if (m_roadwayType != 1 && m_numPoints != 0) {
    return;
  }
  SetNumPoints(2);
  m_stations[1] = m_stations[0] + m_crestLength;
  m_elevations[0] = m_crestElevation;
  m_elevations[1] = m_crestElevation;
}

void RoadwayData::FindCrestExtremes(double* lowestElevation) {
  if (m_numPoints > kMaxRoadwayPoints) {
    m_numPoints = kMaxRoadwayPoints;
  }
  const int count = std::min(std::max(m_numPoints, 0), static_cast<int>(m_elevations.size()));
  double lowest = m_elevations.empty() ? m_crestElevation : m_elevations[0];
  int index = 0;
  for (int j = 1; j < count; ++j) {
    if (m_elevations[static_cast<size_t>(j)] < lowest) {
      lowest = m_elevations[static_cast<size_t>(j)];
      index = j;
    }
  }
  m_lowestPointIndex = index;
  if (lowestElevation != nullptr) {
    *lowestElevation = m_roadwayType == 1 ? m_crestElevation : lowest;
  }
}

double ECrossing::ComputeRoadwayWeirCoefficient(double headwater, double tailwater,
                                                double midElevation) {
  const double head = headwater - midElevation;
  const double submergence = (tailwater - midElevation) / (head + 0.000001);
  const int surface = m_roadway.m_surface;
  double kf;
  if (surface == 3) {
    kf = m_roadway.m_weirCoefficient;
  } else {
    const double ratio = head / m_roadway.m_topWidth;
    if (ratio < kHeadToWidthLimit) {
      kf = InterpolateWeirTable(head, surface == 1 ? kPavedHeads : kGravelHeads,
                                surface == 1 ? kPavedHeadKf : kGravelHeadKf);
      kf = std::min(kf, kHeadCap);
    } else if (std::isfinite(ratio)) {
      kf = InterpolateWeirTable(ratio, kWidthRatios, surface == 1 ? kPavedRatioKf : kGravelRatioKf);
      kf = std::min(kf, kRatioCap);
    } else {
      // No top width: the ratio is past every table point.
      kf = kRatioCap;
    }
  }
  double kt = InterpolateWeirTable(
      submergence, surface == 1 ? kPavedSubmergence : kOtherSubmergence, kSubmergenceKt);
  kt = std::max(0.0, std::min(1.0, kt));
  return kf * kt;
}

double ECrossing::ComputeRoadwaySegmentFlow(double x1, double y1, double x2, double y2,
                                            double headwater, double tailwater) {
  m_segmentStartStation = x1;
  m_segmentStartElevation = y1;
  m_segmentEndStation = x2;
  m_segmentEndElevation = y2;
  const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  m_segmentMeanElevation = (y1 + y2) / 2.0;
  m_segmentHead = headwater - m_segmentMeanElevation;
  m_segmentWeirCoefficient =
      ComputeRoadwayWeirCoefficient(headwater, tailwater, m_segmentMeanElevation);
  m_segmentFlow = m_segmentWeirCoefficient * length * std::pow(m_segmentHead, 1.5);
  return m_segmentFlow;
}

double ECrossing::ComputeRoadwayFlow(double headwater, double tailwater) {
  const RoadwayData& road = m_roadway;
  const int count =
      std::min({std::max(road.m_numPoints, 0), static_cast<int>(road.m_stations.size()),
                static_cast<int>(road.m_elevations.size())});
  double total = 0.0;
  for (int j = 0; j + 1 < count; ++j) {
    double x1 = road.m_stations[static_cast<size_t>(j)];
    double y1 = road.m_elevations[static_cast<size_t>(j)];
    double x2 = road.m_stations[static_cast<size_t>(j + 1)];
    double y2 = road.m_elevations[static_cast<size_t>(j + 1)];
    const double hw = headwater;
    if (y1 < hw && y2 < hw) {
      total += ComputeRoadwaySegmentFlow(x1, y1, x2, y2, hw, tailwater);
    } else if (y1 >= hw && y2 >= hw) {
      continue;
    } else if (y1 >= hw) {
      x1 = (hw - y1) / (y2 - y1) * x2 + (hw - y2) / (y1 - y2) * x1;
      y1 = hw;
      total += ComputeRoadwaySegmentFlow(x1, y1, x2, y2, hw, tailwater);
    } else {
      x2 = (hw - y1) / (y2 - y1) * x2 + (hw - y2) / (y1 - y2) * x1;
      y2 = hw;
      total += ComputeRoadwaySegmentFlow(x1, y1, x2, y2, hw, tailwater);
    }
  }
  return total;
}
